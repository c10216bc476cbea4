//===- solver_forms.cpp - The form of the sums, chosen once --------------===//
//
// A function pointer, set in main, rather than an ifunc or target_clones:
// those resolve before main, where FRAME_CPU could not override them.
//
//===----------------------------------------------------------------------===//
#include "solver_forms.hpp"

#include "row_sums.hpp"

#include <cstdlib>

// The C library's header is C (its _Bool): GCC takes it in C++, clang does not.
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#endif

namespace stiffness {

namespace detail {
RowSums ROW_SUMS = row_sums_baseline;
}  // namespace detail

namespace {
SolverForm current = SolverForm::baseline;
}  // namespace

std::string_view form_name(SolverForm form) {
  switch (form) {
    case SolverForm::baseline: return "baseline";
    case SolverForm::avx2: return "avx2";
    case SolverForm::avx512: return "avx512";
  }
  return "baseline";
}

// What the C library found when the process started (the instructions, and
// the operating system's support for their registers). __builtin_cpu_supports
// would link a constructor of its own that asks the CPU again: on a virtual
// machine, where each question is a trip to the hypervisor, that made a small
// run 4 % slower.
bool cpu_offers(SolverForm form) {
  switch (form) {
    case SolverForm::baseline: return true;
#ifdef CPU_FEATURE_ACTIVE
    case SolverForm::avx2: return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(FMA);
    case SolverForm::avx512: return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512VL);
#else
    case SolverForm::avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case SolverForm::avx512:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#endif
  }
  return false;
}

void use_solver_form(SolverForm form) {
  if (!cpu_offers(form)) std::abort();  // a caller bug: it would end in an illegal instruction
  current = form;
  switch (form) {
    case SolverForm::baseline: detail::ROW_SUMS = detail::row_sums_baseline; break;
    case SolverForm::avx2: detail::ROW_SUMS = detail::row_sums_avx2; break;
    case SolverForm::avx512: detail::ROW_SUMS = detail::row_sums_avx512; break;
  }
}

SolverForm solver_form() { return current; }

FormChoice choose_solver_form(const char* request) {
  if (request == nullptr || *request == '\0') {
    SolverForm widest = SolverForm::baseline;
    for (const SolverForm form : SOLVER_FORMS)
      if (cpu_offers(form)) widest = form;
    use_solver_form(widest);
    return FormChoice::chosen;
  }
  use_solver_form(SolverForm::baseline);
  for (const SolverForm form : SOLVER_FORMS) {
    if (form_name(form) != request) continue;
    if (!cpu_offers(form)) return FormChoice::not_offered;
    use_solver_form(form);
    return FormChoice::chosen;
  }
  return FormChoice::unknown;
}

}  // namespace stiffness
