// "Save Data Summary..." from the main window, and the worksheets' boxes that the file repeats.
#include "reports/core/SummaryFile.h"

#include "engine/AnalysisState.h"
#include "files/core/TextFile.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/Computing.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/ui/PrintOpt.h"
#include "uncertainty/ui/MTEError.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include "AcceptanceReference.h"
#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace vx {
namespace {

class SummaryCommandTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        // What an earlier test left queued (a worksheet's unload, deferred deletions, timers due)
        // runs now, not in the middle of this test's entries.
        ASSERT_TRUE(test::RunQueuedEvents());
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        w = VeltraxInstance();
        // The commands this test's windows serve, whatever an earlier test's left enabled
        // (COMPUTE RISKS is enabled only while its progress window is served).
        w->UpdateCommandStates();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        state().HomeDirectory = home.path().toStdString();
        state().EqRatioBeep = false;
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
        // A 10 s nominal within 9 and 11 at 95 %, measured with 0.25 s at 95 %, computed.
        test::EnterTenWithinOneAnalysis(w);
        QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
        ASSERT_TRUE(test::RunQueuedEvents());
        ui.messages.clear();
    }
    // And what this test leaves queued runs before the next one starts.
    void TearDown() override { test::RunQueuedEvents(); }

    void enter(QLineEdit* box, const char* typed) {
        if (!w->isActiveWindow()) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(typed));
        QTest::mouseClick(w->ParameterIDBox, Qt::LeftButton);
    }

    std::string path(const char* name) const {
        return QDir(files.path()).filePath(QLatin1String(name)).toStdString();
    }

    static std::string read(const std::string& file) {
        auto bytes = ReadFileBytes(QString::fromStdString(file), 1 << 20);
        return bytes ? bytes->toStdString() : std::string("<none>");
    }

    // The value of the n-th item (1-based) of the text, whose lines end in CR LF: blank lines
    // are no items.
    static std::string value(const std::string& text, int n) {
        std::size_t start = 0;
        for (int item = 0;; start = text.find("\r\n", start) + 2) {
            const std::string line = text.substr(start, text.find("\r\n", start) - start);
            if (!line.empty() && ++item == n) {
                return line.substr(line.find('\t') + 1);
            }
        }
    }

    // The value of the line with that label after the section heading.
    static std::string valueAfter(const std::string& text, const std::string& heading,
                                  const std::string& label) {
        const std::size_t from = text.find(heading + "\r\n");
        const std::size_t at = text.find("\r\n" + label + "\t", from);
        if (from == std::string::npos || at == std::string::npos) {
            return "<none>";
        }
        const std::size_t start = at + 3 + label.size();
        return text.substr(start, text.find("\r\n", start) - start);
    }

    // The text of a window's box or panel found by its name.
    static std::string shownText(QWidget* window, const char* name) {
        QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
        if (auto* box = qobject_cast<QLineEdit*>(control)) {
            return box->text().toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            return label->text().toStdString();
        }
        ADD_FAILURE() << name;
        return {};
    }

    test::TempEnvironment env;
    QTemporaryDir home;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
};

TEST_F(SummaryCommandTest, SavesReplacesAndRefuses) {
    const std::string file = path("run.sum");
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const std::string first = read(file);
    EXPECT_EQ(value(first, 27), w->AcceptRisk->text().toStdString() + " %");
    EXPECT_EQ(first.substr(first.size() - 6), "\r\n\r\n\r\n");

    // Saved again: replaced, not appended.
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    EXPECT_EQ(read(file).size(), first.size());

    // Cancel writes nothing.
    ui.chooseFile(std::nullopt);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    EXPECT_EQ(read(path("none.sum")), "<none>");
    EXPECT_TRUE(ui.messages.empty());

    // An unwritable folder: the message titled with the file name, the older file whole.
    if (geteuid() != 0) {
        ::chmod(files.path().toLocal8Bit().constData(), 0555);
        ui.chooseFile(file);
        ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
        ::chmod(files.path().toLocal8Bit().constData(), 0755);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind("Error Writing Summary Data\r\n", 0), 0u);
        EXPECT_EQ(ui.messages[0].title, "run.sum");
        EXPECT_EQ(read(file), first);
        ui.messages.clear();
    }
    // A missing folder fails for root too.
    ui.chooseFile(path("missing/run.sum"));
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("Error Writing Summary Data\r\n", 0), 0u);
    EXPECT_EQ(ui.messages[0].title, "run.sum");
    ui.messages.clear();

    // An entry changed after the computation: "Invalid Save", no dialog, no file.
    enter(w->PctInTolBox, "90");
    ui.messages.clear();
    const std::size_t dialogs = ui.fileDialogs.size();
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Invalid Save");
    EXPECT_EQ(ui.messages[0].text, "Computed False Accept and False Reject risks\r\n"
                                   "were not generated from these entries.\r\n"
                                   "Cannot save analysis results to summary data file.");
    EXPECT_EQ(ui.fileDialogs.size(), dialogs);
}

