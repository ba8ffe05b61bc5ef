// The equivalent accuracy ratio options dialog and the false accept convention dialog: their
// captions, OK, Cancel and close-box paths, the questions they ask and what they write.
#include "engine/AnalysisState.h"
#include "files/core/SettingsFile.h"
#include "frame/ui/EqRatio.h"
#include "frame/ui/FAFORM.h"

#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RecordingUi;

// Delivers the pending deferred deletes at once. A window that unloads itself with a deferred
// delete stays in memory until an event loop handles the event, and most of these tests run no
// loop, so without this call window_ could still point to a closed dialog.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keeps the program-wide state of a test to itself.
class StateGuard {
public:
    // Copies the whole analysis state on construction and writes the copy back on destruction, so
    // a test may set fields freely, even when it ends early on a failed assertion.
    StateGuard() : saved_(state()) {}
    ~StateGuard() { state() = saved_; }

private:
    AnalysisState saved_;
};

// Common base of the two dialog fixtures. The derived class fills the state in SetUp and sets
// window_ in its own load(); the helpers here then reach the controls by object name, so load()
// must come before them.
template <class W> class DialogTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    // A test may end with its dialog still open. window_ is null when the dialog has already been
    // deleted, so nothing is deleted twice, and the flush runs while ui_ and env_ still exist.
    void TearDown() override {
        if (window_) {
            delete window_;
        }
        flushDeletes();
    }
    // Looks the control up by type and object name; an index such as "(0)" is part of the name. A
    // name that is not found records a failure and gives null. EXPECT is used because gtest's
    // ASSERT macros need a function that returns void.
    template <class T> T* get(const char* name) {
        T* w = window_->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton* option(const char* name) { return get<QRadioButton>(name); }
    QCheckBox* check(const char* name) { return get<QCheckBox>(name); }
    // Runs the command as if chosen from the menu. Questions are asked during this call, so their
    // answers must be queued with ui_.answer or ui_.answers beforehand.
    void menu(const char* name) { get<QAction>(name)->trigger(); }
    // Open means shown and not yet unloaded.
    bool open() {
        // The flush has to come first: it turns window_ null for a dialog that has unloaded
        // itself, and only then does the visibility test speak of a living window.
        flushDeletes();
        return window_ && window_->isVisible();
    }

    // Members are destroyed in reverse order, so the state is put back after window_, ui_ and env_
    // have gone. Keep the guard ahead of them.
    StateGuard guard_;
    test::TempEnvironment env_;
    RecordingUi ui_;
    // A QPointer because the dialog can delete itself on OK, Cancel or close; the pointer then
    // becomes null instead of dangling.
    QPointer<W> window_;
};

// ---------------------------------------------------------------- EqRatio

class EqRatioTest : public DialogTest<EqRatio> {
protected:
    // The ratio 4.2 and the text "1.00" need not agree: they only have to differ from the 0 and
    // the empty text that storing a change writes. The same holds for 85, which a stored change
    // can turn into 0.
    void SetUp() override {
        AnalysisState& s = state();
        s.EqRatioCompute = true;
        s.EqRatioBasisFalseAccept = true;
        s.EqRatioBeep = true;
        s.DataChanged = false;
        s.EquivalentRatio = 4.2;
        s.EquivalentRatioText = "1.00";
        s.LastBaselineMTEPctInTol = 85;
    }
    // The dialog takes its options from the state when it loads, so a test changes the state
    // before this call. After a close, calling it again gives the next dialog to work with.
    void load() {
        window_ = EqRatioInstance();
        window_->show();
    }
    // Compares with the literals of SetUp, so it holds only for a test that has left those
    // starting values alone. Change both places together.
    void expectUntouched() {
        const AnalysisState& s = state();
        EXPECT_FALSE(s.DataChanged);
        EXPECT_EQ(s.EquivalentRatio, 4.2);
        EXPECT_EQ(s.EquivalentRatioText, "1.00");
        EXPECT_EQ(s.LastBaselineMTEPctInTol, 85);
        EXPECT_TRUE(s.EqRatioCompute && s.EqRatioBasisFalseAccept && s.EqRatioBeep);
    }
};

