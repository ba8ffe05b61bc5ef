// The decision risk plot window: its texts per variable, the range keys, a sweep, No Data,
// Cancel, the % check, the baseline texts and a run from the main window's menu.
#include "plots/ui/GuardPlot.h"

#include "CommaLocale.h"
#include "KeyPress.h"
#include "LocalNumber.h"
#include "PlotWindowTestSupport.h"
#include "ToolOutput.h"

#include "engine/BaselineRisks.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/ui/PrinterChooser.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/BaselineAnalysis.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace vx::test {
namespace {

class GuardPlotWindow : public PlotWindowFixture {
protected:
    void SetUp() override {
        PlotWindowFixture::SetUp();
        ui.qt().registerWindow(
            "GuardPlot", [] { ShowGuardPlot(); }, [] { UnloadGuardPlot(); });
        AnalysisState& s = state();
        s.AnalysisScope = "Both";
        ValidateAndPrepare(s);
        ASSERT_FALSE(s.OperationFailed);
        ready();
    }
    void TearDown() override {
        UnloadGuardPlot();
        PlotWindowFixture::TearDown();
    }

    // Loads the window for the variable and shows it (without waiting).
    GuardPlot* open(const char* variable) {
        state().RiskPlotVariable = variable;
        auto* w = LoadWindowInstance<GuardPlot>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Types over a box's text as the user does (the focus put there, its text replaced).
    static void type(QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(test::Local(text)));
    }

    static void enterRange(GuardPlot* w, const char* from, const char* to) {
        type(w->LowerLimitBox, from);
        type(w->UpperLimitBox, to);
    }

