/*
 * Moves the baseline between the analysis and the copies a window edits, and works out how its
 * figures are shown. The Take functions read from AnalysisState without changing it. After that,
 * either StoreAnalysisBaseline writes the working copy back or RestoreBaselineOpeningCopy returns
 * the results and options to their opening values. The mask and risk functions depend on their
 * arguments alone, and the working copy uses the same unit rule for its risk formats as a newly
 * computed risk does.
 */
#include "mainwindow/plain/BaselineCopies.h"

#include "engine/RiskComputation.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

namespace vx {

std::string BaselineEntryMask(double figure, const std::string& placeMask,
                              const std::string& typedFormat) {
    // A typed mask decides even when the figure needs fewer places: 2.375 typed with four decimals
    // counts as 4. The figure's own decimals are looked up only when there is no typed mask.
    const int own =
        typedFormat.empty() ? decimals::Exact(figure, decimals::kMost) : CountDecimals(typedFormat);
    const int shown = decimals::Sum({CountDecimals(placeMask), own});
    // Keeps the part before the point and rebuilds the decimals: "###,##0.00" with shown at 3
    // becomes "###,##0.000". In a mask without a point, find returns npos and substr keeps it
    // whole. With shown at 0 no point is added.
    std::string mask = placeMask.substr(0, placeMask.find('.'));
    if (shown > 0) {
        mask += "." + std::string(static_cast<std::size_t>(shown), '0');
    }
    return mask;
}

std::string BaselineRiskFormat(const std::string& units) {
    return units == "ppm" ? "##0" : "##0.0000";
}

// The format follows from the unit, so the two cannot disagree. For example, 0.0005 gives 500,
// "ppm" and "##0", while 0.02 gives 2, "%" and "##0.0000".
BaselineShownRisk BaselineRiskShown(double fraction) {
    const RiskDisplay shown = RiskUnits(fraction);
    BaselineShownRisk risk;
    risk.value = shown.value;
    risk.units = std::string(shown.units);
    risk.format = BaselineRiskFormat(risk.units);
    return risk;
}

std::string BaselineRiskText(double value, const std::string& units, const std::string& format) {
    // With the "##0" format a value such as 0.4 would print as 0 and read as no risk at all. A
    // negative fraction, counted as 4E-07, arrives here as 0.4 and takes this branch.
    if (units == "ppm" && value < 1) {
        return " < 1";
    }
    return FormatNumber(value, format);
}

std::string Z540MTEPctText(bool consumerOption) {
    // These texts and the numbers in Z540MTEPct are separate literals, so a change to one must be
    // made in the other.
    return consumerOption ? "96.028" : "90.601";
}

double Z540MTEPct(bool consumerOption) {
    return consumerOption ? 96.028 : 90.601;
}

BaselineWorkingCopy TakeBaselineWorkingCopy(const AnalysisState& s) {
    BaselineWorkingCopy w;
    w.RatioNumerator = s.BaselineRatioNumerator;
    w.RatioDenominator = s.BaselineRatioDenominator;
    w.MTEPctInTol = s.BaselineMTEPctInTol;
    w.SUPctInTol = s.BaselineSUPctInTol;
    w.FalseAcceptRisk = s.BaselineFalseAcceptRisk;
    w.FalseRejectRisk = s.BaselineFalseRejectRisk;
    w.FalseAcceptUnits = s.BaselineFalseAcceptUnits;
    w.FalseRejectUnits = s.BaselineFalseRejectUnits;
    // The risk formats are derived from the units again; the ones stored in the analysis are not
    // read. RisksValid keeps its default of true.
    w.FalseAcceptFormat = BaselineRiskFormat(w.FalseAcceptUnits);
    w.FalseRejectFormat = BaselineRiskFormat(w.FalseRejectUnits);
    w.RatioNumeratorFormat = s.BaselineRatioNumeratorFormat;
    w.RatioDenominatorFormat = s.BaselineRatioDenominatorFormat;
    w.MTEPctInTolFormat = s.BaselineMTEPctInTolFormat;
    w.SUPctInTolFormat = s.BaselineSUPctInTolFormat;
    w.BaselineOption = s.BaselineOption;
    w.DefaultBaselineOption = s.DefaultBaselineOption;
    return w;
}

UserBaselineTexts TakeUserBaselineTexts(const AnalysisState& s) {
    UserBaselineTexts texts;
    texts.SUPctInTol = s.BaselineSUPctInTolText;
    texts.MTEPctInTol = s.BaselineMTEPctInTolText;
    texts.RatioNumerator = s.BaselineRatioText;
    // Each number goes with the text above it, so both must be taken and stored together.
    texts.SUPctInTolValue = s.BaselineSUPctInTolTextValue;
    texts.MTEPctInTolValue = s.BaselineMTEPctInTolTextValue;
    texts.RatioNumeratorValue = s.BaselineRatioTextValue;
    return texts;
}

// Copies the analysis's own risks and flags, not the Baseline risks, which the working copy holds.
// A field added here also needs its line in RestoreBaselineOpeningCopy, or Cancel will not bring
// it back.
BaselineOpeningCopy TakeBaselineOpeningCopy(const AnalysisState& s) {
    BaselineOpeningCopy c;
    c.FalseAcceptRisk = s.FalseAcceptRisk;
    c.FalseRejectRisk = s.FalseRejectRisk;
    c.EquivalentRatio = s.EquivalentRatio;
    c.EquivalentRatioText = s.EquivalentRatioText;
    c.FalseAcceptConvention = s.FalseAcceptConvention;
    c.RiskOptionChanged = s.RiskOptionChanged;
    c.BaselineComputed = s.BaselineComputed;
    c.RiskPlotStale = s.RiskPlotStale;
    c.GuardbandResultsStale = s.GuardbandResultsStale;
    return c;
}

void RestoreBaselineOpeningCopy(AnalysisState& s, const BaselineOpeningCopy& c) {
    s.FalseAcceptRisk = c.FalseAcceptRisk;
    s.FalseRejectRisk = c.FalseRejectRisk;
    s.EquivalentRatio = c.EquivalentRatio;
    s.EquivalentRatioText = c.EquivalentRatioText;
    s.FalseAcceptConvention = c.FalseAcceptConvention;
    s.RiskOptionChanged = c.RiskOptionChanged;
    s.BaselineComputed = c.BaselineComputed;
    s.RiskPlotStale = c.RiskPlotStale;
    s.GuardbandResultsStale = c.GuardbandResultsStale;
}

// RisksValid is not read here, so the caller must bring risks that belong to the entries in w.
void StoreAnalysisBaseline(AnalysisState& s, const BaselineWorkingCopy& w,
                           const UserBaselineTexts& userTexts,
                           const std::string& defaultBaselineOption) {
    // The comparison has to come before the assignments below, which make both sides equal. Exact
    // inequality works for an unedited copy, because its risks were taken from these same fields
    // unchanged.
    if (w.FalseAcceptRisk != s.BaselineFalseAcceptRisk ||
        w.FalseRejectRisk != s.BaselineFalseRejectRisk) {
        s.LastBaselineMTEPctInTol = 0;
        s.EquivalentRatio = 0;
        s.EquivalentRatioText.clear();
    }
    s.BaselineRatioNumerator = w.RatioNumerator;
    s.BaselineRatioDenominator = w.RatioDenominator;
    s.BaselineMTEPctInTol = w.MTEPctInTol;
    s.BaselineSUPctInTol = w.SUPctInTol;
    s.BaselineRatioNumeratorFormat = w.RatioNumeratorFormat;
    s.BaselineRatioDenominatorFormat = w.RatioDenominatorFormat;
    s.BaselineMTEPctInTolFormat = w.MTEPctInTolFormat;
    s.BaselineSUPctInTolFormat = w.SUPctInTolFormat;
    s.BaselineSUPctInTolText = userTexts.SUPctInTol;
    s.BaselineMTEPctInTolText = userTexts.MTEPctInTol;
    s.BaselineRatioText = userTexts.RatioNumerator;
    s.BaselineSUPctInTolTextValue = userTexts.SUPctInTolValue;
    s.BaselineMTEPctInTolTextValue = userTexts.MTEPctInTolValue;
    s.BaselineRatioTextValue = userTexts.RatioNumeratorValue;
    // The option comes from the parameter; the DefaultBaselineOption held in w is not used.
    s.DefaultBaselineOption = defaultBaselineOption;
    // The ratio is worked out anew from the two entries: 10 over 4 is stored as 2.5.
    s.BaselineRatio = w.RatioNumerator / w.RatioDenominator;
    s.BaselineFalseAcceptRisk = w.FalseAcceptRisk;
    s.BaselineFalseRejectRisk = w.FalseRejectRisk;
    s.BaselineFalseAcceptUnits = w.FalseAcceptUnits;
    s.BaselineFalseRejectUnits = w.FalseRejectUnits;
    s.BaselineFalseAcceptFormat = w.FalseAcceptFormat;
    s.BaselineFalseRejectFormat = w.FalseRejectFormat;
    s.BaselineOption = w.BaselineOption;
}

} // namespace vx
