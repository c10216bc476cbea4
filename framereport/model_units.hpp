//===- model_units.hpp - From cm and kgf to the model's units ------------===//
#pragma once

#include "framereport.hpp"

namespace framereport {

// What one cm, one kgf and one kgf cm are in the model's units.
struct Scale {
  double length, force, moment;
  explicit Scale(const Units& u)
      : length(1.0 / u.length_cm), force(1.0 / u.force_kgf), moment(1.0 / (u.force_kgf * u.length_cm)) {}
  // Of six (or twelve) components: three translations or forces, then three
  // rotations (radians, unchanged) or moments.
  double of_displacement(int k) const { return k % 6 < 3 ? length : 1.0; }
  double of_force(int k) const { return k % 6 < 3 ? force : moment; }
  // Of a quantity along a bar: N, Vy, Vz; T, My, Mz; ux, uy, uz.
  double of_quantity(int q) const { return q < 3 ? force : q < 6 ? moment : length; }
};

}  // namespace framereport