    static bool outputsEnabled(const GuardPlot* w) {
        return w->mnu_CopyData->isEnabled() && w->mnu_CopyGraph->isEnabled() &&
               w->mnu_PrintGraph->isEnabled();
    }
};

TEST_F(GuardPlotWindow, TextsAndPanelsPerVariable) {
    struct Case {
        const char* variable;
        int specMode;
        int convention;
        const char* caption;
        const char* header;
        const char* rangeHeader;
        const char* falseAccept;
        bool include;
    };
    const Case cases[] = {
        {"Guardbands", 0, 0, "Risk vs. Guardband Multiplier",
         "Decision Risk vs. Guardband Multiplier", "  Plot Guardband Multiplier",
         "False Accept Risk (Consumer Option)", false},
        {"kFactors", 0, 1, "Risk vs. k-Factor Multiplier", "Decision Risk vs. k-Factor Multiplier",
         "  Plot k-Factor Multiplier", "False Accept Risk (Producer Option)", false},
        {"SUPctInTol", 0, 0, "Risk vs. Parameter Percent In-Tolerance",
         "Decision Risk vs. Subject Parameter Percent In-Tolerance", "  Plot Percent In-Tolerance",
         "False Accept Risk (Consumer Option)", true},
        {"MTEPctInTol", 1, 1, "Risk vs. Parameter Confidence Level",
         "Decision Risk vs. Measuring Parameter Confidence Level (%)", "  Plot Confidence Level",
         "False Accept Risk (Producer Option)", true},
        {"Veltrax", 0, 0, "Risk vs. Baseline Accuracy Ratio",
         "Decision Risk vs. Baseline Accuracy Ratio", "  Plot Accuracy Ratio",
         "False Accept Risk (Consumer Option)", false},
    };
    for (const Case& c : cases) {
        state().MTESpecMode = c.specMode;
        state().FalseAcceptConvention = c.convention;
        GuardPlot* w = open(c.variable);
        EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(w->pnl_Header->text().toStdString(), c.header);
        EXPECT_EQ(w->pnl_PlotPointsHdr->text().toStdString(), c.rangeHeader);
        EXPECT_EQ(w->Opt_FalseAccept->text().toStdString(), c.falseAccept);
        EXPECT_EQ(w->pnl_Include->isVisible(), c.include) << c.variable;
        EXPECT_EQ(w->optShowPct->isVisible(), c.include) << c.variable;
        EXPECT_EQ(w->txt_SUPctInTol->isVisible(), std::string(c.variable) == "Veltrax");
        EXPECT_TRUE(w->Opt_Both->isChecked());
        EXPECT_FALSE(w->Graph1->isVisible());
        EXPECT_FALSE(outputsEnabled(w));
        EXPECT_TRUE(w->LowerLimitBox->text().isEmpty());
        w->Opt_FalseReject->setChecked(true);
        EXPECT_EQ(w->pnl_Header->text().toStdString(),
                  "False Reject Risk " + std::string(c.header).substr(14));
        w->mnu_Help_Click();
        w->mnu_Exit_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(GuardPlotIfLoaded(), nullptr);
    }
    ASSERT_EQ(ui.helpCalls.size(), 5U);
    EXPECT_EQ(ui.helpCalls[1].context, 1090);
    EXPECT_EQ(ui.helpCalls[3].context, 27);
    EXPECT_EQ(ui.helpCalls[4].context, 44);
}

TEST_F(GuardPlotWindow, EnterSweepsOnceEscapeRestoresAndEditingDisablesTheOutputs) {
    GuardPlot* w = open("Guardbands");
    w->LowerLimitBox->setFocus();
    QTest::keyClicks(w->LowerLimitBox, test::Local(QStringLiteral("0.9")));
    QTest::keyClick(w->LowerLimitBox, Qt::Key_Return); // To empty: the focus moves there
    EXPECT_TRUE(w->UpperLimitBox->hasFocus());
    EXPECT_EQ(state().RiskPlotPointCount, 0);
    QTest::keyClicks(w->UpperLimitBox, test::Local(QStringLiteral("1.2")));
    const int yields = ui.yields;
    QTest::keyClick(w->UpperLimitBox, Qt::Key_Return);
    EXPECT_EQ(ui.yields - yields, 32); // one sweep: the panel's yield and one per point
    EXPECT_EQ(state().RiskPlotPointCount, 31);
    EXPECT_EQ(w->NumberPointsBox->text(), QStringLiteral("31"));
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("0.9")));
    EXPECT_EQ(state().RiskPlotLowerText, test::Local("0.9"));
    EXPECT_EQ(state().RiskPlotUpperText, test::Local("1.2"));
    EXPECT_FALSE(state().RiskPlotStale);
    EXPECT_NEAR(state().RiskPlotFalseAccept[1], 0.3155, 6e-5);
    EXPECT_TRUE(w->Graph1->isVisible());
    EXPECT_FALSE(w->MessagePanel->isVisible());
    EXPECT_TRUE(outputsEnabled(w));
    EXPECT_TRUE(ui.messages.empty());

    // The chart as an image.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("risk.png"));
    ASSERT_TRUE(w->Graph1->grab().save(png));
    EXPECT_GT(QFileInfo(png).size(), 1000);

    // Escape puts back the text the box had when it took the focus.
    w->LowerLimitBox->setFocus();
    QTest::keyClicks(w->LowerLimitBox, QStringLiteral("xyz"));
    EXPECT_FALSE(outputsEnabled(w));
    QTest::keyClick(w->LowerLimitBox, Qt::Key_Escape);
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("0.9")));
    EXPECT_TRUE(w->isVisible());
}

