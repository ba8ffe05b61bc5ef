// A Cancel loses nothing and changes nothing, in every window (EveryWindow.h; the plots, whose
// close is a Return, aside) and every setting of it: over an analysis whose limits carry a
// thousands separator and a decimal (1,001.5 and 998.5 about 1,000) and whose MTE limit has
// seven decimals (0.4899910), the window opened and cancelled with nothing typed; opened, a
// number typed in one of its value boxes and Tab; or opened and one of its options changed (an
// option button chosen, a check box turned, another entry of a drop-down list picked); then
// cancelled and "No" answered to keeping the changes: the analysis file is byte for byte the one
// saved before the opening, and the main window shows what it showed.
#include "EveryWindowFixture.h"

#include "EventQueue.h"
#include "ModalMessageUi.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/ui/ToolbarImages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vx::test {
namespace {

// Nominal 1000 with limits 1,001.5 and 998.5 at 95 % ("#,##0.0"), the MTE +-0.4899910 at 95 %
// ("#,##0.0000000"): its standard uncertainty 0.4899910 / 1.959964 = 0.25.
void EnterSeparatedLimits(AnalysisState& s) {
    s.SUMode = 1000;
    s.SUModeFormat = "#,##0";
    s.SUUpperLimit = 1001.5;
    s.SULowerLimit = 998.5;
    s.SUUpperOffset = s.SULowerOffset = 1.5;
    s.SUUpperFixedOffset = s.SULowerFixedOffset = 1.5;
    s.UpperLimitFormat = s.LowerLimitFormat = "#,##0.0";
    s.SUUpperFixedFormat = s.SULowerFixedFormat = "#,##0.0";
    s.MTENominal = 1000;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.489991;
    s.MTEUpperLimit = 1000 + 0.489991;
    s.MTELowerLimit = 1000 - 0.489991;
    s.MTETotalFormat = s.MTEFixedFormat = "#,##0.0000000";
    s.MTEStandardUncertainty = 0.489991 / 1.959963984540054; // InvNorm(0.975)
}

// How a window is cancelled: by a menu item or tool button, or by its close box.
struct Cancel {
    const char* name; // empty: the close box
    bool toolButton = false;
};

std::vector<Cancel> CancelsOf(const std::string& window) {
    if (window == "BaselineAnalysis" || window == "GuardbandAnalysis" ||
        window == "ObservedPctWorksheet" || window == "ReliabilityModelCoefficients" ||
        window == "DataEntryWorksheet") {
        return {{"mnu_Exit(1)"}, {""}};
    }
    if (window == "MTEError") {
        return {{"mnu_Exit(2)"}, {""}};
    }
    if (window == "CorrelationList") {
        return {{"mnu(1)"}, {""}};
    }
    if (window == "OffsetCalc") {
        return {{"mnu_Cancel"}, {"cancel", true}, {""}};
    }
    if (window == "BiasCalcOption") {
        return {{"mnu(2)"}, {""}};
    }
    if (window == "PrintOpt") {
        return {{"mnu_Cancel"}}; // its close box runs OK
    }
    if (window == "PrintDialog") {
        return {}; // its choices take effect as they are made; its close box runs OK
    }
    return {{""}};
}

std::string NameOf(const Cancel& c) {
    if (!*c.name) {
        return "close box";
    }
    return (c.toolButton ? "tool button " : "menu item ") + std::string(c.name);
}

// Gives the Cancel; false when the window has no such command enabled.
bool Give(QWidget* w, const Cancel& c) {
    if (!*c.name) {
        QCloseEvent closeBox;
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        qApp->notify(w, &closeBox); // as the window system sends it (sendEvent is no close box)
        return true;
    }
    return c.toolButton ? TriggerToolButton(w, c.name) : TriggerMenuItem(w, c.name);
}

// The messages of the program as a window manager shows them, "No" to every question.
class NoToQuestions : public ModalMessageUi {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override {
        const int buttons = style & 0xF;
        if (buttons == msg::YesNoCancel || buttons == msg::YesNo) {
            answer(msg::No);
        }
        return ModalMessageUi::messageBox(text, style, title);
    }
};

// The texts of the main window's boxes, each as "name=text".
std::vector<std::string> MainTexts(QWidget* main) {
    std::vector<std::string> texts;
    for (QLineEdit* box : main->findChildren<QLineEdit*>()) {
        if (!box->objectName().isEmpty() && box->isVisibleTo(main)) {
            texts.push_back(box->objectName().toStdString() + "=" + box->text().toStdString());
        }
    }
    return texts;
}

std::string Changed(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::string changed;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i]) {
            changed += " [" + before[i] + " -> " + after[i] + "]";
        }
    }
    return changed;
}

// The window's options the user can change: option buttons not chosen, check boxes, and
// drop-down lists that offer another entry.
std::vector<QWidget*> Options(QWidget* w) {
    std::vector<QWidget*> options;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!OwnControl(w, c) || !c->isEnabled() || c->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        auto* option = qobject_cast<QRadioButton*>(c);
        auto* list = qobject_cast<QComboBox*>(c);
        if ((option && !option->isChecked()) || qobject_cast<QCheckBox*>(c) ||
            (list && list->count() > 1)) {
            options.push_back(c);
        }
    }
    return options;
}

