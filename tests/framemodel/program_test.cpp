//===- program_test.cpp - framemodel's files through the package ---------===//
//
// framemodel runs as a program; its files then go through the package's own
// programs as a user would run them: framecalc reads KARKp0.DAT and answers
// from ANSWER.TXT, dircos on COS.DAT prints the lengths and angles that
// KARKp0.DAT holds, framecheck passes, and MODEL.JSON describes exactly those
// files.
//
//===----------------------------------------------------------------------===//
#include "model_support.hpp"

#include <cmath>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using model_support::FRAME;
using model_support::with;
using test_support::read_file;
using test_support::write_file;

// KARKp0.DAT's values, read as whitespace-separated numbers.
struct Karkp0 {
  // The bytes before the first CR LF, kept as they stand in the file. No conversion is made, so
  // Cyrillic in a title stays in code page 866.
  std::string title;
  // These two counts size what follows them: neq is the length of loads, nbars the number of
  // entries in the per-bar arrays.
  int neq = 0, nbars = 0;
  // E, A, G and L hold one value per bar, angles nine and sect three, so bar b's angles start at 9
  // * b, counting from 0. loads holds one value per unknown.
  std::vector<double> E, A, G, L, angles, sect, loads;
  std::vector<std::array<int, 12>> index;
};

// The title line is cut off first, since it may hold blanks and digits that a stream would take
// for the counts. What follows is read with >>, which ignores how the numbers are split into
// lines. The order of the reads below is the order of the file, so moving one shifts each value
// after it.
Karkp0 read_karkp0(const fs::path& file) {
  const std::string bytes = read_file(file);
  Karkp0 k;
  k.title = bytes.substr(0, bytes.find("\r\n"));
  std::istringstream in(bytes.substr(bytes.find("\r\n") + 2));
  in >> k.neq >> k.nbars;
  // The vector is sized before it is filled, so it has its full length even when the file ends
  // early; the stream check at the end tells the two cases apart.
  auto reals = [&](std::vector<double>& v, int n) {
    v.resize(static_cast<std::size_t>(n));
    for (double& x : v) in >> x;
  };
  // The file is grouped by quantity and not by bar: the E of every bar, then every A, every G and
  // every L.
  for (auto* group : {&k.E, &k.A, &k.G, &k.L}) reals(*group, k.nbars);
  reals(k.angles, 9 * k.nbars);
  reals(k.sect, 3 * k.nbars);
  // A record is twelve numbers, six for each end of the bar: end e starts at 6 * e, and the first
  // three are compared with the node's own numbers in the first test.
  k.index.resize(static_cast<std::size_t>(k.nbars));
  for (auto& record : k.index)
    for (int& v : record) in >> v;
  reals(k.loads, k.neq);
  // A stream that fails once stays failed, so this one check covers each read above, short file
  // and stray word alike.
  EXPECT_TRUE(in) << file;
  return k;
}

// Runs `exe` in `dir` with `input`; its exit status.
int run_in(const char* exe, const fs::path& dir, const std::string& input = "",
           const std::vector<std::string>& args = {}) {
  // The arguments change order here: run_program takes the input before the arguments and the
  // folder last.
  const test_support::RunResult r = test_support::run_program(exe, input, args, dir);
  EXPECT_FALSE(r.hung);
  return r.status;
}

