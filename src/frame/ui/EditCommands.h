// The Cut, Copy, Paste, Delete and Undo commands of the windows' Edit menus and toolbars. They
// act on the control that has the focus in the active window (a menu or toolbar command does
// not move the focus, so it is the control the user was working in):
//
// - a text box: a line edit (not the one inside a combo box or spin box), a plain text edit
//   or a text edit, or the editor of a grid cell being edited;
// - a combo box (its edit box included) or a list;
// - a picture box: a label showing a picture;
// - a grid: a QTableWidget.
//
// A step that the control does not support, or that fails, is skipped silently; none of the
// commands shows a message. The clipboard is the system's (text and pictures).
#pragma once

#include <string>

class QTableWidget;

namespace vx {

// Empties the clipboard; a text box's selected text goes to the clipboard (an empty text when
// nothing is selected) and is removed; a picture goes to the clipboard and leaves the picture
// box; a grid's block is cut (GridEditAction "Cut"). Combo boxes and lists are not changed.
void EditCut();

// Empties the clipboard; a grid copies its selected block (the active cell when no block is
// marked); a picture box copies its picture; a text box or combo box its selected text.
void EditCopy();

// A grid pastes the clipboard's text starting at the active cell; a picture box takes the
// clipboard's picture (and stays as it is when the clipboard holds none); a text box or an
// editable combo box replaces its selection with the clipboard's text up to its first tab or
// line break.
void EditPaste();

// A text box loses its selection or, without one, the character after the caret; a picture
// box loses its picture; a grid deletes the rows of its block (GridEditAction "Delete").
// Combo boxes and lists are not changed; the clipboard is not touched.
void EditDelete();

// A text box or editable combo box takes back its last edit; pending events run, then the box's
// undo history is emptied, so that a second Undo does nothing. Emptying the history keeps what
// the box's text is: a text the undo leaves that the user's edits made stays the user's text,
// which the box's leave reads and refuses like typing when it is no number, while the text the
// program last wrote into the box ("∞", "> 5000", a value with its units), taken back by the
// undo, stays the program's (TypedByUser, frame/ui/TypedNumberBoxes.h).
void EditUndo();

// One action on a grid's marked block, or on its active cell when no block is marked:
//   "Clear"  empties the cells' text;
//   "Delete" deletes the rows; blank rows are added at the end, so the grid keeps its size;
//   "Insert" inserts a blank row at the active row with the active row's height; the grid
//            keeps its size when its last row is blank, and grows by one otherwise;
//   "Cut", "Copy" the cells to the clipboard as text (columns separated by tabs, each row
//            ended by CR LF), Cut also empties them;
//   "Paste"  the clipboard's text into the cells from the block's first cell on (what falls
//            outside the grid is dropped).
// Words compare exactly; any other word does nothing. Cells that cannot be edited, and grids
// the user cannot edit, are left as they are (Copy still copies them).
void GridEditAction(QTableWidget* grid, const std::string& action);

} // namespace vx
