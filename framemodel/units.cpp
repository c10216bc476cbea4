//===- units.cpp - The model's units and the package's cm and kgf --------===//
#include "units.hpp"

#include <cmath>

namespace framemodel {

// Negative powers divide: a load in kN per m (l = -1, f = 1) gives 101.97 / 100, about 1.02 kgf
// per cm.
double Units::factor(int l, int f) const {
  return std::pow(length_cm, l) * std::pow(force_kgf, f);
}

// Names match exactly, case included; an unknown one leaves cm as it was.
bool length_unit(std::string_view name, double& cm) {
  if (name == "m") cm = 100;
  else if (name == "cm") cm = 1;
  else if (name == "mm") cm = 0.1;
  else return false;
  return true;
}

bool force_unit(std::string_view name, double& kgf) {
  if (name == "kgf") kgf = 1;
  else if (name == "tf") kgf = 1000;
  else if (name == "N") kgf = 1 / STANDARD_GRAVITY;
  else if (name == "kN") kgf = 1000 / STANDARD_GRAVITY;
  else return false;
  return true;
}

bool parse_units(std::string_view text, Units& units) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  // Only the first comma splits, so "m,kN,x" leaves "kN,x" as the force, which no unit matches.
  const std::string_view length = text.substr(0, comma), force = text.substr(comma + 1);
  // When only the force is unknown, length_cm has already changed; use units only after true.
  if (!length_unit(length, units.length_cm) || !force_unit(force, units.force_kgf)) return false;
  units.length = length;
  units.force = force;
  return true;
}

}  // namespace framemodel
