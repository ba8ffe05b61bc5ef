// The scripted user-interface service over the program's real windows: messages, file
// dialogs, help, colour choosers and program starts are recorded and answered from a script
// (RecordingUi), while control access, windows shown or unloaded by name, the busy pointer and
// yields go to the program's Qt service, so the engine and the file layer act on the real
// main window and the windows registered here.
#pragma once

#include "RecordingUi.h"

#include "frame/ui/QtUiService.h"

namespace vx::test {

class WindowRecordingUi : public RecordingUi {
public:
    // The Qt service behind the controls; register windows on it.
    QtUiService& qt() { return qt_; }

    void setBusy(bool busy) override;
    void yieldEvents() override;
    void setBackColor(const std::string& control, ColorValue color) override;
    ColorValue backColor(const std::string& control) override;
    void setFocus(const std::string& control) override;
    void setCaption(const std::string& control, const std::string& text) override;
    void showFigure(const std::string& control, const std::string& text, double value) override;
    std::string caption(const std::string& control) override;
    int controlValue(const std::string& control) override;
    void setControlValue(const std::string& control, int value) override;
    std::string activeControlName() override;
    void setControlEnabled(const std::string& control, bool enabled) override;
    void setWindowControlText(const std::string& window, const std::string& control,
                              const std::string& text) override;
    void setWindowControlFigure(const std::string& window, const std::string& control,
                                const std::string& text, double value) override;
    void setWindowControlValue(const std::string& window, const std::string& control,
                               int value) override;
    // Recorded, then shown, unloaded or looked up among the windows registered on qt().
    void showWindowModal(const std::string& window) override;
    void unloadWindow(const std::string& window) override;
    bool hasWindow(const std::string& window) override { return qt_.hasWindow(window); }

private:
    QtUiService qt_;
};

} // namespace vx::test
