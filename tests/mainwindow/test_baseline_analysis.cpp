// The baseline analysis window: opening from the analysis and default baselines, the entry
// checks, computing and showing baseline risks, the Z540.3 and user baselines, the false accept
// option, using and setting the default baseline, OK and Cancel.
#include "mainwindow/ui/BaselineAnalysis.h"

#include "BaselineModel.h"
#include "CommaLocale.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"
#include "files/core/IniFile.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SettingsFile.h"
#include "frame/plain/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

// A stand-in for the main window: its hidden repaint button and its compute button, counted.
class FakeMainWindow {
public:
    FakeMainWindow() {
        window.setObjectName(QStringLiteral("Veltrax"));
        cmdForm = new QPushButton(&window);
        cmdForm->setObjectName(QStringLiteral("cmd_Form"));
        compute = new QPushButton(&window);
        compute->setObjectName(QStringLiteral("ComputeResults"));
        QObject::connect(cmdForm, &QPushButton::clicked, [this] { ++formPresses; });
        QObject::connect(compute, &QPushButton::clicked, [this] { ++computePresses; });
        window.resize(200, 100);
        window.show();
    }
    QWidget window;
    QPushButton* cmdForm;
    QPushButton* compute;
    int formPresses = 0;
    int computePresses = 0;
};

struct RiskCall {
    double ratio, pSU, pMTE;
};

class BaselineWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        flushDeletes(); // what earlier tests of this process left to delete
        // The stand-in is the one main window the baseline window finds by name: a real one
        // that an earlier test of this process made is set aside, hidden, under another name.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != &main_.window && w->objectName() == QLatin1String("Veltrax")) {
                w->setObjectName(QStringLiteral("Veltrax (set aside)"));
                setAside_.push_back({w, w->isVisible()});
                w->hide(); // nor does it take the activation
            }
        }
        saved_ = state();
        state() = AnalysisState();
        state().HelpFilePath = "/home/help/morvane.hlp";
    }
    void TearDown() override {
        UnloadBaselineAnalysis();
        flushDeletes();
        SetBaselineRiskRoutine({});
        state() = saved_;
        for (const auto& [w, visible] : setAside_) {
            if (w) {
                w->setObjectName(QStringLiteral("Veltrax"));
                w->setVisible(visible);
            }
        }
    }

    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    BaselineAnalysis* open() {
        ShowBaselineAnalysis();
        window_ = BaselineAnalysisInstance();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        return window_;
    }
    // Gives the window chosen risk fractions (nullopt: the computation fails) and records the
    // calls.
    void scriptRisks(std::vector<std::optional<std::pair<double, double>>> results) {
        script_ = std::move(results);
        SetBaselineRiskRoutine(
            [this](AnalysisState&, double ratio, double pSU, double pMTE, double& fa, double& fr) {
                calls_.push_back({ratio, pSU, pMTE});
                if (script_.empty()) {
                    return false;
                }
                const auto next = script_.front();
                script_.erase(script_.begin());
                if (!next) {
                    return false;
                }
                fa = next->first;
                fr = next->second;
                return true;
            });
    }

    template <class T> T* get(const char* name) {
        T* w = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    std::string text(const char* name) { return box(name)->text().toStdString(); }
    std::string label(const char* name) { return get<QLabel>(name)->text().toStdString(); }
    void press(const char* name) { get<QPushButton>(name)->click(); }
    void menu(const char* name) { get<QAction>(name)->trigger(); }
    // Types a number text into a box in the program's separators (test::Local) and leaves it
    // with Tab, as the user would.
    void typeAndLeave(const char* name, const QString& typed) {
        typeAsIsAndLeave(name, test::Local(typed));
    }
    // The same with a text typed as it stands (one that is no number).
    void typeAsIsAndLeave(const char* name, const QString& typed) {
        QLineEdit* b = box(name);
        b->setFocus(Qt::MouseFocusReason);
        b->selectAll();
        QTest::keyClicks(b, typed);
        QTest::keyClick(b, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    bool unloaded() {
        flushDeletes();
        return window_.isNull() && !BaselineAnalysisLoaded();
    }

    test::TempEnvironment env_;
    RecordingUi ui_;
    FakeMainWindow main_;
    QPointer<BaselineAnalysis> window_;
    std::vector<std::optional<std::pair<double, double>>> script_;
    std::vector<RiskCall> calls_;
    AnalysisState saved_;
    std::vector<std::pair<QPointer<QWidget>, bool>> setAside_;
};

// ---------------------------------------------------------------------------------- opening

TEST_F(BaselineWindowTest, OpensWithTheAnalysisBaselineAndTheHiddenDefaultPanel) {
    AnalysisState& s = state();
    s.DefaultFalseAcceptRisk = 0.4;
    s.DefaultFalseAcceptUnits = "ppm";
    s.DefaultFalseRejectRisk = 0.4;
    s.DefaultFalseRejectUnits = "%";
    s.DefaultProducerCriterion = 1;
    s.DefaultBaselineOption = "Z540";
    open();

    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Risk Baseline Analysis"));
    EXPECT_TRUE(s.BaselineFormLoaded);
    EXPECT_EQ(text("BaseAccRat1"), test::Local("4.00"));
    EXPECT_EQ(text("BaseAccRat2"), test::Local("1.00"));
    EXPECT_EQ(text("BaselinePctInTol1"), test::Local("85.0000"));
    EXPECT_EQ(text("BaselinePctInTol2"), test::Local("72.0000"));
    // The shipped baseline: the model's 4.1048 % and 3.7542 % at 4 : 1, 72 %, 85 %.
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("4.1048"));
    EXPECT_EQ(text("FalseAcceptRiskUnits"), "%");
    EXPECT_EQ(text("BaseFalseReject"), test::Local("3.7542"));
    EXPECT_EQ(label("pnl_FAOption"), "Consumer Option");
    EXPECT_TRUE(get<QRadioButton>("optUserBaseline")->isChecked());
    EXPECT_TRUE(box("BaselinePctInTol1")->isVisible());

    // The default panel: " < 1" only for "ppm"; the same number in "%" with four decimals.
    EXPECT_FALSE(window_->defaultsShown());
    EXPECT_FALSE(get<QWidget>("Panel3D2")->isVisible());
    EXPECT_EQ(text("DefFalseAccept"), " < 1");
    EXPECT_EQ(text("DefFalseAcceptRiskUnits"), "ppm");
    EXPECT_EQ(text("DefFalseReject"), test::Local("0.4000"));
    EXPECT_EQ(text("DefAccRat1"), test::Local("4.00"));
    EXPECT_EQ(text("DefPctInTol2"), test::Local("72.0000"));
    EXPECT_EQ(label("pnl_DefaultFAOption"), "Producer Option");
    EXPECT_EQ(label("pnlDefBaselineOption"), "Z540");
    EXPECT_EQ(get<QPushButton>("Cmd_SetDefaultBaseline")->focusPolicy(), Qt::ClickFocus);

    // Nothing is computed or changed by opening.
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), box("BaseAccRat1"));
}

