// The focus, key and edit handlers of a window's entry controls: one event filter per window
// that runs a control's GotFocus, LostFocus and KeyDown handlers, and its Edited handler when
// the user changes its text. LostFocus runs only for focus moves inside the window: not when a
// menu, a pop-up or another window (a message box, a dialog) takes the focus. GotFocus runs when
// the user enters a control (EnteredControl below): not when the focus only comes back to the
// control the user is in. A key handler returns true when it consumed the key. The handlers call
// members of their window, so the window deletes its filter first in its destructor: focus
// moves between its controls while QWidget takes them down.
//
// An edit is a changed text, never a key: a key that changes no text (a copy, a caret move, a
// modifier alone, Backspace at the start, any key in a box that only shows a value) is no edit
// and marks nothing. So the marks a window keeps of the user's edits (the edit flag its leave
// acts on, a value typed last, the once-only questions asked again) are set by Edited, and the
// key handlers keep only what a key does of its own: Enter applying the entry in place, and the
// keys a window uses as commands (F1, Escape).
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vx {

namespace entry {

// Focus that moves to a menu, a pop-up or another window (a message box, a dialog) is no leave
// of a field, and focus that comes back from one is no entry. A list's own pop-up counts while
// it is open: it takes the focus for its items by an ordinary focus move, after the move that
// opened it.
bool isFocusMoveOutsideWindow(Qt::FocusReason reason);

// Which control of a window the user is in, to tell entering a control from the focus coming
// back to it. A focus move inside the window (Tab, a click, the program's setFocus) enters the
// control it reaches. The focus coming from outside the window (a menu, a pop-up, a message
// box, another window) enters a control only when it is not the one the user was in: the
// window comes back from the message of a refusal that the move to this control showed (the
// move's own focus event never came), or comes up with the focus in it. Coming back to the
// control the user was in is no entry: what it held when the user entered it stays the text a
// refusal goes back to. A leave (a focus move inside the window away from the control) ends it.
class EnteredControl {
public:
    // From a FocusIn event of a watched control: true when the user enters it.
    bool focusIn(const QObject* control, Qt::FocusReason reason);
    // From a FocusOut event: true when the user leaves the control (a move inside the window).
    bool focusOut(const QObject* control, Qt::FocusReason reason);
    // The control the user is in, when one is.
    const QObject* current() const { return current_.data(); }

private:
    QPointer<const QObject> current_;
};

// The selection a text box gets when the user enters it, from the box's FocusIn event: its whole
// text, once a click that brought the focus has placed its cursor. The focus coming back to the
// box the user is in (from help, a message box, a menu or another window) is no entry and selects
// nothing, so the text and the caret stay as the user left them and the next key goes on with
// what was being typed. Returns whether the user entered the box (EnteredControl::focusIn), for
// what the window keeps from an entry (the text a refusal puts back).
bool selectTextOnEntry(EnteredControl& entered, QLineEdit* box, Qt::FocusReason reason);

// A modifier key going down alone (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock): no edit of the
// field that has the focus.
bool isModifierKey(const QKeyEvent* key);

// Alt with another key and without Ctrl (Ctrl+Alt is AltGr on many keyboards): a menu's access
// key or nothing, never a character for the field that has the focus.
bool isAltChord(const QKeyEvent* key);

// A key by which the user means to change a box's text: a character, Backspace or Delete (also
// of a word or a line), Cut, Paste, Undo or Redo. A copy, a caret or selection move, a modifier
// alone, an Alt chord or a function key is not one.
bool isEditingKey(const QKeyEvent* key);

} // namespace entry

class EntryFilter final : public QObject {
public:
    struct EntryHandlers {
        std::function<void()> gotFocus;
        std::function<void()> lostFocus;
        // A key going down: Enter's own handling and the command keys; it marks no edit.
        std::function<bool(QKeyEvent*)> keyDown;
        // The user changed the text of the box (a QLineEdit): a key that changed it, or Undo,
        // Cut, Paste or Delete of a menu, the toolbar or the box's own menu. Never for a text
        // the program writes, nor for a key that changes no text. It comes before the box's
        // textChanged handlers.
        std::function<void()> edited = {};
    };

    explicit EntryFilter(QObject* parent);

    // Sets (or replaces) the handlers of a control.
    void SetEntryHandlers(QWidget* control, EntryHandlers handlers);
    // Runs a control's LostFocus handler, when it has one.
    void RunLeaveCheck(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, EntryHandlers> handlers_;
    entry::EnteredControl entered_;
};

} // namespace vx
