// The scripted service over the real windows whose messages take the activation from the
// window while they are open, as the program's message boxes do under a window manager: the
// focus leaves the window (a focus move that the message interrupted never reaches its box) and
// comes back only when the window is active again, which BackTo then makes it, as the window
// manager does once the message has closed.
#pragma once

#include "WindowRecordingUi.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <string>

namespace vx::test {

class ModalMessageUi : public WindowRecordingUi {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override {
        const int answer = WindowRecordingUi::messageBox(text, style, title);
        if (QApplication::activeWindow()) {
            QMessageBox box;
            box.setText(QString::fromStdString(text));
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            box.activateWindow();
            (void)QTest::qWaitForWindowActive(&box);
            box.hide();
            QCoreApplication::processEvents();
        }
        return answer;
    }
};

// The window active again after a message, as the window manager makes it.
inline void BackTo(QWidget* w) {
    QCoreApplication::processEvents();
    if (w->isVisible() && QApplication::activeWindow() != w) {
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
    }
    QCoreApplication::processEvents();
}

} // namespace vx::test
