#include "frame/ui/FocusedEdit.h"

#include "frame/ui/TypedNumberBoxes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace vx {

namespace {

constexpr const char* kHolderName = "FocusedEditHolder";

// A control whose leave may read or store what the user entered: a text box (a grid's cell
// editor is one inside the grid), a drop-down list, a spin box. A list or a grid without a cell
// being edited holds no typed text: its choice is taken when it is made.
bool IsEntryControl(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

// The window's unseen focus holder: a child outside the window's area that takes the focus
// only from code (no Tab stop, no click), made on first use.
QWidget* FocusHolder(QWidget* window) {
    if (auto* holder =
            window->findChild<QWidget*>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly)) {
        return holder;
    }
    auto* holder = new QWidget(window);
    holder->setObjectName(QLatin1String(kHolderName));
    holder->setFocusPolicy(Qt::NoFocus);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setGeometry(-16, -16, 1, 1);
    holder->show();
    return holder;
}

// The control that takes the focus back: the control itself, or, when the leave closed it (a
// grid's cell editor), the grid it belonged to.
QWidget* FocusBackTarget(QWidget* control, QWidget* window) {
    for (QWidget* w = control; w && w != window; w = w->parentWidget()) {
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            return w;
        }
    }
    return nullptr;
}

// The control the focus last arrived in (its FocusIn delivered). While a focus move is under
// way the focus widget is already the control the focus goes to, before that control has been
// entered: a command run from the leave of the control the focus comes from (a list's exit that
// presses a button) finds no edit of the user's to end there.
class FocusArrivals final : public QObject {
public:
    using QObject::QObject;
    QPointer<QObject> arrived;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget itself (its style is sent the same event next).
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            arrived = watched;
        }
        return false;
    }
};

// Enter in an entry control whose window gives the key no meaning of its own: the key comes
// back to the window unhandled, where a dialog would press its default button (the first command
// button it holds, unless the window made another its default). Instead the entry is applied as
// Tab would apply it (EndFocusedEdit: the control's leave, its check and one refusal message, the
// focus back in the control) and the key goes no further. A window that gives Enter a meaning in
// a control (the plot-data boxes, the range boxes that plot) takes the key before it comes back.
class EnterInEntryControls final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || !window->isWindow() ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        QWidget* focused = window->focusWidget();
        if (!focused || focused == window || !IsEntryControl(focused)) {
            return false;
        }
        event->accept();
        EndFocusedEdit(window);
        return true;
    }
};

FocusArrivals* Arrivals() {
    static QPointer<FocusArrivals> arrivals;
    if (!arrivals && QCoreApplication::instance()) {
        arrivals = new FocusArrivals(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(arrivals);
        QCoreApplication::instance()->installEventFilter(
            new EnterInEntryControls(QCoreApplication::instance()));
    }
    return arrivals;
}

} // namespace

void WatchFocusArrivals() {
    Arrivals();
}

bool EndFocusedEdit(QWidget* window, QWidget* pressed) {
    if (!window) {
        return true;
    }
    window = window->window();
    QWidget* focused = window->focusWidget();
    // Focus moves, and with them leaves, happen only in the active window: a command a window
    // runs in another (a button pressed from code) finds no edit of the user's there.
    FocusArrivals* arrivals = Arrivals();
    if (!focused || focused == window || !window->isAncestorOf(focused) ||
        !IsEntryControl(focused) || !window->isVisible() || !window->isActiveWindow() ||
        (arrivals && arrivals->arrived && arrivals->arrived != focused)) {
        return true;
    }
    const QPointer<QWidget> control(focused);
    const QPointer<QWidget> guardedWindow(window);
    const int refusals = RefusalsSaid();
    // The pressed button takes the focus, as a click gives it; else the unseen holder does.
    const bool toButton = pressed && window->isAncestorOf(pressed) && pressed->isVisible() &&
                          pressed->isEnabled() && pressed->focusPolicy() != Qt::NoFocus;
    const QPointer<QWidget> target(toButton ? pressed : FocusHolder(window));
    target->setFocus(Qt::TabFocusReason);
    if (!guardedWindow) {
        return false; // the window closed meanwhile: nothing is left to act on
    }
    const bool tookFocusBack = control && window->focusWidget() == control.data();
    const bool refused = RefusalsSaid() != refusals || tookFocusBack;
    // A refused box keeps the focus; a box left for the holder takes it back.
    const bool back = control && window->focusWidget() != control.data() &&
                      (refused || window->focusWidget() == FocusHolder(window));
    if (back) {
        if (QWidget* box = FocusBackTarget(control, window)) {
            box->setFocus(Qt::OtherFocusReason);
        }
    }
    return !refused;
}

