// The rule of a typed number in a value box that needs no window (the widget side is
// frame/ui/TypedNumberBoxes.h): which text a box's leave check reads as the user's typing, and
// the message that refuses it.
#pragma once

#include "frame/plain/NumberFormat.h"

#include <string>
#include <string_view>

namespace vx {

// "<text> is not a valid number.": the message that refuses a typed text.
std::string NotANumberMessage(std::string_view typed);

// Whether a value box's leave check refuses its text. Only the user's typing is read: a text
// the user typed or changed (typed) that the strict reader (ReadTypedNumber) does not take. A
// text the program wrote itself and the user left alone is never refused, whatever it holds:
// the infinity sign or "> 5000" of infinite degrees of freedom, an empty cell, a value with its
// units or "%", a scientific form, the text a refusal put back.
bool TypedTextRefused(std::string_view text, bool typed,
                      NumberSeparators seps = LocaleSeparators());

// The number of a text the user typed, read strictly (ReadTypedNumber, blanks around it
// ignored; an empty text is 0): false, value left alone, when it is no number as typed. A
// grid's cell is read through it (frame/ui/TypedNumberBoxes.h, ReadTypedCell).
bool ReadUsersTypedNumber(std::string_view text, double& value,
                          NumberSeparators seps = LocaleSeparators());

} // namespace vx
