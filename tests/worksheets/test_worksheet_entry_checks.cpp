// The risk worksheets' value boxes on the offscreen platform: a text that is no number is
// refused when the user leaves the box (the box and the analysis as they were) with one message,
// also when the focus goes on to a box whose own check would complain, the guardband
// worksheet's k-factor boxes stay in step with its multipliers and go back with them on Cancel,
// Cancel of the % in-tolerance worksheet leaves the main window nothing to recompute, and the
// boxes and captions are as large as their texts at both screen scales.
#include "engine/Reliability.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "frame/plain/NumberFormat.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"
#include "ReliabilityRecord.h"
#include "WorksheetTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <vector>

namespace vx {
namespace {

class WorksheetEntryTest : public test::WorksheetWindowTest {
protected:
    void SetUp() override {
        WorksheetWindowTest::SetUp();
        ui.qt().registerWindow(
            "ReliabilityModelCoefficients", [] { ShowReliabilityModelCoefficients(); },
            [] { UnloadReliabilityModelCoefficients(); });
        test::EnterExample(state());
        AnalysisState& s = state();
        s.TestUncertainty = 0.25;
        s.SUDistribution = "Normal";
        s.SUPctInTolFormat = "##0.00";
        test::EnterWeibullRecord(s);
        main->RefreshMainScreen();
    }

    void TearDown() override {
        UnloadReliabilityModelCoefficients();
        WorksheetWindowTest::TearDown();
    }

    // The analysis as its file keeps it: what "nothing stored" is checked against.
    std::string SavedAnalysis() {
        const QString path = env.root() + QStringLiteral("/probe.vxa");
        SaveAnalysisFile(state(), path.toStdString());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    // Types over the box's text: a number in the program's separators (Local).
    static void type(QLineEdit* box, const QString& keys) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(keys));
    }
};

// ------------------------------------------------------------------------------- refusals

struct BoxCase {
    const char* name;
    std::function<QLineEdit*(QWidget*)> box;
};

// Types each text into each box, then moves the focus to leave: one message with the text, the
// box as it was, the analysis file as it was. The texts are no numbers on any desktop: letters,
// and a number with two decimal separators (in the program's separators).
void ExpectRefusals(test::WindowRecordingUi& ui, QWidget* window, QWidget* leaveTo,
                    const std::vector<BoxCase>& boxes, const std::function<std::string()>& saved) {
    for (const BoxCase& c : boxes) {
        for (const std::string& typed : {std::string("abc"), test::Local("1.2.3")}) {
            QLineEdit* box = c.box(window);
            ASSERT_TRUE(box->isEnabled() && box->isVisibleTo(window)) << c.name;
            box->setFocus(Qt::TabFocusReason);
            const QString before = box->text();
            const std::string analysis = saved();
            ui.messages.clear();
            box->selectAll();
            QTest::keyClicks(box, QString::fromStdString(typed));
            leaveTo->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(ui.messages.size(), 1u) << c.name << " " << typed;
            EXPECT_EQ(ui.messages[0].text, typed + " is not a valid number.") << c.name;
            EXPECT_EQ(box->text(), before) << c.name << " " << typed;
            EXPECT_EQ(saved(), analysis) << c.name << " " << typed << ": nothing stored";
        }
    }
}

TEST_F(WorksheetEntryTest, GuardbandBoxesRefuseWhatIsNoNumber) {
    state().SymmetricGuardbandLimits = false;
    GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
    const auto g = [](QWidget* x) { return static_cast<GuardbandAnalysis*>(x); };
    ExpectRefusals(
        ui, w, w->FARiskUnitsBox,
        {{"UpperMultiplierBox", [g](QWidget* x) { return g(x)->UpperMultiplierBox; }},
         {"LowerMultiplierBox", [g](QWidget* x) { return g(x)->LowerMultiplierBox; }},
         {"txt_kFactor(0)", [g](QWidget* x) { return g(x)->txt_kFactor[0]; }},
         {"txt_kFactor(1)", [g](QWidget* x) { return g(x)->txt_kFactor[1]; }},
         {"txt_DisplayedResolution", [g](QWidget* x) { return g(x)->txt_DisplayedResolution; }},
         {"FARiskBox", [g](QWidget* x) { return g(x)->FARiskBox; }},
         {"FRRiskBox", [g](QWidget* x) { return g(x)->FRRiskBox; }}},
        [this] { return SavedAnalysis(); });
    // A number is taken as before: 0.9 in the lower multiplier box.
    type(w->LowerMultiplierBox, QStringLiteral("0.9"));
    w->FARiskUnitsBox->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state().LowerGuardbandMultiplier, 0.9);
    EXPECT_EQ(w->LowerMultiplierBox->text(), test::Local(QStringLiteral("0.9"))); // as typed
}

