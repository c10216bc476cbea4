//===- member_loads.cpp - Loads on a bar as pieces in its local axes -----===//
//
// A load given in global axes is turned by the bar's rotation (local = R *
// global) into one piece per local axis it has a part along; a load per
// projected length first scales each global component w_k by the bar's
// length projected square to that axis, sqrt(1 - c_k^2) of its length (c_k
// the cosine of local x with global axis k); self-weight is density * A *
// gravity per length, uniform along the whole bar.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include <cmath>

namespace framemodel {
namespace {

using results::LoadKind;
using results::MemberLoad;

Vec3 to_local(const std::array<double, 9>& rotation, const Vec3& v) {
  Vec3 out{};
  for (int a = 0; a < 3; ++a) out[a] = rotation[3 * a] * v[0] + rotation[3 * a + 1] * v[1] + rotation[3 * a + 2] * v[2];
  return out;
}

// A part along an axis of a load of size `size` that only rounding gives.
bool negligible(double part, double size) { return std::fabs(part) <= 1e-14 * size; }

double size_of(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void add_distributed(std::vector<MemberLoad>& pieces, double x1, double x2, const Vec3& w1, const Vec3& w2) {
  const double size = std::max(size_of(w1), size_of(w2));
  for (int a = 0; a < 3; ++a) {
    if (negligible(w1[a], size) && negligible(w2[a], size)) continue;
    MemberLoad p;
    p.kind = LoadKind::distributed;
    p.axis = a;
    p.x1 = x1;
    p.x2 = x2;
    p.w1 = w1[a];
    p.w2 = w2[a];
    pieces.push_back(p);
  }
}

void add_concentrated(std::vector<MemberLoad>& pieces, LoadKind kind, double x, const Vec3& value) {
  const double size = size_of(value);
  for (int a = 0; a < 3; ++a) {
    if (negligible(value[a], size)) continue;
    MemberLoad p;
    p.kind = kind;
    p.axis = a;
    p.x = x;
    p.value = value[a];
    pieces.push_back(p);
  }
}

// Positions a rounding past the bar's end are at its end.
double along(double x, double length) { return std::fabs(x - length) <= 1e-9 * length ? length : x; }

}  // namespace

void add_local_pieces(const Model& m, const BarLoad& load, const BarAxes& axes, std::vector<MemberLoad>& pieces) {
  const Bar& bar = m.bars[load.bar];
  const double L = axes.length;
  const std::string on = "bar " + std::to_string(bar.number) + " (" + shown(L / m.units.length_cm) + " " +
                         m.units.length + " long)";
  if (load.kind == BarLoadKind::distributed) {
    double x1 = 0, x2 = L;
    if (!load.whole) {
      x1 = load.x1;
      x2 = load.x2 ? along(*load.x2, L) : L;
      if (!(x1 >= 0 && x1 < x2 && x2 <= L))
        refuse_at(m.file, load.at, "a load from 0 <= x1 < x2 <= its length on " + on,
                  "x1 = " + shown(load.x1 / m.units.length_cm) + ", x2 = " +
                      (load.x2 ? shown(*load.x2 / m.units.length_cm) : std::string("its end")));
    }
    Vec3 w1 = load.w1, w2 = load.w2;
    if (load.axes == LoadAxes::projected)
      for (int k = 0; k < 3; ++k) {
        const double c = axes.rotation[k];
        const double projected = std::sqrt(std::max(0.0, 1 - c * c));
        w1[k] *= projected;
        w2[k] *= projected;
      }
    if (load.axes != LoadAxes::local) {
      w1 = to_local(axes.rotation, w1);
      w2 = to_local(axes.rotation, w2);
    }
    add_distributed(pieces, x1, x2, w1, w2);
    return;
  }
  const double x = along(load.x, L);
  if (!(x >= 0 && x <= L))
    refuse_at(m.file, load.at, "a position 0 <= x <= its length on " + on, shown(load.x / m.units.length_cm));
  const Vec3 value = load.axes == LoadAxes::local ? load.value : to_local(axes.rotation, load.value);
  add_concentrated(pieces, load.kind == BarLoadKind::point ? LoadKind::point : LoadKind::moment, x, value);
}

void add_self_weight(const Model& m, const LoadCase& c, int bar, const BarAxes& axes, std::vector<MemberLoad>& pieces) {
  const Bar& b = m.bars[bar];
  if (!b.density)
    refuse_at(m.file, c.gravity_at, "a density for the material of bar " + std::to_string(b.number) + " (" +
                                        in_quotes(b.material) + ") under the self-weight of " + in_quotes(c.name),
              "none");
  Vec3 w{};
  for (int k = 0; k < 3; ++k) w[k] = *b.density * b.A * c.gravity[k];
  const Vec3 local = to_local(axes.rotation, w);
  add_distributed(pieces, 0, axes.length, local, local);
}

}  // namespace framemodel
