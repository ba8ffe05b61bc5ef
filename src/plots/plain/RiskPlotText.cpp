/*
 * Supplies the wording and number formats of the risk plot: titles, header prefixes and the
 * tab-separated text of its data. RiskPlotDataText assembles that text from the stored curve as a
 * column head, one row per point and a footer, and relies on the other helpers for each part.
 * RiskPlotXDecimals is also used by SweepValue to round the swept values, so changing it changes
 * the values at which risks are computed as well as how they are written.
 */
#include "plots/plain/RiskPlotText.h"

#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "plots/plain/RiskCurve.h"

#include <algorithm>
#include <cmath>

namespace vx {

// All titles for one variable are chosen together so that they agree. mteSpecMode matters only for
// MTEPctInTol, where any mode other than 0 speaks of a confidence level. An unknown variable gets
// default-constructed titles.
RiskPlotTitles RiskPlotTitlesFor(const std::string& variable, int mteSpecMode) {
    if (variable == "Guardbands") {
        return {"Guardband Multiplier", "Guardband Multiplier", "Guardband Multiplier",
                "vs. Guardband Multiplier"};
    }
    if (variable == "kFactors") {
        return {"k-Factor Multiplier", "k-Factor Multiplier", "k-Factor Multiplier",
                "vs. k-Factor Multiplier"};
    }
    if (variable == "SUPctInTol") {
        return {"Subject Parameter Percent In-Tolerance", "Parameter Percent In-Tolerance",
                "Percent In-Tolerance", "vs. Subject Parameter Percent In-Tolerance"};
    }
    if (variable == "MTEPctInTol" && mteSpecMode == 0) {
        return {"Measuring Parameter Percent In-Tolerance", "Parameter Percent In-Tolerance",
                "Percent In-Tolerance", "vs. Measuring Parameter Percent In-Tolerance"};
    }
    if (variable == "MTEPctInTol") {
        return {"Measuring Parameter Confidence Level (%)", "Parameter Confidence Level",
                "Confidence Level", "vs. Measuring Parameter Confidence Level (%)"};
    }
    if (variable == "Veltrax") {
        return {"Baseline Accuracy Ratio", "Baseline Accuracy Ratio", "Accuracy Ratio",
                "vs. Baseline Accuracy Ratio"};
    }
    return {};
}

// Any option other than 1 or 2 gets the wording for both risks. The trailing space lets further
// title text follow directly.
const char* RiskHeaderPrefix(int curveOption) {
    switch (curveOption) {
    case 1:
        return "False Accept Risk ";
    case 2:
        return "False Reject Risk ";
    default:
        return "Decision Risk ";
    }
}

namespace {

// " (units)", or nothing without units.
std::string InBrackets(const std::string& units) {
    return units.empty() ? std::string() : " (" + units + ")";
}

// The column head of the swept variable; empty for a variable no opener sets.
std::string ColumnHead(const AnalysisState& s) {
    const std::string& variable = s.RiskPlotVariable;
    // The uncertainty heads are tested first, because the plain tests further down would match the
    // same variables and label uncertainties as percentages.
    if (s.RiskPlotXIsUncertainty && variable == "SUPctInTol") {
        return "SU Standard Uncertainty" + InBrackets(s.SUOffsetUnits);
    }
    if (s.RiskPlotXIsUncertainty && variable == "MTEPctInTol") {
        return "MTE Standard Uncertainty" + InBrackets(s.MTEOffsetUnits);
    }
    if (variable == "Guardbands") {
        return "Guardband Multiplier";
    }
    if (variable == "kFactors") {
        return "k-Factor Multiplier";
    }
    if (variable == "SUPctInTol") {
        return "SU Pct In-tolerance";
    }
    if (variable == "MTEPctInTol") {
        return "MTE Pct In-tolerance";
    }
    if (variable == "Veltrax") {
        return "Baseline Accuracy Ratio";
    }
    return {};
}

// The lines under the data; one mask is kept across the values of the footer.
std::string Footer(const AnalysisState& s, bool includeMTESigma,
                   const std::string& processCaption) {
    const std::string& v = s.RiskPlotVariable;
    UncertaintyFormatter F;
    const auto suLine = [&s, &F] {
        return "Subject Parameter Standard Uncertainty:  " + F(s.SUBiasStdDev * s.SUOffsetScale) +
               " " + s.SUOffsetUnits;
    };
    if (v == "Guardbands" || v == "kFactors") {
        // If the correlations allow no combined value, the MTE's own standard uncertainty is shown
        // instead, so the footer keeps its line.
        const double u =
            CombineOtherUncertainty(s, s.MTEStandardUncertainty).value_or(s.MTEStandardUncertainty);
        // suLine is called in a statement of its own because it also sets the formatter's mask.
        // Within one expression the order of the two calls would not be fixed, and a zero
        // measurement uncertainty could lose the mask it should take over.
        std::string text = suLine();
        return text + kCrLf + "Measurement Uncertainty:  " + F(u * s.MTEOffsetScale) + " " +
               s.MTEOffsetUnits;
    }
    if (v == "SUPctInTol") {
        return processCaption;
    }
    if (v == "MTEPctInTol") {
        // With the process uncertainty included, the caller's caption stands in for the subject
        // parameter line, followed by a blank line and a note.
        return includeMTESigma
                   ? processCaption + kCrLf + kCrLf + "Measurement Process Uncertainty Included"
                   : suLine();
    }
    return {};
}

} // namespace

std::string RiskPlotDataText(const AnalysisState& s, bool includeMTESigma,
                             const std::string& processCaption) {
    // The arrays end at index 31, so a larger stored count is cut there. A zero or negative count
    // gives empty text, without even a heading.
    const int n = std::min(s.RiskPlotPointCount, 31);
    if (n <= 0) {
        return {};
    }
    const NumberSeparators seps = LocaleSeparators();
    std::string text = ColumnHead(s) + "\tFalse Accept Risk " +
                       (s.FalseAcceptConvention == 0 ? "(Consumer Option)" : "(Producer Option)") +
                       "\tFalse Reject Risk" + kCrLf;
    for (int i = 1; i <= n; ++i) {
        // A uniform distribution's false accept risk is 0 by its model, not a computed figure.
        const double fa = s.RiskPlotFalseAccept[i];
        // RiskPlotRiskText would otherwise be asked for this zero, and it can answer with the text
        // for a risk too small to resolve. An exact model zero is written as a plain 0.
        const bool modelZero = fa == 0 && s.SUDistribution == "Uniform";
        text += RiskPlotXText(s.RiskPlotX[i], s.RiskPlotXIsUncertainty, seps) + "\t" +
                (modelZero ? std::string("0") : RiskPlotRiskText(fa, seps)) + "\t" +
                RiskPlotRiskText(s.RiskPlotFalseReject[i], seps) + kCrLf;
    }
    const std::string footer = Footer(s, includeMTESigma, processCaption);
    // Every row already ends with a line break, so this extra one leaves an empty line between the
    // data and the footer.
    if (!footer.empty()) {
        text += kCrLf + footer;
    }
    return text;
}

std::string RiskPlotRiskText(double percent, NumberSeparators seps) {
    // Infinities and NaN are written as they are, since a number of decimals means nothing for
    // them.
    if (!std::isfinite(percent)) {
        return GeneralNumberText(percent, seps);
    }
    // A result of 0 decimals is used as the sign that the figure is below what can be resolved,
    // and a fixed text replaces the number.
    const int held = decimals::Resolved(percent, kRiskResolutionPercent, kRiskCopyDigits);
    return held == 0 ? std::string(kBelowRiskResolutionText)
                     : GeneralNumberText(percent, seps, held);
}

std::string RiskPlotXTitle(const AnalysisState& s, const std::string& longTitle) {
    if (s.RiskPlotXIsUncertainty && s.RiskPlotVariable == "SUPctInTol") {
        return "Subject Parameter Standard Uncertainty" + InBrackets(s.SUOffsetUnits);
    }
    if (s.RiskPlotXIsUncertainty && s.RiskPlotVariable == "MTEPctInTol") {
        return "Measuring Parameter Standard Uncertainty" + InBrackets(s.MTEOffsetUnits);
    }
    return longTitle;
}

// At least three decimals are always given. RiskPlotXText depends on that floor: it subtracts 3 to
// size a string, and a negative length would throw.
int RiskPlotXDecimals(double x) {
    return std::max(3, decimals::Within(x, 1e-9, decimals::kMost));
}

std::string RiskPlotXText(double x, bool uncertainty, NumberSeparators seps) {
    const int decimals = RiskPlotXDecimals(x);
    // The first three decimals are fixed and the rest appear only when needed. Five decimals give
    // "0.000##" for an uncertainty and "#.##0##" for a swept value.
    const std::string mask =
        std::string(uncertainty ? "0.000" : "#.##0") + std::string(decimals - 3, '#');
    return FormatNumber(x, mask, seps);
}

// Only 0 means the consumer option and every other value the producer option, the same split as in
// the column head of RiskPlotDataText. The leading space lets it be appended to a title.
std::string ConventionSuffix(int falseAcceptConvention) {
    return falseAcceptConvention == 0 ? " (Consumer Option)" : " (Producer Option)";
}

} // namespace vx
