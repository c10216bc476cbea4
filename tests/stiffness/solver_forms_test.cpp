//===- solver_forms_test.cpp - FRAME_CPU's choice of the solver form -----===//
#include "row_sums.hpp"
#include "solver_forms.hpp"

#include <gtest/gtest.h>

using namespace stiffness;

namespace {

// Checks that a request string selects the solver form in use, and that a refused one leaves
// baseline. Each row goes through choose_solver_form, then the test compares the returned choice,
// solver_form() and the detail::ROW_SUMS pointer, which sums_of maps from the form. Expectations
// are computed from cpu_offers, so the test holds on any CPU.
detail::RowSums sums_of(SolverForm form) {
  switch (form) {
    case SolverForm::baseline: return detail::row_sums_baseline;
    case SolverForm::avx2: return detail::row_sums_avx2;
    case SolverForm::avx512: return detail::row_sums_avx512;
  }
  return nullptr;
}

TEST(SolverForms, ChosenFromTheRequestAndWhatTheCpuOffers) {
  const SolverForm before = solver_form();
  SolverForm widest = SolverForm::baseline;
  // The last offered form wins, so SOLVER_FORMS must run from narrowest to widest.
  for (const SolverForm form : SOLVER_FORMS)
    if (cpu_offers(form)) widest = form;
  auto asked = [](SolverForm form) {
    return cpu_offers(form) ? FormChoice::chosen : FormChoice::not_offered;
  };
  // Without AVX-512, "avx512" expects not_offered and baseline, not the next narrower form.
  auto got = [](SolverForm form) { return cpu_offers(form) ? form : SolverForm::baseline; };
  const struct {
    const char* request;
    FormChoice choice;
    SolverForm form;  // in use afterwards
  } rows[] = {
      {nullptr, FormChoice::chosen, widest},
      {"", FormChoice::chosen, widest},
      {"baseline", FormChoice::chosen, SolverForm::baseline},
      {"avx2", asked(SolverForm::avx2), got(SolverForm::avx2)},
      {"avx512", asked(SolverForm::avx512), got(SolverForm::avx512)},
      {"AVX2", FormChoice::unknown, SolverForm::baseline},
      {"avx2 ", FormChoice::unknown, SolverForm::baseline},
      {"avx", FormChoice::unknown, SolverForm::baseline},
  };
  EXPECT_TRUE(cpu_offers(SolverForm::baseline));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.request ? row.request : "(no request)");
    use_solver_form(widest);  // a refused request falls back from any form
    EXPECT_EQ(row.choice, choose_solver_form(row.request));
    EXPECT_EQ(row.form, solver_form());
    EXPECT_EQ(sums_of(row.form), detail::ROW_SUMS);
  }
  // The form is process-wide state, so later tests get back the one they started with.
  use_solver_form(before);
}

}  // namespace
