// The report's plot pages on a recording plot surface: page layout, the renderer's arguments
// as the drawn legends and labels show them, the state the sections leave, and empty plots.
#include "engine/AnalysisState.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"

#include "PlotAnalysis.h"
#include "RecordingSurface.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

using test::RecordingSurface;
using test::RecordingUi;

// The plot surface as a recording: every size asked for, and a picture naming the plot count.
class RecordingPlotSurface final : public ReportPlotSurface {
public:
    void SetSize(double w, double h) override {
        width = w;
        height = h;
        sizes.push_back({w, h});
        // The picture's pixels and its fonts at the report's 300 dots per inch.
        surface = RecordingSurface(1458, static_cast<float>(h * 300 / 1440), 300);
    }
    double Width() const override { return width; }
    double Height() const override { return height; }
    DrawingSurface& Surface() override { return surface; }
    std::shared_ptr<const ReportPicture> Picture() override {
        auto p = std::make_shared<ReportPicture>();
        p->png = "picture";
        p->width = width;
        p->height = height;
        return p;
    }

    double width = kReportPlotWidth;
    double height = 6000;
    std::vector<std::pair<double, double>> sizes;
    RecordingSurface surface{1458, 1250, 300};
};

// The plot analysis with its masks, the plots drawn into a document of its own.
struct PlotPages {
    PlotPages() : doc(std::make_shared<FixedTextMeasurer>()) {
        doc.SetMargins(1260, 1080, 1080, 770);
        reportPorts().yieldWithoutInput = [this] { ++yields; };
        SetReportPlotSurface(&picPlot);
        test::EnterPlotAnalysis(s);
        s.MTETotalFormat = "#,##0.00";
        s.UpperLimitFormat = "#,##0";
        s.LowerLimitFormat = "#,##0";
    }
    ~PlotPages() {
        SetReportPlotSurface(nullptr);
        ResetReportPorts();
    }
    void page(void (*builder)(ReportDocument&, AnalysisState&)) {
        doc.StartDoc();
        builder(doc, s);
        doc.EndDoc();
    }
    std::vector<std::string> drawn() const { return picPlot.surface.textList(); }
    bool drew(const std::string& text) const {
        const std::vector<std::string> all = drawn();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    const ReportOperation* nth(ReportOp op, int n) const {
        for (const ReportOperation& o : doc.Operations()) {
            if (o.op == op && n-- == 0) {
                return &o;
            }
        }
        return nullptr;
    }

    RecordingUi ui;
    AnalysisState s;
    ReportDocument doc;
    RecordingPlotSurface picPlot;
    int yields = 0;
};

// Wherever the page ends, a plot stays with its caption: the caption and the picture under it
// on one page, the picture inside the bottom margin.
TEST(PlotPages, EachPlotStaysWithItsCaptionWhereverThePageEnds) {
    struct Sweep {
        void (*builder)(ReportDocument&, AnalysisState&);
        double firstHeight;
        std::vector<std::string> captions;
    };
    const Sweep sweeps[] = {
        {PrintParameterPlotPage, 8500, {"Subject Parameter", "Measuring Parameter"}},
        {PrintErrorPlotPage, 14800, {"Measurement Process Error"}},
    };
    for (const Sweep& sweep : sweeps) {
        for (double height = sweep.firstHeight; height <= kLetterHeight; height += 250) {
            PlotPages t;
            t.doc.SetPageSize(kLetterWidth, height);
            t.page(sweep.builder);
            const std::string where = sweep.captions[0] + ", page height " + std::to_string(height);
            std::size_t found = 0;
            for (std::size_t p = 0; p < t.doc.Pages().size(); ++p) {
                const std::vector<ReportItem>& items = t.doc.Pages()[p].items;
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i].kind != ReportItem::Kind::Text ||
                        items[i].text != sweep.captions[found % sweep.captions.size()]) {
                        continue;
                    }
                    ++found;
                    // The picture placed next, on the same page, under the caption.
                    const auto picture = std::find_if(
                        items.begin() + std::ptrdiff_t(i), items.end(), [](const ReportItem& item) {
                            return item.kind == ReportItem::Kind::Picture;
                        });
                    ASSERT_NE(picture, items.end()) << where << ": " << items[i].text;
                    EXPECT_GE(picture->y, items[i].y) << where;
                    EXPECT_LE(picture->y2, height - 770) << where << ": " << items[i].text;
                }
            }
            EXPECT_EQ(found, sweep.captions.size()) << where;
        }
    }
}

