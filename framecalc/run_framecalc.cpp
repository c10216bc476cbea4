//===- run_framecalc.cpp - The run driver of framecalc -------------------===//
//
// Opens the four files, reads and echoes the model, converts every bar's
// angles just before its index record, then hands over to the analysis.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "textio.hpp"

void run_framecalc(Model& model) {
  textio::open_unit(SIDE_UNIT, "st_S.DAT");
  textio::open_binary_unit(NODES_UNIT, "st_DB.DAT");
  textio::open_unit(MODEL_UNIT, "KARKp0.DAT");
  textio::open_unit(REPORT_UNIT, "KARK00.RES");

  read_title(model);
  read_counts(model);
  read_bar_groups(model);

  write_index_heading();
  const int bars = kept_bars(model) + extra_bars(model);
  for (int bar = 1; bar <= bars; ++bar) {
    convert_angles(model, bar);
    read_index_record(model, bar);
  }
  write_side_index(model);

  if (model.NBARS > MAX_BARS) {
    write_bar_count_message();
    refuse_bar_count(model.NBARS);
  }

  read_load_vector(model);
  run_analysis(model);
  textio::stop_run();
}
