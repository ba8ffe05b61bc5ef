// The main window: where one analysis is entered and its results are read. It holds the
// subject unit (SU) and measuring system (MTE) identification and value fields, the SU
// tolerance options, the guardband, process uncertainty and ratio panels, the COMPUTED RISKS
// and BASELINE RISKS panels, the menu bar and the toolbar.
//
// The window is created once (VeltraxInstance) and never destroyed while the program runs.
// Its controls carry the program's control names as object names, so the UI service and the
// engine reach them by name. Every value it shows is written from the analysis state by
// RefreshMainScreen, which runs each time the window becomes the active window of the program
// (after a worksheet or dialog of the program closes; not after a message box).
#pragma once

#include "frame/ui/EntryFilter.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class QVBoxLayout;
class QWindow;

namespace vx {

class Veltrax final : public QMainWindow {
    Q_OBJECT

public:
    explicit Veltrax(QWidget* parent = nullptr);
    ~Veltrax() override;

    // ---- activation and refresh
    // What becoming the active window does: retitles ("Veltrax - " and the file name, which
    // becomes "(Untitled)" when empty) and refreshes the whole screen.
    void Activate();
    // Writes every value, unit text, result and dependent caption from the analysis state.
    void RefreshMainScreen();
    // Fills the BASELINE RISKS panel.
    void ShowBaselineRisksPanel();

    // Full or compact layout by the horizontal screen scale: below 0.85 the toolbar is hidden
    // and two long menu captions are shortened.
    void ApplyScreenLayout(double screenScaleX);

    // ---- commands
    // Runs the click handler of a menu item by its name ("mnu_Units", "mnu_Plot_Risk(2)"), or of
    // one of the part buttons ("cmdSU", "cmdMTE", "cmd_Baseline"): the window's dispatch by
    // name under the command gate. The gate (ConnectCommand) is where the menu items, tool
    // buttons, keys and buttons end the focused box's edit; this ends none. Returns false when
    // no such command is known or it is not available.
    bool RunCommand(const QString& name);
    // Whether the command can run in this version (its window or routine exists).
    bool CommandAvailable(const QString& name) const;
    // A click on the toolbar button with this key: the matching menu item's command, through
    // its gate, or a pop-up menu at the pointer; an unknown key does nothing.
    void ToolbarButtonClick(const QString& key);
    // Enables each menu item and toolbar button by whether its command is available; the
    // unavailable ones say so in their tooltip.
    void UpdateCommandStates();

    // The window system's report that the focus moved to another window (nullptr: to another
    // program). Coming back from a window of the program that has not run this window's
    // activation yet runs it; the reports may come late, or not at all.
    void focusWindowChanged(QWindow* window);

    // Shows a window of the program modally and, once it has closed, runs this window's
    // activation (the refresh) exactly once, whether the window system has moved the focus
    // yet, does so later or never. An activation reported later finds nothing left to do.
    void ShowFormModal(const std::string& window);

    // ---- entry handlers (the window's EntryFilter)
    using EntryHandlers = EntryFilter::EntryHandlers;
    void SetEntryHandlers(QWidget* control, EntryHandlers handlers);
    // Runs a control's LostFocus handler, when it has one.
    void RunLeaveCheck(QWidget* control);

    // ---- subject unit % in-tolerance and sidedness
    void PctInTolEntry();
    void TwoSideOptionClick();
    void SingleUpperOptionClick();
    void SingleLowerOptionClick();
    void PhysLimitRequiredClick(int value);
    void SymmetricClick(bool checked);
    void toleranceShapeFollows();

    // ---- nominal value and tolerance limits (leave checks of the three boxes; the "Display"
    // option with its new value)
    void ModeEntry();
    void UpperLimitEntry();
    void LowerLimitEntry();
    void OffsetsDisplayClick(int index, bool value);

