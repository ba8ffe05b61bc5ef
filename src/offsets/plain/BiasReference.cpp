/*
 * Converts elapsed times between units, evaluates a reliability model at such a time and writes an
 * accepted % in-tolerance back into the analysis. NormalisedElapsedTime only reads the state and
 * hands back rounded figures, while StoreBiasReference stores an entry and, through WritePctInTol,
 * has the statistics derived again. The unit conversions rest on one chain: a unit text becomes a
 * list position, the position a number of days, and two such numbers a ratio. OperationFailed is
 * shared with the engine calls, so its state after each call decides what follows.
 */
#include "offsets/plain/BiasReference.h"

#include "engine/FigureTolerance.h"
#include "engine/InputValidation.h"
#include "engine/MTEStatistics.h"
#include "engine/Reliability.h"
#include "engine/SUStatistics.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vx {

double UnitDays(int index) {
    // The order must match kReliabilityIntervalUnits, because TimeUnitIndex returns positions in
    // that list. A month is a twelfth of 365 days, so twelve months make one year.
    static constexpr std::array<double, 6> days{0, 1.0 / 24, 1, 7, 365.0 / 12, 365};
    return index >= 0 && index < static_cast<int>(days.size()) ? days[index] : 0;
}

double ComputeTimeUnitRatio(int timeUnitsIndex, int intervalUnitsIndex) {
    // Tested before the table is used: UnitDays gives 0 for -1, which would turn a missing
    // elapsed-time selection into a ratio of 0 instead of 1.
    if (timeUnitsIndex < 0 || intervalUnitsIndex < 0) {
        return 1;
    }
    double intervalDays = UnitDays(intervalUnitsIndex);
    // Keeps the division defined. Weeks over an empty interval unit give 7 / 1 = 7; months over
    // years give (365 / 12) / 365 = 1/12.
    if (intervalDays == 0) {
        intervalDays = 1;
    }
    return UnitDays(timeUnitsIndex) / intervalDays;
}

int TimeUnitIndex(const std::string& units) {
    const auto it =
        std::find(kReliabilityIntervalUnits.begin(), kReliabilityIntervalUnits.end(), units);
    return it == kReliabilityIntervalUnits.end()
               ? 0
               : static_cast<int>(it - kReliabilityIntervalUnits.begin());
}

std::string ProbabilityDisplayMask(const std::string& pctInTolFormat) {
    // A format without decimals still gives 2, and one with six gives 4.
    return DecimalFormatMask(std::clamp(CountDecimals(pctInTolFormat), 2, 4));
}

double StoredPct(double fraction) {
    const double scale = std::pow(10.0, kStoredPctDecimals);
    // Scaling by 10^4 before rounding keeps four decimals of the percentage: 0.123456789 becomes
    // 12.3456789, then 123457 after rounding, then 12.3457.
    return std::round(100 * fraction * scale) / scale;
}

std::string BasisText(int basisIndex) {
    switch (basisIndex) {
    case 0:
        return "EOP";
    case 1:
        return "AOP";
    case 2:
        return "User";
    default:
        return {};
    }
}

int BasisIndexOf(const std::string& source) {
    // Searching through BasisText keeps both directions in step; the bound must grow with any case
    // added there. An empty source matches none of the three texts.
    for (int i = 0; i < 3; ++i) {
        if (source == BasisText(i)) {
            return i;
        }
    }
    return kNoBasis;
}

ElapsedTimeShown NormalisedElapsedTime(const AnalysisState& s, int p) {
    ElapsedTimeShown shown;
    shown.units = s.ElapsedTimeUnits[p].empty() ? s.RelIntervalUnits[p] : s.ElapsedTimeUnits[p];
    // Rounded as a number, not read back from a text: the figure is the same whatever a text of
    // it shows.
    shown.inIntervalUnits = std::round(s.ElapsedTimeInIntervalUnits[p] * 1e4) / 1e4;
    const double ratio =
        ComputeTimeUnitRatio(TimeUnitIndex(shown.units), TimeUnitIndex(s.RelIntervalUnits[p]));
    // Unlisted or empty units on both sides give a ratio of 0, and the time is then shown
    // unconverted rather than divided by zero. Otherwise 0.5 years shown in months is 0.5 / (1/12)
    // = 6.
    shown.time = ratio == 0 ? shown.inIntervalUnits : shown.inIntervalUnits / ratio;
    return shown;
}

