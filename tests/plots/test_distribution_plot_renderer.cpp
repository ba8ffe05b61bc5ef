// The probability density plot renderer on the recording surface: tick labels, the centre and
// limit markers with their labels, the vertical scale note, the legend and the curve.
#include "engine/AnalysisState.h"
#include "plots/plain/Plots.h"

#include "KeptAnalysis.h"
#include "PointSeparators.h"
#include "RecordingSurface.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vx {
namespace {

constexpr ColorValue kDarkRed = 0x000080;
constexpr ColorValue kGrey = 0xA0A0A0;

class Renderer : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        s.SUPlotTitle = "Subject Parameter Bias Distribution";
        s.MTEPlotTitle = "Measuring Parameter Distribution";
        s.ErrorPlotTitle = "Measurement Process Error";
        s.ModeUnits = "V";
        // A normal density with standard deviation 0.25 V over 9 V to 11 V, 101 points.
        for (int i = 1; i <= 101; ++i) {
            const double x = 9 + 2.0 * (i - 1) / 100;
            curve[i][1] = static_cast<float>((i - 1) / 100.0);
            curve[i][2] = static_cast<float>(std::exp(-0.5 * std::pow((x - 10) / 0.25, 2)) /
                                             (std::sqrt(2 * M_PI) * 0.25));
        }
        plot = {"SU", curve,    101,  0,    1, marks, 9,   11,    10, 9.5,
                10.5, "Normal", 0.25, true, 1, "V",   "V", false, {}};
    }

    // Scales the surface for the axis maximum as the screen plots do, and draws.
    void draw(float axisMax, float scaleFactor = 1) {
        surface.Scale(-0.2f, 1.2f * axisMax, 1.1f, -0.35f * axisMax);
        plot.axisMax = axisMax;
        plot.scaleFactor = scaleFactor;
        DrawDistributionPlot(s, surface, plot);
    }

    float line() { return surface.TextHeight(""); } // one text line, negative

    int linesOfColour(ColorValue colour) const {
        return static_cast<int>(std::count_if(surface.lines.begin(), surface.lines.end(),
                                              [&](const auto& l) { return l.color == colour; }));
    }
    bool hasText(const std::string& text) const { return surface.findText(text) != nullptr; }

    // The labels expected are written as a point-decimal desktop's texts.
    test::PointRunSeparators points;
    test::RecordingUi ui;
    AnalysisState s;
    test::RecordingSurface surface;
    std::array<std::array<float, 3>, 103> curve{};
    std::array<float, 6> marks{0, 0, 1, 0.5f, 0.25f, 0.75f};
    DistributionPlotData plot;
};

// Tick labels: mask and divisions by the axis maximum; each label followed by a space, its
// right edge at the tick's end (-0.03) and its top half a line below the tick.
TEST_F(Renderer, VerticalTickLabels) {
    const std::pair<float, std::vector<std::string>> cases[] = {
        {0.38f, {".000 ", ".095 ", ".190 ", ".285 ", ".380 "}},
        {2.6f, {".00 ", ".65 ", "1.30 ", "1.95 ", "2.60 "}},
        {130, {"0.0 ", "32.5 ", "65.0 ", "97.5 ", "130.0 "}},
        {2600, {"0 ", "650 ", "1,300 ", "1,950 ", "2,600 "}},
    };
    for (const auto& [axisMax, labels] : cases) {
        draw(axisMax);
        // The title comes first, then the tick labels in order from 0 up.
        ASSERT_GE(surface.texts.size(), labels.size() + 1);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const test::SurfaceText& t = surface.texts[i + 1];
            EXPECT_EQ(t.text, labels[i]) << axisMax;
            const float y = axisMax * static_cast<float>(i) / static_cast<float>(labels.size() - 1);
            EXPECT_NEAR(t.x + surface.TextWidth(t.text), -0.03f, 1e-6) << t.text;
            EXPECT_NEAR(t.y, y + line() / 2, 1e-4 * axisMax) << t.text;
            EXPECT_TRUE(t.bold);
            EXPECT_EQ(t.size, 8);
        }
        EXPECT_NE(surface.texts[labels.size() + 1].text.back(), ' ') << "no further tick";
    }
    const test::SurfaceText* title = surface.findText("Subject Parameter Bias Distribution");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->size, 10);
    EXPECT_FALSE(title->bold);
}

