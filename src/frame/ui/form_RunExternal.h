// The external applications window: the user's list of outside programs (name, program path,
// file extension), kept in the home folder, and the commands that start them: a program by
// itself, a program with an example file of its type, or any program picked on disk.
#pragma once

#include "frame/core/ExternalApps.h"
#include "frame/ui/EntryFilter.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QGridLayout;
class QListWidget;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

namespace vx {

class form_RunExternal : public QDialog {
    Q_OBJECT
public:
    explicit form_RunExternal(QWidget* parent = nullptr);

    // "&Close", the close box and Escape: saves the list, unloads the window and releases its
    // instance.
    void mnu_Close_Click();
    void reject() override;

    const ExternalAppList& applications() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMenuBar* buildMenus();
    QVBoxLayout* buildAppList();
    QGridLayout* buildEntryFields();
    void Lst_Apps_Click();
    void chk_Exe_Click();
    void cmd_NewApp_Click();
    void cmd_Browse_Click();
    void cmd_BrowseFiles_Click();
    void cmd_Run_Click();
    void mnu_Edit_Click(int index);
    void mnu_Update_Click(int index);

    int selectedIndex() const;
    void selectIndex(int index);
    // Fills the list from the rows and selects the named application (none when empty).
    void refillList(const QString& select);
    void setNewFileFor(const QString& extension);
    QString GetSelectedAppPath() const;
    int FindListIndex(const QString& name) const;
    void FindAppForFile();
    void LaunchWithFile(const QString& filePath, const QString& extension);
    void startAlone(const QString& program);
    void saveList();

    ExternalAppList list_;
    int rememberedIndex_ = -1; // the list entry whose data the fields show
    int exeSavedIndex_ = -1;   // the selection put aside while executable mode is on

    QListWidget* Lst_Apps_ = nullptr;
    QLineEdit* txt_AppName_ = nullptr;
    QLineEdit* txt_AppPath_ = nullptr;
    QLineEdit* txt_AppExt_ = nullptr;
    QLineEdit* txt_FilePath_ = nullptr;
    QLineEdit* txt_Focus_ = nullptr;
    QCheckBox* chk_Exe_ = nullptr;
    QCheckBox* chk_NewFile_ = nullptr;
    QWidget* pnl_AppList_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<QAction*> mnu_Edit_;
    entry::EnteredControl entered_; // the text box the user is in
};

// The window's instance, created on first use.
form_RunExternal* form_RunExternalInstance();
// Shows the window modally and returns when the user has closed it.
void ShowRunExternal();
// Unloads the window when it is loaded (as closing it does).
void UnloadRunExternal();

} // namespace vx
