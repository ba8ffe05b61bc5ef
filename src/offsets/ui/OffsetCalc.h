// The tolerance offset worksheet ("Parameter Bias Uncertainty Worksheet"): the SU tolerance and
// the MTE error limits typed as a data sheet states them, a fixed part in any unit of the
// measurement area (or "ppm") plus a % of reading, or the MTE as an uncertainty; it shows the
// offsets, limits and bias uncertainties of both parameters and hands them back to the analysis
// in the mode's units. Modal, one instance.
//
// Every entry goes straight into the analysis state; the window keeps a copy of what it may
// change, taken when it has filled itself, which Cancel and the close box put back. The
// arithmetic lives in offsets/plain: the members of the same names read the boxes, call it and
// write the texts it returns.
#pragma once

#include "frame/ui/ModalWorksheet.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "offsets/plain/BiasUncertainty.h"
#include "offsets/plain/MTEUncertaintyMode.h"
#include "offsets/plain/OffsetArithmetic.h"
#include "offsets/plain/WorksheetSnapshot.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace vx {

class EntryFilter;

class OffsetCalc final : public ModalWorksheet<OffsetCalc> {
    Q_OBJECT
public:
    // The window it is shown over.
    static QWidget* Owner();
    explicit OffsetCalc(QWidget* parent = nullptr);
    ~OffsetCalc() override;

    // ---- the offset arithmetic on the boxes (offsets/plain)
    void ComputeSUUpperOffset();
    void ComputeSULowerOffset();
    void ComputeMTEOffset();
    void ComputeSUBiasUncertainty();
    void ComputeMTEBiasUncertainty();
    void ValidateOffsetEntries();
    void DetectChanges();
    void ComputeConfidenceFromCoverage();
    void ComputeCoverageFactor();
    void ExpandedFromStandardUncertainty();
    void StandardFromExpandedUncertainty();
    void ConvertMTEDisplayUnits();

    // ---- loading and the area box
    // The first part of the load, up to the units database's areas, once; false when the
    // areas could not be read (its messages said why): the window then closes at its first
    // activation, before the user can work in it. The program's show runs it before the
    // window is shown, and closes such a window without showing it.
    bool LoadAreaList();
    void LoadWorksheetValues();
    void MeasAreaBox_Event0();
    void MeasAreaBox_Event13();
    void MeasAreaBox_Event9();

    // ---- commands
    void mnu_OK_Click();
    void mnu_Cancel_Click();
    void mnu_Click(int index);
    void mnu_Edit_Undo_Click();
    void mnu_Edit_Click(int index);
    void mnu_Reliability_Click(int index);
    void mnu_Bias_Click(int index);
    void mnu_View_Click(int index);
    void mnu_Help_Click();
    void chk_PhysicalLimit_Click(bool value);
    void chk_Symmetric_Click(bool value);
    void cmd_Form_Click();

    // ---- the entry handlers, snapshot, toolbar, plots and units reload
    void SnapshotState();
    void RestoreState();
    void SetupToolbar();
    void tb_Offset_ButtonClick(const std::string& key);
    void txt_PctInTol_Edited(int index);
    void txt_PctInTol_Change(int index);
    void txt_PctInTol_LostFocus(int index);
    void txt_Mode_Change();
    void txt_Mode_LostFocus();
    void SUUpperFixedBox_LostFocus();
    void SULowerFixedBox_LostFocus();
    void SUUpperPctBox_Change();
    void SULowerPctBox_Change();
    void SUUpperPctBox_LostFocus();
    void SULowerPctBox_LostFocus();
    void txt_SUBiasUncertainty_LostFocus();
    void txt_MTEBiasUncertainty_LostFocus();
    void ModeUnitsBox_Event9();
    void SUOffsetUnitsBox_Event9();
    void MTEOffsetUnitsBox_Event9();
    void ConvertOffsetUnits();
    void MTEFixedBox_LostFocus();
    void MTEPctBox_LostFocus();
    void MTEOffsetBox_LostFocus();
    void ModeUnitsButton_Click();
    void OffsetUnitsButton_Click();
    void opt_Tolerance_Click(int index, bool value);
    void opt_MTETolerance_Click(int index, bool value);
    void PlotSUBiasDistribution();
    void PlotMTEBiasDistribution();
    void ReloadUnits();