TEST_F(WorksheetEntryTest, RefusedEntryStopsOkAndTheCommands) {
    GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
    QPointer<GuardbandAnalysis> guard = w;
    const QString before = w->UpperMultiplierBox->text();
    type(w->UpperMultiplierBox, QStringLiteral("1.2.3"));
    w->CmdCompute->click(); // as its access key presses it: the focus stays in the box
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, test::Local("1.2.3") + " is not a valid number.");
    EXPECT_EQ(w->UpperMultiplierBox->text(), before);
    EXPECT_TRUE(w->FRRiskBox->text().isEmpty()) << "no risks computed";

    type(w->UpperMultiplierBox, QStringLiteral("abc"));
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(w->isVisible()) << "OK stopped at the refused entry";
    EXPECT_EQ(ui.messages.back().text, "abc is not a valid number.");
    EXPECT_EQ(state().UpperGuardbandMultiplier, 1);
}

// A refusal puts back what the refused box's typing rewrote elsewhere, with the numbers the
// boxes stood for: the lower multiplier the user typed (0.8125, kept as typed) before a k-factor
// typed as "2a" rewrote it at its "2". Compute Risks then takes 0.8125.
TEST_F(WorksheetEntryTest, ARefusalPutsBackTheNumbersTheTypingRewrote) {
    AnalysisState& s = state();
    GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
    type(w->LowerMultiplierBox, QStringLiteral("0.8125"));
    w->FARiskUnitsBox->setFocus(Qt::TabFocusReason);
    const QString lowerK = w->txt_kFactor[1]->text();
    type(w->txt_kFactor[1], QStringLiteral("2a"));
    ASSERT_NE(w->LowerMultiplierBox->text(), test::Local(QStringLiteral("0.8125")))
        << "rewritten at the 2";
    w->FARiskUnitsBox->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(w->LowerMultiplierBox->text(), test::Local(QStringLiteral("0.8125")));
    EXPECT_EQ(w->txt_kFactor[1]->text(), lowerK);
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.8125);
    ui.messages.clear();
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.8125);
    EXPECT_FALSE(w->FRRiskBox->text().isEmpty());
}

TEST_F(WorksheetEntryTest, ObservedWorksheetBoxesRefuseWhatIsNoNumber) {
    state().ObservingUnitOption = 1; // "Other": the statistics boxes take entries
    state().ObsToleranceOffset = test::kExampleMTELimit;
    state().ObsAOPInTol = 0.95;
    // The statistics derived, as the main window leaves them (a refused statistics entry
    // derives them again from the values put back).
    state().InputsChanged = true;
    state().AnalysisScope = "Both";
    ValidateAndPrepare(state());
    ObservedPctWorksheet* w = openWindow(ObservedPctWorksheetInstance());
    const auto o = [](QWidget* x) { return static_cast<ObservedPctWorksheet*>(x); };
    ExpectRefusals(ui, w, w->CmdCompute,
                   {{"TruePctBox", [o](QWidget* x) { return o(x)->TruePctBox; }},
                    {"ObservedPctBox", [o](QWidget* x) { return o(x)->ObservedPctBox; }},
                    {"StatsData(0)", [o](QWidget* x) { return o(x)->StatsData[0]; }},
                    {"StatsData(1)", [o](QWidget* x) { return o(x)->StatsData[1]; }}},
                   [this] { return SavedAnalysis(); });
    // The refused observed % is no edit: Compute has nothing to do and replaces nothing.
    const QString observed = w->ObservedPctBox->text();
    ui.messages.clear();
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made.");
    EXPECT_EQ(w->ObservedPctBox->text(), observed);
}

