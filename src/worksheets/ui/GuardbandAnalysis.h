// The guardband analysis worksheet "GuardbandAnalysis": the guardband multipliers or k-factors
// of each side of the SU tolerance, the guardband limits they give, the false accept and false
// reject risks of the guardbanded test and its equivalent accuracy ratio, with the commands that
// compute risks, solve guardbands, round them off and plot the risks.
//
// Modal; loaded when shown, unloaded by OK, Cancel or the close box (which runs Cancel). Its
// arithmetic and texts are worksheets/plain/GuardbandModel.h; this class keeps the entry
// handling: the user's change of an entry box's text (a key that changed it, or an edit
// command) sets KeyTyped, and the box's change or leave handler acts only while it is set, so
// texts the window sets itself, and keys that change no text, store nothing; the check and
// option boxes do nothing while SettingControls is set.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "worksheets/plain/GuardbandModel.h"

#include "worksheets/ui/WorksheetDialog.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTextBrowser;
class QUrl;

namespace vx {

class GuardbandAnalysis : public WorksheetDialog {
    Q_OBJECT
public:
    GuardbandAnalysis();
    ~GuardbandAnalysis() override;

    // ---- routines of the guardband model
    void UpdateUpperKFromMultiplier();
    void UpdateLowerKFromMultiplier();
    void UpdateUpperMultiplierFromK();
    void UpdateLowerMultiplierFromK();
    void ShowUpperGuardbandLimit();
    void ShowLowerGuardbandLimit();
    // Leaves OperationFailed True when neither the resolution nor a multiplier box changed
    // since the last check, else sets it False (and remembers the new values).
    void CheckMultipliers();

    // ---- commands
    void CmdCompute_Click();
    void cmdComputeGuardbands_Click();
    void CmdPlot_Click();
    void cmd_RoundOff_Click();
    void mnu_Exit_Click(int index) override; // 0 OK, 1 Cancel
    void mnu_Procedure_Click();
    void mnu_Help_Click() override;
    void txt_Procedure_LinkClick(const QString& link);
    // ---- window state the tests look at
    bool settingControls() const { return SettingControls; }
    bool eqRatioCurrent() const { return EqRatioCurrent; }
    bool procedureShown() const { return ProcedureShown; }
    int wideWidth() const { return WideWidth; }

    // ---- controls ([0] upper, [1] lower)
    QLineEdit* UpperMultiplierBox = nullptr;
    QLineEdit* LowerMultiplierBox = nullptr;
    std::array<QLineEdit*, 2> txt_kFactor{};
    QCheckBox* SymmetryCheckBox = nullptr;
    QCheckBox* chk_SymmetricK = nullptr;
    QLineEdit* txt_DisplayedResolution = nullptr;
    QLabel* UpperGuardbandBox = nullptr;
    QLabel* LowerGuardbandBox = nullptr;
    QLabel* UpperGuardbandLabel = nullptr;
    QLabel* LowerGuardbandLabel = nullptr;
    QRadioButton* opt_FRRisk = nullptr;
    QRadioButton* opt_FARisk = nullptr;
    QRadioButton* opt_EqualizeRisks = nullptr;
    QPushButton* cmdComputeGuardbands = nullptr;
    QPushButton* CmdPlot = nullptr;
    QPushButton* cmd_RoundOff = nullptr;
    QLabel* ModeBox = nullptr;
    QLabel* pnl_ProcessUncertainty = nullptr;
    QLabel* UpperTolLimitBox = nullptr;
    QLabel* LowerTolLimitBox = nullptr;
    QLabel* UpperLimitLabel = nullptr;
    QLabel* LowerLimitLabel = nullptr;
    QRadioButton* LimitsOptionButton = nullptr;
    QRadioButton* OffsetsOptionButton = nullptr;
    QFrame* pnl_Procedure = nullptr;
    QTextBrowser* txt_Procedure = nullptr;
    QFrame* pnl_ComputedRisks = nullptr;
    QFrame* pnl_Guardbands = nullptr;
    QLabel* pnl_RiskKey = nullptr;
    QLabel* EqAccRatBox = nullptr;
    QLabel* EqAccRat2Box = nullptr;
    QLineEdit* FARiskBox = nullptr;
    QLineEdit* FARiskUnitsBox = nullptr;
    QLineEdit* FRRiskBox = nullptr;
    QLineEdit* FRRiskUnitsBox = nullptr;
    QLabel* FARiskLabel = nullptr;
    QPushButton* CmdCompute = nullptr;
    QCheckBox* IncludeEqAccRatBox = nullptr;
    QAction* mnu_Procedure = nullptr;
    QScrollArea* scr_Controls = nullptr; // holds every panel below the menu bar

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- building (one function per panel)
    void buildMenus();
    QFrame* buildSpecificationsPanel();
    QFrame* buildLimitsPanel();
    QFrame* buildGuardbandsPanel();
    QFrame* buildRisksPanel();
    QFrame* buildProcedurePanel();
    void connectHandlers();