TEST_F(BaselineWindowTest, OpeningAZ540BaselineHidesThePercentBoxesButNotTheRatio) {
    state().BaselineOption = "Z540";
    state().BaselineRatioNumerator = 5;
    open();
    EXPECT_TRUE(get<QRadioButton>("optZ540Baseline")->isChecked());
    EXPECT_FALSE(box("BaselinePctInTol1")->isVisible());
    EXPECT_FALSE(box("BaselinePctInTol2")->isVisible());
    EXPECT_FALSE(get<QLabel>("LblMTEPctInTol")->isEnabled());
    EXPECT_TRUE(box("BaseAccRat1")->isVisible());
    EXPECT_EQ(text("BaseAccRat1"), test::Local("5.00"));
    EXPECT_TRUE(calls_.empty()); // selecting the option while loading runs nothing
}

// ---------------------------------------------------------------------------- computing

TEST_F(BaselineWindowTest, ComputedRisksShowInPercentOrPpm) {
    struct Case {
        double fraction;
        const char* text;
        const char* units;
        double workingValue; // as shown, before formatting
    };
    // The threshold is 0.001 (0.1 %); a ppm value below 1 shows " < 1"; a negative risk counts
    // as 0.4 ppm.
    const Case cases[] = {
        {0.0005, "500", "ppm", 500},       {0.001, "0.1000", "%", 0.1},
        {3e-07, " < 1", "ppm", 0.3},       {-0.002, " < 1", "ppm", 0.4},
        {0.041047, "4.1047", "%", 4.1047},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        scriptRisks({std::pair{c.fraction, 0.0375}});
        open();
        press("ComputeBaselineResults");
        EXPECT_EQ(text("BaseFalseAccept"), test::Local(c.text));
        EXPECT_EQ(text("FalseAcceptRiskUnits"), c.units);
        EXPECT_EQ(text("BaseFalseReject"), test::Local("3.7500"));
        EXPECT_EQ(text("FalseRejectRiskUnits"), "%");
        EXPECT_NEAR(window_->workingCopy().FalseAcceptRisk, c.workingValue, 1e-9);
        EXPECT_EQ(window_->workingCopy().FalseAcceptFormat,
                  std::string(c.units) == "ppm" ? "##0" : "##0.0000");
        EXPECT_EQ(get<QPushButton>("ComputeBaselineResults")->text(),
                  QStringLiteral("Compute Baseline &Risks"));
        UnloadBaselineAnalysis();
        flushDeletes();
    }
    ASSERT_EQ(calls_.size(), 5u);
    EXPECT_DOUBLE_EQ(calls_[0].ratio, 4.0);
    EXPECT_DOUBLE_EQ(calls_[0].pSU, 0.72);
    EXPECT_DOUBLE_EQ(calls_[0].pMTE, 0.85);
    EXPECT_FALSE(ui_.busy);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(BaselineWindowTest, ComputesTheBaselineRisksOfTheEntries) {
    // Independent values: python3 + mpmath (30 digits) of the baseline model, shown to four
    // decimals in %.
    state().BaselineComputed = true;
    open();
    press("ComputeBaselineResults");
    // 4 : 1, SU 72 %, MTE 85 %, consumer's convention: FA 4.10477553106 %, FR 3.754195363 %.
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("4.1048"));
    EXPECT_EQ(text("BaseFalseReject"), test::Local("3.7542"));
    EXPECT_FALSE(state().BaselineComputed);

    // 3 : 1: FA 5.27916547344 %, FR 5.18647193547 %.
    typeAndLeave("BaseAccRat1", QStringLiteral("3"));
    press("ComputeBaselineResults");
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("5.2792"));
    EXPECT_EQ(text("BaseFalseReject"), test::Local("5.1865"));

    // 4 : 1 under the producer's convention: FA 2.92124775267 %, FR unchanged.
    state().FalseAcceptConvention = 1;
    typeAndLeave("BaseAccRat1", QStringLiteral("4"));
    press("ComputeBaselineResults");
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("2.9212"));
    EXPECT_EQ(text("BaseFalseReject"), test::Local("3.7542"));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(BaselineWindowTest, AFailedComputationShowsNoRisksAndKeepsNothing) {
    state().BaselineComputed = true;
    scriptRisks({std::nullopt});
    open();
    press("ComputeBaselineResults");
    EXPECT_EQ(text("BaseFalseAccept"), "");
    EXPECT_EQ(text("BaseFalseReject"), "");
    EXPECT_EQ(text("FalseAcceptRiskUnits"), "");
    EXPECT_TRUE(state().BaselineComputed);
    EXPECT_FALSE(ui_.busy);

    // Neither "Set default baseline" nor OK takes risks that were not computed: each computes
    // again and, failing again, changes nothing.
    menu("mnu_ShowDefaults");
    press("Cmd_SetDefaultBaseline");
    EXPECT_EQ(text("DefFalseAccept"), test::Local("4.1048"));
    EXPECT_FALSE(window_->defaultChanged());
    menu("mnu_Exit(0)");
    EXPECT_FALSE(unloaded());
    EXPECT_TRUE(window_->keepOpen());
    EXPECT_EQ(state().BaselineFalseAcceptRisk, kShippedBaselineFalseAcceptRisk);
    EXPECT_EQ(main_.formPresses, 0);
    EXPECT_EQ(calls_.size(), 3u);

    // Once the risks can be computed, OK keeps them.
    scriptRisks({std::pair{0.02, 0.03}});
    menu("mnu_Exit(0)");
    EXPECT_TRUE(unloaded());
    EXPECT_DOUBLE_EQ(state().BaselineFalseAcceptRisk, 2.0);
    EXPECT_DOUBLE_EQ(state().BaselineFalseRejectRisk, 3.0);
}