TEST_F(Renderer, VerticalScaleNote) {
    draw(1.63f, 1);
    EXPECT_FALSE(hasText("Vertical Scale X 10"));

    draw(1.63f, 10);
    const auto texts = surface.textList();
    const auto note = std::find(texts.begin(), texts.end(), "Vertical Scale X 10");
    ASSERT_NE(note, texts.end());
    EXPECT_EQ(*(note + 1), "Distribution: Normal") << "no exponent for a factor of 10";

    draw(6.2f, 0.001f);
    const test::SurfaceText* n = surface.findText("Vertical Scale X 10");
    const test::SurfaceText* e = surface.findText("-3");
    ASSERT_TRUE(n && e);
    // Left-aligned with the top tick label "6.20 ", 1.9 lines above the axis top; the exponent
    // right after the note and a quarter line higher.
    EXPECT_NEAR(n->x, -(0.03f + surface.TextWidth("6.20 ")), 1e-6);
    EXPECT_NEAR(n->y, 6.2f - 1.9f * line(), 1e-5);
    EXPECT_NEAR(e->x, n->x + surface.TextWidth(n->text), 1e-6);
    EXPECT_NEAR(e->y, n->y - line() / 4, 1e-5);
}

struct LimitCase {
    bool showOffsets;
    int specMode;
    std::string lowerValue, upperValue, word2;
};

TEST_F(Renderer, LimitLabelsAsOffsetsOrValues) {
    // An offset is named a tolerance (a bound of an MTE given by its uncertainty), a value a
    // limit.
    const LimitCase cases[] = {{true, 0, "-0.5 V", "+0.5 V", "Tolerance"},
                               {true, 1, "-0.5 V", "+0.5 V", "Bound"},
                               {false, 0, "9.5", "10.5", "Limit"},
                               {false, 1, "9.5", "10.5", "Limit"}};
    for (const LimitCase& c : cases) {
        plot.showOffsets = c.showOffsets;
        s.MTESpecMode = c.specMode;
        draw(1.63f);
        const test::SurfaceText* lower = surface.findText("Lower");
        const test::SurfaceText* upper = surface.findText("Upper");
        const test::SurfaceText* lowerValue = surface.findText(c.lowerValue);
        const test::SurfaceText* upperValue = surface.findText(c.upperValue);
        ASSERT_TRUE(lower && upper && lowerValue && upperValue) << c.word2;
        EXPECT_NEAR(lower->x + surface.TextWidth("Lower") / 2, 0.25f, 1e-6);
        EXPECT_NEAR(lower->y, 1.5f * line(), 1e-6);
        EXPECT_NEAR(upperValue->x + surface.TextWidth(c.upperValue) / 2, 0.75f, 1e-6);
        EXPECT_NEAR(upperValue->y, 1.63f - line(), 1e-5);
        const auto texts = surface.textList();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.word2), 2) << c.word2;
        EXPECT_TRUE(hasText("Nominal"));
        EXPECT_TRUE(hasText("10.0 V"));
        EXPECT_TRUE(hasText("9.0") && hasText("11.0")) << "range end texts";
        EXPECT_EQ(linesOfColour(kDarkRed), 3);
    }
}

// Every limit line drawn carries its labels: a block that would touch the centre block stands
// beside it, a blank's width away, on the side away from the centre; the top value texts move
// with their block. On this surface a character (and a blank) is 0.00975 units: the centre
// block ("Nominal") spans 3.5 characters either side of 0.5, a "Limit" block ("9.5") 2.5, a
// "Tolerance" block ("-0.5 V") 4.5.
TEST_F(Renderer, CrowdedLimitLabelsStandBesideTheCentre) {
    const float ch = 0.00975f;
    struct Case {
        float lower, upper;
        bool offsets;
        float lowerAt, upperAt; // where the blocks' centres stand, worked out by hand
    };
    const Case cases[] = {
        {0.45f, 0.55f, false, 0.5f - 3.5f * ch - ch - 2.5f * ch, 0.5f + 3.5f * ch + ch + 2.5f * ch},
        {0.42f, 0.9f, false, 0.42f, 0.9f}, // clear by a blank: on its line
        {0.42f, 0.9f, true, 0.5f - 3.5f * ch - ch - 4.5f * ch, 0.9f},
    };
    for (const Case& c : cases) {
        marks = {0, 0, 1, 0.5f, c.lower, c.upper};
        plot.marks = marks;
        plot.showOffsets = c.offsets;
        draw(1.63f);
        const std::string lowerValue = c.offsets ? "-0.5 V" : "9.5";
        const std::string upperValue = c.offsets ? "+0.5 V" : "10.5";
        for (const auto& [word, value, at] : {std::tuple{"Lower", lowerValue, c.lowerAt},
                                              std::tuple{"Upper", upperValue, c.upperAt}}) {
            const test::SurfaceText* w = surface.findText(word);
            const test::SurfaceText* v = surface.findText(value);
            ASSERT_TRUE(w && v) << word << " at " << c.lower;
            EXPECT_NEAR(w->x + surface.TextWidth(word) / 2, at, 1e-5) << word << " at " << c.lower;
            EXPECT_NEAR(v->x + surface.TextWidth(value) / 2, at, 1e-5) << value;
            EXPECT_NEAR(v->y, 1.63f - line(), 1e-5) << value;
        }
        EXPECT_EQ(linesOfColour(kDarkRed), 3);
    }
}

