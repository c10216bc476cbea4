//===- run_framecalc.cpp - The run driver of framecalc -------------------===//
//
// Opens the four files, reads the model with its echo and the lines of the
// text side file, converting every bar's angles just before its index
// record, then hands over to the analysis. framecheck runs the same two
// steps, read_model and run_analysis, without the echo.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "input.hpp"
#include "textio.hpp"

namespace framecalc {

namespace {

constexpr int MODEL_UNIT = package::MODEL_FILE.unit;

std::int32_t next_line() { return textio::line_number(MODEL_UNIT); }

void tell(RunWatch* watch, const Model& model, ReadStep step) {
  if (watch) watch->read(model, step);
}

void name_groups(const void* model, textio::LineText& out) {
  name_groups_read(*static_cast<const Model*>(model), out);
}

}  // namespace

void read_model(Model& model, Echo echo, RunWatch* watch) {
  const bool written = echo == Echo::report_and_side_files;
  textio::set_read_note(MODEL_UNIT, name_groups, &model);
  read_title(model);
  tell(watch, model, {ReadStep::title});
  if (written) echo_title(model);

  model.LINES.counts = next_line();
  read_counts(model);
  tell(watch, model, {ReadStep::counts});
  if (written) {
    write_side_bar_count(model);
    echo_counts(model);
  }
  if (model.NBARS > package::MAX_BARS) refuse_bar_count(model.NBARS);
  stiffness::lay_out_bars(model.BARS, model.NBARS);

  for (const BarGroup group : {BarGroup::EMOD, BarGroup::AREA, BarGroup::GMOD, BarGroup::BLEN,
                               BarGroup::ANGLE, BarGroup::SECT}) {
    model.LINES.groups[static_cast<std::size_t>(group)] = next_line();
    read_bar_group(model, group);
    tell(watch, model, {ReadStep::bar_group, group});
    if (!written) continue;
    echo_bar_group(model, group);
    // The lengths, and the directions in degrees before they are converted.
    if (group == BarGroup::BLEN) write_side_lengths(model);
    if (group == BarGroup::ANGLE) write_side_angles(model);
  }

  if (written) write_index_heading();
  model.LINES.index = next_line();
  for (int bar = 1; bar <= model.NBARS; ++bar) {
    note_step(RunStep::angles, bar);
    convert_angles(model, bar);
    read_index_record(model, bar);
    tell(watch, model, {ReadStep::index_record, BarGroup::EMOD, bar});
    if (written) echo_index_record(model, bar);
  }
  if (written) write_side_index(model);

  // The line for more than 30 bars is written; such a model is analysed too.
  if (model.NBARS > 30 && written) write_bar_count_message();

  model.LINES.loads = next_line();
  read_load_vector(model);
  tell(watch, model, {ReadStep::loads});
  if (written) echo_load_vector(model);
}

void run_framecalc(Model& model) {
  name_faults_of(model);
  textio::open_unit(package::BAR_FILE.unit, package::BAR_FILE.name, textio::Access::write);
  textio::open_binary_unit(package::NODES_FILE.unit, package::NODES_FILE.name);
  textio::open_unit(package::MODEL_FILE.unit, package::MODEL_FILE.name, textio::Access::read);
  textio::open_unit(package::REPORT_FILE.unit, package::REPORT_FILE.name, textio::Access::write);

  read_model(model, Echo::report_and_side_files);
  run_analysis(model, Echo::report_and_side_files);
  stop_framecalc(model);
}

}  // namespace framecalc
