//===- run_frameplot.cpp - The run of frameplot --------------------------===//
//
// Every file is read and checked before a picture is written, so a refused
// run leaves old pictures as they were. Every value is local to the run.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "textio.hpp"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace frameplot {

namespace {

Plot PLOT;  // static: with 999 bars it is far too large for the stack

// A console note, as free-form text records of at most 78 columns broken
// between words; a continuation line is indented.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...) {
  std::array<char, 240> text{};
  std::va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  std::string_view rest(text.data(), static_cast<std::size_t>(std::clamp(n, 0, 239)));
  constexpr std::size_t WIDTH = 78;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t room = first ? WIDTH : WIDTH - 2;
    std::size_t take = rest.size();
    if (take > room) {
      take = rest.rfind(' ', room);
      if (take == std::string_view::npos || take == 0) take = room;
    }
    textio::Cp866Text<WIDTH + 1> line;
    const std::string_view indent = first ? "" : "  ";
    indent.copy(line.data.data(), indent.size());
    rest.substr(0, take).copy(line.data.data() + indent.size(), take);
    line.size = static_cast<int>(indent.size() + take);
    textio::write_free(textio::CONSOLE, line);
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    first = false;
  }
}

// What the console adds to the pictures: where the nodes could not come
// from COS.DAT, and a loop that misses by more than rounding.
void say_notes(const Plot& P) {
  if (P.PLACED == results::Placement::not_its_geometry) {
    if (P.GEOMETRY_BAR == 0)
      say("frameplot: COS.DAT gives another bar count than st_S.DAT: nodes placed from the bars' "
          "lengths and directions");
    else
      say("frameplot: COS.DAT does not give bar %d the length and direction st_S.DAT gives it: "
          "nodes placed from the bars' lengths and directions",
          P.GEOMETRY_BAR);
  }
  if (P.MISFIT.closed && P.MISFIT.largest > P.MISFIT.bound)
    say("frameplot: a closed loop misses by %.4f cm at node %d, more than the rounding of its "
        "lengths and angles explains (%.4f cm)",
        P.MISFIT.largest, P.MISFIT.node, P.MISFIT.bound);
}

}  // namespace

void run_frameplot(std::span<const char* const> ARGS) {
  std::destroy_at(&PLOT);
  std::construct_at(&PLOT);
  Plot& P = PLOT;
  read_options(ARGS, P.CHOICE, P.LABELS);
  results::read_run(P, "frameplot");
  find_member_loads(P);

  choose_scale(P.POS, P.TRANS, P.NNODES, P.DEF);
  scale_for_member_loads(P);
  deform_nodes(P.POS, P.TRANS, P.NNODES, P.DEF.SCALE, P.DEFPOS);
  bend_bars(P);
  choose_view(P.POS, P.TRANS, P.NNODES, P.CHOICE, P.VIEW);
  node_restraints(P.BARS, P.END_NODE, P.NNODES, P.RESTRAINED);
  classify_supports(P.RESTRAINED, P.POS, P.NNODES, P.SUPPORTS);

  write_frame_svg(P);
  if (P.REPORT.PRESENT)
    write_moments_svg(P);
  else {
    say("frameplot: no KARK00.RES: bars drawn as chords, MOMENTS.SVG not drawn");
    // Not to be taken for this run's.
    if (::access(package::MOMENTS_PICTURE.name, F_OK) == 0) say("frameplot: the MOMENTS.SVG here is from an earlier run");
  }
  say_notes(P);
  textio::stop_run();
}

}  // namespace frameplot
