//===- model_file.cpp - A case folder's KARKp0.DAT against its results ---===//
//
// KARKp0.DAT is read by framecalc's own reader, and each part, as soon as
// it is read, is held against the part the report echoed (report_echo). The
// first part that differs ends the read: the results are another model's,
// an earlier run's of this folder; and framecalc's reader does not go on to
// refuse, in its own words, a file that is not the report's.
//
//===----------------------------------------------------------------------===//
#include "model_file.hpp"

#include "framecalc.hpp"
#include "model_json.hpp"
#include "package/files.hpp"
#include "report_echo.hpp"
#include "small_file.hpp"
#include "textio.hpp"

namespace results {

namespace {

framecalc::Model MODEL;  // static: far too large for the stack

// What ends the read.
struct Differs {
  std::string what;
};

BarGroup group_of(framecalc::BarGroup group) {
  switch (group) {
    case framecalc::BarGroup::EMOD: return BarGroup::EMOD;
    case framecalc::BarGroup::AREA: return BarGroup::AREA;
    case framecalc::BarGroup::GMOD: return BarGroup::GMOD;
    case framecalc::BarGroup::BLEN: return BarGroup::BLEN;
    case framecalc::BarGroup::ANGLE: return BarGroup::ANGLE;
    case framecalc::BarGroup::SECT: break;
  }
  return BarGroup::SECT;
}

// The group's values for every bar; the angles still in degrees, as they
// are until each bar's turn comes before its index record.
std::span<const float> values_of(const framecalc::Model& m, framecalc::BarGroup group) {
  switch (group) {
    case framecalc::BarGroup::EMOD: return m.BARS.EMOD();
    case framecalc::BarGroup::AREA: return m.BARS.AREA();
    case framecalc::BarGroup::GMOD: return m.BARS.GMOD();
    case framecalc::BarGroup::BLEN: return m.BARS.BLEN();
    case framecalc::BarGroup::ANGLE: return m.BARS.ANGLE();
    case framecalc::BarGroup::SECT: break;
  }
  return m.BARS.SECT();
}

class EchoWatch final : public framecalc::RunWatch {
 public:
  explicit EchoWatch(const Run& run) : run_(run) {}

  void read(const framecalc::Model& m, framecalc::ReadStep step) override {
    std::string what = difference(m, step);
    if (!what.empty()) throw Differs{std::move(what)};
  }
  void end_forces(const framecalc::Model&, int) override {}

 private:
  std::string difference(const framecalc::Model& m, framecalc::ReadStep step) const {
    using Step = framecalc::ReadStep;
    switch (step.kind) {
      case Step::title: {
        std::array<char, 80> title{};
        for (std::size_t k = 0; k < title.size(); ++k) title[k] = m.TITLE[k / 4][k % 4];
        return title_difference(run_.REPORT, title);
      }
      case Step::counts: return count_difference(run_, m.NEQ, m.NBARS);
      case Step::bar_group:
        return group_difference(run_.REPORT, group_of(step.group), values_of(m, step.group));
      case Step::index_record:
        return index_difference(
            run_.BARS, step.bar,
            std::span<const std::int16_t, 12>(&m.INDEX[12 * static_cast<std::size_t>(step.bar - 1)], 12));
      case Step::loads: break;
    }
    // The counts are the report's: NEQ is within the capacity.
    return load_difference(run_.REPORT, std::span<const float>(m.LOAD).first(static_cast<std::size_t>(m.NEQ)));
  }

  const Run& run_;
};

}  // namespace

std::string model_file_fault(const std::string& folder, std::string_view digest) {
  std::string why;
  const std::optional<std::string> bytes =
      read_small_file(folder + "/" + package::MODEL_FILE.name, LARGEST_MODEL_FILE, why);
  if (!bytes) return why == FILE_MISSING ? "no KARKp0.DAT" : "KARKp0.DAT: " + why;
  if (model_digest(*bytes) != digest) return "its KARKp0.DAT is not the one MODEL.JSON was written with";
  return {};
}

std::string model_file_difference(const Run& run) {
  textio::open_unit(package::MODEL_FILE.unit, package::MODEL_FILE.name, textio::Access::read);
  framecalc::zero_model(MODEL);
  EchoWatch watch(run);
  try {
    framecalc::read_model(MODEL, framecalc::Echo::none, &watch);
  } catch (const Differs& d) {
    return d.what;
  }
  return {};
}

std::span<const float> model_file_loads() {
  return std::span<const float>(MODEL.LOAD).first(static_cast<std::size_t>(std::max(MODEL.NEQ, 0)));
}

}  // namespace results
