// The guardband worksheet's Cancel puts back what held when it opened, whatever was changed in
// it and however it is cancelled: the analysis file byte for byte as saved before the opening.
// Only OK writes the Key On choice.
#include "worksheets/ui/GuardbandAnalysis.h"

#include "engine/ValidateAndPrepare.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "WorksheetTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::EnterExample;
using test::SavedAnalysisBytes;

class GuardbandCancelTest : public test::WorksheetWindowTest {
protected:
    // An opening with something of every kind to put back: multipliers of their own, the false
    // reject risk as Key On, offsets as the limits option.
    void SetUp() override {
        WorksheetWindowTest::SetUp();
        AnalysisState& s = state();
        EnterExample(s);
        s.UpperGuardbandMultiplier = 0.9;
        s.LowerGuardbandMultiplier = 0.85;
        s.UpperGuardbandFormat = s.LowerGuardbandFormat = "#,##0.00";
        s.GuardbandMode = 1;
        s.GuardbandLimitsOption = false;
        ValidateAndPrepare(s);
        s.GuardbandResultsStale = false;
        file = env.root() + QStringLiteral("/cancel.vxa");
    }

    static void type(QLineEdit* box, const char* text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(text)));
        QTest::keyClick(box, Qt::Key_Tab);
        test::RunQueuedEvents();
    }

    QString file;
};

struct Change {
    const char* name;
    std::function<void(GuardbandAnalysis*)> make;
};

struct Close {
    const char* name;
    std::function<void(GuardbandAnalysis*)> give;
};

TEST_F(GuardbandCancelTest, PutsBackWhatHeldAtTheOpeningHoweverItCloses) {
    using W = GuardbandAnalysis;
    const std::vector<Change> changes{
        {"nothing", [](W*) {}},
        {"Key On False Accept", [](W* w) { w->opt_FARisk->click(); }},
        {"Key On Equalize Risks", [](W* w) { w->opt_EqualizeRisks->click(); }},
        {"symmetric multipliers", [](W* w) { w->SymmetryCheckBox->click(); }},
        {"symmetric k-factors", [](W* w) { w->chk_SymmetricK->click(); }},
        {"limits shown as tolerances", [](W* w) { w->LimitsOptionButton->click(); }},
        {"upper k-factor typed", [](W* w) { type(w->txt_kFactor[0], "1.5"); }},
        {"lower multiplier typed", [](W* w) { type(w->LowerMultiplierBox, "0.7"); }},
        {"risks computed", [](W* w) { w->CmdCompute->click(); }},
        {"rounded off",
         [](W* w) {
             type(w->UpperMultiplierBox, "0.876");
             type(w->txt_DisplayedResolution, "2");
             w->cmd_RoundOff->click();
         }},
        {"equal risks solved",
         [](W* w) {
             w->opt_EqualizeRisks->click();
             w->SymmetryCheckBox->click();
             w->cmdComputeGuardbands->click();
         }},
    };
    const std::vector<Close> closes{
        {"Cancel", [](W* w) { w->findChild<QAction*>(QStringLiteral("mnu_Exit(1)"))->trigger(); }},
        {"close box",
         [](W* w) {
             QCloseEvent closeBox;
             QSpontaneKeyEvent::setSpontaneous(&closeBox);
             qApp->notify(w, &closeBox);
         }},
        {"Escape", [](W* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    const AnalysisState opening = state();
    for (const Close& close : closes) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(close.name) + " after " + change.name);
            state() = opening;
            main->RefreshMainScreen();
            const QByteArray before = SavedAnalysisBytes(state(), file);
            QPointer<GuardbandAnalysis> w = openWindow(GuardbandAnalysisInstance());
            change.make(w);
            ui.messages.clear();
            ui.answer(msg::No); // to keeping the changes, when asked
            close.give(w);
            test::RunQueuedEvents();
            EXPECT_TRUE(w.isNull() || !w->isVisible()) << "the window stays open";
            EXPECT_EQ(SavedAnalysisBytes(state(), file), before);
            EXPECT_EQ(state().GuardbandMode, 1);
            UnloadGuardbandAnalysis();
            test::RunQueuedEvents();
        }
    }
}

// An opening that takes over the results of the main window's computation with the guardbands
// included (with and without the ratio: the include choice follows the main window's option) or
// that resets stored results of guardbands changed since: Cancel, asking nothing, or answered No
// after a multiplier typed and Compute Risks, leaves the analysis file as it was saved before the
// opening.
TEST_F(GuardbandCancelTest, PutsBackTheStoredResultsTheOpeningTookOverOrReset) {
    struct Opening {
        const char* name;
        bool ratio;             // the main window computes the equivalent ratio too
        bool guardbandsChanged; // and the guardbands changed after its computation
    };
    const Opening openings[] = {{"risks taken over", false, false},
                                {"risks and ratio taken over", true, false},
                                {"results of earlier guardbands reset", true, true}};
    const AnalysisState base = state();
    for (const Opening& o : openings) {
        for (const bool compute : {false, true}) {
            SCOPED_TRACE(std::string(o.name) + (compute ? ", 0.85 and Compute" : ", nothing done"));
            AnalysisState& s = state();
            s = base;
            s.EqRatioCompute = o.ratio;
            s.InputsChanged = true;
            main->chk_IncludeGuardbands->setChecked(false);
            main->chk_IncludeGuardbands->setChecked(true);
            main->RefreshMainScreen();
            ASSERT_NO_FATAL_FAILURE(computeInMainWindow());
            ASSERT_FALSE(s.WorksheetIncludeEqRatio);
            s.GuardbandsChanged = o.guardbandsChanged;
            const QByteArray before = SavedAnalysisBytes(s, file);
            GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
            EXPECT_EQ(w->IncludeEqAccRatBox->isChecked(), o.ratio && !o.guardbandsChanged);
            if (compute) {
                type(w->UpperMultiplierBox, "0.85");
                w->CmdCompute->click();
                ASSERT_FALSE(w->FRRiskBox->text().isEmpty());
            }
            ui.messages.clear();
            ui.answer(msg::No);
            w->findChild<QAction*>(QStringLiteral("mnu_Exit(1)"))->trigger();
            test::RunQueuedEvents();
            EXPECT_EQ(ui.messages.size(), compute ? 1u : 0u) << "asked only after a change";
            EXPECT_EQ(SavedAnalysisBytes(s, file), before);
            UnloadGuardbandAnalysis();
            test::RunQueuedEvents();
        }
    }
}

// OK is what keeps the Key On choice.
TEST_F(GuardbandCancelTest, OkKeepsTheKeyOnChoice) {
    GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
    w->opt_EqualizeRisks->click();
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    test::RunQueuedEvents();
    EXPECT_EQ(state().GuardbandMode, 2);
}

} // namespace
} // namespace vx
