// Reading and rewriting the number in an entry control: the control-taking side of the number
// text helpers (frame/plain/NumberText.h).
//
// A control's text is what the user edits: a line edit's text, a combo box's current text, a
// spin box's or a text edit's text, a grid's current cell. Controls without such a text
// (labels, buttons, group boxes) are read through their caption.
#pragma once

class QWidget;

namespace vx {

// The number in the control's text (its caption when it has no text); 0 when there is none
// or the control has neither. Never fails.
double GetControlValue(const QWidget* control);

// The significant decimals of the control's number (its general text, trailing zeros not
// counted, so a typed 12.500 gives 1; 1.5E-7 gives the 8 of 0.00000015); count is left unchanged
// when the control has neither a text nor a caption.
void GetControlDecimals(const QWidget* control, int& count);

// Rewrites the control's text as its number, formatted with as many decimals as the text had:
// "1234.50" becomes "1,234.50", "12.5 mV" becomes "12.5". Controls without an editable text
// are left alone.
void ReformatControlText(QWidget* control);

} // namespace vx
