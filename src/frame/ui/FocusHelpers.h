// Helpers every window uses around its entry fields and menus: selecting the whole text of the
// field that just took the focus, choosing a list entry by its text, and the access keys of
// menus and menu bars. (A command ends the edit of the focused field with EndFocusedEdit,
// frame/ui/FocusedEdit.h.) None of them reports anything.
#pragma once

class QMenu;
class QMenuBar;
class QString;
class QWidget;

namespace vx {

// Selects the whole text of the focused control when it is a text box (line edit, editable
// combo box, spin box, text edit) or a grid cell being edited; any other control, or no
// focused control, is left alone. A line edit focused by a mouse click places its cursor
// after the focus-in, so a focus-in handler that wants the selection to stay calls this once
// the click has been handled (for example from a zero-time single-shot timer).
void SelectActiveText();

// Selects the first entry of a combo box or list widget whose text equals text exactly (case
// included); without one, the first entry. An empty text changes nothing.
void SelectListItem(QWidget* list, const QString& text);

// Makes Alt with a letter run the menu bar command whose caption has that access key, also
// when a button, check box or option of the window has the same access key (without this the
// key press alternates between the two). Such a control keeps its caption, underline included,
// and stays reachable with Tab and the mouse; while every command with its key is disabled or
// hidden, the key is the control's again, so an underlined letter always acts. Only the bar's
// own commands count, not items with a drop-down menu; call it once the captions are set.
void GiveMenuCommandsKeyPriority(QWidget* window, QMenuBar* bar);

// Makes a letter typed in the open menu act on the items that have it as their access key,
// passing over disabled ones: when a disabled item ("&Undo" with nothing to undo) shares the
// key with one enabled item, the key runs that item (without this the key stops at the disabled
// item). When several enabled items share it ("&New Analysis" and "&Notes"), the first press
// highlights the first of them in menu order and each further press the next, wrapping round;
// Enter runs the highlighted item (the menu's own handling would start after the item its
// opening highlighted and skip it). A key one enabled item holds alone keeps the menu's own
// handling.
void LetAccessKeysPassDisabledItems(QMenu* menu);

// Makes an Alt access key that two or more enabled, visible items of the window's menu bar
// share ("&Cancel" and "&Correlations") run none of them: each Alt+letter press (Shift
// allowed, not Ctrl) highlights the next of those items in bar order, wrapping round, and
// Enter runs the highlighted command or opens the highlighted menu. A menu item is
// highlighted with its drop-down open (none of its items active); the next press closes it.
// Escape clears the highlight; a click, any other key (which then goes on as usual) or the
// window losing the activation clears it too. A key one enabled item holds alone keeps the bar's
// own handling. The sharers are found at each press, so captions, enabling and visibility may
// change later. It acts only while the window is the active window.
void HighlightSharedAccessKeysInTurn(QWidget* window, QMenuBar* bar);

} // namespace vx
