// A nominal value typed in the tolerance offset worksheet while its SU tolerance and its MTE
// figure are given in "ppm" of the nominal: every figure the worksheet shows in ppm stays the
// figure it shows, and what it stands for follows the new nominal at once: the SU and MTE bias
// uncertainties, the uncertainty ratio, and after OK the main window, the printed summary, the
// data summary, the analysis saved and opened again and the risks, which are those of the same
// figures at 10 V. The figure typed before the nominal or after it alike, the MTE given as an
// error limit, an expanded uncertainty or a standard uncertainty.
#include "OffsetWindowTest.h"

#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "frame/plain/NumberText.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/SummaryFile.h"

#include "EventQueue.h"
#include "LocalNumber.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::Local;
using test::OffsetWindowTest;

std::string str(const QString& text) {
    return text.toStdString();
}

// How the MTE figure is given, what is typed and what the worksheet and the main window show
// for it (point texts).
struct MTEFigure {
    const char* name;
    bool uncertainty;     // "Error Containment Limits / Uncertainties"
    bool standard;        // u typed (else U, or the fixed part of the limit)
    const char* typed;    // in ppm
    const char* expanded; // the limit or U, as the worksheet's box shows it (ppm)
    const char* u;        // the MTE bias (standard) uncertainty box (ppm)
    const char* mainU;    // U (or the limit) and u in the main window, the reports, the file
    const char* mainStd;
};

// The SU tolerance typed, +-T ppm at 95 %: its bias uncertainty T / 1.959964 and the uncertainty
// ratio (T / 1.959964) / u (closed forms).
struct SUTolerance {
    const char* typed;
    const char* bias;
    const char* ratio;
};
const SUTolerance kTolerances[] = {{"2", "1.0204", "8 : 1"}, {"25", "12.7553", "100 : 1"}};

// 0.25 ppm at 95 %: u = 0.25 / 1.959964 = 0.12755 ppm; u typed 0.12755 gives
// U = 1.959964 x 0.12755 = 0.24999 ppm (a ratio 1.0002 times that of 0.25 ppm).
const MTEFigure kFigures[] = {
    {"limit", false, false, "0.25", "0.25", "0.1276", "0.25", nullptr},
    {"expanded uncertainty", true, false, "0.25", "0.25", "0.1276", "0.25", "0.1276"},
    {"standard uncertainty", true, true, "0.12755", "0.24999", "0.12755", "0.24999", "0.12755"},
};

class WorksheetNominalPpmTest : public OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        AnalysisState& s = state();
        s.OffsetDisplayToleranceUnits = true;
        // An MTE limit other than the figure typed, so that the ratio shown must follow it.
        s.MTEFixedErrorLimit = 0.5;
        s.MTETotalErrorLimit = 0.5;
    }
    void pick(QComboBox* list, const char* unit) {
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->findText(QString::fromUtf8(unit)));
        leave();
        test::RunQueuedEvents();
    }
    // The SU tolerance in ppm and the MTE figure, typed in the open worksheet.
    void typeFigures(const MTEFigure& f) {
        pick(o->SUOffsetUnitsBox, "ppm");
        type(o->SUUpperFixedBox, su->typed);
        type(o->SULowerFixedBox, su->typed);
        pick(o->MTEOffsetUnitsBox, "ppm");
        if (f.uncertainty) {
            o->opt_MTETolerance[1]->click();
            type(f.standard ? o->txt_MTEBiasUncertainty : o->MTEOffsetBox, f.typed);
        } else {
            type(o->MTEFixedBox, f.typed);
        }
    }
    // The risks of the analysis as it stands, in %.
    std::pair<double, double> risks() {
        AnalysisState& s = state();
        s.AnalysisScope = "Both";
        s.InputsChanged = true;
        ValidateAndPrepare(s);
        EXPECT_FALSE(s.OperationFailed);
        double fa = -1, fr = -1;
        EXPECT_TRUE(ComputeRisks(s, s.SULowerLimit, s.SUUpperLimit, fa, fr));
        return {fa * 100, fr * 100};
    }
    std::vector<std::vector<std::string>> printedRows() {
        ReportDocument doc(std::make_shared<FixedTextMeasurer>());
        doc.StartDoc();
        PrintSummaryReport(doc, state());
        doc.EndDoc();
        std::vector<std::vector<std::string>> rows;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == ReportOp::Table) {
                rows.insert(rows.end(), op.table->rows.begin(), op.table->rows.end());
            }
        }
        return rows;
    }
    // The main window, the printed summary and the data summary show the figures typed.
    void expectReported(const MTEFigure& f) {
        activateMain();
        const std::string ppm = " ppm";
        const std::string tolerance = su->typed + ppm;
        EXPECT_EQ(str(w->UpperLimitBox->text()), tolerance);
        EXPECT_EQ(str(w->LowerLimitBox->text()), tolerance);
        EXPECT_EQ(str(w->MTEOffsetBox->text()), Local(f.mainU));
        if (f.mainStd) {
            EXPECT_EQ(str(w->MTEFixedOffsetBox->text()), Local(f.mainStd));
        }
        EXPECT_EQ(str(w->pnl_UncRatio->text()), su->ratio);
        const auto rows = printedRows();
        const auto has = [&rows](const std::string& label, const std::string& value) {
            for (const auto& r : rows) {
                if (r.size() >= 2 && r[0] == label && r[1] == value) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(has("Upper Tolerance Limit:", tolerance));
        EXPECT_TRUE(has("Lower Tolerance Limit:", tolerance));
        if (f.uncertainty) {
            EXPECT_TRUE(has("Expanded Uncertainty:", Local(f.mainU) + ppm)) << f.mainU;
            EXPECT_TRUE(has("Standard Uncertainty:", Local(f.mainStd) + ppm)) << f.mainStd;
        } else {
            EXPECT_TRUE(has("Tolerance Limit:", Local(f.mainU) + ppm)) << f.mainU;
        }
        const std::string summary = BuildSummaryText(state(), DateTimeFields{});
        EXPECT_NE(summary.find("Tolerance Offset\t" + Local(f.mainU) + "\r\n"), std::string::npos)
            << summary;
        EXPECT_NE(summary.find("Upper Tolerance Offset\t" + std::string(su->typed) + "\r\n"),
                  std::string::npos)
            << summary;
    }
    void expectWorksheet(const MTEFigure& f) {
        EXPECT_EQ(str(o->txt_SUBiasUncertainty->text()), Local(su->bias) + " ppm");
        EXPECT_EQ(str(o->MTEOffsetBox->text()), Local(f.expanded) + " ppm");
        EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), Local(f.u) + " ppm");
    }

    const SUTolerance* su = nullptr;
};

