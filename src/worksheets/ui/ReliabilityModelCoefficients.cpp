// The reliability model worksheet: building, load and first activation, the model choice, the
// parameter switch, OK, Cancel, closing and the menus.
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include "engine/Reliability.h"
#include "files/core/NotesFile.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/ButtonHover.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "worksheets/plain/ReliabilityPlot.h"
#include "worksheets/plain/ReliabilityWorksheet.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vx {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The label is made without a parent; the layout of the panel it is added to takes it over, so the
// caller has to place it in one.
QLabel* LabelPanel(const QString& name, const QString& caption) {
    auto* label = Named(new QLabel(caption), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return label;
}

} // namespace

// Plot is built in the initialiser list because BuildPlotPanel sizes its label from Plot's image.
// Load comes last: it sets the radio buttons, the model list and the window size, so the panels
// must exist by then.
ReliabilityModelCoefficients::ReliabilityModelCoefficients()
    : S(state()), Plot(QSize(520, 300), 0x000000) {
    setObjectName(QStringLiteral("ReliabilityModelCoefficients"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    auto* header = Named(new QLabel(QStringLiteral("Select a Reliability Model, Enter an "
                                                   "Interval, Select Units and Enter "
                                                   "Probabilities or Coefficients")),
                         QStringLiteral("pnl_Header"));
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    root->addWidget(header);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildParameterPanel());
    left->addWidget(BuildModelPanel());
    left->addWidget(BuildProbabilityPanel());
    left->addWidget(BuildCoefficientPanel());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(BuildPlotPanel(), 1);
    root->addLayout(columns);
    // Needs the root layout in place, since the menu bar is attached through layout().
    BuildMenus();
    ConnectEntries();
    SetFormFontArial(this);
    Load();
}

// After OK or Cancel the instance has been released before this runs; the call here covers a
// window that is deleted without going through either.
ReliabilityModelCoefficients::~ReliabilityModelCoefficients() {
    ReleaseWindowInstance(this);
}

QWidget* ReliabilityModelCoefficients::BuildParameterPanel() {
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    optParameter0 = Named(new QRadioButton(QStringLiteral("  &Subject parameter")),
                          QStringLiteral("optParameter(0)"));
    optParameter1 = Named(new QRadioButton(QStringLiteral("  &Measuring parameter")),
                          QStringLiteral("optParameter(1)"));
    row->addWidget(optParameter0);
    row->addWidget(optParameter1);
    // toggled fires both for the button that goes on and for the one that goes off, so the off
    // signal is dropped. It also fires when code checks a button, which is why optParameter_Click
    // has to filter calls made by SelectParameterOption.
    connect(optParameter0, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            optParameter_Click(0);
        }
    });
    connect(optParameter1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            optParameter_Click(1);
        }
    });
    return panel;
}

QWidget* ReliabilityModelCoefficients::BuildModelPanel() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->addWidget(LabelPanel(QStringLiteral("Panel3D3"), QStringLiteral("Reliability Model")), 0,
                    0);
    ReliabilityModelID = ValuePanel(QStringLiteral("ReliabilityModelID"));
    cbo_RModels = Named(new QComboBox(ReliabilityModelID), QStringLiteral("cbo_RModels"));
    // The name table is used from 1 to 8 while list rows start at 0, so model 3 sits at row 2.
    // Load, ModelChosen and the parameter switch depend on this offset of one and on the rows
    // staying in table order.
    for (int m = 1; m <= 8; ++m) {
        cbo_RModels->addItem(Q(kReliabilityModelNames[m]));
    }
    // Adding the first item to an empty QComboBox selects it. Row -1 undoes that, so no model
    // appears chosen until Load sets the row from the analysis.
    cbo_RModels->setCurrentIndex(-1);
    auto* holder = new QHBoxLayout(ReliabilityModelID);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(cbo_RModels);
    HoldPanelHeightFor(ReliabilityModelID, cbo_RModels);
    grid->addWidget(ReliabilityModelID, 0, 1, 1, 2);
    grid->addWidget(LabelPanel(QStringLiteral("Panel3D1"), QStringLiteral("Reliability Function")),
                    1, 0);
    ReliabilityModelCaption = ValuePanel(QStringLiteral("ReliabilityModelCaption"));
    ReliabilityModelCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QStringList formulas;
    // The captions of all models are collected, not just the current one, because ModelChosen can
    // switch to any of them while the window is open.
    for (const std::string& formula : kReliabilityFormulaCaptions) {
        formulas << Q(formula);
    }
    HoldWidthForTexts(ReliabilityModelCaption, formulas);
    grid->addWidget(ReliabilityModelCaption, 1, 1, 1, 2);
    grid->addWidget(
        LabelPanel(QStringLiteral("Panel3D2"), QStringLiteral("Cal / Test Interval ( t )")), 2, 0);
    CalibrationIntervalBox = EntryBoxIn(ValuePanel(QStringLiteral("CalibrationIntervalPanel")),
                                        QStringLiteral("CalibrationIntervalBox"));
    grid->addWidget(CalibrationIntervalBox->parentWidget(), 2, 1);
    IntervalUnitsBox = Named(new QComboBox, QStringLiteral("IntervalUnitsBox"));
    grid->addWidget(IntervalUnitsBox, 2, 2);
    return panel;
}

