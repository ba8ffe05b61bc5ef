/*
 * Turns the reliability model worksheet's entries into the analysis record and back into text,
 * without touching a window. Typed percents become rounded fractions whose format comes from the
 * decimals typed, and the display functions use those formats to write the figures again. Two sets
 * of copies live in the worksheet state: the Keep and Restore pair covers both parameters, while
 * the snapshot pair covers the shown parameter only and relies on ShownParameter staying the same
 * in between. The functions on coefficients evaluate the model on a scratch copy, so that a trial
 * evaluation leaves the record as it was, and compare the results with the held probabilities.
 */
#include "worksheets/plain/ReliabilityWorksheet.h"

#include "engine/MathLibrary.h"
#include "engine/Reliability.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

namespace {

// A fraction typed as a percent, with its format; the fraction rounded to the format.
void StoreTypedFraction(double pct, const std::string& typed, double& fraction,
                        std::string& format) {
    // The format has to come first, because its decimals decide the rounding: 95.123 typed gives
    // five decimals, so 0.95123 is stored.
    format = FractionFormatFromTyped(typed);
    fraction = RoundedToDecimals(pct / 100, CountDecimals(format));
}

// Model messages go to no one while it lives (the previous service comes back after).
class QuietUi {
public:
    // The service is taken away in the constructor and put back in the destructor, so an early
    // return or an exception inside the scope restores it too.
    QuietUi() : previous_(setUi(nullptr)) {}
    ~QuietUi() { setUi(previous_); }
    QuietUi(const QuietUi&) = delete;
    QuietUi& operator=(const QuietUi&) = delete;

private:
    UiService* previous_;
};

// The mask of n decimals without grouping, as the general number format writes a figure.
std::string UngroupedMask(int n) {
    // Three decimals give "0.000"; zero or a negative count gives "0", without a decimal point.
    return n > 0 ? "0." + std::string(size_t(n), '0') : "0";
}

} // namespace

std::string IntervalText(double interval, const std::string& intervalFormat) {
    return FormatNumber(interval,
                        UngroupedMask(decimals::Kept(interval, CountDecimals(intervalFormat))));
}

std::string CoefficientText(const AnalysisState& s, int p, int c) {
    // The inner array has four elements and the coefficients use 1 to 3, so c is an index as it
    // stands, with no shift.
    const double value = s.RelCoefficients[size_t(p)][size_t(c)];
    const std::string& format = s.RelCoefficientFormat[size_t(p)][size_t(c)];
    if (format.empty()) {
        return GeneralNumberText(value, LocaleSeparators(), decimals::kFittedDigits);
    }
    return FormatNumber(value, UngroupedMask(decimals::Kept(value, CountDecimals(format))));
}

std::string PercentDisplayText(double fraction, const std::string& fractionFormat) {
    const int n = CountDecimals(fractionFormat);
    // Two decimals go because the factor 100 moves the point two places: a fraction format of 5
    // decimals shows 3, one of 8 would give 6 and is held to 4.
    const int d = iMax(iMin(n - 2, 4), 2); // an empty format has 0 decimals: 2
    return FormatNumber(fraction * 100, DecimalFormatMask(d));
}

std::string FractionFormatFromTyped(const std::string& typed) {
    // No decimals typed gives 2, raised to 4; three typed give 5; seven typed give 9, held to 6.
    return DecimalFormatMask(iMax(iMin(CountTypedDecimals(typed) + 2, 6), 4));
}

void StoreBOPEntry(AnalysisState& s, int p, double pct, const std::string& typed) {
    // The test takes the fraction before rounding, and exactly 100 passes. A refused entry leaves
    // both the held fraction and its format as they were.
    if (pct / 100 <= 1) {
        StoreTypedFraction(pct, typed, s.RelBOP[p], s.RelBOPFormat[p]);
    }
}

void StoreAOPEntry(AnalysisState& s, int p, double pct, const std::string& typed) {
    StoreTypedFraction(pct, typed, s.RelAOP[p], s.RelAOPFormat[p]);
}

void StoreEOPEntry(AnalysisState& s, int p, double pct, const std::string& typed) {
    (p == 0 ? s.SUPctInTolFormat : s.MTEPctInTolFormat) = FormatMaskFromText(typed);
    StoreTypedFraction(pct, typed, s.RelEOP[p], s.RelEOPFormat[p]);
    // This must follow the store above, which sets the EOP format. Only the AOP's format changes
    // here; its value is not rounded again.
    s.RelAOPFormat[p] = s.RelEOPFormat[p];
}

