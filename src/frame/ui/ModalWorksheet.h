// A worksheet shown modally over the window that opened it, kept as the single instance of its
// class (WindowInstance): created on first use, unloaded by its own OK and Cancel commands or
// by name, and built afresh the next time. Its close box and Escape never close it themselves:
// the close box ends the edit of the focused box and runs the window's own close command
// (Cancel, as a rule) and Escape whatever the window gives it (nothing by default), so that a
// window closes only through Unload, once.
//
// The window class derives from ModalWorksheet<itself> and gives
//   static QWidget* Owner();        the window it is shown over (its parent)
//   void closeRequested() override; what its close box runs
// and may give escapePressed(), aboutToUnload() (run once, before the window is released) and
// closeCommand() (the menu item whose command its close box runs, for the gate to know it).
#pragma once

#include "frame/ui/FocusedEdit.h"
#include "frame/ui/WindowInstance.h"

#include <QCloseEvent>
#include <QDialog>
#include <QObject>

#include <string>

namespace vx {

template <class Window> class ModalWorksheet : public QDialog {
public:
    using QDialog::QDialog;

    // The instance, created (and loaded) on first use over Window::Owner().
    static Window* Instance() { return LoadWindowInstance<Window>(Window::Owner()); }
    // Whether the window is loaded.
    static bool Loaded() { return WindowInstance<Window>() != nullptr; }
    // Shows the window modally, loading it first when needed; returns when it has closed.
    static void Show() { Instance()->exec(); }
    // Unloads the window when it is loaded, running neither OK nor Cancel: storing nothing.
    static void UnloadInstance() {
        if (Window* window = WindowInstance<Window>()) {
            ModalWorksheet& worksheet = *window;
            worksheet.unloading_ = true;
            worksheet.aboutToUnload();
        }
        UnloadWindowInstance<Window>();
    }

protected:
    // Unloads this window (once): released, so that the next use builds a fresh one; its modal
    // run ended; hidden; deleted once control returns to the event loop.
    void Unload() {
        if (unloading_) {
            return;
        }
        unloading_ = true;
        aboutToUnload();
        ReleaseWindowInstance(static_cast<Window*>(this));
        done(QDialog::Rejected);
        hide();
        deleteLater();
    }

    // The close box asks the one gate once, as the command it runs (closeCommand: its name and
    // Cancel mark; without one, as a command that reads what was typed): a command that reads
    // what was typed first ends the edit of the focused box as Tab would (a refused text keeps
    // the window open), a Cancel takes nothing typed. A close from code ends no edit.
    void closeEvent(QCloseEvent* event) override {
        if (unloading_) {
            event->accept();
            return;
        }
        event->ignore();
        if (event->spontaneous()) {
            const QObject* command = closeCommand();
            if (!CommandMayRun(this, command ? command->objectName().toStdString() : std::string(),
                               IsCancelCommand(command))) {
                return;
            }
        }
        closeRequested();
    }

    void reject() override {
        if (unloading_) {
            QDialog::reject();
        } else {
            escapePressed();
        }
    }

    // The close box's command; it unloads the window or leaves it open.
    virtual void closeRequested() = 0;
    // The menu item of the command the close box runs, when the window names one.
    virtual const QObject* closeCommand() const { return nullptr; }
    // Escape, when the window's cells do not take it first; it closes nothing by default.
    virtual void escapePressed() {}
    // Runs once when the window starts to unload, before it is released.
    virtual void aboutToUnload() {}

    // True from the start of the unload: the handlers of a window being taken down do nothing.
    bool unloading_ = false;
};

} // namespace vx
