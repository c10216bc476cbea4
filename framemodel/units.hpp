//===- units.hpp - The model's units and the package's cm and kgf --------===//
#pragma once

#include <string>
#include <string_view>

namespace framemodel {

// Standard gravity, for kgf and tf.
inline constexpr double STANDARD_GRAVITY = 9.80665;

struct Units {
  std::string length = "cm";
  std::string force = "kgf";
  double length_cm = 1;   // one unit of length in cm
  double force_kgf = 1;   // one unit of force in kgf

  // The factor that turns a value of dimension length^l * force^f into
  // cm and kgf.
  double factor(int l, int f) const;
};

// The names framemodel knows: m, cm, mm; kN, N, kgf, tf. False for others.
bool length_unit(std::string_view name, double& cm);
bool force_unit(std::string_view name, double& kgf);

// "LENGTH,FORCE" as --units gives it; false when either name is unknown.
bool parse_units(std::string_view text, Units& units);

inline constexpr std::string_view LENGTH_UNITS = "m, cm or mm";
inline constexpr std::string_view FORCE_UNITS = "kN, N, kgf or tf";

}  // namespace framemodel