    // ---- measuring system: the leave checks of its four value boxes, and the conversions
    // between expanded and standard uncertainty, coverage factor and confidence level
    void MTEFixedLimitEntry();
    void MTETotalLimitEntry();
    void MTEPctOfReadingEntry();
    void MTEPctInTolEntry();
    void ComputeCoverageFactor();
    void ComputeConfidenceFromCoverage();
    void ExpandedFromStandardUncertainty();
    void StandardFromExpandedUncertainty();

    // ---- guardbands (the display option by index, the two check boxes with their new
    // value, the leave check of box 0 upper or 1 lower)
    void GuardbandDisplayClick(int index);
    void IncludeGuardbandsClick(int value);
    void SymmetricGuardbandsClick(int value);
    void GuardbandEntry(int index);
    void GuardbandMultipliersFromLimits();
    void GuardbandMultiplierFromLimit();

    // ---- compute request, file commands and exit
    // COMPUTE RISKS: ends the pending edit, answers "Compute not required." when nothing
    // changed, else validates and prepares the inputs and runs the progress window; the
    // guardband worksheet takes over the displayed risks of a successful computation.
    void ComputeResults_Click();
    // Click of chk_IncludeUncertainty with its new value (0 off, 1 on).
    void IncludeUncertaintyClick(int value);
    void NewAnalysisFile_Click();
    void mnu_File_Open_Click();
    void mnu_File_Save_Click();
    void mnu_File_SaveAs_Click();
    // Exit: returns only when the program keeps running (the user cancelled, or the save
    // failed).
    void ExitAnalysis_Click();

    // ---- remembered texts of the value boxes: a box whose text equals its remembered text
    // counts as unchanged when it is left.
    std::string ModeBoxOldText;
    std::string UpperLimitBoxOldText;
    std::string LowerLimitBoxOldText;
    std::string MTEOffsetBoxOldText;
    std::string MTEFixedOffsetBoxOldText;
    std::string MTEPctOfReadingBoxOldText;
    std::string SavedPctInTolText; // % in-tolerance box text when it got the focus
    bool GuardbandTextEdited = false;