void KeepReliabilityRecords(const AnalysisState& s, ReliabilityWorksheetState& w) {
    KeptReliabilityRecord& k = w.Kept;
    k.ModelIndex = s.RelModelIndex;
    k.ModelName = s.RelModelName;
    k.Coefficients = s.RelCoefficients;
    k.CoefficientFormat = s.RelCoefficientFormat;
    k.Interval = s.RelInterval;
    k.IntervalFormat = s.RelIntervalFormat;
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
    // The copies in w are only read, so they stay available after a restore.
    s.DataChanged = w.KeptDataChanged;
    s.SUPctInTolFormat = w.KeptSUPctInTolFormat;
    s.MTEPctInTolFormat = w.KeptMTEPctInTolFormat;
    s.SUPctInTol = w.KeptSUPctInTol;
    s.MTEPctInTol = w.KeptMTEPctInTol;
    s.RelModelIndex = k.ModelIndex;
    s.RelModelName = k.ModelName;
    s.RelCoefficients = k.Coefficients;
    s.RelCoefficientFormat = k.CoefficientFormat;
    s.RelInterval = k.Interval;
    s.RelIntervalFormat = k.IntervalFormat;
    s.RelIntervalUnits = k.IntervalUnits;
    s.RelBOP = k.BOP;
    s.RelAOP = k.AOP;
    s.RelEOP = k.EOP;
    s.RelBOPFormat = k.BOPFormat;
    s.RelAOPFormat = k.AOPFormat;
    s.RelEOPFormat = k.EOPFormat;
}

void KeepSnapshotRecord(const AnalysisState& s, ReliabilityWorksheetState& w) {
    // ShownParameter must already name the parameter whose record is kept. The model text and
    // index, the units text and the window's % format are not filled here, yet RevertToSnapshot
    // reads them, so the caller has to set them as well.
    const int p = w.ShownParameter;
    w.SnapInterval = s.RelInterval[p];
    w.SnapIntervalFormat = s.RelIntervalFormat[p];
    w.SnapCoefficients = s.RelCoefficients[p];
    w.SnapCoefficientFormat = s.RelCoefficientFormat[p];
    w.SnapBOP = s.RelBOP[p];
    w.SnapAOP = s.RelAOP[p];
    w.SnapEOP = s.RelEOP[p];
    w.SnapBOPFormat = s.RelBOPFormat[p];
    w.SnapAOPFormat = s.RelAOPFormat[p];
    w.SnapEOPFormat = s.RelEOPFormat[p];
    w.SnapParameterPctFormat = p == 0 ? s.SUPctInTolFormat : s.MTEPctInTolFormat;
}

void RevertToSnapshot(AnalysisState& s, ReliabilityWorksheetState& w) {
    // The snapshot does not record which parameter it came from. If ShownParameter changed after
    // it was taken, this would write one parameter's record over the other's.
    const int p = w.ShownParameter;
    s.RelModelName[p] = w.SnapModelText;
    s.RelModelIndex[p] = w.SnapModelIndex;
    s.RelInterval[p] = w.SnapInterval;
    s.RelIntervalFormat[p] = w.SnapIntervalFormat;
    s.RelIntervalUnits[p] = w.SnapUnitsText;
    s.RelBOP[p] = w.SnapBOP;
    s.RelBOPFormat[p] = w.SnapBOPFormat;
    s.RelAOP[p] = w.SnapAOP;
    s.RelAOPFormat[p] = w.SnapAOPFormat;
    s.RelEOP[p] = w.SnapEOP;
    s.RelEOPFormat[p] = w.SnapEOPFormat;
    s.RelCoefficients[p] = w.SnapCoefficients;
    s.RelCoefficientFormat[p] = w.SnapCoefficientFormat;
    (p == 0 ? s.SUPctInTolFormat : s.MTEPctInTolFormat) = w.SnapParameterPctFormat;
    w.ShownPctFormat = w.SnapPctFormat;
}

