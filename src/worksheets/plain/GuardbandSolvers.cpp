/*
 * Finds the guardbands at which two risks are equal, or one risk equals a target, by bracketing a
 * sign change and then halving it. A solver clears OperationFailed, has its bracket search find
 * two trial values, wraps the evaluator as a difference function and passes both to
 * finishBisection, which evaluates the ends again and calls Bisect. Trial values become acceptance
 * offsets through atMultiplier or atKFactor, so the bisection knows nothing of guardbands. The
 * AnalysisState must be prepared beforehand, as its offsets and uncertainty are read at every
 * trial. Results are written only after a solve succeeds, and failures leave through fail.
 */
#include "worksheets/plain/GuardbandSolvers.h"

#include "engine/ArithmeticFault.h"
#include "engine/RiskComputation.h"
#include "engine/UiService.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

constexpr const char* kEqualizeMultipliers = "Could not compute guardbands to equalize risks.";
constexpr const char* kEqualizeMultipliersPrecise =
    "Could not compute precise guardbands to equalize risks.";
constexpr const char* kEqualizeK = "Could not compute k-Factors to equalize risks.";
constexpr const char* kEqualizeKPrecise =
    "Could not compute precise guardbands for equalized risks.";
constexpr const char* kEnteredRisk = "Could not compute guardbands for the entered risk.";
constexpr const char* kEnteredRiskK = "Could not compute k-factors for the entered risk.";
constexpr const char* kEnteredRiskPrecise =
    "Could not compute precise guardbands for the entered risk.";

// Returns false in every case, so a solver can report and leave in one statement. A null message
// sets the flag without a box, which is how a target that is not positive is refused.
bool fail(AnalysisState& s, const char* message) {
    if (message) {
        MsgBox(message, msg::OkOnly, "");
    }
    s.OperationFailed = true;
    return false;
}

bool atMultiplier(const AnalysisState& s, const RiskEvaluator& evaluate, double m, double& FA,
                  double& FR) {
    return evaluate(m * s.SULowerOffset, m * s.SUUpperOffset, FA, FR);
}

// A positive k pulls both limits in by the same distance, a negative one pushes them out: with an
// offset of 1, u = 0.1 and k = 2 the limit lies at 0.8, with k = -2 at 1.2.
bool atKFactor(const AnalysisState& s, const RiskEvaluator& evaluate, double k, double& FA,
               double& FR) {
    const double ku = k * s.TestUncertainty;
    return evaluate(s.SULowerOffset - ku, s.SUUpperOffset - ku, FA, FR);
}

void clampRisks(double& FA, double& FR) {
    FA = std::max(FA, 0.0);
    FR = std::max(FR, 0.0);
}

double selected(RiskKey key, double FA, double FR) {
    return key == RiskKey::FalseAccept ? FA : FR;
}

// The k-factor at which the two acceptance limits meet: with one k on both sides they are
// mode - (L - k u) and mode + (U - k u), equal at k = (L + U) / (2 u).
double kCeiling(const AnalysisState& s) {
    // Without uncertainty k moves no limit, so there is no ceiling: infinity makes belowCeiling
    // accept every finite step, and the division by zero is avoided.
    if (s.TestUncertainty == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return (s.SULowerOffset + s.SUUpperOffset) / (2 * s.TestUncertainty);
}

// A trial k moved from `from` towards `to`, kept below the ceiling: halfway when it would reach it.
double belowCeiling(double from, double to, double ceiling) {
    // From 3 towards 4 with a ceiling of 3.5 the result is 3.25. As long as `from` lies below the
    // ceiling, repeated steps approach it without the limits crossing.
    return to < ceiling ? to : (from + ceiling) / 2;
}

// Places the acceptance limits by a multiplier or a k-factor and computes the risks there.
using LimitPlacement = bool (*)(const AnalysisState&, const RiskEvaluator&, double, double&,
                                double&);

// The bisection's difference at a point placed by `at`: the false accept less the false reject
// risk.
RiskDifference equalRiskDifference(const AnalysisState& s, const RiskEvaluator& evaluate,
                                   LimitPlacement at) {
    // The state and the evaluator are held by reference, so the returned function must not outlive
    // them; the solvers use it only within their own call.
    return [&s, &evaluate, at](double x, double& d) {
        double FA = 0, FR = 0;
        if (!at(s, evaluate, x, FA, FR)) {
            return false;
        }
        clampRisks(FA, FR);
        // Positive while false accepts dominate, which is the case for limits that are too wide.
        // The difference is left untouched when the evaluation fails.
        d = FA - FR;
        return true;
    };
}

// The bisection's difference at a point placed by `at`: the selected risk less the target.
RiskDifference targetRiskDifference(const AnalysisState& s, const RiskEvaluator& evaluate,
                                    LimitPlacement at, RiskKey key, double target) {
    return [&s, &evaluate, at, key, target](double x, double& d) {
        double FA = 0, FR = 0;
        if (!at(s, evaluate, x, FA, FR)) {
            return false;
        }
        clampRisks(FA, FR);
        d = selected(key, FA, FR) - target;
        return true;
    };
}

// Ends a solve after its bracket: the bisection and the results' messages.
bool finishBisection(AnalysisState& s, const RiskDifference& d, double B, double A,
                     const char* bracketMessage, const char* preciseMessage, double& result) {
    double dB = 0, dA = 0;
    // The bracket searches hand over trial values without their differences, and BracketEqualRiskK
    // returns ends it has stepped past its last evaluation, so both ends must be evaluated here.
    if (!d(B, dB) || !d(A, dA)) {
        return fail(s, bracketMessage);
    }
    switch (Bisect(d, B, dB, A, dA, result)) {
    case SolveStatus::Solved:
        return true;
    case SolveStatus::Imprecise:
        return fail(s, preciseMessage);
    // Ends without a sign change and an evaluation that failed midway both count as having no
    // usable bracket.
    default:
        return fail(s, bracketMessage);
    }
}

} // namespace

