// The about box: the program's name and version, and a table of facts about the computer
// (system, processor, memory, screen, user). Opened modally from the main window's Help menu.
#pragma once

#include <QDialog>

class QTableWidget;
class QTabWidget;

namespace vx {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // "&OK", the close box and Escape: unloads the box and releases its instance, so that the
    // next opening builds a fresh one and reads every figure again.
    void cmd_Exit_Click();
    void reject() override;

private:
    void fillSystemInformation();
    void placeWindow();

    QTabWidget* tabOptions_ = nullptr;
    QTableWidget* ss_SysInfo_ = nullptr;
};

// The box's instance, created on first use.
AboutBox* AboutBoxInstance();
// Shows the box modally and returns when the user has closed it.
void ShowAboutBox();

} // namespace vx
