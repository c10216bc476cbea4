//===- member_load.hpp - One load along a bar, as MODEL.JSON gives it ----===//
//
// The one description of a member load: MODEL.JSON's reader fills it, the
// diagrams along a bar take it.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace results {

enum class LoadKind { distributed, point, moment };

// One load on a bar, in its local axes (axis 0 x, 1 y, 2 z), cm and kgf:
// distributed from x1 to x2 linearly from w1 to w2 (kgf/cm), or a force
// (kgf) or moment (kgf*cm) `value` at x.
struct MemberLoad {
  LoadKind kind = LoadKind::distributed;
  int axis = 0;
  double x1 = 0, x2 = 0, w1 = 0, w2 = 0;
  double x = 0, value = 0;
};

}  // namespace results
