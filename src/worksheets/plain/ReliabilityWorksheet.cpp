#include "worksheets/plain/ReliabilityWorksheet.h"

#include "engine/MathLibrary.h"
#include "engine/Reliability.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

namespace vx {

namespace {

// A fraction typed as a percent, with its format; the fraction rounded to the format.
void StoreTypedFraction(const std::string& text, double& fraction, std::string& format) {
    format = FractionFormatFromTyped(text);
    fraction = ParseNumber(FormatNumber(ParseNumber(text) / 100, format));
}

} // namespace

std::string PercentDisplayText(double fraction, const std::string& fractionFormat) {
    const int n = CountDecimals(fractionFormat);
    const int d = iMax(iMin(n - 2, 4), 2); // an empty format has 0 decimals: 2
    return FormatNumber(fraction * 100, DecimalFormatMask(d));
}

std::string FractionFormatFromTyped(const std::string& typed) {
    return DecimalFormatMask(iMax(iMin(CountTypedDecimals(typed) + 2, 6), 4));
}

void StoreBOPEntry(AnalysisState& s, int p, const std::string& text) {
    if (ParseNumber(text) / 100 <= 1) {
        StoreTypedFraction(text, s.RelBOP[p], s.RelBOPFormat[p]);
    }
}

void StoreAOPEntry(AnalysisState& s, int p, const std::string& text) {
    StoreTypedFraction(text, s.RelAOP[p], s.RelAOPFormat[p]);
}

void StoreEOPEntry(AnalysisState& s, int p, const std::string& text) {
    (p == 0 ? s.SUPctInTolFormat : s.MTEPctInTolFormat) = FormatMaskFromText(text);
    StoreTypedFraction(text, s.RelEOP[p], s.RelEOPFormat[p]);
    s.RelAOPFormat[p] = s.RelEOPFormat[p];
}

void KeepReliabilityRecords(const AnalysisState& s, ReliabilityWorksheetState& w) {
    KeptReliabilityRecord& k = w.Kept;
    k.ModelIndex = s.RelModelIndex;
    k.ModelName = s.RelModelName;
    k.Coefficients = s.RelCoefficients;
    k.Interval = s.RelInterval;
    k.IntervalUnits = s.RelIntervalUnits;
    k.BOP = s.RelBOP;
    k.AOP = s.RelAOP;
    k.EOP = s.RelEOP;
    k.BOPFormat = s.RelBOPFormat;
    k.AOPFormat = s.RelAOPFormat;
    k.EOPFormat = s.RelEOPFormat;
    w.KeptSUPctInTolFormat = s.SUPctInTolFormat;
    w.KeptMTEPctInTolFormat = s.MTEPctInTolFormat;
    w.KeptSUPctInTol = s.SUPctInTol;
    w.KeptMTEPctInTol = s.MTEPctInTol;
    w.KeptDataChanged = s.DataChanged;
}

void RestoreReliabilityRecords(AnalysisState& s, const ReliabilityWorksheetState& w) {
    const KeptReliabilityRecord& k = w.Kept;
    s.DataChanged = w.KeptDataChanged;
    s.SUPctInTolFormat = w.KeptSUPctInTolFormat;
    s.MTEPctInTolFormat = w.KeptMTEPctInTolFormat;
    s.SUPctInTol = w.KeptSUPctInTol;
    s.MTEPctInTol = w.KeptMTEPctInTol;
    s.RelModelIndex = k.ModelIndex;
    s.RelModelName = k.ModelName;
    s.RelCoefficients = k.Coefficients;
    s.RelInterval = k.Interval;
    s.RelIntervalUnits = k.IntervalUnits;
    s.RelBOP = k.BOP;
    s.RelAOP = k.AOP;
    s.RelEOP = k.EOP;
    s.RelBOPFormat = k.BOPFormat;
    s.RelAOPFormat = k.AOPFormat;
    s.RelEOPFormat = k.EOPFormat;
}

void RevertToSnapshot(AnalysisState& s, ReliabilityWorksheetState& w) {
    const int p = w.ShownParameter;
    s.RelModelName[p] = w.SnapModelText;
    s.RelModelIndex[p] = w.SnapModelIndex;
    s.RelInterval[p] = ParseNumber(w.SnapIntervalText);
    s.RelIntervalUnits[p] = w.SnapUnitsText;
    s.RelBOP[p] = ParseNumber(w.SnapBOPText) / 100;
    s.RelBOPFormat[p] = FormatMaskFromNumberText(w.SnapBOPText);
    s.RelAOP[p] = ParseNumber(w.SnapAOPText) / 100;
    s.RelAOPFormat[p] = FormatMaskFromNumberText(w.SnapAOPText);
    s.RelEOP[p] = ParseNumber(w.SnapEOPText) / 100;
    s.RelEOPFormat[p] = FormatMaskFromNumberText(w.SnapEOPText);
    s.RelCoefficients[p][1] = ParseNumber(w.SnapTheta1Text);
    s.RelCoefficients[p][2] = ParseNumber(w.SnapTheta2Text);
    s.RelCoefficients[p][3] = ParseNumber(w.SnapTheta3Text);
    w.ShownPctFormat = w.SnapPctFormat;
}

void CommitReliabilityModel(AnalysisState& s, const ReliabilityWorksheetState& w, int listIndex,
                            const std::string& listText) {
    const int p = w.ShownParameter;
    s.RelModelIndex[p] = listIndex + 1;
    s.RelModelName[p] = listText;
    double v = 0;
    const std::string& source = s.RelPctSource[p];
    if (source == "EOP") {
        v = s.RelEOP[p];
    } else if (source == "AOP") {
        v = s.RelAOP[p];
    } else if (source == "User") {
        const double t = s.ElapsedTimeInIntervalUnits[p];
        if (t == 0) {
            v = s.RelBOP[p];
        } else {
            const auto& c = s.RelCoefficients[p];
            ReliabilityAt(s, s.RelModelName[p], c[1], c[2], c[3], t, v);
        }
    } else {
        v = p == 0 ? s.RelEOP[p] : s.RelAOP[p];
    }
    const double pct = v * 100;
    if (p == 0 && s.SUPctInTol == 0) {
        s.SUPctInTol = pct;
        s.SUPctInTolFormat = w.ShownPctFormat;
    } else if (p == 1 && s.MTEPctInTol == 0) {
        s.MTEPctInTol = pct;
        s.MTEPctInTolFormat = w.ShownPctFormat;
    }
    if (s.RelModelIndex[p] != w.SnapModelIndex) {
        s.DataChanged = true;
    }
}

bool InputsComplete(int modelNumber, const std::string& interval, const std::string& bop,
                    const std::string& aop, const std::string& eop) {
    if (ReadLeadingNumber(interval) <= 0 || ReadLeadingNumber(bop) <= 0 ||
        ReadLeadingNumber(eop) <= 0) {
        return false;
    }
    const bool needsAop =
        modelNumber == 2 || modelNumber == 3 || modelNumber == 5 || modelNumber == 8;
    return !(needsAop && ReadLeadingNumber(aop) <= 0);
}

} // namespace vx
