// Upper- and lower-case forms of a text, letter by letter in the C locale (ASCII letters change,
// every other byte is kept), as the program compares keys, extensions and item names.
#pragma once

#include <cctype>
#include <string>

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

} // namespace vx
