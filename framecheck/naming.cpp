//===- naming.cpp - Unknowns, components and numbers in words ------------===//
#include "framecheck.hpp"

#include "cp866_text.hpp"

#include <cmath>
#include <cstdio>

namespace framecheck {

// Walks bars in order and their twelve components in order, so entry n - 1 keeps the first use of
// unknown n. An unknown that no bar uses stays at bar 0, which callers test for. Component 9, for
// example, becomes end 2, component 3.
std::vector<Place> first_places(const ModelData& m) {
  std::vector<Place> places(static_cast<std::size_t>(unknowns(m)));
  for (int bar = 1; bar <= bars(m); ++bar)
    for (int k = 1; k <= 12; ++k) {
      const int n = index_number(m, bar, k);
      // A held component has index 0; that or a number past the last unknown would index outside
      // the vector.
      if (n < 1 || n > unknowns(m)) continue;
      Place& p = places[static_cast<std::size_t>(n - 1)];
      if (p.bar == 0) p = {bar, k <= 6 ? 1 : 2, k <= 6 ? k : k - 6};
    }
  return places;
}

const char* component_key(int c) {
  static const char* const KEYS[] = {"ux", "uy", "uz", "rx", "ry", "rz"};
  return KEYS[c - 1];
}

const char* component_words(int c) {
  static const char* const WORDS[] = {"translation along x", "translation along y",
                                      "translation along z", "rotation about x",
                                      "rotation about y",    "rotation about z"};
  return WORDS[c - 1];
}

// Takes 1 to 12 over both bar ends: 8 gives (8 - 1) % 6 = 1, the force along local y.
const char* local_force_words(int k) {
  static const char* const WORDS[] = {"force along local x",  "force along local y",
                                      "force along local z",  "moment about local x",
                                      "moment about local y", "moment about local z"};
  return WORDS[(k - 1) % 6];
}

const char* unit_of(int c) { return c <= 3 ? "cm" : "rad"; }

const char* force_unit_of(int k) { return (k - 1) % 6 < 3 ? "kgf" : "kgf·cm"; }

std::string line_words(int line, const char* file) {
  return "line " + std::to_string(line) + " of " + file;
}

// The closing count is written only on destruction, so the target vector must outlive the Listing,
// and it lands after whatever was pushed there meanwhile.
Listing::~Listing() {
  if (count_ > MAX_LISTED)
    to_.push_back({kind_, std::to_string(count_ - MAX_LISTED) + " " + more_words_ + " (the first " +
                              std::to_string(MAX_LISTED) + " are above)"});
}

// Findings past the limit are dropped but still counted, for the destructor's remainder.
void Listing::add(Finding f) {
  if (++count_ <= MAX_LISTED) to_.push_back(std::move(f));
}

std::string unknown_words(int unknown, const Place& p) {
  std::string s = "unknown " + std::to_string(unknown);
  if (p.bar == 0) return s + " (used by no bar)";
  return s + " = bar " + std::to_string(p.bar) + ", end " + std::to_string(p.end) + ", " +
         component_words(p.component);
}

// Joins consecutive ascending numbers into runs, in the order given: 1, 2, 3, 5, 6 becomes "1-3,
// 5, 6".
std::string number_list(const std::vector<int>& numbers) {
  constexpr int MAX_GROUPS = 12;  // a line an engineer still reads
  std::string s;
  int groups = 0;
  for (std::size_t i = 0; i < numbers.size(); ++groups) {
    // Tested only while numbers remain, so exactly twelve groups print without the ellipsis.
    if (groups == MAX_GROUPS) return s + ", ... (" + std::to_string(numbers.size()) + " in all)";
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!s.empty()) s += ", ";
    s += std::to_string(numbers[i]);
    if (j > i) s += (j == i + 1 ? ", " : "-") + std::to_string(numbers[j]);
    i = j + 1;
  }
  return s;
}

std::string number_text(double v) {
  char buf[32];
  const double a = std::fabs(v);
  if (a >= 1e3 && a < 1e7) {
    // Four significant digits as a whole number: 15310, not 1.531e+04.
    const double unit = std::pow(10.0, std::floor(std::log10(a)) - 3);
    // For 1234567 the unit is 10^(6 - 3) = 1000, and 1234.567 rounds to 1235, giving 1235000.
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v / unit) * unit);
  } else if (v == 0 || a >= 1e-3) {
    // Zero is taken here, else it would print as 0.000e+00.
    std::snprintf(buf, sizeof buf, "%.4g", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.3e", v);
  }
  return buf;
}

std::string count_text(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ratio_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1e", v);
  return buf;
}

std::string utf8_title(const ModelData& m) {
  std::string title(m.TITLE.begin(), m.TITLE.end());
  for (char& ch : title) {
    // Without the cast, a signed char would make CP866 letters from 0x80 up negative, and they
    // would be blanked too.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
  }
  std::string s = textio::utf8_from_cp866(title);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace framecheck
