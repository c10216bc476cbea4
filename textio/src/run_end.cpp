//===- run_end.cpp - Normal end, failure messages and the single exit ----===//
//
// Every end of a run goes through end_run: records already written are
// flushed into their files and each output is put in place, then the process
// ends (or a harness takes over).
// The floating-point trap handler ends the run the same way, with nothing but
// async-signal-safe calls.
//
//===----------------------------------------------------------------------===//
#include "console_code.hpp"
#include "interrupts.hpp"
#include "read_failure.hpp"
#include "textio.hpp"
#include "units.hpp"
#include "units_internal.hpp"

#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace textio {
namespace {

RunEndHook run_end_hook = nullptr;
FaultNamer fault_namer = nullptr;
FailureWatch failure_watch = nullptr;

struct Cause {
  const char* code;
  const char* statement;
  const char* text;
};

Cause cause_of(Failure f) {
  switch (f) {
    case Failure::end_of_file: return {"F6501", "READ", "end of file encountered"};
    case Failure::read_fault: return {"F6502", "READ", "cannot read file"};
    case Failure::bad_integer: return {"F6503", "READ", "invalid integer"};
    case Failure::out_of_range: return {"F6504", "READ", "value out of range"};
    case Failure::bad_real: return {"F6505", "READ", "invalid real"};
    case Failure::bad_repeat: return {"F6506", "READ", "invalid repeat count"};
    case Failure::open_fault: return {"F6401", "OPEN", "cannot open file"};
    case Failure::write_fault: return {"F6601", "WRITE", "cannot write file"};
  }
  return {"F6500", "READ", "input or output failure"};
}

// Message text is assembled in a fixed buffer and written in one call.
struct Message {
  char text[1024];
  std::size_t size = 0;
  void add(std::string_view s) {
    std::size_t n = s.size();
    if (n > sizeof text - size) n = sizeof text - size;
    std::memcpy(text + size, s.data(), n);
    size += n;
  }
};

// `text` (its first 400 bytes) as one line of standard error.
Message line_of(std::string_view text) {
  Message m;
  m.size = text.size() < 400 ? text.size() : 400;
  std::memcpy(m.text, text.data(), m.size);
  m.add("\r\n");
  return m;
}

void show_on_stderr(const Message& m) {
  detail::end_console_line();
  detail::flush_units();
  detail::write_stderr(m.text, m.size);
  detail::tell_failure_watch(std::string_view(m.text, m.size));
}

// The empty line and the two lines of a run-time error message, and a line
// `- detail`, then `- more`, after them for each that is given; `name` is
// the file of the statement, or nullptr.
Message error_message(const char* code, const char* statement, const char* name, const char* cause,
                      std::string_view detail = {}, std::string_view more = {}) {
  Message m;
  m.add("\r\nrun-time error ");
  m.add(code);
  m.add(": ");
  m.add(statement);
  if (name) {
    m.add("(");
    m.add(name);
    m.add(")");
  }
  m.add("\r\n- ");
  m.add(cause);
  m.add("\r\n");
  for (const std::string_view line : {detail, more}) {
    if (line.empty()) continue;
    m.add("- ");
    m.add(line);
    m.add("\r\n");
  }
  return m;
}

[[noreturn]] void fail_with(const char* code, const char* statement, const char* name,
                            const char* cause, std::string_view detail = {},
                            std::string_view more = {}) {
  show_on_stderr(error_message(code, statement, name, cause, detail, more));
  end_run(1);
}

void on_sigfpe(int, siginfo_t* info, void*) { fail_math(math_fault_of(info->si_code)); }

// A program started with standard input, output or error closed would get
// its own files as descriptors 0..2, and console text would land in them.
void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

}  // namespace