TEST_F(BaselineWindowTest, AnArithmeticFaultIsReportedAsAFailedComputation) {
    SetBaselineRiskRoutine([](AnalysisState&, double, double, double, double&, double&) -> bool {
        throw ArithmeticFault(kDivisionByZeroFault);
    });
    open();
    EXPECT_FALSE(window_->ComputeBaselineResults_Click());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Division by zero\r\n\r\nThe combination of input values has "
                                    "resulted in a fatal execution error.  Please check inputs "
                                    "for validity.");
    EXPECT_EQ(ui_.messages[0].title, "Illegal Input Combination");
    EXPECT_EQ(ui_.messages[0].style, msg::Critical);
    EXPECT_EQ(text("BaseFalseAccept"), "");
    EXPECT_FALSE(ui_.busy);
    EXPECT_EQ(get<QPushButton>("ComputeBaselineResults")->text(),
              QStringLiteral("Compute Baseline &Risks"));
}

// ---------------------------------------------------------------------------- entry checks

TEST_F(BaselineWindowTest, PercentEntriesMustLieBetweenZeroAndOneHundred) {
    open();
    typeAndLeave("BaselinePctInTol1", QStringLiteral("100"));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Must be between 0.0001% and 99.9999%.");
    EXPECT_EQ(ui_.messages[0].title, "Inappropriate MTE % In-tolerance");
    EXPECT_EQ(ui_.messages[0].style, msg::OkOnly);
    EXPECT_EQ(text("BaselinePctInTol1"), test::Local("85.0000"));

    typeAndLeave("BaselinePctInTol2", QStringLiteral("-3"));
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].title, "Inappropriate Subject Parameter % In-tolerance");
    EXPECT_EQ(text("BaselinePctInTol2"), test::Local("72.0000"));

    // Accepted values are shown with four decimals and become the user baseline's texts.
    typeAndLeave("BaselinePctInTol2", QStringLiteral("91.5"));
    EXPECT_EQ(text("BaselinePctInTol2"), test::Local("91.5000"));
    EXPECT_EQ(window_->userBaselineTexts().SUPctInTol, test::Local("91.5000"));
    EXPECT_DOUBLE_EQ(window_->workingCopy().SUPctInTol, 91.5);
    EXPECT_EQ(ui_.messages.size(), 2u);
    // The ratio takes any number; the left number with thousands grouping.
    typeAndLeave("BaseAccRat1", QStringLiteral("1234.5"));
    EXPECT_EQ(text("BaseAccRat1"), test::Local("1,234.50"));
    EXPECT_EQ(ui_.messages.size(), 2u);
}

// A figure typed with more decimals than the window's mask, or with a trailing zero beyond it,
// shows as typed, is what the risks are computed from, and OK keeps the mask it was typed with
// for the main window, the report and the file (2.375 : 1 was shown "2.38" beside the risks of
// 2.375).
TEST_F(BaselineWindowTest, AFigureTypedWithMoreDecimalsShowsAsTyped) {
    open();
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"BaseAccRat1", "2.375", "2.375"},
        {"BaseAccRat1", "2.3750", "2.3750"},
        {"BaseAccRat1", "1234.5", "1,234.50"},
        {"BaseAccRat2", "1.125", "1.125"},
        {"BaselinePctInTol1", "95.5", "95.5000"},
        {"BaselinePctInTol1", "95.12345", "95.12345"},
        {"BaselinePctInTol2", "90.250000", "90.250000"},
    };
    for (const auto& c : cases) {
        typeAndLeave(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(c.box), test::Local(c.shown)) << c.typed;
    }
    // OK computes again the risks of the entries typed since the window became active.
    scriptRisks({std::pair{0.02, 0.03}, std::pair{0.02, 0.03}});
    press("ComputeBaselineResults");
    ASSERT_GE(calls_.size(), 1u);
    EXPECT_DOUBLE_EQ(calls_[0].ratio, 1234.5 / 1.125);
    EXPECT_DOUBLE_EQ(calls_[0].pMTE, 0.9512345);
    EXPECT_DOUBLE_EQ(calls_[0].pSU, 0.9025);
    window_->mnu_Exit_Click(0);
    const AnalysisState& s = state();
    EXPECT_EQ(s.BaselineRatioNumeratorFormat, "#,##0.00"); // as the window showed 1234.5
    EXPECT_EQ(s.BaselineRatioDenominatorFormat, "#,##0.000");
    EXPECT_EQ(s.BaselineMTEPctInTolFormat, "#,##0.00000");
    EXPECT_EQ(s.BaselineSUPctInTolFormat, "#,##0.000000");
    EXPECT_TRUE(ui_.messages.empty());
}