    // Back colours of the part buttons (0x00BBGGRR): at rest and with the pointer over them.
    static constexpr long PartButtonColour = 2333630;      // red 190, green 155, blue 35
    static constexpr long PartButtonHoverColour = 3649490; // red 210, green 175, blue 55
    static constexpr long BaselineButtonColour = 200;      // red 200
    static constexpr long BaselineButtonHoverColour = 225; // red 225

signals:
    // A command's handler is about to run (menu item, toolbar button or part button).
    void commandStarted(const QString& name);

public:
    // A control of this window by its name, or nullptr.
    template <typename T> T* control(const QString& name) const { return findChild<T*>(name); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command {
        std::function<void()> run;
        std::function<bool()> available; // empty: always available
    };

    // The controls, one step a panel (each names its own controls).
    void buildControls();
    QVBoxLayout* buildBackground();
    void buildIdentificationFields();
    QHBoxLayout* identificationBlock(QPushButton* button, int first, int buttonHeight);
    void buildToleranceOptions(QVBoxLayout* main);
    void buildSUValues(QVBoxLayout* main);
    void buildMTEValues(QVBoxLayout* main);
    void buildOptionsBand(QVBoxLayout* main);
    void buildGuardbandsPanel();
    void buildUncertaintyPanel();
    void buildRatioPanel();
    void buildResults(QVBoxLayout* main);
    QFrame* riskPanel(int index, const QString& panelName, const QString& heading,
                      QPushButton* button, std::array<QLabel*, 3> labels,
                      std::array<QLabel*, 3> values, std::array<QLabel*, 3> units);
    void styleEntryBoxesAndPartButtons();
    void buildMenus();
    void SetUpToolbar();
    // The commands, one step a menu (the top menu's items, or the part buttons).
    void registerCommands();
    void registerSiblingAndNotesCommands();
    void registerEditCommands();
    void registerReliabilityCommands();
    void registerPlotCommands();
    void registerBaselineCommands();
    void registerOptionsCommands();
    void registerWorksheetCommands();
    void registerRunCommands();
    void registerHelpCommands();
    void registerPartButtons();
    void connectHandlers();
    void load();

    void addCommand(const QString& name, std::function<void()> run,
                    std::function<bool()> available = {});
    void addWindowCommand(const QString& name, const std::string& window,
                          std::function<void()> before = {});
    static bool windowAvailable(const std::string& window);

    void menuOpening(const QString& menu);
    void editMenuOpening();
    void editUndo();
    void partButtonClick(QLineEdit* focusAfter);
    void plotCommand(bool su);
    void registerComputeAndFileCommands();
    void registerFileCommands();

    void connectToleranceHandlers();
    void connectMeasuringSystemHandlers();
    void connectGuardbandHandlers();
    void limitEntry(bool upper);
    // The steps of limitEntry.
    void storeTypedPhysicalLimit(QLineEdit* box);
    void storeTypedLimit(bool upper, double x, const std::string& mask);
    int storeAbsoluteLimit(bool upper, double x, const std::string& mask, int n);
    int storeLimitOffset(bool upper, double x, const std::string& mask, int n);
    void offsetBecomesFixedPart(bool upper, int fixedDecimals);
    void showMirroredLowerSide();
    // The steps of ModeEntry.
    struct NominalBefore {
        double mode = 0;
        int decimals = 0;
        int controlDecimals = 0;
        std::string format;
        int magnitude = 0;
    };
    NominalBefore storeTypedNominal();
    bool nominalRefusedInPpm(const NominalBefore& before);
    void nominalMovesTheAnalysis(double oldMode);
    void showMTETotalForNominal();
    void nominalMovesMeasuringSystem(double oldMode);
    // The MTE error limit built from its parts, with T decimals in nominal units (more when
    // they round it, for four significant digits), its mask kept in MTETotalFormat.
    void showMTETotal(int T);
    bool deriveMTEStatistics(); // the MTE entries' quiet derivation, the ratio panels with it
    void rememberMTEBoxTexts(); // the MTE boxes' texts as the program left them
    void ShowOffsetWorksheet(); // the tolerance offset worksheet, modally

    // The guardband boxes as multipliers, with the symmetric check box of that display.
    void showGuardbandMultipliers();
    // A guardband box written by the program, with the figure it stands for kept beside it.
    void showGuardbandFigure(int index, double value, const std::string& text);
    // The lower box takes the upper box's text and the figure it holds (or the number typed).
    void copyUpperGuardbandFigure();
    void placeGuardbandRows(int visibleSide); // -1 both (two-sided), 0 upper only, 1 lower only
    void fillUpperSide();
    void fillLowerSide();
    // The value boxes as the program writes them, each with the figure it stands for kept beside
    // its text (ShowFigure), so that a later leave or command reads the figure, never the
    // rounded text: the nominal value with its units, the limit or offset of a side, the
    // physical limit, a % in-tolerance with four decimals.
    void showNominal();
    void showUpperSide();
    void showLowerSide();
    void showPhysicalLimit(QLineEdit* box);
    void showPctInTol(QLineEdit* box, double value, const std::string& format);
    // The guardband boxes as offsets in the offset units, while "Show Guardbands" is selected: the
    // multipliers are held, so a changed tolerance moves the limits shown (withUnits: the
    // display option's text, with the offset units; the refresh writes the number alone).
    void showGuardbandLimits(bool withUnits);
    void setPartButtonColour(QPushButton* button, long colour);
    // The steps of RefreshMainScreen, in order.
    void refreshSubjectUnitValues();
    void showLimitDisplay();
    void refreshMeasuringSystemValues();
    void refreshGuardbands();
    void refreshProcessUncertainty();
    void refreshRisks();
    // The first step of a value box's leave check: a text that is not a number as typed
    // ("abc", "1.2.3", a misplaced thousands separator) gives the message "<text> is not a
    // valid number." with the box's title, and the box gets back the text it had when it took
    // the focus (or after its last accepted entry); true when refused, nothing is stored then.
    bool typedNumberRefused(QLineEdit* box, const std::string& title);
    // An entry of the box has run: its text is the one to restore from now on.
    void keepEntryText(QLineEdit* box);
    // Whether the user changed the box's text since entering it or since its last entry ran: a
    // box left without an edit stores nothing and rewrites nothing (its entry runs only the
    // closing steps), so a rounded shown text is never read back for the analysis.
    bool edited(const QLineEdit* box) const;

    void formHidden();
    // A window of the program shown from this one has closed: this window is active again.
    void returnFromForm();
    // Refreshes once when a window shown without waiting (the baseline window) closes, unless
    // a reported activation has refreshed in the meantime.
    void refreshWhenClosed(QWidget* window);
    void modelessFormClosed();

    QHash<QObject*, QString> entryTexts_; // a value box's text to restore after a refusal
    EntryFilter* entryFilter_ = nullptr;
    QHash<QString, Command> commands_;
    QHash<QString, QAction*> menuActions_; // every menu item and menu by name
    QHash<QString, QMenu*> menus_;
    bool everActivated_ = false;
    bool returningFromForm_ = false;
    QPointer<QWidget> lastForm_;     // the program window that last had the focus
    QPointer<QWidget> modelessForm_; // a window shown without waiting, watched for its closing
    QMetaObject::Connection modelessDestroyed_;
    unsigned activations_ = 0; // activations run so far

public:
    // ---- controls (object names as in the program)
    QToolBar* tb_Main = nullptr;
    QLineEdit* txt_LostFocus = nullptr;
    QFrame* pnl_Controls = nullptr;
    QPushButton* cmd_Form = nullptr;
    QLabel* Lbl_TextHeight = nullptr;

    QPushButton* cmdSU = nullptr;
    QPushButton* cmdMTE = nullptr;
    std::array<QLabel*, 12> pnl_Lbl{};
    std::array<QFrame*, 12> pnl_IDData{};
    QLineEdit* SystemIDBox = nullptr;
    QLineEdit* SUModelNumberBox = nullptr;
    QLineEdit* SUDescriptionBox = nullptr;
    QLineEdit* ParameterIDBox = nullptr;
    QLineEdit* Qualifier1Box = nullptr;
    QLineEdit* Qualifier2Box = nullptr;
    QLineEdit* MTESystemIDBox = nullptr;
    QLineEdit* MTEModelNumberBox = nullptr;
    QLineEdit* MTEDescriptionBox = nullptr;
    QLineEdit* MTEParameterIDBox = nullptr;
    QLineEdit* MTEQualifier1Box = nullptr;
    QLineEdit* MTEQualifier2Box = nullptr;

    QLabel* pnl_NominalValueLabel = nullptr;
    QFrame* pnl_Mode = nullptr;
    QLineEdit* ModeBox = nullptr;
    QLabel* pnl_SUUpper = nullptr;
    QLabel* pnl_SULower = nullptr;
    QFrame* pnl_UpperLimit = nullptr;
    QLineEdit* UpperLimitBox = nullptr;
    QFrame* pnl_LowerLimit = nullptr;
    QLineEdit* LowerLimitBox = nullptr;
    QLabel* Lbl_SUPctInTol = nullptr;
    QFrame* pnl_PctInTol = nullptr;
    QLineEdit* PctInTolBox = nullptr;

    QFrame* pnl_SUSpecs = nullptr;
    QLabel* pnl_LblSUTolerances = nullptr;
    QLabel* pnlOffsets = nullptr;
    std::array<QRadioButton*, 2> optOffsets{};
    QCheckBox* PhysLimitRequired = nullptr;
    QRadioButton* TwoSideOption = nullptr;
    QRadioButton* SingleUpperOption = nullptr;
    QRadioButton* SingleLowerOption = nullptr;
    QCheckBox* chk_Symmetric = nullptr;

    QLabel* pnl_MTELimit = nullptr;
    QLabel* pnl_MTEFixed = nullptr;
    QLabel* pnl_PctReading = nullptr;
    QLabel* pnl_Units1 = nullptr; // "pnl_Units(1)"
    QFrame* pnl_MTEOffset = nullptr;
    QLineEdit* MTEOffsetBox = nullptr;
    QFrame* pnl_MTEFixedOffset = nullptr;
    QLineEdit* MTEFixedOffsetBox = nullptr;
    QFrame* pnl_MTEPctReading = nullptr;
    QLineEdit* MTEPctOfReadingBox = nullptr;
    QFrame* pnl_MTEUnits = nullptr;
    QLineEdit* MTEParameterUnitsBox = nullptr;
    QLabel* LbL_MTEPctInTol = nullptr;
    QFrame* pnl_MTEPctInTol = nullptr;
    QLineEdit* MTEPctInTolBox = nullptr;
    QLabel* Lbl_Equals = nullptr;
    QLabel* Lbl_Plus = nullptr;

    QFrame* Frame1 = nullptr;
    QFrame* pnl_ComputedRisks = nullptr;
    QFrame* pnl_BaselineRisks = nullptr;
    std::array<QLabel*, 2> Heading{};
    std::array<QFrame*, 2> pnl_Color{};
    std::array<QLabel*, 6> pnl_RiskLabel{};
    QPushButton* ComputeResults = nullptr;
    QPushButton* cmd_Baseline = nullptr;
    QLabel* AcceptRisk = nullptr;
    QLabel* AcceptUnits = nullptr;
    QLabel* RejectRisk = nullptr;
    QLabel* RejectUnits = nullptr;
    QLabel* AccRatEquivalent1Box = nullptr;
    QLabel* AccRatEquivalent2Box = nullptr;
    QLabel* BaseAcceptRisk = nullptr;
    QLabel* BaseAcceptUnits = nullptr;
    QLabel* BaseRejectRisk = nullptr;
    QLabel* BaseRejectUnits = nullptr;
    QLabel* BaselineAccRat1Box = nullptr;
    QLabel* BaselineAccRat2Box = nullptr;

    QFrame* pnl_Options = nullptr;
    QFrame* pnl_UncRatioCtrls = nullptr;
    QLabel* pnl_UncRatioLabel = nullptr;
    QLabel* pnl_UncRatio = nullptr;
    QLabel* pnlTURLabel = nullptr;
    QLabel* pnlTUR = nullptr;
    QFrame* pnl_Guardbands = nullptr;
    QLabel* pnl_GuardbandLabel = nullptr;
    std::array<QLabel*, 2> Lbl_Guardbands{};
    std::array<QFrame*, 2> pnl_GuardbandMultiplier{};
    std::array<QLineEdit*, 2> txt_GuardbandMultiplier{};
    std::array<QRadioButton*, 2> optGuardbands{};
    QCheckBox* chk_IncludeGuardbands = nullptr;
    QCheckBox* chk_SymmetricGBands = nullptr;
    QFrame* pnl_Uncertainty = nullptr;
    QLabel* pnl_UncertaintyLabel = nullptr;
    QLabel* pnl_ProcessUncertainty = nullptr;
    QCheckBox* chk_IncludeUncertainty = nullptr;

private:
    QGridLayout* guardbandGrid_ = nullptr;
    QButtonGroup* sidednessGroup_ = nullptr;
};

// The main window's single instance, created (and loaded) on first use.
Veltrax* VeltraxInstance();
// The instance when it exists, else nullptr (does not create it).
Veltrax* VeltraxIfLoaded();

} // namespace vx
