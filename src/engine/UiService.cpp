/*
 * Sends ui() and MsgBox calls to the installed service, or to a silent one while none is set, and
 * supplies the defaults of the non-pure UiService methods.
 */
#include "engine/UiService.h"

namespace vx {

void UiService::setWindowControlText(const std::string&, const std::string&, const std::string&) {}
void UiService::setWindowControlValue(const std::string&, const std::string&, int) {}
// The number is dropped here; a service that keeps it must override this.
void UiService::showFigure(const std::string& control, const std::string& text, double) {
    setCaption(control, text);
}
void UiService::setWindowControlFigure(const std::string& window, const std::string& control,
                                       const std::string& text, double) {
    setWindowControlText(window, control, text);
}

namespace {

// Built on first use, so ui() also works during static initialisation.
SilentUiService& silent() {
    static SilentUiService s;
    return s;
}

UiService* installed = nullptr;

} // namespace

UiService& ui() {
    return installed ? *installed : silent();
}

// The service must outlive its installation; passing the returned pointer back, null included,
// restores the earlier state.
UiService* setUi(UiService* service) {
    UiService* previous = installed;
    installed = service;
    return previous;
}

int MsgBox(const std::string& text, int style, const std::string& title) {
    return ui().messageBox(text, style, title);
}

} // namespace vx