// The worksheets opened on the analysis show what the file's lines 60 to 69 and 71 to 75 hold
// (a sample present, so the bias analysis runs; a stored multiplier of 0).
TEST_F(SummaryCommandTest, TheWorksheetsShowTheFilesValues) {
    AnalysisState& s = state();
    s.SampleSize[1] = 5;
    s.SampleMean[1] = 0.01;
    s.SampleStdDev[1] = 0.02;
    s.UpperGuardbandMultiplier = 0;
    const std::string text = BuildSummaryText(s, DateTimeFields{});

    std::map<int, std::string> shown;
    ui.qt().registerWindow(
        "GuardbandAnalysis", [] { ShowGuardbandAnalysis(); }, [] { UnloadGuardbandAnalysis(); });
    QTimer::singleShot(0, [&] {
        GuardbandAnalysis* g = GuardbandAnalysisInstance();
        shown[71] = g->UpperMultiplierBox->text().toStdString();
        shown[72] = g->LowerMultiplierBox->text().toStdString();
        shown[73] = g->FARiskBox->text().toStdString();
        shown[74] = g->FRRiskBox->text().toStdString();
        shown[75] = g->EqAccRatBox->text().toStdString();
        UnloadGuardbandAnalysis();
    });
    ShowGuardbandAnalysis();
    // Read once its load (which yields) has ended.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (!MTEErrorLoaded() || !MTEErrorInstance()->isVisible() ||
            MTEErrorInstance()->loading()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        MTEError* u = MTEErrorInstance();
        shown[60] = shownText(u, "UncerUnitsBox");
        shown[61] = shownText(u, "PctConfidenceBox");
        shown[62] = shownText(u, "CoverageFactorBox");
        shown[63] = shownText(u, "MTEBiasBox");
        shown[64] = shownText(u, "MTEUncertaintyBox");
        shown[65] = shownText(u, "MTEUncertaintyLimitsBox");
        shown[66] = shownText(u, "TrueValueBox");
        shown[67] = shownText(u, "SUBiasBox");
        shown[68] = shownText(u, "SUUncertaintyBox");
        shown[69] = shownText(u, "SUUncertaintyLimitsBox");
        u->mnu_Exit_Click(2);
    });
    poll->start();
    ShowMTEError();
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_FALSE(shown[63].empty()) << "the bias analysis ran";
    for (const auto& [line, box] : shown) {
        EXPECT_EQ(value(text, line), box) << "line " << line;
    }
}

