//===- bar_diagrams.cpp - Internal forces and deflection along one bar ---===//
//
// The bar is cut into pieces at every place where a load starts, ends or
// stands; within a piece each quantity is one polynomial in s = x / L. The
// moments are built in units of force times L, so that every coefficient
// has the size of the forces and nothing is lost to powers of L.
//
//===----------------------------------------------------------------------===//
#include "bar_diagrams.hpp"

#include <algorithm>
#include <cmath>

namespace results {

namespace {

using Poly = std::array<double, 7>;

// Places along the bar (in s) closer than this are one.
constexpr double SAME_PLACE = 1e-12;

Poly constant(double c) { return Poly{c}; }

void add_to(Poly& a, const Poly& b, double k = 1.0) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += k * b[i];
}

Poly scaled(const Poly& a, double k) {
  Poly r{};
  add_to(r, a, k);
  return r;
}

double eval(const Poly& p, double s) {
  double v = 0.0;
  for (std::size_t i = p.size(); i-- > 0;) v = v * s + p[i];
  return v;
}

Poly derivative(const Poly& p) {
  Poly d{};
  for (std::size_t i = 1; i < p.size(); ++i) d[i - 1] = static_cast<double>(i) * p[i];
  return d;
}

// The antiderivative that is 0 at s = 0 (the top coefficient must be 0).
Poly integral(const Poly& p) {
  Poly r{};
  for (std::size_t i = 0; i + 1 < p.size(); ++i) r[i + 1] = p[i] / static_cast<double>(i + 1);
  return r;
}

// One load in units of s: positions p1, p2 in 0..1, intensity per unit of s
// alpha + beta s, or a force or moment value.
struct Load {
  LoadKind kind;
  int axis;
  double p1, p2;
  double alpha, beta;  // distributed
  double value;        // point: force; moment: moment / L
};

std::vector<Load> loads_in_s(const BarInput& in) {
  std::vector<Load> out;
  const double L = in.length;
  for (const MemberLoad& m : in.loads) {
    if (m.axis < 0 || m.axis > 2) continue;
    const double p1 = std::clamp((m.kind == LoadKind::distributed ? m.x1 : m.x) / L, 0.0, 1.0);
    Load l{m.kind, m.axis, p1, p1, 0.0, 0.0, 0.0};
    switch (m.kind) {
      case LoadKind::distributed: {
        l.p2 = std::clamp(m.x2 / L, 0.0, 1.0);
        if (!(l.p2 > l.p1) || (m.w1 == 0.0 && m.w2 == 0.0)) continue;
        l.beta = (m.w2 - m.w1) * L / (l.p2 - l.p1);
        l.alpha = m.w1 * L - l.beta * l.p1;
        break;
      }
      case LoadKind::point:
        if (m.value == 0.0) continue;
        l.value = m.value;
        break;
      case LoadKind::moment:
        if (m.value == 0.0) continue;
        l.value = m.value / L;
        break;
    }
    out.push_back(l);
  }
  return out;
}

// Force resultant F (x, y, z) and moment Mt (about x, y, z, in units of
// force times L) about the section at s, of what acts on the part before it:
// end 1's forces (when `ends`) and the loads there. `mid` tells which loads
// lie before the piece.
struct Resultant {
  std::array<Poly, 3> F{}, M{};
};

// Adds a force along `axis` standing at s = p (or, with `arm`, whose moment
// about the section is given): the moment of a force f e_axis at p about s
// is (p - s) e_x x f e_axis, whose y part is (s - p) f_z and z part -(s - p) f_y.
void add_force(Resultant& r, int axis, const Poly& force, const Poly& arm_moment) {
  add_to(r.F[axis], force);
  if (axis == 2) add_to(r.M[1], arm_moment);
  if (axis == 1) add_to(r.M[2], arm_moment, -1.0);
}

Resultant resultant(const BarInput& in, const std::vector<Load>& loads, double mid, bool ends) {
  Resultant r;
  if (ends) {
    const double L = in.length;
    for (int k = 0; k < 3; ++k) {
      add_to(r.F[k], constant(in.end_forces[k]));
      add_to(r.M[k], constant(in.end_forces[3 + k] / L));
    }
    // End 1's forces at p = 0: the arm is s.
    for (int k = 1; k <= 2; ++k) add_force(r, k, Poly{}, Poly{0.0, in.end_forces[k]});
  }
  for (const Load& l : loads) {
    switch (l.kind) {
      case LoadKind::point:
        if (l.p1 < mid) add_force(r, l.axis, constant(l.value), Poly{-l.p1 * l.value, l.value});
        break;
      case LoadKind::moment:
        if (l.p1 < mid) add_to(r.M[l.axis], constant(l.value));
        break;
      case LoadKind::distributed: {
        const double a = l.alpha, b = l.beta, p = l.p1, q = l.p2;
        if (q <= mid) {
          // All of it: resultant R, first moment S about s = 0; moment s R - S.
          const double R = a * (q - p) + b * (q * q - p * p) / 2.0;
          const double S = a * (q * q - p * p) / 2.0 + b * (q * q * q - p * p * p) / 3.0;
          add_force(r, l.axis, constant(R), Poly{-S, R});
        } else if (p < mid) {
          // From p to s: the integral of a + b t, and of (s - t)(a + b t).
          const Poly force{-a * p - b * p * p / 2.0, a, b / 2.0};
          const Poly moment{a * p * p / 2.0 + b * p * p * p / 3.0, -a * p - b * p * p / 2.0, a / 2.0,
                            b / 6.0};
          add_force(r, l.axis, force, moment);
        }
        break;
      }
    }
  }
  return r;
}

// N, Vy, Vz, T, My, Mz from the resultant of what acts before the section.
std::array<Poly, FORCE_QUANTITIES> internal_forces(const Resultant& r, double L) {
  return {scaled(r.F[0], -1.0), scaled(r.F[1], -1.0), scaled(r.F[2], -1.0),
          scaled(r.M[0], -L),   scaled(r.M[1], -L),   scaled(r.M[2], -L)};
}

// The places in (a, b) where p changes sign (or is 0 at one of a few even
// divisions of the interval), by bisection.
template <class F>
void sign_changes(const Poly& p, double a, double b, F&& found) {
  constexpr int PARTS = 32;
  double s0 = a, v0 = eval(p, a);
  for (int k = 1; k <= PARTS; ++k) {
    const double s1 = a + (b - a) * k / PARTS, v1 = eval(p, s1);
    if (v1 == 0.0 && k < PARTS) {
      found(s1);
    } else if ((v0 < 0.0 && v1 > 0.0) || (v0 > 0.0 && v1 < 0.0)) {
      double lo = s0, hi = s1, vlo = v0;
      for (int i = 0; i < 80 && hi - lo > 1e-15; ++i) {
        const double m = 0.5 * (lo + hi), vm = eval(p, m);
        if ((vm < 0.0) == (vlo < 0.0)) {
          lo = m;
          vlo = vm;
        } else {
          hi = m;
        }
      }
      found(0.5 * (lo + hi));
    }
    s0 = s1;
    v0 = v1;
  }
}

}  // namespace

