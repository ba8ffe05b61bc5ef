// Small helpers shared by the main window's entry handlers: text conversion, the skipping of a
// failing step, the Enter key test and the selection of a box's whole text on entry; and the
// tests by which the main and baseline windows tell a focus move inside the window and a
// return from a window of the program.
#pragma once

#include "frame/core/QtText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vx::entry {

// The shared text conversion (qs) under the short name the entry handlers use.
inline QString q(std::string_view s) {
    return qs(s);
}

inline std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

// Runs one step of an entry; a step that fails (an arithmetic fault, a value that cannot be
// formatted) is skipped and the entry goes on with the next one.
template <typename F> void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

inline bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Tab and Shift+Tab move the focus between fields; the fields' key handling never sees them.
inline bool isNavigationKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
}

// The key handler of a value box: Tab and Shift+Tab only move the focus; Enter runs the box's
// entry at once, leaving the focus in the box, and is consumed. A key marks no edit (the box's
// Edited handler does, once its text changed); command, when given, sees every other key, for
// the keys the box takes as commands (F1).
inline std::function<bool(QKeyEvent*)> valueBoxKey(std::function<void()> runEntry,
                                                   std::function<void(QKeyEvent*)> command = {}) {
    return [runEntry = std::move(runEntry), command = std::move(command)](QKeyEvent* e) {
        if (isNavigationKey(e)) {
            return false;
        }
        if (isEnter(e)) {
            runEntry();
            return true;
        }
        if (command) {
            command(e);
        }
        return false;
    };
}

// Selects the whole text of a box that has just taken the focus. A click places the cursor
// after the focus arrives, so the selection is made again once the click has been handled.
inline void selectAllText(QLineEdit* box) {
    SelectActiveText();
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) {
            SelectActiveText();
        }
    });
}

// Whether a top-level widget belongs to the toolkit rather than to the program: a pop-up, a
// tooltip or a splash, one of the standard dialogs (message box, file, colour, font, input,
// progress, print dialogs) or a menu. Its closing does not activate a window the way a
// worksheet's closing does.
inline bool isToolkitWindow(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) {
        return true;
    }
    for (const char* kind :
         {"QMessageBox", "QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog",
          "QProgressDialog", "QErrorMessage", "QPrintDialog", "QPageSetupDialog", "QMenu"}) {
        if (window->inherits(kind)) {
            return true;
        }
    }
    return false;
}

// Whether the window that took the activation from self is another window of the program: not
// self, not a toolkit window, not the help viewer. Returning from such a window activates self.
inline bool isProgramWindow(const QWidget* window, const QWidget* self) {
    return window && window != self && !dynamic_cast<const HelpWindow*>(window) &&
           !isToolkitWindow(window);
}

// When a modeless window runs its activation: when it is shown (whether or not the window
// system reports it active), and when it becomes active again after another window of the
// program; a return from a message box, a menu or the help viewer does not count.
class ActivationWatch {
public:
    // From the window's showEvent: true when the activation runs.
    bool shown(const QShowEvent* event) {
        if (event->spontaneous()) {
            return false;
        }
        everActivated_ = true;
        returning_ = false;
        return true;
    }
    // From the showEvent of a window whose first show alone counts as its activation (the
    // later ones are reported by the window system): true on that first show.
    bool firstShown() {
        if (everActivated_) {
            return false;
        }
        everActivated_ = true;
        return true;
    }
    // From the window's event(): true when the activation runs.
    bool activated(const QWidget* self, const QEvent* event) {
        if (event->type() == QEvent::WindowActivate) {
            const bool run = !everActivated_ || returning_;
            everActivated_ = true;
            returning_ = false;
            return run;
        }
        if (event->type() == QEvent::WindowDeactivate) {
            returning_ = isProgramWindow(QApplication::activeWindow(), self);
        }
        return false;
    }

private:
    bool everActivated_ = false;
    bool returning_ = false;
};

} // namespace vx::entry
