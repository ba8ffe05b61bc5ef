// Every command of every window first ends the edit of the box that has the focus, as leaving
// the box by Tab would. Menus, menu bar items, tool buttons and keys give a command without
// taking the focus, so the box's leave handler would otherwise never run before the command:
// a value typed and then OK would be lost, and a mistyped text would reach the command unread.
//
// EndFocusedEdit moves the focus from the window's focused entry control to an unseen holder of
// the window (the Tab focus reason: the control's own leave runs, with its derivations, its
// stored value and format, and its one refusal message). It lets no other event run: a command
// queued meanwhile waits for its turn. A leave that refused the text (the one refusal routine
// counted a refusal, said now or, for a grid cell whose edit is still ending, once the event loop
// runs; or the control took the focus back, as a range message does) stops the command: the
// control keeps the focus. Otherwise the focus goes back into the control (an entry, as
// Shift+Tab would give), and the command runs with what the leave stored.
//
// Cancel takes nothing (it discards what was typed); the edit commands act on the focused box
// itself; help, the notes and the external programs read and store nothing: they do not end the
// edit (CommandLeavesEditAlone, the one list the one gate, CommandMayRun, asks).
#pragma once

#include <functional>
#include <string_view>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

namespace vx {

// Ends the edit of the control that has the focus in window (a text box, a drop-down list, a
// grid's cell editor): true when the command may run, false when the leave refused the text.
// Nothing happens, and true is returned, when no entry control of the window has the focus. A
// command button pressed without taking the focus (its access key, a link, code) is given the
// focus as a click gives it, so the box is left for the button and not entered again.
bool EndFocusedEdit(QWidget* window, QWidget* pressed = nullptr);

// Starts watching where the focus arrives, so that a command run while a focus move is under
// way (from the leave of the control the focus comes from) ends no edit: the entry handling of
// every window calls it when it is built, before any focus event. It also starts the one rule of
// Enter for every window: Enter in an entry control that its window gives no meaning of its own
// (the key comes back to the window unhandled) ends the edit as Tab would, the focus staying in
// the control, and presses no button: never a dialog's default button.
void WatchFocusArrivals();

// Marks a menu item, tool button or command button as its window's Cancel: the command that
// discards what was typed, whatever its caption says (in some windows "mnu_Exit(1)" is OK, in
// others Cancel). A window marks its Cancels when it builds them.
void MarkAsCancel(QObject* command);
// Whether the command is marked as its window's Cancel, or is named "mnu_Cancel" or "cmd_Cancel".
bool IsCancelCommand(const QObject* command);

// Marks a command of the kinds CommandLeavesEditAlone lists by name (help, the notes) whose
// name does not say so (an item named by its index, "mnu(4)"), so that the gate leaves the edit
// alone for it as for the named ones: the focused box keeps its text, caret and selection.
void MarkAsLeavingEditAlone(QObject* command);

// Whether the command of that name leaves the focused edit alone: a window's Cancel (cancel
// true: IsCancelCommand), which takes nothing typed; the edit commands, which act on the focused
// box's own text ("mnu_Edit_Undo", "mnu_Edit_Cut", "mnu_Edit_Copy", "mnu_Edit_Paste",
// "mnu_Edit_Delete"; the grids' "CtrlCut", "CtrlCopy", "CtrlPaste", "CtrlDelete",
// "mnu_Edit_Action(1..4)"); and the commands that neither read nor store the analysis: help
// ("mnu_Help...", "mnuHelp"), the notes ("mnu_Notes", "mnu_Edit_Notes", "mnu_Edit_Action(6)") and
// the external programs ("mnu_Run...", "mnu_File_RunExternal"). The one list the gate asks; the
// commands the gate connects (ConnectCommand) may carry a mark instead (MarkAsLeavingEditAlone).
bool CommandLeavesEditAlone(std::string_view name, bool cancel = false);

// The one gate of every command of every window: whether the command (a menu item, tool button,
// command button, or the window itself for its close box) of that name may run now. A command
// that leaves the edit alone may; any other first ends the focused edit of window
// (EndFocusedEdit, the pressed button taking the focus) and may run unless the leave refused the
// text. ConnectCommand asks it for every menu item, tool button and command button; a close box
// asks it with the window's own Cancel flag.
bool CommandMayRun(QWidget* window, std::string_view name, bool cancel = false,
                   QWidget* pressed = nullptr);

// A command of window through the gate: the menu item, menu bar item, tool button or key of
// action runs command only when CommandMayRun allows it (by the action's name and its Cancel
// mark). Every window connects its commands this way; a window's own dispatch by name runs
// under it and does not end the edit again.
void ConnectCommand(QAction* action, QWidget* window, std::function<void()> command);
// The same for a command button: a click by a key or from code leaves the focus where it was.
void ConnectCommand(QAbstractButton* button, QWidget* window, std::function<void()> command);

} // namespace vx