    // ---- load
    void Form_Load();
    void LoadTexts(const GuardbandWorksheetTexts& t);
    void LoadEnabling();
    void LoadRiskKey();
    void KeepCopies();

    // ---- entries
    void MultiplierLostFocus(GuardSide side);
    void LowerMultiplierBox_Change();
    void KFactorChange(GuardSide side);
    void KFactorLostFocus(GuardSide side);
    void RiskBoxChange(QLineEdit* box);
    void SymmetryCheckBox_Click(bool checked);
    void chk_SymmetricK_Click(bool checked);
    void LimitsOptionButton_Click(bool value);
    void OffsetsOptionButton_Click(bool value);
    void IncludeEqAccRatBox_Click(bool checked);
    void ShowGuardbandPanels();
    QLineEdit* multiplierBox(GuardSide side) const;
    void ShowKFactorFromMultiplier(GuardSide side);
    bool ShowMultiplierFromK(GuardSide side);
    // Writes from's text into to, with the figure from holds (or the number typed there).
    static void CopyFigure(QLineEdit* from, QLineEdit* to);
    void EmptyStaleRisks();
    // The strict number check of a value box that the user leaves (or that has the focus when
    // a command acts, entries_): a refused text puts back the box and everything its typing
    // changed, as KeepEntry kept it when the user entered the box.
    void KeepEntry(QLineEdit* box);
    void PutBackEntry(QLineEdit* box, const QString& text);
    bool FocusedEntryRefused();
    void setChecked(QCheckBox* box, bool checked);

    // ---- OK, Cancel, close
    bool KeptValuesChanged() const;
    bool RisksShownAreCurrent() const;
    void OkCommand();
    void CancelCommand();
    static void PutBackOpeningValues(AnalysisState& s, const AnalysisState& k);
    void OkToObservedWorksheet();
    void Close();

    // ---- commands' shared steps
    void EnableCommands();
    bool ValidateForCommand();
    bool ComputeWindowRisks(double& FA, double& FR);
    void ShowComputedRisks(double& FA, double& FR);
    void ComputeRatio(double FA, double FR);
    void WriteSolvedMultipliers(double lower, double upper);
    void RoundOffSide(GuardSide side, int decimals, bool kLeads);

    // Window variables.
    bool SettingControls = false;
    bool KeyTyped = false;
    QString KFactorFocusText;
    bool ProcedureShown = true;
    int WideWidth = 0;
    int NarrowWidth = 0;
    std::string UpperTolLimitText, LowerTolLimitText, UpperTolOffsetText, LowerTolOffsetText;
    std::array<GuardbandSideTexts, 2> guardbandTexts_;
    double LastUpperMultiplier = 0;
    double LastLowerMultiplier = 0;
    int LastResolution = 0;
    // The analysis before the load changed anything (a zero multiplier made 1): what Cancel puts
    // back, so that an opening and Cancel leave the analysis file as it was.
    AnalysisState opening_;
    // The analysis as the load left it (its stored results reset or taken over, the multipliers
    // and k-factors in step): what the change check compares with.
    AnalysisState loaded_;
    // What a value box's typing may change, as it was when the box took the focus.
    struct EntryKept {
        std::array<QString, 4> guardbandBoxes; // multipliers, then k-factors
        std::array<std::optional<double>, 4> guardbandFigures;
        std::array<QString, 2> risks; // false accept, false reject
        std::array<std::optional<double>, 2> riskFigures;
        std::array<QString, 2> ratio;
        std::optional<double> ratioFigure;
        bool ratioComputedHere = false;
        std::optional<std::pair<double, double>> risksFor;
        bool risksComputedHere = false;
        std::array<QString, 2> riskUnits;
        std::array<GuardbandSideTexts, 2> guardbandTexts;
        std::array<double, 2> multiplier{}, kFactor{};
        std::array<std::string, 2> kFactorFormat;
        std::array<bool, 2> kFactorEntered{};
        bool eqRatioCurrent = false;
    };
    EntryKept entryKept_;
    ValueBoxEntries entries_{
        "Illegal Entry", [this](QLineEdit* box) { KeepEntry(box); },
        [this](QLineEdit* box, const QString& text) { PutBackEntry(box, text); }};
    bool EqRatioCurrent = false;
    // The multipliers (upper, lower) the risks and ratio shown belong to: those of the load, or
    // of the last Compute Risks; none once the guardbands changed and the figures were emptied.
    std::optional<std::pair<double, double>> risksFor_;
    // The risks shown were computed in this opening (OK hands only such risks to the main
    // window).
    bool risksComputedHere_ = false;
    // The ratio shown was computed in this opening (OK hands only such a ratio to the main
    // window, and only with the risks its inputs gave).
    bool ratioComputedHere_ = false;
};

// The window's instance, created (and loaded, not shown) on first use.
GuardbandAnalysis* GuardbandAnalysisInstance();
// Shows the window modally (loading it first); returns when it has unloaded.
void ShowGuardbandAnalysis();
// Unloads the window when it is loaded, storing nothing.
void UnloadGuardbandAnalysis();

} // namespace vx
