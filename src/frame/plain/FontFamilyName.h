// The family name of a font as the user and other programs know it. The system's font list may
// name a family together with its maker in brackets when several makers offer one family
// ("Nimbus Sans [urw]"); a word processor knows only "Nimbus Sans". The printer font list, the
// stored default report font, the report's fonts and the exported documents' font tables all
// use the family name.
#pragma once

#include <string>

namespace vx {

// The name without a trailing bracketed maker ("Nimbus Sans [urw]" gives "Nimbus Sans") and
// without blanks at either end; a name without such a suffix is only trimmed. A name that is
// nothing but a bracket ("[urw]") is kept, trimmed.
inline std::string FontFamilyName(const std::string& name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    std::string family = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (family.back() == ']') {
        const auto open = family.rfind('[');
        if (open != std::string::npos && open > 0 && family[open - 1] == ' ') {
            const auto end = family.find_last_not_of(' ', open - 1);
            if (end != std::string::npos) {
                family.erase(end + 1);
            }
        }
    }
    return family;
}

} // namespace vx