// Every text of every plot on the plot pages, printed and exported, lies inside its picture
// with its full height and width (the title "Probability Density vs. Parameter Value" four
// lines above the curve's peak, the legend lines under the axis), and every caption row of a
// page lies inside the page's body: for the plots the windows title, a long-tailed SU plot
// with its physical limit, an MTE plot with degrees of freedom, a scaled vertical axis, a
// 200 % zoom and an error plot after a bias analysis.
TEST(PlotPages, EveryTextOfEveryPlotLiesWholeInsideItsPicture) {
    struct Case {
        const char* name;
        void (*enter)(AnalysisState&);
    };
    const Case cases[] = {
        {"normal plots", [](AnalysisState&) {}},
        {"lognormal SU, MTE with degrees of freedom, bias analysis",
         [](AnalysisState& s) {
             s.SUUpperLimit = 12;
             s.SUUpperOffset = 2;
             s.SUPhysLimit = 5;
             s.PhysLimitRequired = true;
             s.MTEDegreesOfFreedom = 12;
             s.BiasAnalysisDone = true;
             s.EstimatedDeviation = 0.01;
         }},
        {"scaled axis, 200 % zoom, MTE bias included",
         [](AnalysisState& s) {
             for (double* v : {&s.SUMode, &s.SUUpperLimit, &s.SULowerLimit, &s.MTENominal,
                               &s.MTEUpperLimit, &s.MTELowerLimit}) {
                 *v *= 1e-4;
             }
             s.SUUpperOffset = s.SULowerOffset = 1e-4;
             s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.25e-4;
             s.SUPlotRangeFactor = s.MTEPlotRangeFactor = s.ErrorPlotRangeFactor = 0.5;
             s.MTEStandardUncertainty = 0.125e-4;
             s.IncludeMTEBias = -1;
             s.SampleSize[1] = 5;
             s.SampleMean[1] = 10e-4;
         }},
    };
    using Builder = void (*)(ReportDocument&, AnalysisState&);
    const std::pair<const char*, Builder> pages[] = {
        {"parameter page", PrintParameterPlotPage},
        {"error page", PrintErrorPlotPage},
        {"exported parameter page", ExportParameterSection},
        {"exported error page", ExportErrorSection},
    };
    for (const Case& c : cases) {
        for (const auto& [pageName, builder] : pages) {
            SCOPED_TRACE(std::string(c.name) + ", " + pageName);
            PlotPages p;
            p.s.SUPlotTitle = "Probability Density vs. Parameter Value";
            p.s.MTEPlotTitle = "Probability Density vs. Measured Value";
            p.s.ErrorPlotTitle = "Probability Density vs. Measurement Error";
            p.s.ProcessUncertainty = 0.05;
            p.s.IncludeMTEBias = 0;
            c.enter(p.s);
            // Each plot's texts as drawn, checked before the next plot clears the surface.
            std::vector<std::string> outside;
            std::size_t plots = 0;
            const auto check = [&] {
                if (p.picPlot.surface.texts.empty()) {
                    return;
                }
                ++plots;
                for (const test::SurfaceText& text : p.picPlot.surface.textsOutside()) {
                    outside.push_back(text.text);
                }
            };
            p.doc.StartDoc();
            if (builder == PrintParameterPlotPage || builder == ExportParameterSection) {
                // The two plots of the page, one after the other on the one surface.
                const bool exported = builder == ExportParameterSection;
                (exported ? ExportSubjectPlot : PrintSubjectPlot)(p.doc, p.s);
                check();
                (exported ? ExportMeasuringPlot : PrintMeasuringPlot)(p.doc, p.s);
                check();
            } else {
                builder(p.doc, p.s);
                check();
            }
            p.doc.EndDoc();
            EXPECT_TRUE(p.ui.messages.empty());
            EXPECT_EQ(plots,
                      builder == PrintErrorPlotPage || builder == ExportErrorSection ? 1u : 2u);
            EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
            EXPECT_TRUE(p.drew(builder == PrintErrorPlotPage || builder == ExportErrorSection
                                   ? p.s.ErrorPlotTitle
                                   : p.s.MTEPlotTitle));
            // The captions on the page, inside its body (the page header and footer stand in
            // the margins).
            for (const ReportPage& page : p.doc.Pages()) {
                std::vector<std::string> furniture = SplitText(page.header, '|');
                for (const std::string& part : SplitText(page.footer, '|')) {
                    furniture.push_back(part);
                }
                for (const ReportItem& item : page.items) {
                    if (item.kind != ReportItem::Kind::Text ||
                        std::find(furniture.begin(), furniture.end(), item.text) !=
                            furniture.end()) {
                        continue;
                    }
                    EXPECT_GE(item.y, p.doc.MarginTop()) << item.text;
                    EXPECT_LE(item.y + p.doc.LineHeightOf(item.font.size, item.font.bold),
                              page.height - p.doc.MarginBottom())
                        << item.text;
                    EXPECT_GE(item.x, p.doc.MarginLeft()) << item.text;
                    EXPECT_LE(item.x2, page.width - p.doc.MarginRight()) << item.text;
                }
            }
        }
    }
}