// A text that is not a number as typed is refused by the four analysis entries: the message,
// the text the box had when it took the focus, and the working baseline unchanged.
TEST_F(BaselineWindowTest, EntriesRefuseTextsThatAreNoNumbers) {
    open();
    struct Case {
        const char* box;
        const char* title;
    };
    const Case cases[] = {
        {"BaseAccRat1", "Baseline Accuracy Ratio"},
        {"BaseAccRat2", "Baseline Accuracy Ratio"},
        {"BaselinePctInTol1", "Baseline MTE Parameter % In-Tolerance"},
        {"BaselinePctInTol2", "Baseline Subject Parameter % In-Tolerance"},
    };
    for (const char* typed : {"abc", "1.2.3"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " " + typed);
            const std::string shown = text(c.box);
            const BaselineWorkingCopy before = window_->workingCopy();
            ui_.messages.clear();
            typeAsIsAndLeave(c.box, QString::fromLatin1(typed));
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_EQ(ui_.messages[0].text, std::string(typed) + " is not a valid number.");
            EXPECT_EQ(ui_.messages[0].title, c.title);
            EXPECT_EQ(text(c.box), shown);
            EXPECT_EQ(window_->workingCopy().RatioNumerator, before.RatioNumerator);
            EXPECT_EQ(window_->workingCopy().RatioDenominator, before.RatioDenominator);
            EXPECT_EQ(window_->workingCopy().MTEPctInTol, before.MTEPctInTol);
            EXPECT_EQ(window_->workingCopy().SUPctInTol, before.SUPctInTol);
        }
    }
}

// Every box, caption and button is at least as large as its text needs (its size hint), the
// value boxes as high as their font's line and frame, at the design scale and at twice it; at
// the design scale the window, default panel shown, fits a 1366 x 768 screen.
TEST_F(BaselineWindowTest, ControlsAreAsLargeAsTheirTextAtEveryScale) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        state().ScreenScaleX = scale;
        state().ScreenScaleY = scale;
        open();
        menu("mnu_ShowDefaults");
        QCoreApplication::processEvents();
        int checked = 0;
        for (QWidget* c : window_->findChildren<QWidget*>()) {
            if (!c->isVisible()) {
                continue;
            }
            const QSize hint = c->sizeHint();
            const std::string name = c->objectName().toStdString();
            if (auto* box = qobject_cast<QLineEdit*>(c)) {
                EXPECT_GE(box->height(), hint.height()) << name;
                EXPECT_GE(box->height(), box->fontMetrics().height() + 2) << name;
                EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text())) << name;
                ++checked;
            } else if (auto* label = qobject_cast<QLabel*>(c);
                       (label && !label->text().isEmpty()) || qobject_cast<QPushButton*>(c) ||
                       qobject_cast<QRadioButton*>(c)) {
                EXPECT_GE(c->height(), hint.height()) << name;
                EXPECT_GE(c->width(), hint.width()) << name;
                ++checked;
            }
        }
        EXPECT_GT(checked, 30);
        if (scale == 1.0) {
            EXPECT_LE(window_->frameGeometry().width(), 1366);
            EXPECT_LE(window_->frameGeometry().height(), 768);
        }
        UnloadBaselineAnalysis();
        flushDeletes();
    }
}

TEST_F(BaselineWindowTest, ComputeRefusesARatioOrPercentOfZero) {
    scriptRisks({});
    open();
    typeAndLeave("BaseAccRat2", QStringLiteral("0"));
    EXPECT_EQ(text("BaseAccRat2"), test::Local("0.00"));
    press("ComputeBaselineResults");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Accuracy Ratio Entry must be greater than Zero");
    EXPECT_EQ(ui_.messages[0].title, "Baseline Accuracy Ratio");
    EXPECT_EQ(ui_.messages[0].style, msg::Exclamation);
    EXPECT_EQ(text("BaseAccRat2"), test::Local("1.00")); // the last accepted text
    EXPECT_EQ(QApplication::focusWidget(), box("BaseAccRat2"));
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("4.1048"));
}

// ------------------------------------------------------------------------ Z540.3 and user

TEST_F(BaselineWindowTest, Z540BaselineFollowsTheFalseAcceptOptionAndUserTextsComeBack) {
    AnalysisState& s = state();
    s.FalseAcceptConvention = 1;
    s.BaselineRatioNumerator = 6;
    s.BaselineRatioDenominator = 2;
    open();
    typeAndLeave("BaselinePctInTol1", QStringLiteral("88"));
    ASSERT_EQ(label("pnl_FAOption"), "Producer Option");

    get<QRadioButton>("optZ540Baseline")->click();
    EXPECT_EQ(window_->workingCopy().BaselineOption, "Z540");
    EXPECT_EQ(text("BaselinePctInTol2"), test::Local("85.0000"));
    EXPECT_EQ(text("BaselinePctInTol1"), test::Local("90.6010"));
    EXPECT_FALSE(box("BaselinePctInTol1")->isVisible());
    EXPECT_FALSE(box("BaseAccRat1")->isVisible());
    EXPECT_EQ(label("Panel3D5"), test::Local("4.00"));
    EXPECT_EQ(label("Panel3D6"), test::Local("1.00"));
    EXPECT_FALSE(get<QLabel>("LblSUPctInTol")->isEnabled());
    // Z540.3 under the producer's convention: FA 2.00002447518 %, FR 2.93083684781 %
    // (python3 + mpmath, 4 : 1, SU 85 %, MTE 90.601 %).
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("2.0000"));
    EXPECT_EQ(text("BaseFalseReject"), test::Local("2.9308"));

    // The false accept option dialog changes the convention to the consumer's.
    ui_.onShowWindow = [&s](const std::string& window) {
        if (window == "FAFORM") {
            s.RiskOptionChanged = true;
            s.BaselineComputed = true;
            s.FalseAcceptConvention = 0;
        }
    };
    press("cmd_FAOption");
    EXPECT_EQ(label("pnl_FAOption"), "Consumer Option");
    EXPECT_EQ(text("BaselinePctInTol1"), test::Local("96.0280"));
    // Consumer's convention, MTE 96.028 %: FA 2.00002363375 %, FR 2.30711682059 % (mpmath).
    EXPECT_EQ(text("BaseFalseAccept"), test::Local("2.0000"));
    EXPECT_EQ(text("BaseFalseReject"), test::Local("2.3071"));
    EXPECT_FALSE(s.BaselineComputed);

    // Back to the user baseline: its texts return, the right number stays 1.00.
    get<QRadioButton>("optUserBaseline")->click();
    EXPECT_EQ(window_->workingCopy().BaselineOption, "User");
    EXPECT_EQ(text("BaselinePctInTol1"), test::Local("88.0000"));
    EXPECT_EQ(text("BaselinePctInTol2"), test::Local("72.0000"));
    EXPECT_EQ(text("BaseAccRat1"), test::Local("6.00"));
    EXPECT_EQ(text("BaseAccRat2"), test::Local("1.00"));
    EXPECT_TRUE(box("BaselinePctInTol1")->isVisible());
    EXPECT_TRUE(box("BaseAccRat1")->isVisible());
    EXPECT_TRUE(get<QLabel>("LblSUPctInTol")->isEnabled());
    EXPECT_TRUE(ui_.messages.empty());
}