// Only an ArithmeticFault is turned into a failed evaluation; any other exception passes on to the
// caller. The state is captured by reference and must outlive the evaluator.
RiskEvaluator StateRiskEvaluator(AnalysisState& s) {
    return [&s](double lower, double upper, double& FA, double& FR) {
        try {
            return ComputeRisks(s, lower, upper, FA, FR);
        } catch (const ArithmeticFault&) {
            return false;
        }
    };
}

bool ExpandBracket(const RiskDifference& d, double& x1, double& x2, bool& failed) {
    double f2 = 0, f1 = 0;
    if (!d(x2, f2) || !d(x1, f1)) {
        return false;
    }
    // Set only after both first evaluations worked: on an earlier return the caller's own value
    // stands, which is why the multiplier solver starts it as true.
    failed = true;
    // A product of 0 counts as no sign change, so an end lying exactly on the root is moved
    // further out. A NaN difference ends the loop and leaves failed true.
    for (int tries = 0; tries <= kMaxBracketSteps && f1 * f2 >= 0; ++tries) {
        if (std::fabs(f2) <= std::fabs(f1)) {
            // From [0.5, 1.5] this moves the upper end to 1.5 + 1.6 x 1 = 3.1; moving the lower
            // end instead gives -1.1, which is replaced by the small positive floor.
            x2 += kExpansionFactor * (x2 - x1);
            if (x2 < 0) {
                x2 = kEndFloor;
            }
            if (!d(x2, f2)) {
                return false;
            }
        } else {
            x1 += kExpansionFactor * (x1 - x2);
            if (x1 < 0) {
                x1 = kEndFloor;
            }
            if (!d(x1, f1)) {
                return false;
            }
        }
    }
    if (f1 * f2 < 0) {
        failed = false;
    }
    return true;
}

