// The report's plot pages on a recording plot surface: page layout, the renderer's arguments
// as the drawn legends and labels show them, the state the sections leave, and empty plots.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "frame/plain/NumberText.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"

#include "LocalNumber.h"
#include "PlotAnalysis.h"
#include "RecordingSurface.h"
#include "RecordingUi.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

using test::Local;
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
            t.s.ProcessUncertainty = 0.1; // a process error to plot
            t.s.IncludeMTEBias = 0;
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

// With the design margins, and with a left margin of 2.5 inches and a top margin of 1200 twips
// (the pictures moved with the left margin as far as they stay inside the right one; the MTE
// plot's place moved down with the top margin).
TEST(PlotPages, ParameterPageLayout) {
    struct Case {
        double left, top;
        double pictureX, measuringTop;
    };
    for (const Case& c :
         {Case{1260, 1080, 2622, 8280}, Case{3600, 1200, 12240 - 1080 - 6996, 8400}}) {
        SCOPED_TRACE(c.left);
        PlotPages p;
        p.doc.SetMargins(c.left, 1080, c.top, 770);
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
                EXPECT_GE(item.x, c.left);
                EXPECT_LE(item.x2, 12240 - 1080);
            }
        }
        ASSERT_EQ(pictures.size(), 2u);
        ASSERT_EQ(captions.size(), 2u);
        for (const ReportItem* picture : pictures) {
            EXPECT_EQ(picture->x, c.pictureX); // (12240 - 6996) / 2 with the design margins
            EXPECT_EQ(picture->x2 - picture->x, 6996);
            EXPECT_EQ(picture->y2 - picture->y, 6000);
        }
        // Each picture under its caption, the caption centred in 9360 twips from the margin (or
        // the body, when narrower), in 12 pt.
        EXPECT_EQ(captions[0]->font.size, 12);
        EXPECT_GT(pictures[0]->y, captions[0]->y2);
        EXPECT_GT(pictures[1]->y, captions[1]->y2);
        // The MTE caption's line starts at 8280 twips (with the design top margin), one line
        // feed above the caption row.
        const ReportOperation* y = p.nth(ReportOp::CurrentY, 0);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->values[0], c.measuringTop);
        const ReportOperation* x = p.nth(ReportOp::CurrentX, 0);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->values[0], c.left);
        EXPECT_EQ(captions[1]->y, c.measuringTop + 12 * 24); // one 12 pt line (fixed: 24 per pt)
        EXPECT_EQ(p.doc.FontSize(), 10);
        const std::vector<std::pair<double, double>> sizes = {{6996, 6000}, {6996, 6000}};
        EXPECT_EQ(p.picPlot.sizes, sizes);
    }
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
    on.s.ErrorSourceTable[7][3] = Local("0.3");
    on.s.ErrorSourceTable[7][4] = "1";
    on.s.ErrorSourceTable[7][6] = "10";
    on.s.MTEStandardUncertainty = 0.4;
    on.s.IncludeMTEBias = -1;
    on.page(PrintErrorPlotPage);
    EXPECT_TRUE(on.drew("Distribution: Student's t"));
    EXPECT_TRUE(on.drew(Local("Standard Deviation: 0.5000 V")));
    EXPECT_TRUE(on.drew("Degrees of Freedom: 77"));
    EXPECT_TRUE(on.drew("MTE Bias Uncertainty Included"));

    PlotPages off;
    off.s.IncludeMTEBias = 0;
    off.s.ProcessUncertainty = 0.2;
    off.s.ProcessEffectiveDf = 0;
    off.s.TotalEffectiveDf = 12;
    off.page(PrintErrorPlotPage);
    EXPECT_TRUE(off.drew("Distribution: Normal"));
    EXPECT_TRUE(off.drew(Local("Standard Deviation: 0.2000 V")));
    EXPECT_TRUE(off.drew("MTE Bias Uncertainty Excluded"));
}

// The printed plots show a standard deviation as the windows do, a derived figure with four
// significant digits: the MTE plot's 0.25 V / z(0.975) = 0.1276 V (the page's last picture), and
// the process error plot's from 1e-9 to 1e6 (texts by hand).
TEST(PlotPages, StandardDeviationsShowFourSignificantDigits) {
    PlotPages parameters;
    parameters.page(PrintParameterPlotPage);
    EXPECT_TRUE(parameters.drew(Local("Standard Deviation: 0.1276 V")));
    const std::pair<double, const char*> cases[] = {
        {1e-9, "0.000000001000"}, {0.0010204, "0.001020"},  {0.02583, "0.02583"},
        {0.5102, "0.5102"},       {1234.5678, "1,234.568"}, {1e6, "1,000,000.000"},
    };
    for (const auto& [sd, text] : cases) {
        PlotPages error;
        error.s.IncludeMTEBias = 0;
        error.s.ProcessUncertainty = sd;
        error.s.ErrorPlotReference = "Error";
        error.page(PrintErrorPlotPage);
        EXPECT_TRUE(error.drew(Local(std::string("Standard Deviation: ") + text + " V"))) << sd;
    }
}

