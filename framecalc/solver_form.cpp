//===- solver_form.cpp - FRAME_CPU, or the widest solver form offered ----===//
//
// Every program that solves takes its solver form here, once, at the start
// of its run; a form the CPU lacks is refused in one line rather than left
// to end in an illegal instruction.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "refusal.hpp"
#include "solver_forms.hpp"

#include <cstdlib>
#include <string_view>

namespace framecalc {

void choose_solver_form(const char* program) {
  const char* request = std::getenv("FRAME_CPU");
  const stiffness::FormChoice choice = stiffness::choose_solver_form(request);
  if (choice == stiffness::FormChoice::chosen) return;
  textio::Refusal line;
  line << program << ": FRAME_CPU=" << std::string_view(request).substr(0, 40);
  if (choice == stiffness::FormChoice::unknown) {
    line << " names no solver form (baseline, avx2 or avx512)";
  } else {
    line << " asks for instructions this CPU lacks; it runs";
    const char* sep = " ";
    for (const stiffness::SolverForm form : stiffness::SOLVER_FORMS) {
      if (!stiffness::cpu_offers(form)) continue;
      line << sep << stiffness::form_name(form);
      sep = ", ";
    }
  }
  line.refuse();
}

}  // namespace framecalc