void CommitReliabilityModel(AnalysisState& s, const ReliabilityWorksheetState& w, int listIndex,
                            const std::string& listText) {
    const int p = w.ShownParameter;
    // List position 0 is model 1; a position of -1, nothing selected, gives 0, which stands for no
    // model.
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
        // At time zero the held BOP is the reliability, so no coefficients are needed.
        if (t == 0) {
            v = s.RelBOP[p];
        } else {
            const auto& c = s.RelCoefficients[p];
            // The model is evaluated under the name stored above, so the name has to be set before
            // this call.
            ReliabilityAt(s, s.RelModelName[p], c[1], c[2], c[3], t, v);
        }
    } else {
        v = p == 0 ? s.RelEOP[p] : s.RelAOP[p];
    }
    const double pct = v * 100;
    // A v of 0.95 fills in 95. When v is 0 the value stays 0, so a later commit can still fill it.
    if (p == 0 && s.SUPctInTol == 0) {
        s.SUPctInTol = pct;
        s.SUPctInTolFormat = w.ShownPctFormat;
    } else if (p == 1 && s.MTEPctInTol == 0) {
        s.MTEPctInTol = pct;
        s.MTEPctInTolFormat = w.ShownPctFormat;
    }
    // The comparison is with the model at the snapshot, and the flag is only ever raised here, so
    // earlier changes stay marked.
    if (s.RelModelIndex[p] != w.SnapModelIndex) {
        s.DataChanged = true;
    }
}

bool InputsComplete(int modelNumber, double interval, double bop, double aop, double eop) {
    if (interval <= 0 || bop <= 0 || eop <= 0) {
        return false;
    }
    const bool needsAop =
        modelNumber == 2 || modelNumber == 3 || modelNumber == 5 || modelNumber == 8;
    return !(needsAop && aop <= 0);
}

std::optional<ModelProbabilities> ProbabilitiesOfCoefficients(const AnalysisState& s, int p,
                                                              int model) {
    // The range test also guards the lookup of the model name by number below.
    if (model < 1 || model > 8) {
        return std::nullopt;
    }
    AnalysisState scratch = s; // the averages' nodes and the failure flag are the scratch's
    // Cleared so that a failure left from earlier work is not taken for one of this evaluation.
    scratch.OperationFailed = false;
    constexpr double kUnset = -1; // no probability is negative
    ModelProbabilities r{kUnset, kUnset, kUnset};
    const auto& c = s.RelCoefficients[p];
    {
        const QuietUi quiet;
        EvaluateReliabilityModel(scratch, kReliabilityModelNames[size_t(model)], c[1], c[2], c[3],
                                 s.RelInterval[p], r.BOP, r.AOP, r.EOP);
    }
    // An exact comparison is enough, since -1 is assigned and not computed: a value the evaluation
    // never wrote still equals it.
    if (scratch.OperationFailed || r.BOP == kUnset || r.AOP == kUnset || r.EOP == kUnset) {
        return std::nullopt;
    }
    return r;
}

bool SameProbability(double derived, double held) {
    // For a held 0.95 the margin is 9.5e-13. For a held 0 it is 0, so only an exact 0 matches,
    // which is why the test is "<=" and not "<".
    return std::fabs(derived - held) <= 1e-12 * std::fabs(held);
}

void TakeDerivedProbabilities(AnalysisState& s, int p, const ModelProbabilities& derived) {
    const auto take = [](double& held, double d) {
        if (!SameProbability(d, held)) {
            held = d;
        }
    };
    take(s.RelBOP[p], derived.BOP);
    take(s.RelAOP[p], derived.AOP);
    take(s.RelEOP[p], derived.EOP);
}

bool CoefficientsFitProbabilities(const AnalysisState& s, int p, int model, double bop, double aop,
                                  double eop) {
    const std::optional<ModelProbabilities> given = ProbabilitiesOfCoefficients(s, p, model);
    // EOP is tested before the switch because it counts for each model.
    if (!given || !SameProbability(given->EOP, eop)) {
        return false;
    }
    switch (model) {
    case 2:
        // BOP is left out because this model's formula gives 1 at time zero whatever its
        // coefficients are.
        return SameProbability(given->AOP, aop);
    case 3:
    case 5:
    case 8:
        return SameProbability(given->BOP, bop) && SameProbability(given->AOP, aop);
    // Only models 1, 4, 6 and 7 arrive here; a number outside 1..8 has already given no
    // probabilities.
    default:
        return SameProbability(given->BOP, bop);
    }
}

} // namespace vx
