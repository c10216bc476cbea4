//===- read_3dd.cpp - A Frame3DD .3dd file into a Model -------------------===//
//
// The format as /work/shared/frame3dd-format.md gives it: a title line, then
// a stream of numbers (comments from #, % or ? to the end of the line;
// commas, double quotes and semicolons count as blanks). Nodes, reactions,
// elements with their roll angle, the five analysis numbers and every static
// load case are read; what the package cannot analyse is refused at the
// number that asks for it, and the dynamic data after the load cases is not
// read at all.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include "package/capacities.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace framemodel {
namespace {

// Turns the text into a Model in two layers. Tokens cuts the bytes after the title into words and
// knows the place of each; Reader3dd takes them one by one, checks them, converts them to cm and
// kgf and stores them. The format has no keywords, so a number's meaning rests only on its
// position: each value must be taken in file order, even one that is then ignored. Both layers
// only view the caller's bytes, which must outlive the reading. A value that fails a check ends
// the reading through refuse_at.
struct Token {
  std::string_view text;  // empty at the end of the file
  Place at;
};

// The numbers of the file after its title line, one token at a time.
class Tokens {
 public:
  explicit Tokens(std::string_view bytes) : bytes_(bytes) {
    const std::size_t eol = bytes_.find('\n');
    pos_ = eol == std::string_view::npos ? bytes_.size() : eol + 1;
    line_ = 2;
    column_ = 1;
  }

  Token next() {
    for (;;) {
      // At the end the position stays put, so further calls give an empty token again.
      if (pos_ >= bytes_.size()) return {{}, {line_, column_}};
      const char c = bytes_[pos_];
      if (c == '\n') {
        ++pos_;
        ++line_;
        column_ = 1;
      } else if (c == '#' || c == '%' || c == '?') {
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n') advance();
      } else if (separator(c)) {
        advance();
      } else {
        break;
      }
    }
    const std::size_t start = pos_;
    const Place at{line_, column_};
    // A comment sign ends a token even without a blank before it: "12#x" gives "12", and the next
    // call skips the rest of the line.
    while (pos_ < bytes_.size() && !separator(bytes_[pos_]) && bytes_[pos_] != '\n' && bytes_[pos_] != '#' &&
           bytes_[pos_] != '%' && bytes_[pos_] != '?')
      advance();
    return {bytes_.substr(start, pos_ - start), at};
  }