// COS.RES's lengths (E13.6) and angles (F8.2) as dircos prints them.
void expect_dircos_agrees(const fs::path& dir, const Karkp0& k) {
  // dircos has to run before COS.RES is read, as it writes that file. A failed ASSERT leaves only
  // this function; the calling test goes on.
  ASSERT_EQ(0, run_in(DIRCOS_EXE, dir));
  std::istringstream res(read_file(dir / "COS.RES"));
  std::string line;
  int bar = 0;
  // The labels are looked for in the raw bytes of COS.RES, so they are turned into code page 866
  // first. Searching for the UTF-8 text would find nothing.
  const std::string length_label = std::string(textio::cp866("ДЛИНА=").view());
  const std::string angles_label = std::string(textio::cp866("УГЛЫ:").view());
  while (std::getline(res, line)) {
    if (line.find(length_label) != std::string::npos) {
      // stod skips the blanks after the equals sign and stops at the first character that is no
      // part of the number, so a unit after it does no harm.
      const double L = std::stod(line.substr(line.find('=') + 1));
      // E13.6: half a unit in the sixth digit
      const double half_unit = 0.5 * std::pow(10.0, std::floor(std::log10(L)) - 5);
      // A length of 300 prints as 0.300000E+03, whose sixth digit is worth 0.001.
      // floor(log10(300)) is 2, 2 - 5 is -3, and half of 10^-3 is 0.0005. The factor 1.0001 leaves
      // room for rounding in binary, where a value exactly half a unit off could fall just
      // outside.
      EXPECT_NEAR(k.L[bar], L, half_unit * 1.0001) << "length of bar " << bar + 1;
    }
    if (line.find(angles_label) != std::string::npos) {
      // The angles stand on the line after their label, so the loop takes one more line here.
      std::getline(res, line);
      // The first five characters of the line are skipped; what is left must be nine numbers with
      // blanks between them.
      std::istringstream angles(line.substr(5));
      for (int c = 0; c < 9; ++c) {
        double a = 0;
        angles >> a;
        // F8.2 rounds to two decimals, so a printed angle may be 0.005 off; 1e-9 allows for the
        // binary form of the printed number.
        EXPECT_NEAR(k.angles[9 * bar + c], a, 0.005 + 1e-9) << "angle " << c + 1 << " of bar " << bar + 1;
      }
      // The bar moves on only after its angles, which means that its length must be printed before
      // them. In the other order each length would be held against the next bar.
      ++bar;
    }
  }
  // Without this count a COS.RES with neither label would pass, since nothing in it would have
  // been compared.
  EXPECT_EQ(k.nbars, bar);
}

