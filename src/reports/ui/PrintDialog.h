// The print set-up window "Print Analysis" (PrintDialog): the sections of the analysis report
// (risk analysis report, parameter distribution plots, uncertainty analysis report, error
// distribution plot), the zoom of the three distribution plots, the limits the measuring
// parameter and error plots refer to, the MTE bias uncertainty of the error plot, the printer
// font and the margins; from it the user previews or prints the report, sets up the printer and
// goes to the report options window.
//
// The window is shown without being modal and has one instance: OK, Preview, Print and Report
// Options hide it and it keeps its choices; the close box (after OK) and a new analysis unload
// it. Its load checks the printer, fills the font and zoom lists and the margins; its
// activation and paint steps run when it is shown and whenever it is active again after
// another window of the program, so that zoom, limits and MTE bias chosen in the plot windows
// or the uncertainty worksheet show here. The zoom lists, the limit options and the MTE bias
// check write the same analysis variables as those windows; the include boxes write the report
// flags at once. The report options window presses the hidden cmd_Print to print from here.
#pragma once

#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QDialog>
#include <QString>

#include <array>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vx {

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintDialog(QWidget* parent = nullptr);
    ~PrintDialog() override;

    // ---- the window's routines
    // The MTE option captions by MTESpecMode, and PrintDialogShown.
    void Form_Activate();
    // PrintDialogActive, the printer given the current font, the MTE bias check, the zoom
    // lists and the limit options from the analysis; a failing step hides the window.
    void Form_Paint();

    // ---- commands and control handlers
    void Combo1_Click();
    void Chk_FontDefault_Click(bool checked);
    void mnu_Close_Click();   // "&OK"
    void mnu_Print_Click();   // "&Print", also cmd_Print
    void mnu_Preview_Click(); // "Pre&view"
    void mnu_Setup_Click();   // "&Setup"
    void mnu_Options_Click(); // "&Report Options"
    void mnuHelp_Click();     // "&Help"

    // The font name the printer reported after the last font choice (the default report font
    // right after loading).
    const std::string& currentFontName() const { return currentFontName_; }

    // ---- the controls, by their names
    QListWidget* Combo1 = nullptr;
    QLabel* PrintSample = nullptr;
    QCheckBox* Chk_FontDefault = nullptr;
    QCheckBox* Chk_IncludeRiskAnalysis = nullptr;
    QCheckBox* Chk_IncludePlots = nullptr;
    QCheckBox* Chk_IncludeUncer = nullptr;
    QCheckBox* Chk_IncludeErrPlot = nullptr;
    QComboBox* cbo_MTEZoom = nullptr;
    std::array<QRadioButton*, 2> opt_ParamTolerance{};
    QComboBox* cbo_SUZoom = nullptr;
    QComboBox* cbo_ErrorZoom = nullptr;
    std::array<QRadioButton*, 3> opt_ErrorTolerance{};
    QCheckBox* chk_IncludeMTEBias = nullptr;
    QLineEdit* Txt_LMargin = nullptr;
    QLabel* Lbl_LUnits = nullptr;
    QLineEdit* Txt_TMargin = nullptr;
    QLabel* Lbl_TUnits = nullptr;
    QPushButton* cmd_Print = nullptr;
    QAction* mnu_Close = nullptr;
    QAction* mnu_Print = nullptr;
    QAction* mnu_Preview = nullptr;
    QAction* mnu_Setup = nullptr;
    QAction* mnu_Options = nullptr;
    QAction* mnuHelp = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The controls, one step a panel or menu bar.
    void buildControls();
    void buildMenus();
    QWidget* buildFontPanel();
    QWidget* buildIncludePanel();
    QWidget* buildMeasuringPlotPanel();
    QWidget* buildSubjectPlotPanel();
    QWidget* buildErrorPlotPanel();
    QWidget* buildMarginsPanel();
    void setTabOrder();
    void connectHandlers();
    void connectPlotHandlers();

    // Load and its steps.
    void Form_Load();
    bool PrinterAvailable();
    void FillFontList();
    void FillZoomLists();
    void ShowMargins();
    void StoreTypedMargin(QLineEdit* box);

    void ActivateAndPaint();
    void StoreIncludeFlags();
    void SelectZoomItems();
    void SelectToleranceOptions();
    bool ReportsChosen();
    void setPrintMenusEnabled(bool enabled);
    void hideWindow();

    std::string currentFontName_;
    entry::ActivationWatch activation_;
    entry::EnteredControl entered_; // the margin box the user is in
    QString marginAtEntry_;         // its text when the user entered it
    bool unloading_ = false;
};

// The window's instance, created (loaded, hidden) on first use.
PrintDialog* PrintDialogInstance();
// The instance when it is loaded, else nullptr.
PrintDialog* PrintDialogIfLoaded();
// Shows the window without waiting (loading it first when needed), in front.
void ShowPrintDialog();
// Unloads the window when it is loaded, without the OK of its close box.
void UnloadPrintDialog();
// Connects the report drivers' font sample to the window's PrintSample (reading it loads the
// window, hidden, when it is not loaded).
void ConnectPrintDialogFont();

} // namespace vx
