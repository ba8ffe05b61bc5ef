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

// Whose the text of a control is: the user's (typed, pasted, cut or deleted in a line edit, or an
// editable drop-down list's text, since the program last wrote it; a text a refusal put back as
// it was when the user entered the box stays the user's) or the program's (every other text:
// what setText wrote, a label's caption, a list item).
bool TextIsUsers(const QWidget* control);
// For a window that rewrites a box's text without changing whose it is (the edit commands' Undo,
// which empties the undo history by writing the same text again).
void SetTextIsUsers(QWidget* control, bool users);

// The check that no number is read back from a text the program wrote: GetControlValue reading a
// control whose non-blank text is the program's and carries no figure calls the handler (the
// tests install one that fails the test; the program installs none and reads as before). While
// a handler is installed every line edit of the application is watched for whose its text is.
using ProgramTextReadHandler = std::function<void(const QWidget* control, const QString& text)>;
// Returns the handler it replaces.
ProgramTextReadHandler SetProgramTextReadHandler(ProgramTextReadHandler handler);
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