std::optional<double> ProbabilityAtElapsedTime(AnalysisState& s, int p, double t, bool quiet) {
    // Answered before the model is consulted, so time zero has a value even for a parameter
    // without a model.
    if (t == 0) {
        return s.RelBOP[p];
    }
    const auto& c = s.RelCoefficients[p];
    if (quiet) {
        return ReliabilityAtQuietly(s.RelModelName[p], c[1], c[2], c[3], t);
    }
    constexpr double kNone = -1; // ReliabilityAt writes no negative value
    double probability = kNone;
    ReliabilityAt(s, s.RelModelName[p], c[1], c[2], c[3], t, probability);
    // The exact comparison is sound because the variable still holds the constant itself when the
    // call wrote nothing.
    if (probability == kNone) {
        return std::nullopt;
    }
    return probability;
}

namespace {

// Writes the % in-tolerance of parameter p and its format and re-derives its statistics when
// the parameter is defined well enough for them; the ratio captions then follow the statistics
// (emptied for a side whose derivation failed; the caller's failure flag is kept).
void WritePctInTol(AnalysisState& s, int p, double pct) {
    const std::string format = DecimalFormatMask(kStoredPctDecimals);
    if (p == 0) {
        // Percentage and format are stored before the check, so they stay even when the parameter
        // is not defined well enough for statistics.
        s.SUPctInTol = pct;
        s.SUPctInTolFormat = format;
        CheckParameterDefined(s, s.SUPctInTol, s.SUMode, s.SULowerLimit, s.SUUpperLimit,
                              s.ToleranceTwoSided, s.ToleranceSingleUpper, s.ToleranceSingleLower);
        // An incomplete parameter is no failure here, so the flag is cleared. On the other branch
        // a failure raised by the derivation is left standing for the caller.
        if (s.OperationFailed) {
            s.OperationFailed = false;
        } else {
            ComputeSUStatistics(s, s.SUPctInTol, s.SUBiasStdDev);
            RederiveStatisticsQuietly(s, "SU");
        }
        return;
    }
    s.MTEPctInTol = pct;
    s.MTEPctInTolFormat = format;
    // The three constants take the places where the SU call passes its sidedness flags.
    CheckParameterDefined(s, s.MTEPctInTol, s.MTENominal, s.MTELowerLimit, s.MTEUpperLimit, true,
                          false, false);
    if (s.OperationFailed) {
        s.OperationFailed = false;
    } else {
        ComputeMTEStatistics(s, s.MTEPctInTol, s.TestUncertainty);
        RederiveStatisticsQuietly(s, "MTE");
    }
}

} // namespace

void StoreBiasReference(AnalysisState& s, int p, const BiasReferenceEntry& entry,
                        const BiasReferenceKept& kept) {
    s.ElapsedTime[p] = entry.elapsedTime;
    s.ElapsedTimeFormat[p] = entry.elapsedTimeFormat;
    s.ElapsedTimeUnits[p] = entry.elapsedTimeUnits;
    // Stored unrounded: 6 months with a ratio of 1/12 give 0.5 years. Rounding happens when
    // NormalisedElapsedTime reads it.
    s.ElapsedTimeInIntervalUnits[p] = entry.elapsedTime * entry.timeUnitRatio;
    if (entry.basisIndex != kNoBasis && entry.pctShown) {
        s.RelPctSource[p] = BasisText(entry.basisIndex);
        WritePctInTol(s, p, entry.shownPct);
        // The flag is only ever raised here, so staleness from an earlier change survives storing
        // an unchanged percentage.
        if (entry.shownPct != kept.pctInTolAtLoad) {
            s.ResultsStale = true;
        }
    } else {
        // No basis acted on: the display is empty and holds no value to write.
        s.OperationFailed = false;
    }
    // Compared after the writes above, so the basis counts as changed only if the branch that
    // stores it ran. The time is compared with a tolerance, the two texts exactly.
    if (!SameFigure(s.ElapsedTime[p], kept.elapsedTime) ||
        s.ElapsedTimeFormat[p] != kept.elapsedTimeFormat || s.RelPctSource[p] != kept.pctSource) {
        s.DataChanged = true;
    }
}

} // namespace vx
