#include "frame/ui/FocusedEdit.h"

#include "frame/ui/TypedNumberBoxes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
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

} // namespace

bool EndFocusedEdit(QWidget* window) {
    if (!window) {
        return true;
    }
    window = window->window();
    QWidget* focused = window->focusWidget();
    // Focus moves, and with them leaves, happen only in the active window: a command a window
    // runs in another (a button pressed from code) finds no edit of the user's there.
    if (!focused || focused == window || !window->isAncestorOf(focused) ||
        !IsEntryControl(focused) || !window->isVisible() || !window->isActiveWindow()) {
        return true;
    }
    const QPointer<QWidget> control(focused);
    const QPointer<QWidget> guardedWindow(window);
    const int refusals = RefusalsSaid();
    QWidget* holder = FocusHolder(window);
    const QPointer<QWidget> guardedHolder(holder);
    holder->setFocus(Qt::TabFocusReason);
    // What the leave queued (a grid's message once its edit has ended) runs now.
    QCoreApplication::processEvents();
    if (!guardedWindow) {
        return false; // the window closed meanwhile: nothing is left to act on
    }
    const bool tookFocusBack = control && window->focusWidget() == control.data();
    const bool refused = RefusalsSaid() != refusals || tookFocusBack;
    if (control && window->focusWidget() == guardedHolder.data()) {
        if (QWidget* back = FocusBackTarget(control, window)) {
            back->setFocus(Qt::OtherFocusReason);
        }
    }
    return !refused;
}

bool CommandLeavesEditAlone(std::string_view name) {
    for (const std::string_view alone :
         {"mnu_Edit_Undo", "mnu_Edit_Cut", "mnu_Edit_Copy", "mnu_Edit_Paste", "mnu_Edit_Delete",
          "mnu_Notes", "mnu_Edit_Notes", "mnu_File_RunExternal"}) {
        if (name == alone) {
            return true;
        }
    }
    return name.substr(0, 8) == "mnu_Help" || name.substr(0, 7) == "mnu_Run";
}

void ConnectCommand(QAction* action, QWidget* window, std::function<void()> command) {
    QObject::connect(action, &QAction::triggered, window, [window, command = std::move(command)] {
        if (EndFocusedEdit(window)) {
            command();
        }
    });
}

void ConnectCommand(QAbstractButton* button, QWidget* window, std::function<void()> command) {
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, command = std::move(command)] {
                         if (EndFocusedEdit(window)) {
                             command();
                         }
                     });
}

} // namespace vx