TEST_F(EqRatioTest, LoadsTheOptionsWithTheirCaptions) {
    state().EqRatioCompute = false;
    state().EqRatioBasisFalseAccept = false;
    state().EqRatioBeep = false;
    load();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral(" Equivalent Accuracy Ratio Options"));
    EXPECT_EQ(get<QLabel>("pnl_ControlsHdr(0)")->text(),
              QStringLiteral("  Compute Equivalent Accuracy Ratio"));
    EXPECT_EQ(get<QLabel>("pnl_ControlsHdr(1)")->text(),
              QStringLiteral("  Base Equivalent Accuracy Ratio On..."));
    EXPECT_EQ(option("opt_Compute(0)")->text(), QStringLiteral("  &Yes"));
    EXPECT_EQ(option("opt_Compute(1)")->text(), QStringLiteral("  &No (faster)"));
    EXPECT_EQ(check("BeepOn")->text(), QStringLiteral("   &Beep when finished"));
    EXPECT_EQ(option("OptFalseAccept")->text(), QStringLiteral("  False &accept risk"));
    EXPECT_EQ(option("OptFalseReject")->text(), QStringLiteral("  False &reject risk"));
    EXPECT_EQ(get<QAction>("mnu_Exit(0)")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(get<QAction>("mnu_Exit(1)")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(get<QAction>("mnu_Help")->text(), QStringLiteral("&Help"));

    EXPECT_TRUE(option("opt_Compute(1)")->isChecked());
    EXPECT_TRUE(option("OptFalseReject")->isChecked());
    EXPECT_FALSE(check("BeepOn")->isChecked());
    // With computing switched off the two basis options are disabled, though one of them still
    // shows the stored choice.
    EXPECT_FALSE(option("OptFalseAccept")->isEnabled());
    EXPECT_FALSE(option("OptFalseReject")->isEnabled());
    // Choosing Yes enables the basis options immediately, before OK stores anything.
    option("opt_Compute(0)")->click();
    EXPECT_TRUE(option("OptFalseAccept")->isEnabled());
    EXPECT_TRUE(option("OptFalseReject")->isEnabled());
}

TEST_F(EqRatioTest, OkWithoutAChangeTouchesNothing) {
    load();
    menu("mnu_Exit(0)");
    EXPECT_FALSE(open());
    expectUntouched();
    EXPECT_TRUE(ui_.messages.empty());
}

// Any change clears the ratio; the snapshot's baseline copy is spoilt only when the ratio will
// be computed.
TEST_F(EqRatioTest, OkStoresTheChangedOptions) {
    for (bool compute : {true, false}) {
        // The first round stores its change and clears the ratio, so the starting values are set
        // again by hand for the second.
        SetUp();
        load();
        // The beep is the change common to both rounds. It alone is enough to take the ratio from
        // 4.2 to 0; the second round also switches computing off.
        check("BeepOn")->click();
        if (!compute) {
            option("opt_Compute(1)")->click();
        }
        menu("mnu_Exit(0)");
        EXPECT_FALSE(open());
        const AnalysisState& s = state();
        EXPECT_TRUE(s.DataChanged);
        EXPECT_EQ(s.EquivalentRatio, 0);
        EXPECT_EQ(s.EquivalentRatioText, "");
        // With computing on, 85 becomes 0; with computing off it stays 85, although the ratio
        // itself is cleared in both rounds.
        EXPECT_EQ(s.LastBaselineMTEPctInTol, compute ? 0 : 85);
        EXPECT_FALSE(s.EqRatioBeep);
        EXPECT_EQ(s.EqRatioCompute, compute);
        EXPECT_TRUE(s.EqRatioBasisFalseAccept);
    }
}

TEST_F(EqRatioTest, CancelAfterAChangeAsksWhetherToRetainIt) {
    // Cancel: the dialog stays with the user's selections.
    load();
    option("OptFalseReject")->click();
    ui_.answer(msg::Cancel);
    menu("mnu_Exit(1)");
    // ASSERT rather than EXPECT, since the next lines read messages[0] and must not run on an
    // empty list.
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Do you want to retain changes?");
    EXPECT_EQ(ui_.messages[0].title, "Changes Made");
    EXPECT_EQ(ui_.messages[0].style, msg::YesNoCancel + msg::Question);
    EXPECT_TRUE(open());
    EXPECT_TRUE(option("OptFalseReject")->isChecked());
    expectUntouched();

    // No: closes without storing.
    ui_.answer(msg::No);
    // The same dialog still holds the changed selection, so a second Cancel command asks again and
    // takes the new answer.
    menu("mnu_Exit(1)");
    EXPECT_FALSE(open());
    expectUntouched();

    // Yes: stored as by OK.
    load();
    // The answer No stored nothing, so the newly loaded dialog starts at false accept again and
    // this click is once more a change.
    option("OptFalseReject")->click();
    ui_.answer(msg::Yes);
    menu("mnu_Exit(1)");
    EXPECT_FALSE(open());
    EXPECT_FALSE(state().EqRatioBasisFalseAccept);
    EXPECT_TRUE(state().DataChanged);
}

TEST_F(EqRatioTest, CloseBoxRunsCancel) {
    // Without a change it just closes.
    load();
    window_->close();
    EXPECT_FALSE(open());
    EXPECT_TRUE(ui_.messages.empty());

    // After a change, answered Cancel: stays; answered No: closes with the old options.
    load();
    option("opt_Compute(1)")->click();
    // The answers are used in order: close() takes Cancel and the dialog stays, then Escape takes
    // No and it closes.
    ui_.answers({msg::Cancel, msg::No});
    window_->close();
    EXPECT_TRUE(open());
    QTest::keyClick(window_, Qt::Key_Escape); // Escape is the close box
    EXPECT_FALSE(open());
    // The close without a change asked nothing, so both messages come from the second dialog.
    EXPECT_EQ(ui_.messages.size(), 2u);
    expectUntouched();
}

TEST_F(EqRatioTest, HelpAndModalDisplayByName) {
    state().HelpFilePath = "/home/ann/Help/morvane.hlp";
    load();
    menu("mnu_Help");
    ASSERT_EQ(ui_.helpCalls.size(), 1u);
    EXPECT_EQ(ui_.helpCalls[0],
              (test::HelpRecord{"/home/ann/Help/morvane.hlp", help::ShowTopic, 1062}));
    // The help command leaves the dialog open. It is deleted here so that the modal display below
    // does not meet the earlier instance.
    delete window_;
    flushDeletes();

    // Shown modally, it returns when OK unloads it, and its instance is released.
    QPointer<EqRatio> shown;
    // ShowEqRatio blocks until the dialog is gone, so the OK has to be arranged before the call.
    // The zero timer fires once the modal event loop runs; index 0 is OK in this dialog.
    QTimer::singleShot(0, [&shown] {
        shown = EqRatioInstance();
        shown->mnu_Exit_Click(0);
    });
    ShowEqRatio();
    flushDeletes();
    EXPECT_TRUE(shown.isNull());
}

// ---------------------------------------------------------------- FAFORM

const std::string kChangeWithBaselineWindow =
    "Changing the False Accept Risk option will cause a\r\n"
    "recalculation of the Baseline False Accept Risk.\r\n"
    "\r\n"
    "The Computed False Accept Risk, and the Equivalent\r\n"
    "Accuracy Ratio will automatically be updated when\r\n"
    "the Baseline Risk Analysis screen is closed.";
// The question asked while BaselineFormLoaded is false; the text above belongs to the other case.
// The comparison is exact, so the line breaks and the two blanks after "Ratio." count.
const std::string kChange = "Changing the False Accept Risk option requires a\r\n"
                            "recalculation of the Baseline False Accept Risk,\r\n"
                            "the Computed False Accept Risk, and the Equivalent\r\n"
                            "Accuracy Ratio.  This will proceed automatically if\r\n"
                            "you choose OK here.";
const std::string kDefaultChange = "You have requested that the current False Accept\r\n"
                                   "option be saved as the system default.  This may\r\n"
                                   "also cause the default baseline false accept value to be\r\n"
                                   "recomputed and saved.  Continue?";

class FAFORMTest : public DialogTest<FAFORM> {
protected:
    // Convention 0 is the consumer's risk and 1 the producer's. The tests that call SetUp again do
    // so to return to 0 after a change was applied, since choosing the producer's option is a
    // change only from there.
    void SetUp() override {
        AnalysisState& s = state();
        s.FalseAcceptConvention = 0;
        s.FalseAcceptRisk = 0.92;
        s.FalseRejectRisk = 1.6;
        s.EquivalentRatio = 4;
        s.EquivalentRatioText = "1.00";
        s.RiskOptionChanged = true; // cleared by every OK and Cancel
        s.BaselineComputed = false;
        s.RiskPlotStale = false;
        s.GuardbandResultsStale = false;
        s.OperationFailed = false;
        s.BaselineFormLoaded = false;
        // The shipped baseline defaults, stored under the consumer's convention.
        s.DefaultFalseAcceptRisk = 4.1;
        s.DefaultFalseAcceptUnits = "%";
        s.DefaultFalseRejectRisk = 3.75;
        s.DefaultFalseRejectUnits = "%";
        s.DefaultSUPctInTol = 72;
        s.DefaultProducerCriterion = 0;
    }
    void load() {
        window_ = FAFORMInstance();
        window_->show();
    }
    // RiskOptionChanged starts as true, so finding it false shows that the command ran and cleared
    // it. The convention must be 0, so this does not suit a test that starts from 1.
    void expectRisksKept() {
        const AnalysisState& s = state();
        EXPECT_EQ(s.FalseAcceptRisk, 0.92);
        EXPECT_EQ(s.EquivalentRatio, 4);
        EXPECT_EQ(s.FalseAcceptConvention, 0);
        EXPECT_FALSE(s.RiskOptionChanged);
    }
    // SetUp gives these fields other values (risks 0.92 and 1.6, ratio 4, the other flags false),
    // so a passing line shows a write. The exception is RiskOptionChanged, which is already true
    // at the start.
    void expectChangeApplied() {
        const AnalysisState& s = state();
        EXPECT_EQ(s.FalseAcceptConvention, 1);
        EXPECT_EQ(s.FalseAcceptRisk, 0);
        EXPECT_EQ(s.FalseRejectRisk, 0);
        EXPECT_EQ(s.EquivalentRatio, 0);
        EXPECT_EQ(s.EquivalentRatioText, "");
        EXPECT_TRUE(s.RiskOptionChanged);
        EXPECT_TRUE(s.BaselineComputed);
        EXPECT_TRUE(s.RiskPlotStale);
        EXPECT_TRUE(s.GuardbandResultsStale);
    }
    // Tests only whether the file exists, so within one test it can show that nothing was written
    // only up to the first write.
    bool settingsWritten() const {
        return QFile::exists(env_.configDir() + QStringLiteral("/Veltrax/Morvane16.ini"));
    }
};

TEST_F(FAFORMTest, LoadsTheConventionWithoutCountingItAsAChoice) {
    state().FalseAcceptConvention = 1;
    load();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("False Accept Risk"));
    EXPECT_EQ(get<QLabel>("pnl_ControlsHdr")->text(),
              QStringLiteral("  Select the False Accept Risk Convention"));
    EXPECT_EQ(option("ConsumerRiskOption")->text(),
              QStringLiteral(" Consumer's false accept risk (Option &1)"));
    EXPECT_EQ(option("ProducerRiskOption")->text(),
              QStringLiteral(" Producer's false accept risk (Option &2)"));
    EXPECT_EQ(check("Chk_SetDefault")->text(), QStringLiteral(" &Set as default"));
    EXPECT_EQ(get<QAction>("mnu_Exit(1)")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(get<QAction>("mnu_Exit(2)")->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(option("ProducerRiskOption")->isChecked());
    EXPECT_FALSE(check("Chk_SetDefault")->isChecked());
    // OK has index 1 and Cancel index 2 here, unlike the ratio dialog with 0 and 1. If checking
    // the producer's option during loading counted as a choice, this OK would ask its question and
    // the message list would not be empty.
    menu("mnu_Exit(1)");
    EXPECT_FALSE(open());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(state().FalseAcceptConvention, 1);
}

TEST_F(FAFORMTest, OkWithoutAChangeClosesAndClearsNothing) {
    load();
    menu("mnu_Exit(1)");
    EXPECT_FALSE(open());
    expectRisksKept();
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FAFORMTest, OkAfterAChangeAsksThenApplies) {
    for (bool baselineLoaded : {true, false}) {
        SetUp();
        state().BaselineFormLoaded = baselineLoaded;
        // The recorded messages outlive a round; without this the second round would count the
        // first one's questions too.
        ui_.messages.clear();
        load();
        option("ProducerRiskOption")->click();

        // Declined: nothing changes and the dialog stays.
        ui_.answer(msg::Cancel);
        menu("mnu_Exit(1)");
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, baselineLoaded ? kChangeWithBaselineWindow : kChange);
        EXPECT_EQ(ui_.messages[0].title, "False Accept Risk Option Change");
        EXPECT_EQ(ui_.messages[0].style, msg::OkCancel + msg::Information);
        EXPECT_TRUE(open());
        expectRisksKept();

        // The declined dialog kept the producer's selection, so the same command asks again and
        // this time applies it.
        ui_.answer(msg::Ok);
        menu("mnu_Exit(1)");
        EXPECT_FALSE(open());
        expectChangeApplied();
        EXPECT_FALSE(settingsWritten());
    }
}

TEST_F(FAFORMTest, SetAsDefaultWritesTheConventionAndConvertsTheDefaultRisk) {
    // The stored default already equals the convention: no question, nothing written.
    load();
    // DefaultProducerCriterion and the convention are both 0 here, so the checked box has nothing
    // to save.
    check("Chk_SetDefault")->click();
    menu("mnu_Exit(1)");
    EXPECT_FALSE(open());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_FALSE(settingsWritten());

    // A new convention saved as the default: the second question, then both writes.
    load();
    option("ProducerRiskOption")->click();
    check("Chk_SetDefault")->click();
    // The first Ok answers the change question, the second the question about the default. The
    // convention is applied between the two, as the next test shows by declining the second.
    ui_.answers({msg::Ok, msg::Ok});
    menu("mnu_Exit(1)");
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text, kDefaultChange);
    EXPECT_EQ(ui_.messages[1].title, "Baseline Default Change");
    EXPECT_EQ(ui_.messages[1].style, msg::OkCancel + msg::Information);
    EXPECT_FALSE(open());
    EXPECT_FALSE(ui_.busy);
    expectChangeApplied();
    EXPECT_EQ(ReadFalseAcceptConvention(), 1);
    // A fresh state object, so the values checked below come from what was written and not from
    // the program-wide state.
    AnalysisState read;
    ReadBaselineDefaults(read);
    EXPECT_EQ(read.DefaultProducerCriterion, 1);
    // 4.1 % consumer's at 72 % in tolerance and 3.75 % false reject is J = 0.6825 and
    // Pacc = J / (1 - 0.041) = 0.711679; the producer's risk Pacc - J = 2.9179 %.
    EXPECT_NEAR(read.DefaultFalseAcceptRisk, 2.9179, 1e-3);
    EXPECT_EQ(read.DefaultFalseAcceptUnits, "%");
}

