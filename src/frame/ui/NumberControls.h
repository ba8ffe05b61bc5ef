// Reading and rewriting the number in an entry control: the control-taking side of the number
// text helpers (frame/plain/NumberText.h).
//
// A control's text is what the user edits: a line edit's text, a combo box's current text, a
// spin box's or a text edit's text, a grid's current cell. Controls without such a text
// (labels, buttons, group boxes) are read through their caption.
//
// A figure the program shows (a derived multiplier, a total, a risk) is written with its value
// kept beside its text (ShowFigure): while the control still shows that text and the user has not
// edited it since (typed, pasted, cut, deleted), GetControlValue gives that value back, never the
// number its rounded text reads as
// ("0.8" shown for 0.75 reads 0.75). A text the user typed, pasted or cut is read as typed; a
// text the program writes another way (setText) holds no figure but its own number.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QAbstractItemModel;
class QModelIndex;
class QTableWidgetItem;
class QVariant;
class QWidget;

namespace vx {

// The number in the control's text (its caption when it has no text); 0 when there is none
// or the control has neither. Never fails. A figure the control shows (ShowFigure) is its value.
double GetControlValue(const QWidget* control);

// Writes text (the figure's formatted text, with its units or sign when the control shows them)
// into the control (a line edit, an editable drop-down list's text, a label's caption) and keeps
// value beside it.
void ShowFigure(QWidget* control, double value, const QString& text);
// The same with the text FormatNumber(value, mask) in the user's separators.
void ShowFormattedFigure(QWidget* control, double value, std::string_view mask);
// Keeps value beside the text the control shows now (a text its caller wrote).
void KeepFigure(QWidget* control, double value);
// A refusal that put back the text a figure was shown with (frame/ui/TypedNumberBoxes.h): the
// control shows that figure again.
void RestoreShownFigure(QWidget* control);
// The value the control shows, while it still shows the text written with it and the user has
// not edited that text since (a line edit's modified flag); nothing otherwise.
std::optional<double> ShownFigure(const QWidget* control);

// A number the program keeps in a variant beside a text or an item (a cell's role, a property):
// the number itself. A variant that holds no number (none kept, or a text) gives 0: no text is
// read as a number here.
double KeptNumber(const QVariant& kept);

// Whose the text of a control is: the user's (typed, pasted, cut or deleted in a line edit, or an
// editable drop-down list's text, since the program last wrote it; a text a refusal put back as
// it was when the user entered the box stays the user's) or the program's (every other text:
// what setText wrote, a label's caption, a list item).
bool TextIsUsers(const QWidget* control);
// For a window that rewrites a box's text without changing whose it is (the edit commands' Undo,
// which empties the undo history by writing the same text again).
void SetTextIsUsers(QWidget* control, bool users);

// Whose a grid cell's text is (the grids of the correlation and data entry worksheets): the
// user's when an edit of the user's left it there (typed in the cell's editor, which
// UsersCellDelegate commits, or put there by an edit command: paste, cut, clear,
// frame/ui/EditCommands.h) and the program has written no other text into the cell since; every
// other text of a cell is the program's. A grid's own text (TextIsUsers) is its current cell's.
bool CellTextIsUsers(const QTableWidgetItem* cell);
// Writes text into a grid's cell (model and index) as an edit of the user's leaves it, in one
// change of the cell, so that the grid's change handler sees the text and whose it is together.
void WriteUsersCellText(QAbstractItemModel* model, const QModelIndex& index, const QString& text);
// Puts text back into the cell, in one change: the user's text again when users (a refusal that
// puts back what the user had typed there), else the program's.
void PutBackCellText(QTableWidgetItem* cell, const QString& text, bool users);

// The check that no number is read back from a text the program wrote: GetControlValue reading a
// control whose non-blank text is the program's and carries no figure calls the handler (the
// tests install one that fails the test; the program installs none and reads as before). While
// a handler is installed every line edit of the application is watched for whose its text is.
using ProgramTextReadHandler = std::function<void(const QWidget* control, const QString& text)>;
// Returns the handler it replaces.
ProgramTextReadHandler SetProgramTextReadHandler(ProgramTextReadHandler handler);
// Tells the installed handler, if any, that the non-blank text of control, the program's, is
// being read as a number without a figure kept beside it (the reader of grid cells,
// frame/ui/TypedNumberBoxes.h ReadTypedCell, asks it for a cell whose text is not the user's).
void NoteProgramTextRead(const QWidget* control, const QString& text);
// The control's place for a message: its window's and its own object names ("MTEError/Box(2)").
QString ControlPath(const QWidget* control);

// The significant decimals of the control's number (its general text, trailing zeros not
// counted, so a typed 12.500 gives 1; 1.5E-7 gives the 8 of 0.00000015); count is left unchanged
// when the control has neither a text nor a caption.
void GetControlDecimals(const QWidget* control, int& count);

// Rewrites the control's text as its number, formatted with as many decimals as the text had:
// "1234.50" becomes "1,234.50", "12.5 mV" becomes "12.5". Controls without an editable text
// are left alone, and so is a control that still shows a figure (ShowFigure): its text is the
// program's own. The rewritten text is still the user's (TextIsUsers): it spells the number read.
void ReformatControlText(QWidget* control);

} // namespace vx