// A sweep that drops its first points moves From past them and shows it with one decimal more
// than typed; the next sweep and the chart start from the value swept, not from the number its
// text reads as, also after Escape put that text back over an edit. The points dropped are ones
// that have no risk at all: below a single-sided limit with no physical limit, no SU distribution
// is 50 % or less in tolerance (each such point says so as its statistics are derived). A point
// dropped only for the sign of a risk that is 0 to within its rounding would not do: which way
// that rounding falls is no behaviour of the sweep.
TEST_F(GuardPlotWindow, AMovedFromIsTheValueSweptNotItsText) {
    AnalysisState& s = state();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.SULowerLimit = 0;
    s.SULowerOffset = 0;
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    ASSERT_FALSE(s.OperationFailed);
    ready();
    GuardPlot* w = open("SUPctInTol");
    enterRange(w, "40", "99.9"); // step 59.9 / 30 = 1.99666...: 40 to 49.98333... dropped
    w->CmdPlotGraph->click();
    ASSERT_EQ(ui.messages.size(), 7U);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ui.messages[i].title, "Subject Parameter % In-Tolerance");
    }
    EXPECT_EQ(ui.messages[6].title, "Automatic Plot Modifications");
    ASSERT_EQ(state().RiskPlotPointCount, 25);
    // The seventh point of the range, 40 + 6 x 59.9 / 30 = 51.98.
    const double moved = 51.98;
    EXPECT_NEAR(state().RiskPlotX[1], moved, 1e-15 * moved);
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("52.0")));
    const auto chartFrom = [w] {
        QValueAxis* x = nullptr;
        for (QAbstractAxis* a : w->Graph1->chart()->axes(Qt::Horizontal)) {
            x = qobject_cast<QValueAxis*>(a);
        }
        return x ? x->min() : -1.0;
    };
    EXPECT_NEAR(chartFrom(), moved, 1e-15 * moved);

    for (const bool escaped : {false, true}) {
        SCOPED_TRACE(escaped ? "after Escape" : "as swept");
        if (escaped) {
            type(w->LowerLimitBox, "xyz");
            QTest::keyClick(w->LowerLimitBox, Qt::Key_Escape);
            ASSERT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("52.0")));
            w->Opt_FalseAccept->click(); // the stored curve drawn again over the boxes' range
            EXPECT_NEAR(chartFrom(), moved, 1e-15 * moved);
            w->Opt_Both->click();
        }
        ui.messages.clear();
        w->CmdPlotGraph->click();
        EXPECT_TRUE(ui.messages.empty());
        ASSERT_EQ(state().RiskPlotPointCount, 31);
        EXPECT_NEAR(state().RiskPlotX[1], moved, 1e-15 * moved);
        // moved + (99.9 - moved) / 30 = 53.5773333..., as written.
        EXPECT_NEAR(state().RiskPlotX[2], 53.5773333, 1e-15 * 53.6);
    }
}

TEST_F(GuardPlotWindow, NoDataCancelAndRangeChecks) {
    GuardPlot* w = open("kFactors");
    enterRange(w, "8", "20");
    w->CmdPlotGraph->click();
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "No Data to Plot.");
    EXPECT_EQ(ui.messages[0].title, "No Data");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    EXPECT_EQ(w->LowerLimitBox->text(), QStringLiteral("8"));
    EXPECT_FALSE(outputsEnabled(w));
    EXPECT_FALSE(w->Graph1->isVisible());

    // Cancel at the first yield of the points: nothing stored or drawn.
    enterRange(w, "-1", "1");
    w->CmdPlotGraph->click();
    ASSERT_TRUE(w->Graph1->isVisible());
    const double mteU = state().MTEStandardUncertainty;
    ui.onYield = [w] {
        if (w->MessagePanel->isVisible() && w->MessageBox1->value() > 0) {
            w->CmdCancelPlot->click();
        }
    };
    w->CmdPlotGraph->click();
    ui.onYield = nullptr;
    EXPECT_EQ(state().RiskPlotPointCount, 0);
    EXPECT_FALSE(w->Graph1->isVisible());
    EXPECT_FALSE(w->MessagePanel->isVisible());
    EXPECT_EQ(state().MTEStandardUncertainty, mteU);

    // Close while a sweep runs: the sweep stops, then the window goes.
    ui.onYield = [w] { w->mnu_Exit_Click(); };
    w->CmdPlotGraph->click();
    ui.onYield = nullptr;
    EXPECT_EQ(state().RiskPlotPointCount, 0);
    EXPECT_EQ(GuardPlotIfLoaded(), nullptr);

    // The % plots refuse 100 % and put back the text the box had.
    w = open("SUPctInTol");
    ui.messages.clear();
    type(w->UpperLimitBox, "99");
    type(w->LowerLimitBox, "80");
    w->UpperLimitBox->setFocus();
    type(w->LowerLimitBox, "100");
    w->CmdPlotGraph->click();
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "Percent in-tolerance must be less than 100%.");
    EXPECT_EQ(ui.messages[0].title, "Illegal Input");
    EXPECT_EQ(w->LowerLimitBox->text(), QStringLiteral("80"));
    EXPECT_EQ(state().RiskPlotPointCount, 0);
}