// On a comma-decimal desktop the fixed Z540.3 ratio is written with the user's comma.
TEST_F(BaselineWindowTest, TheZ540RatioInTheUsersSeparators) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.ok()) << "the locale de_DE.UTF-8 is missing";
    open();
    get<QRadioButton>("optZ540Baseline")->click();
    EXPECT_EQ(label("Panel3D5"), "4,00");
    EXPECT_EQ(label("Panel3D6"), "1,00");
    EXPECT_EQ(text("BaseAccRat1"), "4,00");
    EXPECT_EQ(text("BaseAccRat2"), "1,00");
}

TEST_F(BaselineWindowTest, ACancelledFalseAcceptDialogChangesNothing) {
    scriptRisks({});
    state().RiskOptionChanged = true; // left from before: the dialog's Cancel clears it
    ui_.onShowWindow = [](const std::string&) {
        state().RiskOptionChanged = false;
        state().OperationFailed = true;
    };
    open();
    press("cmd_FAOption");
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(ui_.windowsShown, std::vector<std::string>{"FAFORM"});
}

// --------------------------------------------------------------------------- the defaults

TEST_F(BaselineWindowTest, UseDefaultBaselineShowsTheDefaultPanel) {
    AnalysisState& s = state();
    s.DefaultRatioNumerator = 3;
    s.DefaultMTEPctInTol = 90;
    s.DefaultSUPctInTol = 80;
    s.DefaultFalseAcceptRisk = 0.4;
    s.DefaultFalseAcceptUnits = "ppm";
    s.DefaultFalseRejectRisk = 2.5;
    s.DefaultProducerCriterion = 1;
    open();
    press("Cmd_RetrieveDefaultBaseline");
    EXPECT_EQ(text("BaseAccRat1"), test::Local("3.00"));
    EXPECT_EQ(text("BaselinePctInTol1"), test::Local("90.0000"));
    EXPECT_EQ(text("BaselinePctInTol2"), test::Local("80.0000"));
    // The default risk shown " < 1" is taken as the 0.4 ppm it stands for (not the 1 its text
    // reads as), shown with the analysis box's "##0".
    EXPECT_EQ(window_->workingCopy().FalseAcceptRisk, 0.4);
    EXPECT_EQ(text("BaseFalseAccept"), "0");
    EXPECT_EQ(text("FalseAcceptRiskUnits"), "ppm");
    EXPECT_EQ(text("BaseFalseReject"), test::Local("2.5000"));
    EXPECT_EQ(label("pnl_FAOption"), "Producer Option");
    EXPECT_EQ(window_->workingCopy().FalseRejectFormat, "##0.00");
    // Nothing of the analysis changes before OK.
    EXPECT_EQ(s.BaselineMTEPctInTol, 85);
    EXPECT_EQ(s.FalseAcceptConvention, 0);
}

TEST_F(BaselineWindowTest, DefaultBoxesCannotBeEditedAndShowTheStoredDefaultAgain) {
    scriptRisks({std::pair{0.02, 0.03}});
    open();
    menu("mnu_ShowDefaults");
    typeAndLeave("BaselinePctInTol1", QStringLiteral("90"));
    press("Cmd_SetDefaultBaseline");
    EXPECT_TRUE(window_->defaultChanged());
    EXPECT_EQ(text("DefPctInTol1"), test::Local("90.0000"));
    EXPECT_EQ(text("DefFalseAccept"), test::Local("2.0000"));
    EXPECT_EQ(text("DefFalseRejectRiskUnits"), "%");

    // A key that would change the text (or enter it) says that the box cannot be edited; a
    // copy, a caret move or a modifier says nothing. Nothing changes the text.
    QLineEdit* def = box("DefPctInTol1");
    def->setFocus(Qt::MouseFocusReason);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool message;
    } keys[] = {{Qt::Key_Up, {}, false},
                {Qt::Key_Home, {}, false},
                {Qt::Key_C, Qt::ControlModifier, false},
                {Qt::Key_Shift, {}, false},
                {Qt::Key_5, {}, true},
                {Qt::Key_Backspace, {}, true},
                {Qt::Key_Delete, {}, true},
                {Qt::Key_V, Qt::ControlModifier, true},
                {Qt::Key_Return, {}, true}};
    for (const auto& k : keys) {
        ui_.messages.clear();
        QTest::keyClick(def, k.key, k.modifiers);
        ASSERT_EQ(ui_.messages.size(), k.message ? 1u : 0u) << "key " << k.key;
        if (k.message) {
            EXPECT_EQ(ui_.messages[0].text, "To change the default baseline, enter changes in the "
                                            "analysis baseline and click 'Set default baseline.'");
            EXPECT_EQ(ui_.messages[0].title, "Default Baseline Procedure");
            EXPECT_EQ(ui_.messages[0].style, msg::Exclamation);
        }
        EXPECT_EQ(text("DefPctInTol1"), test::Local("90.0000")) << "key " << k.key;
    }
    // Leaving it puts back the stored default.
    QTest::keyClick(def, Qt::Key_Tab);
    EXPECT_EQ(text("DefPctInTol1"), test::Local("85.0000"));
    EXPECT_EQ(text("DefFalseAccept"), test::Local("2.0000"));
}