void begin_run() {
  fault_namer = nullptr;
  detail::reset_console_code();
  failure_watch = nullptr;
  open_standard_descriptors();
  detail::close_units();
  detail::reset_inputs();
  struct sigaction action {};
  action.sa_sigaction = on_sigfpe;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a closed console must not cost the files their records
  // Over a file-size limit a write then fails (EFBIG) like one on a full disk,
  // instead of the process being killed with its temporaries left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  detail::catch_interrupts();
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void set_run_end_hook(RunEndHook hook) { run_end_hook = hook; }

void set_fault_namer(FaultNamer namer) { fault_namer = namer; }

void set_failure_watch(FailureWatch watch) { failure_watch = watch; }

void end_run(int status) {
  int failed = detail::flush_units();
  const int not_kept = detail::close_files();
  if (failed < 0) failed = not_kept;
  if (failed >= 0) {
    // The last records could not be stored: say so rather than end quietly.
    const Cause c = cause_of(Failure::write_fault);
    const int error = detail::unit_error(failed);
    const Message m = error_message(c.code, c.statement, detail::unit_name(failed), c.text,
                                    error != 0 ? detail::system_reason(error) : "");
    detail::write_stderr(m.text, m.size);
    detail::tell_failure_watch(std::string_view(m.text, m.size));
    status = 1;
  }
  detail::close_units();
  fedisableexcept(FE_ALL_EXCEPT);
  if (run_end_hook) run_end_hook(status);
  _exit(status);
}

void stop_run(int status, std::string_view note) {
  // Records that cannot be stored make a write failure, not a normal end:
  // the files are complete and in place before the stop line is shown.
  int failed = detail::flush_units();
  if (failed < 0) failed = detail::close_files();
  if (failed >= 0) fail_run(Failure::write_fault, failed);
  detail::end_console_line();
  static constexpr std::string_view STOP = " Stop - Program terminated.";  // blank: carriage control
  detail::emit_record(CONSOLE, STOP.data(), static_cast<int>(STOP.size()));
  detail::end_console_line();
  if (!note.empty()) {
    detail::flush_units();  // the stop line comes first on a shared terminal
    const Message m = line_of(note);
    if (!detail::write_stderr(m.text, m.size)) status = 1;  // the note is part of the result
  }
  end_run(status);
}

void fail_run(Failure failure, int unit) {
  detail::fail_system(failure, unit, detail::unit_error(unit));
}

void fail_file(Failure failure, const char* name, const char* detail) {
  Cause c = cause_of(failure);
  fail_with(c.code, c.statement, name, c.text, detail ? detail : "");
}

void fail_write(const char* name, int error) {
  const Cause c = cause_of(Failure::write_fault);
  fail_with(c.code, c.statement, name, c.text, error != 0 ? detail::system_reason(error) : "");
}

MathFault math_fault_of(int si_code) {
  if (si_code == FPE_FLTDIV || si_code == FPE_INTDIV) return MathFault::divide_by_zero;
  if (si_code == FPE_FLTOVF) return MathFault::overflow;
  return MathFault::invalid;
}

FaultMessage math_fault_message(MathFault fault) {
  FaultMessage m;
  switch (fault) {
    case MathFault::invalid: m.code = "M6101", m.cause = "floating-point error: invalid"; break;
    case MathFault::divide_by_zero: m.code = "M6103", m.cause = "floating-point error: divide by 0"; break;
    case MathFault::overflow: m.code = "M6104", m.cause = "floating-point error: overflow"; break;
  }
  if (fault_namer) fault_namer(fault, m.place);
  return m;
}

void fail_math(MathFault fault) {
  const FaultMessage m = math_fault_message(fault);
  fail_with(m.code, "MATH", nullptr, m.cause, m.place.view());
}

namespace detail {

void tell_failure_watch(std::string_view message) {
  if (failure_watch) failure_watch(message);
}

void fail_unit(Failure why, int unit, std::string_view detail, std::string_view more) {
  Cause c = cause_of(why);
  fail_with(c.code, c.statement, unit_name(unit), c.text, detail, more);
}

void fail_system(Failure why, int unit, int error) {
  fail_unit(why, unit, error != 0 ? system_reason(error) : "");
}

const char* system_reason(int error) {
  // Opened without waiting, a FIFO nobody reads gives ENXIO, whose words
  // ("No such device or address") would mislead.
  if (error == ENXIO) return "no program has this FIFO open for reading";
  // Unlike strerror, a table lookup: no locale, no buffer.
  const char* words = strerrordesc_np(error);
  return words ? words : "unknown error";
}

}  // namespace detail

void refuse_run(std::string_view text) {
  show_on_stderr(line_of(text));
  end_run(1);
}

}  // namespace textio