TEST_F(WorksheetEntryTest, ReliabilityBoxesRefuseWhatIsNoNumber) {
    ReliabilityModelCoefficients* w = openWindow(ReliabilityModelCoefficientsInstance());
    const auto r = [](QWidget* x) { return static_cast<ReliabilityModelCoefficients*>(x); };
    ExpectRefusals(
        ui, w, w->Compute,
        {{"CalibrationIntervalBox", [r](QWidget* x) { return r(x)->CalibrationIntervalBox; }},
         {"BOPBox", [r](QWidget* x) { return r(x)->BOPBox; }},
         {"AOPBox", [r](QWidget* x) { return r(x)->AOPBox; }},
         {"EOPBox", [r](QWidget* x) { return r(x)->EOPBox; }},
         {"theta1Box", [r](QWidget* x) { return r(x)->thetaBox[0]; }},
         {"theta2Box", [r](QWidget* x) { return r(x)->thetaBox[1]; }},
         {"theta3Box", [r](QWidget* x) { return r(x)->thetaBox[2]; }},
         {"txt_RPlotData(0)", [r](QWidget* x) { return r(x)->txt_RPlotData[0]; }},
         {"txt_RPlotData(1)", [r](QWidget* x) { return r(x)->txt_RPlotData[1]; }},
         {"txt_RPlotData(2)", [r](QWidget* x) { return r(x)->txt_RPlotData[2]; }}},
        [this] { return SavedAnalysis(); });
    // An interval that is no number is refused as such, not taken for a missing one; the fit
    // then runs on the interval the box shows again.
    type(w->CalibrationIntervalBox, QStringLiteral("abc"));
    ui.messages.clear();
    w->Compute->setFocus(Qt::TabFocusReason);
    w->Compute->click();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text, "abc is not a valid number.");
    for (const auto& m : ui.messages) {
        EXPECT_NE(m.text, "Please specify a Calibration Interval.");
    }
    EXPECT_EQ(state().RelInterval[0], 12);
}

// ------------------------------------------------------------------------------- one message

// The reliability worksheet with messages that take its activation, as under a window manager:
// the message of a refusal takes the focus from the box or list that the focus was moving to.
class ReliabilityRefusalTest : public test::WorksheetWindowTest {
protected:
    void TearDown() override {
        UnloadReliabilityModelCoefficients();
        WorksheetWindowTest::TearDown();
    }

    test::ModalMessageUi modal;
};

