//===- files.hpp - Every file the programs read and write ----------------===//
//
// Each file has its name in the current folder and the text-library unit
// every program binds it to, so that no two files one process may hold open
// at once share a unit.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace package {

struct File {
  int unit;
  const char* name;
};

inline constexpr File BAR_FILE{1, "st_S.DAT"};           // bar count, lengths, directions, index matrix
inline constexpr File FRAME_PICTURE{2, "FRAME.SVG"};
inline constexpr File REPORT_FILE{3, "KARK00.RES"};
inline constexpr File GEOMETRY_FILE{4, "COS.DAT"};
inline constexpr File MODEL_FILE{5, "KARKp0.DAT"};
inline constexpr File NODES_FILE{6, "st_DB.DAT"};         // node translations, binary
inline constexpr File GEOMETRY_REPORT{7, "COS.RES"};
inline constexpr File MOMENTS_PICTURE{8, "MOMENTS.SVG"};
// framemodel's: framecalc's query answered, in each case folder; and the
// model as built, beside them (on st_S.DAT's unit, which framemodel never opens).
inline constexpr File ANSWER_FILE{9, "ANSWER.TXT"};
inline constexpr File MODEL_JSON_FILE{1, "MODEL.JSON"};
// framereport's outputs, on the units of COS.RES and MOMENTS.SVG, which
// framereport never opens.
inline constexpr File RESULTS_FILE{7, "RESULTS.JSON"};
inline constexpr File REPORT_PAGE{8, "REPORT.HTML"};
// framerun's in each case folder, written on no unit: framecalc's console
// and framecheck's verdict.
inline constexpr const char* CONSOLE_COPY = "CONSOLE.TXT";
inline constexpr const char* CHECK_DOCUMENT = "CHECK.JSON";

// Every file a case folder comes to hold: framemodel's, the programs' and
// framerun's.
inline constexpr const char* CASE_FILES[] = {
    MODEL_FILE.name, GEOMETRY_FILE.name,   ANSWER_FILE.name,   REPORT_FILE.name,     BAR_FILE.name,  NODES_FILE.name,
    GEOMETRY_REPORT.name, FRAME_PICTURE.name, MOMENTS_PICTURE.name, CONSOLE_COPY, CHECK_DOCUMENT};

}  // namespace package
