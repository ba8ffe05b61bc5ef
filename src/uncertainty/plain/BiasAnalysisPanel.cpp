/*
 * Runs the bias estimation on the analysis state and turns its stored results into panel texts.
 * RunBiasAnalysis validates first, copies the sample sizes and spreads into saved, reshapes them
 * in place for the estimation, and puts them back once the outcome is known. LoadBiasPanel
 * estimates nothing: it completes missing units and formats, then shows what the state already
 * holds. Both paths format through BiasResultTexts, with a mask taken from the coverage factor
 * text.
 */
#include "uncertainty/plain/BiasAnalysisPanel.h"

#include "engine/ArithmeticFault.h"
#include "engine/BiasAnalysis.h"
#include "engine/MathLibrary.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx::uncertainty {

namespace {

constexpr const char* kInTolMask = "##0.0000";
constexpr const char* kDefaultConfidenceFormat = "##0.00";
constexpr const char* kDefaultCoverageFactorFormat = "#,##0.0000";

NumberSeparators Separators(const AnalysisState& s) {
    return {s.DecimalSeparator, s.ThousandSeparator};
}

bool BothSamplesEmpty(const AnalysisState& s) {
    return s.SampleSize[1] == 0 && s.SampleSize[2] == 0;
}

// Every result the estimation writes is a finite number.
bool ResultsFinite(const AnalysisState& s) {
    for (int i = 1; i <= 2; ++i) {
        for (const double v :
             {s.BiasInput1[i], s.BiasInput2[i], s.BiasInput3[i], s.BiasInput4[i]}) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return std::isfinite(s.EstimatedBiasA) && std::isfinite(s.EstimatedBiasB) &&
           std::isfinite(s.EstimatedDeviation);
}

// The samples as the estimation takes them: an empty one borrows the other's size and spread
// around the SU mode; standard deviations in mode units, of one reading.
void PrepareSamples(AnalysisState& s) {
    // The borrowed mean is the SU mode itself, so the empty sample adds no deviation of its own.
    // The cleared mean flag keeps Estimate from multiplying the borrowed spread by the root of the
    // size.
    auto borrow = [&s](int empty, int from) {
        s.SampleSize[empty] = s.SampleSize[from];
        s.SampleMean[empty] = s.SUMode;
        s.SampleUseMeanStdDev[empty] = 0;
        s.SampleStdDev[empty] = s.SampleStdDev[from];
    };
    // At least one sample has readings here, because RunBiasAnalysis returns earlier when both are
    // empty.
    if (s.SampleSize[2] == 0) {
        borrow(2, 1);
    } else if (s.SampleSize[1] == 0) {
        borrow(1, 2);
    }
    // Scaling comes after the borrowing, so that each spread is divided exactly once.
    for (int i = 1; i <= 2; ++i) {
        s.SampleStdDev[i] /= s.MTEOffsetScale;
    }
}

// The failure of the validation or the estimation: results cleared and shown as zeros.
BiasRun FailedRun(AnalysisState& s, const std::string& mask) {
    // OperationFailed is reset here, so a caller learns of the failure from the zero texts and
    // from BiasAnalysisDone, not from that flag.
    ClearBiasResults(s);
    s.OperationFailed = false;
    s.BiasAnalysisDone = false;
    return {BiasPanelUpdate::Show, BiasResultTexts(s, mask)};
}

// Steps 8 to 11 of a run: the prior limits, the single-reading spreads, the process RSS and the
// estimation. False when the estimation failed or could not start.
bool Estimate(AnalysisState& s, ProcessUncertaintyTable& table) {
    // The % in-tolerance is two-sided: 95 gives InvNorm(0.975), about 1.96, so the limit is about
    // 1.96 times the SU bias standard deviation.
    const double suLimit = s.SUBiasStdDev * InvNorm((s.SUPctInTol / 100.0 + 1.0) / 2.0);
    if (!std::isfinite(s.MTETotalErrorLimit) || !std::isfinite(suLimit)) {
        return false; // a % in-tolerance of 100 has no normal prior
    }
    BiasToleranceLimit(s)[1] = s.MTETotalErrorLimit;
    BiasToleranceLimit(s)[2] = suLimit;
    for (int i = 1; i <= 2; ++i) {
        // Turns the spread of a mean back into that of one reading: 0.5 from 4 readings becomes
        // 0.5 * 2 = 1.
        if (s.SampleUseMeanStdDev[i] != 0) {
            s.SampleStdDev[i] *= std::sqrt(static_cast<double>(s.SampleSize[i]));
        }
    }
    table.ComputeBiasProcessRSS();
    try {
        ComputeSampleStatistics(s);
    } catch (const ArithmeticFault&) {
        return false;
    }
    // The estimation can fail without throwing, by setting the flag or by leaving an infinity or
    // NaN, so both are checked before anything is shown.
    return !s.OperationFailed && ResultsFinite(s);
}

} // namespace

std::string BiasResultMask(const AnalysisState& s, const std::string& coverageFactorText) {
    // A factor typed as 2.00 still gives four decimals, while 1.95996 gives five.
    return DecimalFormatMask(iMax(CountTypedDecimals(coverageFactorText, Separators(s)), 4));
}

BiasPanelTexts BiasResultTexts(const AnalysisState& s, const std::string& mask) {
    const NumberSeparators seps = Separators(s);
    const double scale = s.MTEOffsetScale;
    // Each figure with the mask's decimals, more for kDerivedDigits significant digits (an
    // estimated bias of 0.000123 showed as 0.0001).
    auto shown = [&](double v, const std::string& least) {
        return FormatNumber(v, DecimalFormatMask(decimals::Derived(v, CountDecimals(least))), seps);
    };
    auto text = [&](double v) { return shown(v * scale, mask); };
    BiasPanelTexts t;
    // The letters run against the indices: EstimatedBiasB goes with element 1 (the MTE boxes) and
    // EstimatedBiasA with element 2 (the SU boxes).
    t.MTEBiasBox = text(s.BiasInput3[1]);
    t.MTEUncertaintyBox = text(s.EstimatedBiasB);
    t.MTEUncertaintyLimitsBox = text(s.BiasInput4[1]);
    t.TrueValueBox = text(s.EstimatedDeviation);
    t.SUBiasBox = text(s.BiasInput3[2]);
    t.SUUncertaintyBox = text(s.EstimatedBiasA);
    t.SUUncertaintyLimitsBox = text(s.BiasInput4[2]);
    for (int k = 1; k <= 2; ++k) {
        t.pnl_InTolProbability[k] = shown(s.BiasInput2[k], kInTolMask);
    }
    return t;
}

// BiasInput1 is not touched, since no panel text is made from it.
void ClearBiasResults(AnalysisState& s) {
    for (int i = 1; i <= 2; ++i) {
        s.BiasInput2[i] = 0;
        s.BiasInput3[i] = 0;
        s.BiasInput4[i] = 0;
    }
    s.EstimatedDeviation = 0;
    s.EstimatedBiasA = 0;
    s.EstimatedBiasB = 0;
}

BiasEntryTexts LoadBiasEntries(AnalysisState& s) {
    const NumberSeparators seps = Separators(s);
    if (s.BiasConfidenceFormat.empty()) {
        s.BiasConfidenceFormat = kDefaultConfidenceFormat;
    }
    if (s.BiasCoverageFactorFormat.empty()) {
        s.BiasCoverageFactorFormat = kDefaultCoverageFactorFormat;
    }
    BiasEntryTexts t;
    const bool enteredFactor = s.BiasCoverageFactorEntered && s.BiasCoverageFactor > 0 &&
                               std::isfinite(s.BiasCoverageFactor);
    // Written as a negated range so that a NaN confidence is refused too.
    if (!enteredFactor && !(s.BiasConfidence > 0 && s.BiasConfidence < 1)) {
        t.confidenceRefused = true; // InvNorm((1 + 1) / 2) is infinite
        return t;
    }
    t.PctConfidenceBox = FormatNumber(100.0 * s.BiasConfidence, s.BiasConfidenceFormat, seps);
    // A positive factor is kept as stored even when it is not marked as entered. A derived one
    // gets at least two decimals more than the confidence shows, so 95.00 leads to 1.9600.
    if (s.BiasCoverageFactor <= 0) {
        s.BiasCoverageFactor = InvNorm((s.BiasConfidence + 1.0) / 2.0);
        s.BiasCoverageFactorFormat = DecimalFormatMask(decimals::Derived(
            s.BiasCoverageFactor, CountTypedDecimals(t.PctConfidenceBox, seps) + 2));
    }
    t.CoverageFactorBox = FormatNumber(s.BiasCoverageFactor, s.BiasCoverageFactorFormat, seps);
    return t;
}

BiasPanelAtLoad LoadBiasPanel(AnalysisState& s) {
    // Units and scale are taken over together, as a scale means nothing without its own units.
    if (s.MTEOffsetUnits.empty() && !s.SUOffsetUnits.empty()) {
        s.MTEOffsetUnits = s.SUOffsetUnits;
        s.MTEOffsetScale = s.SUOffsetScale;
    }
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    BiasPanelAtLoad panel;
    panel.UncerUnitsBox = s.MTEOffsetUnits;
    // The entries must be loaded before the results, because the result mask depends on the
    // coverage factor text.
    panel.entries = LoadBiasEntries(s);
    if (BothSamplesEmpty(s)) {
        ClearBiasResults(s);
    } else {
        panel.results = BiasResultTexts(s, BiasResultMask(s, panel.entries.CoverageFactorBox));
    }
    return panel;
}

BiasRun RunBiasAnalysis(AnalysisState& s, ProcessUncertaintyTable& table,
                        const std::string& coverageFactorText, SavedSampleStatistics& saved) {
    // Validation runs with offsets switched on whatever the user's setting, which is put back
    // right after it, ahead of the first return.
    const bool offsetsInUse = s.OffsetsInUse;
    s.OffsetsInUse = true;
    s.AnalysisScope = "Both";
    ui().setBusy(true);
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    ui().setBusy(false);
    s.OffsetsInUse = offsetsInUse;
    const std::string mask = BiasResultMask(s, coverageFactorText);
    if (s.OperationFailed) {
        // Nothing has been copied to saved yet, so this exit must not put samples back.
        return FailedRun(s, mask);
    }

    // The copy must precede PrepareSamples, which overwrites sizes and spreads. SampleSizeLong
    // also takes the sizes before any borrowing, so an empty sample stays 0 there.
    for (int i = 1; i <= 2; ++i) {
        saved.SavedSampleSize[i] = s.SampleSize[i];
        saved.SavedSampleStdDev[i] = s.SampleStdDev[i];
        s.SampleSizeLong[i] = s.SampleSize[i];
    }
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    if (BothSamplesEmpty(s)) {
        ClearBiasResults(s);
        // No restore is needed here, since the samples have not been changed since the copy.
        return {BiasPanelUpdate::Show, BiasPanelTexts{}};
    }
    PrepareSamples(s);
    BiasPriorPctInTol(s)[1] = s.MTEPctInTol;
    BiasPriorPctInTol(s)[2] = s.SUPctInTol;
    // PrepareSamples has already altered the samples, so this exit and the later ones put them
    // back before returning.
    if (s.MTEPctInTol == 0 || s.SUPctInTol == 0) {
        MsgBox("Subject parameter and/or measuring parameter % in-tolerance missing.", msg::OkOnly,
               "");
        StoreSampleStatistics(saved, s);
        return {};
    }
    const bool estimated = Estimate(s, table);
    if (!estimated) {
        BiasRun run = FailedRun(s, mask);
        StoreSampleStatistics(saved, s);
        return run;
    }
    s.BiasAnalysisDone = true;
    BiasRun run{BiasPanelUpdate::Show, BiasResultTexts(s, mask)};
    StoreSampleStatistics(saved, s);
    return run;
}

} // namespace vx::uncertainty