// A text that is no number, refused in a box of the reliability worksheet, gives its one message
// also when the focus goes on to a box or list whose own steps would say more: the Reliability
// box, which shows 0.00 in a new analysis ("Must be between 0 and 100." when the user leaves
// it), and the model list, whose exit runs the fit, which asks for the interval units while
// none are chosen ("Please select the Calibration Interval units."). The keys typed leave the
// typing flag set ("abc" alone in the plot-data boxes, which store nothing while typed; "abc"
// and End in the boxes that store while typed). Each message is a window of its own, counted
// as the every-window walk counts them, once the worksheet is active again after it.
TEST_F(ReliabilityRefusalTest, ARefusedEntryGivesOneMessage) {
    using Window = ReliabilityModelCoefficients;
    enum class Leave { Tab, BackTab, Click, IntoModelList };
    struct Case {
        const char* name;
        std::function<QLineEdit*(Window*)> box;
        bool end;          // End pressed after "abc"
        Leave leave;       // how the user leaves the box
        bool unitsMissing; // a model, an interval and probabilities, no units (else a new analysis)
    };
    const auto time = [](Window* w) { return w->txt_RPlotData[0]; };
    const auto limit = [](Window* w) { return w->txt_RPlotData[2]; };
    const auto interval = [](Window* w) { return w->CalibrationIntervalBox; };
    const auto bop = [](Window* w) { return w->BOPBox; };
    const auto eop = [](Window* w) { return w->EOPBox; };
    const Case cases[] = {
        {"Time (t), Tab", time, false, Leave::Tab, false},
        {"Time (t), a click into Reliability", time, false, Leave::Click, false},
        {"Interval", interval, true, Leave::Click, false},
        {"BOP", bop, true, Leave::Click, false},
        {"EOP", eop, true, Leave::Click, false},
        {"a =", [](Window* w) { return w->thetaBox[0]; }, true, Leave::Click, false},
        {"Plot Limit", limit, false, Leave::Click, false},
        {"Plot Limit, Shift+Tab", limit, false, Leave::BackTab, false},
        {"Time (t), into the model list", time, false, Leave::IntoModelList, true},
        {"BOP, into the model list", bop, true, Leave::IntoModelList, true},
    };
    for (const Case& c : cases) {
        AnalysisState& s = state();
        s = AnalysisState{};
        if (c.unitsMissing) {
            s.RelModelIndex[0] = 1;
            s.RelModelName[0] = "Exponential";
            s.RelInterval[0] = 12;
            s.RelBOP[0] = 0.95;
            s.RelEOP[0] = 0.8;
        }
        Window* w = ReliabilityModelCoefficientsInstance();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        test::BackTo(w); // with no units, the fit of the opening has asked for them
        if (!c.unitsMissing) {
            ASSERT_EQ(w->txt_RPlotData[1]->text(), test::Local(QStringLiteral("0.00"))) << c.name;
        }
        // Clicked into; the first click, leaving the model list, may give the fit's question
        // for the units and take the focus to the units list: then once more.
        QLineEdit* box = c.box(w);
        for (int click = 0; click < 2 && QApplication::focusWidget() != box; ++click) {
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            test::BackTo(w);
        }
        ASSERT_EQ(QApplication::focusWidget(), box) << c.name;
        const QString before = box->text();
        modal.messages.clear();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("abc"));
        if (c.end) {
            QTest::keyClick(box, Qt::Key_End);
        }
        switch (c.leave) {
        case Leave::Tab:
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        case Leave::BackTab:
            QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Leave::Click:
            QTest::mouseClick(w->txt_RPlotData[1], Qt::LeftButton, {},
                              w->txt_RPlotData[1]->rect().center());
            break;
        case Leave::IntoModelList:
            w->cbo_RModels->setFocus(Qt::MouseFocusReason); // what a click on it does first
            break;
        }
        test::BackTo(w);
        ASSERT_TRUE(test::RunQueuedEvents()) << c.name;
        test::BackTo(w);
        std::string all;
        for (const test::MessageRecord& m : modal.messages) {
            all += " [" + m.text + "]";
        }
        EXPECT_EQ(modal.messages.size(), 1u) << c.name << ":" << all;
        EXPECT_EQ(all, " [abc is not a valid number.]") << c.name;
        EXPECT_EQ(box->text(), before) << c.name;
        UnloadReliabilityModelCoefficients();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ------------------------------------------------------------------------------- guardbands

TEST_F(WorksheetEntryTest, SymmetricMultipliersKeepTheLowerKFactorInStep) {
    // Offsets 1.959964 above and 1.5 below, u = 0.25: one multiplier m gives the k-factors
    // (1 - m) x 1.959964 / 0.25 and (1 - m) x 1.5 / 0.25.
    AnalysisState& s = state();
    s.SULowerOffset = 1.5;
    s.SULowerLimit = 8.5;
    s.SymmetricGuardbandLimits = true;
    GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
    ASSERT_TRUE(w->SymmetryCheckBox->isChecked());
    type(w->txt_kFactor[0], QStringLiteral("1.5"));
    const double m = 1 - 0.25 * 1.5 / test::kExampleT;
    const double lowerK = (1 - m) * 1.5 / 0.25; // 1.1479...
    EXPECT_NEAR(s.LowerGuardbandMultiplier, m, 1e-12);
    EXPECT_NEAR(s.LowerKFactor, lowerK, 1e-12);
    EXPECT_FALSE(s.LowerKFactorEntered) << "the lower multiplier leads its side";
    EXPECT_EQ(w->LowerMultiplierBox->text(), w->UpperMultiplierBox->text());
    // The derived multiplier shows four decimals, and the lower k-factor the multiplier's.
    EXPECT_EQ(w->UpperMultiplierBox->text().toStdString(), FormatNumber(m, "#,##0.0000"));
    EXPECT_EQ(w->txt_kFactor[1]->text().toStdString(), FormatNumber(lowerK, "#,##0.0000"));
    w->FARiskUnitsBox->setFocus(Qt::TabFocusReason);
    // Left: the typed k-factor as typed, the lower one still as derived from its multiplier.
    EXPECT_EQ(w->txt_kFactor[0]->text(), test::Local(QStringLiteral("1.5")));
    EXPECT_EQ(w->txt_kFactor[1]->text().toStdString(), FormatNumber(lowerK, "#,##0.0000"));
}

TEST_F(WorksheetEntryTest, CancelAnsweredNoPutsTheKFactorsBackWithTheMultipliers) {
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = 0.9;
    s.UpperGuardbandFormat = "#,##0.0";
    GuardbandAnalysis* w = openWindow(GuardbandAnalysisInstance());
    type(w->txt_kFactor[0], QStringLiteral("1.5"));
    ASSERT_TRUE(s.UpperKFactorEntered);
    ui.answer(msg::No);
    w->mnu_Exit_Click(1);
    EXPECT_EQ(ui.messages.back().text, "Do you want to retain changes?");
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.9);
    EXPECT_FALSE(s.UpperKFactorEntered) << "the multiplier leads again, as at the opening";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again, the worksheet shows the multiplier the main window holds, and its k-factor
    // 0.1 x 1.959964 / 0.25 = 0.7839856 with four significant digits.
    w = openWindow(GuardbandAnalysisInstance());
    EXPECT_EQ(w->UpperMultiplierBox->text(), test::Local(QStringLiteral("0.9")));
    EXPECT_EQ(w->txt_kFactor[0]->text(), test::Local(QStringLiteral("0.7840")));
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.9);
}