// Declining the default question leaves the applied convention in place; the dialog stays and
// a later OK or Cancel still reports the change to the caller.
TEST_F(FAFORMTest, DecliningTheDefaultKeepsTheAppliedChangeReported) {
    load();
    option("ProducerRiskOption")->click();
    check("Chk_SetDefault")->click();
    // The first answer already applies the convention; declining the second question stops only
    // the saving and does not take the change back.
    ui_.answers({msg::Ok, msg::Cancel});
    menu("mnu_Exit(1)");
    EXPECT_TRUE(open());
    EXPECT_TRUE(check("Chk_SetDefault")->isChecked());
    EXPECT_FALSE(settingsWritten());
    expectChangeApplied();

    // Without the check mark the dialog has nothing left to ask: its selection equals the applied
    // convention 1. This OK must still leave RiskOptionChanged true, where an OK without any
    // change clears it.
    check("Chk_SetDefault")->click();
    menu("mnu_Exit(1)");
    EXPECT_FALSE(open());
    expectChangeApplied();

    // The same through Cancel, answered No.
    SetUp();
    load();
    option("ProducerRiskOption")->click();
    check("Chk_SetDefault")->click();
    // Ok and Cancel serve the OK command's two questions; No is for the question the Cancel
    // command asks afterwards.
    ui_.answers({msg::Ok, msg::Cancel, msg::No});
    menu("mnu_Exit(1)");
    menu("mnu_Exit(2)");
    EXPECT_FALSE(open());
    expectChangeApplied();
    // A plain cancel sets OperationFailed. Here the convention has already been applied, so even
    // the answer No must not report a cancelled dialog.
    EXPECT_FALSE(state().OperationFailed);
}

