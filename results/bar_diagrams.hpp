//===- bar_diagrams.hpp - Internal forces and deflection along one bar ---===//
//
// From a bar's true end forces and the member loads on it, the internal
// forces at every section; from its end displacements and the loads, the
// deflected axis. Both are piecewise polynomials in x, exact for the load
// pieces MODEL.JSON gives (linear distributed, point, moment), so values and
// extremes are those of beam theory, not of a sampling:
//
//   const results::BarDiagrams d(results::bar_input(bar));  // what a case gives of the bar
//   // or from a BarInput filled otherwise (a combination's sums)
//   double m = d.value(results::Quantity::My, 0.5 * L);
//   results::Extreme e = d.extreme(results::Quantity::My);
//
// Conventions, all in the bar's local axes x (from end 1 to end 2), y, z:
// - end forces as the report gives them: the forces and moments the end
//   nodes exert on the bar, components 1-6 at end 1 (Fx Fy Fz Mx My Mz),
//   7-12 at end 2; with member loads, framecalc's end forces plus the
//   fixed-end forces, so that the bar with its loads is in equilibrium;
// - N, Vy, Vz, T, My, Mz at x: the force and moment the part of the bar
//   beyond x exerts on the part before it (on the face whose outward normal
//   is +x). So at x = 0 they are minus the forces of end 1 and at x = L the
//   forces of end 2; N > 0 is tension; My > 0 puts the fibres at +z in
//   tension, Mz > 0 those at -y; a force or moment standing at an end
//   makes the diagram jump there: just inside, it has taken the load, and at
//   the end itself it is the end's value;
// - ux, uy, uz: the displacement of the bar's axis at x, the end
//   displacements and rotations taken by the cubic (Hermite) curve, plus the
//   deflection of the bar held at both ends (clamped) under its own loads;
//   with E I v'' = Mz and E I w'' = -My for uy = v and uz = w.
// Lengths in one unit throughout (cm in the package), forces in another.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "bar_rotation.hpp"
#include "member_load.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace results {

// What runs along the bar.
enum class Quantity : std::uint8_t { N, Vy, Vz, T, My, Mz, ux, uy, uz };
inline constexpr int QUANTITIES = 9;
inline constexpr int FORCE_QUANTITIES = 6;  // N .. Mz; the rest is the deflection

struct BarInput {
  double length = 0.0;
  // Stiffnesses, as MODEL.JSON gives them; only the deflection under the
  // bar's own loads needs them (a stiffness that is not > 0 gives that part 0).
  double EA = 0.0, EIy = 0.0, EIz = 0.0;
  std::array<double, 12> end_forces{};
  // ux uy uz rx ry rz of end 1, then of end 2, in local axes.
  std::array<double, 12> end_displacements{};
  std::vector<MemberLoad> loads;
};

// What a load case gives of one bar, as the files hold it.
struct BarCase {
  double length = 0.0, EA = 0.0, EIy = 0.0, EIz = 0.0;
  Rotation rotation{};                        // lambda: rows local x, y, z
  std::array<double, 12> end_forces{};        // framecalc's, of the equivalent nodal loads alone
  std::array<double, 12> fixed_end_forces{};  // MODEL.JSON's Q_f; 0 without member loads
  std::array<double, 12> displacements{};     // of its ends, global: ux .. rz of end 1, then of end 2
  std::vector<MemberLoad> loads;
};

// The bar's input for its diagrams: its true end forces (framecalc's plus
// the fixed-end forces) and its end displacements in its own axes.
BarInput bar_input(const BarCase& bar);

// The largest and smallest value along the bar and where they stand
// (the first such place from end 1).
struct Extreme {
  double max = 0.0, at_max = 0.0;
  double min = 0.0, at_min = 0.0;
};

// Which side of a place a value is taken on, where a point load or moment
// makes the diagram jump.
enum class Side : std::uint8_t { before, after };

// A place along the bar with every quantity there.
struct Station {
  double x = 0.0;
  std::array<double, QUANTITIES> values{};
};

class BarDiagrams {
 public:
  explicit BarDiagrams(const BarInput& in);

  double length() const { return length_; }

  // The value at x (0 <= x <= L; clamped). At a jump, `side` picks the
  // value just before or just after x; at x = 0 and x = L the end values.
  double value(Quantity q, double x, Side side = Side::after) const;

  // Over 0 <= x <= L, jumps included from both sides.
  Extreme extreme(Quantity q) const;

  // For drawing: both ends, both sides of every place where a load starts,
  // ends or stands, and `per_piece` - 1 evenly spaced places within each
  // piece between them; in order of x.
  std::vector<Station> stations(int per_piece) const;

  // True when loads act on the bar: the diagrams are then more than straight
  // lines and the deflection more than the end cubic.
  bool loaded() const { return loaded_; }

 private:
  // Coefficients of s^0 .. s^6, s = x / L.
  using Poly = std::array<double, 7>;
  struct Piece {
    double from = 0.0, to = 0.0;  // in s
    std::array<Poly, QUANTITIES> q{};
  };
  double length_ = 0.0;
  bool loaded_ = false;
  std::vector<Piece> pieces_;

  const Piece& piece_at(double s, Side side) const;
};

}  // namespace results