TEST(PlotPages, ParameterPageLayout) {
    PlotPages p;
    p.page(PrintParameterPlotPage);
    EXPECT_TRUE(p.ui.messages.empty());
    ASSERT_EQ(p.doc.Pages().size(), 1u);
    const ReportPage& page = p.doc.Pages()[0];
    EXPECT_EQ(page.header, "Measurement Decision Risk Analysis||Parameter Bias Distributions");
    EXPECT_EQ(page.footer, "|- 1 -|");
    EXPECT_EQ(p.doc.HdrFontSize(), 9);
    EXPECT_TRUE(p.doc.HdrFontBold());

    std::vector<const ReportItem*> pictures;
    std::vector<const ReportItem*> captions;
    for (const ReportItem& item : page.items) {
        if (item.kind == ReportItem::Kind::Picture) {
            pictures.push_back(&item);
        } else if (item.text == "Subject Parameter" || item.text == "Measuring Parameter") {
            captions.push_back(&item);
        }
    }
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_EQ(captions.size(), 2u);
    for (const ReportItem* picture : pictures) {
        EXPECT_EQ(picture->x, 2622); // (12240 - 6996) / 2
        EXPECT_EQ(picture->x2 - picture->x, 6996);
        EXPECT_EQ(picture->y2 - picture->y, 6000);
    }
    // Each picture under its caption, the caption centred in 9360 twips from the margin, in 12 pt.
    EXPECT_EQ(captions[0]->font.size, 12);
    EXPECT_GT(pictures[0]->y, captions[0]->y2);
    EXPECT_GT(pictures[1]->y, captions[1]->y2);
    // The MTE caption's line starts at 8280 twips, one line feed above the caption row.
    const ReportOperation* y = p.nth(ReportOp::CurrentY, 0);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->values[0], 8280);
    const ReportOperation* x = p.nth(ReportOp::CurrentX, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->values[0], 1260);
    EXPECT_EQ(captions[1]->y, 8280 + 12 * 24); // one 12 pt line (fixed measurer: 24 per pt)
    EXPECT_EQ(p.doc.FontSize(), 10);
    const std::vector<std::pair<double, double>> sizes = {{6996, 6000}, {6996, 6000}};
    EXPECT_EQ(p.picPlot.sizes, sizes);
}

TEST(PlotPages, ErrorPageLayout) {
    PlotPages p;
    p.s.ProcessUncertainty = 0.1;
    p.s.IncludeMTEBias = 0;
    p.page(PrintErrorPlotPage);
    EXPECT_TRUE(p.ui.messages.empty());
    ASSERT_EQ(p.doc.Pages().size(), 1u);
    EXPECT_EQ(p.doc.Pages()[0].header,
              "Measurement Decision Risk Analysis||Measurement Process Error Distribution");
    const ReportOperation* breaks = p.nth(ReportOp::Text, 0);
    ASSERT_NE(breaks, nullptr);
    EXPECT_EQ(breaks->text, "\n\n");
    const ReportOperation* caption = p.nth(ReportOp::Table, 0);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "^9360;");
    EXPECT_EQ(caption->table->rows,
              (std::vector<std::vector<std::string>>{{"Measurement Process Error"}}));
    const ReportOperation* picture = p.nth(ReportOp::Picture, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->values, (std::vector<double>{2622, 1080 + 3 * 12 * 24, 6996, 12000}));
    EXPECT_TRUE(p.s.ErrorPlotShowLimits);
    EXPECT_EQ(p.s.SUModeFormat, "#,##0");
}

TEST(PlotPages, DistributionNameByDegreesOfFreedom) {
    struct Case {
        double df;
        const char* name;
    };
    const Case cases[] = {
        {0, "Normal"}, {5000, "Normal"}, {10, "Student's t"}, {4999.9, "Student's t"}};
    for (const Case& c : cases) {
        PlotPages mte;
        mte.s.MTEDegreesOfFreedom = c.df;
        mte.page(PrintParameterPlotPage);
        EXPECT_DOUBLE_EQ(mte.s.MTEPlotDf, c.df);
        EXPECT_TRUE(mte.drew(std::string("Distribution: ") + c.name)) << c.df;

        PlotPages error;
        error.s.IncludeMTEBias = 0;
        error.s.ProcessUncertainty = 0.1;
        error.s.ProcessEffectiveDf = c.df;
        error.page(PrintErrorPlotPage);
        EXPECT_TRUE(error.drew(std::string("Distribution: ") + c.name)) << c.df;
    }
}