// A label shows the digits that tell its figure: four decimals at most while they do, more (up
// to eight significant digits) when the figure has them.
TEST_F(Renderer, LimitLabelsTellTheirFigures) {
    struct Case {
        double centre, lower, upper;
        bool offsets;
        const char* lowerText;
        const char* upperText;
        const char* centreText;
    };
    const Case cases[] = {
        {10, 10 - 0.000085, 10 + 0.000085, true, "-0.000085 V", "+0.000085 V", "10.0 V"},
        {10, 10 - 0.0004, 10 + 0.0004, true, "-0.0004 V", "+0.0004 V", "10.0 V"},
        {10, 10 - 0.0004, 10 + 0.0004, false, "9.9996", "10.0004", "10.0 V"},
        {10.000023, 10.000023 - 0.000085, 10.000023 + 0.000085, false, "9.999938", "10.000108",
         "10.000023 V"},
        {1000, 1000 - 1.0 / 3, 1000 + 1.0 / 3, true, "-0.33333333 V", "+0.33333333 V", "1,000.0 V"},
    };
    for (const Case& c : cases) {
        plot.centreValue = c.centre;
        plot.lowerLimit = c.lower;
        plot.upperLimit = c.upper;
        plot.showOffsets = c.offsets;
        draw(1.63f);
        EXPECT_TRUE(hasText(c.lowerText)) << c.lowerText;
        EXPECT_TRUE(hasText(c.upperText)) << c.upperText;
        EXPECT_TRUE(hasText(c.centreText)) << c.centreText;
    }
}

// A range end's value ("9.0", "11.0") that would print over a limit's or the centre's labels
// under the axis is left out; its tick stays. On this surface a character is 0.00975 units:
// "9.0" spans 0.0146 either side of 0, "11.0" 0.0195 either side of 1, a "Lower"/"Limit" block
// (values) 0.0244 either side of its mark, a "Tolerance" block (offsets) 0.0439 and "Nominal"
// 0.0341.
TEST_F(Renderer, RangeEndValuesGiveWayToLimitAndCentreLabels) {
    struct Case {
        std::array<float, 3> centreLowerUpper;
        bool showOffsets;
        bool minimumShown;
        bool maximumShown;
    };
    const Case cases[] = {
        {{0.5f, 0.25f, 0.75f}, false, true, true},   // limits well inside
        {{0.5f, 0.0f, 1.0f}, false, false, false},   // limits at the range ends (a 200 % zoom)
        {{0.5f, 0.03f, 0.97f}, false, false, false}, // 0.03 < 0.0244 + 0.0146
        {{0.5f, 0.045f, 0.95f}, false, true, true},  // clear by a little
        {{0.5f, 0.045f, 0.95f}, true, false, false}, // the wider "Tolerance" blocks touch
        {{0.5f, 0.45f, 0.55f}, false, true, true},   // crowded blocks stand beside the centre
        {{0.02f, -0.5f, 0.75f}, false, false, true}, // the centre's "Nominal" at the left end
    };
    for (const Case& c : cases) {
        marks = {0, 0, 1, c.centreLowerUpper[0], c.centreLowerUpper[1], c.centreLowerUpper[2]};
        plot.marks = marks;
        plot.showOffsets = c.showOffsets;
        draw(1.63f);
        const std::string where = "marks " + std::to_string(c.centreLowerUpper[1]) + " " +
                                  std::to_string(c.centreLowerUpper[2]) +
                                  (c.showOffsets ? " offsets" : " values");
        EXPECT_EQ(hasText("9.0"), c.minimumShown) << where;
        EXPECT_EQ(hasText("11.0"), c.maximumShown) << where;
        // The ticks at both ends stay.
        const auto ticks = std::count_if(surface.lines.begin(), surface.lines.end(), [](auto& l) {
            return (l.x1 == 0 || l.x1 == 1) && l.x1 == l.x2 && l.y1 == 0 && l.y2 < 0;
        });
        EXPECT_EQ(ticks, 2) << where;
    }
}

