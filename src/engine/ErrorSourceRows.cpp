/*
 * Reads one text of the error-source table as a number: the kept value first, then 0 for a blank,
 * then the strict reading of typed text, with the plain parse as the last resort.
 */
#include "engine/ErrorSourceRows.h"

#include <utility>

namespace vx {

namespace {

ProgramTableTextReadHandler& programTableTextReadHandler() {
    static ProgramTableTextReadHandler handler;
    return handler;
}

} // namespace

ProgramTableTextReadHandler SetProgramTableTextReadHandler(ProgramTableTextReadHandler handler) {
    return std::exchange(programTableTextReadHandler(), std::move(handler));
}

double ReadErrorSourceText(const std::string& text, const KeptFigure& record,
                           NumberSeparators seps) {
    if (const double* kept = record.valueFor(text)) {
        return *kept;
    }
    if (TrimBlanks(text).empty()) {
        return 0;
    }
    if (!record.kept && record.text == text) {
        // Typing that fails the strict reading is not refused here; it falls through to
        // ParseNumber below.
        if (record.users) {
            double typed = 0;
            if (ReadTypedNumber(text, typed, seps)) {
                return typed;
            }
        } else if (const auto& handler = programTableTextReadHandler()) {
            handler(text);
        }
    }
    return ParseNumber(text, seps);
}

} // namespace vx