TEST_F(BaselineWindowTest, OkAfterSetDefaultWritesTheSettingsFile) {
    AnalysisState& s = state();
    s.FalseAcceptConvention = 1;
    scriptRisks({std::pair{0.02, 0.0003}, std::pair{0.02, 0.0003}});
    open();
    typeAndLeave("BaselinePctInTol1", QStringLiteral("90"));
    press("Cmd_SetDefaultBaseline");
    menu("mnu_Exit(0)");

    // The stored default criterion (consumer) differs from the analysis option (producer).
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "False Accept Risk Option Change");
    EXPECT_EQ(ui_.messages[0].text, "You have changed the default baseline False\r\nAccept "
                                    "Option.\r\nContinuing will not only store the default "
                                    "baseline\r\nvalue, but may also change the main system "
                                    "False\r\nAccept Option.");
    EXPECT_EQ(ui_.messages[0].style, msg::Information + msg::OkCancel);
    EXPECT_TRUE(unloaded());
    EXPECT_FALSE(s.BaselineFormLoaded);

    EXPECT_EQ(ReadFalseAcceptConvention(), 1);
    AnalysisState read;
    ReadBaselineDefaults(read);
    EXPECT_DOUBLE_EQ(read.DefaultMTEPctInTol, 90);
    EXPECT_DOUBLE_EQ(read.DefaultSUPctInTol, 72);
    EXPECT_DOUBLE_EQ(read.DefaultRatioNumerator, 4);
    EXPECT_DOUBLE_EQ(read.DefaultFalseAcceptRisk, 2);
    EXPECT_EQ(read.DefaultFalseAcceptUnits, "%");
    EXPECT_DOUBLE_EQ(read.DefaultFalseRejectRisk, 300);
    EXPECT_EQ(read.DefaultFalseRejectUnits, "ppm");
    EXPECT_EQ(read.DefaultProducerCriterion, 1);
    EXPECT_EQ(read.DefaultBaselineOption, "User");

    // The analysis keeps the working baseline; the main window is repainted, not recomputed.
    EXPECT_DOUBLE_EQ(s.BaselineMTEPctInTol, 90);
    EXPECT_DOUBLE_EQ(s.BaselineFalseAcceptRisk, 2);
    EXPECT_EQ(s.BaselineFalseRejectUnits, "ppm");
    EXPECT_EQ(s.BaselineFalseRejectFormat, "##0");
    EXPECT_EQ(s.BaselineMTEPctInTolText, test::Local("90.0000"));
    EXPECT_DOUBLE_EQ(s.BaselineRatio, 4);
    EXPECT_EQ(s.DefaultProducerCriterion, 1);
    EXPECT_EQ(main_.formPresses, 1);
    EXPECT_EQ(main_.computePresses, 0);
    EXPECT_EQ(ui_.windowsUnloaded, std::vector<std::string>{"GuardPlot"});
}

// The default baseline holds the risks computed, not the whole ppm its boxes show: risks of
// 547.6 and 889.2 ppm (fractions given to the window) show "548" and "889"; Set default
// baseline and OK write FalseAcceptRisk=547.6000 and FalseRejectRisk=889.2000 (they wrote
// 548.0000 and 889.0000), and Use default baseline in the next opening takes 547.6 and 889.2
// again, which OK stores in the analysis.
TEST_F(BaselineWindowTest, TheDefaultBaselineKeepsTheRisksComputed) {
    // Computed by the button, and again by Set default baseline and OK (the entries changed
    // since the opening).
    const std::pair risks{547.6e-6, 889.2e-6};
    scriptRisks({risks, risks, risks});
    open();
    typeAndLeave("BaseAccRat1", QStringLiteral("8"));
    typeAndLeave("BaselinePctInTol1", QStringLiteral("99.2"));
    typeAndLeave("BaselinePctInTol2", QStringLiteral("99.6"));
    press("ComputeBaselineResults");
    ASSERT_EQ(text("BaseFalseAccept"), "548");
    ASSERT_EQ(text("BaseFalseReject"), "889");
    press("Cmd_SetDefaultBaseline");
    EXPECT_EQ(text("DefFalseAccept"), "548");
    menu("mnu_Exit(0)");
    ASSERT_TRUE(unloaded());
    const IniFile settings = SettingsFile();
    EXPECT_EQ(settings.readString("BaselineDefaults", "FalseAcceptRisk", "", 60), "547.6000");
    EXPECT_EQ(settings.readString("BaselineDefaults", "FalseRejectRisk", "", 60), "889.2000");
    EXPECT_EQ(settings.readString("BaselineDefaults", "Veltrax", "", 60), "8:1");
    EXPECT_EQ(settings.readString("BaselineDefaults", "MTEPctInTol", "", 60), "99.2000");

    // A new opening with other risks in the analysis: the default taken again (its entries are
    // those shown, so OK computes nothing and keeps the default's risks).
    AnalysisState& s = state();
    s.BaselineFalseAcceptRisk = 4.1;
    s.BaselineFalseAcceptUnits = "%";
    open();
    press("Cmd_RetrieveDefaultBaseline");
    EXPECT_NEAR(window_->workingCopy().FalseAcceptRisk, 547.6, 1e-9);
    EXPECT_NEAR(window_->workingCopy().FalseRejectRisk, 889.2, 1e-9);
    menu("mnu_Exit(0)");
    ASSERT_TRUE(unloaded());
    EXPECT_NEAR(s.BaselineFalseAcceptRisk, 547.6, 1e-9);
    EXPECT_NEAR(s.BaselineFalseRejectRisk, 889.2, 1e-9);
    EXPECT_EQ(s.BaselineFalseAcceptUnits, "ppm");
    EXPECT_DOUBLE_EQ(s.BaselineRatioNumerator, 8);
    EXPECT_DOUBLE_EQ(s.BaselineMTEPctInTol, 99.2);
}

