//===- read_input.cpp - KARKp0.DAT and COS.DAT through the text library --===//
//
// The groups are read exactly as framecalc reads them, so that a file that
// fails there fails here with the same message. Neither file is created:
// opening a missing input would make an empty one. The model must be a
// regular file, since it is read twice.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "framecalc.hpp"
#include "input.hpp"
#include "refusal.hpp"
#include "run_dircos.hpp"
#include "textio.hpp"

#include <fstream>
#include <span>
#include <sys/stat.h>

namespace framecheck {

namespace {

constexpr const char* MODEL_FILE = "KARKp0.DAT";
constexpr const char* GEOMETRY_FILE = "COS.DAT";
constexpr auto TITLE_IN = textio::layout("20A4");

bool exists(const char* name) {
  struct stat s;
  return ::stat(name, &s) == 0;
}

bool is_regular(const char* name) {
  struct stat s;
  return ::stat(name, &s) == 0 && S_ISREG(s.st_mode);
}

// One group of reals with the lines its values stand on. After the read the
// next byte is on the line after the group's last value, unless the file
// ended on that line without a line end.
void read_reals(ModelData& m, bool ends_with_line_end, const char* group,
                textio::ItemNames names, std::vector<float>& values, std::size_t count) {
  values.assign(count, 0.0f);
  const int first = textio::line_number(package::MODEL_FILE.unit);
  textio::read_free(package::MODEL_FILE.unit, names, std::span<float>(values));
  int last = textio::line_number(package::MODEL_FILE.unit);
  if (textio::peek_char(package::MODEL_FILE.unit) != textio::END_OF_FILE || ends_with_line_end) --last;
  if (last < first) last = first;
  m.real_lines.push_back({group, first, last, static_cast<int>(count)});
}

// The lines as they stand, for the typing check; true when the last line has
// its line end.
bool read_lines(ModelData& m) {
  std::ifstream in(MODEL_FILE, std::ios::binary);
  std::string line;
  bool line_end = true;
  while (std::getline(in, line)) {
    line_end = !in.eof();
    if (!line.empty() && line.back() == '\r' && line_end) line.pop_back();
    m.lines.push_back(line);
  }
  return line_end;
}

}  // namespace

void read_model_file(ModelData& m) {
  if (!exists(MODEL_FILE))
    textio::fail_file(textio::Failure::end_of_file, MODEL_FILE,
                      "KARKp0.DAT does not exist in this folder");
  // The model is read twice (its lines, then its values): a FIFO would give
  // its bytes to one reading only, and a device may never end.
  if (!is_regular(MODEL_FILE))
    textio::fail_file(textio::Failure::read_fault, MODEL_FILE,
                      "KARKp0.DAT is not a regular file, and framecheck reads it twice");
  textio::open_unit(package::MODEL_FILE.unit, MODEL_FILE, textio::Access::read);
  const bool line_end = read_lines(m);

  std::array<std::array<char, 4>, 20> title;
  textio::read_layout(package::MODEL_FILE.unit, TITLE_IN, framecalc::title_names(), std::span<std::array<char, 4>>(title));
  for (int k = 0; k < 80; ++k) m.TITLE[k] = title[k / 4][k % 4];

  textio::read_free(package::MODEL_FILE.unit, framecalc::count_names(), m.NEQ, m.NBARS);
  if (m.NBARS > MAX_CHECK_BARS)
    (textio::Refusal() << "framecheck: KARKp0.DAT gives " << m.NBARS << " bars; at most "
                       << MAX_CHECK_BARS << " can be checked")
        .refuse();
  if (m.NEQ > MAX_CHECK_NEQ)
    (textio::Refusal() << "framecheck: KARKp0.DAT gives " << m.NEQ << " unknowns; at most "
                       << MAX_CHECK_NEQ << " can be checked")
        .refuse();
  const std::size_t n = static_cast<std::size_t>(bars(m));
  read_reals(m, line_end, "moduli of elasticity", framecalc::bar_group_names(framecalc::BarGroup::EMOD), m.EMOD, n);
  read_reals(m, line_end, "areas", framecalc::bar_group_names(framecalc::BarGroup::AREA), m.AREA, n);
  read_reals(m, line_end, "shear moduli", framecalc::bar_group_names(framecalc::BarGroup::GMOD), m.GMOD, n);
  read_reals(m, line_end, "lengths", framecalc::bar_group_names(framecalc::BarGroup::BLEN), m.BLEN, n);
  read_reals(m, line_end, "angles", framecalc::bar_group_names(framecalc::BarGroup::ANGLE), m.ANGLE, 9 * n);
  read_reals(m, line_end, "section constants", framecalc::bar_group_names(framecalc::BarGroup::SECT), m.SECT, 3 * n);
  m.INDEX.assign(12 * n, 0);
  for (int bar = 1; bar <= bars(m); ++bar) {
    const std::size_t first = 12 * static_cast<std::size_t>(bar - 1);
    textio::read_free(package::MODEL_FILE.unit, framecalc::index_record_names(bar),
                      std::span<std::int16_t>(m.INDEX).subspan(first, 12));
  }
  read_reals(m, line_end, "loads", framecalc::load_names(), m.LOAD, static_cast<std::size_t>(unknowns(m)));
}

void read_geometry_file(Geometry& g) {
  g.present = exists(GEOMETRY_FILE);
  if (!g.present) return;
  textio::open_unit(GEOMETRY_UNIT, GEOMETRY_FILE, textio::Access::read);
  textio::read_free(GEOMETRY_UNIT, dircos::bar_count_names(), g.NBARS);
  if (g.NBARS > MAX_CHECK_BARS)
    (textio::Refusal() << "framecheck: COS.DAT gives " << g.NBARS << " bars; at most "
                       << MAX_CHECK_BARS << " can be checked")
        .refuse();
  const std::size_t n = g.NBARS > 0 ? static_cast<std::size_t>(g.NBARS) : 0;
  g.XYZ.assign(9 * n, 0.0f);
  for (int bar = 1; bar <= g.NBARS; ++bar)
    textio::read_free(GEOMETRY_UNIT, dircos::coordinate_names(bar),
                      std::span<float>(g.XYZ).subspan(9 * static_cast<std::size_t>(bar - 1), 9));
}

}  // namespace framecheck
