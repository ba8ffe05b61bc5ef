#include "files/core/ShownTexts.h"

#include "files/core/RecordText.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vx {

namespace {

// Each separator replaced by its counterpart; any other character kept.
std::string swapSeparators(const std::string& text, NumberSeparators from, NumberSeparators to) {
    std::string out = text;
    for (char& c : out) {
        if (c == from.decimal) {
            c = to.decimal;
        } else if (c == from.thousands) {
            c = to.thousands;
        }
    }
    return out;
}

} // namespace

std::string ErrorSourceCellKey(int row, int column) {
    return "ErrorSourceTable(" + std::to_string(row) + "," + std::to_string(column) + ")";
}

std::string RelCoefficientFormatKey(int p, int c) {
    return "RelCoefficientFormat(" + std::to_string(p) + "," + std::to_string(c) + ")";
}

std::string ShownTextToFile(const std::string& text, NumberSeparators seps) {
    return swapSeparators(text, seps, kPointSeparators);
}

std::string ShownTextFromFile(const std::string& text, NumberSeparators seps) {
    return swapSeparators(text, kPointSeparators, seps);
}

std::optional<ShownText> ShownCell(const std::string& text, const KeptFigure& kept,
                                   NumberSeparators seps) {
    if (text.empty() || text == kInfinityText || text == "> 5000") {
        return std::nullopt; // always the line's own text
    }
    // A figure the text does not spell is what a data file once kept in place of the text.
    const std::string inFile = ErrorSourceNumberToFile(text, seps);
    if (const double* figure = kept.valueFor(text);
        figure && ErrorSourceCellToFile(text, kept, seps) != inFile) {
        return ShownText{ShownTextToFile(text, seps), *figure};
    }
    if (ErrorSourceNumberFromFile(inFile, seps) != std::optional<std::string>(text)) {
        return ShownText{ShownTextToFile(text, seps), std::nullopt};
    }
    return std::nullopt;
}

std::vector<std::string> ShownTextLines(const AnalysisState& s, NumberSeparators seps) {
    std::vector<std::string> entries;
    const auto entry = [&](const std::string& key, const ShownText& shown) {
        RecordLine line;
        line.text(key).text(shown.text).flag(shown.figure.has_value());
        line.number(shown.figure.value_or(0));
        entries.push_back(line.str());
    };
    for (int r = 1; r <= 8; ++r) {
        for (const int c : {1, 2, 3, 6}) {
            if (const auto shown = ShownCell(s.ErrorSourceTable[size_t(r)][size_t(c)],
                                             s.ErrorSourceValues[size_t(r)][size_t(c)], seps)) {
                entry(ErrorSourceCellKey(r, c), *shown);
            }
        }
    }
    entry("SUPctInTolFormat", {s.SUPctInTolFormat, std::nullopt});
    entry("MTEPctInTolFormat", {s.MTEPctInTolFormat, std::nullopt});
    entry("MTEPctOfReadingFormat", {s.MTEPctOfReadingFormat, std::nullopt});
    // The SU % of reading parts show their figures' decimals when the file is read; a mask typed
    // with more (0.50) is filed here.
    for (const auto& [key, format, figure] :
         {std::tuple{"SUUpperPctFormat", &s.SUUpperPctFormat, s.SUUpperPctOfReading},
          std::tuple{"SULowerPctFormat", &s.SULowerPctFormat, s.SULowerPctOfReading}}) {
        if (figure != 0 && IsShownNumberMask(*format) && MaskShowsFigureWhole(*format, figure) &&
            CountDecimals(*format, kPointSeparators) !=
                CountDecimals(FigureMask(figure), kPointSeparators)) {
            entry(key, {*format, std::nullopt});
        }
    }
    // The SU fixed parts' masks where the tolerance is in other units than the nominal's: the
    // limits' masks in the nominal's units cannot tell how many decimals 0.5 kPa about a nominal
    // in Pa was typed with.
    if (s.SUOffsetScale != 1) {
        for (const auto& [key, format] : {std::pair{"SUUpperFixedFormat", &s.SUUpperFixedFormat},
                                          std::pair{"SULowerFixedFormat", &s.SULowerFixedFormat}}) {
            if (IsShownNumberMask(*format)) {
                entry(key, {*format, std::nullopt});
            }
        }
    }
    // The baseline's entries typed with more decimals than their figures have (2.3750).
    for (const auto& [key, format, figure] : BaselineTypedMasks(s)) {
        if (IsShownNumberMask(*format) && MaskShowsFigureWhole(*format, figure) &&
            CountDecimals(*format, kPointSeparators) !=
                CountDecimals(FigureMask(figure), kPointSeparators)) {
            entry(key, {*format, std::nullopt});
        }
    }
    // The reliability coefficients typed (0.9630): the file's lines hold their figures only.
    for (int p = 0; p <= 1; ++p) {
        for (int c = 1; c <= 3; ++c) {
            const std::string& format = s.RelCoefficientFormat[size_t(p)][size_t(c)];
            if (IsShownNumberMask(format) && !format.empty() &&
                MaskShowsFigureWhole(format, s.RelCoefficients[size_t(p)][size_t(c)])) {
                entry(RelCoefficientFormatKey(p, c), {format, std::nullopt});
            }
        }
    }
    if (s.SUPlotUseMTETols) {
        entry(kSUPlotTolOptionKey, {kSUPlotTolOptionMTE, std::nullopt});
    }
    std::vector<std::string> lines{
        RecordLine().text(kShownTextsMarker).integer(static_cast<long long>(entries.size())).str()};
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
}

bool ShownTextIsLine(const std::string& text, const std::string& line) {
    // Only a line in the files' own form holds a number the record's text can show.
    return FileNumberText(line) == std::optional<std::string>(line) &&
           ErrorSourceNumberToFile(text, kPointSeparators) == line;
}

bool IsShownNumberMask(const std::string& mask) {
    if (mask.find_first_not_of("#0,.") != std::string::npos ||
        std::count(mask.begin(), mask.end(), '.') > 1) {
        return false;
    }
    const size_t point = mask.find('.');
    return point == std::string::npos || mask.size() - point - 1 <= size_t(kMaxMaskDecimals);
}

bool MaskShowsFigure(const std::string& mask, double figure) {
    const size_t point = mask.find('.');
    const size_t decimals = point == std::string::npos ? 0 : mask.size() - point - 1;
    return figure == 0 || RoundedToDecimals(figure, int(decimals)) != 0;
}

bool MaskShowsFigureWhole(const std::string& mask, double figure) {
    return std::isfinite(figure) &&
           RoundedToDecimals(figure, CountDecimals(mask, kPointSeparators)) == figure;
}

std::string FigureMask(double figure) {
    return DecimalFormatMask(std::min(decimals::Held(figure), kMaxMaskDecimals));
}

} // namespace vx
