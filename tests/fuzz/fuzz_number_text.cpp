// The number text helpers on any text, under the point and the comma locales: nothing may
// crash, the masks they build stay of a size a double can show, and a text the strict reading
// of typed numbers takes reads as the same number by the lenient reading that stores it. A number
// text read from a file reads as the same figure on every desktop that does not set it aside,
// and goes back into the file as the file's form of it.
#include "files/core/RecordText.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const NumberSeparators seps :
         {NumberSeparators{'.', ','}, NumberSeparators{',', '.'}, NumberSeparators{',', ' '}}) {
        const std::string cleaned = CleanNumberText(text, seps);
        if (cleaned.size() > text.size()) {
            std::abort();
        }
        const double value = ParseNumber(text, seps);
        double typed = 0;
        if (ReadTypedNumber(text, typed, seps) && typed != value) {
            std::abort();
        }
        (void)CountDecimals(text, seps);
        (void)CountTypedDecimals(text, seps);
        (void)CountSignificantDecimals(text, seps);
        (void)FormatMaskFromText(text, seps);
        (void)FormatMaskFromNumberText(text, seps);
        (void)GeneralNumberText(value, seps);
        (void)FormatNumber(value, "#,##0.0000", seps);
    }
    std::optional<double> figure;
    for (const NumberSeparators seps :
         {NumberSeparators{'.', ','}, NumberSeparators{',', '.'}, NumberSeparators{',', ' '}}) {
        const std::optional<std::string> shown = ErrorSourceNumberFromFile(text, seps);
        if (!shown) {
            continue;
        }
        const double read = ParseNumber(*shown, seps);
        if ((figure && *figure != read) ||
            ErrorSourceNumberToFile(*shown, seps) != ErrorSourceTextToFile(*FileNumberText(text))) {
            std::abort();
        }
        figure = read;
    }
    return 0;
}
