#include "engine/MTEStatistics.h"

#include "engine/EffectiveDegreesOfFreedom.h"
#include "engine/ErrorSourceRows.h"
#include "engine/FigureTolerance.h"
#include "engine/MathLibrary.h"
#include "engine/PlotHelpers.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vx {

namespace {

// Row 0, the MTE bias, comes from MTEStandardUncertainty.
constexpr int kMTEBiasIndex = kCorrelationIndex[0];

double Cell(const AnalysisState& s, int row, int column) {
    return ErrorSourceCell(s, row, column);
}

bool RowIncluded(const AnalysisState& s, int row) {
    return Cell(s, row, 4) != 0;
}

double RowUncertainty(const AnalysisState& s, int row) {
    return Cell(s, row, 3);
}

double Fourth(double x) {
    return x * x * x * x;
}

} // namespace

double VarianceSum(const AnalysisState& s, const std::array<double, kCorrelationSize>& c,
                   int first) {
    double squares = 0;
    double cross = 0;
    for (int i = first; i <= 10; ++i) {
        squares += c[i] * c[i];
        for (int j = i + 1; j <= 10; ++j) {
            cross += 2.0 * s.CorrelationMatrix[i][j] * c[i] * c[j];
        }
    }
    const double sum = squares + cross;
    if (sum < 0 && -sum <= 1e-12 * squares) {
        return 0;
    }
    return sum;
}

void ShowNegativeVarianceMessage() {
    MsgBox(std::string("The correlation coefficients entered make the variance of the "
                       "combined error sources negative.") +
               kCrLf + "Please check the correlation coefficients.",
           msg::Exclamation, kNegativeVarianceTitle);
}

std::array<double, kCorrelationSize> ErrorSourceComponents(const AnalysisState& s) {
    std::array<double, kCorrelationSize> c{};
    for (int row = 1; row <= 8; ++row) {
        if (RowIncluded(s, row)) {
            c[kCorrelationIndex[row]] = RowUncertainty(s, row);
        }
    }
    return c;
}

bool CombineUncertainties(AnalysisState& s, double& processUncertainty, double& combined) {
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    const double scale = s.MTEOffsetScale;
    std::array<double, kCorrelationSize> c = ErrorSourceComponents(s);
    const double processSum = VarianceSum(s, c, 3);
    c[kMTEBiasIndex] = s.MTEStandardUncertainty * scale;
    const double totalSum = VarianceSum(s, c, 2);
    if (!(processSum >= 0) || !(totalSum >= 0) || !std::isfinite(processSum) ||
        !std::isfinite(totalSum)) {
        if (!s.SilentValidation) {
            ShowNegativeVarianceMessage();
        }
        s.OperationFailed = true;
        return false;
    }
    // A process uncertainty held that the rows give again, but for the rounding of a file
    // written to 15 digits, stays as held: the analysis opened is the analysis saved.
    const double derived = std::sqrt(processSum) / scale;
    const double process =
        SameFigure(s.ProcessUncertainty, derived, 1e-14) ? s.ProcessUncertainty : derived;
    const double total = std::sqrt(totalSum) / scale;
    s.ProcessUncertainty = process;
    processUncertainty = process;
    combined = total;
    CombineDegreesOfFreedom(s);
    return true;
}

void CombineDegreesOfFreedom(AnalysisState& s) {
    std::array<DfComponent, 8> rows{};
    std::size_t count = 0;
    for (int row = 1; row <= 8; ++row) {
        if (RowIncluded(s, row)) {
            rows[count++] = {RowUncertainty(s, row), Cell(s, row, 6)};
        }
    }
    // The MTE bias is represented by its own standard uncertainty, in display units. The
    // process figure is kept up to 4999, the total below 5000.
    const DfComponent mte{s.MTEStandardUncertainty * s.MTEOffsetScale, s.MTEDegreesOfFreedom};
    const EffectiveDf df = WelchSatterthwaiteDf(std::span(rows.data(), count), mte,
                                                DfCutoff{4999, true}, DfCutoff{5000, false});
    s.ProcessEffectiveDf = df.process;
    s.TotalEffectiveDf = df.total;
}

