// How many decimals a figure shows: the one rule, decided from how the figure was made. Every
// window, report, plot and file writer asks here; the text helpers (NumberText.h) only count the
// digits of a text and write the mask of a number of decimals.
//
//   made as                          shows
//   typed (or read as a text)        the decimals typed: Typed
//   kept without its text            the decimals of its general text: Held
//   kept with the mask it was typed
//   in                               the mask's decimals, or its general text's where more: Kept
//   a sum or difference of parts     the most decimals of its parts, each counted by its own
//                                    rule (0.5 + 0.52 is 1.02, 0.5 + 0.5 is 1.0): Sum
//   a product                        the fewest decimals that show it exactly, at most those of
//                                    its factors together; a factor held with more digits than it
//                                    shows (solved, derived) gives at most four of its own:
//                                    Product, PctOfReading (0.2 % of 260 is 0.52, not 0.520),
//                                    PartsPerMillion
//   the same figure in units a power
//   of ten apart                     the decimals less that power of ten: Shifted
//   a unit conversion                the decimals it had when they show it exactly, else the
//                                    fewest that do, up to four significant digits: Converted
//   derived (an uncertainty, a ratio,
//   a deviation, a coverage factor)  at least four significant digits: Derived
//   solved or fitted                 the digits its solution holds: Solved, and the tolerance a
//                                    solution needs for the digits it is to show: SolvedTolerance;
//                                    fitted: kFittedDigits significant digits
//   computed to a resolution         the significant digits down to it: Resolved (a risk)
//
// A figure never shows fewer decimals than it is made of, nor a zero it does not need. Every
// rule that is given the figure gives no more decimals than show kMost significant digits of it,
// all a double holds (Capped: 123,456.8508827156 shows 123,456.850882716), and never more than
// kMost decimals; the rules given only decimals (Typed, Sum, Shifted) leave the cap to the rule
// that has the figure.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <initializer_list>
#include <string_view>

