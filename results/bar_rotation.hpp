//===- bar_rotation.hpp - A bar's local axes from its nine angles --------===//
//
// The angles as typed in KARKp0.DAT and echoed in the report (degrees,
// between each local axis and each global one), turned into the rotation
// lambda in double precision, and vectors turned by it. framecalc converts
// them in single precision on its own; the programs that check, draw and
// report its results use these.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <span>

namespace results {

// lambda: row = local axis x, y, z; column = global axis X, Y, Z.
using Rotation = std::array<double, 9>;

// Cosine of an angle in degrees, exact at the multiples of 90.
double cos_degrees(double degrees);

// The cosines of a bar's nine angles in degrees, in their order (x with X,
// Y, Z, then y, then z).
Rotation bar_rotation(std::span<const float, 9> degrees);

// A vector in global axes turned into the bar's local ones (lambda v), and
// back (lambda transposed v).
std::array<double, 3> to_local(const Rotation& lambda, const std::array<double, 3>& v);
std::array<double, 3> to_global(const Rotation& lambda, const std::array<double, 3>& v);
// The same for the twelve components of a bar's ends (forces, then
// moments, of end 1, then of end 2), three at a time.
std::array<double, 12> ends_to_local(const Rotation& lambda, const std::array<double, 12>& v);
std::array<double, 12> ends_to_global(const Rotation& lambda, const std::array<double, 12>& v);

}  // namespace results
