// The program's implementation of the user-interface service: Qt message boxes, the override
// cursor, the event loop, and the main window's controls found by their object names.
#pragma once

#include "engine/UiService.h"

#include <QColor>
#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace vx {

class QtUiService final : public UiService {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override;
    void setBusy(bool busy) override;
    void yieldEvents() override;
    void beep() override;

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

    void showWindowModal(const std::string& window) override;
    bool hasWindow(const std::string& window) override;
    void unloadWindow(const std::string& window) override;

    using UiService::openFileDialog;
    bool openFileDialog(const std::string& title, const std::string& filter,
                        const std::string& initialName, std::string& fileName) override;
    bool saveFileDialog(const std::string& title, const std::string& filter,
                        const std::string& initialName, std::string& fileName) override;
    bool openDocument(const std::string& path, const std::string& workingFolder) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
    void showHelp(const std::string& helpFile, int command, int context) override;
    bool chooseColor(ColorValue& color) override;

    // Windows that can be shown by name register how to show themselves modally and, when
    // they can be unloaded by name, how to unload themselves (nothing happens when they are
    // not loaded).
    void registerWindow(const std::string& name, std::function<void()> showModal,
                        std::function<void()> unload = {});

private:
    struct WindowEntry {
        std::function<void()> showModal;
        std::function<void()> unload;
    };
    std::map<std::string, WindowEntry> windows_;
    int busyDepth_ = 0;
};

// A file dialog filter of "description|pattern" pairs in Qt's form: "description (patterns)"
// entries joined by ";;". A description's own trailing "(...)" is replaced by the patterns.
QString qtNameFilter(const std::string& filter);

// The main window (object name "Veltrax") or nullptr when it does not exist.
QWidget* mainWindowWidget();
// A control of the main window by its object name, or nullptr.
QWidget* mainWindowControl(const std::string& name);
// Presses a button of the main window by its object name ("cmd_Form"), as a click does;
// nothing happens when there is no such button.
void PressMainWindowButton(const std::string& name);
// The same for a button of a top-level window found by its object name ("SUPlot", "cmd_Form").
void PressWindowButton(const std::string& window, const std::string& name);
// A top-level window by its object name, or nullptr.
QWidget* windowWidget(const std::string& name);

// Colour conversions between the stored 0x00BBGGRR value and QColor.
QColor toQColor(ColorValue value);
ColorValue fromQColor(const QColor& color);

// Back colour of a control as the program sees it: the base of a text box, the window colour
// of anything else.
void applyBackColor(QWidget* widget, ColorValue value);
ColorValue widgetBackColor(const QWidget* widget);

} // namespace vx