// Changes the option as the user does: a click, or another entry picked from the list.
std::string ChangeOption(QWidget* option) {
    const std::string name = option->objectName().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(option)) {
        list->setFocus(Qt::MouseFocusReason);
        const int other = (list->currentIndex() + 1) % list->count();
        list->setCurrentIndex(other);
        emit list->activated(other);
        return " after " + list->itemText(other).toStdString() + " picked in " + name;
    }
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, option->height() / 2));
    return " after " + name + " clicked";
}

// What is changed before the Cancel: nothing, a number typed in the value box of that index and
// Tab, or the option of that index changed.
struct Change {
    enum Kind { Nothing, Typed, Option } kind = Nothing;
    int index = 0;
};

class EveryWindowCancel : public EveryWindowFixture {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        EnterSeparatedLimits(state());
        RederiveStatisticsQuietly(state()); // the statistics as a computation leaves them
        example = state();
        file = env.root() + QStringLiteral("/cancel.qvz");
    }

    // One pass: the window opened afresh in the setting (the file saved just before), the change
    // made (a box typed into and left by Tab, or an option changed), the window cancelled. Returns
    // what differs, empty when nothing does; skipped (false) when the window has no such box,
    // option or command.
    bool pass(const WindowRow& row, const WindowSetting& setting, const Cancel& cancel,
              const Change& change, std::string& fault) {
        RunQueuedEvents();
        state() = example;
        if (row.opensOver) {
            row.opensOver(state());
        }
        if (setting.analysis) {
            setting.analysis(state());
        }
        main->RefreshMainScreen();
        RunQueuedEvents();
        const QByteArray before = SavedAnalysis(file);
        const std::vector<std::string> shownBefore = MainTexts(main);
        QWidget* w = show(row);
        const QPointer<QWidget> shown(w);
        if (!w) {
            fault = " does not open";
            return true;
        }
        if (setting.chosen) {
            BackTo(w);
            setting.chosen(w);
        }
        BackTo(w);
        const std::vector<QLineEdit*> boxes = ValueBoxes(w, row);
        const std::vector<QWidget*> options = Options(w);
        const auto index = static_cast<std::size_t>(change.index);
        if ((change.kind == Change::Typed && index >= boxes.size()) ||
            (change.kind == Change::Option && index >= options.size())) {
            row.unload();
            return false;
        }
        std::string typed;
        if (change.kind == Change::Typed) {
            QLineEdit* box = boxes[index];
            typed = " after " + OtherNumberFor(box).toStdString() + " typed in " +
                    box->objectName().toStdString();
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, OtherNumberFor(box));
            QTest::keyClick(box, Qt::Key_Tab);
            BackTo(w);
        } else if (change.kind == Change::Option) {
            typed = ChangeOption(options[index]);
            RunQueuedEvents();
            if (!shown) {
                fault = typed + ": the window closed";
                return true;
            }
            BackTo(w);
        }
        modal.messages.clear();
        if (!Give(w, cancel)) {
            row.unload();
            fault = typed + ": " + NameOf(cancel) + " not found";
            return true;
        }
        RunQueuedEvents();
        const bool open = shown && shown->isVisible();
        row.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QByteArray after = SavedAnalysis(file);
        if (open) {
            fault += " stays open";
        }
        if (after != before) {
            fault += " file:" + Differences(before, after);
        }
        if (const std::string moved = Changed(shownBefore, MainTexts(main)); !moved.empty()) {
            fault += " main window:" + moved;
        }
        if (!fault.empty()) {
            fault = typed + ", " + NameOf(cancel) + ":" + fault + Messages(modal.messages);
        }
        return true;
    }

    NoToQuestions modal;
    AnalysisState example;
    QString file;
};

// Every window but the main one and the plots, in every setting, by each of its Cancels: with
// nothing changed, with a number typed in each value box and Tab, and with each option changed,
// then "No" to keeping it.
TEST_F(EveryWindowCancel, LosesNothingAndChangesNothing) {
    std::ostringstream faults;
    for (const WindowRow& row : EveryWindow()) {
        // The main window has no Cancel; a plot window's close is its Return, which keeps what
        // its drawing derived (the plot's units and flags, the distribution parameters).
        if (std::string(row.name) == "Veltrax" || std::string(row.name).ends_with("Plot")) {
            continue;
        }
        for (const WindowSetting& setting : SettingsOf(row)) {
            for (const Cancel& cancel : CancelsOf(row.name)) {
                for (const Change::Kind kind : {Change::Nothing, Change::Typed, Change::Option}) {
                    for (int index = 0;; ++index) {
                        std::string fault;
                        if (!pass(row, setting, cancel, {kind, index}, fault)) {
                            break;
                        }
                        if (!fault.empty()) {
                            faults << "\n" << row.name << setting.name << fault;
                        }
                        if (kind == Change::Nothing ||
                            fault.find("does not open") != std::string::npos ||
                            fault.find("not found") != std::string::npos) {
                            break;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(faults.str(), "");
}

} // namespace
} // namespace vx::test
