// The % in-tolerance worksheet: its controls, its load, the observing parameter and the
// guardband texts, and its instance.
#include "worksheets/ui/ObservedPctWorksheet.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/ui/ButtonHover.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx {

using entry::q;
using entry::text;

namespace {

// The index goes in parentheses after the name: "StatsData" with 1 gives "StatsData(1)".
QString Indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// A value as a plain number (its general text).
QString Plain(double value) {
    return q(GeneralNumberText(value));
}

// A statistics box showing value as a plain number (kept beside its text), or empty for none.
void ShowPlain(QLineEdit* box, double value, bool shown) {
    // The caller decides through shown whether the value counts; callers here pass "held figure
    // above 0", so a zero leaves the box empty instead of showing 0.
    if (shown) {
        ShowFigure(box, value, Plain(value));
    } else {
        box->clear();
    }
}

} // namespace

// The order matters. The menu bar must exist before findChild looks for it, the panels create the
// widgets that connectHandlers wires, and Form_Load comes last because it relies on the toggled
// handlers already being connected.
ObservedPctWorksheet::ObservedPctWorksheet()
    : WorksheetDialog(QStringLiteral("ObservedPctWorksheet"),
                      QStringLiteral("% In-Tolerance Worksheet")) {
    buildMenus();
    auto* column = new QVBoxLayout(this);
    column->setMenuBar(findChild<QMenuBar*>());
    column->addWidget(buildPctPanel());
    column->addWidget(buildObservingPanel());
    column->addWidget(buildGuardbandPanel());
    connectHandlers();
    Form_Load();
}

ObservedPctWorksheet::~ObservedPctWorksheet() {
    // Unload sets closedByCommand_, and both OK and Cancel have by then put these state fields in
    // order themselves. Writing the load values again here would be wrong after OK, whose results
    // may have been derived since.
    if (!closedByCommand_) {
        // Unloaded other than by OK or Cancel: the engine's checks must not stay silenced, and
        // the observing parameter never replaces the MTE in the analysis.
        AnalysisState& s = state();
        s.WorksheetActive = false;
        s.IgnoreGuardbandsOption = false;
        s.MTETotalErrorLimit = LoadMTETotalErrorLimit;
        s.MTEPctInTol = LoadMTEPctInTol;
    }
    ReleaseWindowInstance(this);
}

void ObservedPctWorksheet::buildMenus() {
    QMenuBar* menuBar = BuildExitMenus();
    AddRunMenu(menuBar);
    AddNotesAndHelp(menuBar);
}

