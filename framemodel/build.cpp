//===- build.cpp - A model file into the bytes of every file -------------===//
//
// The steps of framemodel.hpp in order. Nothing here touches a file but the
// model it reads: a refusal leaves every output as it was.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace framemodel {
namespace {

// No model comes near this; endless input (/dev/zero) ends at it.
constexpr std::size_t MOST_BYTES = 64u << 20;

// Reads to end of file in 64 KiB chunks, so no size is asked for beforehand and a pipe works as
// well as a plain file. An empty file gives an empty string, left to the model readers. The error
// paths rely on refuse not returning: nothing after them guards against a bad descriptor or count.
std::string read_bytes(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) refuse(file + ": cannot be read (" + std::strerror(errno) + ")");
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is kept before the close, which may overwrite it and so put the wrong reason in the
      // message.
      const int error = errno;
      ::close(fd);
      refuse(file + ": cannot be read (" + std::strerror(error) + ")");
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    // Tested after each append, so memory use passes the limit by one chunk at most; a file of
    // exactly 64 MiB is still accepted.
    if (bytes.size() > MOST_BYTES) {
      ::close(fd);
      refuse(file + ": longer than 64 MiB, which no model is");
    }
  }
  ::close(fd);
  return bytes;
}

// Only s is lowered, so tail must be given in lower case: "FRAME.TOML" matches ".toml", but
// nothing would match ".TOML".
bool ends_with(std::string_view s, std::string_view tail) {
  // Without this the unsigned subtraction below would wrap for a name shorter than the tail.
  if (s.size() < tail.size()) return false;
  for (std::size_t k = 0; k < tail.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + k])) != tail[k]) return false;
  return true;
}

// Every value of the package files is read as a float by the programs.
void check_single(const Model& m, double v, Place at, const std::string& what) {
  // Written as a negated comparison so that NaN, for which every ordering comparison is false, is
  // refused along with infinities and values too large.
  if (!(std::fabs(v) <= FLT_MAX))
    refuse_at(m.file, at, what + " within single precision (up to 3.4e38 in cm and kgf)", shown(v));
}

// Builds one record per bar, in the order of m.bars; axes and n.index must run parallel to it, as
// the same i indexes all three. Coordinates are taken relative to the frame's corner, not the
// model's own origin.
std::vector<BarRecord> bar_records(const Model& m, const std::vector<BarAxes>& axes, const Numbering& n) {
  std::vector<BarRecord> records(m.bars.size());
  const Vec3 corner = frame_corner(m);
  auto from_corner = [&](const Vec3& p) { return Vec3{p[0] - corner[0], p[1] - corner[1], p[2] - corner[2]}; };
  for (std::size_t i = 0; i < m.bars.size(); ++i) {
    const Bar& b = m.bars[i];
    BarRecord& r = records[i];
    r.E = as_written(b.E);
    r.A = as_written(b.A);
    r.G = as_written(b.G);
    r.L = as_written(axes[i].length);
    r.Jt = as_written(b.Jt);
    r.Iy = as_written(b.Iy);
    r.Iz = as_written(b.Iz);
    check_single(m, r.L, b.at, "the length of bar " + std::to_string(b.number));
    const std::array<double, 9> angles = axis_angles(axes[i].rotation);
    for (int k = 0; k < 9; ++k) r.angles[k] = as_written(angles[k]);
    r.index = n.index[i];
    const Vec3 p1 = from_corner(m.nodes[b.nodes[0]].xyz);
    const Vec3 p2 = from_corner(m.nodes[b.nodes[1]].xyz);
    const Vec3 p3 = orientation_point(p1, axes[i]);
    // The nine coordinates are grouped by axis, not by point: entries 0 to 2 are the x of p1, p2
    // and p3, entries 3 to 5 their y, entries 6 to 8 their z.
    for (int k = 0; k < 3; ++k) {
      check_single(m, p3[k], b.at, "the orientation point of bar " + std::to_string(b.number));
      r.cos_coordinates[3 * k] = p1[k];
      r.cos_coordinates[3 * k + 1] = p2[k];
      r.cos_coordinates[3 * k + 2] = p3[k];
    }
  }
  return records;
}

