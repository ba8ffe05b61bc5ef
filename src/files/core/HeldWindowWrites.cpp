/*
 * Stands in for the installed UI service and queues window writes as closures, while calls that
 * need an answer or an immediate effect go straight to the real service. Captions and control
 * values are also kept in maps, so code that reads back what it has just written sees its own
 * values. Stop ends the interception, and Replay then runs the queue against the real service. The
 * real service must outlive this object, which holds only a reference to it.
 */
#include "files/core/HeldWindowWrites.h"

#include <utility>

namespace vx {

// The order matters: ui() has to be read before setUi installs this object, or real_ would refer
// to the object itself and each forwarded call would recurse. Members are initialised in
// declaration order, so real_ must stay declared before previous_.
HeldWindowWrites::HeldWindowWrites() : real_(ui()), previous_(setUi(this)) {}

// Without this the installed service could be left pointing at a destroyed object, for instance
// when an exception leaves the scope.
HeldWindowWrites::~HeldWindowWrites() {
    Stop();
}

void HeldWindowWrites::Stop() {
    // The flag lets Stop run repeatedly, as it does from Replay and the destructor, without
    // putting previous_ back over a service installed in the meantime.
    if (installed_) {
        setUi(previous_);
        installed_ = false;
    }
}

void HeldWindowWrites::Replay() {
    Stop();
    // The queue is emptied before the writes run, so a second Replay repeats nothing. The clear is
    // needed because a moved-from vector has no guaranteed contents.
    std::vector<std::function<void(UiService&)>> writes = std::move(writes_);
    writes_.clear();
    for (const auto& write : writes) {
        write(real_);
    }
}

int HeldWindowWrites::messageBox(const std::string& text, int style, const std::string& title) {
    return real_.messageBox(text, style, title);
}

void HeldWindowWrites::setBusy(bool busy) {
    real_.setBusy(busy);
}

void HeldWindowWrites::yieldEvents() {
    // Held as well, so that it keeps its place among the writes around it.
    hold([](UiService& u) { u.yieldEvents(); });
}

void HeldWindowWrites::beep() {
    real_.beep();
}

void HeldWindowWrites::setBackColor(const std::string& control, ColorValue color) {
    // Captures are copies because the closure runs after the caller's strings may be gone.
    hold([control, color](UiService& u) { u.setBackColor(control, color); });
}

ColorValue HeldWindowWrites::backColor(const std::string& control) {
    // Answers from the real window, so a colour still held is not seen here.
    return real_.backColor(control);
}

void HeldWindowWrites::setFocus(const std::string& control) {
    hold([control](UiService& u) { u.setFocus(control); });
}

void HeldWindowWrites::setCaption(const std::string& control, const std::string& text) {
    // The map keeps the latest text and the queue keeps each write: after "A" then "B", caption
    // returns "B" while Replay sets both in turn.
    captions_[control] = text;
    hold([control, text](UiService& u) { u.setCaption(control, text); });
}

std::string HeldWindowWrites::caption(const std::string& control) {
    const auto it = captions_.find(control);
    return it != captions_.end() ? it->second : real_.caption(control);
}

int HeldWindowWrites::controlValue(const std::string& control) {
    const auto it = values_.find(control);
    // A control not written through this object falls back to the real window's value.
    return it != values_.end() ? it->second : real_.controlValue(control);
}

void HeldWindowWrites::setControlValue(const std::string& control, int value) {
    values_[control] = value;
    hold([control, value](UiService& u) { u.setControlValue(control, value); });
}

std::string HeldWindowWrites::activeControlName() {
    return real_.activeControlName();
}

void HeldWindowWrites::setControlEnabled(const std::string& control, bool enabled) {
    hold([control, enabled](UiService& u) { u.setControlEnabled(control, enabled); });
}

void HeldWindowWrites::setWindowControlText(const std::string& window, const std::string& control,
                                            const std::string& text) {
    // Only queued, not entered in captions_, so caption does not return this text.
    hold([window, control, text](UiService& u) { u.setWindowControlText(window, control, text); });
}

void HeldWindowWrites::setWindowControlValue(const std::string& window, const std::string& control,
                                             int value) {
    hold([window, control, value](UiService& u) {
        u.setWindowControlValue(window, control, value);
    });
}

void HeldWindowWrites::showWindowModal(const std::string& window) {
    real_.showWindowModal(window);
}

bool HeldWindowWrites::hasWindow(const std::string& window) {
    return real_.hasWindow(window);
}

void HeldWindowWrites::unloadWindow(const std::string& window) {
    // Until Replay the window stays loaded, and hasWindow goes on answering for the real one.
    hold([window](UiService& u) { u.unloadWindow(window); });
}

bool HeldWindowWrites::openFileDialog(const std::string& title, const std::string& filter,
                                      const std::string& initialName, std::string& fileName) {
    // Cannot wait: the caller needs the result and the chosen fileName on return.
    return real_.openFileDialog(title, filter, initialName, fileName);
}

bool HeldWindowWrites::saveFileDialog(const std::string& title, const std::string& filter,
                                      const std::string& initialName, std::string& fileName) {
    return real_.saveFileDialog(title, filter, initialName, fileName);
}

bool HeldWindowWrites::openDocument(const std::string& path, const std::string& workingFolder) {
    return real_.openDocument(path, workingFolder);
}

bool HeldWindowWrites::startProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& workingFolder) {
    return real_.startProgram(program, arguments, workingFolder);
}

void HeldWindowWrites::showHelp(const std::string& helpFile, int command, int context) {
    real_.showHelp(helpFile, command, context);
}

bool HeldWindowWrites::chooseColor(ColorValue& color) {
    return real_.chooseColor(color);
}

} // namespace vx
