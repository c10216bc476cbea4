//===- plane_condition.hpp - What holds a plane frame in its plane -------===//
//
// A plane frame typed by hand is held in its plane at every node: the
// translation across the plane and the two rotations out of it. Those are
// the model's condition, not supports. Only they are: a component held at
// every node for any other reason (a continuous beam held against vertical
// translation at each of its supports) stays a support.
//
// The plane is one across a global axis K that every node lies in (their K
// coordinates agree to a thousandth of the frame's largest extent), and it
// is the frame's only when all three of its components (translation along
// K, rotations about the other two axes) are held at every node. Nodes on a
// line lie in two such planes; a beam held in one of them has only that
// one's condition.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <span>

namespace results {

// For the global components ux uy uz rx ry rz: true where the component is
// the condition of a plane of the frame, given each node's position and its
// held components.
std::array<bool, 6> plane_condition(std::span<const std::array<double, 3>> positions,
                                    std::span<const std::array<bool, 6>> held);

}  // namespace results
