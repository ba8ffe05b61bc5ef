// A number text of a test written as on a point-decimal desktop ("1,234.5") in the program's
// separators (LocaleSeparators, which a run under a comma locale takes from it): what a user of
// this desktop types and sees, so that a test reads the same under C and under de_DE.UTF-8.
// Texts that are no number ("abc") stay as they are.
#pragma once

#include "frame/plain/NumberFormat.h"

#include <QString>

#include <string>
#include <string_view>

namespace vx::test {

inline std::string Local(std::string_view pointText) {
    const NumberSeparators seps = LocaleSeparators();
    std::string text(pointText);
    for (char& c : text) {
        c = c == '.' ? seps.decimal : c == ',' ? seps.thousands : c;
    }
    return text;
}

inline std::string Local(const char* pointText) {
    return Local(std::string_view(pointText));
}

inline std::string Local(const std::string& pointText) {
    return Local(std::string_view(pointText));
}

inline QString Local(const QString& pointText) {
    return QString::fromStdString(Local(pointText.toStdString()));
}

} // namespace vx::test
