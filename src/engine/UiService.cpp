#include "engine/UiService.h"

namespace vx {

void UiService::setWindowControlText(const std::string&, const std::string&, const std::string&) {}
void UiService::setWindowControlValue(const std::string&, const std::string&, int) {}

namespace {

class SilentUi final : public UiService {
public:
    int messageBox(const std::string&, int style, const std::string&) override {
        switch (style & msg::ButtonMask) {
        case msg::OkOnly:
        case msg::OkCancel:
            return msg::Ok;
        case msg::AbortRetryIgnore:
            return msg::Abort;
        case msg::RetryCancel:
            return msg::Retry;
        default:
            return msg::Yes;
        }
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
    void unloadWindow(const std::string&) override {}
    void showHelp(const std::string&, int, int) override {}
    bool chooseColor(ColorValue&) override { return false; }
};

SilentUi& silent() {
    static SilentUi s;
    return s;
}

UiService* installed = nullptr;

} // namespace

UiService& ui() {
    return installed ? *installed : silent();
}

UiService* setUi(UiService* service) {
    UiService* previous = installed;
    installed = service;
    return previous;
}

int MsgBox(const std::string& text, int style, const std::string& title) {
    return ui().messageBox(text, style, title);
}

} // namespace vx