// Line 84 holds the observed % of the true % on line 85 with the inputs as they stand (the
// closed form for SU +-1 at that true % measured with +-0.25 at 95 %, at the tolerance limits,
// within half a unit of the last decimal written, the four that Compute shows, whatever the
// true %'s decimals): for the new analysis, whose % in-tolerance
// worksheet was never opened, and after the true % changed in the main window beside a figure
// held from an earlier computation. An observing instrument without a limit observes nothing:
// the field is empty, and nothing is said.
TEST_F(SummaryCommandTest, TheObservedPctBelongsToTheTruePctBesideIt) {
    const test::AcceptanceReference ref{1,
                                        0.25 / boost::math::quantile(boost::math::normal(), 0.975)};
    const std::string file = path("observed.sum");
    const auto observedAndTrue = [&]() -> std::pair<std::string, std::string> {
        ui.chooseFile(file);
        EXPECT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        const std::string text = read(file);
        return {value(text, 84), value(text, 85)};
    };
    const auto expectObservedOf = [&](const std::string& observed, double truePct) {
        ASSERT_FALSE(observed.empty());
        EXPECT_EQ(CountDecimals(observed), 4) << observed;
        EXPECT_NEAR(ParseNumber(observed), ref.observedPct(truePct),
                    0.5 * std::pow(10.0, -CountDecimals(observed)) + 1e-6)
            << observed;
    };
    AnalysisState& s = state();
    ASSERT_EQ(s.ObservedPctInTol, 0);
    auto [observed, truePct] = observedAndTrue();
    EXPECT_EQ(ParseNumber(truePct), 95) << truePct;
    expectObservedOf(observed, 95);

    s.ObservedPctInTol = 12.4927; // computed for 12.5 % earlier
    s.ObservedPctFormat = "#,##0.0000";
    enter(w->PctInTolBox, "90");
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    ASSERT_TRUE(test::RunQueuedEvents());
    ui.messages.clear();
    std::tie(observed, truePct) = observedAndTrue();
    EXPECT_EQ(ParseNumber(truePct), 90) << truePct;
    expectObservedOf(observed, 90);

    s.ObservingUnitOption = 1;
    s.ObsToleranceOffset = 0;
    s.ObsAOPInTol = 0.95;
    std::tie(observed, truePct) = observedAndTrue();
    EXPECT_EQ(observed, "");
    EXPECT_EQ(ParseNumber(truePct), 90) << truePct;
}

// The report options' "Comma Delimited" chosen in the window: "Save Data Summary..." writes the
// file with commas, the label and its value in two cells; a new analysis starts with "Tab
// Delimited" chosen, and its file is tab-delimited again.
TEST_F(SummaryCommandTest, TheReportOptionsChooseTheDelimiter) {
    ui.qt().registerWindow(
        "PrintOpt", [] { ShowPrintOpt(); }, [] { UnloadPrintOpt(); });
    ShowPrintOpt();
    PrintOpt* o = PrintOptInstance();
    EXPECT_TRUE(o->Opt_TabDelimited->isChecked());
    o->Opt_CommaDelimited->click();
    o->mnu_OK_Click();
    const std::string file = path("commas.sum");
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const std::string text = read(file);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    const std::string risk = w->AcceptRisk->text().toStdString() + " %";
    const bool quoted = risk.find(',') != std::string::npos; // a decimal comma
    EXPECT_NE(text.find("\r\nFalse Accept Risk," + (quoted ? '"' + risk + '"' : risk) + "\r\n"),
              std::string::npos)
        << text;

    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
    EXPECT_TRUE(state().TabDelimited);
    EXPECT_FALSE(state().CommaDelimited);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShowPrintOpt();
    EXPECT_TRUE(PrintOptInstance()->Opt_TabDelimited->isChecked());
    EXPECT_FALSE(PrintOptInstance()->Opt_CommaDelimited->isChecked());
    PrintOptInstance()->mnu_OK_Click();
    test::EnterTenWithinOneAnalysis(w);
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    ASSERT_TRUE(test::RunQueuedEvents());
    ui.messages.clear();
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    EXPECT_NE(read(file).find("\r\nFalse Accept Risk\t" + risk + "\r\n"), std::string::npos);
    UnloadPrintOpt();
}

