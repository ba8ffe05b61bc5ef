// The one service through which logic talks to the user: message boxes and questions, the
// busy pointer, yielding to the event loop, the beep, and the few main-window controls that
// the engine marks, focuses and captions. The program installs a Qt implementation; tests
// install a scripted recorder. Nothing else in the engine or the logic layers shows anything.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace vx {

// Message box styles and answers. The numbers are the classic style codes the messages of
// this program are specified with (48 = exclamation icon with an OK button, 4 + 32 = Yes/No
// question, ...), so a style is written as a sum: msg::YesNo + msg::Question.
namespace msg {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int ButtonMask = 7;
inline constexpr int IconMask = 112;
inline constexpr int DefaultButtonMask = 768;

enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answer of a style's first button: what a service that shows no message answers.
inline int FirstButton(int style) {
    switch (style & ButtonMask) {
    case OkOnly:
    case OkCancel:
        return Ok;
    case AbortRetryIgnore:
        return Abort;
    case RetryCancel:
        return Retry;
    default:
        return Yes;
    }
}
} // namespace msg

// Help commands: show the topic of a context number, close the help of a help file, show the
// contents, show how to use help.
namespace help {
inline constexpr int ShowTopic = 1;
inline constexpr int Close = 2;
inline constexpr int Contents = 3;
inline constexpr int HelpOnHelp = 4;
} // namespace help

// Colours are held as the program stores them: 0x00BBGGRR (red in the low byte).
using ColorValue = long;
inline constexpr ColorValue kYellow = 0x00FFFF;
inline constexpr ColorValue kWhite = 0xFFFFFF;
inline constexpr ColorValue kLightGrey = 0xF0F0F0; // RGB 240, 240, 240

// Lines of a several-line message are joined by CR LF.
inline constexpr const char* kCrLf = "\r\n";

// The lines of a several-line message joined by CR LF.
inline std::string JoinLines(std::initializer_list<const char*> lines) {
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        text += first ? "" : kCrLf;
        text += line;
        first = false;
    }
    return text;
}

class UiService {
public:
    virtual ~UiService() = default;

    // ---- messages
    // Shows a modal message box; returns the button pressed (msg::Answer). The title is the
    // program's own title when empty.
    virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;

    // ---- pointer, event loop, sound
    virtual void setBusy(bool busy) = 0; // hourglass pointer on / default pointer back
    virtual void yieldEvents() = 0;      // let the event loop run once (repaint, Cancel)
    virtual void beep() = 0;

    // ---- controls of the main window, addressed by their names ("ModeBox", "pnlTUR", ...)
    virtual void setBackColor(const std::string& control, ColorValue color) = 0;
    virtual ColorValue backColor(const std::string& control) = 0;
    virtual void setFocus(const std::string& control) = 0;
    // The caption of a label, button or frame, the text of a text box; "Veltrax" names the
    // main window itself (its title).
    virtual void setCaption(const std::string& control, const std::string& text) = 0;
    // A text box's text that shows a number rounded, with the number kept beside it, so that a
    // read of the box takes that number while the box shows the text (a caption otherwise).
    virtual void showFigure(const std::string& control, const std::string& text, double value);
    virtual std::string caption(const std::string& control) = 0;
    virtual int controlValue(const std::string& control) = 0; // check box value, 0 when off
    // Checks (non-zero) or clears a check box or option button, as a click would.
    virtual void setControlValue(const std::string& control, int value) = 0;
    virtual std::string activeControlName() = 0;
    // Enables or disables (greys out) a control.
    virtual void setControlEnabled(const std::string& control, bool enabled) = 0;

    // ---- controls of another window by window and control name ("MTEError", "LimitsBox(1)")
    virtual void setWindowControlText(const std::string& window, const std::string& control,
                                      const std::string& text);
    // A text box's text with the number it shows rounded kept beside it, as showFigure.
    virtual void setWindowControlFigure(const std::string& window, const std::string& control,
                                        const std::string& text, double value);
    virtual void setWindowControlValue(const std::string& window, const std::string& control,
                                       int value);