// At any place of the limits (every zoom moves them), both limit lines keep their labels and no
// two texts of the plot (the title aside) overlap: their boxes, measured on the surface as drawn,
// are compared pairwise.
TEST_F(Renderer, EveryLimitLabelledAndNoTwoLabelsOverlapWhereverTheLimitsFall) {
    for (const bool offsets : {true, false}) {
        for (int step = 0; step <= 40; ++step) {
            const float lower = 0.005f * static_cast<float>(step);
            marks = {0, 0, 1, 0.5f, lower, 1 - lower};
            plot.marks = marks;
            plot.showOffsets = offsets;
            draw(1.63f);
            const auto texts = surface.textList();
            for (const char* word : {"Lower", "Upper"}) {
                EXPECT_EQ(std::count(texts.begin(), texts.end(), word), 1)
                    << word << " at lower mark " << lower;
            }
            std::vector<std::array<float, 4>> boxes; // left, right, top, bottom
            std::vector<std::string> names;
            for (const auto& t : surface.texts) {
                if (t.text == s.SUPlotTitle) {
                    continue;
                }
                surface.SetFontSize(t.size); // measured in its own size
                boxes.push_back(
                    {t.x, t.x + surface.TextWidth(t.text), t.y, t.y + surface.TextHeight(t.text)});
                names.push_back(t.text);
            }
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const auto& a = boxes[i];
                    const auto& b = boxes[j];
                    // Lines of text that merely touch (one under the other) do not overlap.
                    const float e = 0.001f;
                    const bool overlap = a[0] + e < b[1] && b[0] + e < a[1] &&
                                         std::min(a[2], a[3]) + e < std::max(b[2], b[3]) &&
                                         std::min(b[2], b[3]) + e < std::max(a[2], a[3]);
                    EXPECT_FALSE(overlap) << "lower mark " << lower << (offsets ? " offsets" : "")
                                          << ": " << names[i] << " / " << names[j];
                }
            }
        }
    }
}

TEST_F(Renderer, SingleSidedSUPlotsShowOneLimitOtherPlotsBoth) {
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    draw(1.63f);
    EXPECT_FALSE(hasText("Lower"));
    EXPECT_TRUE(hasText("Upper"));
    EXPECT_EQ(linesOfColour(kDarkRed), 2);

    s.ToleranceSingleUpper = false;
    s.ToleranceSingleLower = true;
    draw(1.63f);
    EXPECT_TRUE(hasText("Lower"));
    EXPECT_FALSE(hasText("Upper"));

    plot.plotKind = "MTE";
    draw(1.63f);
    EXPECT_TRUE(hasText("Lower") && hasText("Upper"));
    EXPECT_TRUE(hasText("Measuring Parameter Distribution"));
}

TEST_F(Renderer, MarkersOutsideTheRangeAreNotDrawnOnesAtTheEndsAre) {
    marks = {0, 0, 1, 0.5f, -0.01f, 1.0f};
    draw(1.63f);
    EXPECT_EQ(linesOfColour(kDarkRed), 2);
    EXPECT_TRUE(hasText("Upper"));
    marks = {0, 0, 1, 1.2f, 0.0f, 0.75f};
    draw(1.63f);
    EXPECT_EQ(linesOfColour(kDarkRed), 2);
    EXPECT_FALSE(hasText("Nominal"));
}

struct ErrorCentreCase {
    bool biasDone;
    int sample1, sample2;
    std::string line1, line2, centre;
};

