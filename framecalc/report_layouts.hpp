//===- report_layouts.hpp - The records of KARK00.RES --------------------===//
//
// Every record layout of the report, in the order the run writes them: the
// echo of the model, then the results. framecalc writes the report with
// them and the readers of a finished run (results/) read it back with them,
// so the report's columns are stated here alone.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "layout.hpp"

namespace framecalc::layouts {

using textio::layout;

// --- the echo of the model --------------------------------------------------
inline constexpr auto TITLE_LINE = layout("10X, 20A4, /");
inline constexpr auto INPUT_HEADING = layout("20X, 'ИCXOДHЫE ДAHHЫE', /, /");
inline constexpr auto COUNTS_LINE = layout("1X, I3, I3");
// Moduli, areas, shear moduli, lengths and the loads, ten to a line.
inline constexpr auto ECHO = layout("1X, 10E12.4");
// Angles and section constants, nine to a line.
inline constexpr auto ANGLE_ECHO = layout("1X, 9F8.4");
inline constexpr auto INDEX_HEADING = layout("5X, 'MATPИЦA ИHДEKCOB'");
inline constexpr auto INDEX_ECHO = layout("1X, 12I3");
inline constexpr auto BAR_COUNT_LINE = layout("5X, 'ЧИCЛO CTEPЖHEЙ ПPEBЫШAET 30'");
inline constexpr auto LOAD_HEADING = layout("40X, 'BEKTOP HAГPУЗKИ', /");

// --- the results ------------------------------------------------------------
inline constexpr auto RESULT_HEADING = layout("50X, 'PEЗУЛЬTAT'");
inline constexpr auto INDEX_ERROR = layout("5X, 'OШИБKA B MATPИЦE ИHДEKCOB'");
// No blank between the JH field and MM=.
inline constexpr auto BAND_SIZE = layout("5X, 'JH=', I3, 'MM=', I4");
inline constexpr auto BAND_WARNING = layout("5X, 'HE PAЦИOHAЛЬHAЯ HУMEPAЦИЯ ПEPEMEЩEHИЙ,JH БOЛЬШE 50'");
inline constexpr auto QUERY_ANSWER =
    layout("5X, 'КОЭФФИЦИЕНТ ЖECTKOCTИ I=', I3, ' J=', I3, ' [K]=', E12.4, /");
// A pair that does not address the matrix: the coefficient field is filled
// as for a value too wide for it.
inline constexpr auto QUERY_UNADDRESSED =
    layout("5X, 'КОЭФФИЦИЕНТ ЖECTKOCTИ I=', I3, ' J=', I3, ' [K]=', '************', /");
inline constexpr auto DISP_HEADING = layout("40X, 'ИCKOMЫE ПEPEMEЩEHИЯ B ГЛOБ. CИCT. [CM,RAD]', /");
inline constexpr auto ERROR_PARAMETER = layout("5X, 'ПAPAMETP OШИБKИ=', I2");
inline constexpr auto DISPLACEMENTS = layout("1X, 10E12.4");
inline constexpr auto BAR_HEADING = layout("25X, 'ЛOKAЛЬHЫE УЗЛOBЫE УCИЛИЯ B', I2, ' KOHEЧHOM ЭЛ-TE,       [Kg,Kg*CM]'");
// Six (K, force) pairs to a line: 24 values give two lines.
inline constexpr auto BAR_FORCES = layout("6(5X, I2, 1X, E12.5)");

}  // namespace framecalc::layouts
