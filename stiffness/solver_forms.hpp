//===- solver_forms.hpp - Which instructions solve_band's sums run on ----===//
//
// The factorization's column sums come in three forms, one for the x86-64
// baseline every static program is built for and two for wider vector units,
// all in the same binary. Every form gives the same bits: each sum takes the
// same terms in the same order, and a product of two floats is exact in
// double, so a fused multiply-add rounds where the separate add did.
//
// A program that solves chooses once, early in main (choose_solver_form);
// until then, and where the CPU offers nothing wider, the baseline runs.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>
#include <string_view>

namespace stiffness {

enum class SolverForm : std::uint8_t {
  baseline,  // SSE2, what every x86-64 CPU runs
  avx2,      // AVX2 with FMA: four double sums in a register
  avx512,    // AVX-512 F and VL: eight, with masked tails
};
inline constexpr SolverForm SOLVER_FORMS[] = {SolverForm::baseline, SolverForm::avx2,
                                              SolverForm::avx512};

// "baseline", "avx2", "avx512": the names FRAME_CPU takes.
std::string_view form_name(SolverForm form);

// Whether this CPU (and its operating system) runs the form.
bool cpu_offers(SolverForm form);

// The form solve_band uses from now on; the CPU must offer it.
void use_solver_form(SolverForm form);
SolverForm solver_form();

enum class FormChoice : std::uint8_t {
  chosen,       // the form asked for, or without a request the widest offered
  unknown,      // the request names no form: the baseline stays
  not_offered,  // the CPU lacks the form asked for: the baseline stays
};

// Sets the form from `request` (FRAME_CPU's value; null or empty: none).
FormChoice choose_solver_form(const char* request);

}  // namespace stiffness
