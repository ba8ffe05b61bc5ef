// The probability density plot renderer: steps in drawing order, each on the surface that
// SetPlotScale or SetPlotScaleReport scaled.
#include "engine/PlotHelpers.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "plots/plain/Plots.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {

namespace {

constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kDarkRed = 0x000080;   // RGB(128, 0, 0)
constexpr ColorValue kCurveGrey = 0xA0A0A0; // RGB(160, 160, 160)
constexpr const char* kValueMask = "#,##0.0###";
constexpr const char* kFineValueMask = "#,##0.0#########";
constexpr const char* kScaleNote = "Vertical Scale X 10";
constexpr int kDeviationDecimals = 3;

// A value text as the plot shows it: the value in single precision, formatted.
std::string SingleText(double value, const std::string& mask) {
    return FormatNumber(static_cast<double>(static_cast<float>(value)), mask);
}

// A marker's value as its label shows it: "#,##0.0###" when that tells the figure (to a
// billionth of it, decimals::Within), else with the further decimals its digits need, up to eight
// significant digits, so that a limit of 0.000085 reads "0.000085", never "0.0001"; and at least
// the decimals the figure was typed or is held with (least), a typed zero kept: 9.800030.
std::string TellingText(double value, int least = 0) {
    constexpr int kLeast = 4;
    int decimals = kLeast;
    const double magnitude = std::fabs(value);
    if (magnitude > 0 && std::isfinite(magnitude)) {
        const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        decimals = std::max(kLeast, decimals::Within(value, 1e-9, 8 - integerDigits));
    }
    const int kept = std::max(1, decimals::Capped(value, least));
    decimals = std::max(decimals, kept);
    return FormatNumber(value, "#,##0." + std::string(static_cast<std::size_t>(kept), '0') +
                                   std::string(static_cast<std::size_t>(decimals - kept), '#'));
}

// Mark i of the plot; a mark the caller did not pass lies outside the plot.
float Mark(const DistributionPlotData& p, std::size_t i) {
    return i < p.marks.size() ? p.marks[i] : -1.0f;
}

bool InUnitRange(float mark) {
    return mark >= 0 && mark <= 1;
}

// The title and the centre marker's label lines and value.
struct CentreLabels {
    std::string title;
    std::string line1;
    std::string line2; // "Error" plots only
    double shownValue = 0;
};

CentreLabels ChooseCentreLabels(const AnalysisState& s, const DistributionPlotData& p) {
    CentreLabels c;
    if (p.plotKind != "Error") {
        c.title = p.plotKind == "SU" ? s.SUPlotTitle : s.MTEPlotTitle;
        c.line1 = "Nominal";
        c.shownValue = p.centreValue;
        return c;
    }
    c.title = s.ErrorPlotTitle;
    if (s.BiasAnalysisDone) {
        c.line1 = "Measurand";
        c.line2 = "Bias";
        c.shownValue = s.EstimatedDeviation * p.offsetScale;
    } else if (s.SampleSize[1] > 0 || s.SampleSize[2] > 0) {
        const int k = s.SampleSize[1] > 0 ? 1 : 2;
        c.line1 = "Sample";
        c.line2 = "Mean";
        c.shownValue = (s.SampleMean[k] - s.SUMode) * p.offsetScale;
    } else {
        c.line2 = "Deviation";
    }
    return c;
}

// Vertical ticks and their labels; returns the top label text (axisMax formatted).
std::string DrawVerticalTicks(DrawingSurface& surface, float axisMax) {
    std::string mask = "#,##0";
    int n = 4;
    if (axisMax < 1) {
        mask = ".000";
        n = GetAxisDivisions(axisMax * 100000.0f);
    } else if (axisMax < 10) {
        mask = ".00";
        n = GetAxisDivisions(axisMax * 10000.0f);
    } else if (axisMax < 1000) {
        mask = "##0.0";
    }
    const float step = axisMax / static_cast<float>(n);
    const double end = axisMax * 1.01;
    float y = 0;
    for (int tick = 0; tick <= n + 1 && y <= end; ++tick) { // n + 1 ticks; bounded for any step
        surface.Line(0, y, -0.03f, y);
        const std::string label = FormatNumber(y, mask) + " ";
        surface.SetCurrentX(-(0.03f + surface.TextWidth(label)));
        surface.SetCurrentY(y + surface.TextHeight(label) / 2);
        surface.Print(label);
        if (!(step > 0)) {
            break;
        }
        y += step;
    }
    return FormatNumber(axisMax, mask) + " ";
}

// The centre, range-minimum and range-maximum texts of step 9 and 10.
struct ValueTexts {
    std::string centre;
    std::string minimum;
    std::string maximum;
};

ValueTexts MakeValueTexts(const AnalysisState& s, const DistributionPlotData& p,
                          const CentreLabels& c) {
    const int centreLeast = p.plotKind == "Error" ? 0 : p.least.centre;
    ValueTexts t{TellingText(c.shownValue, centreLeast), SingleText(p.rangeMin, kValueMask),
                 SingleText(p.rangeMax, kValueMask)};
    if ((t.centre == t.minimum && Mark(p, 3) > 0) || t.maximum == t.minimum ||
        (t.centre == t.maximum && Mark(p, 3) < 1)) {
        t.minimum = FormatNumber(p.rangeMin, kFineValueMask);
        t.maximum = FormatNumber(p.rangeMax, kFineValueMask);
    }
    t.centre += " " + (p.plotKind == "Error" ? p.offsetUnits : s.ModeUnits);
    return t;
}

void DrawCentreMarker(DrawingSurface& surface, const DistributionPlotData& p, const CentreLabels& c,
                      const std::string& centreText) {
    const float m = Mark(p, 3);
    if (!InUnitRange(m)) {
        return;
    }
    surface.Line(m, 0, m, p.axisMax, kDarkRed);
    PrintCenteredAt(surface, c.line1, m, 0, 1.5f);
    if (p.plotKind == "Error") {
        PrintCenteredAt(surface, c.line2, m, 0, 2.5f);
    }
    PrintCenteredAt(surface, centreText, m, p.axisMax, -1);
}

// A label block under the axis, as the horizontal span its widest line covers.
struct LabelSpan {
    float left = 0;
    float right = 0;
};

LabelSpan SpanAround(float centre, float width) {
    return {centre - width / 2, centre + width / 2};
}

bool Overlaps(const LabelSpan& a, const LabelSpan& b) {
    return a.left < b.right && b.left < a.right;
}

// The range ends' ticks and values. A value whose text would overlap a label block under the
// axis (the centre's, a limit's) is left out, so that no two labels print over each other at
// any zoom; its tick stays.
void DrawRangeEnds(DrawingSurface& surface, const DistributionPlotData& p, const ValueTexts& t,
                   const std::vector<LabelSpan>& blocks) {
    if (p.plotKind != "SU" && p.plotKind != "MTE") {
        return;
    }
    const float tick = 0.03f * p.axisMax;
    const auto rangeEnd = [&](float x, const std::string& text) {
        surface.Line(x, 0, x, -tick);
        const LabelSpan span = SpanAround(x, surface.TextWidth(text));
        for (const LabelSpan& block : blocks) {
            if (Overlaps(span, block)) {
                return;
            }
        }
        PrintCenteredAt(surface, text, x, -2 * tick, 0.5f);
    };
    rangeEnd(0, t.minimum);
    rangeEnd(1, t.maximum);
}

// A limit marker (lower or upper) and its labels. Every limit line drawn carries its labels:
// where their block would touch the centre's (or the other limit's) it stands beside it, on the
// side away from the centre, instead of centred on its line.
struct LimitMarker {
    bool drawn = false;
    float mark = 0;
    float labelX = 0; // the centre of the label block
    std::string word1;
    std::string word2;
    std::string value;
    float width = 0;       // the widest of the block's three texts
    float bottomWidth = 0; // the widest of the two words under the axis
};

LimitMarker MakeLimitMarker(const AnalysisState& s, DrawingSurface& surface,
                            const DistributionPlotData& p, bool upper) {
    LimitMarker m;
    const bool anyKind = p.plotKind == "MTE" || p.plotKind == "Error" || p.bothLimits;
    const bool sideShown = upper ? !s.ToleranceSingleLower : !s.ToleranceSingleUpper;
    const float mark = upper ? Mark(p, 5) : Mark(p, 4);
    if (!(anyKind || sideShown) || !InUnitRange(mark)) {
        return m;
    }
    m.drawn = true;
    m.mark = mark;
    m.labelX = mark;
    const double limit = upper ? p.upperLimit : p.lowerLimit;
    if (p.showOffsets) {
        m.value = TellingText((limit - p.centreValue) * p.offsetScale,
                              upper ? p.least.upperOffset : p.least.lowerOffset) +
                  " " + p.offsetUnits;
        if (upper) {
            m.value = "+" + m.value;
        }
    } else {
        m.value = TellingText(limit, upper ? p.least.upperLimit : p.least.lowerLimit);
    }
    m.word1 = upper ? "Upper" : "Lower";
    // The words name what the figure holds: an offset from the centre is a tolerance (a bound
    // of an MTE given by its uncertainty), a value a limit.
    m.word2 = p.showOffsets ? (s.MTESpecMode == 1 ? "Bound" : "Tolerance") : "Limit";
    m.width = MaxTextWidth3(surface, m.word1, m.word2, m.value);
    m.bottomWidth = MaxSingle(surface.TextWidth(m.word1), surface.TextWidth(m.word2));
    return m;
}

// Moves the limits' label blocks off the centre block (when the centre is drawn) and off each
// other, a blank's width apart, keeping them on the surface (from -0.2 to 1.1).
void PlaceLimitLabels(DrawingSurface& surface, const DistributionPlotData& p, float centreWidth,
                      LimitMarker& lower, LimitMarker& upper) {
    const float gap = surface.TextWidth(" ");
    const float centre = Mark(p, 3);
    if (InUnitRange(centre)) {
        if (lower.drawn) {
            lower.labelX = std::min(lower.labelX, centre - centreWidth / 2 - gap - lower.width / 2);
        }
        if (upper.drawn) {
            upper.labelX = std::max(upper.labelX, centre + centreWidth / 2 + gap + upper.width / 2);
        }
    }
    if (lower.drawn && upper.drawn) {
        const float overlap =
            lower.labelX + lower.width / 2 + gap - (upper.labelX - upper.width / 2);
        if (overlap > 0) {
            lower.labelX -= overlap / 2;
            upper.labelX += overlap / 2;
        }
    }
    for (LimitMarker* m : {&lower, &upper}) {
        const float least = -0.2f + m->width / 2;
        const float most = 1.1f - m->width / 2;
        m->labelX = least <= most ? std::clamp(m->labelX, least, most) : (least + most) / 2;
    }
}

void DrawLimitMarker(DrawingSurface& surface, const DistributionPlotData& p, const LimitMarker& m) {
    if (!m.drawn) {
        return;
    }
    surface.Line(m.mark, 0, m.mark, p.axisMax, kDarkRed);
    PrintCenteredAt(surface, m.word1, m.labelX, 0, 1.5f);
    PrintCenteredAt(surface, m.word2, m.labelX, 0, 2.5f);
    PrintCenteredAt(surface, m.value, m.labelX, p.axisMax, -1);
}

void DrawScaleNote(DrawingSurface& surface, const DistributionPlotData& p,
                   const std::string& topLabel) {
    if (p.scaleFactor == 1) {
        return;
    }
    PrintTextAt(surface, kScaleNote, -(0.03f + surface.TextWidth(topLabel)), p.axisMax, -1.9f);
    if (p.scaleFactor != 10) {
        surface.SetCurrentY(surface.CurrentY() - surface.TextHeight(kScaleNote) / 4);
        surface.Print(FormatNumber(std::log10(static_cast<double>(p.scaleFactor)), "##0"));
    }
}

// Legend lines 3 and on; false for an unknown distribution (nothing drawn).
bool DrawLegendDetails(const AnalysisState& s, DrawingSurface& surface,
                       const DistributionPlotData& p) {
    const std::string& name = p.distributionName;
    // The last line, at 7.5 lines at most, ends where the report's plot scale leaves room.
    static_assert(7.5f + 1 == kPlotLegendLines);
    float next = 6.5f;
    if (name == "Student's t") {
        std::string line = "Degrees of Freedom: ";
        if (p.plotKind == "MTE") {
            line += FormatNumber(s.MTEPlotDf, "#,##0.00");
        } else if (p.plotKind == "Error") {
            line += FormatNumber(s.IncludeMTEBias != 0 ? s.TotalEffectiveDf : s.ProcessEffectiveDf,
                                 "#,##0");
        }
        PrintCenteredAt(surface, line, 0.5f, 0, next);
        next = 7.5f;
    } else if (name == "LogNormal" || name == "Exponential") {
        PrintCenteredAt(surface,
                        "Physical Limit: " + GeneralNumberText(s.SUPhysLimit) + " " + p.centreUnits,
                        0.5f, 0, next);
        next = 7.5f;
    } else if (name == "Uniform") {
        PrintCenteredAt(surface, "Physical Limit: Unlimited", 0.5f, 0, next);
        next = 7.5f;
    } else if (name != "Normal") {
        return false;
    }
    if (p.plotKind == "Error") {
        PrintCenteredAt(surface,
                        s.IncludeMTEBias != 0 ? "MTE Bias Uncertainty Included"
                                              : "MTE Bias Uncertainty Excluded",
                        0.5f, 0, next);
    }
    return true;
}

void DrawLegendHead(DrawingSurface& surface, const DistributionPlotData& p) {
    const std::string shownName =
        p.distributionName == "LogNormal" ? std::string("Lognormal") : p.distributionName;
    PrintCenteredAt(surface, "Distribution: " + shownName, 0.5f, 0, 4.5f);
    // A derived figure: three decimals at least, and four significant digits (0.02551, not 0.026).
    const double sd = p.showOffsets ? p.standardDeviation * p.offsetScale : p.standardDeviation;
    const std::string mask =
        sd == 0 ? std::string() : DecimalFormatMask(decimals::Derived(sd, kDeviationDecimals));
    PrintCenteredAt(surface,
                    "Standard Deviation: " + FormatNumber(sd, mask) + " " +
                        (p.showOffsets ? p.offsetUnits : p.centreUnits),
                    0.5f, 0, 5.5f);
}

void DrawCurve(DrawingSurface& surface, const DistributionPlotData& p) {
    surface.SetForeColor(kCurveGrey);
    surface.SetDrawWidth(2);
    const int count = std::min<int>(p.pointCount, static_cast<int>(p.curve.size()) - 1);
    if (count < 1) {
        return;
    }
    SetPrintPosition(surface, p.curve[1][1], p.curve[1][2] / p.scaleFactor);
    for (int i = 2; i <= count; ++i) {
        surface.LineTo(p.curve[i][1], p.curve[i][2] / p.scaleFactor);
    }
}

} // namespace