    // ---- window state (for the commands and tests)
    bool WorksheetLoading = false;
    bool CloseOnActivate = false;
    bool CancelUnload = false;
    bool ChangesDetected = false;
    bool EntryEdited = false;
    std::string EntryOldText;
    bool UnitListsReloading = false;
    int AreaIndexOnEntry = -1;
    int ModeUnitsBoxOldIndex = -1;
    int SUOffsetUnitsBoxOldIndex = -1;
    int MTEOffsetUnitsBoxOldIndex = -1;
    int SUOffsetDisplayExponent = 0;
    int MTEOffsetDisplayExponent = 0;
    std::string MTEOffsetFormat;
    std::string MTEFixedMask;
    const offsets::WorksheetSnapshot& snapshot() const { return snapshot_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void closeRequested() override;
    void escapePressed() override;

private:
    // ---- building (OffsetCalcLayout.cpp): one function per section or menu
    void buildControls();
    void buildMenus();
    void buildEditMenu();
    void buildRunMenu();
    void buildParameterMenus();
    QWidget* buildHeaderSection();
    QWidget* buildSUSection();
    QWidget* buildMTESection();
    void connectHandlers();

    // ---- entries (OffsetCalcEntries.cpp)
    void connectEntryHandlers();
    void saveEntryText(QLineEdit* box);
    void RunLeaveProcessing(QLineEdit* box);
    // A value box's focus and leave handlers with the strict reading of what was typed: the
    // text the box had when it took the focus is kept, and a text that is not a number as typed
    // ("abc", "1.2.3") is refused before the leave runs: "<text> is not a valid number." titled
    // "Illegal Entry", the kept text back in the box (its change handler stores that text again)
    // and the edit dropped, so nothing of the typed text is stored.
    std::function<void()> keepFocusText(QLineEdit* box, std::function<void()> gotFocus);
    std::function<void()> strictLeave(QLineEdit* box, std::function<void()> leave);
    bool typedNumberRefused(QLineEdit* box);
    void refreshUnitFactors(bool zeroScaleToOne);
    bool symmetricTwoSided() const;
    bool consumeEdit();
    void clearSUWarnings();
    void fillSURow(QLineEdit* fixed, QLineEdit* offset, QLineEdit* pct, bool lower);
    void copyUpperFixedWhenSymmetric();
    // A text put back into a box (a refusal's): written without its change handler, the figure
    // or the user's ownership it had at the box's entry restored, then the change handler run
    // as a written text runs it.
    void putBack(QLineEdit* box, const QString& text);
    void reformat(QLineEdit* box);
    void runChangeHandler(QLineEdit* box);

    // ---- units lists and the MTE row (OffsetCalcUnits.cpp)
    void connectUnitsHandlers();
    void UnitsListExit(QComboBox* list, int& oldIndex);
    std::string mteDisplayUnits() const;
    void relabelMTEBox(QLineEdit* box);
    void relabelUncertaintyBoxes();
    bool RelativeUnitRefused(QComboBox* list);
    void StorePpmMultiplier(const QComboBox* list);
    void showCoverageFactor();
    void deriveUncertainty();
    // Uncertainty mode: U and u taken again from the figures the boxes show (u or U derived from
    // the one typed last, with the unit factor of the nominal now), U held in mode units, and
    // the MTE statistics and ratios derived from them.
    void followUncertaintyFigures();
    void deriveUncertaintyStatistics();
    void recomputeMTELimit();
    // The measuring parameter given by tolerances again: the expanded uncertainty becomes the
    // fixed part of the limit (the % of reading 0), and the limit follows.
    void expandedToToleranceLimit();
    void showDegreesOfFreedom();

    // ---- plots (OffsetCalcPlots.cpp)
    void StoreUnitScales();
    void StoreMTELimit();
    void StoreMTELimits();
    void RecomputeSUOffsets();
    void StoreSUOffsets(bool bothLimits);
    void PrepareMTEUncertainty();
    bool SUOffsetEntered() const;

    // ---- load, activation, unload (OffsetCalc.cpp)
    void Form_Load();
    void Form_Activate();
    void LoadUnitLists();
    void LoadScales();
    void LoadRows();
    void LoadMTERow();
    void LoadUncertaintyValues();
    void showPhysicalLimit(bool shown);

    // ---- commit (OffsetCalcCommit.cpp)
    bool CommitReadBack();
    void CommitFormats();
    void CommitMTEParts();
    void CommitTexts();
    void CommitMainWindow();
    void CommitSidedness();
    void followUnitsInSamples();

    // ---- what the boxes show
    offsets::UnitsView unitsView() const;
    // The measurement area the area box shows: its selection, or without one the name it
    // keeps of an area that the units editor removed or renamed (empty when it keeps none).
    std::string areaText() const;
    offsets::PartEntries partEntries() const;
    // A row of part boxes as the offsets take it: the texts and the numbers the boxes hold.
    offsets::PartTexts partsOf(const QLineEdit* fixed, const QLineEdit* pct) const;
    // Writes a row's texts, with the figures that come with them.
    void showParts(QLineEdit* fixed, QLineEdit* pct, const offsets::PartTexts& parts);
    // One box's text and figure into another (the symmetric specs' lower row).
    void copyBox(const QLineEdit* from, QLineEdit* to);
    offsets::Sidedness sidedness() const;
    // The box that shows a side's offset in the sidedness chosen (the first row holds the single
    // limit of a single-sided lower tolerance); none for the side a single-sided one lacks.
    const QLineEdit* sideOffsetBox(bool upper) const;
    bool toleranceUnitsShown() const;
    std::string limitFormat(const QLineEdit* box) const;
    void writeOffset(const offsets::OffsetResult& r);
    // An offset box with the full-precision value a computation wrote into it, while it still
    // shows that text; and its value in mode units (ShownOffsetValue).
    offsets::ShownOffset shownOffset(const QLineEdit* box) const;
    double shownOffsetValue(const QLineEdit* box, double scale) const;
    void showBias(const offsets::BiasResult& r, QLineEdit* box, QLabel* caption);
    void focusBox(const std::string& name);
    void setBoxText(QLineEdit* box, const std::string& text);
    // A figure the worksheet derived or loaded, written with its value kept beside its text
    // (ShowFigure): whatever reads the box again takes that value while the box shows the text.
    void showFigure(QLineEdit* box, double value, const std::string& text);
    // The box's number as the worksheet reads it (its figure, or the number typed) and its text.
    offsets::ShownNumber shownNumber(const QLineEdit* box) const;
    // The MTE figures as the tolerance units show them, whatever the display: the limit (or U)
    // and u with the decimals they have in the MTE units, the figures in those units and their
    // display exponent. Shown in the nominal's units, the boxes' figures are re-expressed (the
    // limit computed again from its parts): the decimals a box shows there are the display's,
    // not the figure's.
    offsets::DisplayUnitsTexts mteFiguresInToleranceUnits() const;
    // The mask the analysis holds for the MTE limit or U (standard: for u): the decimals of the
    // figure in the MTE units plus their exponent, in either display.
    std::string mteFigureMask(bool standard) const;
    // U and u re-expressed in the display units chosen, from figures in the units they are given.
    void reexpressMTEFigures(const offsets::ShownNumber& expanded,
                             const offsets::ShownNumber& standard);
    // The number a box holds: its figure or the number typed (GetControlValue), and while a
    // figure is being written, that figure (the box's change handler runs inside the write).
    double valueOf(const QLineEdit* box) const;

    offsets::WorksheetSnapshot snapshot_;
    // The analysis as it stood before the opening changed anything: what Cancel gives back.
    offsets::WorksheetSnapshot atOpening_;
    // What the offset computations last wrote into each offset box.
    QHash<const QLineEdit*, offsets::ShownOffset> computedOffsets_;
    EntryFilter* entries_ = nullptr;
    bool loaded_ = false;
    bool areaListRead_ = false; // LoadAreaList has run
    // The activation runs when the window is first shown and when it is active again after
    // another window of the program, not after a message box (a refusal's) or a menu.
    entry::ActivationWatch activation_;
    QSize centredSize_; // the size the window had when it was last centred
    bool pctRefusing_ = false;
    bool puttingBack_ = false;
    // The figure being written into a box, while its text is written.
    const QLineEdit* figureBox_ = nullptr;
    double figureValue_ = 0;
    QHash<const QLineEdit*, QString> focusTexts_; // a value box's text when it took the focus
    offsets::WorksheetSnapshot focusSnapshot_;    // the analysis when a value box took it

public:
    // ---- controls, by their names
    QMenuBar* menuBar_ = nullptr;
    QToolBar* tb_Offset = nullptr;
    QAction* mnu_OK = nullptr;
    QAction* mnu_Cancel = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnu_Edit_Undo = nullptr;
    std::array<QAction*, 9> mnu_Edit{};
    QMenu* mnuReliability = nullptr;
    QMenu* mnuBias = nullptr;
    std::array<QAction*, 3> mnu_Reliability{};
    std::array<QAction*, 3> mnu_Bias{};
    std::array<QAction*, 3> mnu_View{};
    QAction* mnu_Help = nullptr;

    QFrame* pnl_Header = nullptr;
    QFrame* pnl_SU = nullptr;
    QFrame* pnl_MTE = nullptr;
    QComboBox* MeasAreaBox = nullptr;
    QComboBox* ModeUnitsBox = nullptr;
    QLineEdit* txt_Mode = nullptr;
    QRadioButton* OffsetUnitsButton = nullptr;
    QRadioButton* ModeUnitsButton = nullptr;

    QLabel* Lbl_SUUpper = nullptr;
    QLabel* Lbl_SULower = nullptr;
    QLineEdit* SUUpperOffsetBox = nullptr;
    QLineEdit* SULowerOffsetBox = nullptr;
    QLineEdit* SUUpperFixedBox = nullptr;
    QLineEdit* SULowerFixedBox = nullptr;
    QLineEdit* SUUpperPctBox = nullptr;
    QLineEdit* SULowerPctBox = nullptr;
    QWidget* pnl_SULowerOffset = nullptr;
    QWidget* pnl_SULowerPct = nullptr;
    std::array<QLabel*, 3> pnl_Plus{};
    std::array<QLabel*, 3> pnl_Equals{};
    QComboBox* SUOffsetUnitsBox = nullptr;
    QLabel* pnl_PhysLimitUnits = nullptr;
    std::array<QLineEdit*, 2> txt_PctInTol{};
    QLineEdit* txt_SUBiasUncertainty = nullptr;
    std::array<QLabel*, 2> pnl_Distribution{};
    std::array<QRadioButton*, 3> opt_Tolerance{};
    QCheckBox* chk_Symmetric = nullptr;
    QCheckBox* chk_PhysicalLimit = nullptr;

    QLabel* Lbl_MTE = nullptr;
    QLineEdit* MTEOffsetBox = nullptr;
    QLineEdit* MTEFixedBox = nullptr;
    QLineEdit* MTEPctBox = nullptr;
    QComboBox* MTEOffsetUnitsBox = nullptr;
    QLineEdit* txt_MTEBiasUncertainty = nullptr;
    std::array<QRadioButton*, 2> opt_MTETolerance{};
    std::array<QLabel*, 20> pnl_Label{};

    QLineEdit* txt_Focus = nullptr;
    QLabel* Lbl_TextHeight = nullptr;
    QPushButton* cmd_Form = nullptr;
};

// The window's instance, created on first use.
OffsetCalc* OffsetCalcInstance();
// Whether the window is loaded.
bool OffsetCalcLoaded();
// Shows the window modally, loading it first when needed; returns when it has closed.
void ShowOffsetCalc();
// Unloads the window when it is loaded, running neither OK nor Cancel.
void UnloadOffsetCalc();

} // namespace vx
