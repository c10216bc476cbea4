//===- operator_query.cpp - One coefficient of the assembled matrix ------===//
//
// The operator names a row and a column on the console; the report gets
// that coefficient of the assembled matrix, before the solver factors it.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "textio.hpp"

#include <utility>

namespace framecalc {

namespace {

inline constexpr auto PROMPT = textio::cp866("VVEDITE i and j fo [K]-?");

}  // namespace

void operator_query(Model& model) {
  textio::write_free(textio::CONSOLE, PROMPT);
  textio::read_free(textio::CONSOLE, operator_answer_names(), model.I, model.J);
  textio::write_free(textio::CONSOLE, model.I, model.J);
  if (model.I > model.J) std::swap(model.I, model.J);

  const int I = model.I;
  const int J = model.J;
  const int NEQ = model.NEQ;
  const int JH = model.JH;
  if (I < 1 || J > NEQ) {
    // Not a coefficient of the matrix: nothing to look up.
    write_query_unaddressed(I, J);
    return;
  }
  float value = 0.0f;  // outside the band the matrix holds zero
  if (J - I <= JH) value = model.BAND[stiffness::band_position(I, J, NEQ, JH) - 1];
  write_query_answer(I, J, value);
}

}  // namespace framecalc
