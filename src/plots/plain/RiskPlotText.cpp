#include "plots/plain/RiskPlotText.h"

namespace vx {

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

std::string ConventionSuffix(int falseAcceptConvention) {
    return falseAcceptConvention == 0 ? " (Consumer Option)" : " (Producer Option)";
}

} // namespace vx
