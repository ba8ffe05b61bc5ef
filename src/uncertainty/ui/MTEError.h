// The measurement process uncertainty worksheet: the nine error sources of the measurement
// process as a table (limits, % confidence, degrees of freedom, standard uncertainty, include),
// the totals of the process uncertainty with their effective degrees of freedom, and the
// parameter bias analysis panel. Shown modally from the main window's Uncertainty command.
//
// Every entry goes straight into the analysis state; the window keeps a copy of what it may
// change, taken when it loads, which Cancel and the close box put back. OK commits: names,
// table, bias analysis, change flags, and the include flag handed to the main window. The
// arithmetic lives in uncertainty/plain (ProcessUncertaintyTable, RunBiasAnalysis): the
// window's routines of the same names copy the boxes into the table's cells, call it and
// write the texts back.
#pragma once

#include "frame/ui/ModalWorksheet.h"
#include "uncertainty/plain/BiasAnalysisPanel.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "uncertainty/plain/WorksheetSnapshot.h"

#include <QSize>

#include <array>
#include <functional>
#include <map>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QVBoxLayout;

namespace vx {

class EntryFilter;

class MTEError final : public ModalWorksheet<MTEError> {
    Q_OBJECT
public:
    // The window it is shown over.
    static QWidget* Owner();
    explicit MTEError(QWidget* parent = nullptr);
    ~MTEError() override;

    // ---- routines of the table (cells in, procedure, texts out)
    void ComputeRowLimits(int row);
    void ComputeRowUncertainty(int row);
    void ComputeRowConfidence(int row);
    void ComputeProcessUncertainty();
    void ComputeEffectiveDf();
    void ShowRowDf(int row);
    void SyncIncludeFlags();
    void BlankZeroEntries();
    // The parameter bias analysis, shown on the panel.
    void RunBiasAnalysis();

    // ---- commands
    void mnu_Exit_Click(int index); // 1 OK, 2 Cancel
    // The hidden Form Control button's action on FormControlCommand.
    void cmdFormControl_Click();
    // Commands by their item names ("mnu_Correlations", "cmd_Random(1)", "mnu_Exit(1)"): false
    // when the name is of no command or the command is not available in this version. The
    // dispatch runs under the gate of what gave the command (ConnectCommand, CommandMayRun) and
    // ends no edit itself; nothing runs while the window loads.
    bool RunCommand(const std::string& name);
    bool CommandAvailable(const std::string& name) const;
    // Enables the commands whose windows or routines are present; the others are disabled and
    // say so in their tooltips.
    void UpdateCommandStates();
    // A toolbar button's command by its key (the dispatch, as the button runs it once the gate
    // allowed it); a key of no command does nothing.
    void tb_Sigma_ButtonClick(const std::string& key);
    void cmd_Random_Click(int index); // 1 "MTE Random", 2 "SU Random"
    void cmd_Tolerances_Click();      // "MTE Bias"
    void mnu_Data_Sample_Enter_Click(int index);
    void mnu_Correlations_Click();
    void mnu_ViewDistribution_Click();
    void mnu_PrintOptions_Click(int index); // 0 print, 1 preview
    void mnu_Import_Click();
    void TakeImport();
    void mnu_Edit_Undo_Click();
    // Opening the Edit menu: Paste and Undo follow the clipboard and the focused box (Paste is
    // off in a box that takes no typing, the "MTE Bias" row's).
    void mnu_Edit_Opening();

    // ---- window state (for the commands and tests)
    bool loading() const { return Loading_; }
    bool entryEdited() const { return EntryEdited_; }
    const uncertainty::ProcessUncertaintyTable& table() const { return table_; }
    int RandomRow = 0;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeRequested() override;
    const QObject* closeCommand() const override;
    void aboutToUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FocusTakesTyping() const; // the focused widget is a box that takes typing
    using Column = uncertainty::Column;

    // ---- building (MTEErrorLayout.cpp): one function per area, the names in one place each
    void buildControls();
    void buildMenus();
    void buildToolbar();
    QWidget* buildTableArea();
    QWidget* buildTotalsArea();
    QWidget* buildBiasArea();
    void connectHandlers();

    // ---- commands (MTEErrorCommands.cpp)
    struct Command {
        std::function<void()> run;
        std::string window; // the window the command shows; empty when it needs none
        std::function<bool()> available;
    };
    void registerCommands();
    void addCommand(const std::string& name, std::function<void()> run, std::string window = {});
    QAction* addMenuItem(QWidget* menu, const char* name, const char* caption,
                         const char* shortcut = "");
    void sourcePanelHover(QWidget* panel, bool entering);
    void sourcePanelClick(const std::string& command);
    void connectToolbar();

