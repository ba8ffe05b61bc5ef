// Upper- and lower-case forms of a text, letter by letter in the C locale (ASCII letters change,
// every other byte is kept), and the comparison that ignores case, as the program compares keys,
// extensions and item names.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace vx {

inline std::string UpperCase(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

inline std::string LowerCase(std::string text) {
    for (char& c : text) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether a and b are the same text but for the case of their ASCII letters.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace vx