void DrawDistributionPlot(AnalysisState& s, DrawingSurface& surface,
                          const DistributionPlotData& p) {
    ui().setBusy(true);
    const CentreLabels labels = ChooseCentreLabels(s, p);
    surface.Clear();
    surface.SetForeColor(kBlack);
    surface.SetDrawWidth(1);
    surface.Line(0, 0, 1, 0);
    surface.Line(0, 0, 0, p.axisMax);
    surface.SetFontSize(kPlotTitlePoints);
    surface.SetFontBold(false);
    PrintCenteredAt(surface, labels.title, 0.5f, p.axisMax, -kPlotTitleLines);
    surface.SetFontSize(kPlotLabelPoints);
    surface.SetFontBold(true);
    const std::string topLabel = DrawVerticalTicks(surface, p.axisMax);
    const ValueTexts texts = MakeValueTexts(s, p, labels);
    DrawCentreMarker(surface, p, labels, texts.centre);
    // The centre block: its value text and label lines as shown.
    float centreWidth = MaxSingle(surface.TextWidth(labels.line1), surface.TextWidth(texts.centre));
    if (p.plotKind == "Error") {
        centreWidth = MaxSingle(centreWidth, surface.TextWidth(labels.line2));
    }
    LimitMarker lower = MakeLimitMarker(s, surface, p, false);
    LimitMarker upper = MakeLimitMarker(s, surface, p, true);
    PlaceLimitLabels(surface, p, centreWidth, lower, upper);
    // The label blocks under the axis that the range ends' values must clear.
    std::vector<LabelSpan> blocks;
    if (InUnitRange(Mark(p, 3))) {
        float bottomWidth = surface.TextWidth(labels.line1);
        if (p.plotKind == "Error") {
            bottomWidth = MaxSingle(bottomWidth, surface.TextWidth(labels.line2));
        }
        blocks.push_back(SpanAround(Mark(p, 3), bottomWidth));
    }
    for (const LimitMarker* m : {&lower, &upper}) {
        if (m->drawn) {
            blocks.push_back(SpanAround(m->labelX, m->bottomWidth));
        }
    }
    DrawRangeEnds(surface, p, texts, blocks);
    DrawLimitMarker(surface, p, lower);
    DrawLimitMarker(surface, p, upper);
    DrawScaleNote(surface, p, topLabel);
    DrawLegendHead(surface, p);
    if (!DrawLegendDetails(s, surface, p)) {
        ui().setBusy(false);
        ui().messageBox("Unknown Distribution type: " + p.distributionName,
                        msg::Critical | msg::OkOnly, "Subject Parameter Plot");
        s.OperationFailed = true;
        return;
    }
    DrawCurve(surface, p);
    ui().setBusy(false);
}

void DrawDistributionPlot(AnalysisState& s, DrawingSurface& surface, const std::string& plotKind,
                          PlotCurve curve, int pointCount, float axisMax, float scaleFactor,
                          PlotMarks marks, double rangeMin, double rangeMax, double centreValue,
                          double lowerLimit, double upperLimit, const std::string& distributionName,
                          double standardDeviation, bool showOffsets, double offsetScale,
                          const std::string& centreUnits, const std::string& offsetUnits,
                          const PlotMarkDecimals& least) {
    const DistributionPlotData plot{plotKind,          curve,       pointCount,  axisMax,
                                    scaleFactor,       marks,       rangeMin,    rangeMax,
                                    centreValue,       lowerLimit,  upperLimit,  distributionName,
                                    standardDeviation, showOffsets, offsetScale, centreUnits,
                                    offsetUnits,       false,       least};
    DrawDistributionPlot(s, surface, plot);
}

} // namespace vx
