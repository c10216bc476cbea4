//===- frame_cpu.hpp - Programs started under each solver form -----------===//
#pragma once

#include "solver_forms.hpp"

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// The solver forms this CPU runs.
inline std::vector<stiffness::SolverForm> offered_forms() {
  std::vector<stiffness::SolverForm> forms;
  for (const stiffness::SolverForm form : stiffness::SOLVER_FORMS)
    if (stiffness::cpu_offers(form)) forms.push_back(form);
  return forms;
}

// FRAME_CPU as the programs a test starts see it, while the object lives.
class FrameCpu {
 public:
  explicit FrameCpu(const std::string& value) { ::setenv("FRAME_CPU", value.c_str(), 1); }
  explicit FrameCpu(stiffness::SolverForm form) : FrameCpu(std::string(stiffness::form_name(form))) {}
  ~FrameCpu() { ::unsetenv("FRAME_CPU"); }
  FrameCpu(const FrameCpu&) = delete;
  FrameCpu& operator=(const FrameCpu&) = delete;
};

}  // namespace test_support