TEST_F(GuardPlotWindow, PercentSweepsLeaveTheAnalysisAndShowTheUncertainty) {
    const AnalysisState before = state();
    GuardPlot* w = open("SUPctInTol");
    enterRange(w, "80", "99");
    w->optShowSigma->setChecked(true);
    w->CmdPlotGraph->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    // Sigma axis: the SU standard deviation of 99 % in-tolerance, 1 / 2.5758293.
    EXPECT_NEAR(state().RiskPlotX[31], 1 / 2.5758293, 1e-7);
    EXPECT_EQ(state().SUBiasStdDev, before.SUBiasStdDev);
    EXPECT_EQ(state().SUDistributionCase, before.SUDistributionCase);
    EXPECT_EQ(state().TestUncertainty, before.TestUncertainty);
    EXPECT_EQ(w->pnl_ProcessUncertainty->text(),
              test::Local(QStringLiteral("Measurement Uncertainty:  0.1276 V")));
    w->mnu_Exit_Click();

    w = open("MTEPctInTol");
    enterRange(w, "80", "99");
    w->CmdPlotGraph->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    EXPECT_EQ(state().RiskPlotX[1], 80);
    EXPECT_EQ(state().MTEStandardUncertainty, before.MTEStandardUncertainty);
    EXPECT_EQ(state().MTECoverageFactor, before.MTECoverageFactor);
    EXPECT_TRUE(w->pnl_ProcessUncertainty->text().startsWith(
        test::Local(QStringLiteral("Subject Parameter Standard Uncertainty:  0.5102 V\n"))));
}

// Ticking Guardbands plots the curve again over the range the boxes hold; before a range is
// typed there is no curve to plot again and nothing to say about a range (it said "Must be
// greater than zero."). The guardbands 0.9 included then narrow the acceptance limits.
TEST_F(GuardPlotWindow, GuardbandsTickedBeforeARangeSaysNothing) {
    state().UpperGuardbandMultiplier = state().LowerGuardbandMultiplier = 0.9;
    GuardPlot* w = open("SUPctInTol");
    w->chk_IncludeGuardbands->click();
    EXPECT_TRUE(ui.messages.empty())
        << ui.messages.front().title << ": " << ui.messages.front().text;
    EXPECT_EQ(state().RiskPlotPointCount, 0);
    enterRange(w, "80", "99");
    w->chk_IncludeGuardbands->click(); // off: the curve without guardbands
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    const double withoutGuardbands = state().RiskPlotFalseAccept[31];
    w->chk_IncludeGuardbands->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    EXPECT_LT(state().RiskPlotFalseAccept[31], withoutGuardbands);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GuardPlotWindow, AccuracyRatioPlotCopiesTheBaselineTexts) {
    ShowBaselineAnalysis();
    BaselineAnalysis* baseline = BaselineAnalysisInstance();
    // Typed over both boxes' texts with the focus left where it is: the baseline window's own
    // leave of a box (its checks and rewriting) is not what this test is about.
    for (const auto& [name, text] :
         {std::pair{"BaselinePctInTol2", "72.00"}, std::pair{"BaselinePctInTol1", "85"}}) {
        auto* box = baseline->findChild<QLineEdit*>(QLatin1String(name));
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(test::Local(text)));
    }
    GuardPlot* w = open("Veltrax");
    EXPECT_EQ(w->txt_SUPctInTol->text(), test::Local(QStringLiteral("72.00")));
    EXPECT_EQ(w->txt_MTEPctInTol->text(), QStringLiteral("85"));
    enterRange(w, "1", "4");
    w->CmdPlotGraph->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    EXPECT_NEAR(state().RiskPlotFalseReject[31], 3.754, 6e-4);
    w->mnu_Exit_Click();
    UnloadBaselineAnalysis();
}

