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

#include "uncertainty/plain/BiasAnalysisPanel.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "uncertainty/plain/WorksheetSnapshot.h"

#include <QDialog>

#include <array>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolBar;
class QVBoxLayout;

namespace vx {

class EntryFilter;

class MTEError final : public QDialog {
    Q_OBJECT
public:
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

    // ---- window state (for the commands and tests)
    bool loading() const { return Loading_; }
    bool entryEdited() const { return EntryEdited_; }
    const uncertainty::ProcessUncertaintyTable& table() const { return table_; }
    int RandomRow = 0;

    friend void UnloadMTEError();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Column = uncertainty::Column;

    // ---- building (MTEErrorLayout.cpp): one function per area, the names in one place each
    void buildControls();
    void buildMenus();
    QWidget* buildTableArea();
    QWidget* buildTotalsArea();
    QWidget* buildBiasArea();
    void connectHandlers();

    // ---- load, activation, repaint, unload
    void Form_Load();
    void LoadTableRows();
    void LoadNameBoxes();
    void LoadMTEBiasRow(bool always);
    void LoadBiasPanel();
    void Form_Activate();
    void Form_Paint();
    void OkCommand();
    bool AskNameChange(bool& keepOpen);
    void CancelCommand();
    void Unload();

    // ---- entry fields (MTEErrorEntries.cpp)
    QLineEdit* box(Column column, int row) const;
    void CellGotFocus(QLineEdit* cell);
    bool CellKeyDown(Column column, int row, QKeyEvent* key);
    void CellLeaveCheck(Column column, int row);
    void CellRecompute(Column column, int row);
    bool SampleDriven(int row) const;
    void IncludeBoxClick(int row, bool checked);
    bool BiasEntryKeyDown(QLineEdit* entry, QKeyEvent* key);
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
    double OpenProcessUncertainty_ = 0;
    int OpenIncludeProcess_ = 0;
    std::string LastCoverageFactorText_;
    std::string LastPctConfidenceText_;

    bool loaded_ = false;
    bool everActivated_ = false;
    bool returningFromWindow_ = false;
    bool unloading_ = false;
    bool writingCells_ = false;

    // ---- controls
    QMenuBar* menuBar_ = nullptr;
    QToolBar* tb_Sigma = nullptr;
    std::array<QAction*, 3> mnu_Exit{};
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