constexpr const char* kCancelRole = "vxCancelCommand";

void MarkAsCancel(QObject* command) {
    if (command) {
        command->setProperty(kCancelRole, true);
    }
}

bool IsCancelCommand(const QObject* command) {
    if (!command) {
        return false;
    }
    const QString name = command->objectName();
    return command->property(kCancelRole).toBool() || name == QLatin1String("mnu_Cancel") ||
           name == QLatin1String("cmd_Cancel");
}

constexpr const char* kLeavesEditAloneRole = "vxLeavesEditAlone";

void MarkAsLeavingEditAlone(QObject* command) {
    if (command) {
        command->setProperty(kLeavesEditAloneRole, true);
    }
}

namespace {
// A command connected through the gate that leaves the edit alone by its mark: a Cancel, or one
// marked as help or notes.
bool LeavesEditAloneByMark(const QObject* command) {
    return IsCancelCommand(command) || command->property(kLeavesEditAloneRole).toBool();
}
} // namespace

bool CommandLeavesEditAlone(std::string_view name, bool cancel) {
    for (const std::string_view alone :
         {"mnu_Cancel", "cmd_Cancel", "mnu_Edit_Undo", "mnu_Edit_Cut", "mnu_Edit_Copy",
          "mnu_Edit_Paste", "mnu_Edit_Delete", "mnu_Notes", "mnu_Edit_Notes",
          "mnu_File_RunExternal", "mnuHelp"}) {
        if (name == alone) {
            return true;
        }
    }
    // The grids' edit commands by their own names: the data entry worksheet's, and the correlation
    // worksheet's (its notes are item 6).
    for (const std::string_view alone :
         {"CtrlCut", "CtrlCopy", "CtrlPaste", "CtrlDelete", "mnu_Edit_Action(1)",
          "mnu_Edit_Action(2)", "mnu_Edit_Action(3)", "mnu_Edit_Action(4)", "mnu_Edit_Action(6)"}) {
        if (name == alone) {
            return true;
        }
    }
    return cancel || name.substr(0, 8) == "mnu_Help" || name.substr(0, 7) == "mnu_Run";
}

bool CommandMayRun(QWidget* window, std::string_view name, bool cancel, QWidget* pressed) {
    return CommandLeavesEditAlone(name, cancel) || EndFocusedEdit(window, pressed);
}

void ConnectCommand(QAction* action, QWidget* window, std::function<void()> command) {
    WatchFocusArrivals();
    QObject::connect(action, &QAction::triggered, window,
                     [window, action, command = std::move(command)] {
                         if (CommandMayRun(window, action->objectName().toStdString(),
                                           LeavesEditAloneByMark(action))) {
                             command();
                         }
                     });
}

void ConnectCommand(QAbstractButton* button, QWidget* window, std::function<void()> command) {
    WatchFocusArrivals();
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, button, command = std::move(command)] {
                         if (CommandMayRun(window, button->objectName().toStdString(),
                                           LeavesEditAloneByMark(button), button)) {
                             command();
                         }
                     });
}

} // namespace vx
