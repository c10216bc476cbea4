//===- command_line.cpp - The options of frameplot -----------------------===//
//
// frameplot takes no arguments but the view and the labels, each given as
// --NAME VALUE or --NAME=VALUE at most once. Anything else is refused before
// a file is opened.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "command_line.hpp"
#include "line_text.hpp"

#include <string_view>
#include <utility>

namespace frameplot {

extern const textio::ProgramHelp FRAMEPLOT_HELP = {
    "frameplot",
    "frameplot [--view iso|xy|xz|yz] [--labels none|bars|nodes|all] [--help | --version]",
    "Draws a finished analysis. Run it in the folder where framecalc has run: it\n"
    "reads st_S.DAT, st_DB.DAT and KARK00.RES (and COS.DAT, when it is there, for\n"
    "the nodes' positions) and writes FRAME.SVG (the frame and its deformed shape,\n"
    "supports, node and bar numbers) and MOMENTS.SVG (the bending moments of every\n"
    "bar and the bars coloured by axial force). With framemodel's MODEL.JSON (here,\n"
    "or above a case folder) the member loads are drawn too. Without KARK00.RES the\n"
    "deformed bars are chords and MOMENTS.SVG is not drawn.\n"
    "\n"
    "  --view iso|xy|xz|yz       the view; by default a plane frame is drawn square\n"
    "                            on to its plane, any other frame in isometric view\n"
    "  --labels none|bars|nodes|all\n"
    "                            the numbers written: bar numbers and moment values,\n"
    "                            node numbers, both, or none; by default all of them\n"
    "                            up to 200 bars and none beyond\n"
    "\n"
    "Exit status: 0 drawn; 1 a file is missing, damaged or not of one analysis\n"
    "(the old pictures are then left as they were).\n"};

namespace {

// Does not return, so read_options can go on after a call to it as if the argument had been good.
[[noreturn]] void refuse_arguments(std::string_view what) {
  textio::refuse_command_line(FRAMEPLOT_HELP, what);
}

// Compares the whole name, case included, with each entry of the table, whose length N is deduced.
// Without a match it returns false and leaves choice as it was.
template <class Choice, std::size_t N>
bool choice_named(std::string_view name, const std::pair<std::string_view, Choice> (&names)[N],
                  Choice& choice) {
  for (const auto& [text, value] : names) {
    if (name == text) {
      choice = value;
      return true;
    }
  }
  return false;
}

// ViewChoice::automatic has no entry here, nor LabelChoice::automatic below, so the default can be
// had only by leaving the option out.
constexpr std::pair<std::string_view, ViewChoice> VIEWS[] = {
    {"iso", ViewChoice::iso}, {"xy", ViewChoice::xy}, {"xz", ViewChoice::xz}, {"yz", ViewChoice::yz}};
constexpr std::pair<std::string_view, LabelChoice> LABEL_SETS[] = {
    {"none", LabelChoice::none}, {"bars", LabelChoice::bars}, {"nodes", LabelChoice::nodes},
    {"all", LabelChoice::all}};

}  // namespace

// Reading starts at ARGS[0], so the span must not include the program's name. --help and --version
// are not known here and would be refused like any other unknown argument.
void read_options(std::span<const char* const> ARGS, ViewChoice& CHOICE, LabelChoice& LABELS) {
  CHOICE = ViewChoice::automatic;
  LABELS = LabelChoice::automatic;
  bool view_given = false, labels_given = false;
  for (std::size_t k = 0; k < ARGS.size(); ++k) {
    const std::string_view arg = ARGS[k];
    // The "=" is part of the prefix, so that a run-on such as --viewxy counts as unknown.
    const bool view = arg == "--view" || arg.starts_with("--view=");
    const bool labels = arg == "--labels" || arg.starts_with("--labels=");
    if (!view && !labels) {
      textio::LineText what;
      what << "unknown argument '" << arg.substr(0, 100) << "'";
      refuse_arguments(what.view());
    }
    const std::string_view option = view ? "--view" : "--labels";
    std::string_view name;
    if (arg == option) {
      // This test must come before ++k, which would otherwise step past the end of ARGS. The next
      // argument is taken whatever it looks like: in "--view --labels", "--labels" becomes the
      // view's name and is refused below.
      if (k + 1 == ARGS.size()) refuse_arguments(view ? "--view needs a view" : "--labels needs a choice");
      name = ARGS[++k];
    } else {
      // Skips the "=" as well: for "--view=xy" the option has 6 characters, so the name starts at
      // 7. "--view=" leaves an empty name, which matches no entry.
      name = arg.substr(option.size() + 1);
    }
    // Both spellings share one flag, so "--view=xy --view xz" is refused as given twice.
    bool& given = view ? view_given : labels_given;
    if (given) refuse_arguments(view ? "--view given twice" : "--labels given twice");
    given = true;
    if (view ? !choice_named(name, VIEWS, CHOICE) : !choice_named(name, LABEL_SETS, LABELS))
      refuse_arguments(view ? "no such view" : "no such choice of labels");
  }
}

// Also decides whether write_moments_svg writes the moment values, not just the bar numbers.
bool writes_bar_numbers(const Plot& P) {
  if (P.LABELS == LabelChoice::automatic) return P.BARS.NBARS <= LABELLED_BARS;
  return P.LABELS == LabelChoice::bars || P.LABELS == LabelChoice::all;
}

// The automatic choice goes by the number of bars here too, not of nodes, so both kinds of number
// appear or vanish together.
bool writes_node_numbers(const Plot& P) {
  if (P.LABELS == LabelChoice::automatic) return P.BARS.NBARS <= LABELLED_BARS;
  return P.LABELS == LabelChoice::nodes || P.LABELS == LabelChoice::all;
}

}  // namespace frameplot