std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Built build(const Options& options) {
  const std::string bytes = read_bytes(options.model);
  // A null pointer tells the readers that no units were given with the options.
  const Units* units = options.units_given ? &options.units : nullptr;
  Model m = ends_with(options.model, ".toml") ? read_toml(options.model, bytes, units)
                                               : read_3dd(options.model, bytes, units);

  // The order matters: the axes need the extent, the restraints need the axes, and the numbering
  // needs the restraints. The axes are pushed in bar order, which bar_records counts on.
  const double extent = frame_extent(m);
  std::vector<BarAxes> axes;
  for (const Bar& b : m.bars) axes.push_back(bar_axes(m, b, extent));
  const Restraints restraints = restrain(m, axes, extent);
  const Numbering numbering = number_unknowns(m, restraints, options.order);
  if (numbering.neq < 2)
    refuse_at(m.file, {}, "at least 2 unknowns (framecalc's band solver needs them)",
              numbering.neq == 0 ? "none: every component is held" : "1");
  // Both unknowns are tested only where the model gave an answer line, and only now, since neq is
  // not known earlier. With neq 12, an answer of 3, 13 is refused, and the message shows both
  // numbers.
  for (int k = 0; k < 2; ++k)
    if (m.answer_at.line > 0 && m.answer[k] > numbering.neq)
      refuse_at(m.file, m.answer_at, "an answer of unknowns 1.." + std::to_string(numbering.neq),
                std::to_string(m.answer[0]) + ", " + std::to_string(m.answer[1]));

  // There is at least one case from here on: a model without any gets a single one named
  // "unloaded", and the loop over m.cases then adds nothing. Otherwise cases[c] belongs to
  // m.cases[c].
  std::vector<CaseLoads> cases;
  if (m.cases.empty()) {
    LoadCase none;
    none.name = "unloaded";
    cases.push_back(case_loads(m, none, axes, restraints, numbering));
  }
  for (const LoadCase& c : m.cases) {
    cases.push_back(case_loads(m, c, axes, restraints, numbering));
    // Loads are stored from 0 while unknowns count from 1, hence u + 1 in the message.
    for (std::size_t u = 0; u < cases.back().loads.size(); ++u)
      check_single(m, cases.back().loads[u], c.at,
                   "the load on unknown " + std::to_string(u + 1) + " in load case " + in_quotes(c.name));
  }

  Built out;
  // The records do not depend on the loads, so they are built once and shared; between the folders
  // only the name, title and loads differ.
  const std::vector<BarRecord> records = bar_records(m, axes, numbering);
  bool title_cut = false;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    CaseFolder f;
    f.name = c < m.cases.size() ? m.cases[c].name : "unloaded";
    // One case goes to "." under the model's own title; two go to LC1 and LC2, with titles such as
    // "Hall - Wind", or just "Wind" where the model has no title. As several implies more than one
    // entry in m.cases, the index there stays in range.
    const bool several = cases.size() > 1;
    f.folder = several ? "LC" + std::to_string(c + 1) : ".";
    bool cut = false;
    std::string named = m.title;
    if (several) named = m.title.empty() ? m.cases[c].name : m.title + " - " + m.cases[c].name;
    const std::string title = title_line(named, cut);
    // Gathered over all cases, so that the console mentions a cut title once, however many were
    // cut.
    title_cut = title_cut || cut;
    f.karkp0 = karkp0_text(title, numbering.neq, records, cases[c].loads);
    f.cos = cos_text(records);
    f.answer = answer_text(m.answer);
    out.folders.push_back(std::move(f));
  }
  // Comes after the loop because the description takes in the finished folders.
  out.model_json = results::model_json_text(describe_model(m, options.model, axes, records, numbering, cases, out.folders));
  // What frameplot, framecheck and framereport will read back must pass their
  // reader: a stiffness such as E Iy may pass single precision in its factors
  // and still be beyond any frame's.
  try {
    // The parsed result is dropped; only whether the reader throws matters here.
    results::parse_model_json(out.model_json);
  } catch (const results::ModelJsonError& e) {
    refuse(options.model + ": a value the model gives is beyond any frame's (" + std::string(e.what()) +
           "); check its values and units");
  }

  // Counts cases rather than m.cases, so a model with no loads reports "1 load case".
  out.console.push_back(options.model + ": " + plural(static_cast<int>(m.nodes.size()), "node", "nodes") + ", " +
                        plural(static_cast<int>(m.bars.size()), "bar", "bars") + ", " +
                        plural(numbering.neq, "unknown", "unknowns") + ", " +
                        plural(static_cast<int>(cases.size()), "load case", "load cases"));
  const std::string as_given = std::to_string(numbering.half_band_as_given);
  if (options.order == NumberingOrder::as_given)
    out.console.push_back("half-band " + as_given + " in the file's order, as asked; numbered for a small band it is " +
                          std::to_string(numbering.half_band_reordered));
  else if (numbering.half_band < numbering.half_band_as_given)
    out.console.push_back("half-band " + std::to_string(numbering.half_band) +
                          " numbered for a small band; the file's order gives " + as_given);
  else
    out.console.push_back("half-band " + as_given + " in the file's order, which no reordering made smaller");
  int unreached = 0;
  std::string first_unreached;
  // The post-increment runs only for nodes not reached: it counts each of them, and is 0 just
  // once, when the first one's name is kept.
  for (std::size_t k = 0; k < m.nodes.size(); ++k)
    if (!restraints.reached[k] && unreached++ == 0) first_unreached = m.nodes[k].name;
  if (unreached == 1) out.console.push_back("node " + in_quotes(first_unreached) + ", which no bar reaches, is not numbered");
  if (unreached > 1)
    out.console.push_back(std::to_string(unreached) + " nodes that no bar reaches, from " + in_quotes(first_unreached) +
                          " on, are not numbered");
  if (title_cut) out.console.push_back("the title is cut to the 80 columns of KARKp0.DAT's title line");
  // A .3dd file's axes are Frame3DD's rule, which its users know.
  if (m.format == SourceFormat::toml)
    if (const std::string note = near_vertical_note(m, axes); !note.empty()) out.console.push_back(note);
  for (const std::string& note : m.notes) out.console.push_back(note);
  return out;
}

}  // namespace framemodel