// Error plots: the centre label by what is known of the measurand; values in offset units; no
// range end labels.
TEST_F(Renderer, ErrorPlotCentreLabels) {
    s.SUMode = 10;
    s.SampleMean = {0, 10.5, 9.75};
    s.EstimatedDeviation = 0.125;
    const ErrorCentreCase cases[] = {{false, 0, 0, "", "Deviation", "0.0 mV"},
                                     {true, 4, 4, "Measurand", "Bias", "250.0 mV"},
                                     {false, 4, 4, "Sample", "Mean", "1,000.0 mV"},
                                     {false, 0, 4, "Sample", "Mean", "-500.0 mV"}};
    plot.plotKind = "Error";
    plot.offsetScale = 2000; // V to mV, doubled
    plot.offsetUnits = "mV";
    for (const ErrorCentreCase& c : cases) {
        s.BiasAnalysisDone = c.biasDone;
        s.SampleSize = {0, c.sample1, c.sample2};
        draw(1.63f);
        const test::SurfaceText* l1 = surface.findText(c.line1);
        const test::SurfaceText* l2 = surface.findText(c.line2);
        const test::SurfaceText* centre = surface.findText(c.centre);
        ASSERT_TRUE(l1 && l2 && centre) << c.centre;
        EXPECT_NEAR(l1->y, 1.5f * line(), 1e-6);
        EXPECT_NEAR(l2->y, 2.5f * line(), 1e-6);
        EXPECT_FALSE(hasText("9.0") || hasText("11.0"));
        EXPECT_TRUE(hasText("Measurement Process Error"));
    }
    // Range end ticks are absent too: the only black lines below the axis are none.
    for (const auto& l : surface.lines) {
        EXPECT_FALSE(l.color == 0 && l.y2 < 0) << l.x1;
    }
}

struct LegendCase {
    std::string kind, distribution;
    std::vector<std::pair<std::string, float>> lines; // text and its line below the axis
};

TEST_F(Renderer, LegendLines) {
    s.SUPhysLimit = 8.5;
    s.MTEPlotDf = 12;
    s.TotalEffectiveDf = 1234.4;
    s.ProcessEffectiveDf = 20;
    s.IncludeMTEBias = -1;
    const LegendCase cases[] = {
        {"SU", "Normal", {{"Distribution: Normal", 4.5f}, {"Standard Deviation: 0.2500 V", 5.5f}}},
        {"SU", "LogNormal", {{"Distribution: Lognormal", 4.5f}, {"Physical Limit: 8.5 V", 6.5f}}},
        {"SU", "Exponential", {{"Physical Limit: 8.5 V", 6.5f}}},
        {"SU", "Uniform", {{"Physical Limit: Unlimited", 6.5f}}},
        {"MTE", "Student's t", {{"Degrees of Freedom: 12.00", 6.5f}}},
        {"Error", "Normal", {{"MTE Bias Uncertainty Included", 6.5f}}},
        {"Error",
         "Student's t",
         {{"Degrees of Freedom: 1,234", 6.5f}, {"MTE Bias Uncertainty Included", 7.5f}}},
    };
    for (const LegendCase& c : cases) {
        plot.plotKind = c.kind;
        plot.distributionName = c.distribution;
        draw(1.63f);
        for (const auto& [text, at] : c.lines) {
            const test::SurfaceText* t = surface.findText(text);
            ASSERT_NE(t, nullptr) << text;
            EXPECT_NEAR(t->x + surface.TextWidth(text) / 2, 0.5f, 1e-6) << text;
            EXPECT_NEAR(t->y, at * line(), 1e-6) << text;
        }
    }
    // A normal SU plot has two legend lines; excluded MTE bias and a zero deviation.
    plot.plotKind = "SU";
    plot.distributionName = "Normal";
    plot.standardDeviation = 0.00012;
    draw(1.63f);
    const auto texts = surface.textList();
    EXPECT_EQ(texts[texts.size() - 2], "Distribution: Normal");
    EXPECT_EQ(texts.back(), "Standard Deviation: 0.0001200 V"); // widened mask
    plot.plotKind = "Error";
    plot.showOffsets = true;
    plot.offsetScale = 1000;
    plot.offsetUnits = "mV";
    s.IncludeMTEBias = 0;
    draw(1.63f);
    EXPECT_TRUE(hasText("Standard Deviation: 0.1200 mV"));
    EXPECT_TRUE(hasText("MTE Bias Uncertainty Excluded"));
}

