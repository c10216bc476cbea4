//===- fault_place.cpp - The bar an arithmetic fault happened in ---------===//
//
// The run notes each step as it starts (a plain store); the trap handler
// then names the step, the bar, and which of the bar's own quantities fails,
// found again with the traps off: E*A, E*Iy, E*Iz, G*Jt, E*A/L, L^3,
// 12*E*Iz/L^3, 12*E*Iy/L^3, G*Jt/L, in the order the stiffness is formed.
// Only async-signal-safe work happens in the handler: arithmetic, reads of
// the model, a line built in a fixed buffer.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "rounded_math.hpp"

#include <cfenv>
#include <csignal>

namespace framecalc {

namespace {

const Model* FAULT_MODEL = nullptr;
volatile std::sig_atomic_t STEP = 0;  // a RunStep
volatile std::sig_atomic_t STEP_BAR = 0;

using textio::LineText;

constexpr int TRAPPED = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// x, computed before the flags are looked at: what goes through a volatile
// cannot be moved past the test that follows it.
float kept(float x) {
  volatile float v = x;
  return v;
}
bool raised() {
  const bool r = std::fetestexcept(TRAPPED) != 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  return r;
}

// The first of the bar's own quantities that faults, in the order they are
// formed; false when none does (the fault is then in a coefficient or a sum).
bool name_bar_quantity(const stiffness::BarTable& B, int bar, LineText& out) {
  using R = LineText;
  const int b = bar - 1;
  const float E = B.EMOD()[b], A = B.AREA()[b], G = B.GMOD()[b], L = B.BLEN()[b];
  const float Jt = B.SECT()[3 * b], Iy = B.SECT()[3 * b + 1], Iz = B.SECT()[3 * b + 2];
  auto product = [&](const char* what, const char* x, float X, const char* y, float Y) {
    kept(X * Y);
    if (!raised()) return false;
    out << what << " overflows (" << x << " " << R::real(X) << ", " << y << " " << R::real(Y)
        << ")";
    return true;
  };
  if (product("E*A", "E", E, "A", A) || product("E*Iy", "E", E, "Iy", Iy) ||
      product("E*Iz", "E", E, "Iz", Iz) || product("G*Jt", "G", G, "Jt", Jt))
    return true;
  const float EA = E * A, EIy = E * Iy, EIz = E * Iz, GJ = G * Jt;
  kept(EA / L);
  if (raised()) {
    if (L == 0.0f)
      out << "its length is 0";
    else
      out << "E*A/L overflows (E*A " << R::real(EA) << ", length " << R::real(L) << ")";
    return true;
  }
  const float L3 = kept(stiffness::rounded_cube(L));
  if (raised()) {
    out << "the cube of its length " << R::real(L) << " overflows";
    return true;
  }
  const char* I = "Iz";
  float EI = EIz;
  kept((EIz / L3) * 12.0f);
  bool faults = raised();
  if (!faults) {
    I = "Iy";
    EI = EIy;
    kept((EIy / L3) * 12.0f);
    faults = raised();
  }
  if (faults) {
    if (L3 == 0.0f)
      out << "its length " << R::real(L) << " is so short that its cube is 0 in single precision";
    else
      out << "12*E*" << I << "/L^3 overflows (E*" << I << " " << R::real(EI) << ", length "
          << R::real(L) << ")";
    return true;
  }
  kept(GJ / L);
  if (!raised()) return false;
  out << "G*Jt/L overflows (G*Jt " << R::real(GJ) << ", length " << R::real(L) << ")";
  return true;
}

// The first angle of the bar that overflows when it is turned into radians.
void name_angle(const Model& m, int bar, LineText& out) {
  out << "bar " << bar << ": ";
  for (int k = 0; bar >= 1 && bar <= m.BARS.NB && k < 9; ++k) {
    const float degrees = m.BARS.ANGLE()[9 * (bar - 1) + k];
    kept(degrees * PI_DEGREES);
    if (raised()) {
      out << "angle " << (k + 1) << " is " << LineText::real(degrees)
          << " degrees, too large to be turned into radians";
      return;
    }
  }
  out << "one of its angles is too large to be turned into radians";
}

void name_fault(textio::MathFault, LineText& out) {
  if (FAULT_MODEL == nullptr) return;
  const Model& m = *FAULT_MODEL;
  fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  const int bar = STEP == static_cast<int>(RunStep::angles) ? STEP_BAR : stiffness::BAR_IN_WORK;
  switch (static_cast<RunStep>(STEP)) {
    case RunStep::none: return;
    case RunStep::angles: return name_angle(m, bar, out);
    case RunStep::solution:
      out << "the solution: a value of the factor or a displacement is beyond single precision";
      return;
    case RunStep::assembly:
    case RunStep::end_forces: break;
  }
  if (bar < 1 || bar > m.BARS.NB) return;
  out << "bar " << bar << ": ";
  if (name_bar_quantity(m.BARS, bar, out)) return;
  if (STEP == static_cast<int>(RunStep::assembly))
    out << "a stiffness coefficient, or its sum with those of the bars before, overflows";
  else
    out << "a stiffness coefficient or an end force overflows";
}

}  // namespace

void name_faults_of(const Model& model) {
  FAULT_MODEL = &model;
  STEP = static_cast<int>(RunStep::none);
  textio::set_fault_namer(name_fault);
}

void note_step(RunStep step, int bar) {
  STEP_BAR = bar;
  STEP = static_cast<int>(step);
}

}  // namespace framecalc
