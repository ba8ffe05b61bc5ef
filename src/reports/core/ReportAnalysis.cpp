/*
 * Runs the checks and derivation of an analysis on a copy, with the program's windows shielded,
 * and returns the copy with a validity flag.
 */
#include "reports/core/ReportAnalysis.h"

#include "engine/ValidateAndPrepare.h"

#include <exception>

namespace vx {

// outer_ is bound before setUi installs this object; bound afterwards, the forwards below would
// call themselves.
QuietUi::QuietUi() : outer_(ui()) {
    previous_ = setUi(this);
}

QuietUi::~QuietUi() {
    setUi(previous_);
}

void QuietUi::setBusy(bool busy) {
    outer_.setBusy(busy);
}

ColorValue QuietUi::backColor(const std::string& control) {
    return outer_.backColor(control);
}

std::string QuietUi::caption(const std::string& control) {
    return outer_.caption(control);
}

int QuietUi::controlValue(const std::string& control) {
    return outer_.controlValue(control);
}

std::string QuietUi::activeControlName() {
    return outer_.activeControlName();
}

bool QuietUi::hasWindow(const std::string& window) {
    return outer_.hasWindow(window);
}

ReportAnalysis ValidatedCopy(const AnalysisState& s, const char* scope) {
    ReportAnalysis copy{s, false};
    AnalysisState& a = copy.state;
    a.AnalysisScope = scope;
    a.InputsChanged = true;
    a.SilentValidation = true;
    a.OperationFailed = false;
    {
        // Its own scope restores the previous service on the exception path too, before the flags
        // are reset below.
        const QuietUi quiet;
        try {
            ValidateAndPrepare(a);
            copy.valid = !a.OperationFailed;
        } catch (const std::exception&) {
            copy.valid = false;
        }
    }
    a.SilentValidation = false;
    a.OperationFailed = false;
    return copy;
}

} // namespace vx