TEST_F(GuardPlotWindow, OneRunFromTheMainWindowMenu) {
    int points = -1;
    QTimer::singleShot(0, &context, [this, &points] {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, &points, poll] {
            GuardPlot* w = GuardPlotIfLoaded();
            if (!w || !w->isVisible()) {
                QTimer::singleShot(1, &context, *poll);
                return;
            }
            enterRange(w, "80", "99");
            w->CmdPlotGraph->click();
            points = state().RiskPlotPointCount;
            w->mnu_Exit_Click();
            *poll = nullptr;
        };
        (*poll)();
    });
    ASSERT_TRUE(main->RunCommand(QStringLiteral("mnu_Plot_Risk(2)")));
    EXPECT_EQ(points, 31);
    EXPECT_EQ(state().RiskPlotVariable, "MTEPctInTol");
    EXPECT_EQ(ui.windowsShown.back(), "GuardPlot");
}

TEST_F(GuardPlotWindow, OutputCommandsActOnlyOnAStoredCurve) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    int chooserCalls = 0;
    SetPrinterChooser([&](QPrinter& printer, int& copies) {
        ++chooserCalls;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        copies = 1;
        return true;
    });
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));

    // Nothing stored: the commands leave the clipboard and the printer alone, enabled or not.
    GuardPlot* w = open("Guardbands");
    for (QAction* a : {w->mnu_CopyData, w->mnu_CopyGraph, w->mnu_PrintGraph}) {
        a->setEnabled(true);
        a->trigger();
    }
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    enterRange(w, "0.9", "1.2");
    EXPECT_FALSE(outputsEnabled(w));
    w->CmdPlotGraph->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    EXPECT_TRUE(outputsEnabled(w));

    w->mnu_CopyData->trigger();
    const QString text = clipboard->text();
    EXPECT_TRUE(text.startsWith(test::Local(QStringLiteral(
        "Guardband Multiplier\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk\r\n"
        ".900\t0.3155"))));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1 + 31 + 2);

    w->mnu_CopyGraph->trigger();
    EXPECT_FALSE(clipboard->image().isNull());
    EXPECT_TRUE(clipboard->text().isEmpty());

    w->mnu_PrintGraph->trigger();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The printed page carries the plot's heading as the window shows it.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString printed =
            ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
        EXPECT_FALSE(w->pnl_Header->text().isEmpty());
        EXPECT_TRUE(printed.contains(w->pnl_Header->text())) << printed.toStdString();
    }

    // Editing a range box disables them; the next sweep enables them again.
    type(w->UpperLimitBox, "1.3");
    EXPECT_FALSE(outputsEnabled(w));
    w->CmdPlotGraph->click();
    EXPECT_TRUE(outputsEnabled(w));
    SetPrinterChooser({});
}

// The value axis is labelled at round numbers: every label is a whole number of a step of 1, 2
// or 5 times a power of ten, and the axis covers 0.9 times the smallest to 1.1 times the
// largest plotted risk.
TEST_F(GuardPlotWindow, RiskAxisIsLabelledAtRoundNumbers) {
    GuardPlot* w = open("Guardbands");
    enterRange(w, "0.9", "1.2");
    w->CmdPlotGraph->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    QValueAxis* axis = nullptr;
    for (QAbstractAxis* a : w->Graph1->chart()->axes(Qt::Vertical)) {
        axis = qobject_cast<QValueAxis*>(a);
    }
    ASSERT_NE(axis, nullptr);
    double low = 100;
    double high = 0;
    for (int i = 1; i <= 31; ++i) {
        for (const double r : {state().RiskPlotFalseAccept[i], state().RiskPlotFalseReject[i]}) {
            low = std::min(low, r);
            high = std::max(high, r);
        }
    }
    ASSERT_GE(high, 0.1) << "percent";
    EXPECT_LE(axis->min(), 0.9 * low);
    EXPECT_GE(axis->max(), 1.1 * high);
    const int divisions = axis->tickCount() - 1;
    ASSERT_GE(divisions, 2);
    ASSERT_LE(divisions, 6);
    const double step = (axis->max() - axis->min()) / divisions;
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << step;
    for (int i = 0; i <= divisions; ++i) {
        const double value = axis->min() + i * step;
        const QString label = QString::asprintf(axis->labelFormat().toLatin1().constData(), value);
        SCOPED_TRACE(label.toStdString());
        EXPECT_NEAR(label.toDouble(), value, 1e-9); // the label shows the value in full
        EXPECT_NEAR(value / step, std::round(value / step), 1e-9);
    }
}