    // ---- load, activation, repaint, unload
    void Form_Load();
    void LoadTableRows();
    void LoadNameBoxes();
    void KeepStoredFigures();
    void LoadMTEBiasRow(bool always);
    void RewriteMTEBiasRow();
    void LoadBiasPanel();
    void Form_Activate();
    void Form_Paint();
    void OkCommand();
    bool AskNameChange(bool& keepOpen);
    void CancelCommand();

    // ---- entry fields (MTEErrorEntries.cpp)
    QLineEdit* box(Column column, int row) const;
    void CellGotFocus(QLineEdit* cell);
    void CellEdited(Column column, int row);
    void CellLeaveCheck(Column column, int row);
    void CellRecompute(Column column, int row);
    bool SampleDriven(int row) const;
    void IncludeBoxClick(int row, bool checked);
    void CoverageFactorEntry();
    void PctConfidenceEntry();
    void FocusBack(QLineEdit* cell);

    // ---- the cells and the boxes
    void ReadCells();
    void WriteCells();
    // Runs a table routine on the current texts and writes the new texts back.
    template <class Routine> void WithTable(Routine routine);
    void ShowBiasTexts(const uncertainty::BiasPanelTexts& texts);

    uncertainty::ProcessUncertaintyTable table_;
    uncertainty::WorksheetSnapshot snapshot_;
    uncertainty::SavedSampleStatistics saved_;
    EntryFilter* entries_ = nullptr;

    bool Loading_ = false;
    bool EntryEdited_ = false;
    std::string EntryTextAtFocus_;
    // What a cell's keystrokes mark, as it was when the cell took the focus: a refused text
    // puts it back, so that it stores nothing.
    std::array<bool, 3> SampleTypedAtFocus_{};
    std::array<bool, kCorrelationSize> EnteredAtFocus_{};
    double OpenProcessUncertainty_ = 0;
    int OpenIncludeProcess_ = 0;
    std::string LastCoverageFactorText_;
    std::string LastPctConfidenceText_;

    bool loaded_ = false;
    bool everActivated_ = false;
    bool returningFromWindow_ = false;
    QSize centredSize_; // the size the window had when it was last centred
    bool writingCells_ = false;

    // ---- controls
    QMenuBar* menuBar_ = nullptr;
    QToolBar* tb_Sigma = nullptr;
    std::array<QAction*, 3> mnu_Exit{};
    QMenu* mnu_Edit = nullptr;
    std::map<std::string, Command> commands_;
    std::map<std::string, QAction*> menuActions_;
    std::array<QLabel*, 3> sourcePanels_{}; // cmd_Tolerances(1), cmd_Random(1), cmd_Random(2)
    std::array<QLineEdit*, kErrorSourceRows> LimitsBox{};
    std::array<QLineEdit*, kErrorSourceRows> ConfidenceBox{};
    std::array<QLineEdit*, kErrorSourceRows> txt_DegreesFreedom{};
    std::array<QLineEdit*, kErrorSourceRows> UncertaintyBox{};
    std::array<QLineEdit*, kErrorSourceRows> txt_Description{}; // rows 2..6 and 8
    std::array<QCheckBox*, kErrorSourceRows> IncludeBox{};
    QLineEdit* txt_ProcessUncertainty = nullptr;
    QLineEdit* txt_ProcessDf = nullptr;
    QLineEdit* MTEErrorSigmaBox = nullptr;
    QLineEdit* txt_TotalDegFreedom = nullptr;
    QCheckBox* OptUncertainty = nullptr;
    QLineEdit* PctConfidenceBox = nullptr;
    QLineEdit* CoverageFactorBox = nullptr;
    QLabel* MTEBiasBox = nullptr;
    QLabel* MTEUncertaintyBox = nullptr;
    QLabel* MTEUncertaintyLimitsBox = nullptr;
    QLabel* TrueValueBox = nullptr;
    QLabel* SUBiasBox = nullptr;
    QLabel* SUUncertaintyBox = nullptr;
    QLabel* SUUncertaintyLimitsBox = nullptr;
    QLabel* UncerUnitsBox = nullptr;
    std::array<QLabel*, 3> pnl_InTolProbability{};
    QPushButton* cmdFormControl = nullptr;
};

// The window's instance, created (loaded) on first use.
MTEError* MTEErrorInstance();
// Whether the window is loaded.
bool MTEErrorLoaded();
// Shows the window modally, loading it first when needed; returns when it has closed.
void ShowMTEError();
// Unloads the window when it is loaded, running neither OK nor Cancel.
void UnloadMTEError();

} // namespace vx
