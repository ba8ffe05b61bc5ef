// The baseline analysis window: the analysis baseline (accuracy ratio, MTE and SU % in-tolerance,
// false accept option and the baseline risks computed from them) and, on a panel the user shows
// or hides, the default baseline of the settings file.
//
// The window works on copies: its entries, computations and default actions change only its
// working copy and its boxes. OK writes the analysis baseline (and, after "Set default
// baseline", the default baseline and the settings file); Cancel and the close box restore
// what the window may have changed from the copy taken when it opened. The main window shows
// it without waiting and may press its ComputeBaselineResults and cmd_OK buttons.
#pragma once

#include "engine/AnalysisState.h"
#include "mainwindow/plain/BaselineCopies.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace vx {

class BaselineAnalysis : public QDialog {
    Q_OBJECT
public:
    explicit BaselineAnalysis(QWidget* parent = nullptr);
    ~BaselineAnalysis() override;

    // ---- the window's routines
    // Sets the option captions and the % boxes from the false accept option and the working
    // baseline option (the window runs it when it opens; commands ask for it again).
    void Form_Paint();
    // Runs the leave checks of the four analysis entries and sets EntriesChanged.
    void ValidateBaselineEntries();
    // Writes the working copy into the analysis boxes.
    void ShowAnalysisBaseline();

    // ---- commands
    // Compute baseline risks. Returns true when risks were computed and shown.
    bool ComputeBaselineResults_Click();
    void cmd_FAOption_Click();
    void optZ540Baseline_Click();
    void optUserBaseline_Click();
    void Cmd_RetrieveDefaultBaseline_Click();
    void Cmd_SetDefaultBaseline_Click();
    void mnu_Exit_Click(int index); // 0 OK, 1 Cancel
    void mnu_ShowDefaults_Click();
    void mnu_Plot_Click();
    void mnu_Help_Click();
    void mnu_Run_Options_Click(int index);
    void mnu_RunSetups_Click(int index);