// The standard deviation is a derived figure: at least three decimals and four significant
// digits, from 1e-9 to 1e6 (the texts written out by hand), as a value in the centre units or as
// an offset in the offset units.
TEST_F(Renderer, StandardDeviationShowsFourSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {1e-9, "0.000000001000"},
        {2.5513e-8, "0.00000002551"},
        {0.0001276, "0.0001276"},
        {0.0010204, "0.001020"},
        {0.02551, "0.02551"},
        {0.5102, "0.5102"},
        {1, "1.000"},
        {12.3456, "12.346"},
        {1234.5678, "1,234.568"},
        {1e6, "1,000,000.000"},
    };
    for (const auto& [sd, text] : cases) {
        plot.standardDeviation = sd;
        plot.showOffsets = false;
        draw(1.63f);
        EXPECT_TRUE(hasText(std::string("Standard Deviation: ") + text + " V")) << sd;
        plot.standardDeviation = sd / 1000; // shown in mV
        plot.showOffsets = true;
        plot.offsetScale = 1000;
        plot.offsetUnits = "mV";
        draw(1.63f);
        EXPECT_TRUE(hasText(std::string("Standard Deviation: ") + text + " mV")) << sd;
        plot.offsetScale = 1;
        plot.offsetUnits = "V";
    }
}

// A range so narrow that its ends print alike with four decimals is shown with more.
TEST_F(Renderer, NarrowRangeEndsShowMoreDecimals) {
    plot.rangeMin = 10.000012;
    plot.rangeMax = 10.000034;
    plot.centreValue = 10.000023;
    draw(1.63f);
    EXPECT_TRUE(hasText("10.000012"));
    EXPECT_TRUE(hasText("10.000034"));
    EXPECT_TRUE(hasText("10.000023 V")) << "the centre text tells its figure";
}

TEST_F(Renderer, UnknownDistributionFailsOnceWithoutACurve) {
    plot.distributionName = "Gamma";
    draw(1.63f);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Unknown Distribution type: Gamma");
    EXPECT_EQ(ui.messages[0].title, "Subject Parameter Plot");
    EXPECT_EQ(ui.messages[0].style, msg::Critical);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(ui.busy);
    EXPECT_EQ(linesOfColour(kGrey), 0);
    EXPECT_TRUE(hasText("Standard Deviation: 0.2500 V"));
    ASSERT_GE(surface.lines.size(), 2u);
    EXPECT_EQ(surface.lines[0].x2, 1) << "the horizontal axis";
    EXPECT_EQ(surface.lines[1].y2, 1.63f) << "the vertical axis";
}

// The curve: pointCount - 1 grey segments two pixels wide through the densities divided by the
// scale factor; an exponential SU curve has 102 rows.
TEST_F(Renderer, CurveThroughEveryRow) {
    for (int i = 1; i <= 102; ++i) {
        curve[i][1] = static_cast<float>((i - 1) / 101.0);
        curve[i][2] = static_cast<float>(2000 * std::exp(-(i - 1) / 20.0));
    }
    float axisMax = 0, factor = 0, left = 0, right = 0;
    SetPlotScale(surface, "SU", 2000, axisMax, factor, left, right);
    ASSERT_EQ(factor, 1);
    DrawDistributionPlot(s, surface, "SU", curve, 102, axisMax, factor, marks, 0, 5, 0, 0, 5,
                         "Exponential", 1, true, 1, "V", "V");
    std::vector<test::SurfaceLine> grey;
    std::copy_if(surface.lines.begin(), surface.lines.end(), std::back_inserter(grey),
                 [](const auto& l) { return l.color == kGrey; });
    ASSERT_EQ(grey.size(), 101u);
    EXPECT_EQ(grey[0].x1, 0);
    EXPECT_EQ(grey[0].y1, 2000);
    EXPECT_EQ(grey[100].x2, 1);
    EXPECT_FLOAT_EQ(grey[100].y2, curve[102][2]);
    EXPECT_EQ(grey[0].width, 2);
    EXPECT_EQ(surface.ForeColor(), kGrey);
    EXPECT_EQ(surface.DrawWidth(), 2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(s.OperationFailed);

    // The same curve at a tenth of the density: shown times 10, over a factor of 0.01.
    for (int i = 1; i <= 102; ++i) {
        curve[i][2] /= 100000;
    }
    SetPlotScale(surface, "SU", 0.02f, axisMax, factor, left, right);
    ASSERT_FLOAT_EQ(factor, 0.01f);
    DrawDistributionPlot(s, surface, "SU", curve, 102, axisMax, factor, marks, 0, 5, 0, 0, 5,
                         "Exponential", 1, true, 1, "V", "V");
    EXPECT_FLOAT_EQ(surface.lines.back().y2, curve[102][2] / 0.01f);
    EXPECT_TRUE(hasText("Vertical Scale X 10") && hasText("-2"));
}

} // namespace
} // namespace vx
