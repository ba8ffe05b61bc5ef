// "Save Data Summary..." from the main window, and the worksheets' boxes that the file repeats.
#include "reports/core/SummaryFile.h"

#include "engine/AnalysisState.h"
#include "files/core/TextFile.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/Computing.h"
#include "mainwindow/ui/Veltrax.h"
#include "uncertainty/ui/MTEError.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include "AcceptanceReference.h"
#include "EventQueue.h"
#include "FreshMainWindow.h"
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

} // namespace
} // namespace vx