// A default baseline set from the window is the model's figure at its inputs, in the session and
// once the settings file is read again: a new analysis shows what Compute Baseline Risks gives
// (the figures with every digit, so that the four shown and a conversion to the other
// convention are the model's). Reference: the model computed in the test (BaselineModel).
TEST_F(BaselineWindowTest, ANewAnalysisShowsTheDefaultBaselineAsTheModelGivesIt) {
    AnalysisState& s = state();
    open();
    typeAndLeave("BaseAccRat1", QStringLiteral("3"));
    typeAndLeave("BaselinePctInTol1", QStringLiteral("90.5"));
    typeAndLeave("BaselinePctInTol2", QStringLiteral("80"));
    menu("mnu_ShowDefaults");
    press("Cmd_SetDefaultBaseline");
    menu("mnu_Exit(0)");
    ASSERT_TRUE(unloaded());
    ASSERT_TRUE(ui_.messages.empty());
    const test::BaselineModelRisks model = test::BaselineModel(3, 0.80, 0.905, 0);

    NewAnalysis(s);
    ui_.busy = false;
    EXPECT_EQ(s.BaselineRatioNumerator / s.BaselineRatioDenominator, 3);
    EXPECT_NEAR(s.BaselineFalseAcceptRisk, model.falseAccept, 1e-9 * model.falseAccept);
    EXPECT_NEAR(s.BaselineFalseRejectRisk, model.falseReject, 1e-9 * model.falseReject);
    EXPECT_EQ(FormatNumber(s.BaselineFalseAcceptRisk, "##0.0000"),
              FormatNumber(model.falseAccept, "##0.0000"));
    EXPECT_EQ(FormatNumber(s.BaselineFalseRejectRisk, "##0.0000"),
              FormatNumber(model.falseReject, "##0.0000"));
    // The settings file holds the figures the window computed, as they were.
    AnalysisState read;
    ReadBaselineDefaults(read);
    EXPECT_EQ(read.DefaultFalseAcceptRisk, s.DefaultFalseAcceptRisk);
    EXPECT_EQ(read.DefaultFalseRejectRisk, s.DefaultFalseRejectRisk);
}

// ------------------------------------------------------------------------------ OK

TEST_F(BaselineWindowTest, OkWithNothingChangedStoresAndRepaintsOnly) {
    scriptRisks({});
    open();
    press("cmd_OK"); // as the main window presses it
    EXPECT_TRUE(unloaded());
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(main_.formPresses, 1);
    EXPECT_EQ(main_.computePresses, 0);
    EXPECT_EQ(state().BaselineFalseAcceptFormat, "##0.0000");
    EXPECT_FALSE(QFile::exists(SettingsFile().path()));
}

TEST_F(BaselineWindowTest, OkAsksBeforeTakingTheDefaultFalseAcceptOption) {
    AnalysisState& s = state();
    s.SUPctInTol = 95; // an analysis is entered: a changed option recomputes it
    s.DefaultProducerCriterion = 1;
    s.LastMTEPctInTol = 80;
    scriptRisks({std::pair{0.03, 0.03}, std::pair{0.03, 0.03}});
    open();
    press("Cmd_RetrieveDefaultBaseline");
    typeAndLeave("BaseAccRat1", QStringLiteral("5"));

    ui_.answer(msg::Cancel);
    menu("mnu_Exit(0)");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "By using the default baseline, you have changed\r\nthe "
                                    "current False Accept option.  This will\r\nnecessitate "
                                    "recomputing the false accept risk and\r\nequivalent "
                                    "accuracy ratio.  Continue?");
    EXPECT_EQ(ui_.messages[0].style, msg::Information + msg::OkCancel);
    EXPECT_FALSE(unloaded());
    EXPECT_EQ(s.FalseAcceptConvention, 0);

    ui_.answer(msg::Ok);
    menu("mnu_Exit(0)");
    EXPECT_TRUE(unloaded());
    EXPECT_EQ(s.FalseAcceptConvention, 1);
    EXPECT_TRUE(s.BaselineOptionChanged);
    EXPECT_EQ(s.LastMTEPctInTol, 0);
    EXPECT_EQ(s.BaselineRatioNumerator, 5);
    EXPECT_EQ(main_.computePresses, 1);
}

TEST_F(BaselineWindowTest, OkTakesAnOptionTheDialogChangedWithoutAsking) {
    AnalysisState& s = state();
    s.EquivalentRatio = 3.2;
    s.EquivalentRatioText = "3.2 : 1";
    scriptRisks({std::pair{0.03, 0.03}, std::pair{0.03, 0.03}});
    ui_.onShowWindow = [&s](const std::string&) {
        s.RiskOptionChanged = true;
        s.BaselineComputed = true;
        s.FalseAcceptConvention = 1;
    };
    open();
    press("cmd_FAOption");
    menu("mnu_Exit(0)");
    EXPECT_TRUE(unloaded());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(s.FalseAcceptConvention, 1);
    EXPECT_FALSE(s.BaselineOptionChanged);
    // New baseline risks: the equivalent ratio no longer matches them.
    EXPECT_EQ(s.EquivalentRatio, 0);
    EXPECT_EQ(s.EquivalentRatioText, "");
    // An empty analysis is never recomputed.
    EXPECT_EQ(main_.computePresses, 0);
}

// --------------------------------------------------------------------------- Cancel