// ------------------------------------------------------------------------------- % in-tolerance

TEST_F(WorksheetEntryTest, ObservedWorksheetCancelLeavesTheMainWindowNothingToCompute) {
    int computes = 0;
    QObject scope;
    QObject::connect(main->ComputeResults, &QPushButton::clicked, &scope, [&] { ++computes; });
    // Answered No: everything put back, no compute; answered Yes: OK, the main window computes.
    const std::pair<int, int> answers[] = {{msg::No, 0}, {msg::Yes, 1}};
    for (const auto& [answer, expected] : answers) {
        computes = 0;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer, answer = answer] {
            ObservedPctWorksheet* w = WindowInstance<ObservedPctWorksheet>();
            if (!w || !w->isVisible()) {
                return;
            }
            timer->stop();
            timer->deleteLater();
            type(w->TruePctBox, QStringLiteral("90"));
            w->CmdCompute->click();
            ui.answer(answer);
            w->mnu_Exit_Click(1);
        });
        timer->start(10);
        ui.messages.clear();
        ASSERT_TRUE(main->RunCommand(QStringLiteral("CtrlSURel")));
        EXPECT_EQ(computes, expected) << answer;
        for (const auto& m : ui.messages) {
            EXPECT_EQ(m.text.find("Compute not required."), std::string::npos) << answer;
        }
        EXPECT_EQ(state().SUPctInTol, answer == msg::No ? 95 : 90);
        // The SU statistics (and the ratios the main window shows from them) belong to the %
        // in-tolerance kept: sigma = 1.959964 / z, z = 1.959964 at 95 %, 1.644854 at 90 %.
        EXPECT_NEAR(state().SUBiasStdDev, answer == msg::No ? 1.0 : test::kExampleT / 1.6448536,
                    1e-5)
            << answer;
    }
}