    // ---- windows
    // Shows a window of the program modally by its name (for example "MTEError") and returns
    // when the user has closed it.
    virtual void showWindowModal(const std::string& window) = 0;
    // Whether a window of this name exists in this version of the program, so that
    // showWindowModal shows it (commands that open a missing window stay disabled).
    virtual bool hasWindow(const std::string& /*window*/) { return false; }
    // Unloads a window of the program by its name when it is loaded, so that it fills itself
    // from the analysis state when it is next shown.
    virtual void unloadWindow(const std::string& window) = 0;

    // ---- files and programs
    // Shows a file-open dialog titled title, starting at initialName (a file or folder; empty:
    // none). filter lists description and pattern pairs separated by "|" ("Text Files
    // (*.txt)|*.txt|All Files (*)|*"; several patterns of one pair separated by ";"). Only an
    // existing file can be chosen. Returns false when the user cancels; otherwise fileName
    // holds the chosen file's full path.
    virtual bool openFileDialog(const std::string& title, const std::string& filter,
                                const std::string& initialName, std::string& fileName) = 0;
    // The same without an initial name.
    bool openFileDialog(const std::string& title, const std::string& filter,
                        std::string& fileName) {
        return openFileDialog(title, filter, std::string(), fileName);
    }
    // Shows a file-save dialog titled title, filter as above, proposing initialName (empty:
    // none). The dialog asks before an existing file is chosen. Returns false when the user
    // cancels; otherwise fileName holds the chosen file's full path.
    virtual bool saveFileDialog(const std::string& title, const std::string& filter,
                                const std::string& initialName, std::string& fileName) = 0;
    // Opens a document in the program the desktop associates with its type, started in the
    // working folder. Returns false when the desktop could not be asked to open it.
    virtual bool openDocument(const std::string& path, const std::string& workingFolder) = 0;
    // Starts a program with a list of arguments, never through a shell, in the working folder
    // (the current folder when empty), without waiting for it. Returns false when it could not
    // be started.
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) = 0;

    // ---- help and colour chooser
    // Carries out a help command (help::ShowTopic with a context number, help::Close,
    // help::Contents, help::HelpOnHelp; context 0 where none is needed) for a help file.
    virtual void showHelp(const std::string& helpFile, int command, int context) = 0;
    // Shows the colour chooser starting from color. Returns false when the user cancels;
    // otherwise color holds the chosen colour.
    virtual bool chooseColor(ColorValue& color) = 0;
};

// A service that shows nothing: every question answered with its first button, nothing written,
// read back as empty (captions, values, the active control) or light grey (colours), every file
// dialog cancelled, nothing started. What answers until a service is installed, and the base of
// services that hold back only part of what the program does on the screen.
class SilentUiService : public UiService {
public:
    int messageBox(const std::string&, int style, const std::string&) override {
        return msg::FirstButton(style);
    }
    void setBusy(bool) override {}
    void yieldEvents() override {}
    void beep() override {}
    void setBackColor(const std::string&, ColorValue) override {}
    ColorValue backColor(const std::string&) override { return kLightGrey; }
    void setFocus(const std::string&) override {}
    void setCaption(const std::string&, const std::string&) override {}
    std::string caption(const std::string&) override { return {}; }
    int controlValue(const std::string&) override { return 0; }
    void setControlValue(const std::string&, int) override {}
    std::string activeControlName() override { return {}; }
    void setControlEnabled(const std::string&, bool) override {}
    void showWindowModal(const std::string&) override {}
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
};

// The installed service. Until one is installed a silent service answers every question with
// its first button, cancels every file dialog, starts nothing and records nothing.
UiService& ui();
// Installs a service (not owned) and returns the previous one; nullptr restores the silent one.
UiService* setUi(UiService* service);

// Convenience: ui().messageBox(text, style, title).
int MsgBox(const std::string& text, int style, const std::string& title);

} // namespace vx