// The numbers on the chart's axes are written in the program's separators, as Copy Data and
// every other figure: on a comma desktop "0,95" and "0,3", never "0.95".
TEST_F(GuardPlotWindow, AxisNumbersAreInTheProgramsSeparators) {
    const QRegularExpression number(QStringLiteral("^-?[0-9]+([.,][0-9]+)?(e[-+][0-9]+)?$"));
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma desktop" : "the run's desktop");
        std::optional<CommaLocale> locale;
        if (comma) {
            locale.emplace();
            ASSERT_TRUE(locale->ok()) << "the locale de_DE.UTF-8 is missing";
        }
        UnloadGuardPlot();
        GuardPlot* w = open("Guardbands");
        type(w->LowerLimitBox, "0.9");
        type(w->UpperLimitBox, "1.2");
        w->CmdPlotGraph->click();
        ASSERT_EQ(state().RiskPlotPointCount, 31);
        QStringList labels;
        const auto readLabels = [&] {
            labels.clear();
            for (QGraphicsItem* item : w->Graph1->scene()->items()) {
                const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                if (text && text->isVisible() && number.match(text->toPlainText()).hasMatch()) {
                    labels << text->toPlainText();
                }
            }
            return labels.size() >= 10; // five ticks and more on each axis
        };
        ASSERT_TRUE(QTest::qWaitFor(readLabels)) << labels.join(QLatin1Char(' ')).toStdString();
        const QChar decimal = QLatin1Char(state().DecimalSeparator);
        const QChar other = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        SCOPED_TRACE(labels.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](const QString& l) { return l.contains(decimal); }));
        EXPECT_TRUE(std::none_of(labels.begin(), labels.end(),
                                 [&](const QString& l) { return l.contains(other); }));
    }
}

// ---------------------------------------------------------------- copied data and chart

// The standard normal quantile by bisection on erfc: a reference that shares nothing with the
// engine's InvNorm.
double NormalQuantile(double p) {
    double lo = -40;
    double hi = 40;
    for (int k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// A risk copied (percent, seven significant digits: these risks lie far above the integration's
// resolution) is the risk computed to its digits: within half a unit of its seventh digit.
void ExpectCopiedRisk(double copied, double percent, const std::string& what) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(percent))) - 6);
    EXPECT_NEAR(copied, percent, 0.5 * unit * (1 + 1e-9)) << what;
}

struct PlotCase {
    const char* variable;
    bool singleSided;
    bool guardbands;  // chk_IncludeGuardbands (multipliers 0.9)
    bool uncertainty; // optShowSigma
    bool process = false;
};

// The analysis's own risks at one input of a plot: the input set, the analysis prepared and
// computed as COMPUTE RISKS computes it (the guardband limits when they are included).
std::pair<double, double> AnalysisRisks(const PlotCase& c, double input) {
    auto d = std::make_unique<AnalysisState>(state());
    const std::string v = c.variable;
    double FA = 0;
    double FR = 0;
    if (v == "Veltrax") {
        EXPECT_TRUE(ComputeBaselineRisk(*d, input, 0.72, 0.85, FA, FR));
        return {100 * FA, 100 * FR};
    }
    if (v == "SUPctInTol" || v == "MTEPctInTol") {
        (v == "SUPctInTol" ? d->SUPctInTol : d->MTEPctInTol) = input;
    }
    d->InputsChanged = true;
    d->AnalysisScope = "Both";
    ValidateAndPrepare(*d);
    EXPECT_FALSE(d->OperationFailed);
    double mL = c.guardbands ? d->LowerGuardbandMultiplier : 1;
    double mU = c.guardbands ? d->UpperGuardbandMultiplier : 1;
    if (v == "Guardbands") {
        mL = mU = input;
    } else if (v == "kFactors") {
        mL = 1 - input * d->TestUncertainty / d->SULowerOffset;
        mU = 1 - input * d->TestUncertainty / d->SUUpperOffset;
    }
    EXPECT_TRUE(ComputeRisks(*d, d->SULowerOffset * mL, d->SUUpperOffset * mU, FA, FR));
    return {100 * FA, 100 * FR};
}

