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

}  // namespace

void read_results(Plot& P) {
  read_bar_file(P.BARS);
  // The nodes, and their count, as the analysis numbered them when it wrote
  // st_DB.DAT.
  stiffness::number_bar_ends(P.BARS.NBARS, P.BARS.INDEX, P.NNODES, P.END_NODE);
  stiffness::number_nodes(P.BARS.NBARS, P.BARS.INDEX, P.NNODES, P.NODE_NUM_X, P.NODE_NUM_Y, P.NODE_NUM_Z);
  read_translations(P.NNODES, P.TRANS);
  read_report(P);
}

void run_frameplot(std::span<const char* const> ARGS) {
  std::destroy_at(&PLOT);
  std::construct_at(&PLOT);
  Plot& P = PLOT;
  read_view_option(ARGS, P.CHOICE);
  read_results(P);
  place_nodes(P.BARS, P.END_NODE, P.NNODES, P.POS, P.MISFIT);

  choose_scale(P.POS, P.TRANS, P.NNODES, P.DEF);
  deform_nodes(P.POS, P.TRANS, P.NNODES, P.DEF.SCALE, P.DEFPOS);
  bend_bars(P);
  choose_view(P.POS, P.TRANS, P.NNODES, P.CHOICE, P.VIEW);
  node_restraints(P.BARS, P.END_NODE, P.NNODES, P.RESTRAINED);
  classify_supports(P.RESTRAINED, P.NNODES, P.VIEW.NORMAL_AXIS, P.SUPPORTS);

  write_frame_svg(P);
  if (P.REPORT.PRESENT)
    write_moments_svg(P);
  else {
    say("frameplot: no KARK00.RES: bars drawn as chords, MOMENTS.SVG not drawn");
    // Not to be taken for this run's.
    if (::access(package::MOMENTS_PICTURE.name, F_OK) == 0) say("frameplot: the MOMENTS.SVG here is from an earlier run");
  }
  if (P.MISFIT.closed && P.MISFIT.largest > P.MISFIT.bound)
    say("frameplot: a closed loop misses by %.4f cm at node %d, more than the rounding of its "
        "lengths and angles explains (%.4f cm)",
        P.MISFIT.largest, P.MISFIT.node, P.MISFIT.bound);
  textio::stop_run();
}

}  // namespace frameplot