TEST(PlotPages, MeasuringPlotLimitsRoundedWithTheirOwnMasks) {
    // Centre 10.0004 typed with 3 decimals: 10.000, shown with the three decimals typed (the
    // plot's "#,##0.0###" would hide two typed zeros as 10.0). SU offsets 0.04 and 0.0456 with
    // the masks "#,##0.00" and "#,##0.000" in V, so shown in mV (x 1000, exponent 3) with no
    // decimals: 40 and 46. The MTE's own limit 0.234567 with "#,##0.00000" in V, shown in ppm
    // of 10 V (x 100000, exponent 5) with no decimals: 23,457, as the main window shows it.
    struct Case {
        bool useSU;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {{true, "+40.0 mV", "-46.0 mV"},
                          {false, "+23,457.0 ppm", "-23,457.0 ppm"}};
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
        p.s.MTETotalErrorLimit = 0.234567;
        p.s.MTEFixedErrorLimit = 0.234567;
        p.s.MTEUpperLimit = 10.234967;
        p.s.MTELowerLimit = 9.765833;
        if (!c.useSU) {
            p.s.MTETotalFormat = "#,##0.00000";
        }
        p.s.SUOffsetUnits = "mV";
        p.s.SUOffsetScale = 1000;
        p.s.SUUnitsExponent = 3;
        p.s.MTEOffsetUnits = "ppm";
        p.s.MTEOffsetScale = 100000;
        p.s.MTEUnitsExponent = 5;
        p.s.MTEPlotShowLimits = false; // "Show Tolerances": the offsets
        p.s.MTEPlotUseSUTols = c.useSU;
        p.s.SUUpperOffsetText = "typed upper";
        p.s.MTEOffsetText = "typed limit";
        p.page(PrintMeasuringPlot);
        EXPECT_TRUE(p.drew(Local(c.upper))) << c.upper;
        EXPECT_TRUE(p.drew(Local(c.lower))) << c.lower;
        EXPECT_TRUE(p.drew(Local("10.000 V"))) << c.upper; // the centre as typed
        // The offset worksheet's remembered texts stay.
        EXPECT_EQ(p.s.SUUpperOffsetText, "typed upper");
        EXPECT_EQ(p.s.MTEOffsetText, "typed limit");
    }
}

