// The baseline analysis window's copies and rules that need no window: the working baseline it
// edits, the texts of the user baseline it keeps while the Z540.3 values are shown, the part
// of the analysis it restores on Cancel, and how a baseline risk is shown.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// The analysis baseline being edited. Risks are held as shown ("%" or "ppm" values, not
// fractions), with their unit and format texts.
struct BaselineWorkingCopy {
    double RatioNumerator = 0;
    double RatioDenominator = 0;
    double MTEPctInTol = 0;
    double SUPctInTol = 0;
    double FalseAcceptRisk = 0;
    double FalseRejectRisk = 0;
    std::string FalseAcceptUnits;
    std::string FalseRejectUnits;
    std::string FalseAcceptFormat;
    std::string FalseRejectFormat;
    // The masks the four entries were typed with ("" for none: the figure's own decimals).
    std::string RatioNumeratorFormat;
    std::string RatioDenominatorFormat;
    std::string MTEPctInTolFormat;
    std::string SUPctInTolFormat;
    std::string BaselineOption;        // "Z540" or "User"
    std::string DefaultBaselineOption; // as shown for the default baseline
    // False after a computation that produced no risks: the risks above then belong to other
    // entries and must be computed again before they are kept.
    bool RisksValid = true;
};

// The user baseline's texts, kept while the Z540.3 values are shown, with the numbers they
// stand for (the boxes get both back).
struct UserBaselineTexts {
    std::string SUPctInTol;
    std::string MTEPctInTol;
    std::string RatioNumerator;
    double SUPctInTolValue = 0;
    double MTEPctInTolValue = 0;
    double RatioNumeratorValue = 0;
};

// The results and options the window may change before OK, as they were when it opened.
struct BaselineOpeningCopy {
    double FalseAcceptRisk = 0;
    double FalseRejectRisk = 0;
    double EquivalentRatio = 0;
    std::string EquivalentRatioText;
    int FalseAcceptConvention = 0;
    bool RiskOptionChanged = false;
    bool BaselineComputed = false;
    bool RiskPlotStale = false;
    bool GuardbandResultsStale = false;
};

// The mask a place shows a baseline entry (ratio number, % in-tolerance) with: the place's own
// ("###,##0.00", "##0.0000"), with no fewer decimals than the entry was typed with (typedFormat),
// or, with no typed mask, than the figure has: a figure typed 2.375 or 2.3750 never shows 2.38.
std::string BaselineEntryMask(double figure, const std::string& placeMask,
                              const std::string& typedFormat);

// The format of a baseline risk in the window: "##0" for "ppm", else "##0.0000".
std::string BaselineRiskFormat(const std::string& units);

// A computed risk fraction as the window shows it: a negative fraction counts as 4E-07; below
// 0.001 it is shown times 1,000,000 in "ppm", otherwise times 100 in "%", with the format of
// BaselineRiskFormat. A fraction that is not finite throws ArithmeticFault.
struct BaselineShownRisk {
    double value = 0;
    std::string units;
    std::string format;
};
BaselineShownRisk BaselineRiskShown(double fraction);

// The text of a shown risk: " < 1" for a "ppm" value below 1, else the value formatted.
std::string BaselineRiskText(double value, const std::string& units, const std::string& format);

// The Z540.3 baseline's % in-tolerance values as the window shows them, with their numbers:
// SU 85, MTE 96.028 under the consumer false accept option, 90.601 under the producer option.
inline constexpr const char* kZ540SUPctText = "85.000";
inline constexpr double kZ540SUPct = 85.0;
std::string Z540MTEPctText(bool consumerOption);
double Z540MTEPct(bool consumerOption);

// The working copy of the analysis baseline as the window opens (risk formats by unit), and
// the user baseline texts the analysis keeps.
BaselineWorkingCopy TakeBaselineWorkingCopy(const AnalysisState& s);
UserBaselineTexts TakeUserBaselineTexts(const AnalysisState& s);

BaselineOpeningCopy TakeBaselineOpeningCopy(const AnalysisState& s);
void RestoreBaselineOpeningCopy(AnalysisState& s, const BaselineOpeningCopy& copy);

// Stores the working baseline in the analysis: values, ratio, risks with units and formats,
// option, user texts and the default option shown. When the risks differ from the stored ones
// the equivalent accuracy ratio no longer matches and is cleared (with the baseline MTE copy
// of the last computation, so that the next compute request sees a change).
void StoreAnalysisBaseline(AnalysisState& s, const BaselineWorkingCopy& working,
                           const UserBaselineTexts& userTexts,
                           const std::string& defaultBaselineOption);

} // namespace vx
