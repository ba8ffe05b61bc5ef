/*
 * Function-local statics: state() copies the starting separators once, when first called.
 */
#include "engine/AnalysisState.h"

namespace vx {

RunSeparators& StartingSeparators() {
    static RunSeparators separators;
    return separators;
}

AnalysisState& state() {
    static AnalysisState instance;
    return instance;
}

} // namespace vx