BarDiagrams::BarDiagrams(const BarInput& in) : length_(in.length) {
  const double L = in.length;
  if (!(L > 0.0)) {
    pieces_.push_back(Piece{0.0, 1.0, {}});
    return;
  }
  const std::vector<Load> loads = loads_in_s(in);
  loaded_ = !loads.empty();

  std::vector<double> breaks{0.0, 1.0};
  for (const Load& l : loads) {
    breaks.push_back(l.p1);
    if (l.kind == LoadKind::distributed) breaks.push_back(l.p2);
  }
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end(),
                           [](double a, double b) { return b - a < SAME_PLACE; }),
               breaks.end());
  breaks.back() = 1.0;

  // Internal forces with the ends' forces; those of the loads alone give the
  // bar held at both ends its own deflection.
  std::vector<std::array<Poly, FORCE_QUANTITIES>> held;
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    Piece piece{breaks[k], breaks[k + 1], {}};
    const double mid = 0.5 * (piece.from + piece.to);
    const auto forces = internal_forces(resultant(in, loads, mid, true), L);
    std::copy(forces.begin(), forces.end(), piece.q.begin());
    held.push_back(internal_forces(resultant(in, loads, mid, false), L));
    pieces_.push_back(piece);
  }

  // Once and twice integrated from s = 0, piece after piece: U of N, G of
  // Mz and H of -My (the loads alone).
  const std::size_t n = pieces_.size();
  std::vector<Poly> U(n), G(n), H(n), dG(n), dH(n);
  double u0 = 0.0, g0 = 0.0, dg0 = 0.0, h0 = 0.0, dh0 = 0.0;
  auto run_on = [](const Poly& p, double from, double value, Poly& out) {
    out = integral(p);
    out[0] += value - eval(out, from);
  };
  for (std::size_t k = 0; k < n; ++k) {
    const double a = pieces_[k].from, b = pieces_[k].to;
    run_on(held[k][0], a, u0, U[k]);
    run_on(held[k][5], a, dg0, dG[k]);
    run_on(dG[k], a, g0, G[k]);
    run_on(scaled(held[k][4], -1.0), a, dh0, dH[k]);
    run_on(dH[k], a, h0, H[k]);
    u0 = eval(U[k], b);
    dg0 = eval(dG[k], b);
    g0 = eval(G[k], b);
    dh0 = eval(dH[k], b);
    h0 = eval(H[k], b);
  }
  // Held at both ends: u = (L / EA)(U + c s) with u(1) = 0; v = (L^2 / EI)
  // (G + a s^2/2 + b s^3/6) with v(1) = v'(1) = 0.
  const double c = -u0;
  const double ag = 2.0 * dg0 - 6.0 * g0, bg = 6.0 * (2.0 * g0 - dg0);
  const double ah = 2.0 * dh0 - 6.0 * h0, bh = 6.0 * (2.0 * h0 - dh0);
  const double ku = in.EA > 0.0 ? L / in.EA : 0.0;
  const double kv = in.EIz > 0.0 ? L * L / in.EIz : 0.0;
  const double kw = in.EIy > 0.0 ? L * L / in.EIy : 0.0;

  // The end cubic: Hermite shape functions of s; uy' = rz, uz' = -ry.
  const auto& d = in.end_displacements;
  const Poly h1{1.0, 0.0, -3.0, 2.0}, h2{0.0, 1.0, -2.0, 1.0}, h3{0.0, 0.0, 3.0, -2.0},
      h4{0.0, 0.0, -1.0, 1.0};
  Poly ends_u{d[0], d[6] - d[0]}, ends_v{}, ends_w{};
  add_to(ends_v, h1, d[1]);
  add_to(ends_v, h2, L * d[5]);
  add_to(ends_v, h3, d[7]);
  add_to(ends_v, h4, L * d[11]);
  add_to(ends_w, h1, d[2]);
  add_to(ends_w, h2, -L * d[4]);
  add_to(ends_w, h3, d[8]);
  add_to(ends_w, h4, -L * d[10]);

  for (std::size_t k = 0; k < n; ++k) {
    Poly ux = ends_u, uy = ends_v, uz = ends_w;
    add_to(ux, U[k], ku);
    ux[1] += ku * c;
    add_to(uy, G[k], kv);
    uy[2] += kv * ag / 2.0;
    uy[3] += kv * bg / 6.0;
    add_to(uz, H[k], kw);
    uz[2] += kw * ah / 2.0;
    uz[3] += kw * bh / 6.0;
    pieces_[k].q[6] = ux;
    pieces_[k].q[7] = uy;
    pieces_[k].q[8] = uz;
  }

  // A force or moment standing at an end acts on the bar there, between the
  // node and the rest of it: just inside, the diagram has taken it, and at
  // the end itself the value is the node's. Each such end gets a piece of no
  // length holding the end's own values (minus end 1's forces, end 2's),
  // its deflection that of the piece beside it.
  bool at_start = false, at_end = false;
  for (const Load& l : loads) {
    if (l.kind == LoadKind::distributed) continue;
    at_start = at_start || l.p1 <= SAME_PLACE;
    at_end = at_end || l.p1 >= 1.0 - SAME_PLACE;
  }
  auto end_piece = [&](const Piece& beside, double s, int end, double sign) {
    Piece p = beside;
    p.from = p.to = s;
    for (int k = 0; k < FORCE_QUANTITIES; ++k) p.q[k] = constant(sign * in.end_forces[6 * end + k]);
    return p;
  };
  if (at_start) pieces_.insert(pieces_.begin(), end_piece(pieces_.front(), 0.0, 0, -1.0));
  if (at_end) pieces_.push_back(end_piece(pieces_.back(), 1.0, 1, 1.0));
}

