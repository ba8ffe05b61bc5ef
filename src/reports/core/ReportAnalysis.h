// The analysis a report derives figures from. A report changes nothing the user keeps or sees:
// where it must validate and derive (the plot pages' curves, the uncertainty report's limits and
// bias uncertainties), it does so on a copy of the analysis, silently, with what the derivation
// would write to the program's windows (the ratio captions, the colours and focus of a refused
// entry) held back. The analysis, its flags, the plot windows' navigation flags and every window
// stay as they were before the report.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/UiService.h"

namespace vx {

// While it lives, the installed user-interface service is replaced by one that reads the
// program's windows as before (captions, values, colours, the active control) and writes none of
// them: no caption, colour, focus, value or enabled state changes, no window is shown or
// unloaded, no event runs, no message is shown (the first button is the answer), no dialog or
// program opens. The busy pointer still shows. Put back when it goes.
class QuietUi final : public SilentUiService {
public:
    QuietUi();
    ~QuietUi() override;
    QuietUi(const QuietUi&) = delete;
    QuietUi& operator=(const QuietUi&) = delete;

    void setBusy(bool busy) override;
    ColorValue backColor(const std::string& control) override;
    std::string caption(const std::string& control) override;
    int controlValue(const std::string& control) override;
    std::string activeControlName() override;
    bool hasWindow(const std::string& window) override;

private:
    UiService& outer_;
    UiService* previous_ = nullptr;
};

// A copy of the analysis checked and prepared for a scope ("SU", "MTE" or "Both") as COMPUTE
// RISKS would check and prepare it (the checks forced, without messages, under QuietUi); valid
// is false when a check or the derivation failed: the copy's figures of that scope are then
// none that COMPUTE RISKS would compute.
struct ReportAnalysis {
    AnalysisState state;
    bool valid = false;
};
ReportAnalysis ValidatedCopy(const AnalysisState& s, const char* scope);

} // namespace vx
