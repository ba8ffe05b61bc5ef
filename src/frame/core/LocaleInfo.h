// What the program takes from the user's locale: the two number separators (read once at
// start-up into the analysis state) and the month and weekday names of date masks.
#pragma once

#include "frame/plain/NumberFormat.h"

#include <QLocale>
#include <QString>

class QDateTime;

namespace vx {

struct AnalysisState;

// Locale value types: the decimal separator and the thousands separator.
inline constexpr int kLocaleDecimalSeparator = 14;
inline constexpr int kLocaleThousandSeparator = 15;

// The locale's text for a value type (14 decimal separator, 15 thousands separator); empty
// for any other type.
QString GetLocaleString(int type, const QLocale& locale = QLocale::system());

// The one character a separator text stands for in a number text: its first character; a
// no-break or narrow no-break space is a blank, a typographic apostrophe an apostrophe, and
// an empty text a blank. A character outside ASCII that has no such stand-in gives fallback.
char SeparatorCharacter(const QString& text, char fallback);

// Start-up: ThousandSeparator and DecimalSeparator from the locale.
void ReadLocaleSeparators(AnalysisState& s, const QLocale& locale = QLocale::system());

// Month and weekday names in the locale's language, for FormatDateTime.
DateNames LocaleDateNames(const QLocale& locale = QLocale::system());

// The fields of a date and time, for FormatDateTime.
DateTimeFields ToDateTimeFields(const QDateTime& when);

} // namespace vx
