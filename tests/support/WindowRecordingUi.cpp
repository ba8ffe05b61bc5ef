#include "WindowRecordingUi.h"

namespace vx::test {

void WindowRecordingUi::setBusy(bool on) {
    RecordingUi::setBusy(on);
    qt_.setBusy(on);
}

void WindowRecordingUi::yieldEvents() {
    qt_.yieldEvents();
    RecordingUi::yieldEvents();
}

void WindowRecordingUi::setBackColor(const std::string& control, ColorValue color) {
    qt_.setBackColor(control, color);
}

ColorValue WindowRecordingUi::backColor(const std::string& control) {
    return qt_.backColor(control);
}

void WindowRecordingUi::setFocus(const std::string& control) {
    events.push_back("focus " + control);
    qt_.setFocus(control);
}

void WindowRecordingUi::setCaption(const std::string& control, const std::string& text) {
    qt_.setCaption(control, text);
}

void WindowRecordingUi::showFigure(const std::string& control, const std::string& text,
                                   double value) {
    qt_.showFigure(control, text, value);
}

std::string WindowRecordingUi::caption(const std::string& control) {
    return qt_.caption(control);
}

int WindowRecordingUi::controlValue(const std::string& control) {
    return qt_.controlValue(control);
}

void WindowRecordingUi::setControlValue(const std::string& control, int value) {
    qt_.setControlValue(control, value);
}

std::string WindowRecordingUi::activeControlName() {
    return qt_.activeControlName();
}

void WindowRecordingUi::setControlEnabled(const std::string& control, bool on) {
    qt_.setControlEnabled(control, on);
}

void WindowRecordingUi::setWindowControlText(const std::string& window, const std::string& control,
                                             const std::string& text) {
    qt_.setWindowControlText(window, control, text);
}

void WindowRecordingUi::setWindowControlFigure(const std::string& window,
                                               const std::string& control, const std::string& text,
                                               double value) {
    qt_.setWindowControlFigure(window, control, text, value);
}

void WindowRecordingUi::setWindowControlValue(const std::string& window, const std::string& control,
                                              int value) {
    qt_.setWindowControlValue(window, control, value);
}

void WindowRecordingUi::showWindowModal(const std::string& window) {
    RecordingUi::showWindowModal(window);
    if (qt_.hasWindow(window)) {
        qt_.showWindowModal(window);
    }
}

void WindowRecordingUi::unloadWindow(const std::string& window) {
    RecordingUi::unloadWindow(window);
    qt_.unloadWindow(window);
}

} // namespace vx::test
