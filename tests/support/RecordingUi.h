// A scripted stand-in for the user-interface service: records every message, pointer change,
// yield, beep and control access in order, and answers questions from a script.
#pragma once

#include "engine/UiService.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vx::test {

struct FileDialogRecord {
    std::string title;
    std::string filter;
    bool save = false;       // a save dialog (else an open dialog)
    std::string initialName; // the name proposed or started from
};

struct DocumentOpen {
    std::string path;
    std::string workingFolder;
};

struct ProgramStart {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

struct HelpRecord {
    std::string helpFile;
    int command = 0;
    int context = 0;
    bool operator==(const HelpRecord&) const = default;
};

struct MessageRecord {
    std::string text;
    int style = 0;
    std::string title;
    int answer = 0;
};

class RecordingUi : public UiService {
public:
    // Installs itself as the program's service for its lifetime.
    RecordingUi();
    ~RecordingUi() override;

    // Answers for the next questions, in order. When the script is empty a message box is
    // answered with its first button (OK, Yes, Abort or Retry).
    void answer(int button) { answers_.push_back(button); }
    void answers(std::initializer_list<int> buttons) {
        answers_.insert(answers_.end(), buttons.begin(), buttons.end());
    }

    int messageBox(const std::string& text, int style, const std::string& title) override;
    void setBusy(bool busy) override;
    void yieldEvents() override;
    void beep() override { ++beeps; }

    void setBackColor(const std::string& control, ColorValue color) override;
    ColorValue backColor(const std::string& control) override;
    void setFocus(const std::string& control) override;
    void setCaption(const std::string& control, const std::string& text) override;
    void showFigure(const std::string& control, const std::string& text, double value) override;
    std::string caption(const std::string& control) override;
    int controlValue(const std::string& control) override;
    void setControlValue(const std::string& control, int value) override;
    std::string activeControlName() override { return activeControl; }
    void setWindowControlText(const std::string& window, const std::string& control,
                              const std::string& text) override;
    void setWindowControlFigure(const std::string& window, const std::string& control,
                                const std::string& text, double value) override;
    void setWindowControlValue(const std::string& window, const std::string& control,
                               int value) override;
    void setControlEnabled(const std::string& control, bool enabled) override;
    void showWindowModal(const std::string& window) override;
    void unloadWindow(const std::string& window) override;
    // Every window exists unless named in missingWindows.
    bool hasWindow(const std::string& window) override { return !missingWindows.count(window); }
    std::set<std::string> missingWindows;

    // Files chosen in the next file dialogs (open or save), in order; nullopt cancels one. A
    // dialog with no scripted choice left is cancelled.
    void chooseFile(std::optional<std::string> path) { fileChoices_.push_back(std::move(path)); }
    using UiService::openFileDialog;
    bool openFileDialog(const std::string& title, const std::string& filter,
                        const std::string& initialName, std::string& fileName) override;
    bool saveFileDialog(const std::string& title, const std::string& filter,
                        const std::string& initialName, std::string& fileName) override;
    // Records the request; succeeds unless openSucceeds is false.
    bool openDocument(const std::string& path, const std::string& workingFolder) override;
    // Records the start; succeeds unless startSucceeds is false.
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;

    // Records the help command.
    void showHelp(const std::string& helpFile, int command, int context) override;
    // Colours chosen in the next colour choosers, in order; nullopt cancels one. A chooser with
    // no scripted choice left is cancelled.
    void chooseColorResult(std::optional<ColorValue> color) { colorChoices_.push_back(color); }
    bool chooseColor(ColorValue& color) override;

    // What happened, in order.
    std::vector<MessageRecord> messages;
    std::vector<std::string> events; // "busy on", "busy off", "yield", "focus ModeBox", ...
    int beeps = 0;
    int yields = 0;
    bool busy = false;

    // Control state the fake keeps: back colours, captions, check values, focus.
    std::map<std::string, ColorValue> backColors;
    std::map<std::string, std::string> captions;
    std::map<std::string, int> values;
    std::string activeControl;
    std::string focused;
    std::vector<std::string> windowsShown;
    std::vector<FileDialogRecord> fileDialogs;
    std::vector<ProgramStart> programsStarted;
    std::vector<HelpRecord> helpCalls;
    std::vector<ColorValue> colorChooserStarts; // the colour each chooser started from
    bool startSucceeds = true;
    std::vector<DocumentOpen> documentsOpened;
    bool openSucceeds = true;
    std::map<std::string, bool> enabled; // controls enabled (true) or disabled by the code
    std::vector<std::string> windowsUnloaded;
    // Texts and values written into other windows' controls: "MTEError.LimitsBox(1)".
    std::map<std::string, std::string> windowTexts;
    std::map<std::string, int> windowValues;
    // The numbers kept beside the texts written with them ("ModeBox", "MTEError.LimitsBox(1)").
    std::map<std::string, double> figures;

    // Run on every yield (for example to press Cancel in the middle of a computation).
    std::function<void()> onYield;
    // Run when a window is shown modally.
    std::function<void(const std::string&)> onShowWindow;

    // Convenience views.
    std::vector<std::string> titles() const;
    std::vector<std::string> texts() const;
    const MessageRecord* last() const { return messages.empty() ? nullptr : &messages.back(); }

private:
    bool nextFileChoice(std::string& fileName);
    std::deque<int> answers_;
    std::deque<std::optional<std::string>> fileChoices_;
    std::deque<std::optional<ColorValue>> colorChoices_;
    UiService* previous_ = nullptr;
};

} // namespace vx::test
