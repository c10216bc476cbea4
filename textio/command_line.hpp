//===- command_line.hpp - --help, --version and refused arguments --------===//
//
// The programs read no arguments but their few options; these answer the
// two every program knows and refuse the rest, all before any file is
// opened: an answer or a refusal touches no file.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string_view>

namespace textio {

// What a program says about itself in --help.
struct ProgramHelp {
  const char* name;   // "framecalc"
  const char* usage;  // "framecalc [--help | --version]"
  const char* about;  // what it does and the files it reads and writes; lines end in \n
};

// When `arg` is --help or --version, the answer on standard output and exit
// status 0: the usage, `about` and where the documentation is, or the
// version. Returns otherwise.
void answer_help_or_version(std::string_view arg, const ProgramHelp& help);

// "NAME: WHY; usage: USAGE" as one line on standard error; exit status 1.
[[noreturn]] void refuse_command_line(const ProgramHelp& help, std::string_view why);

// The command line of a program without options: --help, --version, or a
// refusal of anything else; returns only when there are no arguments.
void take_no_arguments(int argc, char** argv, const ProgramHelp& help);

// The option that puts the console in UTF-8 (set_console_code), for every
// program that talks on the console; files stay code page 866.
inline constexpr std::string_view UTF8_OPTION = "--utf8";

// The command line of a program whose one option is --utf8: --help,
// --version, or a refusal of anything else. Returns whether --utf8 was
// given.
bool take_utf8_option(int argc, char** argv, const ProgramHelp& help);

}  // namespace textio
