// The report options window "Report Options": the report header of the analysis (organization,
// departments, submitter, approver, remarks, each with " Include on Report", the file-name
// flag and the summary file delimiter) and the user's defaults for them in the settings file.
//
// The window is shown without being modal. Every edit goes into the analysis at once (a report
// printed meanwhile shows it). Opening the window takes a copy of the header and of the stored
// defaults, kept whichever windows are visited (or the window hidden by the main window's
// "&Report Format" handing over to the print set-up window) until OK, Cancel or Print /
// Preview closes it: Cancel puts both back, so it takes back every edit since the opening; OK
// (also the close box, which then unloads the window) and Print / Preview mark the analysis
// changed when the header differs from the copy. A showing of the window while it is open (a
// second menu choice) or a return to it takes no copy.
//
// Showing the header stores nothing: a text that its box cannot show as the analysis holds it
// (longer than the box, or with blanks around it) stays whole until the user edits that box,
// and comes back whole when the box is given back the text it showed (an edit undone).
#pragma once

#include "files/core/SettingsFile.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "reports/core/ReportHeader.h"

#include <QDialog>

#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vx {

class PrintOpt : public QDialog {
    Q_OBJECT
public:
    explicit PrintOpt(QWidget* parent = nullptr);
    ~PrintOpt() override;

    // Commands.
    void mnu_OK_Click();
    void mnu_Cancel_Click();
    void mnu_Print_Click();
    void mnu_Notes_Click();
    void mnu_Help_Click();
    void ApplyStoredDefaults();         // opt_Defaults(0)
    void SetCurrentEntriesAsDefaults(); // opt_Defaults(1)

    // Fills the boxes, check boxes and options from the report header variables, storing
    // nothing back.
    void ShowHeaderFields();

    // The controls, by their names.
    QLineEdit* txt_Organization = nullptr;
    QLineEdit* txt_Department = nullptr;
    QLineEdit* txt_ApprovingDept = nullptr;
    QLineEdit* txt_Submitter = nullptr;
    QLineEdit* txt_Approver = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QCheckBox* chk_Organization = nullptr;
    QCheckBox* chk_Department = nullptr;
    QCheckBox* chk_ApprovingDept = nullptr;
    QCheckBox* Chk_IncludeSub = nullptr;
    QCheckBox* Chk_IncludeApp = nullptr;
    QCheckBox* chk_FileName = nullptr;
    QCheckBox* chk_Remarks = nullptr;
    QLabel* pnl_FileName = nullptr;
    QRadioButton* Opt_TabDelimited = nullptr;
    QRadioButton* Opt_CommaDelimited = nullptr;
    std::array<QRadioButton*, 2> opt_Defaults{};
    QAction* mnu_Print = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The controls, one step a menu bar or row.
    void buildControls();
    void buildMenus();
    QWidget* buildTextCell(const char* caption, QLineEdit*& box, const char* boxName,
                           const char* panelName, QCheckBox*& check, const char* checkName);
    QWidget* buildFileNameCell();
    QWidget* buildDelimiterFrame();
    QWidget* buildDefaultsPanel();
    void setTabOrder();
    void connectHandlers();
    void Form_Load();
    void Form_Activate();
    void KeepStoredDefaults();
    void RestoreStoredDefaults();
    ReportHeadingSettings currentEntries() const;
    void setDelimiterOptions(bool tab, bool comma);
    void updateCommandStates();
    // A box's text changed: its field takes the text (fixed width), or, when the text is the
    // one the box was shown with, the field's value as it was then.
    void storeBoxText(std::size_t box, const QString& text);
    // Whether the box holds another text than the one it was shown with.
    bool boxEdited(const QLineEdit* box) const;

    ReportHeaderCopy headerCopy_;
    // Per box (in the order of HeaderTextBoxes()): the text ShowHeaderFields gave it, as the box
    // holds it, and the field it showed.
    std::array<QString, 6> shownTexts_;
    std::array<std::string, 6> shownFields_;
    bool showing_ = false; // while ShowHeaderFields runs: the controls' handlers store nothing
    ReportHeadingTexts defaultsCopy_;
    entry::ActivationWatch activation_;
    entry::EnteredControl entered_; // the text box the user is in
    // From the opening that took the copies until OK, Cancel or Print / Preview closes the window.
    bool open_ = false;
    bool unloading_ = false;
};

// The window's instance, created (loaded, hidden) on first use; nullptr-free.
PrintOpt* PrintOptInstance();
// The instance when it is loaded, else nullptr.
PrintOpt* PrintOptIfLoaded();
// Shows the window without waiting (loading it first when needed) and brings it to the front.
void ShowPrintOpt();
// Unloads the window when it is loaded, without the OK of its close box.
void UnloadPrintOpt();

// The main window's "&Report Format": the report options window while the print set-up window
// has not been shown in this analysis; otherwise, when the inputs validate, the print set-up
// window in its place.
void ReportFormatCommand(AnalysisState& s);

} // namespace vx
