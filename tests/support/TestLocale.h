// The locale every test binary runs in, whoever starts it: CTest gives each test LC_ALL=C.UTF-8,
// and a binary run alone (under the user's locale, de_DE.UTF-8 say) sets the same at its start,
// before anything reads the locale. The C library's messages (strerror) are then English, the
// C library's numbers have a point, and Qt's system locale, which start-up reads the separators
// from, is C's. A test that means another locale sets it in the process for a while
// (CommaLocale.h), or starts a child run of its binary with kTestLocaleVariable naming it.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace vx::test {

inline constexpr const char* kTestLocale = "C.UTF-8";
// A child run of a test binary runs in the locale this names, when set.
inline constexpr const char* kTestLocaleVariable = "VELTRAX_TEST_LOCALE";

// Whether this run takes the locale kTestLocaleVariable names (not the test locale).
inline bool ChosenTestLocale() {
    const char* chosen = std::getenv(kTestLocaleVariable);
    return chosen && *chosen && std::string(chosen) != kTestLocale;
}

// Call first thing in main.
inline void UseTestLocale() {
    const char* chosen = std::getenv(kTestLocaleVariable);
    const std::string locale = chosen && *chosen ? chosen : kTestLocale;
    setenv("LC_ALL", locale.c_str(), 1); // also for the programs a test starts
    unsetenv("LANGUAGE");                // the message language list, which would win over LC_ALL
    std::setlocale(LC_ALL, locale.c_str());
}

} // namespace vx::test
