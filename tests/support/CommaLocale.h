// A comma locale for the span of a test, in the one process: the program's separators (the
// analysis state's, which start-up takes from the system) a decimal comma and a grouping point,
// the C library's locale de_DE.UTF-8 (its printf, strtod and std::to_string then write and read a
// comma) and Qt's default locale German. Everything is put back when the guard goes. ok() tells
// whether the C library took the locale (scripts/deps.sh generates de_DE.UTF-8 where it is
// missing).
#pragma once

#include "engine/AnalysisState.h"

#include <QLocale>

#include <clocale>
#include <string>

namespace vx::test {

class CommaLocale {
public:
    CommaLocale()
        : decimal_(state().DecimalSeparator), thousands_(state().ThousandSeparator),
          cLocale_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
              std::string(std::localeconv()->decimal_point) == ",";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        state().DecimalSeparator = ',';
        state().ThousandSeparator = '.';
    }
    ~CommaLocale() {
        state().DecimalSeparator = decimal_;
        state().ThousandSeparator = thousands_;
        QLocale::setDefault(qtLocale_);
        std::setlocale(LC_ALL, cLocale_.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool ok() const { return ok_; }

private:
    char decimal_, thousands_;
    std::string cLocale_;
    QLocale qtLocale_;
    bool ok_ = false;
};

} // namespace vx::test
