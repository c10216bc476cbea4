# Runs one end-to-end case: cmake -DPROGRAMS=prog[;prog2] -DCASE=dir -DWORK=scratch -P run_case.cmake
#
# A case folder holds the program's input files as the user would have them
# (COS.DAT, KARKp0.DAT, old output files to be kept or replaced), and:
#   stdin.txt          what the operator types (none: empty input)
#   expected/          every file that must exist after the run, byte for byte;
#                      expected/stdout and expected/stderr are the console
#   expected-status    the exit status (0 when absent)
#   README             one line: why the case exists
# Each program of PROGRAMS runs in turn in the same scratch folder; the
# console and status compared are those of the last one. The console of each
# earlier program is kept as <program>.stdout and <program>.stderr (compared
# when expected/ holds them), and such a program must end with status 0.
# With -DUPDATE=ON the outputs are copied into expected/ instead: only for
# making a new case, whose files are then checked by hand.
# With -DFORM=name the programs run with FRAME_CPU=name, the same expected
# files holding for every solver form; a form that the CPU lacks (OFFERED,
# the program that lists those it has, does not name it) skips the case.
# With -DLAUNCHER=cmd;arg... each program runs under that command (an
# emulator of another CPU).

cmake_policy(VERSION 3.25)
if(FORM)
  execute_process(COMMAND ${OFFERED} OUTPUT_VARIABLE offered RESULT_VARIABLE listed)
  string(REGEX MATCHALL "[^\n]+" offered "${offered}")
  if(NOT listed STREQUAL "0")
    message(FATAL_ERROR "${OFFERED} failed: ${listed}")
  endif()
  if(NOT FORM IN_LIST offered)
    message("SKIP: this CPU does not offer the ${FORM} solver form")
    return()
  endif()
  set(ENV{FRAME_CPU} ${FORM})
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB inputs LIST_DIRECTORIES true ${CASE}/*)
foreach(f ${inputs})
  get_filename_component(name ${f} NAME)
  if(NOT name MATCHES "^(expected|expected-status|stdin\\.txt|README)$")
    file(COPY ${f} DESTINATION ${WORK})
  endif()
endforeach()

set(input /dev/null)
if(EXISTS ${CASE}/stdin.txt)
  set(input ${CASE}/stdin.txt)
endif()
set(failed "")
list(LENGTH PROGRAMS left)
foreach(program ${PROGRAMS})
  math(EXPR left "${left} - 1")
  set(console ${WORK}/)
  if(left GREATER 0)
    get_filename_component(name ${program} NAME_WE)
    set(console ${WORK}/${name}.)
  endif()
  execute_process(COMMAND ${LAUNCHER} ${program} WORKING_DIRECTORY ${WORK}
                  INPUT_FILE ${input}
                  OUTPUT_FILE ${console}stdout ERROR_FILE ${console}stderr
                  RESULT_VARIABLE status TIMEOUT 60)
  if(left GREATER 0 AND NOT status STREQUAL "0")
    string(APPEND failed "${name} exit status ${status}, expected 0\n")
  endif()
endforeach()

set(want 0)
if(EXISTS ${CASE}/expected-status)
  file(READ ${CASE}/expected-status want)
  string(STRIP "${want}" want)
endif()

if(UPDATE)
  file(MAKE_DIRECTORY ${CASE}/expected)
  file(GLOB old ${CASE}/expected/*)
  foreach(f ${old})
    get_filename_component(name ${f} NAME)
    if(EXISTS ${WORK}/${name})
      file(COPY_FILE ${WORK}/${name} ${CASE}/expected/${name})
    endif()
  endforeach()
  if(NOT status STREQUAL "0")
    file(WRITE ${CASE}/expected-status "${status}\n")
  endif()
  message(STATUS "updated ${CASE}/expected (status ${status})")
  return()
endif()

if(NOT status STREQUAL want)
  string(APPEND failed "exit status ${status}, expected ${want}\n")
endif()
file(GLOB expected ${CASE}/expected/*)
foreach(f ${expected})
  get_filename_component(name ${f} NAME)
  if(NOT EXISTS ${WORK}/${name})
    string(APPEND failed "missing output ${name}\n")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${f} ${WORK}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failed "${name} differs: diff ${f} ${WORK}/${name}\n")
  endif()
endforeach()
if(failed)
  file(READ ${WORK}/stderr err)
  message(FATAL_ERROR "${failed}stderr of the run:\n${err}")
endif()