SolveStatus Bisect(const RiskDifference& d, double B, double dB, double A, double dA,
                   double& result) {
    // Only a strictly positive product is refused, so an end with a difference of exactly 0
    // reaches the next test and is taken as the root. B wins when both are 0.
    if (dA * dB > 0) {
        return SolveStatus::NoSignChange;
    }
    if (dB == 0 || dA == 0) {
        result = dB == 0 ? B : A;
        return SolveStatus::Solved;
    }
    // The root lies in [start, start + step]: the difference dLow < 0 at start, dHigh > 0 at
    // the other end.
    double start = dA < 0 ? A : B;
    // The step is signed and points from the negative end to the other, so the bracket may be
    // given in either order. With differences -0.1 at 0.5 and 0.3 at 1.5, the search starts at 0.5
    // with step 1 and first tries 1.0.
    double step = dA < 0 ? B - A : A - B;
    double dLow = std::min(dA, dB), dHigh = std::max(dA, dB);
    // Stands as the answer when the bracket is already settled and the loop is never entered.
    double x = B;
    int count = 0;
    // The width is judged relative to the start once that exceeds 1. A bracket of width 1 near 1
    // takes about 47 halvings to get below 1e-14.
    while (std::fabs(step) > SettledRootWidth(start) && count <= kMaxHalvings) {
        step /= 2;
        ++count;
        x = start + step;
        double current = 0;
        if (!d(x, current)) {
            return SolveStatus::EvaluationFailed;
        }
        if (current == 0) {
            result = x;
            return SolveStatus::Solved;
        }
        (current < 0 ? dLow : dHigh) = current;
        // Moving the start keeps the upper half of the bracket in the direction of the step;
        // leaving it keeps the other half, as the step has already been halved.
        if (current < 0) {
            start = x;
        }
    }
    // A bracket that the halvings could not settle, or one whose differences do not close with
    // it (the difference jumps there, no root).
    if (std::fabs(step) > SettledRootWidth(start) ||
        dHigh - dLow > kJumpRatio * (std::fabs(dA) + std::fabs(dB))) {
        // For first differences of -0.1 and 0.3 the final pair may lie at most 4e-7 apart. The
        // result is not written here.
        return SolveStatus::Imprecise;
    }
    result = x;
    return SolveStatus::Solved;
}

// The floor of 1 keeps the width from shrinking to nothing for roots near 0: it is 1e-14 there and
// 5e-13 at 50.
double SettledRootWidth(double x) {
    return kRootResolution * std::max(1.0, std::fabs(x));
}

// 2 % gives 0.02 and 500 ppm gives 0.0005. The entered-risk solver for multipliers refuses the 0
// returned for other units, without a message.
double TargetRisk(double boxValue, const std::string& unitsText) {
    const std::string units = TrimBlanks(unitsText);
    if (units == "%") {
        return boxValue / 100;
    }
    if (units == "ppm") {
        return boxValue / 1e6;
    }
    return 0;
}

// ------------------------------------------------------------------------------- multipliers

bool SolveEqualRiskMultipliers(AnalysisState& s, const RiskEvaluator& evaluate, double& lowerResult,
                               double& upperResult) {
    s.OperationFailed = false;
    const RiskDifference d = equalRiskDifference(s, evaluate, atMultiplier);
    double x1 = 0.5, x2 = 1.5;
    bool failed = true;
    if (!ExpandBracket(d, x1, x2, failed) || failed) {
        return fail(s, kEqualizeMultipliers);
    }
    double m = 0;
    if (!finishBisection(s, d, x2, x1, kEqualizeMultipliers, kEqualizeMultipliersPrecise, m)) {
        return false;
    }
    lowerResult = upperResult = m;
    return true;
}

void BracketMultiplierForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                              double target, double& x1, double& x2, bool& failed) {
    double FA = 0, FR = 0;
    if (!atMultiplier(s, evaluate, 1, FA, FR)) {
        failed = true;
        return;
    }
    // The risk needs no clamping here: for a positive target, a negative risk and 0 lie on the
    // same side of it.
    const double R1 = selected(key, FA, FR);
    x1 = x2 = 1;
    double step = 1;
    int count = 0;
    if (R1 == target) {
        // Both ends stay at 1 with failed untouched; the bisection then finds a difference of 0
        // there and returns 1 as the root.
        return;
    }
    // The risk at a trial multiplier less the target; false when it could not be computed.
    const auto differenceAt = [&](double m, double& difference) {
        if (!atMultiplier(s, evaluate, m, FA, FR)) {
            return false;
        }
        clampRisks(FA, FR);
        difference = selected(key, FA, FR) - target;
        return true;
    };
    // A wider multiplier raises the false accept risk and lowers the false reject risk: the
    // upper end doubles its step outward, the lower end halves.
    const bool widen = (key == RiskKey::FalseAccept) == (R1 < target);
    // Starting at 0 lets either loop condition hold at first, so at least one trial is made.
    double difference = 0;
    if (widen) {
        // The target must be passed strictly. The upper end goes 2, 4, 8, 16 while x1 stays at 1;
        // in the other branch the lower end goes 0.5, 0.25 while x2 stays at 1.
        while ((R1 < target ? difference <= 0 : difference >= 0) && count <= kMaxBracketSteps) {
            x2 += step;
            ++count;
            if (!differenceAt(x2, difference)) {
                failed = true;
                return;
            }
            step *= 2;
        }
    } else {
        while ((R1 < target ? difference <= 0 : difference >= 0) && count <= kMaxBracketSteps) {
            ++count;
            x1 /= 2;
            if (!differenceAt(x1, difference)) {
                failed = true;
                return;
            }
        }
    }
    if (count > kMaxBracketSteps) {
        failed = true;
    }
}