TEST_F(FAFORMTest, CancelAfterAChangeAsksWhetherToKeepIt) {
    // Cancel: the dialog stays and nothing changes.
    load();
    option("ProducerRiskOption")->click();
    ui_.answer(msg::Cancel);
    menu("mnu_Exit(2)");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Do you want to keep the new risk option?");
    EXPECT_EQ(ui_.messages[0].title, "Change Made");
    EXPECT_EQ(ui_.messages[0].style, msg::YesNoCancel + msg::Question);
    EXPECT_TRUE(open());
    expectRisksKept();
    EXPECT_FALSE(state().OperationFailed);

    // No: closes, reported as cancelled.
    state().BaselineComputed = true;
    ui_.answer(msg::No);
    menu("mnu_Exit(2)");
    EXPECT_FALSE(open());
    expectRisksKept();
    EXPECT_TRUE(state().OperationFailed);
    // The test set this flag to true just before the command, so false here shows that the
    // cancelled path resets it.
    EXPECT_FALSE(state().BaselineComputed);

    // Yes: the OK command with its question.
    SetUp();
    ui_.messages.clear();
    load();
    option("ProducerRiskOption")->click();
    // Yes hands over to the OK command, which still asks its own question, so two answers are
    // needed.
    ui_.answers({msg::Yes, msg::Ok});
    menu("mnu_Exit(2)");
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text, kChange);
    EXPECT_FALSE(open());
    expectChangeApplied();
    EXPECT_FALSE(state().OperationFailed);
}

TEST_F(FAFORMTest, CloseBoxRunsCancel) {
    load();
    window_->close();
    EXPECT_FALSE(open());
    EXPECT_TRUE(ui_.messages.empty());
    // Cancelling is reported through OperationFailed even when nothing was changed and no question
    // was asked; OK without a change leaves it false.
    EXPECT_TRUE(state().OperationFailed);
    expectRisksKept();

    // Yes to the keep question, then declining the change question: the dialog stays.
    SetUp();
    load();
    option("ProducerRiskOption")->click();
    ui_.answers({msg::Yes, msg::Cancel});
    // Declining the second question must also stop the close itself, otherwise the window would go
    // while its choice is still undecided.
    window_->close();
    EXPECT_TRUE(open());
    expectRisksKept();
}

TEST_F(FAFORMTest, HelpOpensItsTopic) {
    state().HelpFilePath = "/home/ann/Help/morvane.hlp";
    load();
    menu("mnu_Help");
    ASSERT_EQ(ui_.helpCalls.size(), 1u);
    EXPECT_EQ(ui_.helpCalls[0],
              (test::HelpRecord{"/home/ann/Help/morvane.hlp", help::ShowTopic, 1063}));
}

} // namespace
} // namespace vx