QWidget* ObservedPctWorksheet::buildPctPanel() {
    auto* panel = Named(new QFrame, Utf8("pnl_ObsPct"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(HeadingPanel(Utf8("pnl_ObsPctHdr"), Utf8("% In-Tolerance")), 0, 0, 1, 3);
    QLabel* truePanel = ValuePanel(Utf8("pnl_TruePct"));
    QLabel* observedPanel = ValuePanel(Utf8("pnl_ObservedPct"));
    TruePctBox = EntryBoxIn(truePanel, Utf8("TruePctBox"));
    ObservedPctBox = EntryBoxIn(observedPanel, Utf8("ObservedPctBox"));
    grid->addWidget(CaptionLabel(Utf8("lbl_True"), "True"), 1, 0);
    grid->addWidget(truePanel, 1, 1);
    grid->addWidget(CaptionLabel(Utf8("lbl_Observed"), "Observed"), 2, 0);
    grid->addWidget(observedPanel, 2, 1);
    CmdCompute = Named(new QPushButton(Utf8("Compute")), Utf8("CmdCompute"));
    InstallButtonHover(CmdCompute);
    ResetButtonColorOverPanel(panel, CmdCompute);
    // The button spans rows 1 and 2, beside both the true and the observed entry, since it
    // computes either one from the other.
    grid->addWidget(CmdCompute, 1, 2, 2, 1);
    return panel;
}

QWidget* ObservedPctWorksheet::buildObservingPanel() {
    auto* panel = Named(new QFrame, Utf8("Frame3D4"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(
        HeadingPanel(Utf8("pnl_ObservingHdr"), Utf8("  Observing Parameter Information")), 0, 0, 1,
        4);
    auto* options = Named(new QGroupBox(Utf8("Observing Parameter")), Utf8("fra_ObservingUnit"));
    auto* optionRow = new QHBoxLayout(options);
    const char* observing[] = {"Current MTE", "Other"};
    for (int i = 0; i < 2; ++i) {
        ObservingUnitOption[i] =
            Named(new QRadioButton(Utf8(observing[i])), Indexed("ObservingUnitOption", i));
        optionRow->addWidget(ObservingUnitOption[i]);
    }
    grid->addWidget(options, 1, 0, 1, 4);
    // This order is shared with the ids arrays in OkCommand, ObservingUnitOption_Click and
    // ShowCurrentMTE; changing it here alone would store a text in the wrong field.
    const char* ids[] = {"Manufacturer", "Model Number", "Description", "Parameter"};
    for (int i = 0; i < 4; ++i) {
        ObsIDPanel[i] = ValuePanel(Indexed("ObsIDPanel", i));
        ObsIDPanel[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The entry box sits inside its panel, which is itself a label. When the box is hidden the
        // panel's own text shows the value read-only; when it is visible the panel text is
        // cleared.
        ObsID[i] = EntryBoxIn(ObsIDPanel[i], Indexed("ObsID", i));
        ObsID[i]->setAlignment(Qt::AlignLeft);
        // The four fields form a two by two block, each caption one row above its box. For i = 3,
        // i / 2 * 2 is 2 and i % 2 * 2 is 2, so the caption lands at row 4, column 2 and the panel
        // at row 5, column 2. Row 6 is then free for the statistics heading.
        grid->addWidget(CaptionLabel(Indexed("ObsIDLabel", i), ids[i]), 2 + i / 2 * 2, i % 2 * 2, 1,
                        2);
        grid->addWidget(ObsIDPanel[i], 3 + i / 2 * 2, i % 2 * 2, 1, 2);
    }
    grid->addWidget(CaptionLabel(Utf8("lbl_Statistics"), "Observing Parameter Statistics"), 6, 0, 1,
                    4);
    const char* stats[] = {"± Limit", "Error Confidence Level"};
    for (int i = 0; i < 2; ++i) {
        StatsPanel[i] = ValuePanel(Indexed("StatsPanel", i));
        StatsData[i] = EntryBoxIn(StatsPanel[i], Indexed("StatsData", i));
        grid->addWidget(CaptionLabel(Indexed("StatsLabel", i), stats[i]), 7 + i, 0);
        grid->addWidget(StatsPanel[i], 7 + i, 1, 1, 2);
    }
    OffsetUnitsBox = Named(new QLabel, Utf8("OffsetUnitsBox"));
    grid->addWidget(OffsetUnitsBox, 7, 3);
    grid->addWidget(CaptionLabel(Utf8("StatsUnitsLabel(1)"), "%"), 8, 3);
    return panel;
}

QWidget* ObservedPctWorksheet::buildGuardbandPanel() {
    auto* panel = Named(new QFrame, Utf8("pnl_GuardbandData"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(HeadingPanel(Utf8("pnl_GuardbandHdr"), Utf8("  Guardband Data")), 0, 0, 1, 4);
    // GuardbandOption maps these buttons by index: 0 ignores the guardbands, 1 uses them and 2
    // equalizes. A new or reordered choice must be changed there too.
    const char* uses[] = {"Ignore Guardbands", "Use Guardbands", "Equalize Obs to True"};
    // Radio buttons exclude one another among siblings of one parent, so this box and fra_Limits
    // keep the two choices independent.
    auto* useBox = Named(new QGroupBox, Utf8("fra_UseGuardbands"));
    auto* useColumn = new QVBoxLayout(useBox);
    for (int i = 0; i < 3; ++i) {
        opt_UseGuardbands[i] =
            Named(new QRadioButton(Utf8(uses[i])), Indexed("opt_UseGuardbands", i));
        useColumn->addWidget(opt_UseGuardbands[i]);
    }
    // Read once while the panel is built: the option captions keep this wording for the life of
    // the dialog.
    const bool twoSided = state().ToleranceTwoSided;
    const char* limits[] = {twoSided ? "Show Guardband Limits" : "Show Test Limit",
                            twoSided ? "Show Guardbands" : "Show Guardband"};
    auto* limitBox = Named(new QGroupBox, Utf8("fra_Limits"));
    auto* limitColumn = new QVBoxLayout(limitBox);
    for (int i = 0; i < 2; ++i) {
        opt_Limits[i] = Named(new QRadioButton(Utf8(limits[i])), Indexed("opt_Limits", i));
        limitColumn->addWidget(opt_Limits[i]);
    }
    grid->addWidget(useBox, 1, 0, 1, 2);
    grid->addWidget(limitBox, 1, 2, 1, 2);
    const char* multipliers[] = {"Upper Limit Multiplier", "Lower Limit Multiplier"};
    const char* kFactors[] = {"Upper k-Factor", "Lower k-Factor"};
    UpperGuardbandLabel = CaptionLabel(Utf8("UpperGuardbandLabel"), "Upper Guardband Limit");
    LowerGuardbandLabel = CaptionLabel(Utf8("LowerGuardbandLabel"), "Lower Guardband Limit");
    QLabel* limitLabels[] = {UpperGuardbandLabel, LowerGuardbandLabel};
    for (int i = 0; i < 2; ++i) {
        pnl_Multiplier[i] = ValuePanel(Indexed("pnl_Multiplier", i));
        pnl_kFactor[i] = ValuePanel(Indexed("pnl_kFactor", i));
        pnl_Limit[i] = ValuePanel(Indexed("pnl_Limit", i));
        // The upper side takes columns 0 and 1, the lower side columns 2 and 3, each as a caption
        // with its value to the right.
        grid->addWidget(CaptionLabel(Indexed("lbl_Multiplier", i), multipliers[i]), 2, i * 2);
        grid->addWidget(pnl_Multiplier[i], 2, i * 2 + 1);
        grid->addWidget(CaptionLabel(Indexed("lbl_kFactor", i), kFactors[i]), 3, i * 2);
        grid->addWidget(pnl_kFactor[i], 3, i * 2 + 1);
        grid->addWidget(limitLabels[i], 4, i * 2);
        grid->addWidget(pnl_Limit[i], 4, i * 2 + 1);
    }
    cmd_Update = Named(new QPushButton(Utf8("Guardband Worksheet")), Utf8("cmd_Update"));
    InstallButtonHover(cmd_Update);
    ResetButtonColorOverPanel(panel, cmd_Update);
    grid->addWidget(cmd_Update, 5, 0, 1, 4);
    return panel;
}

// ------------------------------------------------------------------------------- load

void ObservedPctWorksheet::Form_Load() {
    AnalysisState& s = state();
    s.OperationFailed = false;
    ui().setBusy(true);
    // This flag stays on while the worksheet is open, so each way of closing has to clear it: OK,
    // Cancel and the destructor do.
    s.WorksheetActive = true;
    SetControlFonts(this);
    // Filling the statistics boxes below raises textChanged; with this flag off, StatsDataChange
    // returns at once and does not store the shown text as an entry.
    StatsKeyTyped = false;
    // While this is set, choosing the observing parameter asks no question, empties nothing and
    // moves no focus, and the guardband options do not mark the inputs as edited.
    Loading = true;
    // These three are taken before anything below can change the analysis. The MTE's limit and %
    // need their own copies because StatsDataChange overwrites both state fields with the
    // observing parameter's values.
    LoadMTETotalErrorLimit = s.MTETotalErrorLimit;
    LoadMTEPctInTol = s.MTEPctInTol;
    LoadSUPctInTol = s.SUPctInTol;
    // The state before the load's own computations, which Cancel restores from. The later
    // snapshot_ serves to tell whether the user changed anything.
    opening_ = s;
    // Any held value other than 1 is taken as the current MTE.
    const int option = s.ObservingUnitOption == 1 ? 1 : 0;
    // Another instrument identified when it was chosen shows its identification again, in the
    // boxes it was typed in (a record without one leaves them out of view).
    EnterNewObsID = option == 1 && !(s.ObsManufacturer.empty() && s.ObsModelNumber.empty() &&
                                     s.ObsDescription.empty() && s.ObsParameterName.empty());
    ObservingUnitOption[option]->setChecked(true);
    // Called directly because the handler is connected to clicked, which setChecked does not emit.
    ObservingUnitOption_Click(option);
    // The limit and AOP boxes show what the observing option showed: the current MTE's with the
    // digits the main window shows, another instrument's AOP as held.
    if (option == 1) {
        ShowPlain(StatsData[1], 100 * s.ObsAOPInTol, s.ObsAOPInTol > 0);
    }
    ShowFormattedFigure(TruePctBox, s.SUPctInTol, s.SUPctInTolFormat);
    // The guardband options: as the main window computes, and the guardband limits shown.
    const bool include = ui().controlValue("chk_IncludeGuardbands") != 0;
    opt_UseGuardbands[include ? 1 : 0]->setChecked(true);
    // Needed when guardbands are included: checking button 1 in a new group toggles no other
    // button, so the handler of button 0, which stores this flag, does not run.
    s.IgnoreGuardbandsOption = !include;
    // This fires opt_Limits_Click, which draws the guardband texts from the state as it is before
    // the validation below; they are drawn again once that has run.
    opt_Limits[0]->setChecked(true);
    // The SU statistics of an analysis never prepared, as the worksheet's computations find them.
    bool prepared = true;
    if (s.SUDistribution.empty()) {
        // Cleared first, so that the flag read after the call tells the outcome of this validation
        // and not of an earlier one.
        s.OperationFailed = false;
        s.InputsChanged = true;
        s.AnalysisScope = "Both";
        ValidateAndPrepare(s);
        prepared = !s.OperationFailed;
    }
    // The observed % of the true % shown with the inputs as they stand, whatever was held: the
    // true %, the tolerances, the MTE or the guardbands may have changed since it was computed,
    // and a figure read from a file tells nothing of what it was computed from. None when no
    // observed % can be computed (the validation that failed said why once). Cancel gives back
    // the figure held before.
    HeldObservedPct = s.ObservedPctInTol;
    HeldObservedFormat = s.ObservedPctFormat;
    if (!prepared) {
        s.ObservedPctInTol = 0;
    }
    // When preparation failed, the refresh is skipped and the box is emptied. ShowObserved then
    // also clears observedCurrent_, so Compute still runs although NoChange is set below.
    ShowObserved(prepared && RefreshObservedPct(s, include, Observing()));
    // Records the true %, the observing values and the guardband multipliers behind the observed
    // %. If they are the same at OK, CommitObservedPct does not compute again. The boxes must be
    // filled by now, as the observing values are read from them.
    observedBasis_ = BasisNow(s.SUPctInTol);
    OffsetUnitsBox->setText(q(ObservingUnitsCaption(s)));
    ShowGuardbandTexts();
    // Taken after the load's computations, so that an observed % refreshed here does not count as
    // a change and make Cancel ask about keeping it.
    snapshot_ = s;
    NoChange = true;
    CmdCompute->setToolTip(QString());
    adjustSize();
    CentreOnScreen(this);
    // Cleared before the queued events run, so handlers they trigger treat what they get as the
    // user's input.
    Loading = false;
    ui().yieldEvents();
    ui().setBusy(false);
}

void ObservedPctWorksheet::ShowGuardbandTexts() {
    AnalysisState& s = state();
    const bool showLimits = opt_Limits[0]->isChecked();
    for (GuardSide side : {GuardSide::Upper, GuardSide::Lower}) {
        // The panel arrays hold the upper side at 0 and the lower at 1, and the enum value is used
        // directly as that index.
        const int i = static_cast<int>(side);
        // A tolerance without this side shows blank panels, which also removes texts left from an
        // earlier draw.
        if (!HasGuardSide(s, side)) {
            pnl_Multiplier[i]->clear();
            pnl_Limit[i]->clear();
            pnl_kFactor[i]->clear();
            continue;
        }
        pnl_Multiplier[i]->setText(q(ObservedMultiplierText(s, side)));
        pnl_Limit[i]->setText(q(ObservedGuardbandText(s, side, showLimits)));
    }
}

void ObservedPctWorksheet::opt_Limits_Click(int index) {
    const bool limits = index == 0; // the guardband limits, else their offsets from the mode
    UpperGuardbandLabel->setText(limits ? Utf8("Upper Guardband Limit") : Utf8("Upper Guardband"));
    LowerGuardbandLabel->setText(limits ? Utf8("Lower Guardband Limit") : Utf8("Lower Guardband"));
    // The toggled signal comes after the button has changed, so the isChecked test in there
    // already sees the new choice.
    ShowGuardbandTexts();
}

// ------------------------------------------------------------------------------- observing

void ObservedPctWorksheet::SetBoxShown(QLineEdit* box, QLabel* panel, bool shown, bool white) {
    box->setVisible(shown);
    // White marks a panel that takes an entry, grey one that just displays a value.
    applyBackColor(panel, white ? kWhite : kLightGrey);
    if (shown) {
        applyBackColor(box, kWhite);
    }
}

// Connected to clicked, so it runs again when the option already chosen is clicked: clicking
// "Other" twice asks about the ID data again and empties the statistics again.
void ObservedPctWorksheet::ObservingUnitOption_Click(int index) {
    AnalysisState& s = state();
    s.ObservingUnitOption = index;
    if (index == 0) {
        ShowCurrentMTE();
    } else {
        ShowOtherObserving();
    }
    // While EnterNewObsID is set, OkCommand stores the identification from these boxes, even when
    // they are hidden after a switch back to the current MTE. They must therefore follow the state
    // here, or OK would write the other instrument's texts over it.
    if (EnterNewObsID) {
        const std::string* ids[] = {&s.ObsManufacturer, &s.ObsModelNumber, &s.ObsDescription,
                                    &s.ObsParameterName};
        for (int i = 0; i < 4; ++i) {
            ObsID[i]->setText(q(*ids[i]));
        }
    }
    if (!Loading) {
        InputsEdited(); // the observed % shown was that of the other observing parameter
        StatsData[0]->setFocus(Qt::OtherFocusReason);
    }
}

void ObservedPctWorksheet::ShowCurrentMTE() {
    AnalysisState& s = state();
    // An entry for another observing parameter may have replaced these two; they are put back
    // before the calls below read the state.
    s.MTETotalErrorLimit = LoadMTETotalErrorLimit;
    s.MTEPctInTol = LoadMTEPctInTol;
    ObservingRecordAtLoad(s);
    const std::string* ids[] = {&s.ObsManufacturer, &s.ObsModelNumber, &s.ObsDescription,
                                &s.ObsParameterName};
    for (int i = 0; i < 4; ++i) {
        SetBoxShown(ObsID[i], ObsIDPanel[i], false, false);
        ObsIDPanel[i]->setText(q("  " + *ids[i]));
    }
    for (int i = 0; i < 2; ++i) {
        SetBoxShown(StatsData[i], StatsPanel[i], false, false);
    }
    const QString limit = q(CurrentMTELimitText(s));
    const QString pct = q(CurrentMTEPctText(s));
    // The hidden boxes are filled as well as the panels, because Observing and OkCommand read the
    // statistics from the boxes whichever parameter is chosen. The box holds the scaled limit:
    // with a scale of 1000, a limit of 0.005 is shown as 5, and OK divides by the scale to get
    // 0.005 back.
    ShowFigure(StatsData[0], s.MTETotalErrorLimit > 0 ? s.MTEOffsetScale * s.MTETotalErrorLimit : 0,
               limit);
    // The leading space is added to a real text alone, so a missing limit leaves the panel blank.
    StatsPanel[0]->setText(limit.isEmpty() ? limit : QLatin1Char(' ') + limit);
    ShowFigure(StatsData[1], LoadMTEPctInTol > 0 ? LoadMTEPctInTol : 0, pct);
    StatsPanel[1]->setText(pct.isEmpty() ? pct : QLatin1Char(' ') + pct);
}

void ObservedPctWorksheet::ShowOtherObserving() {
    AnalysisState& s = state();
    // On load the held record is shown as it stands. A click by the user starts a new parameter
    // instead, so its statistics begin empty.
    if (!Loading) {
        const int answer = MsgBox("Do you want to enter new ID data for the Observing Parameter?",
                                  msg::YesNo + msg::Question, "");
        // Answering No leaves the identification in the state untouched and keeps the four ID
        // boxes hidden.
        EnterNewObsID = answer == msg::Yes;
        if (EnterNewObsID) {
            s.ObsManufacturer.clear();
            s.ObsModelNumber.clear();
            s.ObsDescription.clear();
            s.ObsParameterName.clear();
        }
        StatsData[0]->clear();
        StatsData[1]->clear();
        // Emptying the boxes stores nothing, since StatsDataChange needs two typed numbers, so the
        // state is zeroed here. The lines at the end then find no figure above 0 and leave both
        // boxes empty.
        s.ObsToleranceOffset = 0;
        s.ObsAOPInTol = 0;
    }
    for (int i = 0; i < 4; ++i) {
        SetBoxShown(ObsID[i], ObsIDPanel[i], EnterNewObsID, EnterNewObsID);
        // Removes the current MTE's text, which the panel would otherwise still show where the box
        // is hidden.
        ObsIDPanel[i]->clear();
    }
    for (int i = 0; i < 2; ++i) {
        SetBoxShown(StatsData[i], StatsPanel[i], true, true);
        StatsPanel[i]->clear();
    }
    // The inverse of the division in StatsDataChange: the state holds the limit unscaled, the box
    // shows it times the offset scale.
    ShowPlain(StatsData[0], s.MTEOffsetScale * s.ObsToleranceOffset, s.ObsToleranceOffset > 0);
    if (s.ObsAOPInTol > 0) {
        // The state holds a fraction and the box a percentage: 0.5 is shown as 50. During the
        // load, Form_Load then replaces this text with the plain number.
        ShowFormattedFigure(StatsData[1], 100 * s.ObsAOPInTol, s.ObsPctFormat2);
    } else {
        StatsData[1]->clear();
    }
}

// ------------------------------------------------------------------------------- instance

ObservedPctWorksheet* ObservedPctWorksheetInstance() {
    return LoadWindowInstance<ObservedPctWorksheet>();
}

void ShowObservedPctWorksheet() {
    // exec runs the dialog modally, so the caller continues after the worksheet has closed and its
    // results are stored or undone.
    ObservedPctWorksheetInstance()->exec();
}

void UnloadObservedPctWorksheet() {
    // This path asks nothing about changes. When neither OK nor Cancel closed the worksheet, the
    // destructor gives the analysis back its MTE limit and %.
    UnloadWindowInstance<ObservedPctWorksheet>();
}

} // namespace vx
