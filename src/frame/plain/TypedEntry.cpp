/*
 * Judges text from a value box: both checks hand it to the strict reader ReadTypedNumber, but only
 * ReadUsersTypedNumber first trims the blanks around it.
 */
#include "frame/plain/TypedEntry.h"

#include "frame/plain/NumberText.h"

namespace vx {

std::string NotANumberMessage(std::string_view typed) {
    return std::string(typed) + " is not a valid number.";
}

bool TypedTextRefused(std::string_view text, bool typed, NumberSeparators seps) {
    double value = 0;
    return typed && !ReadTypedNumber(text, value, seps);
}

bool ReadUsersTypedNumber(std::string_view text, double& value, NumberSeparators seps) {
    return ReadTypedNumber(TrimBlanks(text), value, seps);
}

} // namespace vx