bool SolveMultipliersForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                             double target, double& lowerResult, double& upperResult) {
    s.OperationFailed = false;
    // Written as a negation so that a NaN target is refused along with zero and negative ones.
    if (!(target > 0)) {
        return fail(s, nullptr);
    }
    double x1 = 1, x2 = 1;
    bool failed = false;
    BracketMultiplierForRisk(s, evaluate, key, target, x1, x2, failed);
    if (failed) {
        return fail(s, kEnteredRisk);
    }
    const RiskDifference d = targetRiskDifference(s, evaluate, atMultiplier, key, target);
    double m = 0;
    if (!finishBisection(s, d, x2, x1, kEnteredRisk, kEnteredRiskPrecise, m)) {
        return false;
    }
    lowerResult = upperResult = m;
    return true;
}

// ------------------------------------------------------------------------------- k-factors

void BracketEqualRiskK(AnalysisState& s, const RiskEvaluator& evaluate, double& kLow, double& kHigh,
                       bool& failed) {
    const double ceiling = kCeiling(s);
    const auto differenceAt = [&](double k, double& difference) {
        double FA = 0, FR = 0;
        if (!atKFactor(s, evaluate, k, FA, FR)) {
            return false;
        }
        clampRisks(FA, FR);
        difference = FA - FR;
        return true;
    };
    kHigh = 0;
    int count = 0;
    double difference = 0;
    // The end is moved after each evaluation, so kHigh finishes one step beyond the first k with
    // more false rejects than false accepts. If that k is 2 and the ceiling is far off, kHigh
    // becomes 3.
    while (difference >= 0 && count <= kMaxBracketSteps) {
        if (!differenceAt(kHigh, difference)) {
            failed = true;
            return;
        }
        kHigh = belowCeiling(kHigh, kHigh + 1, ceiling);
        ++count;
    }
    if (count > kMaxBracketSteps) {
        s.OperationFailed = true;
        failed = true;
        return;
    }
    // The downward walk starts from the upper end and may go below 0, where the limits lie outside
    // the tolerances. From 3, with the sign turning at k = 1, it ends at 0, giving the bracket [0,
    // 3].
    kLow = kHigh;
    count = 0;
    difference = 0;
    while (difference <= 0 && count <= kMaxBracketSteps) {
        if (!differenceAt(kLow, difference)) {
            failed = true;
            return;
        }
        kLow -= 1;
        ++count;
    }
    if (count > kMaxBracketSteps) {
        MsgBox("Unable to compute k-factors that equalize false accept and false reject risk.",
               msg::OkOnly, "");
        s.OperationFailed = true;
        failed = true;
    }
}

bool SolveEqualRiskKFactors(AnalysisState& s, const RiskEvaluator& evaluate, double& lowerResult,
                            double& upperResult) {
    s.OperationFailed = false;
    // The solved k is turned into multipliers by dividing by each offset, so neither may be 0.
    if (s.SULowerOffset == 0 || s.SUUpperOffset == 0) {
        return fail(
            s, "Can equalize risks only if the subject parameters tolerances are both nonzero.");
    }
    double kLow = 0, kHigh = 0;
    bool failed = false;
    BracketEqualRiskK(s, evaluate, kLow, kHigh, failed);
    if (failed) {
        return fail(s, kEqualizeK);
    }
    const RiskDifference d = equalRiskDifference(s, evaluate, atKFactor);
    double k = 0;
    if (!finishBisection(s, d, kHigh, kLow, kEqualizeK, kEqualizeKPrecise, k)) {
        return false;
    }
    // The multiplier that puts the limit where k does: (L - k u) / L. With k = 2, u = 0.1 and
    // offsets 1 and 2 the results are 0.8 and 0.9, so one k gives unequal multipliers on unequal
    // sides.
    lowerResult = 1 - k * s.TestUncertainty / s.SULowerOffset;
    upperResult = 1 - k * s.TestUncertainty / s.SUUpperOffset;
    return true;
}

void SolveKFactorForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                         double target, double& kLow, double& kHigh, bool& failed) {
    const double ceiling = kCeiling(s);
    // Starts at 1, or at 0.4 when the ceiling is 0.8.
    const double first = belowCeiling(0, 1, ceiling);
    // Tighter acceptance limits (a larger k) lower the false accept risk and raise the false
    // reject risk: rising is the selected risk less the target, signed to grow with k.
    const double sign = key == RiskKey::FalseReject ? 1.0 : -1.0;
    double rising = 0;
    const auto at = [&](double k) {
        // Cleared for each trial so that the flag tells of the latest one; the caller checks it as
        // well as failed.
        s.OperationFailed = false;
        double FA = 0, FR = 0;
        if (!atKFactor(s, evaluate, k, FA, FR)) {
            s.OperationFailed = true;
            failed = true;
            return false;
        }
        clampRisks(FA, FR);
        // Positive once k is large enough: a false accept risk of 0.01 against a target of 0.02
        // gives +0.01, as does a false reject risk of 0.03.
        rising = sign * (selected(key, FA, FR) - target);
        return true;
    };
    kHigh = first;
    int count = 0;
    if (!at(kHigh)) {
        return;
    }
    // Upward steps until the selected risk has passed the target in its direction; each step
    // twice the one before, so that the walk reaches a ceiling far above 51.
    double step = 1;
    while (rising <= 0 && count <= kMaxBracketSteps) {
        kHigh = belowCeiling(kHigh, kHigh + step, ceiling);
        step *= 2;
        ++count;
        if (!at(kHigh)) {
            return;
        }
    }
    if (count > kMaxBracketSteps) {
        s.OperationFailed = failed = true;
        return;
    }
    // Multiplying by the sign again undoes it, leaving the plain risk less the target.
    double fHigh = sign * rising;
    kLow = first;
    // Evaluated again because rising now holds the value at kHigh, which may have moved away from
    // the start.
    if (!at(kLow)) {
        return;
    }
    step = 1;
    // The count carries on from the upward walk, so both share one allowance, while the step
    // starts again at 1: from 1 the walk goes to 0, -2, -6.
    while (rising >= 0 && count <= kMaxBracketSteps) {
        kLow -= step;
        step *= 2;
        ++count;
        if (!at(kLow)) {
            return;
        }
    }
    if (count > kMaxBracketSteps) {
        s.OperationFailed = failed = true;
        return;
    }
    double fLow = sign * rising;
    // Holds until opposite signs are confirmed below. The two walks normally leave them so, and
    // the loop is then passed over.
    failed = true;
    for (int tries = 0; fHigh * fLow >= 0 && tries <= kMaxBracketSteps; ++tries) {
        const bool moveHigh = std::fabs(fHigh) <= std::fabs(fLow);
        // A reference, so the chosen bracket end itself moves, while the opposite end is only read
        // as a copy.
        double& end = moveHigh ? kHigh : kLow;
        const double other = moveHigh ? kLow : kHigh;
        double moved = end + kExpansionFactor * (end - other);
        if (moved < 0) {
            moved = kEndFloor;
        }
        end = belowCeiling(end, moved, ceiling);
        if (!at(end)) {
            return;
        }
        (moveHigh ? fHigh : fLow) = sign * rising;
    }
    if (fHigh * fLow < 0) {
        failed = false;
    }
}

bool SolveKFactorsForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                          double target, double& k1, double& k2, bool& zeroUncertainty) {
    s.OperationFailed = false;
    zeroUncertainty = s.TestUncertainty == 0;
    // Tested before the target, so a zero uncertainty counts as done even with a target that would
    // be refused.
    if (zeroUncertainty) {
        return true;
    }
    if (!(target > 0)) {
        return fail(s, nullptr);
    }
    double kLow = 0, kHigh = 0;
    bool failed = false;
    SolveKFactorForRisk(s, evaluate, key, target, kLow, kHigh, failed);
    if (failed || s.OperationFailed) {
        return fail(s, kEnteredRisk);
    }
    const RiskDifference d = targetRiskDifference(s, evaluate, atKFactor, key, target);
    double k = 0;
    // The lower end goes first here, unlike in the other solvers; Bisect orders the ends by sign,
    // so either order brackets the same root.
    if (!finishBisection(s, d, kLow, kHigh, kEnteredRiskK, kEnteredRiskPrecise, k)) {
        return false;
    }
    k1 = k2 = k;
    return true;
}

} // namespace vx