QWidget* ReliabilityModelCoefficients::BuildProbabilityPanel() {
    auto* panel = Named(new QFrame, QStringLiteral("pnl_ReliabilityData"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(HeadingPanel(QStringLiteral("pnl_ReliabilityDataHdr"),
                                 QStringLiteral("  In-Tolerance Probabilities")),
                    0, 0, 1, 3);
    const char* names[] = {"BOP", "AOP", "EOP"};
    const char* captions[] = {"Beginning of Period", "Average over Period", "End of Period"};
    // These are pointers to the member pointers, so the loop below fills the members themselves.
    // Each prefix gives three object names: for i = 0 they are BOPLabel, BOPPanel and BOPBox, and
    // the percent sign beside that box is Label5.
    std::array<QLabel**, 3> labels{&BOPLabel, &AOPLabel, &EOPLabel};
    std::array<QLineEdit**, 3> boxes{&BOPBox, &AOPBox, &EOPBox};
    for (int i = 0; i < 3; ++i) {
        const QString n = QLatin1String(names[i]);
        *labels[i] = Named(new QLabel(QLatin1String(captions[i])), n + QStringLiteral("Label"));
        *boxes[i] = EntryBoxIn(ValuePanel(n + QStringLiteral("Panel")), n + QStringLiteral("Box"));
        grid->addWidget(*labels[i], i + 1, 0);
        grid->addWidget((*boxes[i])->parentWidget(), i + 1, 1);
        grid->addWidget(
            Named(new QLabel(QStringLiteral("%")), QStringLiteral("Label%1").arg(5 + i)), i + 1, 2);
    }
    Compute =
        Named(new QPushButton(QStringLiteral("Compute Coefficients")), QStringLiteral("Compute"));
    grid->addWidget(Compute, 4, 0, 1, 3);
    InstallButtonHover(Compute);
    ResetButtonColorOverPanel(panel, Compute);
    // ModelChosen clicks this button from code when the inputs are complete, so that computation
    // takes the same route as a user's click.
    ConnectCommand(Compute, this, [this] { Compute_Click(); });
    return panel;
}

QWidget* ReliabilityModelCoefficients::BuildCoefficientPanel() {
    auto* panel = Named(new QFrame, QStringLiteral("pnl_Coefficients"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(HeadingPanel(QStringLiteral("pnl_CoefficientsHdr"),
                                 QStringLiteral("  Reliability Model Coefficients")),
                    0, 0, 1, 2);
    const char* captions[] = {"a =", "b =", "c ="};
    // Array positions start at 0 but object names at 1: thetaBox[0] is named theta1Box and carries
    // the caption "a =".
    for (int i = 0; i < 3; ++i) {
        thetaLabel[i] = Named(new QLabel(QLatin1String(captions[i])),
                              QStringLiteral("theta%1Label").arg(i + 1));
        thetaBox[i] = EntryBoxIn(ValuePanel(QStringLiteral("theta%1Panel").arg(i + 1)),
                                 QStringLiteral("theta%1Box").arg(i + 1));
        grid->addWidget(thetaLabel[i], i + 1, 0);
        grid->addWidget(thetaBox[i]->parentWidget(), i + 1, 1);
    }
    cmdComputePct = Named(new QPushButton(QStringLiteral("Compute % In-Tolerance")),
                          QStringLiteral("cmdComputePct"));
    grid->addWidget(cmdComputePct, 4, 0, 1, 2);
    InstallButtonHover(cmdComputePct);
    ResetButtonColorOverPanel(panel, cmdComputePct);
    ConnectCommand(cmdComputePct, this, [this] { cmdComputePct_Click(); });
    return panel;
}

QWidget* ReliabilityModelCoefficients::BuildPlotPanel() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* plotPanel = Named(new QFrame, QStringLiteral("pnl_RPlot"));
    plotPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* plotLayout = new QVBoxLayout(plotPanel);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    pic_RPlot = Named(new QLabel, QStringLiteral("pic_RPlot"));
    // Fixed to the image's own size, so the picture is neither scaled nor cropped when the
    // window's layout changes.
    pic_RPlot->setFixedSize(Plot.image().size());
    plotLayout->addWidget(pic_RPlot);
    column->addWidget(plotPanel);
    column->addWidget(
        HeadingPanel(QStringLiteral("xTitle"), QStringLiteral("Time Since Test or Calibration")));
    auto* data = Named(new QFrame, QStringLiteral("pnl_RPlotData"));
    auto* row = new QHBoxLayout(data);
    const char* captions[] = {"Time ( t )", "Reliability", "Plot Limit"};
    for (int i = 0; i < 3; ++i) {
        row->addWidget(Named(new QLabel(QLatin1String(captions[i])),
                             QStringLiteral("pnl_RPlotLabel(%1)").arg(i)));
        txt_RPlotData[i] = Named(new QLineEdit, QStringLiteral("txt_RPlotData(%1)").arg(i));
        txt_RPlotData[i]->setAlignment(Qt::AlignRight);
        row->addWidget(txt_RPlotData[i]);
    }
    column->addWidget(data);
    column->addStretch(1);
    // Gives the label its picture before any curve has been computed.
    ShowPlot();
    return panel;
}

void ReliabilityModelCoefficients::BuildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    const char* exits[] = {"&OK", "&Cancel"};
    // The loop index is also the argument of mnu_Exit_Click, where 0 means OK and anything else
    // Cancel, so the order of the captions matters.
    for (int i = 0; i < 2; ++i) {
        QAction* a = bar->addAction(QLatin1String(exits[i]));
        a->setObjectName(QStringLiteral("mnu_Exit(%1)").arg(i));
        if (i == 1) {
            MarkAsCancel(a);
        }
        // Through the one gate: OK first ends the focused box's edit, Cancel takes nothing.
        ConnectCommand(a, this, [this, i] { mnu_Exit_Click(i); });
    }
    QMenu* run = AddRunMenu(bar, "&Exteranal Application");
    run->menuAction()->setObjectName(QStringLiteral("mnu_RunExternal"));
    QAction* notes = bar->addAction(QStringLiteral("&Notes"));
    notes->setObjectName(QStringLiteral("mnu_Notes"));
    ConnectCommand(notes, this, [this] { OpenNotesFile(S); });
    QAction* help = bar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    ConnectCommand(help, this, [] { ShowWindowHelp("ReliabilityModelCoefficients"); });
}

// ------------------------------------------------------------------ load and activation

void ReliabilityModelCoefficients::Load() {
    // Stays set after Load returns, until FirstActivation clears it. Meanwhile optParameter_Click
    // and ModelChosen return at once, so setting the controls here changes nothing in the
    // analysis, and showEvent takes the flag as the sign that the first activation is still due.
    W.SuppressEvents = true;
    // Any stored value other than 1 becomes 0, which keeps ShownParameter usable as an index into
    // the per-parameter arrays of S.
    W.ShownParameter = S.ReliabilityParameter == 1 ? 1 : 0;
    W.Initializing = true;
    W.FormulaCaption.clear();
    W.PlotSpan = 0;
    SelectParameterOption(W.ShownParameter);
    SetCaptionFor(W.ShownParameter);
    // Kept before anything here can write to the analysis; RunCancel puts these records back. A
    // parameter switch does not keep them afresh, so they remain those of the opening.
    KeepReliabilityRecords(S, W);
    LoadParameterModel();
    // Model number 0 gives row -1, which leaves the list without a selection.
    cbo_RModels->setCurrentIndex(W.ModelNumber - 1);
    adjustSize();
    CentreOnScreen(this);
    TakeDisplaySnapshot();
}

// The instance can be loaded well before it is shown, so the work that needs a visible window
// waits for the first show. Activated keeps later shows from repeating it.
void ReliabilityModelCoefficients::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (W.SuppressEvents && !Activated) {
        Activated = true;
        FirstActivation();
    }
}

void ReliabilityModelCoefficients::FirstActivation() {
    const int p = W.ShownParameter;
    // Must be cleared before ModelChosen, which otherwise returns without doing anything.
    W.SuppressEvents = false;
    ModelChosen();
    TakeDisplaySnapshot();
    ui().yieldEvents();
    W.PlotReliability = GetControlValue(EOPBox);
    W.KeyTyped = false;
    // ModelChosen may have clicked Compute, so the plot time is set to the stored interval again
    // before the plot data are computed.
    SetPlotTimeToInterval(W, S.RelInterval[p], S.RelIntervalFormat[p]);
    W.LastPlotTime = W.PlotTime;
    // Read again although LoadParameterModel already did so: ModelChosen may since have cleared or
    // recomputed the coefficients. The stored ones occupy positions 1 to 3.
    W.PlotA = S.RelCoefficients[p][1];
    W.PlotB = S.RelCoefficients[p][2];
    W.PlotC = S.RelCoefficients[p][3];
    ComputePlotData(S, W);
    ui().yieldEvents();
    W.LastPlotSpan = W.PlotSpan;
    ShowModelValues();
    // The snapshot of the window as it now stands (the coefficients shown after a blank): an
    // opening closed with nothing typed is no change.
    TakeDisplaySnapshot();
    W.Initializing = false;
    cbo_RModels->setFocus();
}

// Shared by Load and the parameter switch. It takes the model, interval and coefficients of
// ShownParameter from S into W, so ShownParameter must be set first. It leaves the model list
// alone; both callers set its row from W.ModelNumber afterwards.
void ReliabilityModelCoefficients::LoadParameterModel() {
    const int p = W.ShownParameter;
    SelectParameterOption(p);
    // Index 0 is the subject parameter and 1 the measuring one, here and in the arrays of S.
    W.ShownPctFormat = p == 0 ? S.SUPctInTolFormat : S.MTEPctInTolFormat;
    CoefficientsTyped = false;
    W.ModelNumber = S.RelModelIndex[p];
    SetPlotTimeToInterval(W, S.RelInterval[p], S.RelIntervalFormat[p]);
    W.PlotA = S.RelCoefficients[p][1];
    W.PlotB = S.RelCoefficients[p][2];
    W.PlotC = S.RelCoefficients[p][3];
    ComputePlotData(S, W);
}

void ReliabilityModelCoefficients::SetCaptionFor(int parameter) {
    setWindowTitle(parameter == 1
                       ? QStringLiteral("Measuring Parameter Reliability Model Worksheet")
                       : QStringLiteral("Subject Parameter Reliability Model Worksheet"));
}

// Checking a button that was off emits toggled and so reaches optParameter_Click. Callers either
// set SuppressEvents or have already made ShownParameter equal to the argument, and both make that
// handler return.
void ReliabilityModelCoefficients::SelectParameterOption(int parameter) {
    (parameter == 1 ? optParameter1 : optParameter0)->setChecked(true);
}

// ------------------------------------------------------------------ model and parameter

void ReliabilityModelCoefficients::ModelChosen() {
    // Load sets the list's row under this flag; FirstActivation and the parameter switch then call
    // this method themselves once the flag is cleared.
    if (W.SuppressEvents) {
        return;
    }
    const int p = W.ShownParameter;
    // No selection is row -1 and gives model 0, which skips the block below and leaves the stored
    // name and the formula caption as they were. Row 2 gives model 3.
    W.ModelNumber = cbo_RModels->currentIndex() + 1;
    if (W.ModelNumber >= 1 && W.ModelNumber <= 8) {
        const std::string& name = kReliabilityModelNames[W.ModelNumber];
        // Coefficients belong to one model, so a different name clears them. Choosing the stored
        // model again, as happens on opening or on a parameter switch, keeps them.
        if (S.RelModelName[p] != name) {
            ClearCoefficients();
        }
        // Written straight into the analysis, before any OK. Cancel therefore has to restore the
        // kept records even if the user typed nothing.
        S.RelModelName[p] = name;
        W.FormulaCaption = kReliabilityFormulaCaptions[W.ModelNumber];
    }
    ShowModelValues();
    W.PlotReliability = -10;
    // Going through click() means that a disabled button computes nothing.
    if (InputsComplete()) {
        Compute->click();
    }
}

// Code that checks a radio button also arrives here, as does a signal for the parameter already
// shown; neither is a switch.
void ReliabilityModelCoefficients::optParameter_Click(int index) {
    if (W.SuppressEvents || index == W.ShownParameter) {
        return;
    }
    // Cleared first so that a change found earlier does not by itself raise the question for the
    // parameter now being left.
    W.ChangesMade = false;
    DetectWorksheetChanges();
    if (W.ChangesMade) {
        const std::string which = W.ShownParameter == 0 ? "subject parameter reliability model?"
                                                        : "measuring parameter reliability model?";
        const int answer = ui().messageBox("Do you want to implement changes made to the " + which,
                                           msg::YesNoCancel | msg::Question, "Save Changes?");
        if (answer == msg::Yes) {
            // Runs while ShownParameter and the list still belong to the parameter being left;
            // after the lines below, the values would go to the other one.
            CommitReliabilityModel(S, W, cbo_RModels->currentIndex(),
                                   cbo_RModels->currentText().toStdString());
        } else if (answer == msg::No) {
            RevertToSnapshot(S, W);
        } else {
            // The click has already moved the radio button, so staying means checking the former
            // one again. Nothing else has been altered at this point, and the typed values remain.
            W.SuppressEvents = true;
            SelectParameterOption(W.ShownParameter);
            W.SuppressEvents = false;
            return;
        }
    }
    // Has to change before LoadParameterModel, which reads everything by this index.
    W.ShownParameter = index;
    SetCaptionFor(index);
    Plot.Clear();
    ShowPlot();
    W.PlotSpan = 0;
    W.Initializing = true;
    LoadParameterModel();
    // The row is set silently and ModelChosen is then called directly, so it runs even when both
    // parameters use the same model and the row does not change.
    W.SuppressEvents = true;
    cbo_RModels->setCurrentIndex(W.ModelNumber - 1);
    W.SuppressEvents = false;
    ModelChosen();
    // Becomes the baseline for the newly shown parameter, so the next question concerns edits made
    // from here on.
    TakeDisplaySnapshot();
    W.Initializing = false;
}

// ------------------------------------------------------------------ OK, Cancel, closing

// Run under the command gate (the menu items through ConnectCommand, the close box through
// CommandMayRun): OK finds the focused box's edit ended.
void ReliabilityModelCoefficients::mnu_Exit_Click(int index) {
    if (index == 0) {
        RunOK();
    } else {
        // Cancel takes nothing typed; a refused box is put back and Cancel goes on.
        FocusedEntryRefused();
        RunCancel();
    }
}

// Reached from the OK menu item and from RunCancel when the user chooses to retain the changes. It
// closes the window itself, so a caller must not go on to restore records afterwards.
void ReliabilityModelCoefficients::RunOK() {
    // Looked for before the commit, so that DataChanged reflects what the user altered in the
    // window.
    DetectWorksheetChanges();
    CommitReliabilityModel(S, W, cbo_RModels->currentIndex(),
                           cbo_RModels->currentText().toStdString());
    if (W.ChangesMade) {
        S.DataChanged = true;
    }
    // Compared with the value kept in W: if 95 was kept and the analysis now holds 90, the results
    // are marked stale. An equal value leaves an earlier mark in place.
    if (S.MTEPctInTol != W.KeptMTEPctInTol) {
        S.ResultsStale = true;
    }
    // Stays null for a caller name other than the two below, and then no button is clicked. The
    // same holds if the opener has no child button of the expected name.
    QWidget* opener = nullptr;
    if (S.CallingFormName == "Veltrax") {
        opener = mainWindowWidget();
    } else if (S.CallingFormName == "OffsetCalc") {
        opener = windowWidget("OffsetCalc");
    }
    if (opener != nullptr) {
        if (auto* button = opener->findChild<QAbstractButton*>(QStringLiteral("cmd_Form"))) {
            button->click();
        }
    }
    // Cleared after the click, so whatever the opener's button runs can still read who opened this
    // worksheet.
    S.CallingFormName.clear();
    ui().unloadWindow("form_RunExternal");
    // From here on closeEvent accepts at once and reject does nothing, so the exit cannot run a
    // second time or ask about changes again.
    Closing = true;
    // Released now instead of waiting for the destructor, which runs only when the deferred
    // deletion below is processed.
    ReleaseWindowInstance(this);
    done(QDialog::Accepted);
    // Deferred because this code is called from a menu action or close event of the window itself;
    // deleting it directly would destroy objects still in use on the call stack.
    deleteLater();
}

// Returns true when the window is closing, whether the changes were kept or dropped, and false
// when the user chose to stay. closeEvent uses the result to accept or ignore the close.
bool ReliabilityModelCoefficients::RunCancel() {
    DetectWorksheetChanges();
    if (W.ChangesMade) {
        const int answer = ui().messageBox("Do you want to retain changes?",
                                           msg::YesNoCancel | msg::Question, "Changes Made");
        if (answer == msg::Yes) {
            RunOK();
            W.CancelClose = false;
            return true;
        }
        // Anything but Yes or No counts as staying: the analysis and the window are left as they
        // are, and CancelClose records it.
        if (answer != msg::No) {
            W.CancelClose = true;
            return false;
        }
    }
    W.CancelClose = false;
    // Puts back the records Load kept, not those of the last parameter switch. It runs even when
    // no change was detected, since ModelChosen writes to the analysis directly.
    RestoreReliabilityRecords(S, W);
    ui().unloadWindow("form_RunExternal");
    Closing = true;
    ReleaseWindowInstance(this);
    done(QDialog::Rejected);
    deleteLater();
    return true;
}

void ReliabilityModelCoefficients::closeEvent(QCloseEvent* event) {
    if (Closing) {
        event->accept();
        return;
    }
    // The close box asks the one gate once: it ends the edit of the focused box, as Tab would; a
    // refused text keeps the window open.
    if (event->spontaneous() && !CommandMayRun(this, "Form_QueryUnload")) {
        event->ignore();
        return;
    }
    if (RunCancel()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// QDialog calls this for Escape. The base method is not called, because RunCancel ends the dialog
// through done(); if the user chooses to stay, the window simply remains open.
void ReliabilityModelCoefficients::reject() {
    if (!Closing) {
        RunCancel();
    }
}

// ------------------------------------------------------------------ the instance

ReliabilityModelCoefficients* ReliabilityModelCoefficientsInstance() {
    return LoadWindowInstance<ReliabilityModelCoefficients>();
}

// exec() shows the window, which triggers the first activation, and returns once RunOK or
// RunCancel has called done().
void ShowReliabilityModelCoefficients() {
    ReliabilityModelCoefficientsInstance()->exec();
}

void UnloadReliabilityModelCoefficients() {
    UnloadWindowInstance<ReliabilityModelCoefficients>();
}

} // namespace vx
