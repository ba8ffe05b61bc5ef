/*
 * Converts the print set-up's choices to stored values and back without keeping state; only the
 * MTE bias setter writes to the analysis.
 */
#include "reports/core/PrintDialogRules.h"

#include "files/core/ErrorSourceNames.h"
#include "plots/plain/PlotWindowRules.h"

namespace vx {

bool somethingToPrint(const AnalysisState& s) {
    return s.IncludeRiskReport || s.IncludeParameterPlots || s.IncludeErrorPlot ||
           s.IncludeUncertaintyReport;
}

void SetRangeFactorFromZoomItem(int item, double& factor) {
    if (item >= 0 && item < kZoomItemCount) {
        factor = ZoomRangeFactor(item);
    }
}

int ZoomItemForRangeFactor(double factor) {
    return ZoomItemForFactor(factor);
}

int FontListIndex(const std::vector<std::string>& fonts, const std::string& name) {
    if (fonts.empty()) {
        return -1;
    }
    // The unsigned index is tested before it is decremented, so three fonts give 2, 1, 0 and the
    // loop ends without wrapping.
    for (std::size_t i = fonts.size(); i-- > 0;) {
        if (fonts[i] == name) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

const char* MarginUnitsLabel(double value) {
    return value <= 1 ? "inch" : "inches";
}

bool MarginInRange(double inches) {
    // A NaN fails both comparisons and is refused.
    return inches >= 0 && inches <= kMostMarginInches;
}

std::string MarginRangeText() {
    // The limit is spelled out here, so this text must change together with kMostMarginInches.
    return "A margin must be from 0 to 3 inches.";
}

const char* MTELimitsCaption(int mteSpecMode) {
    return mteSpecMode == 1 ? "Use MTE Uncertainty Limits" : "Use MTE Tolerance Limits";
}

int ErrorToleranceOption(const std::string& reference) {
    if (reference == "SU") {
        return 2;
    }
    return reference == "MTE" ? 1 : 0;
}

const char* ErrorPlotReferenceOf(int option) {
    switch (option) {
    case 2:
        return "SU";
    case 1:
        return "MTE";
    // An unknown reference maps to option 0 and so comes back as "Error".
    default:
        return "Error";
    }
}

void SetIncludeMTEBias(AnalysisState& s, int value) {
    s.IncludeMTEBias = value;
    // The table holds its own text of the flag, so both are set together.
    s.ReportErrorSourceTable[0][4] = IncludeFlagText(value);
}

} // namespace vx
