//===- offered_forms.cpp - The solver forms this CPU runs, one a line ----===//
#include "solver_forms.hpp"

#include <cstdio>

int main() {
  for (const stiffness::SolverForm form : stiffness::SOLVER_FORMS)
    if (stiffness::cpu_offers(form))
      std::printf("%.*s\n", static_cast<int>(stiffness::form_name(form).size()), stiffness::form_name(form).data());
  return 0;
}