namespace vx::decimals {

// The most decimals a rule gives of itself, and the most significant digits it shows: the
// fifteen significant digits of a double.
inline constexpr int kMost = 15;

// decimals, cut to those that show value with kMost significant digits (never below 0): 9 at
// 123,456.85 (15 - 6 digits before the point), none at 1E15 and above; decimals as they are for
// 0 or a value not finite.
int Capped(double value, int decimals);

// A derived figure shows at least this many significant digits, so that what follows it (totals,
// the analysis, the risks) follows the computed value to as many, whatever decimals were typed.
inline constexpr int kDerivedDigits = 4;

// The decimals a factor held with more digits than it shows (a solved multiplier, one derived
// from a k-factor) gives a product beyond those of the other factor: those a multiplier box shows.
inline constexpr int kHeldFactorDecimals = 4;

// A typed figure: the decimals typed, with an exponent written out first (1.5E-3 counts 4), "%",
// "$" and a unit or word around the number dropped; trailing zeros count (0.50 has 2).
int Typed(std::string_view text, NumberSeparators seps = LocaleSeparators());

// A figure kept without its text (read from a file without its mask): the decimals of its
// general text written out (0.031 has 3, 1.5E-7 has 8).
int Held(double figure);

// The fewest decimals, 0 to most (at most kMost), that show value as it stands at most decimals,
// its binary rounding aside (0.52000000000000002 has 2); 0 for 0 or a value not finite.
int Exact(double value, int most);

// The fewest decimals, 0 to most (at most kMost), that show value to within relative x |value| of
// its figure at most decimals: a figure written to the digits that matter, its last ones a
// repeating fraction's (98.57333333333333 swept in thirtieths is 98.5733333 within 1E-9); 0 for 0
// or a value not finite.
int Within(double value, double relative, int most);

// A sum or difference of parts, each part's decimals given by its own rule: the most of them
// (never below 0).
int Sum(std::initializer_list<int> parts);

// A product factor x figure, the factor shown with factorDecimals and the figure with
// figureDecimals: the fewest decimals that show it exactly, at most figureDecimals and the
// factor's decimals together; a factor that is not the figure its decimals show (held with more
// digits: solved, or derived) adds at most kHeldFactorDecimals (0.83 x 25 is 20.75; 1.0000 x 5.25
// is 5.25).
int Product(double factor, int factorDecimals, double figure, int figureDecimals);

// The % of reading part pct / 100 x |mode| of a typed % of pctDecimals decimals and a nominal of
// modeDecimals: the product of the two, exactly (0.2 % of 260 is 0.52, 0.0235 % of 250 is 0.05875,
// 0.2 % of 250 is 0.5); 0 for a part of 0.
int PctOfReading(double pct, int pctDecimals, double mode, int modeDecimals);

// The amount ppm / 1,000,000 x |mode| of a figure in parts per million of the nominal: the
// product, exactly (2 ppm of 10.5 is 0.000021, 0.25 ppm of 5 MHz is 0.00000125).
int PartsPerMillion(double ppm, int ppmDecimals, double mode, int modeDecimals);

// A figure moved between units a power of ten apart: decimals - exponent, exponent the power of
// ten of the factor from the units it has decimals decimals in to those it is shown in (4
// decimals in V are 1 in mV, exponent 3; a fixed part of 1 decimal in mV is 4 in V, exponent
// -3). May be below 0: no decimals.
int Shifted(int decimals, int exponent);

// A figure of decimals decimals converted into other units (value is the figure there): decimals
// when they show it exactly; otherwise the fewest that show it exactly, up to those of
// kDerivedDigits significant digits, at most kMost. 0.5 °F is 0.2778 °C (4 where the typed count
// gives 1), 0.001 in is 0.0254 mm (4, not 0.02540), 0.1 psi 0.6895 kPa.
int Converted(double value, int decimals);

// A figure of ppm parts per million of the nominal mode, given with ppmDecimals decimals, in the
// nominal's units: every digit of its amount (PartsPerMillion: 0.25 ppm of 5 MHz is 0.00000125
// MHz, eight decimals where the power of ten of 1E6 / 5, rounded, counts seven; 0.25 ppm of 250
// kPa is 0.0000625 kPa), and no fewer than ppmDecimals Shifted by that power of ten, so that a zero
// typed stays a digit (0.20 ppm of 10 V is 0.0000020 V).
int PpmInNominalUnits(double ppm, int ppmDecimals, double mode);

// The reverse, for a figure shown in the nominal's units (value) with shownDecimals decimals: the
// fewest decimals of a ppm figure that PpmInNominalUnits shows as that text (0.00000125 MHz at 5
// MHz is 0.25 ppm, 0.0000020 V at 10 V 0.20 ppm); shownDecimals Shifted by the power of ten when
// no ppm figure is shown so (a figure derived with four significant digits).
int PpmOfNominalUnits(double value, int shownDecimals, double mode);

// A % in-tolerance of decimals decimals (those typed, or its mask's): at least the four its
// boxes show, never fewer than typed (93.1 shows 93.1000, 93.100030 as typed), at most kMost.
inline constexpr int kPctInTolDecimals = 4;
int PctInTol(int decimals);

// A % in-tolerance in the printed report, of a mask of maskDecimals decimals: the decimals that
// show it at four with no trailing zero (95, 95.45, 93.5991), or, for a figure typed with more
// than four, all of those typed (93.100030), at most kMost.
int PctInTolPrinted(double value, int maskDecimals);

// A figure kept with the mask of the text it was typed in (or a mask set for it, "#,##0"): the
// decimals of that mask, or those of its general text where they are more (12.30 typed shows
// 12.30; 12.3 under "#,##0" shows 12.3), Capped.
int Kept(double figure, int maskDecimals);

// The fewest decimals with which value shows at least digits significant digits: 0.013262 needs
// 5 ("0.01326"), 2.5 needs 3 ("2.500"), 1234.5 and above none; 0 (and a value not finite) none.
int Significant(double value, int digits = kDerivedDigits);

// A derived figure: at least least decimals (those typed in what it was derived from, or the
// display's own), raised until it shows (Visible) and to kDerivedDigits significant digits
// (0.04472 beside four decimals; 0.000051021, not 0.0001).
int Derived(double value, int least = 0);

// A derived figure that keeps the decimals of its entries where they show it exactly: decimals
// when they do (or value is 0 or not finite), else Derived(value, decimals), at most kMost.
int DerivedUnlessExact(double value, int decimals);

// A figure shown with at least decimals decimals that must not show as 0: decimals when value
// shows at them (or is 0), else decimals + m, m the times |value| is multiplied by 10 before its
// whole part is above 0, at most 11 decimals in all.
int Visible(double value, int decimals);

// A solved or fitted figure, its root settled to within tolerance (absolute, in its units): the
// decimals whose last digit a thousandth of its unit still holds, floor(-log10 tolerance) - 3, at
// most kMost and never below 0 (a root settled to 1E-11 shows 8 decimals).
int Solved(double tolerance);

// The reverse: the tolerance to which a figure is solved that is to show decimals decimals right, a
// thousandth of the unit of its last digit (10^-(decimals + 3)).
double SolvedTolerance(int decimals);

// A computed figure resolved to within resolution (absolute, in its units; a risk integral's
// 1E-12 %): the significant digits from its leading one down to the resolution's place, 1 to
// most (1.137644E-12 holds 1, 0.71286127 at 7 most 7); 0 when it is below the resolution or not
// finite: it holds none.
int Resolved(double value, double resolution, int most);

// A figure fitted to within about 5E-14 of itself (a reliability model's coefficients, whose
// double objective resolves no more): the significant digits of its general text that are right.
inline constexpr int kFittedDigits = 12;

// ---- the analysis's figures as they are shown
//
// The stored masks count decimals in the nominal's (mode) units; a figure shown in the SU offset
// units or the MTE units shows them Shifted by the units' power of ten (SUUnitsExponent,
// MTEUnitsExponent).

// The MTE error limit (the expanded uncertainty in the uncertainty mode) in the MTE units, as the
// main window's MTEOffsetBox shows it: MTETotalFormat's decimals shifted.
int MTETotal(const AnalysisState& s);
// The MTE fixed part in the MTE units (MTEFixedFormat's decimals shifted).
int MTEFixed(const AnalysisState& s);
// The MTE standard uncertainty in the MTE units (MTEStandardUncertaintyFormat's shifted).
int MTEStandard(const AnalysisState& s);

// A tolerance side's offset (upper true) in the SU offset units, as the main window shows it: the
// decimals of the side's limit mask shifted; in "ppm" of the nominal, or in units whose factor is
// no power of ten, no more of them than the figure needs beyond its fixed part's (the limit in
// nominal units may need more: 2 ppm of 1,000,010 V is 2.00002 V, 0.5 °F is 0.2778 °C; the 2 ppm
// and the 0.5 °F do not).
int SUOffset(const AnalysisState& s, bool upper);

// A side's guardband limit (mode +/- m x T, mode units) and distance (m x T, SU offset units) for
// its multiplier shown with multiplierDecimals: at least the decimals of the tolerance beside it
// in the same units (the limit mask; SUOffset), and more where the Product m x T needs them. A
// zero SUOffsetScale counts as 1.
int GuardbandLimit(const AnalysisState& s, bool upper, int multiplierDecimals);
int GuardbandDistance(const AnalysisState& s, bool upper, int multiplierDecimals);

} // namespace vx::decimals