TEST_F(BaselineWindowTest, CancelRestoresTheOpeningCopy) {
    AnalysisState& s = state();
    s.FalseAcceptRisk = 1.5;
    s.EquivalentRatio = 3.2;
    s.RiskPlotStale = false;
    scriptRisks({std::pair{0.03, 0.03}});
    ui_.onShowWindow = [&s](const std::string&) {
        s.RiskOptionChanged = true;
        s.BaselineComputed = true;
        s.RiskPlotStale = true;
        s.FalseAcceptRisk = 0;
        s.EquivalentRatio = 0;
        s.FalseAcceptConvention = 1;
    };
    open();
    menu("mnu_ShowDefaults");
    press("cmd_FAOption");
    press("Cmd_SetDefaultBaseline");
    EXPECT_EQ(text("DefFalseAccept"), test::Local("3.0000"));

    menu("mnu_Exit(1)");
    EXPECT_TRUE(unloaded());
    EXPECT_TRUE(ui_.messages.empty()); // no entry changed
    EXPECT_EQ(s.FalseAcceptConvention, 0);
    EXPECT_EQ(s.FalseAcceptRisk, 1.5);
    EXPECT_EQ(s.EquivalentRatio, 3.2);
    EXPECT_FALSE(s.RiskOptionChanged);
    EXPECT_FALSE(s.BaselineComputed);
    EXPECT_FALSE(s.RiskPlotStale);
    EXPECT_EQ(s.BaselineFalseAcceptRisk, kShippedBaselineFalseAcceptRisk);
    EXPECT_EQ(s.DefaultFalseAcceptRisk, kShippedBaselineFalseAcceptRisk);
    EXPECT_EQ(main_.formPresses, 0);
}

TEST_F(BaselineWindowTest, CloseBoxAsksWhetherToRetainChanges) {
    AnalysisState& s = state();
    scriptRisks({std::pair{0.03, 0.03}});
    open();
    typeAndLeave("BaselinePctInTol2", QStringLiteral("60"));

    ui_.answer(msg::Cancel);
    window_->close();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Do you want to retain changes?");
    EXPECT_EQ(ui_.messages[0].title, "Changes Made");
    EXPECT_EQ(ui_.messages[0].style, msg::YesNoCancel);
    EXPECT_FALSE(unloaded());
    EXPECT_TRUE(window_->keepOpen());

    ui_.answer(msg::No);
    window_->close();
    EXPECT_TRUE(unloaded());
    EXPECT_EQ(s.BaselineSUPctInTol, 72);

    // Yes keeps them as OK does.
    open();
    typeAndLeave("BaselinePctInTol2", QStringLiteral("60"));
    ui_.answer(msg::Yes);
    menu("mnu_Exit(1)");
    EXPECT_TRUE(unloaded());
    EXPECT_EQ(s.BaselineSUPctInTol, 60);
    EXPECT_DOUBLE_EQ(s.BaselineFalseAcceptRisk, 3);
}

// --------------------------------------------------------------------- menus and activation

TEST_F(BaselineWindowTest, ShowDefaultsWidensTheWindowAndHideDefaultsNarrowsItAgain) {
    open();
    const int narrow = window_->width();
    menu("mnu_ShowDefaults");
    EXPECT_TRUE(window_->defaultsShown());
    EXPECT_TRUE(get<QWidget>("Panel3D2")->isVisible());
    EXPECT_GT(window_->width(), narrow + get<QWidget>("Panel3D2")->width() / 2);
    EXPECT_EQ(get<QAction>("mnu_ShowDefaults")->text(), QStringLiteral("Hide &Defaults"));
    EXPECT_EQ(get<QPushButton>("Cmd_RetrieveDefaultBaseline")->focusPolicy(), Qt::StrongFocus);
    const QRect screen = window_->screen()->geometry();
    EXPECT_NEAR(window_->frameGeometry().center().x(), screen.center().x(), 2);

    menu("mnu_ShowDefaults");
    EXPECT_EQ(window_->width(), narrow);
    EXPECT_EQ(get<QAction>("mnu_ShowDefaults")->text(), QStringLiteral("Show &Defaults"));
    EXPECT_EQ(get<QPushButton>("Cmd_RetrieveDefaultBaseline")->focusPolicy(), Qt::ClickFocus);
    EXPECT_NEAR(window_->frameGeometry().center().x(), screen.center().x(), 2);
}

TEST_F(BaselineWindowTest, HelpRunAndPlotCommands) {
    ui_.missingWindows = {"GuardPlot"};
    open();
    menu("mnu_Help");
    QTest::keyClick(box("BaseAccRat1"), Qt::Key_F1);
    QTest::keyClick(box("BaseAccRat1"), Qt::Key_F1, Qt::ShiftModifier);
    const std::vector<test::HelpRecord> expected{{"/home/help/morvane.hlp", help::ShowTopic, 1015},
                                                 {"/home/help/morvane.hlp", help::Contents, 0}};
    EXPECT_EQ(ui_.helpCalls, expected);

    menu("mnu_Run_Options(0)");
    EXPECT_EQ(ui_.windowsShown, std::vector<std::string>{"form_RunExternal"});

    // A window that is not part of this version: its command is present, disabled, explained.
    QAction* plot = get<QAction>("mnu_Plot");
    EXPECT_FALSE(plot->isEnabled());
    EXPECT_FALSE(plot->toolTip().isEmpty());
    EXPECT_TRUE(get<QPushButton>("cmd_FAOption")->isEnabled());
}

TEST_F(BaselineWindowTest, ReturningFromAnotherWindowTakesTheEntriesAsTheyStand) {
    scriptRisks({});
    open();
    typeAndLeave("BaselinePctInTol2", QStringLiteral("60"));
    const auto visitAndComeBack = [this](QWidget& other) {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    };
    // A message box is no window of the program: the change still counts.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Note"));
    visitAndComeBack(box);
    box.hide();
    window_->ValidateBaselineEntries();
    EXPECT_TRUE(window_->entriesChanged());

    // After another window of the program, the texts then standing are the ones compared.
    QWidget other;
    other.setObjectName(QStringLiteral("OtherWindow"));
    visitAndComeBack(other);
    window_->ValidateBaselineEntries();
    EXPECT_FALSE(window_->entriesChanged());
    menu("mnu_Exit(0)");
    EXPECT_TRUE(unloaded());
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(state().BaselineSUPctInTol, 60);
}

} // namespace
} // namespace vx
