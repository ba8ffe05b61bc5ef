// Window writes held back until a command knows it goes ahead: while an instance is alive it is
// the installed UI service, and every write to a window (captions and texts, check and option
// values, enabled states, focus, back colours, unloads, yields) waits in it, while messages,
// dialogs and the busy pointer reach the user at once and the texts and values read back are
// those written so far. Replay carries the writes out, in order, on the service that was
// installed before; an instance destroyed without Replay forgets them, and the windows stay as
// they were.
#pragma once

#include "engine/UiService.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vx {

class HeldWindowWrites final : public UiService {
public:
    HeldWindowWrites();
    ~HeldWindowWrites() override;
    HeldWindowWrites(const HeldWindowWrites&) = delete;
    HeldWindowWrites& operator=(const HeldWindowWrites&) = delete;

    // Puts the service installed before back in place; the writes held so far stay held.
    void Stop();
    // Stops holding, then carries out the writes held, in order.
    void Replay();

    int messageBox(const std::string& text, int style, const std::string& title) override;
    void setBusy(bool busy) override;
    void yieldEvents() override;
    void beep() override;
    void setBackColor(const std::string& control, ColorValue color) override;
    ColorValue backColor(const std::string& control) override;
    void setFocus(const std::string& control) override;
    void setCaption(const std::string& control, const std::string& text) override;
    std::string caption(const std::string& control) override;
    int controlValue(const std::string& control) override;
    void setControlValue(const std::string& control, int value) override;
    std::string activeControlName() override;
    void setControlEnabled(const std::string& control, bool enabled) override;
    void setWindowControlText(const std::string& window, const std::string& control,
                              const std::string& text) override;
    void setWindowControlValue(const std::string& window, const std::string& control,
                               int value) override;
    void showWindowModal(const std::string& window) override;
    bool hasWindow(const std::string& window) override;
    void unloadWindow(const std::string& window) override;
    bool openFileDialog(const std::string& title, const std::string& filter,
                        const std::string& initialName, std::string& fileName) override;
    bool saveFileDialog(const std::string& title, const std::string& filter,
                        const std::string& initialName, std::string& fileName) override;
    bool openDocument(const std::string& path, const std::string& workingFolder) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
    void showHelp(const std::string& helpFile, int command, int context) override;
    bool chooseColor(ColorValue& color) override;

private:
    void hold(std::function<void(UiService&)> write) { writes_.push_back(std::move(write)); }

    UiService& real_;     // the service installed before, the user's
    UiService* previous_; // as it was installed (nullptr: the silent one)
    bool installed_ = true;
    std::vector<std::function<void(UiService&)>> writes_;
    std::map<std::string, std::string> captions_;
    std::map<std::string, int> values_;
};

} // namespace vx