// Every plot's Copy Data against the analysis's own risks at each point's input, one- and
// two-sided, with and without guardbands, and the % plots with either x: the % in-tolerance,
// written so that it is the input (80.66333.., not 80.663), or the parameter's standard
// uncertainty (tolerance / z, in its units, with a leading zero), drawn on an axis of its own.
// Reference: 10 V within 9 and 11 V (single-sided: below 11 V) at 95 %, MTE +-0.25 V at 95 %.
TEST_F(GuardPlotWindow, CopiedDataAreTheAnalysisRisksAtEachInput) {
    std::vector<PlotCase> cases = {
        {"Guardbands", false, false, false},       {"Guardbands", true, false, false},
        {"kFactors", false, false, false},         {"Veltrax", false, false, false},
        {"SUPctInTol", false, false, false, true}, // the process uncertainty included
    };
    for (const char* variable : {"SUPctInTol", "MTEPctInTol"}) {
        for (const bool single : {false, true}) {
            for (const bool guardbands : {false, true}) {
                for (const bool uncertainty : {false, true}) {
                    cases.push_back({variable, single, guardbands, uncertainty});
                }
            }
        }
    }
    const AnalysisState start = state();
    const QChar decimal = QLatin1Char(state().DecimalSeparator);
    for (const PlotCase& c : cases) {
        const std::string v = c.variable;
        const std::string what = v + (c.singleSided ? " single-sided" : " two-sided") +
                                 (c.guardbands ? ", guardbands" : "") +
                                 (c.uncertainty ? ", uncertainty" : "") +
                                 (c.process ? ", process" : "");
        SCOPED_TRACE(what);
        AnalysisState& s = state();
        s = start;
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.9;
        if (c.singleSided) {
            s.ToleranceTwoSided = false;
            s.ToleranceSingleUpper = true;
            s.SULowerLimit = 0;
            s.SULowerOffset = 0;
        }
        if (c.process) {
            s.ErrorSourceTable[1][3] = test::Local("0.1");
            s.ErrorSourceTable[1][4] = "1";
            s.IncludeProcessUncertainty = 1;
        }
        s.InputsChanged = true;
        ValidateAndPrepare(s);
        ASSERT_FALSE(s.OperationFailed);

        const bool pct = v == "SUPctInTol" || v == "MTEPctInTol";
        const double from = pct ? 80 : v == "kFactors" ? -0.5 : v == "Veltrax" ? 1 : 0.8;
        const double to = pct ? 99.9 : v == "kFactors" ? 0.5 : v == "Veltrax" ? 4 : 1.2;
        GuardPlot* w = open(c.variable);
        if (v == "Veltrax") {
            type(w->txt_SUPctInTol, "72");
            type(w->txt_MTEPctInTol, "85");
        }
        if (c.guardbands) {
            w->chk_IncludeGuardbands->click();
        }
        (c.uncertainty ? w->optShowSigma : w->optShowPct)->click();
        type(w->LowerLimitBox, QString::number(from).toLatin1().constData());
        type(w->UpperLimitBox, QString::number(to).toLatin1().constData());
        w->CmdPlotGraph->click();
        ASSERT_EQ(state().RiskPlotPointCount, 31);
        if (c.process) { // the measurement uncertainty swept with: sqrt(0.1275516^2 + 0.1^2)
            EXPECT_EQ(w->pnl_ProcessUncertainty->text(),
                      test::Local(QStringLiteral("Measurement Uncertainty:  0.1621 V")));
        }
        w->mnu_CopyData->trigger();
        const QStringList lines =
            QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 32);

        // The x column: its head, and each x the point's input or its uncertainty.
        const bool su = v == "SUPctInTol";
        const char* heads[] = {"SU Standard Uncertainty (V)", "MTE Standard Uncertainty (V)"};
        if (c.uncertainty) {
            EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 0, 0).toStdString(), heads[su ? 0 : 1]);
        }
        std::vector<double> xs;
        for (int i = 1; i <= 31; ++i) {
            const QStringList f = lines[i].split(QLatin1Char('\t'));
            ASSERT_EQ(f.size(), 3) << lines[i].toStdString();
            const auto number = [decimal](QString text) {
                return text.replace(decimal, QLatin1Char('.')).toDouble();
            };
            const double input = from + (i - 1) * (to - from) / 30;
            const double written = std::round(input * 1e7) / 1e7;
            const double x = number(f[0]);
            xs.push_back(x);
            if (c.uncertainty) {
                // 1 V over z(p) (single-sided z(p), two-sided z((1 + p) / 2)); 0.25 V over
                // z((1 + p) / 2), p the % swept as it is written (80.6633333).
                const double p = written / 100;
                const double expected = su ? 1 / NormalQuantile(c.singleSided ? p : (1 + p) / 2)
                                           : 0.25 / NormalQuantile((1 + p) / 2);
                EXPECT_NEAR(x, expected, 1e-9 * expected) << f[0].toStdString();
                EXPECT_FALSE(f[0].startsWith(decimal)) << f[0].toStdString();
            } else {
                EXPECT_NEAR(x, input, 1e-9 * std::max(1.0, std::fabs(input))) << f[0].toStdString();
            }
            const auto [fa, fr] = AnalysisRisks(c, c.uncertainty ? written : x);
            ExpectCopiedRisk(number(f[1]), fa, "FA at " + f[0].toStdString());
            ExpectCopiedRisk(number(f[2]), fr, "FR at " + f[0].toStdString());
        }

        // The chart: every point inside the axes, on an x axis of the swept range or of the
        // uncertainties with their title.
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        for (QAbstractAxis* a : w->Graph1->chart()->axes()) {
            (a->orientation() == Qt::Horizontal ? x : y) = qobject_cast<QValueAxis*>(a);
        }
        ASSERT_TRUE(x && y);
        const auto [low, high] = std::minmax_element(xs.begin(), xs.end());
        if (c.uncertainty) {
            EXPECT_EQ(x->titleText().toStdString(),
                      su ? "Subject Parameter Standard Uncertainty (V)"
                         : "Measuring Parameter Standard Uncertainty (V)");
            EXPECT_GT(x->min(), *low - (*high - *low)); // the axis the points span
            EXPECT_LT(x->max(), *high + (*high - *low));
        } else {
            EXPECT_EQ(x->min(), from);
            EXPECT_EQ(x->max(), to);
        }
        int drawn = 0;
        for (QAbstractSeries* series : w->Graph1->chart()->series()) {
            for (const QPointF& p : qobject_cast<QLineSeries*>(series)->points()) {
                ++drawn;
                EXPECT_TRUE(p.x() >= x->min() && p.x() <= x->max() && p.y() >= y->min() &&
                            p.y() <= y->max())
                    << p.x() << ", " << p.y();
            }
        }
        EXPECT_EQ(drawn, 62);
        w->mnu_Exit_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Alt+G is Copy Graph's while a curve can be copied, and the Guardbands box's while Copy Graph
