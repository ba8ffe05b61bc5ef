/*
 * Reduces locale data to the plain forms kept by the analysis code: single-character separators,
 * arrays of date names and broken-down date fields. Separators pass from GetLocaleString through
 * SeparatorCharacter into the analysis state. The date functions only return values and leave that
 * state alone.
 */
#include "frame/core/LocaleInfo.h"

#include "engine/AnalysisState.h"

#include <QDateTime>

namespace vx {

QString GetLocaleString(int type, const QLocale& locale) {
    switch (type) {
    case kLocaleDecimalSeparator:
        return locale.decimalPoint();
    case kLocaleThousandSeparator:
        return locale.groupSeparator();
    default:
        return {};
    }
}

// Only the first character counts. An empty text gives a space, not the fallback, which serves
// just for non-ASCII characters without a plain equivalent.
char SeparatorCharacter(const QString& text, char fallback) {
    if (text.isEmpty()) {
        return ' ';
    }
    const QChar c = text.at(0);
    if (c.unicode() < 0x80) {
        return static_cast<char>(c.unicode());
    }
    if (c.isSpace()) { // U+00A0, U+202F ...
        return ' ';
    }
    // Typographic apostrophes used for grouping become the ASCII one, which fits in a char.
    if (c == QChar(0x2019) || c == QChar(0x2018) || c == QChar(0x02BC)) {
        return '\'';
    }
    return fallback;
}

void ReadLocaleSeparators(AnalysisState& s, const QLocale& locale) {
    s.DecimalSeparator = SeparatorCharacter(GetLocaleString(kLocaleDecimalSeparator, locale), '.');
    // The decimal separator must be set first, because this fallback depends on it: with ',' for
    // decimals it is '.', so the two fallbacks cannot coincide.
    s.ThousandSeparator = SeparatorCharacter(GetLocaleString(kLocaleThousandSeparator, locale),
                                             s.DecimalSeparator == ',' ? '.' : ',');
}

DateNames LocaleDateNames(const QLocale& locale) {
    DateNames names;
    for (int m = 1; m <= 12; ++m) {
        // Qt counts months from 1, the arrays from 0, so January is element 0.
        const auto i = static_cast<std::size_t>(m - 1);
        names.months[i] = locale.monthName(m, QLocale::LongFormat).toStdString();
        names.monthsShort[i] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    }
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d; // Qt counts Monday = 1 .. Sunday = 7
        const auto i = static_cast<std::size_t>(d);
        names.weekdays[i] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
        names.weekdaysShort[i] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
    }
    return names;
}

// Takes date and time as when expresses them, without converting the time zone; fractions of a
// second are dropped.
DateTimeFields ToDateTimeFields(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

} // namespace vx
