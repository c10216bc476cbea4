//===- zero_model.cpp - A Model back to its state at the start of a run --===//
//
// The arrays are cleared only as far as the counts say a run used them: a
// harness that runs thousands of small models in one process would
// otherwise clear the whole band (16 MiB) every time. A count outside
// 1..capacity means the run refused the model before using that array.
//
//===----------------------------------------------------------------------===//
#include "model.hpp"

#include <algorithm>
#include <cstddef>

namespace framecalc {

namespace {

template <class T, std::size_t N>
void clear(std::array<T, N>& a, std::int64_t count) {
  if (count > 0 && count <= static_cast<std::int64_t>(N)) std::fill_n(a.data(), count, T{});
}

}  // namespace

// Every array is listed: a new one must be added here, which these catch.
// Each array of Model fills whole pages.
constexpr std::size_t pages(std::size_t bytes) { return (bytes + MODEL_PAGE - 1) / MODEL_PAGE * MODEL_PAGE; }
static_assert(sizeof(stiffness::BarTable) == stiffness::BAR_TABLE_WIDTH * package::MAX_BARS * sizeof(float) + sizeof(std::int32_t));
static_assert(sizeof(Model) == pages(sizeof(stiffness::BarTable)) + pages(sizeof(stiffness::IndexMatrix)) +
                                   pages(sizeof(stiffness::LoadVector)) + pages(sizeof(stiffness::BandMatrix)) +
                                   3 * pages(sizeof(stiffness::NodeNumbers)) + 2 * pages(3 * package::MAX_NODES * 4) +
                                   pages(80 + 11 * 4 + sizeof(stiffness::BarWork) + sizeof(ReadLines)));

void zero_model(Model& model) {
  const std::int64_t bars = model.NBARS <= package::MAX_BARS ? model.NBARS : 0;
  const std::int64_t nodes = model.NNODES <= package::MAX_NODES ? model.NNODES : 0;
  clear(model.BARS.STORE, stiffness::BAR_TABLE_WIDTH * std::int64_t{model.BARS.NB});
  model.BARS.NB = 0;
  clear(model.INDEX, 12 * bars);
  clear(model.LOAD, model.NEQ);
  clear(model.BAND, model.MM);
  clear(model.NODE_NUM_X, nodes);
  clear(model.NODE_NUM_Y, nodes);
  clear(model.NODE_NUM_Z, nodes);
  clear(model.NODE_XYZ, 3 * nodes);
  clear(model.AXIS_DISP, 3 * nodes);
  model.WORK = {};
  model.TITLE = {};
  model.NEQ = model.NBARS = model.JH = model.LAST_BAR_MAX = model.MM = 0;
  model.NNODES = model.NTRANS = model.I = model.J = 0;
  model.SOLUTION = {};
  model.LINES = {};
}

}  // namespace framecalc
