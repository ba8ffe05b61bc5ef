// The focus and key handlers of a window's entry controls: one event filter per window that
// runs a control's GotFocus, LostFocus and KeyDown handlers. GotFocus and LostFocus run only
// for focus moves inside the window: not when a menu, a pop-up or another window (a message
// box, a dialog) takes or gives back the focus. A key handler returns true when it consumed
// the key. The handlers call members of their window, so the window deletes its filter first in
// its destructor: focus moves between its controls while QWidget takes them down.
#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace vx {

namespace entry {

// Focus that moves to a menu, a pop-up or another window (a message box, a dialog) is no leave
// of a field, and focus that comes back from one is no entry.
inline bool isFocusMoveOutsideWindow(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

// A modifier key going down alone (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock): no edit of the
// field that has the focus.
bool isModifierKey(const QKeyEvent* key);

// Alt with another key and without Ctrl (Ctrl+Alt is AltGr on many keyboards): a menu's access
// key or nothing, never a character for the field that has the focus.
bool isAltChord(const QKeyEvent* key);

} // namespace entry

class EntryFilter final : public QObject {
public:
    struct EntryHandlers {
        std::function<void()> gotFocus;
        std::function<void()> lostFocus;
        std::function<bool(QKeyEvent*)> keyDown;
    };

    explicit EntryFilter(QObject* parent) : QObject(parent) {}

    // Sets (or replaces) the handlers of a control.
    void SetEntryHandlers(QWidget* control, EntryHandlers handlers);
    // Runs a control's LostFocus handler, when it has one.
    void RunLeaveCheck(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, EntryHandlers> handlers_;
};

} // namespace vx