TEST(PlotPages, ErrorPlotSpreadByMteBiasOption) {
    // SU Random 0.3 V with 10 degrees of freedom and the MTE standard uncertainty 0.4 V
    // (infinite): combined sqrt(0.09 + 0.16) = 0.5, Welch-Satterthwaite 0.5^4 / (0.3^4 / 10)
    // = 77.2.
    PlotPages on;
    on.s.ErrorSourceTable[7][3] = "0.3";
    on.s.ErrorSourceTable[7][4] = "1";
    on.s.ErrorSourceTable[7][6] = "10";
    on.s.MTEStandardUncertainty = 0.4;
    on.s.IncludeMTEBias = -1;
    on.page(PrintErrorPlotPage);
    EXPECT_TRUE(on.drew("Distribution: Student's t"));
    EXPECT_TRUE(on.drew("Standard Deviation: 0.500 V"));
    EXPECT_TRUE(on.drew("Degrees of Freedom: 77"));
    EXPECT_TRUE(on.drew("MTE Bias Uncertainty Included"));

    PlotPages off;
    off.s.IncludeMTEBias = 0;
    off.s.ProcessUncertainty = 0.2;
    off.s.ProcessEffectiveDf = 0;
    off.s.TotalEffectiveDf = 12;
    off.page(PrintErrorPlotPage);
    EXPECT_TRUE(off.drew("Distribution: Normal"));
    EXPECT_TRUE(off.drew("Standard Deviation: 0.200 V"));
    EXPECT_TRUE(off.drew("MTE Bias Uncertainty Excluded"));
}