void ComputeMTEStatistics(AnalysisState& s, double pctInTol, double& testUncertainty) {
    const double p = pctInTol / 100.0;
    if (p <= 0 || p > 1) {
        return;
    }
    const double limit = s.MTETotalErrorLimit;
    const double nu = s.MTEDegreesOfFreedom;

    double k = 0;
    if (pctInTol == 100.0) {
        k = std::sqrt(3.0);
    } else if (nu <= 0 || nu >= 5000) {
        k = InvNorm((p + 1.0) / 2.0);
    } else {
        if (nu > 250) {
            ui().setBusy(true);
        }
        k = StudentTFactor(nu, p);
        ui().setBusy(false);
    }
    s.MTECoverageFactor = k;
    if (k == 0) {
        s.OperationFailed = true;
        return;
    }

    // A standard uncertainty whose expansion the error limit is (the MTE given as an
    // uncertainty, typed or read from a file) stands as it is: limit / k may differ from it in
    // its last bits, and a figure the user gave is never derived again in its place.
    const double kept = s.MTEStandardUncertainty;
    const double u = kept > 0 && SameFigure(kept * k, limit) ? kept : limit / k;
    s.MTEStandardUncertainty = u;
    testUncertainty = u;

    double process = 0;
    double combined = 0;
    if (!CombineUncertainties(s, process, combined)) {
        return;
    }

    if (s.MTEPlotIncludeProcess) {
        s.MTEPlotStdDev = combined;
        const double total = s.TotalEffectiveDf;
        if (total == 0 && nu == 0) {
            s.MTEPlotDf = 0;
        } else if (total == 0) {
            s.MTEPlotDf = nu;
        } else if (nu == 0) {
            s.MTEPlotDf = total;
        } else {
            // With every component zero there is no spread to count degrees of freedom for.
            const double denominator = Fourth(u) / nu + Fourth(s.ProcessUncertainty) / total;
            s.MTEPlotDf = denominator > 0 ? Fourth(combined) / denominator : 0;
        }
    } else {
        s.MTEPlotStdDev = u;
        s.MTEPlotDf = nu;
    }

    if (s.IncludeProcessUncertainty != 0) {
        testUncertainty = combined;
    }

    const double toleranceReach = 2.0 * dMax(s.SUUpperOffset, s.SULowerOffset);
    double h = 0;
    if (s.MTEPlotUseSUTols && s.SUBiasStdDev == 0) {
        h = toleranceReach;
    } else if (s.MTEPlotUseSUTols) {
        h = MinSingle(static_cast<float>(toleranceReach), static_cast<float>(4.0 * s.SUBiasStdDev));
    } else {
        h = MinSingle(static_cast<float>(10.0 * limit), static_cast<float>(4.0 * s.MTEPlotStdDev));
    }
    s.MTEPlotXMax = s.MTENominal + s.MTEPlotRangeFactor * h;
    s.MTEPlotXMin = s.MTENominal - s.MTEPlotRangeFactor * h;
}

void FormatUncertaintyRatio(AnalysisState& s) {
    const double u = s.TestUncertainty;
    if (u <= 0) {
        ui().setCaption("pnl_UncRatio", "");
        ui().setCaption("pnlTUR", "");
        return;
    }
    const double ratio = s.SUBiasStdDev / u;
    const NumberSeparators seps = {s.DecimalSeparator, s.ThousandSeparator};
    // Before the SU statistics are derived there is no ratio to show: its caption stays empty,
    // not " : 1". Each ratio is rounded by its own significant-figures mask (within 0.1 %), never
    // by its neighbour's: a whole-number uncertainty ratio left the TUR 5.257 showing "5 : 1".
    const auto ratioText = [&seps](double r) {
        return FormatNumber(r, SignificantFormatMask(r, 0.001), seps) + " : 1";
    };
    ui().setCaption("pnl_UncRatio", ratio > 0 ? ratioText(ratio) : "");

    // Symmetric limits typed about a nominal value give offsets that differ by the rounding of
    // the subtractions (12.575829 - 10 and 10 - 7.424171 differ in the last binary place); such
    // a tolerance is symmetric, as the SU statistics take it, and its TUR is shown rather than
    // "N/A".
    const double reach = std::max({ToleranceReach(s), s.SUUpperOffset, s.SULowerOffset});
    const bool symmetric = SameOffsets(s.SUUpperOffset, s.SULowerOffset, reach);
    if (s.ToleranceTwoSided && symmetric) {
        const double nu = s.IncludeProcessUncertainty != 0 ? s.TotalEffectiveDf : 0;
        double k = 0;
        if (nu > 0 && nu < 5000) {
            if (nu > 250) {
                ui().setBusy(true);
            }
            k = StudentTFactor(nu, 0.95);
            ui().setBusy(false);
        } else {
            k = s.MTEPctInTol == 100.0 ? std::sqrt(3.0) : 0;
        }
        if (k <= 0) {
            k = InvNorm(0.975);
        }
        const double tur = s.SUUpperOffset / (u * k);
        ui().setCaption("pnlTUR", tur > 0 ? ratioText(tur) : "");
    } else {
        ui().setCaption("pnlTUR", "N/A");
    }
}

} // namespace vx