    // ---- window state
    const BaselineWorkingCopy& workingCopy() const { return working_; }
    const UserBaselineTexts& userBaselineTexts() const { return userTexts_; }
    bool entriesChanged() const { return EntriesChanged_; }
    bool defaultChanged() const { return DefaultChanged_; }
    bool defaultsShown() const { return DefaultsShown_; }
    bool keepOpen() const { return KeepOpen_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    enum Entry { kSUPct = 0, kMTEPct = 1, kRatioLeft = 2, kRatioRight = 3 };
    // A text the window showed in an entry box, with the number it stands for.
    struct ShownEntry {
        QString text;
        double value = 0;
    };

    // The controls, one step a menu bar, panel or group (each names its own controls).
    void buildControls();
    QMenuBar* buildMenus();
    void buildAnalysisBaseline(QSize panelSize);
    QFrame* buildBaselineDataGroup();
    QFrame* buildBaselineRisksGroup();
    void buildDefaultBaseline(QSize panelSize);
    QFrame* buildDefaultDataGroup();
    QFrame* buildDefaultRisksGroup();
    QGridLayout* buildDefaultCommands();
    void connectControls();
    void Form_Load();
    void Form_Activate();
    void OkCommand();
    void CancelCommand();
    // The four checks of the compute command; false (message shown, text restored, focus
    // moved) at the first working value that is 0 or less.
    bool CheckWorkingValues();
    void ShowComputeFailure();
    // The strict reading of a ratio or % typed: a text that is not a number as typed ("abc",
    // "1.2.3") gives "<text> is not a valid number." and the box's text from when it took the
    // focus (else its last accepted text); true when refused, nothing is stored then.
    bool typedNumberRefused(QLineEdit* box, Entry entry);
    void RatioLostFocus(QLineEdit* box);
    void PctLostFocus(QLineEdit* box);
    void DefaultBoxLostFocus(QLineEdit* box);
    QString StoredDefaultText(const QLineEdit* box) const;
    // The stored default a numeric box of the default panel shows (0 for a units box).
    double StoredDefaultValue(const QLineEdit* box) const;
    // An entry box showing a text the window wrote, with the number it stands for kept beside.
    void ShowEntry(QLineEdit* box, const ShownEntry& entry);
    // The entry box and the working value of an entry.
    QLineEdit* EntryBox(Entry entry) const;
    double WorkingValue(Entry entry) const;
    // The last accepted text of the four entries and their numbers, from the boxes as they stand.
    void AcceptShownEntries();
    void FillDefaultPanel();
    void SetPctBoxesShown(bool shown);
    void FocusIfVisible(QLineEdit* box);
    void SetDefaultButtonsInTabOrder(bool inTabOrder);
    void CentreOnScreen();
    void Unload();

    // Window state.
    BaselineWorkingCopy working_;
    UserBaselineTexts userTexts_;
    std::array<ShownEntry, 4> LastAccepted_; // by Entry: its text and number
    std::array<QString, 4> ActivationTexts_; // by Entry
    std::array<QString, 4> FocusTexts_;      // by Entry: the text when the box took the focus
    std::array<bool, 4> Focused_{};          // by Entry: FocusTexts_ holds this opening's text
    entry::EnteredControl entered_;          // the box the user is in
    BaselineOpeningCopy BaselineOpeningCopy_;
    bool EntriesChanged_ = false;
    bool DefaultChanged_ = false;
    bool DefaultsShown_ = false;
    bool KeepOpen_ = false;
    bool WindowLoading_ = false;

    entry::ActivationWatch activation_;
    bool unloading_ = false;
    bool inLeaveCheck_ = false;

    // Controls.
    QWidget* Panel3D1 = nullptr;
    QWidget* Panel3D2 = nullptr;
    QRadioButton* optUserBaseline = nullptr;
    QRadioButton* optZ540Baseline = nullptr;
    QLabel* Panel3D5 = nullptr;
    QLabel* Panel3D6 = nullptr;
    QLineEdit* BaseAccRat1 = nullptr;
    QLineEdit* BaseAccRat2 = nullptr;
    QLabel* LblMTEPctInTol = nullptr;
    QLabel* LblSUPctInTol = nullptr;
    QLineEdit* BaselinePctInTol1 = nullptr;
    QLineEdit* BaselinePctInTol2 = nullptr;
    QLabel* pnl_FAOption = nullptr;
    QPushButton* cmd_FAOption = nullptr;
    QLineEdit* BaseFalseAccept = nullptr;
    QLineEdit* FalseAcceptRiskUnits = nullptr;
    QLineEdit* BaseFalseReject = nullptr;
    QLineEdit* FalseRejectRiskUnits = nullptr;
    QPushButton* ComputeBaselineResults = nullptr;
    QLabel* pnlDefBaselineOption = nullptr;
    QLineEdit* DefAccRat1 = nullptr;
    QLineEdit* DefAccRat2 = nullptr;
    QLineEdit* DefPctInTol1 = nullptr;
    QLineEdit* DefPctInTol2 = nullptr;
    QLabel* pnl_DefaultFAOption = nullptr;
    QLineEdit* DefFalseAccept = nullptr;
    QLineEdit* DefFalseAcceptRiskUnits = nullptr;
    QLineEdit* DefFalseReject = nullptr;
    QLineEdit* DefFalseRejectRiskUnits = nullptr;
    QPushButton* Cmd_RetrieveDefaultBaseline = nullptr;
    QPushButton* Cmd_SetDefaultBaseline = nullptr;
    QPushButton* cmd_OK = nullptr;
    QLabel* Lbl_TextHeight = nullptr;
    QAction* mnu_Plot = nullptr;
    QAction* mnu_ShowDefaults = nullptr;
    std::array<QLineEdit*, 8> defaultBoxes_{};
};

// The window's instance, created (loaded) on first use.
BaselineAnalysis* BaselineAnalysisInstance();
// Whether the window is loaded.
bool BaselineAnalysisLoaded();
// Shows the window without waiting (loading it first when needed) and brings it to the front.
void ShowBaselineAnalysis();
// Unloads the window when it is loaded, without the Cancel of its close box (as at exit).
void UnloadBaselineAnalysis();

// The routine the window computes baseline risks with: ComputeBaselineRisk unless replaced
// (a test gives the window chosen results this way); an empty routine puts it back.
using BaselineRiskRoutine = std::function<bool(AnalysisState&, double ratio, double pSU,
                                               double pMTE, double& FA, double& FR)>;
void SetBaselineRiskRoutine(BaselineRiskRoutine routine);

} // namespace vx