TEST(PlotPages, MeasuringPlotLimitsRoundedWithTheirOwnMasks) {
    // Centre 10.0004 typed with 3 decimals: 10.000. SU offsets 0.04 and 0.0456 with the masks
    // "#,##0.00" and "#,##0.000": 0.04 and 0.046, shown in mV (x 1000). The MTE's own limit
    // 0.2345 with "#,##0.00": 0.23, in ppm of 10 V (x 100000).
    struct Case {
        bool useSU;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {{true, "+40.0 mV", "-46.0 mV"},
                          {false, "+23,000.0 ppm", "-23,000.0 ppm"}};
    for (const Case& c : cases) {
        PlotPages p;
        p.s.SUMode = 10.0004;
        p.s.ModeDecimals = 3;
        p.s.SUUpperLimit = 10.0404;
        p.s.SULowerLimit = 9.9548;
        p.s.SUUpperOffset = 0.04;
        p.s.SULowerOffset = 0.0456;
        p.s.UpperLimitFormat = "#,##0.00";
        p.s.LowerLimitFormat = "#,##0.000";
        p.s.MTETotalFormat = "#,##0.0"; // the MTE mask would show the SU offset 0.04 as 0.0
        p.s.MTENominal = 10.0004;
        p.s.MTETotalErrorLimit = 0.2345;
        p.s.MTEFixedErrorLimit = 0.2345;
        p.s.MTEUpperLimit = 10.2349;
        p.s.MTELowerLimit = 9.7659;
        if (!c.useSU) {
            p.s.MTETotalFormat = "#,##0.00";
        }
        p.s.SUOffsetUnits = "mV";
        p.s.SUOffsetScale = 1000;
        p.s.MTEOffsetUnits = "ppm";
        p.s.MTEOffsetScale = 100000;
        p.s.MTEPlotShowLimits = true;
        p.s.MTEPlotUseSUTols = c.useSU;
        p.s.SUUpperOffsetText = "typed upper";
        p.s.MTEOffsetText = "typed limit";
        p.page(PrintMeasuringPlot);
        EXPECT_TRUE(p.drew(c.upper)) << c.upper;
        EXPECT_TRUE(p.drew(c.lower)) << c.lower;
        EXPECT_TRUE(p.drew("10.0 V")) << c.upper; // the centre as the plot shows it
        EXPECT_EQ(p.s.AnalysisScope, c.useSU ? "Both" : "MTE");
        // The offset worksheet's remembered texts stay.
        EXPECT_EQ(p.s.SUUpperOffsetText, "typed upper");
        EXPECT_EQ(p.s.MTEOffsetText, "typed limit");
    }
}

TEST(PlotPages, SectionsLeaveTheNavigationFlagsOfThePlotWindows) {
    PlotPages p;
    p.s.SUPlotRecompute = true;
    p.s.ErrorPlotFromSUPlot = true;
    p.doc.StartDoc();
    PrintSubjectPlot(p.doc, p.s);
    EXPECT_TRUE(p.s.SUPlotOpen && p.s.PlotShowsSU);
    EXPECT_FALSE(p.s.SUPlotRecompute || p.s.MTEPlotOpen || p.s.PlotShowsMTE ||
                 p.s.ErrorPlotFromSUPlot);
    EXPECT_EQ(p.s.AnalysisScope, "SU");
    p.s.SUPlotRecompute = true;
    PrintMeasuringPlot(p.doc, p.s);
    EXPECT_TRUE(p.s.MTEPlotOpen && p.s.PlotShowsMTE && p.s.PlotShowsSU);
    EXPECT_FALSE(p.s.SUPlotRecompute || p.s.SUPlotOpen || p.s.ErrorPlotFromSUPlot);
    p.doc.EndDoc();
    EXPECT_FALSE(p.s.SilentValidation);
    EXPECT_FALSE(p.s.OperationFailed);
    // Validation after each check (SU, MTE) and once more before the SU and MTE drawings.
    EXPECT_EQ(p.yields, 4);
}

TEST(PlotPages, InvalidSUDataFallBackToTwoSigmaLimits) {
    PlotPages p;
    p.s.SUPctInTol = 0; // no SU in-tolerance: the SU data fail their check
    p.s.ErrorPlotReference = "SU";
    p.s.ErrorPlotShowLimits = false;
    p.s.IncludeMTEBias = 0;
    p.s.ProcessUncertainty = 0.1;
    p.s.SampleMean[1] = 0.05;
    p.page(PrintErrorPlotPage);
    EXPECT_TRUE(p.ui.messages.empty()); // silent checks
    EXPECT_EQ(p.s.ErrorPlotReference, "Error");
    EXPECT_TRUE(p.s.ErrorPlotShowLimits);
    EXPECT_NEAR(p.s.ErrorPlotLowerRef, 0.05 - 0.2, 1e-12);
    EXPECT_NEAR(p.s.ErrorPlotUpperRef, 0.05 + 0.2, 1e-12);
    EXPECT_FALSE(p.s.OperationFailed);
    EXPECT_NE(p.nth(ReportOp::Picture, 0), nullptr);
}

TEST(PlotPages, EmptyCurvesShowTheMessageOncePerPlotAndKeepTheirPlace) {
    PlotPages p;
    p.s = AnalysisState{}; // nothing entered: neither parameter has a curve
    p.s.ProcessUncertainty = 0;
    p.s.IncludeMTEBias = 0;
    p.doc.StartDoc();
    PrintParameterPlotPage(p.doc, p.s);
    PrintErrorPlotPage(p.doc, p.s);
    p.doc.EndDoc();
    ASSERT_EQ(p.ui.messages.size(), 3u);
    for (const test::MessageRecord& m : p.ui.messages) {
        EXPECT_EQ(m.text, "No Data to Plot.");
        EXPECT_EQ(m.title, "No Data");
        EXPECT_EQ(m.style, msg::Information);
    }
    EXPECT_TRUE(p.picPlot.sizes.empty()); // nothing drawn: the surface keeps its height
    for (int n = 0; n < 3; ++n) {
        const ReportOperation* picture = p.nth(ReportOp::Picture, n);
        ASSERT_NE(picture, nullptr) << n;
        EXPECT_EQ(picture->values[2], 6996);
        EXPECT_EQ(picture->values[3], 6000);
    }
    EXPECT_EQ(p.nth(ReportOp::Table, 2)->table->rows[0][0], "Measurement Process Error");
    EXPECT_TRUE(p.picPlot.surface.texts.empty());
}

TEST(PlotPages, ZoomHalvesTheSURangeAboutTheMode) {
    PlotPages full;
    full.page(PrintParameterPlotPage);
    PlotPages zoomed;
    zoomed.s.SUPlotRangeFactor = 0.5; // 200 %
    zoomed.page(PrintParameterPlotPage);
    const double halfWidth = full.s.SUPlotXMax - full.s.SUMode;
    ASSERT_GT(halfWidth, 0);
    EXPECT_NEAR(zoomed.s.SUPlotXMax - 10, halfWidth / 2, 1e-9 * halfWidth);
    EXPECT_NEAR(10 - zoomed.s.SUPlotXMin, (full.s.SUMode - full.s.SUPlotXMin) / 2,
                1e-9 * halfWidth);
}

} // namespace
} // namespace vx
