//===- side_files.cpp - Geometry text file and node translation file -----===//
//
// st_S.DAT gets the bar count, the lengths, the direction of every bar and
// the index matrix while the model is read; st_DB.DAT gets the translations
// of all nodes once the displacements are known. frameplot reads both.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "textio.hpp"

#include <bit>
#include <cstdint>

namespace framecalc {

namespace {

using textio::elements;
using textio::layout;

inline constexpr auto SIDE_COUNT = layout("1X, I3");
inline constexpr auto SIDE_LENGTHS = layout("1X, 10F11.3");
inline constexpr auto SIDE_DIRECTION = layout("1X, 3F11.3");
inline constexpr auto SIDE_INDEX = layout("1X, 12I5");

// The first item of st_DB.DAT.
inline constexpr std::int16_t DB_LEAD_WORD = 1;

void put_le16(unsigned char* out, std::uint16_t v) {
  out[0] = static_cast<unsigned char>(v & 0xFFu);
  out[1] = static_cast<unsigned char>(v >> 8);
}

void put_le32(unsigned char* out, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) out[b] = static_cast<unsigned char>((v >> (8 * b)) & 0xFFu);
}

}  // namespace

void write_side_bar_count(const Model& model) {
  textio::write_layout(package::BAR_FILE.unit, SIDE_COUNT, model.NBARS);
}

void write_side_lengths(const Model& model) {
  textio::write_layout(package::BAR_FILE.unit, SIDE_LENGTHS, elements(model.BARS.BLEN(), 1, model.NBARS));
}

// The first three angles (local x against X, Y, Z) of every bar, in degrees:
// three values, one record, per bar. The writes take up to CHUNK bars each,
// so no bars give one empty record, and a small model touches no more
// memory than its own bars.
void write_side_angles(const Model& model) {
  constexpr int CHUNK = 64;
  std::array<textio::OutValues, CHUNK> items;
  int bar = 1;
  do {
    int n = 0;
    for (; n < CHUNK && bar <= model.NBARS; ++n, ++bar)
      items[n] = textio::out_values(elements(model.BARS.ANGLE(), 9 * (bar - 1) + 1, 9 * (bar - 1) + 3));
    textio::write_layout_list(package::BAR_FILE.unit, SIDE_DIRECTION, std::span<const textio::OutValues>(items.data(), n));
  } while (bar <= model.NBARS);
}

void write_side_index(const Model& model) {
  textio::write_layout(package::BAR_FILE.unit, SIDE_INDEX, elements(model.INDEX, 1, 12 * bars_held(model)));
}

void write_node_translations(Model& model) {
  unsigned char lead[2];
  put_le16(lead, static_cast<std::uint16_t>(DB_LEAD_WORD));
  textio::write_bytes(package::NODES_FILE.unit, lead, sizeof lead);

  const int nodes = model.NNODES;
  model.NTRANS = 3 * nodes;
  for (float& v : elements(model.NODE_XYZ, 1, model.NTRANS)) v = 0.0f;
  for (int k = 1; k <= nodes; ++k) {
    const std::int32_t numbers[3] = {model.NODE_NUM_X[k - 1], model.NODE_NUM_Y[k - 1],
                                     model.NODE_NUM_Z[k - 1]};
    for (int axis = 0; axis < 3; ++axis)
      if (numbers[axis] != 0) model.NODE_XYZ[3 * (k - 1) + axis] = model.LOAD[numbers[axis] - 1];
  }
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 1; k <= nodes; ++k)
      model.AXIS_DISP[axis * nodes + k - 1] = model.NODE_XYZ[3 * (k - 1) + axis];

  // In pieces of CHUNK floats: the stream is the same.
  constexpr int CHUNK = 256;
  std::array<unsigned char, 4 * CHUNK> bytes;
  for (int first = 0; first < model.NTRANS; first += CHUNK) {
    const int n = model.NTRANS - first < CHUNK ? model.NTRANS - first : CHUNK;
    for (int t = 0; t < n; ++t)
      put_le32(&bytes[4 * t], std::bit_cast<std::uint32_t>(model.AXIS_DISP[first + t]));
    textio::write_bytes(package::NODES_FILE.unit, bytes.data(), 4 * static_cast<std::size_t>(n));
  }
}

}  // namespace framecalc
