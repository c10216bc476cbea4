//===- command_line.cpp - The one option of frameplot --------------------===//
//
// frameplot takes no arguments but the view, given as --view NAME or
// --view=NAME. Anything else is refused before a file is opened.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "refusal.hpp"

#include <string_view>
#include <utility>

namespace {

[[noreturn]] void refuse_arguments(std::string_view what) {
  (textio::Refusal() << "frameplot: " << what
                     << "; usage: frameplot [--view iso|xy|xz|yz] [--help | --version]")
      .refuse();
}

bool view_named(std::string_view name, ViewChoice& CHOICE) {
  constexpr std::pair<std::string_view, ViewChoice> NAMES[] = {
      {"iso", ViewChoice::iso}, {"xy", ViewChoice::xy}, {"xz", ViewChoice::xz},
      {"yz", ViewChoice::yz}};
  for (const auto& [text, choice] : NAMES) {
    if (name == text) {
      CHOICE = choice;
      return true;
    }
  }
  return false;
}

}  // namespace

void read_view_option(std::span<const char* const> ARGS, ViewChoice& CHOICE) {
  CHOICE = ViewChoice::automatic;
  constexpr std::string_view OPTION = "--view";
  bool given = false;
  for (std::size_t k = 0; k < ARGS.size(); ++k) {
    const std::string_view arg = ARGS[k];
    std::string_view name;
    if (arg == OPTION) {
      if (k + 1 == ARGS.size()) refuse_arguments("--view needs a view");
      name = ARGS[++k];
    } else if (arg.starts_with("--view=")) {
      name = arg.substr(OPTION.size() + 1);
    } else {
      textio::LineText what;
      what << "unknown argument '" << arg.substr(0, 100) << "'";
      refuse_arguments(what.view());
    }
    if (given) refuse_arguments("--view given twice");
    if (!view_named(name, CHOICE)) refuse_arguments("no such view");
    given = true;
  }
}
