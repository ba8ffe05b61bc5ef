// The guardband worksheet: its controls, its load and its instance.
#include "worksheets/ui/GuardbandAnalysis.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include "engine/UiService.h"
#include "frame/ui/ButtonHover.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/ScrolledControls.h"
#include "frame/ui/WindowInstance.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vx {

using entry::q;
using entry::text;

namespace {

QLabel* Caption(const char* name, const char* text) {
    return CaptionLabel(Utf8(name), text);
}

// The frame is made without a parent. Adding it to a layout that belongs to a widget hands it to
// that widget, which then deletes it.
QFrame* Group(const char* name) {
    auto* frame = Named(new QFrame, Utf8(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QPushButton* CommandButton(const char* name, const char* caption) {
    auto* button = Named(new QPushButton(Utf8(caption)), Utf8(name));
    InstallButtonHover(button);
    return button;
}

// The procedure text: each paragraph followed by two line breaks, four more at the end.
std::string ProcedureMarkup() {
    // The two texts held in variables are the first steps of both the guardband and the k-factor
    // procedure, so a change here shows in both. The first one ends in "or " on purpose: the
    // sentence runs on into the second step, across the paragraph break.
    const char* chooseEqualize = "  1. Select either the \\JEqualize Risks\\j option or ";
    const char* chooseRisk = "  2. Select the \\JFalse Accept\\j or \\JFalse Reject\\j option and "
                             "enter a risk (false accept or false reject) and a risk unit (% or "
                             "ppm) in the \\BRisks\\b panel.";
    // Each capital letter after a backslash opens a style and the small letter closes it, nested
    // as in \\H\\B ... \\b\\h. Form_Load passes the whole text through ProcedureHtml before it is
    // shown, so new paragraphs need the same pairs.
    const char* paragraphs[] = {
        "\\H\\BTo Compute Guardbands...\\b\\h",
        chooseEqualize,
        chooseRisk,
        "  3. Select \\JSymmetric Multipliers\\j and click \\JCompute Guardbands\\j in the "
        "\\BGuardbands\\b panel.",
        "\\H\\BTo Compute k-Factors...\\b\\h",
        chooseEqualize,
        chooseRisk,
        "  3. Select \\JSymmetric k-Factors\\j and click \\JCompute Guardbands\\j in the "
        "\\BGuardbands\\b panel.",
        "\\H\\BTo Round Off Multipliers and k-Factors\\b\\h",
        "  1. Enter the desired number of digits of resolution in the \\JDisplayed "
        "Resolution\\j box next to the \\BRound Off\\b button.",
        "  2. Click the \\JRound Off\\j button.  The multipliers and k-factors will be rounded "
        "off and risks will be recalculated.",
        "\\H\\BTo Compute Risks...\\b\\h",
        "Enter Guardbands or k-factors and click the \\JCompute Risks\\j button in the "
        "\\BRisks\\b panel.",
        "\\H\\BTo View the Plot...\\b\\h",
        "Risks vs. guardbands or k-Factors may be plotted by clicking \\JView Plot\\j.",
    };
    // The local name hides entry::text, which the using declaration above brings in, for the rest
    // of this function.
    std::string text;
    for (const char* p : paragraphs) {
        text += p;
        text += "\r\n\r\n";
    }
    return text + "\r\n\r\n\r\n\r\n";
}

} // namespace

// ------------------------------------------------------------------------------- controls

GuardbandAnalysis::GuardbandAnalysis()
    : WorksheetDialog(QStringLiteral("GuardbandAnalysis"),
                      QStringLiteral("Guardband Analysis Worksheet")) {
    // The menus have to exist before the layout is made, because the layout finds the menu bar
    // among the window's children a few lines below.
    buildMenus();
    // The panels keep their size in a scroll area under the menu bar, so that a screen narrower
    // or lower than the window scrolls them (the procedure panel included) rather than cut them.
    auto* window = new QVBoxLayout(this);
    // The margins are removed so that the scroll area reaches the window's edges.
    window->setContentsMargins(0, 0, 0, 0);
    // findChild gives null when no menu bar has been made a child of the window yet, and the
    // layout would then have none to place above the panels.
    window->setMenuBar(findChild<QMenuBar*>());
    auto* controls = Named(new QWidget, Utf8("pnl_Controls"));
    // The scroll area is kept as a member because Form_Load needs it again to fit the window to
    // the screen.
    scr_Controls = ScrolledControls(controls, Utf8("scr_Controls"));
    window->addWidget(scr_Controls);
    auto* row = new QHBoxLayout(controls);
    // The computed risks stand under the specifications, so that the three columns and the
    // procedure fit a 1366 pixel wide screen side by side.
    auto* left = new QVBoxLayout;
    left->addWidget(buildSpecificationsPanel());
    left->addWidget(buildLimitsPanel());
    left->addWidget(buildRisksPanel());
    // The stretch takes the spare height, so the three panels stay together at the top when a
    // neighbouring column is taller.
    left->addStretch(1);
    row->addLayout(left);
    row->addWidget(buildGuardbandsPanel());
    // With a stretch of 1 against 0 for the other columns, the procedure panel takes the width
    // left over when the window grows.
    row->addWidget(buildProcedurePanel(), 1);
    // The handlers are connected before the load, so signals sent while Form_Load fills the
    // controls already reach them; SettingControls is true during that time to mark it. The load
    // comes last because it writes to the controls that the build methods create.
    connectHandlers();
    Form_Load();
}

GuardbandAnalysis::~GuardbandAnalysis() {
    // However the window goes (OK, Cancel, or an unload by name of a window never shown), the
    // engine's validation must not stay in its worksheet mode.
    state().GuardbandWorksheetOpen = false;
    ReleaseWindowInstance(this);
}

// Must run once, before the window's layout is set up. Menu entries appear in the order they are
// added, so the procedure command stands between the exit menus and the run menu.
void GuardbandAnalysis::buildMenus() {
    QMenuBar* menuBar = BuildExitMenus();
    // The caption says Hide because the panel starts out visible: Form_Load sets ProcedureShown to
    // true.
    mnu_Procedure = menuBar->addAction(QStringLiteral("Hide &Procedure"));
    mnu_Procedure->setObjectName(QStringLiteral("mnu_Procedure"));
    ConnectCommand(mnu_Procedure, this, [this] { mnu_Procedure_Click(); });
    AddRunMenu(menuBar);
    AddNotesAndHelp(menuBar);
}

QFrame* GuardbandAnalysis::buildSpecificationsPanel() {
    QFrame* panel = Group("SSPanel1Frame");
    auto* grid = new QGridLayout(panel);
    // The heading spans both columns in row 0, so the captions and their values start in row 1.
    grid->addWidget(
        HeadingPanel(QStringLiteral("SSPanel1"),
                     Utf8("  Subject Parameter Specifications and Process Uncertainty")),
        0, 0, 1, 2);
    // The value panels are created empty here; LoadTexts writes the mode and the process
    // uncertainty into them.
    ModeBox = ValuePanel(QStringLiteral("ModeBox"));
    pnl_ProcessUncertainty = ValuePanel(QStringLiteral("pnl_ProcessUncertainty"));
    grid->addWidget(Caption("Label2", "Mode"), 1, 0);
    grid->addWidget(ModeBox, 1, 1);
    grid->addWidget(Caption("Label11", "Process Uncertainty"), 2, 0);
    grid->addWidget(pnl_ProcessUncertainty, 2, 1);
    return panel;
}

QFrame* GuardbandAnalysis::buildLimitsPanel() {
    QFrame* panel = Group("pnl_LimitsFrame");
    auto* grid = new QGridLayout(panel);
    grid->addWidget(
        HeadingPanel(QStringLiteral("pnl_Limits"), Utf8("  Subject Parameter Tolerance Limits")), 0,
        0, 1, 2);
    // These two labels are members, unlike the plain captions of the panel above, because
    // LoadTexts rewords them when the worksheet shows tolerances instead of limits.
    UpperLimitLabel = Caption("UpperLimitLabel", "Upper Limit");
    LowerLimitLabel = Caption("LowerLimitLabel", "Lower Limit");
    UpperTolLimitBox = ValuePanel(QStringLiteral("UpperTolLimitBox"));
    LowerTolLimitBox = ValuePanel(QStringLiteral("LowerTolLimitBox"));
    grid->addWidget(UpperLimitLabel, 1, 0);
    grid->addWidget(UpperTolLimitBox, 1, 1);
    grid->addWidget(LowerLimitLabel, 2, 0);
    grid->addWidget(LowerTolLimitBox, 2, 1);
    // Both radio buttons end up as children of this panel, and Qt makes sibling radio buttons
    // exclusive, so checking one clears the other. LoadTexts checks the one that fits
    // GuardbandLimitsOption.
    LimitsOptionButton = Named(new QRadioButton(Utf8("&Limits")), Utf8("LimitsOptionButton"));
    OffsetsOptionButton = Named(new QRadioButton(Utf8("Tolerances")), Utf8("OffsetsOptionButton"));
    auto* options = new QHBoxLayout;
    options->addWidget(LimitsOptionButton);
    options->addWidget(OffsetsOptionButton);
    grid->addLayout(options, 3, 0, 1, 2);
    return panel;
}

QFrame* GuardbandAnalysis::buildGuardbandsPanel() {
    pnl_Guardbands = Group("pnl_Guardbands");
    auto* column = new QVBoxLayout(pnl_Guardbands);
    column->addWidget(
        HeadingPanel(QStringLiteral("pnl_GuardbandsHdr"), Utf8(" Guardbands and k-Factors")));

    QFrame* multipliers = Group("Frame3D6");
    auto* mGrid = new QGridLayout(multipliers);
    mGrid->addWidget(Caption("Frame3D6Caption", "Guardbands"), 0, 0, 1, 2);
    // Each entry box sits in a value panel of its own. LoadEnabling hides an unused side through
    // the box's parentWidget(), so the box must stay a direct child of its panel; with a shared
    // parent, the other side would vanish too.
    QLabel* upperPanel = ValuePanel(QStringLiteral("pnl_UpperMultiplier"));
    QLabel* lowerPanel = ValuePanel(QStringLiteral("pnl_LowerMultiplier"));
    UpperMultiplierBox = EntryBoxIn(upperPanel, QStringLiteral("UpperMultiplierBox"));
    LowerMultiplierBox = EntryBoxIn(lowerPanel, QStringLiteral("LowerMultiplierBox"));
    mGrid->addWidget(Caption("Label4", "Upper Multiplier"), 1, 0);
    mGrid->addWidget(upperPanel, 1, 1);
    mGrid->addWidget(Caption("Label5", "Lower Multiplier"), 2, 0);
    mGrid->addWidget(lowerPanel, 2, 1);
    // This box and the symmetric k-factor box below are alternatives: LoadEnabling checks one and
    // clears the other. They are check boxes, so Qt does not keep them apart by itself.
    SymmetryCheckBox =
        Named(new QCheckBox(Utf8("&Symmetric Multipliers ")), Utf8("SymmetryCheckBox"));
    mGrid->addWidget(SymmetryCheckBox, 3, 0, 1, 2);
    column->addWidget(multipliers);

    QFrame* kFactors = Group("SSFrame2");
    auto* kGrid = new QGridLayout(kFactors);
    kGrid->addWidget(Caption("SSFrame2Caption", "k-Factors"), 0, 0, 1, 2);
    const char* kLabels[] = {"Label9", "Label7"};
    const char* kCaptions[] = {"Upper", "Lower"};
    // Index 0 is the upper side and 1 the lower, the order that LoadTexts and LoadEnabling rely
    // on. The row is i + 1 because the caption takes row 0.
    for (int i = 0; i < 2; ++i) {
        QLabel* panel = ValuePanel(QStringLiteral("pnl_kFactor(%1)").arg(i));
        txt_kFactor[i] = EntryBoxIn(panel, QStringLiteral("txt_kFactor(%1)").arg(i));
        kGrid->addWidget(Caption(kLabels[i], kCaptions[i]), i + 1, 0);
        kGrid->addWidget(panel, i + 1, 1);
    }
    chk_SymmetricK = Named(new QCheckBox(Utf8("Symmetric &k-Factors")), Utf8("chk_SymmetricK"));
    kGrid->addWidget(chk_SymmetricK, 3, 0, 1, 2);
    column->addWidget(kFactors);

    auto* limits = new QGridLayout;
    // Members again, since LoadTexts changes "Upper Guardband Limit" to "Upper Guardband:" when
    // tolerances are shown.
    UpperGuardbandLabel = Caption("UpperGuardbandLabel", "Upper Guardband Limit");
    LowerGuardbandLabel = Caption("LowerGuardbandLabel", "Lower Guardband Limit");
    UpperGuardbandBox = ValuePanel(QStringLiteral("UpperGuardbandBox"));
    LowerGuardbandBox = ValuePanel(QStringLiteral("LowerGuardbandBox"));
    for (QLabel* box : {UpperGuardbandBox, LowerGuardbandBox}) {
        // Room for a limit with the tolerance's and the multiplier's decimals and its units.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(Utf8("-0,000.0000000000 mm")));
    }
    limits->addWidget(UpperGuardbandLabel, 0, 0);
    limits->addWidget(UpperGuardbandBox, 0, 1);
    limits->addWidget(LowerGuardbandLabel, 1, 0);
    limits->addWidget(LowerGuardbandBox, 1, 1);
    column->addLayout(limits);

    // The three options need a frame of their own: radio buttons exclude each other among the
    // children of one parent, so these form one group, apart from the Limits and Tolerances pair.
    // LoadRiskKey checks the one that matches GuardbandMode.
    QFrame* key = Group("SSFrame1");
    auto* keyColumn = new QVBoxLayout(key);
    keyColumn->addWidget(Caption("SSFrame1Caption", "Key On"));
    opt_FRRisk = Named(new QRadioButton(Utf8("False Reject")), Utf8("opt_FRRisk"));
    opt_FARisk = Named(new QRadioButton(Utf8("False Accept")), Utf8("opt_FARisk"));
    opt_EqualizeRisks = Named(new QRadioButton(Utf8("Equalize Risks")), Utf8("opt_EqualizeRisks"));
    keyColumn->addWidget(opt_FRRisk);
    keyColumn->addWidget(opt_FARisk);
    keyColumn->addWidget(opt_EqualizeRisks);
    column->addWidget(key);

    cmdComputeGuardbands = CommandButton("cmdComputeGuardbands", "Co&mpute Guardbands");
    CmdPlot = CommandButton("CmdPlot", "&View Plot");
    cmd_RoundOff = CommandButton("cmd_RoundOff", "Round Off");
    QLabel* resolutionPanel = ValuePanel(QStringLiteral("pnl_DisplayedResolution"));
    txt_DisplayedResolution =
        EntryBoxIn(resolutionPanel, QStringLiteral("txt_DisplayedResolution"));
    column->addWidget(cmdComputeGuardbands);
    column->addWidget(CmdPlot);
    auto* roundOff = new QHBoxLayout;
    roundOff->addWidget(cmd_RoundOff);
    roundOff->addWidget(resolutionPanel);
    column->addLayout(roundOff);
    // The stretch comes after the last row and keeps the buttons directly below the options when
    // the column is taller than its contents.
    column->addStretch(1);
    ResetButtonColorOverPanel(pnl_Guardbands, cmd_RoundOff);
    return pnl_Guardbands;
}

QFrame* GuardbandAnalysis::buildRisksPanel() {
    pnl_ComputedRisks = Group("pnl_ComputedRisks");
    auto* grid = new QGridLayout(pnl_ComputedRisks);
    grid->addWidget(HeadingPanel(QStringLiteral("pnl_ComputedRisksHdr"), Utf8("  Computed Risks")),
                    0, 0, 1, 3);
    pnl_RiskKey = ValuePanel(QStringLiteral("pnl_RiskKey"));
    pnl_RiskKey->setAlignment(Qt::AlignCenter);
    // The width is measured from the producer option's caption, one of the long texts LoadRiskKey
    // can set, with two spaces to spare, so that this text fits without widening the panel.
    pnl_RiskKey->setMinimumWidth(pnl_RiskKey->fontMetrics().horizontalAdvance(
        Utf8("False Accept Risk - Producer Option  ")));
    grid->addWidget(Caption("Panel3D6", "Keyed to:"), 1, 0);
    grid->addWidget(pnl_RiskKey, 1, 1, 1, 2);
    grid->addWidget(HeadingPanel(QStringLiteral("pnl_RisksHdr"), Utf8(" Risks")), 2, 0, 1, 3);

    FARiskLabel = Caption("FARiskLabel", "False Accept Risk");
    QLabel* faPanel = ValuePanel(QStringLiteral("pnl_FARisk"));
    QLabel* faUnitsPanel = ValuePanel(QStringLiteral("pnl_FARiskUnits"));
    // A minimum of 0 lets the units panel shrink to its short text and leaves the width to the
    // risk beside it.
    faUnitsPanel->setMinimumWidth(0);
    FARiskBox = EntryBoxIn(faPanel, QStringLiteral("FARiskBox"));
    FARiskUnitsBox = EntryBoxIn(faUnitsPanel, QStringLiteral("FARiskUnitsBox"));
    QLabel* frPanel = ValuePanel(QStringLiteral("pnl_FRRisk"));
    QLabel* frUnitsPanel = ValuePanel(QStringLiteral("pnl_FRRiskUnits"));
    frUnitsPanel->setMinimumWidth(0);
    FRRiskBox = EntryBoxIn(frPanel, QStringLiteral("FRRiskBox"));
    FRRiskUnitsBox = EntryBoxIn(frUnitsPanel, QStringLiteral("FRRiskUnitsBox"));
    // "ppm" is only a starting text, replaced by LoadTexts with the units of each risk. The
    // maximum width is that of five letters, enough for "ppm" or "%" with some room for the box's
    // edges.
    for (QLineEdit* units : {FARiskUnitsBox, FRRiskUnitsBox}) {
        units->setAlignment(Qt::AlignLeft);
        units->setText(QStringLiteral("ppm"));
        units->setMaximumWidth(units->fontMetrics().horizontalAdvance(QStringLiteral("ppmmm")));
    }
    grid->addWidget(FARiskLabel, 3, 0);
    grid->addWidget(faPanel, 3, 1);
    grid->addWidget(faUnitsPanel, 3, 2);
    grid->addWidget(Caption("FRRiskLabel", "False Reject Risk"), 4, 0);
    grid->addWidget(frPanel, 4, 1);
    grid->addWidget(frUnitsPanel, 4, 2);

    grid->addWidget(Caption("Label6", "Equivalent Accuracy Ratio"), 5, 0, 1, 3);
    EqAccRatBox = ValuePanel(QStringLiteral("EqAccRatBox"));
    EqAccRat2Box = ValuePanel(QStringLiteral("EqAccRat2Box"));
    // The second part of the ratio is short, so its minimum width is dropped as well. The
    // stretches of 2 and 1 below divide the spare width between the two parts, and the colon
    // between them gets none.
    EqAccRat2Box->setMinimumWidth(0);
    auto* ratio = new QHBoxLayout;
    ratio->addWidget(EqAccRatBox, 2);
    ratio->addWidget(Caption("Label3", ":"));
    ratio->addWidget(EqAccRat2Box, 1);
    grid->addLayout(ratio, 6, 0, 1, 3);
    IncludeEqAccRatBox = Named(new QCheckBox(Utf8(" &Include")), Utf8("IncludeEqAccRatBox"));
    grid->addWidget(IncludeEqAccRatBox, 7, 0, 1, 3);
    CmdCompute = CommandButton("CmdCompute", "Comp&ute Risks");
    grid->addWidget(CmdCompute, 8, 0, 1, 3);
    ResetButtonColorOverPanel(pnl_ComputedRisks, CmdCompute);
    return pnl_ComputedRisks;
}

QFrame* GuardbandAnalysis::buildProcedurePanel() {
    pnl_Procedure = Group("pnl_Procedure");
    auto* column = new QVBoxLayout(pnl_Procedure);
    column->addWidget(HeadingPanel(QStringLiteral("pnl_ProcedureHeader"), Utf8("Procedure")));
    txt_Procedure = Named(new QTextBrowser, Utf8("txt_Procedure"));
    // A click on a link must not make the browser load another page in place of the procedure.
    txt_Procedure->setOpenLinks(false);
    // The width follows the font, 18 capital Ms, so the text keeps a readable line length at other
    // font sizes.
    txt_Procedure->setMinimumWidth(
        txt_Procedure->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('M'))));
    column->addWidget(txt_Procedure);
    return pnl_Procedure;
}

// ------------------------------------------------------------------------------- load

void GuardbandAnalysis::Form_Load() {
    // A reference and not a copy: the load changes the analysis itself, which is why the copies
    // for Cancel are needed.
    AnalysisState& s = state();
    SetControlFonts(this);
    ProcedureShown = true;
    // Stays true until the last line of the load, while the controls are being set by code and not
    // by the user.
    SettingControls = true;
    // Set before the copy for Cancel is taken, so that copy holds the flag as true as well.
    // Putting the copy back therefore does not end the worksheet mode; the destructor does.
    s.GuardbandWorksheetOpen = true;
    s.ComputeWorksheetEqRatio = false;

    // What Cancel puts back: the analysis before the load reset or took over the stored results
    // and brought the multipliers and k-factors into step; only a zero multiplier stays the 1
    // the load makes of it.
    opening_ = s;
    // This call changes s, so it has to stay after the copy above and before the two lines below,
    // which carry the prepared multipliers into that copy.
    PrepareGuardbandWorksheet(s, ui().controlValue("chk_IncludeGuardbands") != 0);
    opening_.UpperGuardbandMultiplier = s.UpperGuardbandMultiplier;
    opening_.LowerGuardbandMultiplier = s.LowerGuardbandMultiplier;
    IncludeEqAccRatBox->setChecked(s.WorksheetIncludeEqRatio);
    // The ratio counts as current only if the stored results say it was computed; the flag after
    // it records that this window has not computed one yet.
    EqRatioCurrent = s.WorksheetEqRatioComputed;
    ratioComputedHere_ = false;

    // The risk units are not read from the analysis state but from the captions that stand in the
    // main window.
    GuardbandMainWindowTexts main;
    main.acceptUnits = ui().caption("AcceptUnits");
    main.rejectUnits = ui().caption("RejectUnits");
    LoadTexts(GuardbandWorksheetLoadTexts(s, main));
    // Follows LoadTexts because, with a symmetric option, it copies the upper figure over the
    // lower one; in the other order LoadTexts would overwrite that copy.
    LoadEnabling();
    // The stored risks belong to the guardbands the worksheet opens with.
    risksFor_ = std::make_pair(s.UpperGuardbandMultiplier, s.LowerGuardbandMultiplier);
    risksComputedHere_ = false;
    ShowGuardbandPanels();
    LoadRiskKey();
    txt_Procedure->setHtml(ProcedureHtml(ProcedureMarkup()));
    EnableCommands();
    // Comes after the preparation and the loading, so the copies describe the worksheet as it
    // first appears to the user.
    KeepCopies();

    // The order counts: WideWidth is read after the resize, while the procedure panel is showing,
    // and centring needs the final size.
    resize(HoldControlsForScreen(this, scr_Controls));
    WideWidth = width();
    CentreOnScreen(this);
    SettingControls = false;
}

void GuardbandAnalysis::KeepCopies() {
    const AnalysisState& s = state();
    LastUpperMultiplier = s.UpperGuardbandMultiplier;
    LastLowerMultiplier = s.LowerGuardbandMultiplier;
    // Not the same as opening_: this copy has the prepared multipliers and results, while opening_
    // keeps the analysis from before the preparation.
    loaded_ = s;
}

void GuardbandAnalysis::LoadTexts(const GuardbandWorksheetTexts& t) {
    const AnalysisState& s = state();
    ModeBox->setText(q(t.mode));
    pnl_ProcessUncertainty->setText(q(t.processUncertainty));
    // Both wordings of each side are kept as members, though only one is shown at a time; the last
    // two lines of this method choose between them.
    UpperTolLimitText = t.upperTolLimit;
    UpperTolOffsetText = t.upperTolOffset;
    LowerTolLimitText = t.lowerTolLimit;
    LowerTolOffsetText = t.lowerTolOffset;
    // The figures the boxes show are kept beside their texts: every command reads the
    // multiplier and k-factor each box stands for, never the number its rounded text gives.
    ShowFigure(UpperMultiplierBox, t.multiplierValue[0], q(t.multiplier[0]));
    ShowFigure(LowerMultiplierBox, t.multiplierValue[1], q(t.multiplier[1]));
    ShowFigure(txt_kFactor[0], t.kFactorValue[0], q(t.kFactor[0]));
    ShowFigure(txt_kFactor[1], t.kFactorValue[1], q(t.kFactor[1]));
    guardbandTexts_ = t.guardband;
    // The false accept controls are only disabled. Their figure and units are still written below,
    // and nothing in this method enables them again.
    if (s.SUDistribution == "Uniform") {
        FARiskLabel->setEnabled(false);
        FARiskBox->setEnabled(false);
        FARiskUnitsBox->setEnabled(false);
    }
    // An empty text means there is no risk to show. The box then stands for 0 and not for the risk
    // still held in the state, so the figure agrees with the empty box.
    ShowFigure(FARiskBox, t.faRisk.empty() ? 0.0 : s.WorksheetFalseAcceptRisk, q(t.faRisk));
    FARiskUnitsBox->setText(q(t.faUnits));
    ShowFigure(FRRiskBox, t.frRisk.empty() ? 0.0 : s.WorksheetFalseRejectRisk, q(t.frRisk));
    FRRiskUnitsBox->setText(q(t.frUnits));
    ShowFigure(EqAccRatBox, s.WorksheetEqRatio, q(t.eqRatio));
    EqAccRat2Box->setText(q(t.eqRatio2));

    // The limit wording needs no change here because the build methods already gave it to the
    // labels. Only the tolerance branch rewords them, so it cannot serve to switch back to limits.
    if (s.GuardbandLimitsOption) {
        LimitsOptionButton->setChecked(true);
    } else {
        UpperLimitLabel->setText(QStringLiteral("Upper Tolerance:"));
        LowerLimitLabel->setText(QStringLiteral("Lower Tolerance:"));
        UpperGuardbandLabel->setText(QStringLiteral("Upper Guardband:"));
        LowerGuardbandLabel->setText(QStringLiteral("Lower Guardband:"));
        OffsetsOptionButton->setChecked(true);
    }
    UpperTolLimitBox->setText(q(s.GuardbandLimitsOption ? UpperTolLimitText : UpperTolOffsetText));
    LowerTolLimitBox->setText(q(s.GuardbandLimitsOption ? LowerTolLimitText : LowerTolOffsetText));
}

void GuardbandAnalysis::LoadEnabling() {
    const AnalysisState& s = state();
    if (s.ToleranceTwoSided) {
        // All four boxes are opened first, and the symmetric options below then close the ones
        // that follow another box.
        for (QLineEdit* box :
             {UpperMultiplierBox, LowerMultiplierBox, txt_kFactor[0], txt_kFactor[1]}) {
            box->setEnabled(true);
        }
        // The upper side leads: the lower multiplier takes over its figure and is closed. The
        // lower k-factor is closed too, so the upper multiplier and the upper k-factor remain for
        // entry.
        if (s.SymmetricGuardbandLimits) {
            SymmetryCheckBox->setChecked(true);
            chk_SymmetricK->setChecked(false);
            CopyFigure(UpperMultiplierBox, LowerMultiplierBox);
            LowerMultiplierBox->setEnabled(false);
            txt_kFactor[1]->setEnabled(false);
        }
        // Tested second and not as an else, so if both flags were set this one would win: its
        // check box ends up checked and the other cleared. Here the k-factors are made equal,
        // while the lower multiplier is closed without being copied over.
        if (s.SymmetricKFactors) {
            SymmetryCheckBox->setChecked(false);
            chk_SymmetricK->setChecked(true);
            LowerMultiplierBox->setEnabled(false);
            CopyFigure(txt_kFactor[0], txt_kFactor[1]);
            txt_kFactor[1]->setEnabled(false);
        }
        return;
    }
    // Symmetry compares two sides, so with a one-sided tolerance neither option applies.
    SymmetryCheckBox->setEnabled(false);
    chk_SymmetricK->setEnabled(false);
    // One flag decides the whole one-sided case: true opens the upper multiplier and k-factor and
    // closes the lower ones, false does the opposite.
    const bool upper = s.ToleranceSingleUpper;
    UpperMultiplierBox->setEnabled(upper);
    txt_kFactor[0]->setEnabled(upper);
    LowerMultiplierBox->setEnabled(!upper);
    txt_kFactor[1]->setEnabled(!upper);
    // The side the tolerance does not have is hidden (and so leaves the tab order).
    (upper ? LowerMultiplierBox : UpperMultiplierBox)->parentWidget()->hide();
    // Hides the panel around the box and so the box with it. For an upper tolerance, upper is true
    // and index 1, the lower k-factor, goes.
    txt_kFactor[upper ? 1 : 0]->parentWidget()->hide();
}

void GuardbandAnalysis::LoadRiskKey() {
    const AnalysisState& s = state();
    // Mode 2 equalizes the risks and mode 1 keys on false reject; any other value falls through to
    // false accept, so an unexpected mode still leaves one option checked.
    if (s.GuardbandMode == 2) {
        opt_EqualizeRisks->setChecked(true);
        pnl_RiskKey->setText(QStringLiteral("Equalize Risks"));
    } else if (s.GuardbandMode == 1) {
        opt_FRRisk->setChecked(true);
        pnl_RiskKey->setText(QStringLiteral("False Reject Risk"));
    } else {
        opt_FARisk->setChecked(true);
        // Only the false accept key names a convention: 0 shows the consumer option, any other
        // value the producer option.
        pnl_RiskKey->setText(s.FalseAcceptConvention == 0
                                 ? QStringLiteral("False Accept Risk - Consumer Option")
                                 : QStringLiteral("False Accept Risk - Producer Option"));
    }
}

// ------------------------------------------------------------------------------- instance

GuardbandAnalysis* GuardbandAnalysisInstance() {
    // The constructor runs Form_Load, so when this call creates the window it already prepares the
    // analysis and sets the worksheet mode, before anything is shown.
    return LoadWindowInstance<GuardbandAnalysis>();
}

void ShowGuardbandAnalysis() {
    // exec() runs the window as a modal dialog, so the caller goes on only after it has closed.
    GuardbandAnalysisInstance()->exec();
}

void UnloadGuardbandAnalysis() {
    // Also serves a window that was loaded but never shown; its destructor then ends the worksheet
    // mode that the load began.
    UnloadWindowInstance<GuardbandAnalysis>();
}

} // namespace vx
