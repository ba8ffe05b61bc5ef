// The progress window: a modal display that runs the pending computation once, shows its
// results and precision, and a Cancel button (and close box) that stop the run.
#include "engine/AnalysisState.h"
#include "frame/ui/Computing.h"

#include "KeptAnalysis.h"
#include "LocalNumber.h"
#include "RecordingUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace vx {
namespace {

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ComputingTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    // The worked Normal example (95 %, +-1.959964 s, u = 0.25 s: FA 0.0092390, FR 0.0159539)
    // against a 95/95 baseline, whose equivalent ratio is 4; the search starts at 4.9 : 1.
    void SetUp() override {
        saved_ = state();
        AnalysisState& s = state();
        s = AnalysisState();
        s.SUDistribution = "Normal";
        s.SUDistributionCase = 6;
        s.ToleranceTwoSided = true;
        s.SUMode = 10;
        s.SUBiasStdDev = 1;
        s.SUUpperOffset = s.SULowerOffset = 1.959964;
        s.SUUpperLimit = 10 + 1.959964;
        s.SULowerLimit = 10 - 1.959964;
        s.SUPctInTol = 95;
        s.TestUncertainty = 0.25;
        s.MTEPctInTol = 90;
        s.MTETotalErrorLimit = 0.4;
        s.BaselineSUPctInTol = 95;
        s.BaselineMTEPctInTol = 95;
        s.EqRatioBeep = false;
        s.ComputePending = true;
    }
    void TearDown() override {
        UnloadComputing();
        flushDeletes();
        state() = saved_;
    }
    template <class T> T* get(const char* name) {
        T* w = ComputingInstance()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return get<QLabel>(label)->text(); }
    void cancelDuringTheSearch(bool closeBox);

    AnalysisState saved_;
    test::RecordingUi ui_;
};

TEST_F(ComputingTest, ShownModallyItRunsOnceAndHides) {
    QPointer<Computing> window = ComputingInstance();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Computing"));
    EXPECT_EQ(text("Label1"), QStringLiteral("Please Wait"));
    EXPECT_EQ(get<QPushButton>("Cmd_Cancel")->text(), QStringLiteral("Cancel"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        EXPECT_EQ(window->y(), screen->geometry().y() + screen->geometry().height() / 2);
    }

    ShowComputing();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(state().ComputePending);
    EXPECT_NEAR(state().EquivalentRatio, 4, 1e-3);
    EXPECT_EQ(text("Lbl_Message1"),
              test::Local(QStringLiteral("False Accept Risk: 0.92 %\nFalse Reject Risk: 1.60 %")));
    EXPECT_TRUE(
        text("Lbl_Message2")
            .startsWith(QStringLiteral("Solving for Equivalent Accuracy Ratio\nIteration  ")));
    EXPECT_EQ(get<QLabel>("Lbl_Message1")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(get<QLabel>("Lbl_Message2")->palette().color(QPalette::WindowText),
              QColor(128, 0, 0));
    EXPECT_FALSE(get<QLabel>("Lbl_MeterTitle")->isHidden());
    EXPECT_EQ(get<QProgressBar>("Meter")->value(), 100);
    EXPECT_TRUE(get<QPushButton>("Cmd_Cancel")->isEnabled());
    EXPECT_TRUE(ui_.messages.empty());

    // The caller unloads it.
    UnloadComputing();
    flushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Cancel (or the close box) in the second step of the search: the run ends itself, the ratio
// is 0 and the button is enabled again before the window hides.
void ComputingTest::cancelDuringTheSearch(bool closeBox) {
    QPointer<Computing> window = ComputingInstance();
    bool enabledAfterClick = true;
    bool closeAccepted = false;
    ui_.onYield = [&] {
        if (ui_.yields == 8) {
            if (closeBox) {
                closeAccepted = window->close();
            } else {
                get<QPushButton>("Cmd_Cancel")->click();
            }
            enabledAfterClick = get<QPushButton>("Cmd_Cancel")->isEnabled();
        }
    };
    ShowComputing();
    ASSERT_TRUE(window);
    EXPECT_FALSE(enabledAfterClick);
    EXPECT_FALSE(closeAccepted); // a running window stays until the run ends
    EXPECT_TRUE(state().OperationFailed);
    EXPECT_EQ(state().EquivalentRatio, 0);
    EXPECT_FALSE(state().BaselineUpToDate);
    EXPECT_TRUE(get<QPushButton>("Cmd_Cancel")->isEnabled());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(ui_.busy);
}

TEST_F(ComputingTest, CancelButtonStopsTheSearch) {
    cancelDuringTheSearch(false);
}

TEST_F(ComputingTest, CloseBoxStopsTheSearch) {
    cancelDuringTheSearch(true);
}

TEST_F(ComputingTest, FailedComputationUnloadsTheWindow) {
    state().SUBiasStdDev = 0;
    QPointer<Computing> window = ComputingInstance();
    ShowComputing();
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Compute Failed");
    EXPECT_TRUE(state().OperationFailed);
}

TEST_F(ComputingTest, WithoutAPendingComputationNothingRuns) {
    state().ComputePending = false;
    Computing* window = ComputingInstance();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(text("Lbl_Message1"), QString());
    EXPECT_EQ(ui_.yields, 0);
    EXPECT_TRUE(window->close()); // no run: the close box hides it
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace vx