// is off; the box keeps its underlined G.
TEST_F(GuardPlotWindow, AltGCopiesTheGraphOrTicksTheGuardbandsBox) {
    GuardPlot* w = open("SUPctInTol");
    ASSERT_TRUE(w->chk_IncludeGuardbands->isVisible());
    EXPECT_EQ(w->chk_IncludeGuardbands->text(), QStringLiteral("&Guardbands"));
    enterRange(w, "80", "99");
    w->CmdPlotGraph->click();
    ASSERT_GT(state().RiskPlotPointCount, 0);
    ASSERT_TRUE(w->mnu_CopyGraph->isEnabled());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));
    const bool ticked = w->chk_IncludeGuardbands->isChecked();
    w->CmdPlotGraph->setFocus();
    PressKeyInFront(Qt::Key_G);
    // A button's access key clicks it after a short press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clipboard->image().isNull(); })) << "Copy Graph ran";
    EXPECT_EQ(w->chk_IncludeGuardbands->isChecked(), ticked);

    type(w->UpperLimitBox, "98"); // an edit turns the outputs off
    ASSERT_FALSE(w->mnu_CopyGraph->isEnabled());
    clipboard->setText(QStringLiteral("kept"));
    w->CmdPlotGraph->setFocus();
    PressKeyInFront(Qt::Key_G);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->chk_IncludeGuardbands->isChecked() != ticked; }));
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
}

} // namespace
} // namespace vx::test
