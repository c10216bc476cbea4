//===- report_json.cpp - The findings as one JSON document ---------------===//
//
// The keys of the first lines are fixed for scripts; "error_bound_single",
// "title", "half_band", "error_bound" and "legacy" are added. A number that
// is not finite is null.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cmath>
#include <cstdio>

namespace framecheck {

namespace {

std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string number(const std::optional<double>& v) { return v ? number(*v) : "null"; }

std::string string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string triple(const std::array<double, 3>& v) {
  std::string s = "[";
  for (int k = 0; k < 3; ++k) s.append(k ? ", " : "").append(number(v[k]));
  return s + "]";
}

}  // namespace

std::string json_report(const Findings& f) {
  std::string o = "{\"status\": ";
  o += f.warnings.empty() ? "\"ok\"" : "\"warning\"";
  o += ",\n \"neq\": " + std::to_string(f.neq) + ", \"nbars\": " + std::to_string(f.nbars);
  o += ",\n \"precision\": ";
  if (f.precision) {
    const auto& p = *f.precision;
    o += "{\"translations\": " + number(p[0]) + ", \"rotations\": " + number(p[1]) +
         ", \"forces\": " + number(p[2]) + ", \"moments\": " + number(p[3]) + "}";
  } else {
    o += "null";
  }
  o += ",\n \"residual\": " + number(f.residual) + ", \"condition\": " + number(f.condition) +
       ", \"digits_lost\": " + number(f.digits_lost) +
       ", \"error_bound_single\": " + number(f.error_bound_single);

  o += ",\n \"mechanism\": [";
  for (std::size_t k = 0; k < f.mechanism.size(); ++k) {
    const MechanismUnknown& m = f.mechanism[k];
    o += std::string(k ? ", " : "") + "{\"unknown\": " + std::to_string(m.unknown) +
         ", \"bar\": " + std::to_string(m.place.bar) + ", \"end\": " + std::to_string(m.place.end) +
         ", \"dof\": " + string(component_key(m.place.component)) + "}";
  }
  o += "],\n \"reactions\": [";
  for (std::size_t k = 0; k < f.reactions.size(); ++k) {
    const Reaction& r = f.reactions[k];
    o += std::string(k ? ",\n   " : "") + "{\"xyz\": " + (r.xyz ? triple(*r.xyz) : "null") +
         ", \"ends\": [";
    for (std::size_t e = 0; e < r.ends.size(); ++e)
      o += std::string(e ? ", " : "") + "[" + std::to_string(r.ends[e][0]) + ", " +
           std::to_string(r.ends[e][1]) + "]";
    o += "], \"force\": " + triple(r.force) + ", \"moment\": " + triple(r.moment) + "}";
  }
  o += "],\n \"equilibrium\": ";
  if (f.equilibrium) {
    const auto& e = *f.equilibrium;
    o += "{\"force\": " + triple({e[0], e[1], e[2]}) + ", \"moment\": " + triple({e[3], e[4], e[5]}) + "}";
  } else {
    o += "null";
  }
  o += ",\n \"warnings\": [";
  for (std::size_t k = 0; k < f.warnings.size(); ++k)
    o += std::string(k ? ",\n   " : "") + "{\"kind\": " + string(f.warnings[k].kind) +
         ", \"text\": " + string(f.warnings[k].text) + "}";
  o += "],\n \"title\": " + string(f.title) + ", \"half_band\": " + std::to_string(f.half_band) +
       ", \"error_bound\": " + (f.solved ? number(f.error_bound) : "null");
  o += ",\n \"legacy\": {\"finished\": ";
  o += f.legacy.finished ? "true" : "false";
  o += ", \"errpar\": " + (f.legacy.finished ? std::to_string(stiffness::error_parameter(f.legacy.solution)) : "null");
  o += ", \"why\": " + (f.legacy.finished ? "null" : string(f.legacy.why)) + "}}\n";
  return o;
}

}  // namespace framecheck