TEST_F(WorksheetNominalPpmTest, PpmFiguresStayWhenTheNominalIsTypedInTheWorksheet) {
    const char* nominals[] = {"100", "1000", "0.001", "1000010", "-100"};
    for (const SUTolerance& tolerance : kTolerances) {
        su = &tolerance;
        for (const MTEFigure& f : kFigures) {
            // The risks of the figures at 10 V, where no nominal is typed (+-2 ppm and 0.25 ppm
            // at 95 %: FA 0.5291 %, FR 0.6813 %, the figures, computed independently).
            std::pair<double, double> atTen;
            {
                SCOPED_TRACE(std::string(f.name) + ", +-" + su->typed + " ppm at 10 V");
                SetUp();
                openFromMain();
                ASSERT_NE(o, nullptr);
                typeFigures(f);
                o->mnu_OK_Click();
                ASSERT_FALSE(OffsetCalcLoaded());
                test::RunQueuedEvents();
                atTen = risks();
                if (!f.standard && su == &kTolerances[0]) {
                    EXPECT_NEAR(atTen.first, 0.5291, 0.00005);
                    EXPECT_NEAR(atTen.second, 0.6813, 0.00005);
                }
                TearDown();
            }
            const auto expectRisks = [&] {
                const auto [fa, fr] = risks();
                EXPECT_NEAR(fa, atTen.first, 1e-6 * atTen.first);
                EXPECT_NEAR(fr, atTen.second, 1e-6 * atTen.second);
            };
            for (const char* nominal : nominals) {
                for (const bool figureFirst : {true, false}) {
                    SCOPED_TRACE(std::string(f.name) + ", +-" + su->typed + " ppm, 10 V to " +
                                 nominal + " V, " +
                                 (figureFirst ? "figure first" : "nominal first"));
                    SetUp();
                    openFromMain();
                    ASSERT_NE(o, nullptr);
                    if (figureFirst) {
                        typeFigures(f);
                    }
                    type(o->txt_Mode, nominal);
                    if (!figureFirst) {
                        typeFigures(f);
                    }
                    AnalysisState& s = state();
                    ASSERT_EQ(s.SUMode, ParseNumber(nominal, kPointSeparators));
                    // At once: the boxes, both bias uncertainties and the ratio.
                    EXPECT_EQ(str(o->SUUpperOffsetBox->text()), su->typed + std::string(" ppm"));
                    expectWorksheet(f);
                    EXPECT_EQ(str(w->pnl_UncRatio->text()), su->ratio);

                    o->mnu_OK_Click();
                    ASSERT_FALSE(OffsetCalcLoaded());
                    test::RunQueuedEvents();
                    w->optOffsets[1]->click(); // the SU tolerance as offsets, in ppm
                    // Held in nominal units: the figures in ppm of the nominal now.
                    const double ppm = 1e-6 * std::fabs(s.SUMode);
                    const double tolerancePpm = ParseNumber(su->typed, kPointSeparators);
                    const double expanded = f.standard ? 1.959963985 * 0.12755 : 0.25;
                    EXPECT_NEAR(s.SUUpperOffset, tolerancePpm * ppm, 1e-12 * ppm);
                    EXPECT_NEAR(s.MTETotalErrorLimit, expanded * ppm, 1e-9 * ppm);
                    expectReported(f);
                    expectRisks();

                    const std::string file =
                        QDir(env.root()).filePath(QStringLiteral("nominal.qvz")).toStdString();
                    SaveAnalysisFile(s, file);
                    ASSERT_FALSE(s.OperationFailed);
                    OpenAnalysisFile(state(), file);
                    ASSERT_FALSE(state().OperationFailed);
                    activateMain();
                    test::RunQueuedEvents();
                    w->optOffsets[1]->click();
                    expectReported(f);
                    expectRisks();

                    // The worksheet opened again shows the figures typed.
                    openFromMain();
                    ASSERT_NE(o, nullptr);
                    expectWorksheet(f);
                    TearDown();
                }
            }
        }
    }
}

} // namespace
} // namespace vx
