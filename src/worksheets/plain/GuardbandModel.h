// The guardband worksheet's model: per side of the SU tolerance a guardband is a multiplier m of
// the side's offset T (acceptance limit at mode + m x T above, mode - m x T below) or a k-factor
// k of the test uncertainty u (the tolerance limit moved inward by k x u); they convert through
// k = (1 - m) x T / u and m = 1 - u x k / T.
//
// These routines hold the arithmetic, the masks and the texts of the worksheet's boxes; the
// window keeps only the entry handling. They read and write the analysis state the way the
// window's own routines do, so that other windows (the data summary, the % in-tolerance
// worksheet) build the same texts without loading the worksheet.
#pragma once

#include "engine/AnalysisState.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

enum class GuardSide { Upper = 0, Lower = 1 };

// Whether the tolerance has this side (upper: not single-sided lower; lower: not single-sided
// upper).
bool HasGuardSide(const AnalysisState& s, GuardSide side);

// The side's k-factor from its multiplier variable, as its k-factor box shows it; stored in the
// side's k-factor variable. multiplierText is the multiplier box's text: its typed decimals give
// the k-factor's decimals (more, up to 11, when a small k would show as zero), raised until k
// shows at least four significant digits (decimals::Derived). A zero test
// uncertainty gives "0.0000" and stores nothing; a multiplier of 1 (within 1e-12) gives k = 0,
// shown "0.0000" on the upper side and as an empty box on the lower side. No value (the box
// keeps its text) for a side the tolerance does not have.
std::optional<std::string> KFactorFromMultiplier(AnalysisState& s, GuardSide side,
                                                 std::string_view multiplierText);

// The side's multiplier from the k-factor k (as kText shows it), stored in the side's multiplier
// variable; returns the multiplier box's text, with the decimals shown in kText but at least
// four ("#,##0.0000", as a typed multiplier shows) and at least four significant digits, so that
// it shows the value the limits use.
// No value (and nothing stored) while the side's offset is 0 or the tolerance does not have
// the side.
std::optional<std::string> MultiplierFromKFactor(AnalysisState& s, GuardSide side, double k,
                                                 std::string_view kText);

// A side's guardband limit (absolute value with the mode units) and offset (from the mode, in
// the SU offset units; the lower one negative).
struct GuardbandSideTexts {
    std::string limit;
    std::string offset;
};

// The side's guardband texts for its multiplier variable, with the decimals decimals::
// GuardbandLimit and GuardbandDistance give for the decimals in multiplierText: at least those of
// the tolerance limit and offset beside them, more where the product of the multiplier and the
// offset needs them. A zero SUOffsetScale becomes 1 (stored). No value for a side the tolerance
// does not have.
std::optional<GuardbandSideTexts> GuardbandLimitTexts(AnalysisState& s, GuardSide side,
                                                      std::string_view multiplierText);

// The displayed resolution: the number its box holds (0 for an empty box), rounded to a whole
// number with halves to even and held to 0..15 decimals.
int DisplayedResolution(double value);

// A risk as the worksheet's risk box shows it, from the displayed value and its units: empty
// for 0 or less, else "#,##0.0000" for "%" and "#,##0.0" for any other units.
std::string WorksheetRiskText(double value, const std::string& units);

// The computed risk fraction as shown in a risk box pair: at least 0.001 in "%" (x 100, with
// the four-decimal mask made longer when the value would show as zero), else in "ppm"
// (x 1,000,000, "#,##0.0").
struct WorksheetRiskDisplay {
    std::string text;
    std::string units;
    double value = 0; // the risk in those units, as computed
};
WorksheetRiskDisplay ComputedRiskDisplay(double fraction);

// What the worksheet reads of the main window when it loads.
struct GuardbandMainWindowTexts {
    std::string acceptUnits; // AcceptUnits' caption
    std::string rejectUnits; // RejectUnits' caption
};

// The texts of the worksheet's boxes and panels right after it loads ([0] upper, [1] lower),
// and the figures its multiplier and k-factor boxes show.
struct GuardbandWorksheetTexts {
    std::string mode;
    std::string processUncertainty;
    std::string upperTolLimit, upperTolOffset, lowerTolLimit, lowerTolOffset;
    std::array<std::string, 2> multiplier;
    std::array<std::string, 2> kFactor;
    std::array<double, 2> multiplierValue{};
    std::array<double, 2> kFactorValue{};
    std::array<GuardbandSideTexts, 2> guardband;
    std::string faRisk, faUnits, frRisk, frUnits;
    std::string eqRatio, eqRatio2;
};

// The first steps of the worksheet's load: a zero multiplier becomes 1, and the stored results
// are reset or kept (kept when the main window's last computation included the guardbands,
// includeGuardbands, and copied its risks into the worksheet's, with the ratio computed then as
// the ratio of those risks; reset when the false accept option or the baseline changed since,
// which cleared the main window's risks and ratio: the copies then belong to no option the
// analysis has).
void PrepareGuardbandWorksheet(AnalysisState& s, bool includeGuardbands);

// The stored results step of that load alone: the worksheet's risks and ratio reset or kept as
// the load keeps them. The analysis file files them as the worksheet would show them.
void KeepOrResetStoredResults(AnalysisState& s, bool includeGuardbands);

// The rest of the load over the analysis state: SUUnitsExponent is refreshed, the k-factors and
// multipliers are brought into step by which of them leads on each side, and the texts of every
// box are built. The data summary runs both steps to write what the worksheet would show.
GuardbandWorksheetTexts GuardbandWorksheetLoadTexts(AnalysisState& s,
                                                    const GuardbandMainWindowTexts& main);

} // namespace vx
