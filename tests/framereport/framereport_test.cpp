//===- framereport_test.cpp - Results by node and bar, and the page's text -===//
//
// The steps of framereport on models small enough to work out by hand: the
// true end forces and reactions of a bar with member loads, combinations
// and their envelope, the check that MODEL.JSON's loads are its model
// file's, how a failed run is told from its console; and every kind of
// hostile text in every place of the page.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace framereport;

// A bar of length L along global X (local axes = global), node "A" at x = 0
// and "B" at x = L, with the given index numbers and held components.
Model one_bar(double L, std::array<int, 12> index) {
  Model m;
  for (int e = 0; e < 2; ++e) {
    Node n;
    n.name = e == 0 ? "A" : "B";
    n.xyz = {e * L, 0, 0};
    for (int k = 0; k < 6; ++k) {
      n.unknowns[k] = index[6 * e + k];
      n.held[k] = index[6 * e + k] == 0;
      n.support = n.support || n.held[k];
    }
    m.nodes.push_back(n);
  }
  Bar b;
  b.number = 1;
  b.nodes = {0, 1};
  b.length = L;
  b.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  b.EA = 1e9;
  b.EIy = b.EIz = 1e12;
  b.index = index;
  m.bars.push_back(b);
  m.neq = *std::max_element(index.begin(), index.end());
  return m;
}

TEST(CaseResult, ClampedBarCarriesItsLoadThroughItsFixedEndForces) {
  // Held at both ends, a uniform load w down: framecalc sees no unknown and
  // gives zero end forces; the true ones are the fixed-end forces, and the
  // supports push up w L / 2 each with end moments -+ w L^2 / 12. A nodal
  // load given on a held component goes straight into its support.
  const double L = 400.0, w = 5.0;
  const Model m = one_bar(L, {});
  LoadCase c;
  c.name = "dead";
  c.member_loads = {{{results::LoadKind::distributed, 2, 0.0, L, -w, -w}}};
  c.fixed_end_forces = {{0, 0, w * L / 2, 0, -w * L * L / 12, 0, 0, 0, w * L / 2, 0, w * L * L / 12, 0}};
  c.nodal_loads = {{0, 0, -300, 0, 0, 0}, {}};
  CaseFiles files;
  files.end_forces = {Vec12{}};
  const CaseResult r = case_result(m, c, files);
  ASSERT_TRUE(r.valid);
  EXPECT_DOUBLE_EQ(r.end_forces[0][2], w * L / 2);
  EXPECT_DOUBLE_EQ(r.end_forces[0][10], w * L * L / 12);
  EXPECT_DOUBLE_EQ(r.reactions[0][2], w * L / 2 + 300);
  EXPECT_DOUBLE_EQ(r.reactions[0][4], -w * L * L / 12);
  EXPECT_DOUBLE_EQ(r.reactions[1][2], w * L / 2);
  EXPECT_DOUBLE_EQ(r.reactions[1][4], w * L * L / 12);
  // The diagram in the span is the clamped beam's.
  const results::BarDiagrams d = bar_diagrams(m, r, 0);
  EXPECT_NEAR(d.value(results::Quantity::My, L / 2), -w * L * L / 24, 1e-6);
}