// The risks of a normal SU within +-L at fraction p, accepted within +-L by a measurement with
// a normal error of standard uncertainty u (consumer's false accept: of the accepted), in %,
// integrated here (Simpson's rule, 20000 steps) independently of the engine.
std::pair<double, double> ConsumerRisks(double L, double p, double u) {
    const boost::math::normal n;
    const double sd = L / boost::math::quantile(n, (1 + p) / 2);
    const auto accepted = [&](double x) {
        return boost::math::cdf(n, (L - x) / u) - boost::math::cdf(n, (-L - x) / u);
    };
    const auto simpson = [](const std::function<double(double)>& f, double a, double b) {
        constexpr int kSteps = 20000;
        const double h = (b - a) / kSteps;
        double sum = f(a) + f(b);
        for (int i = 1; i < kSteps; ++i) {
            sum += (i % 2 ? 4 : 2) * f(a + i * h);
        }
        return sum * h / 3;
    };
    const auto density = [&](double x) { return boost::math::pdf(n, x / sd) / sd; };
    const double outAccepted =
        2 * simpson([&](double x) { return density(x) * accepted(x); }, L, 12 * sd);
    const double inRejected =
        simpson([&](double x) { return density(x) * (1 - accepted(x)); }, -L, L);
    return {100 * outAccepted / (p - inRejected + outAccepted), 100 * inRejected};
}

// An MTE given as an expanded uncertainty (10 V within +-0.002 V at 95 %, measured with an
// expanded uncertainty of 0.00025 V of 5 degrees of freedom at 95 %: k 2.5706, u 0.00009725 V,
// FA 0.4174 %, FR 0.5004 %): the Measuring System section files its standard uncertainty,
// degrees of freedom and coverage factor after its expanded uncertainty and confidence, and the
// risks computed again from the filed figures are the risks the file shows. The expanded
// uncertainty and confidence alone, read as a normal limit, give other risks.
TEST_F(SummaryCommandTest, AnMTEGivenAsAnUncertaintyFilesWhatTheRisksCameFrom) {
    AnalysisState& s = state();
    test::EnterInMainWindow(w, w->UpperLimitBox, QStringLiteral("10.002"));
    test::EnterInMainWindow(w, w->LowerLimitBox, QStringLiteral("9.998"));
    s.MTESpecMode = 1;
    s.MTEDegreesOfFreedom = 5;
    s.MTECoverageFactor = 0;
    w->RefreshMainScreen();
    test::EnterInMainWindow(w, w->MTEPctInTolBox, QStringLiteral("95"));
    test::EnterInMainWindow(w, w->MTEOffsetBox, QStringLiteral("0.00025"));
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    ASSERT_TRUE(test::RunQueuedEvents());
    ui.messages.clear();
    const std::string file = path("uncertainty.sum");
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const std::string text = read(file);
    const std::string mte = "Measuring System Data\t";
    EXPECT_EQ(valueAfter(text, mte, "Tolerance Offset"), test::Local("0.00025"));
    EXPECT_EQ(valueAfter(text, mte, "Percent In-Tolerance"), test::Local("95.0000"));
    EXPECT_EQ(valueAfter(text, mte, "Standard Uncertainty"), test::Local("0.00009725"));
    EXPECT_EQ(valueAfter(text, mte, "Degrees of Freedom"), "5");
    EXPECT_EQ(valueAfter(text, mte, "Coverage Factor"), test::Local("2.5706"));
    EXPECT_NE(text.find(test::Local("Coverage Factor\t2.5706\r\n\r\nRisk Analysis Results")),
              std::string::npos);

    const std::string fa = valueAfter(text, "Risk Analysis Results\t", "False Accept Risk");
    const std::string fr = valueAfter(text, "Risk Analysis Results\t", "False Reject Risk");
    EXPECT_EQ(fa, test::Local("0.4174 %"));
    EXPECT_EQ(fr, test::Local("0.5004 %"));
    const double u = ParseNumber(valueAfter(text, mte, "Standard Uncertainty"));
    const auto [faFiled, frFiled] = ConsumerRisks(0.002, 0.95, u);
    EXPECT_EQ(FormatNumber(faFiled, "##0.0000") + " %", fa);
    EXPECT_EQ(FormatNumber(frFiled, "##0.0000") + " %", fr);
    const double normalU = 0.00025 / boost::math::quantile(boost::math::normal(), 0.975);
    EXPECT_NE(FormatNumber(ConsumerRisks(0.002, 0.95, normalU).first, "##0.0000") + " %", fa);
}

} // namespace
} // namespace vx
