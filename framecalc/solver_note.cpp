//===- solver_note.cpp - What the error parameter means, after the stop --===//
//
// The report prints the solver's error parameter and goes on whatever it
// says, so the end of the run says it too: a matrix that is not positive
// definite gives a line on standard error and exit status 2, a warning of
// lost precision a line and status 0.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "line_text.hpp"
#include "textio.hpp"

namespace framecalc {

void stop_framecalc(const Model& model) {
  textio::LineText note;
  switch (model.SOLUTION.outcome) {
    case stiffness::Solution::solved: textio::stop_run();
    case stiffness::Solution::precision_lost:
      note << "framecalc: precision lost in the solution: the reduced pivot of unknown "
           << model.SOLUTION.row
           << " fell to 1E-8 of its diagonal entry or below; the displacements and end forces "
              "may have lost their digits";
      textio::stop_run(0, note.view());
    case stiffness::Solution::order_too_small:
      note << "framecalc: NEQ = " << model.NEQ << " unknowns with the half-band width JH = "
           << model.JH
           << " cannot be solved (the band solver needs NEQ > JH); the displacements and end "
              "forces are meaningless";
      break;
    case stiffness::Solution::not_positive_definite:
      note << "framecalc: the stiffness matrix is not positive definite (a mechanism or a "
              "non-physical bar): the pivot of unknown "
           << model.SOLUTION.row
           << " is not positive; the displacements and end forces are meaningless";
      break;
  }
  textio::stop_run(2, note.view());
}

}  // namespace framecalc