// The process error plot's reference marks show the tolerance offsets as the main window shows
// them: the SU fixed parts typed 1.920830 and 0.50 (limit masks of six and two decimals) keep
// their zeros, and so does the MTE limit 0.250 under reference "MTE"; a mark tells its figure
// with one decimal at least, so the 2-sigma lines ("Error", s = 0.1) show 0.2.
TEST(PlotPages, ErrorPlotReferenceMarksKeepTheTypedDecimals) {
    struct Case {
        const char* reference;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {{"SU", "+1.920830 V", "-0.50 V"},
                          {"MTE", "+0.250 V", "-0.250 V"},
                          {"Error", "+0.2 V", "-0.2 V"}};
    for (const Case& c : cases) {
        PlotPages p;
        p.s.IncludeMTEBias = 0;
        p.s.ProcessUncertainty = 0.1;
        p.s.SUUpperOffset = 1.92083;
        p.s.SUUpperLimit = 11.92083;
        p.s.UpperLimitFormat = "#,##0.000000";
        p.s.SULowerOffset = 0.5;
        p.s.SULowerLimit = 9.5;
        p.s.LowerLimitFormat = "#,##0.00";
        p.s.MTETotalFormat = "#,##0.000";
        p.s.ErrorPlotReference = c.reference;
        p.page(PrintErrorPlotPage);
        EXPECT_TRUE(p.drew(Local(c.upper))) << c.reference << " " << c.upper;
        EXPECT_TRUE(p.drew(Local(c.lower))) << c.reference << " " << c.lower;
    }
}

// The SU plot page marks the limits the SU window marks: the MTE's under "Use MTE Tolerances",
// the SU tolerances when the MTE data fail their checks (an MTE % in-tolerance of 0) and so give
// no MTE limits.
TEST(PlotPages, SubjectPlotMarksTheMTELimitsOnlyOfMTEDataThatPass) {
    for (const double mtePct : {95.0, 0.0}) {
        PlotPages p;
        p.s.SUPlotShowLimits = false; // "Show Tolerances": the offsets
        p.s.SUPlotUseMTETols = true;
        p.s.MTEPctInTol = mtePct;
        p.page(PrintSubjectPlot);
        const bool mte = mtePct > 0;
        EXPECT_EQ(p.drew(Local("+0.25 V")), mte) << mtePct;
        EXPECT_EQ(p.drew(Local("+1.0 V")), !mte) << mtePct;
        EXPECT_TRUE(p.s.SUPlotUseMTETols) << "the analysis keeps its choice";
    }
}

// What the plot pages derive they derive on copies of the analysis: the saved analysis, the
// plot windows' navigation flags, the scope and flags of the engine, the curves and the error
// plot's reference and limits are as before the pages (an error plot referred to the SU limits
// of SU data that fail their checks falls back to 2-sigma limits in the drawing alone).
TEST(PlotPages, PagesChangeNothingOfTheAnalysis) {
    PlotPages p;
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AnalysisState& s = p.s;
    s.SUPctInTol = 0; // the SU data fail their check: the error plot falls back to 2 sigma
    s.ErrorPlotReference = "SU";
    s.ErrorPlotShowLimits = false;
    s.IncludeMTEBias = 0;
    s.ProcessUncertainty = 0.1;
    s.SampleMean[1] = 0.05;
    s.SUPlotRecompute = true;
    s.ErrorPlotFromSUPlot = true;
    s.PlotShowsMTE = false;
    s.AnalysisScope = "Both";
    s.SUModeFormat = "#,##0.00";
    s.SUUpperOffsetText = "typed upper";
    s.MTEOffsetText = "typed limit";
    const AnalysisState before = s;
    const auto saved = [&](const char* name) {
        const std::string path = folder.filePath(QLatin1String(name)).toStdString();
        SaveAnalysisFile(s, path);
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray file = saved("before.qvz");
    p.doc.StartDoc();
    PrintParameterPlotPage(p.doc, s);
    PrintErrorPlotPage(p.doc, s);
    p.doc.EndDoc();
    EXPECT_TRUE(p.ui.messages.empty()); // silent checks
    EXPECT_EQ(saved("after.qvz"), file);
    const std::pair<const char*, bool AnalysisState::*> flags[] = {
        {"SUPlotOpen", &AnalysisState::SUPlotOpen},
        {"PlotShowsSU", &AnalysisState::PlotShowsSU},
        {"MTEPlotOpen", &AnalysisState::MTEPlotOpen},
        {"PlotShowsMTE", &AnalysisState::PlotShowsMTE},
        {"SUPlotRecompute", &AnalysisState::SUPlotRecompute},
        {"ErrorPlotFromSUPlot", &AnalysisState::ErrorPlotFromSUPlot},
        {"InputsChanged", &AnalysisState::InputsChanged},
        {"SilentValidation", &AnalysisState::SilentValidation},
        {"OperationFailed", &AnalysisState::OperationFailed},
        {"ErrorPlotShowLimits", &AnalysisState::ErrorPlotShowLimits},
    };
    for (const auto& [name, flag] : flags) {
        EXPECT_EQ(s.*flag, before.*flag) << name;
    }
    const std::pair<const char*, std::string AnalysisState::*> texts[] = {
        {"AnalysisScope", &AnalysisState::AnalysisScope},
        {"ErrorPlotReference", &AnalysisState::ErrorPlotReference},
        {"SUModeFormat", &AnalysisState::SUModeFormat},
        {"SUUpperOffsetText", &AnalysisState::SUUpperOffsetText},
        {"MTEOffsetText", &AnalysisState::MTEOffsetText},
    };
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(s.*text, before.*text) << name;
    }
    EXPECT_EQ(s.SUCurvePeak, before.SUCurvePeak);
    EXPECT_EQ(s.MTECurvePeak, before.MTECurvePeak);
    EXPECT_EQ(s.ErrorCurvePeak, before.ErrorCurvePeak);
    EXPECT_EQ(s.SUPlotXMax, before.SUPlotXMax);
    EXPECT_EQ(s.ErrorPlotLowerRef, before.ErrorPlotLowerRef);
    // The error plot drawn all the same, with 2-sigma limits about the sample mean 0.05:
    // 0.05 -+ 2 x 0.1, labelled as offsets.
    EXPECT_TRUE(p.drew(Local("-0.2 V")) && p.drew(Local("+0.2 V")));
    // Events run after each plot's analysis (SU, MTE, error) and once more before the MTE
    // drawing (the SU plot, without a curve, is not drawn).
    EXPECT_EQ(p.yields, 4);
}

// A plot without a curve is left out, caption and all, and says nothing itself; a page none of
// whose plots has a curve has nothing to show (ReportSectionContentOf), one of whose plots has
// one has something.
TEST(PlotPages, PlotsWithoutACurveAreLeftOut) {
    PlotPages p;
    p.s = AnalysisState{}; // nothing entered: neither parameter has a curve
    p.s.ProcessUncertainty = 0;
    p.s.IncludeMTEBias = 0;
    p.doc.StartDoc();
    PrintParameterPlotPage(p.doc, p.s);
    PrintErrorPlotPage(p.doc, p.s);
    p.doc.EndDoc();
    EXPECT_TRUE(p.ui.messages.empty());
    EXPECT_EQ(p.nth(ReportOp::Picture, 0), nullptr);
    EXPECT_EQ(p.nth(ReportOp::Table, 0), nullptr);
    EXPECT_TRUE(p.picPlot.sizes.empty());
    const std::pair<ReportSectionKind, ReportSectionContent> none[] = {
        {ReportSectionKind::ParameterPlots, {false, false}},
        {ReportSectionKind::ErrorPlot, {false, false}},
        {ReportSectionKind::Summary, {true, true}},
    };
    for (const auto& [kind, content] : none) {
        const ReportSectionContent c = ReportSectionContentOf(kind, p.s);
        EXPECT_EQ(c.any, content.any) << static_cast<int>(kind);
        EXPECT_EQ(c.all, content.all) << static_cast<int>(kind);
    }

    PlotPages su;
    su.s.MTEPctInTol = 0; // the MTE data fail their check: no MTE curve
    const ReportSectionContent half =
        ReportSectionContentOf(ReportSectionKind::ParameterPlots, su.s);
    EXPECT_TRUE(half.any);
    EXPECT_FALSE(half.all);
    su.page(PrintParameterPlotPage);
    EXPECT_TRUE(su.ui.messages.empty());
    ASSERT_NE(su.nth(ReportOp::Table, 0), nullptr);
    EXPECT_EQ(su.nth(ReportOp::Table, 0)->table->rows[0][0], "Subject Parameter");
    EXPECT_EQ(su.nth(ReportOp::Table, 1), nullptr) << "no measuring parameter caption";
    EXPECT_NE(su.nth(ReportOp::Picture, 0), nullptr);
    EXPECT_EQ(su.nth(ReportOp::Picture, 1), nullptr);
}

// The range end texts the SU plot draws (centred on the axis' ends), as numbers (read in the
// program's separators, which the plot writes them in).
std::pair<double, double> DrawnRange(const PlotPages& p) {
    std::pair<double, double> range{0, 0};
    RecordingSurface& surface = const_cast<RecordingSurface&>(p.picPlot.surface);
    for (const test::SurfaceText& t : surface.texts) {
        surface.SetFontSize(t.size);
        const float centre = t.x + surface.TextWidth(t.text) / 2;
        if (t.y < 0 && std::fabs(centre) < 1e-4f) {
            range.first = ParseNumber(t.text);
        } else if (t.y < 0 && std::fabs(centre - 1) < 1e-4f) {
            range.second = ParseNumber(t.text);
        }
    }
    return range;
}

TEST(PlotPages, ZoomDoublesTheSURangeAboutTheMode) {
    PlotPages full;
    full.page(PrintSubjectPlot);
    PlotPages zoomed;
    zoomed.s.SUPlotRangeFactor = 2; // 50 %
    zoomed.page(PrintSubjectPlot);
    const auto [fullMin, fullMax] = DrawnRange(full);
    const auto [zoomedMin, zoomedMax] = DrawnRange(zoomed);
    ASSERT_GT(fullMax - 10, 0);
    // The drawn ends are rounded to four decimals: each within half of the last one, the full
    // range's doubled, 1.5e-4 in all.
    EXPECT_NEAR(zoomedMax - 10, 2 * (fullMax - 10), 1.5e-4 + 1e-12);
    EXPECT_NEAR(10 - zoomedMin, 2 * (10 - fullMin), 1.5e-4 + 1e-12);
}

} // namespace
} // namespace vx
