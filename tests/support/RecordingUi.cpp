/*
 * Replaces the program's user-interface service with one that opens no windows. Each request is
 * stored in a typed record or map and, for nearly all of them, also as a line in events, which
 * shows the order across different kinds of request. Message boxes, file dialogs and colour
 * choosers take their results from separate queues filled by the test, with a fixed fallback when
 * a queue is empty. Callbacks for yields and modal windows let a test act in the middle of the
 * code it is running.
 */
#include "RecordingUi.h"

namespace vx::test {

RecordingUi::RecordingUi() {
    previous_ = setUi(this);
}

// Puts back the service found at construction, so nested instances must be destroyed in reverse
// order of creation.
RecordingUi::~RecordingUi() {
    setUi(previous_);
}

int RecordingUi::messageBox(const std::string& text, int style, const std::string& title) {
    int result = 0;
    if (!answers_.empty()) {
        // A scripted answer is returned as it is, without a check that the box's style offers that
        // button.
        result = answers_.front();
        answers_.pop_front();
    } else {
        // The mask drops the other style bits, so OkCancel combined with an icon still selects the
        // OkCancel case. Styles not listed are answered Yes.
        switch (style & msg::ButtonMask) {
        case msg::OkOnly:
        case msg::OkCancel:
            result = msg::Ok;
            break;
        case msg::AbortRetryIgnore:
            result = msg::Abort;
            break;
        case msg::RetryCancel:
            result = msg::Retry;
            break;
        default:
            result = msg::Yes;
            break;
        }
    }
    messages.push_back({text, style, title, result});
    events.push_back("message " + title);
    return result;
}

void RecordingUi::setBusy(bool on) {
    busy = on;
    events.push_back(on ? "busy on" : "busy off");
}

void RecordingUi::yieldEvents() {
    ++yields;
    events.push_back("yield");
    // The count and the event are recorded first, so the callback sees yields at 1 during the
    // first yield, and whatever it causes is logged after "yield".
    if (onYield) {
        onYield();
    }
}

void RecordingUi::setBackColor(const std::string& control, ColorValue color) {
    backColors[control] = color;
    events.push_back("backcolor " + control + " " + std::to_string(color));
}

ColorValue RecordingUi::backColor(const std::string& control) {
    auto it = backColors.find(control);
    // A lookup with find adds no entry, so backColors holds only colours that were set by the code
    // or the test.
    return it == backColors.end() ? kLightGrey : it->second;
}

void RecordingUi::setFocus(const std::string& control) {
    focused = control;
    activeControl = control;
    events.push_back("focus " + control);
}

void RecordingUi::setCaption(const std::string& control, const std::string& text) {
    captions[control] = text;
    events.push_back("caption " + control + " " + text);
}

void RecordingUi::showFigure(const std::string& control, const std::string& text, double value) {
    // Going through setCaption logs the text as an ordinary caption event; the number itself gets
    // no event and is found only in figures.
    setCaption(control, text);
    figures[control] = value;
}

std::string RecordingUi::caption(const std::string& control) {
    auto it = captions.find(control);
    return it == captions.end() ? std::string() : it->second;
}

int RecordingUi::controlValue(const std::string& control) {
    auto it = values.find(control);
    // A control without a stored value reads as 0; a test can fill values beforehand to present a
    // checked box.
    return it == values.end() ? 0 : it->second;
}

void RecordingUi::setControlValue(const std::string& control, int value) {
    values[control] = value;
    events.push_back("value " + control + " " + std::to_string(value));
}

void RecordingUi::setWindowControlText(const std::string& window, const std::string& control,
                                       const std::string& text) {
    windowTexts[window + "." + control] = text;
    events.push_back("text " + window + "." + control + " " + text);
}

void RecordingUi::setWindowControlFigure(const std::string& window, const std::string& control,
                                         const std::string& text, double value) {
    setWindowControlText(window, control, text);
    // The map is shared with showFigure; the window name and dot in the key keep the two kinds of
    // control apart.
    figures[window + "." + control] = value;
}

void RecordingUi::setWindowControlValue(const std::string& window, const std::string& control,
                                        int value) {
    // Kept apart from values, so controlValue does not see it.
    windowValues[window + "." + control] = value;
    events.push_back("value " + window + "." + control + " " + std::to_string(value));
}

void RecordingUi::unloadWindow(const std::string& window) {
    windowsUnloaded.push_back(window);
    events.push_back("unload " + window);
}

void RecordingUi::showWindowModal(const std::string& window) {
    windowsShown.push_back(window);
    events.push_back("show " + window);
    // Runs in place of the user's work in the window: the caller goes on only when the callback
    // returns, as with a real modal window.
    if (onShowWindow) {
        onShowWindow(window);
    }
}

void RecordingUi::setControlEnabled(const std::string& control, bool on) {
    enabled[control] = on;
    events.push_back((on ? "enable " : "disable ") + control);
}

bool RecordingUi::openFileDialog(const std::string& title, const std::string& filter,
                                 const std::string& initialName, std::string& fileName) {
    // The dialog is recorded before a choice is taken, so a cancelled one leaves its record too.
    fileDialogs.push_back({title, filter, false, initialName});
    events.push_back("file dialog " + title);
    return nextFileChoice(fileName);
}

bool RecordingUi::saveFileDialog(const std::string& title, const std::string& filter,
                                 const std::string& initialName, std::string& fileName) {
    fileDialogs.push_back({title, filter, true, initialName});
    events.push_back("save dialog " + title);
    return nextFileChoice(fileName);
}

bool RecordingUi::openDocument(const std::string& path, const std::string& workingFolder) {
    documentsOpened.push_back({path, workingFolder});
    events.push_back("open document " + path);
    return openSucceeds;
}

// Open and save dialogs draw on the same queue, so choices must be scripted in the order the
// dialogs appear. On a cancel fileName keeps the caller's text.
bool RecordingUi::nextFileChoice(std::string& fileName) {
    if (fileChoices_.empty()) {
        return false;
    }
    std::optional<std::string> choice = std::move(fileChoices_.front());
    // The front element has been moved from, so it must leave the queue here; this also uses up a
    // scripted cancel.
    fileChoices_.pop_front();
    if (!choice) {
        return false;
    }
    fileName = *choice;
    return true;
}

bool RecordingUi::startProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& workingFolder) {
    programsStarted.push_back({program, arguments, workingFolder});
    events.push_back("start " + program);
    return startSucceeds;
}

void RecordingUi::showHelp(const std::string& helpFile, int command, int context) {
    helpCalls.push_back({helpFile, command, context});
    events.push_back("help " + std::to_string(command) + " " + std::to_string(context));
}

bool RecordingUi::chooseColor(ColorValue& color) {
    // On entry color holds the caller's starting colour; it is overwritten only when a colour is
    // chosen.
    colorChooserStarts.push_back(color);
    events.push_back("color chooser");
    if (colorChoices_.empty()) {
        return false;
    }
    const std::optional<ColorValue> choice = colorChoices_.front();
    colorChoices_.pop_front();
    if (!choice) {
        return false;
    }
    color = *choice;
    return true;
}

std::vector<std::string> RecordingUi::titles() const {
    std::vector<std::string> out;
    for (const auto& m : messages) {
        out.push_back(m.title);
    }
    return out;
}

std::vector<std::string> RecordingUi::texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) {
        out.push_back(m.text);
    }
    return out;
}

} // namespace vx::test