 private:
  // The line feed is left out because next() must see it to count lines; the carriage return
  // counts as a blank, so CR LF files read the same.
  static bool separator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '"' || c == ';' || c == '\f' || c == '\v';
  }
  // Moves within a line only; a line feed has to go through next(), or line_ and column_ drift
  // from the text.
  void advance() {
    ++pos_;
    ++column_;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

class Reader3dd {
 public:
  Reader3dd(Model& model, std::string_view bytes) : m_(model), bytes_(bytes), tokens_(bytes) {}

  void read();

 private:
  Model& m_;
  std::string_view bytes_;
  Tokens tokens_;
  // The token taken last. Range checks made after a conversion refuse at this place, so they must
  // come before the next value is read.
  Token last_;

  [[noreturn]] void refuse_token(const Token& t, std::string_view expected) const {
    refuse_at(m_.file, t.at, expected, t.text.empty() ? "the end of the file" : in_quotes(t.text.substr(0, 40)));
  }

  // Ends the reading at the end of the file, so callers can count on a token that is not empty.
  Token take(std::string_view what) {
    last_ = tokens_.next();
    if (last_.text.empty()) refuse_token(last_, what);
    return last_;
  }

  int integer(std::string_view what) {
    const Token t = take(what);
    std::string_view s = t.text;
    // from_chars accepts no leading plus sign, so it is dropped first.
    if (s.size() > 1 && s[0] == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole token must be used up, so "3.0" is no integer; reading into 64 bits lets a value
    // such as 3000000000 be caught by the range test instead of being cut by the cast.
    if (ec != std::errc() || end != s.data() + s.size() || v < INT32_MIN || v > INT32_MAX)
      refuse_token(t, "an integer for " + std::string(what));
    return static_cast<int>(v);
  }

  double real(std::string_view what) {
    const Token t = take(what);
    std::string_view s = t.text;
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
      refuse_token(t, "a number for " + std::string(what));
    return v;
  }

  // A value of dimension length^l * force^f, in cm and kgf.
  double quantity(std::string_view what, int l, int f) { return scaled(real(what), what, l, f); }

  // The value just read, `raw`, in cm and kgf.
  double scaled(double raw, std::string_view what, int l, int f) {
    // With lengths in m, an area of 0.01 (l = 2, f = 0) becomes 0.01 * 100^2 = 100 cm2.
    const double v = raw * m_.units.factor(l, f);
    // Written as a negated comparison so that a NaN is refused along with an infinite or too large
    // product.
    if (!(std::fabs(v) <= FLT_MAX))
      refuse_token(last_, "a value for " + std::string(what) + " within single precision once in cm and kgf (up to 3.4e38)");
    return v;
  }

  double positive(std::string_view what, int l, int f) {
    const double v = quantity(what, l, f);
    if (!(v > 0)) refuse_token(last_, "a positive number for " + std::string(what));
    return v;
  }

  // Bounds the number before anything is sized or looped by it.
  int count(std::string_view what, int most) {
    const int n = integer(what);
    if (n < 0) refuse_token(last_, "a count of 0 or more for " + std::string(what));
    if (n > most) refuse_token(last_, "at most " + std::to_string(most) + " for " + std::string(what));
    return n;
  }

  // A number 1..n naming a node or an element.
  int number(std::string_view what, int n) {
    // The result still counts from 1; callers subtract 1 where they need an index.
    const int v = integer(what);
    if (v < 1 || v > n) refuse_token(last_, std::string(what) + " 1.." + std::to_string(n));
    return v;
  }

  bool flag(std::string_view what) {
    const int v = integer(what);
    if (v != 0 && v != 1) refuse_token(last_, "0 or 1 for " + std::string(what));
    return v == 1;
  }

  // A load on an element, in its local axes: the element's number first.
  BarLoad element_load(BarLoadKind kind) {
    BarLoad load;
    load.bar = number("an element number", static_cast<int>(m_.bars.size())) - 1;
    // Must follow the element number directly, so that a later refusal of this load points there.
    load.at = last_.at;
    load.kind = kind;
    load.axes = LoadAxes::local;
    return load;
  }

  void read_title(std::string_view bytes);
  void read_nodes();
  void read_reactions();
  void read_elements();
  void read_analysis_numbers();
  void read_load_case(int number);
};

void Reader3dd::read_title(std::string_view bytes) {
  std::string_view title = bytes.substr(0, bytes.find('\n'));
  while (!title.empty() && (title.back() == '\r' || title.back() == ' ' || title.back() == '\t')) title.remove_suffix(1);
  while (!title.empty() && (title.front() == ' ' || title.front() == '\t')) title.remove_prefix(1);
  // Trimming comes first, since a carriage return or blank after the closing quote would hide it.
  // One pair of quotes is removed, and blanks inside it stay.
  if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);
  m_.title = title;
}

void Reader3dd::read_nodes() {
  const int n = count("the number of nodes", package::MAX_NODES);
  if (n == 0) refuse_token(last_, "at least one node");
  m_.nodes.resize(static_cast<std::size_t>(n));
  std::vector<bool> given(static_cast<std::size_t>(n), false);
  bool radius_note = false;
  for (int k = 0; k < n; ++k) {
    const int j = number("a node number", n);
    // n rows with n different numbers from 1 to n leave no node out, so this check also proves the
    // list complete.
    if (given[j - 1]) refuse_token(last_, "a node number not yet given");
    given[j - 1] = true;
    // Stored by number, not by row: rows numbered 2, 3, 1 still fill indices 1, 2, 0.
    Node& node = m_.nodes[j - 1];
    node.name = std::to_string(j);
    node.at = last_.at;
    const std::string what = "node " + std::to_string(j);
    for (int c = 0; c < 3; ++c) {
      node.xyz_model[c] = real("a coordinate of " + what);
      node.xyz[c] = scaled(node.xyz_model[c], "a coordinate of " + what, 1, 0);
    }
    // The radius is read for each node to keep the stream in step, but only the first that is not
    // zero leaves a note.
    if (real("the radius of " + what) != 0 && !radius_note) {
      m_.notes.push_back("node radii (rigid end zones) are ignored, from node " + std::to_string(j) + " on line " +
                         std::to_string(last_.at.line));
      radius_note = true;
    }
  }
}

// Nodes not listed here get no Support and so stay free. Reactions are flags, 1 for held, in the
// order ux uy uz rx ry rz.
void Reader3dd::read_reactions() {
  const int n = count("the number of reactions", static_cast<int>(m_.nodes.size()));
  std::vector<bool> given(m_.nodes.size(), false);
  for (int k = 0; k < n; ++k) {
    Support s;
    s.node = number("a node number", static_cast<int>(m_.nodes.size())) - 1;
    s.at = last_.at;
    if (given[s.node]) refuse_token(last_, "a node whose reactions are not yet given");
    given[s.node] = true;
    for (int c = 0; c < 6; ++c) s.held[c] = flag("a reaction of node " + std::to_string(s.node + 1));
    m_.supports.push_back(s);
  }
}

void Reader3dd::read_elements() {
  const int n = count("the number of elements", package::MAX_BARS);
  if (n == 0) refuse_token(last_, "at least one element");
  m_.bars.resize(static_cast<std::size_t>(n));
  std::vector<bool> given(static_cast<std::size_t>(n), false);
  const int nodes = static_cast<int>(m_.nodes.size());
  for (int k = 0; k < n; ++k) {
    const int number_m = number("an element number", n);
    if (given[number_m - 1]) refuse_token(last_, "an element number not yet given");
    given[number_m - 1] = true;
    Bar& b = m_.bars[number_m - 1];
    b.number = number_m;
    b.at = last_.at;
    const std::string what = "element " + std::to_string(number_m);
    for (int e = 0; e < 2; ++e) b.nodes[e] = number("a node number", nodes) - 1;
    if (b.nodes[0] == b.nodes[1]) refuse_token(last_, "two different nodes for " + what);
    b.A = positive("Ax of " + what, 2, 0);
    // The shear areas are checked like other quantities, then dropped.
    quantity("Asy of " + what, 2, 0);
    quantity("Asz of " + what, 2, 0);
    b.Jt = positive("Jxx of " + what, 4, 0);
    b.Iy = positive("Iyy of " + what, 4, 0);
    b.Iz = positive("Izz of " + what, 4, 0);
    b.E = positive("E of " + what, -2, 1);
    b.G = positive("G of " + what, -2, 1);
    b.orient.kind = OrientKind::roll;
    b.orient.roll = real("the roll angle of " + what);
    b.orient.at = last_.at;
    // A mass density: with g of the load case, density * Ax * g per length.
    const double density = quantity("the density of " + what, -3, 1);
    if (density < 0) refuse_token(last_, "a density of 0 or more for " + what);
    // A density of 0 is stored too; add_self_weight refuses only a missing one, so a weightless
    // element passes under gravity.
    b.density = density;
    // Elements carry their own constants and no names for them, so the element number stands for
    // both section and material.
    b.section = b.material = std::to_string(number_m);
  }
}

void Reader3dd::read_analysis_numbers() {
  if (flag("the shear deformation flag"))
    m_.notes.push_back("shear deformation (line " + std::to_string(last_.at.line) + ") is not modelled and is ignored");
  if (flag("the geometric stiffness flag"))
    refuse_token(last_, "0 for the geometric stiffness flag (the package analyses to first order only)");
  // The next three values are taken only to reach the load cases.
  real("the plot exaggeration");
  real("the plot zoom");
  real("the increment of internal force output");
}

void Reader3dd::read_load_case(int number_l) {
  LoadCase c;
  c.name = "load case " + std::to_string(number_l);
  const std::string of = " of load case " + std::to_string(number_l);
  const int nodes = static_cast<int>(m_.nodes.size());
  // Gravity stays unconverted because the density's factor already covers density times g, a force
  // per volume. In m and kgf, density 800, Ax 0.01 and g -9.81 give 0.0008 * 100 * -9.81 = -0.7848
  // kgf/cm, which is -78.48 kgf/m.
  for (int k = 0; k < 3; ++k) c.gravity[k] = real("gravity" + of);
  c.at = c.gravity_at = last_.at;
  c.has_gravity = c.gravity != Vec3{0, 0, 0};

  const int nf = count("the number of loaded nodes" + of, 1 << 20);
  for (int k = 0; k < nf; ++k) {
    NodalLoad load;
    load.node = number("a node number", nodes) - 1;
    load.at = last_.at;
    const std::string what = "the load of node " + std::to_string(load.node + 1) + of;
    for (int i = 0; i < 3; ++i) load.force[i] = quantity(what, 0, 1);
    for (int i = 0; i < 3; ++i) load.moment[i] = quantity(what, 1, 1);
    c.nodal.push_back(load);
  }
  const int nu = count("the number of uniform loads" + of, 1 << 20);
  for (int k = 0; k < nu; ++k) {
    BarLoad load = element_load(BarLoadKind::distributed);
    const std::string what = "the uniform load on element " + std::to_string(load.bar + 1) + of;
    // Equal ends make the load uniform; whole keeps its default of true, so add_local_pieces spans
    // the bar and ignores x1 and x2.
    for (int i = 0; i < 3; ++i) load.w1[i] = load.w2[i] = quantity(what, -1, 1);
    c.bar_loads.push_back(load);
  }
  const int nw = count("the number of trapezoidal loads" + of, 1 << 20);
  for (int k = 0; k < nw; ++k) {
    BarLoad row = element_load(BarLoadKind::distributed);
    row.whole = false;
    const std::string what = "the trapezoidal load on element " + std::to_string(row.bar + 1) + of;
    for (int axis = 0; axis < 3; ++axis) {
      // Each local axis has its own x1 and x2, so one element row becomes up to three loads, each
      // with a single component.
      BarLoad load = row;
      load.x1 = quantity("x1 of " + what, 1, 0);
      load.at = last_.at;
      load.x2 = quantity("x2 of " + what, 1, 0);
      const double w1 = quantity("w1 of " + what, -1, 1);
      const double w2 = quantity("w2 of " + what, -1, 1);
      // An all-zero row must not be stored: add_local_pieces requires x1 < x2 and would refuse 0
      // and 0.
      if (load.x1 == 0 && *load.x2 == 0 && w1 == 0 && w2 == 0) continue;  // no load in this direction
      load.w1[axis] = w1;
      load.w2[axis] = w2;
      c.bar_loads.push_back(load);
    }
  }
  const int np = count("the number of internal point loads" + of, 1 << 20);
  for (int k = 0; k < np; ++k) {
    BarLoad load = element_load(BarLoadKind::point);
    const std::string what = "the point load on element " + std::to_string(load.bar + 1) + of;
    for (int i = 0; i < 3; ++i) load.value[i] = quantity(what, 0, 1);
    load.x = quantity("x of " + what, 1, 0);
    c.bar_loads.push_back(load);
  }
  // Only a count of 0 passes, so no rows of this kind have to be skipped before the next count.
  if (count("the number of temperature loads" + of, 1 << 20) > 0)
    refuse_token(last_, "0 temperature loads" + of + " (the package analyses no temperature loads)");
  if (count("the number of prescribed displacements" + of, 1 << 20) > 0)
    refuse_token(last_, "0 prescribed displacements" + of + " (the package analyses none)");
  m_.cases.push_back(std::move(c));
}

// The order is that of the file and also of need: reactions and elements check node numbers
// against m_.nodes, and loads check element numbers against m_.bars. Nothing is taken after the
// last load case.
void Reader3dd::read() {
  read_title(bytes_);
  read_nodes();
  read_reactions();
  read_elements();
  read_analysis_numbers();
  const int nl = count("the number of static load cases", package::MAX_LOAD_CASES);
  for (int k = 1; k <= nl; ++k) read_load_case(k);
}

}  // namespace

Model read_3dd(const std::string& file, std::string_view bytes, const Units* command_line_units) {
  Model model;
  model.file = file;
  model.format = SourceFormat::frame3dd;
  // Units must be in place before reading starts, as values are converted while they are read; a
  // null pointer keeps the defaults of Units.
  if (command_line_units) model.units = *command_line_units;
  Reader3dd reader(model, bytes);
  reader.read();
  return model;
}

}  // namespace framemodel