// ------------------------------------------------------------------------------- sizes

// Every box, label and button as high as its size hint; labels and buttons as wide.
void ExpectSizeHintsMet(QWidget* window, const char* scale) {
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->objectName().startsWith(QStringLiteral("qt_")) ||
            c->objectName().isEmpty()) {
            continue;
        }
        const bool text = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
                          qobject_cast<QComboBox*>(c);
        if (!text && !qobject_cast<QLineEdit*>(c)) {
            continue;
        }
        const QSize hint = c->sizeHint();
        EXPECT_GE(c->height(), hint.height())
            << scale << " " << c->objectName().toStdString() << " is lower than its text";
        if (text && !c->objectName().startsWith(QStringLiteral("pic_"))) {
            EXPECT_GE(c->width(), hint.width())
                << scale << " " << c->objectName().toStdString() << " is narrower than its text";
        }
    }
}

// A window at its size hint fits a 1366 x 768 screen with the window manager's frame and title
// bar (5 and 30 pixels allowed) without scrolling.
void ExpectFitsTheLaptopScreen(QSize hint, const std::string& what) {
    EXPECT_LE(hint.width(), 1366 - 2 * 5) << what;
    EXPECT_LE(hint.height(), 768 - 30 - 5) << what;
}

TEST_F(WorksheetEntryTest, BoxesAndCaptionsAsLargeAsTheirTexts) {
    for (double scale : {1.0, 2.0}) {
        const std::string at = scale == 1 ? "96 dpi" : "2x";
        {
            GuardbandAnalysis* w = GuardbandAnalysisInstance();
            ScaleFormControls(w, scale, scale);
            openWindow(w);
            QWidget* panels = w->scr_Controls->widget();
            const QSize hint =
                panels->sizeHint() + QSize(0, w->findChild<QMenuBar*>()->sizeHint().height());
            w->resize(hint + QSize(4, 4));
            QCoreApplication::processEvents();
            ExpectSizeHintsMet(panels, at.c_str());
            if (scale == 1) {
                ExpectFitsTheLaptopScreen(hint, "guardband worksheet");
            }
            UnloadGuardbandAnalysis();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        {
            ObservedPctWorksheet* w = ObservedPctWorksheetInstance();
            ScaleFormControls(w, scale, scale);
            openWindow(w);
            w->resize(w->sizeHint());
            QCoreApplication::processEvents();
            ExpectSizeHintsMet(w, at.c_str());
            if (scale == 1) {
                ExpectFitsTheLaptopScreen(w->sizeHint(), "% in-tolerance worksheet");
            }
            UnloadObservedPctWorksheet();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The reliability worksheet with each model: the formula caption is never cut.
        for (int model = 1; model <= 8; ++model) {
            state().RelModelIndex[0] = model;
            state().RelModelName[0] = kReliabilityModelNames[size_t(model)];
            ReliabilityModelCoefficients* w = ReliabilityModelCoefficientsInstance();
            ScaleFormControls(w, scale, scale);
            openWindow(w);
            w->resize(w->sizeHint());
            QCoreApplication::processEvents();
            EXPECT_EQ(w->ReliabilityModelCaption->text().toStdString(),
                      kReliabilityFormulaCaptions[size_t(model)]);
            ExpectSizeHintsMet(w, (at + " " + kReliabilityModelNames[size_t(model)]).c_str());
            if (scale == 1) {
                ExpectFitsTheLaptopScreen(w->sizeHint(), kReliabilityModelNames[size_t(model)]);
            }
            UnloadReliabilityModelCoefficients();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
} // namespace vx
