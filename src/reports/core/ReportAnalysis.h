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
class QuietUi final : public UiService {
public:
    QuietUi();
    ~QuietUi() override;
    QuietUi(const QuietUi&) = delete;
    QuietUi& operator=(const QuietUi&) = delete;

    int messageBox(const std::string& text, int style, const std::string& title) override;
    void setBusy(bool busy) override;
    void yieldEvents() override {}
    void beep() override {}
    void setBackColor(const std::string&, ColorValue) override {}
    ColorValue backColor(const std::string& control) override;
    void setFocus(const std::string&) override {}
    void setCaption(const std::string&, const std::string&) override {}
    std::string caption(const std::string& control) override;
    int controlValue(const std::string& control) override;
    void setControlValue(const std::string&, int) override {}
    std::string activeControlName() override;
    void setControlEnabled(const std::string&, bool) override {}
    void setWindowControlText(const std::string&, const std::string&, const std::string&) override {
    }
    void setWindowControlValue(const std::string&, const std::string&, int) override {}
    void showWindowModal(const std::string&) override {}
    bool hasWindow(const std::string& window) override;
    void unloadWindow(const std::string&) override {}
    bool openFileDialog(const std::string&, const std::string&, const std::string&,
                        std::string&) override {
        return false;
    }
    bool saveFileDialog(const std::string&, const std::string&, const std::string&,
                        std::string&) override {
        return false;
    }
    bool openDocument(const std::string&, const std::string&) override { return false; }
    bool startProgram(const std::string&, const std::vector<std::string>&,
                      const std::string&) override {
        return false;
    }
    void showHelp(const std::string&, int, int) override {}
    bool chooseColor(ColorValue&) override { return false; }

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
