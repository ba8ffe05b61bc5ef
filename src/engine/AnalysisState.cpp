#include "engine/AnalysisState.h"

namespace vx {

AnalysisState& state() {
    static AnalysisState instance;
    return instance;
}

} // namespace vx