BarInput bar_input(const BarCase& bar) {
  BarInput in;
  in.length = bar.length;
  in.EA = bar.EA;
  in.EIy = bar.EIy;
  in.EIz = bar.EIz;
  for (int k = 0; k < 12; ++k) in.end_forces[k] = bar.end_forces[k] + bar.fixed_end_forces[k];
  in.end_displacements = ends_to_local(bar.rotation, bar.displacements);
  in.loads = bar.loads;
  return in;
}

const BarDiagrams::Piece& BarDiagrams::piece_at(double s, Side side) const {
  if (side == Side::after) {
    for (const Piece& p : pieces_)
      if (s < p.to) return p;
    return pieces_.back();
  }
  for (const Piece& p : pieces_)
    if (s <= p.to) return p;
  return pieces_.back();
}

double BarDiagrams::value(Quantity q, double x, Side side) const {
  const double s = length_ > 0.0 ? std::clamp(x / length_, 0.0, 1.0) : 0.0;
  return eval(piece_at(s, side).q[static_cast<int>(q)], s);
}

Extreme BarDiagrams::extreme(Quantity q) const {
  const int k = static_cast<int>(q);
  Extreme e{};
  bool first = true;
  auto consider = [&](const Poly& p, double s) {
    const double v = eval(p, s), x = s * std::max(length_, 0.0);
    if (first || v > e.max) e.max = v, e.at_max = x;
    if (first || v < e.min) e.min = v, e.at_min = x;
    first = false;
  };
  for (const Piece& piece : pieces_) {
    const Poly& p = piece.q[k];
    consider(p, piece.from);
    if (piece.to > piece.from) sign_changes(derivative(p), piece.from, piece.to, [&](double s) { consider(p, s); });
    consider(p, piece.to);
  }
  return e;
}

std::vector<Station> BarDiagrams::stations(int per_piece) const {
  per_piece = std::max(per_piece, 1);
  std::vector<Station> out;
  for (const Piece& piece : pieces_) {
    const int last = piece.to > piece.from ? per_piece : 0;  // an end's own values: one station
    for (int j = 0; j <= last; ++j) {
      const double s = piece.from + (piece.to - piece.from) * j / per_piece;
      Station st;
      st.x = s * std::max(length_, 0.0);
      for (int k = 0; k < QUANTITIES; ++k) st.values[k] = eval(piece.q[k], s);
      out.push_back(st);
    }
  }
  return out;
}

}  // namespace results
