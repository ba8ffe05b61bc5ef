/*
 * Tells when the user really enters or leaves a control, and runs the handlers registered for it.
 * SetEntryHandlers puts the filter on a control; eventFilter then turns focus and key events into
 * handler calls, while edits arrive through the line edit's textEdited signal. EnteredControl
 * remembers the control the user is in, so that a trip to a menu, a popup or another window counts
 * as neither leaving nor entering again. The key functions sort key presses into modifiers, Alt
 * chords and keys that edit text.
 */
#include "frame/ui/EntryFilter.h"

#include "frame/ui/FocusedEdit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace vx {

bool entry::isModifierKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool entry::isAltChord(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Ctrl+Alt is left out because it can be AltGr typing a character; pressing Alt alone is no
    // chord.
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !isModifierKey(key);
}

bool entry::isEditingKey(const QKeyEvent* key) {
    // These come before the Ctrl test below, which would refuse them: Ctrl+V matches Paste and
    // edits, while Ctrl+C matches nothing here and is refused as a command.
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine}) {
        if (key->matches(edit)) {
            return true;
        }
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        return true;
    }
    // Ctrl with a key is a command; Ctrl+Alt is AltGr on many keyboards, which types.
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (isModifierKey(key) || isAltChord(key) || command) {
        return false;
    }
    const QString typed = key->text();
    // Arrow keys carry no text and Enter carries a control character, so neither counts as
    // editing.
    return !typed.isEmpty() && typed.at(0).isPrint();
}

bool entry::isFocusMoveOutsideWindow(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
           reason == Qt::MenuBarFocusReason || QApplication::activePopupWidget() != nullptr;
}

bool entry::EnteredControl::focusIn(const QObject* control, Qt::FocusReason reason) {
    // Coming back to the remembered control is no new entry. If the window's activation puts the
    // focus on a different control, that is one.
    if (isFocusMoveOutsideWindow(reason) && current_ == control) {
        return false;
    }
    current_ = control;
    return true;
}

bool entry::EnteredControl::focusOut(const QObject* control, Qt::FocusReason reason) {
    // current_ is kept, so that focusIn can recognise the return.
    if (isFocusMoveOutsideWindow(reason)) {
        return false;
    }
    if (current_ == control) {
        current_ = nullptr;
    }
    return true;
}

bool entry::selectTextOnEntry(EnteredControl& entered, QLineEdit* box, Qt::FocusReason reason) {
    if (!entered.focusIn(box, reason)) {
        return false;
    }
    box->selectAll();
    // A mouse click that gives the focus places the caret after the focus event and so drops the
    // selection; it is made again once that click is handled. With box as the context, the call is
    // dropped if the box is destroyed first.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) {
            box->selectAll();
        }
    });
    return true;
}

EntryFilter::EntryFilter(QObject* parent) : QObject(parent) {
    WatchFocusArrivals();
}

void EntryFilter::SetEntryHandlers(QWidget* control, EntryHandlers handlers) {
    if (!control) {
        return;
    }
    // A later call for the same control only replaces its handlers; connecting again would run the
    // edited handler twice for one edit.
    if (!handlers_.contains(control)) {
        control->installEventFilter(this);
        // Without this, a new object at the same address could find the handlers of the old one.
        // The pointer serves only as a key.
        connect(control, &QObject::destroyed, this,
                [this](QObject* gone) { handlers_.remove(gone); });
        if (auto* box = qobject_cast<QLineEdit*>(control)) {
            connect(box, &QLineEdit::textEdited, this, [this, box] {
                // A copy: the handler may replace the control's handlers.
                const auto edited = handlers_.value(box).edited;
                if (edited) {
                    edited();
                }
            });
        }
    }
    handlers_.insert(control, std::move(handlers));
}

void EntryFilter::RunLeaveCheck(QWidget* control) {
    const auto it = handlers_.constFind(control);
    if (it != handlers_.constEnd() && it->lostFocus) {
        // Runs the check without moving the focus; entered_ stays as it is.
        it->lostFocus();
    }
}

bool EntryFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto it = handlers_.constFind(watched);
        if (it == handlers_.constEnd()) {
            break;
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool in = event->type() == QEvent::FocusIn;
        if (in ? !entered_.focusIn(watched, reason) : !entered_.focusOut(watched, reason)) {
            break;
        }
        // A copy: the handler may replace the control's handlers.
        const auto handler = in ? it->gotFocus : it->lostFocus;
        if (handler) {
            // Runs before the control handles the focus event itself, which is still passed on to
            // it.
            handler();
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto it = handlers_.constFind(watched);
        if (it != handlers_.constEnd() && it->keyDown) {
            const auto handler = it->keyDown;
            if (handler(static_cast<QKeyEvent*>(event))) {
                // A handler that returns true consumes the key, and the control does not see it.
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vx