TEST(CaseResult, DisplacementsComeFromEachUnknownAndRotateIntoTheBar) {
  // A cantilever along global Y (local x = Y, y = -X, z = Z): the tip's
  // unknowns 1..6 give the node's displacements as they are and the bar's
  // end displacements turned into its local axes.
  Model m = one_bar(300.0, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
  m.bars[0].rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  CaseFiles files;
  files.unknown = {0.1, 0.2, 0.3, 0.01, 0.02, 0.03};
  files.end_forces = {Vec12{}};
  LoadCase c;
  const CaseResult r = case_result(m, c, files);
  EXPECT_EQ(r.displacements[1], (Vec6{0.1, 0.2, 0.3, 0.01, 0.02, 0.03}));
  EXPECT_EQ(r.displacements[0], Vec6{});
  const Vec12& u = r.end_displacements[0];
  EXPECT_DOUBLE_EQ(u[6], 0.2);    // along the bar: global Y
  EXPECT_DOUBLE_EQ(u[7], -0.1);   // local y = -X
  EXPECT_DOUBLE_EQ(u[8], 0.3);
  EXPECT_DOUBLE_EQ(u[9], 0.02);
  EXPECT_DOUBLE_EQ(u[10], -0.01);
}

TEST(CaseResult, MODELJSONsLoadsAreTheModelFilesOnEveryUnknown) {
  // The tip of a cantilever carries 100 kgf down (unknown 3), and a point
  // load at mid-span, whose equivalent nodal loads (-T' Q_f) at the tip are
  // 50 kgf down on unknown 3 and a moment on unknown 5. KARKp0.DAT holds
  // them as floats; a load changed since on one side is found where it acts.
  const double L = 250.0;
  const Model m = one_bar(L, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
  LoadCase c;
  c.nodal_loads = {{}, {0, 0, -100, 0, 0, 0}};
  c.fixed_end_forces = {{0, 0, 50, 0, -L * 100 / 8, 0, 0, 0, 50, 0, L * 100 / 8, 0}};
  const float file[6] = {0, 0, -150, 0, static_cast<float>(-L * 100 / 8), 0};
  EXPECT_EQ(differing_load(m, c, file), 0);
  struct Row {
    const char* what;
    int unknown;
    float value;
    int found;
  } rows[] = {
      {"a force changed by a part in a thousand", 3, -150.15f, 3},
      {"a moment the file lacks", 5, 0.0f, 5},
      {"a load on an unknown MODEL.JSON leaves free", 1, 1e-3f, 1},
      {"the float nearest the same load", 3, std::nextafter(-150.0f, 0.0f), 0},
  };
  for (const Row& r : rows) {
    float changed[6];
    std::copy(std::begin(file), std::end(file), changed);
    changed[r.unknown - 1] = r.value;
    EXPECT_EQ(differing_load(m, c, changed), r.found) << r.what;
  }
}

TEST(Combinations, AreTheFactoredSumsAndTheEnvelopeNamesItsCombination) {
  const Model m = one_bar(200.0, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
  CaseResult a, b;
  a.name = "dead";
  b.name = "wind";
  for (CaseResult* r : {&a, &b}) {
    r->displacements.assign(2, Vec6{});
    r->reactions.assign(2, Vec6{});
    r->end_forces.assign(1, Vec12{});
    r->end_displacements.assign(1, Vec12{});
    r->member_loads.assign(1, {});
  }
  a.displacements[1][2] = -1.0;
  a.end_forces[0][4] = 300.0;
  a.member_loads[0] = {{results::LoadKind::point, 2, 0, 0, 0, 0, 100.0, -10.0}};
  b.displacements[1][0] = 2.0;
  b.end_forces[0][4] = -100.0;
  const std::vector<CaseResult> cases{a, b};
  Model with = m;
  with.combinations = {{"ULS", {{0, 1.35}, {1, 1.5}}}, {"UPLIFT", {{0, 1.0}, {1, -1.5}}}};
  std::vector<CaseResult> combined;
  for (const Combination& c : with.combinations) combined.push_back(combine(with, c, cases));
  EXPECT_DOUBLE_EQ(combined[0].displacements[1][2], -1.35);
  EXPECT_DOUBLE_EQ(combined[0].displacements[1][0], 3.0);
  EXPECT_DOUBLE_EQ(combined[1].end_forces[0][4], 450.0);
  ASSERT_EQ(combined[0].member_loads[0].size(), 1u);
  EXPECT_DOUBLE_EQ(combined[0].member_loads[0][0].value, -13.5);
  EXPECT_EQ(combined[0].factors[1], (std::pair<std::string, double>{"wind", 1.5}));

  const std::optional<Envelope> e = envelope(with, combined);
  ASSERT_TRUE(e.has_value());
  const Bound& ux = e->displacements[1][0];
  EXPECT_DOUBLE_EQ(ux.max, 3.0);
  EXPECT_EQ(ux.max_by, 0);
  EXPECT_DOUBLE_EQ(ux.min, -3.0);
  EXPECT_EQ(ux.min_by, 1);
  const Bound& my = e->end_forces[0][4];
  EXPECT_DOUBLE_EQ(my.max, 450.0);
  EXPECT_EQ(my.max_by, 1);
  EXPECT_EQ(my.min_by, 0);

  // A combination of a case without results has none either, and an
  // envelope takes only the combinations that have.
  std::vector<CaseResult> broken = cases;
  broken[1].valid = false;
  const CaseResult none = combine(with, with.combinations[0], broken);
  EXPECT_FALSE(none.valid);
  EXPECT_NE(none.why.find("wind"), std::string::npos);
  EXPECT_FALSE(envelope(with, {none}).has_value());
}

TEST(CaseState, TheConsoleTellsAFailedRun) {
  struct Row {
    const char* console;
    const char* says;  // empty: the run ended normally
  } rows[] = {
      {"VVEDITE i and j fo [K]-?\r\n          1           1\r\nStop - Program terminated.\r\n", ""},
      {"VVEDITE i and j fo [K]-?\r\n\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n",
       "framecalc's run failed: run-time error F6501: READ(CON) (end of file encountered)"},
      {"\r\nrun-time error M6101: MATH\r\n- floating-point error: overflow\r\n- bar 3: its length is 0\r\n",
       "framecalc's run failed: run-time error M6101: MATH (floating-point error: overflow)"},
      {"VVEDITE i and j fo [K]-?\r\n", "framecalc's run did not end (CONSOLE.TXT has no stop line)"},
      {"Stop - Program terminated.\nthe stiffness matrix is not positive definite\n", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(failed_run(r.console), r.says) << r.console;

  CaseFiles files;
  EXPECT_EQ(meaningless(files), "");
  files.errpar = -1;
  EXPECT_NE(meaningless(files).find("not positive definite"), std::string::npos);
  files.errpar = 0;
  files.verdict.warnings = {{"precision", "digits lost"}, {"mechanism", "unknown 4: nothing resists it"}};
  EXPECT_NE(meaningless(files).find("unknown 4: nothing resists it"), std::string::npos);
}

// --- hostile text ----------------------------------------------------------------

const std::string LONG_NAME(10000, 'N');

struct Hostile {
  const char* what;
  std::string text;
};

const Hostile HOSTILE[] = {
    {"a script's end tag", "</script><script>alert(1)</script>"},
    {"an attribute's end and an element", "\"><svg onload=alert(1)>"},
    {"ampersands and entities", "A & B &amp; &lt;"},
    {"control bytes", std::string("ctl\x01\x02\x1b\x7f", 7) + std::string(1, '\0') + "end"},
    {"a 10,000-letter name", LONG_NAME},
    {"line and paragraph separators", "a\u2028b\u2029c"},
    {"malformed UTF-8", "\xC3\x28 \xED\xA0\x80 \xF5\x80\x80\x80 \xEF\xBF\xBE"},
    {"quotes", "'single' \"double\""},
};

bool has_control(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  return false;
}

TEST(HostileText, NeverBecomesMarkupInElementTextOrAttributes) {
  for (const Hostile& h : HOSTILE) {
    SCOPED_TRACE(h.what);
    const std::string text = html_text(h.text), attribute = html_attribute(h.text);
    for (const std::string* s : {&text, &attribute}) {
      EXPECT_EQ(s->find('<'), std::string::npos);
      EXPECT_EQ(s->find('>'), std::string::npos);
      EXPECT_FALSE(has_control(*s));
      // Every & starts one of the escapes written here.
      for (std::size_t at = s->find('&'); at != std::string::npos; at = s->find('&', at + 1)) {
        const std::string rest = s->substr(at, 6);
        EXPECT_TRUE(rest.rfind("&amp;", 0) == 0 || rest.rfind("&lt;", 0) == 0 || rest.rfind("&gt;", 0) == 0 ||
                    rest.rfind("&quot;", 0) == 0 || rest.rfind("&#39;", 0) == 0)
            << rest;
      }
    }
    EXPECT_EQ(attribute.find('"'), std::string::npos);
    EXPECT_EQ(attribute.find('\''), std::string::npos);
  }
  EXPECT_EQ(html_text("ctl\x01z"), "ctl?z");
  EXPECT_EQ(html_text(LONG_NAME), LONG_NAME);
  EXPECT_EQ(html_attribute("\"><svg"), "&quot;&gt;&lt;svg");
}

TEST(HostileText, CannotEndTheScriptItIsDataIn) {
  for (const Hostile& h : HOSTILE) {
    SCOPED_TRACE(h.what);
    const std::string clean = clean_text(h.text);
    const std::string script = script_json(Json{{"name", clean}, {clean, 1}});
    EXPECT_EQ(script.find('<'), std::string::npos);
    EXPECT_EQ(script.find('>'), std::string::npos);
    EXPECT_EQ(script.find('&'), std::string::npos);
    EXPECT_EQ(script.find("\u2028"), std::string::npos);
    EXPECT_EQ(script.find("\u2029"), std::string::npos);
    EXPECT_FALSE(has_control(script));
    // The escapes are JSON's own: the page reads back the very text.
    const Json back = Json::parse(script);
    EXPECT_EQ(back["name"], clean);
    EXPECT_EQ(back[clean], 1);
  }
  // What is kept is valid UTF-8 a browser shows as it is; what is not, or
  // a character XML does not allow, is '?'.
  EXPECT_EQ(clean_text("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(clean_text("\xC3\x28"), "?(");
  EXPECT_EQ(clean_text("\xEF\xBF\xBE"), "???");
  EXPECT_EQ(clean_text("tab\tLF\nCR\r"), "tab\tLF\nCR\r");
}

}  // namespace