// One run of framemodel feeds everything here. Each load case's folder is checked against
// MODEL.JSON first, then given to framecalc, dircos and framecheck in turn.
TEST(Program, TheExampleRunsThroughEveryProgramAndMatchesModelJson) {
  test_support::ScratchDir dir;
  write_file("MODEL.TOML", read_file(fs::path(SOURCE_DIR) / "docs/example/MODEL.TOML"));
  const test_support::RunResult r = model_support::framemodel({"MODEL.TOML", "-o", "out"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  const results::ModelJson json = results::read_model_json("out/MODEL.JSON");
  // An ASSERT, because the lines below index load_cases and would read past the end of a shorter
  // list.
  ASSERT_EQ(3u, json.load_cases.size());
  EXPECT_EQ("wind", json.load_cases[1].name);
  EXPECT_EQ((std::array<int, 2>{3, 3}), json.load_cases[0].answer);
  for (const results::ModelLoadCase& c : json.load_cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = fs::path("out") / c.folder;
    // The digest is worked out again from the bytes on disk, so a KARKp0.DAT that differs from the
    // one MODEL.JSON was written for is noticed.
    EXPECT_EQ(results::model_digest(read_file(folder / "KARKp0.DAT")), c.model_digest);
    EXPECT_EQ("3 3\r\n", read_file(folder / "ANSWER.TXT"));
    const Karkp0 k = read_karkp0(folder / "KARKp0.DAT");
    EXPECT_EQ(json.numbering.neq, k.neq);
    // Equal sizes are needed before b indexes both lists.
    ASSERT_EQ(json.bars.size(), k.index.size());
    for (std::size_t b = 0; b < json.bars.size(); ++b) {
      EXPECT_EQ(json.bars[b].index, k.index[b]);
      // Exact equality is meant, here and for EA: the numbers in the two files must read back as
      // the same double, and the product of E and A must give EA to the last bit.
      EXPECT_EQ(json.bars[b].length, k.L[b]);
      EXPECT_EQ(json.bars[b].EA, k.E[b] * k.A[b]);
    }
    // framecalc gets the answer on its standard input, as if typed, not as a file name.
    EXPECT_EQ(0, run_in(FRAMECALC_EXE, folder, read_file(folder / "ANSWER.TXT")));
    expect_dircos_agrees(folder, k);
    // framecheck comes last, when framecalc and dircos have left their results in the folder.
    EXPECT_EQ(0, run_in(FRAMECHECK_EXE, folder, "", {"--json"}));
  }
  // The numbering as MODEL.JSON gives it is the index matrix's: each node's
  // own numbers stand in the records of the bars that reach it.
  for (const results::ModelBar& b : json.bars)
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(json.numbering.unknowns.at(b.nodes[e])[k], b.index[6 * e + k]);
}

// With no -o the files go to the folder framemodel runs in, so framecalc then runs in "." as well.
TEST(Program, ThePortalGivesTheShippedExamplesReport) {
  // examples/portal-frame by its nodes (portal-frame.toml): its angles were
  // typed as 90.00, which framemodel's 90 equals, so framecalc's report is
  // the example's, byte for byte.
  test_support::ScratchDir dir;
  write_file("portal.toml", read_file(fs::path(SOURCE_DIR) / "tests/framemodel/portal-frame.toml"));
  const test_support::RunResult r = model_support::framemodel({"portal.toml"});
  ASSERT_EQ(0, r.status) << r.err;
  // The full console text is compared, so the wrapping of the third message and the closing Stop
  // line are pinned too.
  EXPECT_EQ(
      "framemodel: portal.toml: 4 nodes, 3 bars, 6 unknowns, 1 load case\r\n"
      "framemodel: half-band 5 in the file's order, which no reordering made smaller\r\n"
      "framemodel: wrote KARKp0.DAT, COS.DAT, ANSWER.TXT and MODEL.JSON in this\r\n"
      "  folder\r\n"
      "Stop - Program terminated.\r\n",
      r.out);
  EXPECT_EQ(0, run_in(FRAMECALC_EXE, ".", read_file("ANSWER.TXT")));
  // KARK00.RES exists only once framecalc has run. A change of one character in its layout, or of
  // one printed digit, fails here.
  EXPECT_EQ(read_file(fs::path(SOURCE_DIR) / "examples/portal-frame/expected/KARK00.RES"), read_file("KARK00.RES"));
}

// LC2 is there beforehand with an old file and LC1 is not, so one run covers both replacing and
// making a folder.
TEST(Program, OutputsAreReplacedWholeAndCaseFoldersMade) {
  test_support::ScratchDir dir;
  write_file("m.toml", FRAME + "[[load_cases]]\nname = \"two\"\n");
  fs::create_directories("out/LC2");
  // 100,000 characters are far more than the new files need. A file written over from its start
  // without being cut would keep a tail of x, which the search below finds.
  const std::string old(100000, 'x');
  write_file("out/LC2/KARKp0.DAT", old);
  write_file("out/MODEL.JSON", old);
  ASSERT_EQ(0, model_support::framemodel({"m.toml", "-o", "out"}).status);
  const std::string karkp0 = read_file("out/LC2/KARKp0.DAT");
  // 12 is the number of unknowns: A is fixed, and B and C have six each. 2 is the number of bars.
  EXPECT_EQ(0u, karkp0.find("two\r\n12 2\r\n")) << karkp0.substr(0, 40);  // an untitled model: the case's name
  EXPECT_EQ(std::string::npos, karkp0.find('x'));
  EXPECT_NO_THROW(results::read_model_json("out/MODEL.JSON"));
  // With two cases the three input files belong in LC1 and LC2, and out itself must hold none of
  // them.
  for (const char* name : {"KARKp0.DAT", "COS.DAT", "ANSWER.TXT"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::path("out/LC1") / name)) << name;
    EXPECT_FALSE(fs::exists(fs::path("out") / name)) << name;
  }
  // Nothing is left beside the outputs.
  for (const auto& e : fs::recursive_directory_iterator("."))
    EXPECT_NE('.', e.path().filename().string()[0]) << e.path();
}

TEST(Program, AFileThatCannotBeWrittenChangesNone) {
  // An earlier run of three cases is in out/; this one's files must all be
  // put in place, or none, with one line.
  const std::string two = FRAME + "[[load_cases]]\nname = \"two\"\n";
  const struct {
    const char* what;
    std::string model;
    const char* folder;  // made where a file goes
    std::string line;
  } rows[] = {
      {"one case, its KARKp0.DAT a folder", FRAME, "out/KARKp0.DAT",
       "framemodel: cannot write out/KARKp0.DAT (Is a directory); no file is changed"},
      {"a case folder's KARKp0.DAT a folder", two, "out/LC2/KARKp0.DAT",
       "framemodel: cannot write out/LC2/KARKp0.DAT (Is a directory); no file is changed"},
      {"MODEL.JSON a folder", two, "out/MODEL.JSON",
       "framemodel: cannot write out/MODEL.JSON (Is a directory); no file is changed"},
      {"a case folder a file", two + "[[load_cases]]\nname = \"three\"\n[[load_cases]]\nname = \"four\"\n",
       nullptr, "framemodel: cannot make the folder out/LC4 (File exists)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchDir dir;
    write_file("m.toml", row.model);
    write_file("three.toml", two + "[[load_cases]]\nname = \"three\"\n");
    // The run of three cases succeeds first, so out holds real files that a half-done second run
    // would visibly change.
    ASSERT_EQ(0, model_support::framemodel({"three.toml", "-o", "out"}).status);
    // Only the last row asks for four cases and meets this file where its folder should go. In the
    // other rows it is one more thing that must stay as it is.
    write_file("out/LC4", "a file of the user's\r\n");
    if (row.folder) {
      // The earlier run made some of these files and not others; remove does nothing where there
      // is none. The folder then stands under the file's name and blocks it.
      fs::remove(row.folder);
      fs::create_directories(row.folder);
    }
    // Taken after the obstacle is in place, so that it counts as part of the state to be kept.
    const auto before = model_support::tree();
    const test_support::RunResult r = model_support::framemodel({"m.toml", "-o", "out"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(row.line + "\r\n", r.err);
    // In the LC2 rows the fault lies beyond LC1, so files of LC1 that were already replaced would
    // show up here.
    EXPECT_EQ(before, model_support::tree());
  }
}

TEST(Program, AnEarlierRunsCaseFilesAreNamedAndKept) {
  // Cases named c1, c2, ...: the model of n of them.
  auto cases = [](int n) {
    // FRAME brings the first case itself, which is why the added ones start at c2.
    std::string t = FRAME;
    for (int k = 2; k <= n; ++k) t += "[[load_cases]]\nname = \"c" + std::to_string(k) + "\"\n";
    return t;
  };
  const struct {
    const char* what;
    int before, now;
    const char* line;  // the console's, or nullptr
  } rows[] = {
      {"from one case to two", 1, 2,
       "framemodel: left as found in out, not part of MODEL.JSON: KARKp0.DAT, COS.DAT,\r\n"
       "  ANSWER.TXT, KARK00.RES, CHECK.JSON\r\n"},
      {"from three cases to two", 3, 2, "framemodel: left as found in out, not part of MODEL.JSON: LC3\r\n"},
      {"from twelve cases to one", 12, 1,
       "framemodel: left as found in out, not part of MODEL.JSON: LC1, LC2, LC3, LC4,\r\n"
       "  LC5, LC6, LC7, LC8 and 4 more\r\n"},
      {"as many cases as before", 2, 2, nullptr},
  };
  // Each row runs framemodel twice into the same folder and looks at what the second run says
  // about the first one's files.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchDir dir;
    write_file("before.toml", cases(row.before));
    ASSERT_EQ(0, model_support::framemodel({"before.toml", "-o", "out"}).status);
    // What framerun and framecalc leave in a case folder.
    const fs::path folder = row.before == 1 ? "out" : "out/LC1";
    write_file(folder / "KARK00.RES", "a report\r\n");
    write_file(folder / "CHECK.JSON", "{}");
    // LC0 and LC2x resemble case folders, but no row's expected line names them.
    write_file("out/LC0", "not a case folder\r\n");
    fs::create_directories("out/LC2x");
    write_file("now.toml", cases(row.now));
    const auto before = model_support::tree("out");
    const test_support::RunResult r = model_support::framemodel({"now.toml", "-o", "out"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::size_t at = r.out.find("framemodel: left");
    if (!row.line) {
      EXPECT_EQ(std::string::npos, at) << r.out;
    } else {
      ASSERT_NE(std::string::npos, at) << r.out;
      // The message is cut out up to "Stop", so it must be the last one before the closing line.
      // Twelve leftover folders are given as eight names and "4 more".
      EXPECT_EQ(row.line, r.out.substr(at, r.out.find("Stop") - at));
    }
    // Nothing it did not write is changed.
    std::set<std::string> written = {"MODEL.JSON"};
    // The names are built as tree gives them, relative to out, with no LC folder when the second
    // run has one case.
    for (int c = 1; c <= row.now; ++c)
      for (const char* name : {"KARKp0.DAT", "COS.DAT", "ANSWER.TXT"})
        written.insert(row.now == 1 ? name : "LC" + std::to_string(c) + "/" + name);
    const auto after = model_support::tree("out");
    // Only files that were there before are looked at. When one case becomes two, out/KARKp0.DAT
    // is not in the set, so it must survive unchanged.
    for (const auto& [name, bytes] : before)
      if (!written.count(name)) {
        EXPECT_EQ(bytes, after.count(name) ? after.at(name) : "(gone)") << name;
      }
  }
}

TEST(Program, FramesInSiteCoordinatesPassFramecheck) {
  // dircos reads COS.DAT's points as floats, which hold 5e7 cm to 4 cm: the
  // points are written from the frame's lowest corner, MODEL.JSON keeps them
  // as given.
  const std::string pins = "release = { end1 = \"all\", end2 = \"all\" }\n";
  // 6600000 m is 6.6e8 cm, where neighbouring floats lie 64 apart. B is 200 cm from A along Y,
  // which such a step could not hold.
  const struct {
    const char* what;
    framemodel::Vec3 at;  // m
  } rows[] = {
      {"at the origin", {0, 0, 0}},
      {"500 km east", {500000, 200, 0}},
      {"at a grid's false easting and northing, on a hill", {500000, 6600000, 1200}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchDir dir;
    auto node = [&](const char* name, double x, double y, double z) {
      return std::string(name) + " = [" + framemodel::nine_digits(row.at[0] + x) + ", " +
             framemodel::nine_digits(row.at[1] + y) + ", " + framemodel::nine_digits(row.at[2] + z) + "]\n";
    };
    write_file("m.toml", model_support::HEAD + "[nodes]\n" + node("A", 0, 0, 0) + node("B", 3, 2, 4) + node("C", 0, 0, 4) +
                             model_support::bar("A", "B", pins) + model_support::bar("C", "B") +
                             "[supports]\nA = \"pinned\"\nC = \"fixed\"\n[[load_cases]]\nname = \"w\"\n"
                             "bar_loads = [ { bars = [1], uniform = [0, 0, -2] } ]\n");
    const test_support::RunResult r = model_support::framemodel({"m.toml"});
    ASSERT_EQ(0, r.status) << r.err;
    // The coordinate is compared in metres as the model gave it, 500003 in the second row, not as
    // moved for COS.DAT.
    EXPECT_EQ(row.at[0] + 3, results::read_model_json("MODEL.JSON").nodes[1].xyz[0]);
    const Karkp0 k = read_karkp0("KARKp0.DAT");
    ASSERT_EQ(0, run_in(FRAMECALC_EXE, ".", read_file("ANSWER.TXT")));
    expect_dircos_agrees(".", k);
    // Run directly and not through run_in, because the failure message needs its output.
    const test_support::RunResult check = test_support::run_program(FRAMECHECK_EXE, "", {"--json"});
    EXPECT_EQ(0, check.status) << check.out;
  }
}

TEST(Program, TitleInCodePage866CutToEightyColumns) {
  test_support::ScratchDir dir;
  const std::string title = "Рама — склад №2, " + std::string(80, 'x');
  // The title goes in front of FRAME: a top-level key has to come before the first table of a TOML
  // file.
  write_file("m.toml", "title = \"" + title + "\"\n" + FRAME);
  const test_support::RunResult r = model_support::framemodel({"m.toml"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("framemodel: the title is cut to the 80 columns of KARKp0.DAT's title line\r\n"));
  const std::string line = read_file("KARKp0.DAT").substr(0, read_file("KARKp0.DAT").find("\r\n"));
  // CP866 has the Cyrillic letters and the numero sign, not the dash.
  const std::string want = std::string(textio::cp866("Рама ? склад №2, ").view()) + std::string(63, 'x');
  // The Russian part is 17 characters, so 63 of the 80 x's fit. Columns are counted in characters,
  // not in UTF-8 bytes, and the dash that the code page lacks still takes one, as a question mark.
  EXPECT_EQ(want, line);
  // The cut and the question mark belong to KARKp0.DAT alone; MODEL.JSON has the title whole.
  EXPECT_EQ(title, results::read_model_json("MODEL.JSON").title);
}

TEST(Program, Frame3ddFileWithNotesAndUnits) {
  const std::string model =
      "Portal\n4\n1 0 0 0 0\n2 0 0 3000 25\n3 4000 0 3000 0\n4 4000 0 0 0\n"
      "2\n1 1 1 1 1 1 1\n4 1 1 1 1 1 1\n3\n"
      "1 1 2 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9\n"
      "2 2 3 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9\n"
      "3 4 3 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9\n"
      "1 0 10 2.5 -1\n1\n0 0 -9806.65\n1\n2 1000 0 0 0 0 0\n0\n0\n0\n0\n0\n";
  test_support::ScratchDir dir;
  write_file("p.3DD", model);
  const test_support::RunResult r = model_support::framemodel({"p.3DD"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("framemodel: node radii (rigid end zones) are ignored, from node 2 on line 4\r\n"));
  EXPECT_NE(std::string::npos, r.out.find("framemodel: shear deformation (line 14) is not modelled and is ignored\r\n"));
  Karkp0 k = read_karkp0("KARKp0.DAT");
  EXPECT_EQ(3000, k.L[0]);  // no units: the numbers as they stand
  EXPECT_EQ(210000, k.E[0]);
  // Node 1 is fully held, so the first unknown is node 2 along X, where the file puts 1000.
  EXPECT_EQ(1000, k.loads[0]);
  EXPECT_EQ(0, run_in(FRAMECALC_EXE, ".", read_file("ANSWER.TXT")));

  ASSERT_EQ(0, model_support::framemodel({"p.3DD", "--units", "mm,N"}).status);
  k = read_karkp0("KARKp0.DAT");
  EXPECT_EQ(300, k.L[0]);
  // 210000 N/mm2 is 21414.04 kgf/mm2, or 2141404.05 kgf/cm2. Both sides are cut to nine digits
  // before they are compared.
  EXPECT_EQ(framemodel::nine_digits(210000 / 9.80665 * 100), framemodel::nine_digits(k.E[0]));
  const results::ModelJson json = results::read_model_json("MODEL.JSON");
  EXPECT_EQ("3dd", json.source.format);
  EXPECT_EQ("mm", json.units.length);
  EXPECT_EQ(3000, json.nodes[1].xyz[2]);
  // Self-weight: density * Ax * g = 7.85e-9 * 5380 * 9806.65 N/mm along each bar.
  const auto& pieces = json.load_cases[0].member_loads.at(2);
  ASSERT_EQ(1u, pieces.size());
  // In kgf/cm this is about -0.422. N/mm becomes kgf/cm by dividing by 9.80665 and multiplying by
  // 10.
  EXPECT_NEAR(-7.85e-9 * 5380 * 9806.65 / 9.80665 * 10, pieces[0].w1, 1e-12);
}

}  // namespace
