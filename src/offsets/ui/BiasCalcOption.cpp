#include "offsets/ui/BiasCalcOption.h"

#include "engine/AnalysisState.h"
#include "files/core/NotesFile.h"
#include "frame/core/QtText.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/WindowInstance.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx {

namespace {

void FillUnitList(QComboBox* list) {
    list->clear();
    for (const std::string& units : kReliabilityIntervalUnits) {
        list->addItem(qs(units));
    }
    list->setCurrentIndex(0);
}

} // namespace

BiasCalcOption::BiasCalcOption() {
    setObjectName(QStringLiteral("BiasCalcOption"));
    setModal(true);
    buildMenu();
    buildControls();
    Form_Load();
}

void BiasCalcOption::buildMenu() {
    auto* menu = new QMenuBar(this);
    const char* captions[] = {"&OK", "&Cancel", "&Notes", "&Help"};
    for (int i = 1; i <= 4; ++i) {
        QAction* action = menu->addAction(QLatin1String(captions[i - 1]));
        action->setObjectName(QStringLiteral("mnu(%1)").arg(i));
        if (i == 2) {
            MarkAsCancel(action);
        } else if (i >= 3) {
            MarkAsLeavingEditAlone(action); // the notes and help, as the other windows' are
        }
        // The one gate: OK first ends the edit of the time box or units list as Tab would (a
        // refused text stops it); Cancel takes nothing typed, the notes and help leave the box
        // being typed in as it is.
        ConnectCommand(action, this, [this, i] { mnu_Click(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
}

// The reference panel holds everything the user sees: the heading, the three basis options,
// the elapsed time with its units, the interval and the probability. The interval units list
// and the first-focus box are not seen.
void BiasCalcOption::buildControls() {
    auto* pnl_Ref = Named(new QFrame(this), QStringLiteral("pnl_Ref"));
    pnl_Ref->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(pnl_Ref);
    txt_Focus = Named(new QLineEdit(pnl_Ref), QStringLiteral("txt_Focus"));
    txt_Focus->setGeometry(0, 0, 0, 0); // not in the layout: takes the first focus unseen
    txt_Focus->installEventFilter(this);
    grid->addWidget(
        HeadingPanel(QStringLiteral("pnl_RefHdr"),
                     QStringLiteral("  Estimate the % In-Tolerance at Time of Measurement")),
        0, 0, 1, 4);
    const char* captions[] = {"End of Period (EOP)", "Average Over Period (AOP)",
                              "Specific time elapsed since calibration"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        BiasOption[i] = Named(new QRadioButton(QLatin1String(captions[i])),
                              QStringLiteral("BiasOption(%1)").arg(i));
        group->addButton(BiasOption[i], i);
        grid->addWidget(BiasOption[i], 1 + i, 0, 1, 4);
        connect(BiasOption[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                BiasOption_Click(i);
            }
        });
    }
    auto* Panel3D3 = Named(new QFrame, QStringLiteral("Panel3D3"));
    Panel3D3->setFrameShape(QFrame::Panel);
    Panel3D3->setFrameShadow(QFrame::Sunken);
    auto* timeRow = new QHBoxLayout(Panel3D3);
    timeRow->setContentsMargins(4, 2, 4, 2);
    TimeBox = Named(new QLineEdit(Panel3D3), QStringLiteral("TimeBox"));
    TimeBox->setAlignment(Qt::AlignRight);
    timeRow->addWidget(TimeBox);
    TimeUnitsBox = Named(new QComboBox, QStringLiteral("TimeUnitsBox"));
    grid->addWidget(Panel3D3, 4, 1, 1, 2);
    grid->addWidget(TimeUnitsBox, 4, 3);
    grid->addWidget(CaptionLabel(QStringLiteral("Label2"), "Current Cal / Test Interval"), 5, 0, 1,
                    2);
    IntervalPanel = ValuePanel(QStringLiteral("IntervalPanel"));
    grid->addWidget(IntervalPanel, 5, 2, 1, 2);
    grid->addWidget(CaptionLabel(QStringLiteral("Label3"), "In-Tolerance Probability"), 6, 0, 1, 2);
    InTolPanel = ValuePanel(QStringLiteral("InTolPanel"));
    grid->addWidget(InTolPanel, 6, 2);
    grid->addWidget(CaptionLabel(QStringLiteral("Label4"), "%"), 6, 3);
    layout()->addWidget(pnl_Ref);

    IntervalUnitsBox = Named(new QComboBox(this), QStringLiteral("IntervalUnitsBox"));
    IntervalUnitsBox->hide();

    TimeBox->installEventFilter(this);
    TimeUnitsBox->installEventFilter(this);
    // The box's text changed by the user, by a key or an edit command (Undo, Cut, Paste or Delete
    // of its own menu), is recomputed: textEdited comes before the change. A key that changes no
    // text recomputes nothing.
    connect(TimeBox, &QLineEdit::textEdited, this, [this] { RecalcPending = true; });
    connect(TimeBox, &QLineEdit::textChanged, this, [this] { TimeBox_Change(true); });
    // Units the user chooses (from the drop-down, by a key or the wheel) recompute at once: the
    // probability shown is always the one of the time and units shown.
    connect(TimeUnitsBox, &QComboBox::activated, this, [this] { TimeUnitsBox_Exit(); });
    setTabOrder(txt_Focus, BiasOption[0]);
}

void BiasCalcOption::Form_Load() {
    AnalysisState& s = state();
    SetFormFontArial(this);
    if (s.AnalysisScope == "SU") {
        ParamIndex = 0;
        setWindowTitle(QStringLiteral("Subject Parameter % In-Tolerance Reference"));
        Kept.pctInTolAtLoad = s.SUPctInTol;
        PctInTolFormat = s.SUPctInTolFormat;
    } else {
        ParamIndex = 1;
        setWindowTitle(QStringLiteral("Measuring Parameter % In-Tolerance Reference"));
        Kept.pctInTolAtLoad = s.MTEPctInTol;
        PctInTolFormat = s.MTEPctInTolFormat;
    }
    const int p = ParamIndex;
    IntervalPanel->setText(
        qs(FormatNumber(s.RelInterval[p], s.RelIntervalFormat[p]) + " " + s.RelIntervalUnits[p]));
    FillUnitList(TimeUnitsBox);
    TimeBox->setEnabled(false);
    TimeUnitsBox->setEnabled(false);
    FillUnitList(IntervalUnitsBox);
    IntervalUnitsBox->setCurrentIndex(TimeUnitIndex(s.RelIntervalUnits[p]));
    Shown = NormalisedElapsedTime(s, p);
    TimeUnitsBox->setCurrentIndex(TimeUnitIndex(Shown.units));
    // The time with its figure kept: an OK with nothing typed stores the time held, not the
    // number its text rounds to.
    ShowFigure(TimeBox, Shown.time, qs(FormatNumber(Shown.time, s.ElapsedTimeFormat[p])));
    LastTimeUnits = Shown.units;
    adjustSize();
    CentreOnScreen(this);
}

void BiasCalcOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txt_Focus->setFocus(Qt::OtherFocusReason);
    // The first-focus step runs once the dialog is up, whether or not the window system
    // reports the focus.
    QTimer::singleShot(0, this, [this] { txt_Focus_GotFocus(); });
}

void BiasCalcOption::txt_Focus_GotFocus() {
    if (FirstFocusDone) {
        return;
    }
    FirstFocusDone = true;
    const AnalysisState& s = state();
    const int p = ParamIndex;
    BasisIndex = kNoBasis; // the selection below always acts
    const int stored = BasisIndexOf(s.RelPctSource[p]);
    if (stored != kNoBasis) {
        if (BiasOption[stored]->isChecked()) {
            BiasOption_Click(stored);
        } else {
            BiasOption[stored]->setChecked(true);
        }
    }
    Kept.elapsedTime = Shown.time;
    Kept.elapsedTimeFormat = s.ElapsedTimeFormat[p];
    Kept.pctSource = s.RelPctSource[p];
    txt_Focus->setFocusPolicy(Qt::NoFocus);
    if (txt_Focus->hasFocus()) {
        focusNextChild();
    }
}

void BiasCalcOption::BiasOption_Click(int index) {
    if (index == BasisIndex) {
        return;
    }
    BasisIndex = index;
    const AnalysisState& s = state();
    if (index == 2) {
        TimeBox->setEnabled(true);
        TimeUnitsBox->setEnabled(true);
        RecalcPending = true;
        TimeBox_Change();
        return;
    }
    TimeBox->setEnabled(false);
    TimeUnitsBox->setEnabled(false);
    showProbability(index == 0 ? s.RelEOP[ParamIndex] : s.RelAOP[ParamIndex]);
}

double BiasCalcOption::TimeUnitRatio() const {
    return ComputeTimeUnitRatio(TimeUnitsBox->currentIndex(), IntervalUnitsBox->currentIndex());
}

void BiasCalcOption::TimeBox_Change(bool typing) {
    if (!RecalcPending) {
        return;
    }
    RecalcPending = false;
    if (!IsTypedNumber(TimeBox)) {
        return; // a text that is no number yet computes nothing (its leave refuses it)
    }
    const double t = GetControlValue(TimeBox) * TimeUnitRatio();
    const std::optional<double> probability =
        ProbabilityAtElapsedTime(state(), ParamIndex, t, typing);
    // A model that gives nothing at a time being typed says so once the box is left (a digit
    // more may still give a probability); no model at all never says anything.
    UnsaidFailure = typing && !probability;
    showProbability(probability);
}

void BiasCalcOption::TimeUnitsBox_Exit() {
    const std::string shown = TimeUnitsBox->currentText().toStdString();
    if (shown == LastTimeUnits) {
        return;
    }
    LastTimeUnits = shown;
    RecalcPending = true;
    TimeBox_Change();
}

// The probability shown with the decimals of the parameter's format, the percentage OK stores
// kept beside it (StoredPct): OK takes that figure, never the number its text rounds to.
void BiasCalcOption::showProbability(std::optional<double> fraction) {
    if (!fraction) {
        InTolPanel->clear();
        return;
    }
    ShowFigure(InTolPanel, StoredPct(*fraction),
               qs(FormatNumber(100 * *fraction, ProbabilityDisplayMask(PctInTolFormat))));
}

bool BiasCalcOption::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    const Qt::FocusReason reason = type == QEvent::FocusIn || type == QEvent::FocusOut
                                       ? static_cast<QFocusEvent*>(event)->reason()
                                       : Qt::OtherFocusReason;
    if (watched == txt_Focus && type == QEvent::FocusIn) {
        txt_Focus_GotFocus();
    } else if (watched == TimeBox && type == QEvent::FocusIn) {
        // Not when the focus comes back from help, a message or a menu.
        if (entry::selectTextOnEntry(TimeBoxEntered, TimeBox, reason)) {
            TimeFocusText = TimeBox->text();
            InTolFocusText = InTolPanel->text();
            InTolFocusFigure = ShownFigure(InTolPanel);
        }
    } else if (watched == TimeBox && type == QEvent::FocusOut &&
               TimeBoxEntered.focusOut(TimeBox, reason)) {
        if (!InLeaveCheck) {
            InLeaveCheck = true;
            const bool unsaid = UnsaidFailure;
            if (!TimeBoxRefused() && unsaid) {
                RecalcPending = true; // the time typed, evaluated with its message
                TimeBox_Change();
            }
            InLeaveCheck = false;
        }
    } else if (watched == TimeUnitsBox && type == QEvent::FocusOut &&
               !entry::isFocusMoveOutsideWindow(static_cast<QFocusEvent*>(event)->reason())) {
        TimeUnitsBox_Exit();
    }
    return QDialog::eventFilter(watched, event);
}

bool BiasCalcOption::TimeBoxRefused() {
    RecalcPending = false;
    UnsaidFailure = false;
    if (!TypedNumberRefused(TimeBox, TimeFocusText, "Illegal Entry")) {
        return false;
    }
    if (InTolFocusFigure) {
        ShowFigure(InTolPanel, *InTolFocusFigure, InTolFocusText);
    } else {
        InTolPanel->setText(InTolFocusText);
    }
    return true;
}

void BiasCalcOption::mnu_Click(int index) {
    switch (index) {
    case 1:
        // Not from within the time box's own leave (its refusal message).
        if (!InLeaveCheck) {
            RunOK();
        }
        break;
    case 2:
        state().OperationFailed = true;
        unload();
        break;
    case 3:
        OpenNotesFile(state());
        break;
    case 4:
        ShowWindowHelp("BiasCalcOption");
        break;
    default:
        break;
    }
}

void BiasCalcOption::RunOK() {
    AnalysisState& s = state();
    BiasReferenceEntry entry;
    entry.elapsedTime = GetControlValue(TimeBox);
    entry.elapsedTimeFormat = FormatMaskFromText(TimeBox->text().toStdString());
    entry.elapsedTimeUnits = TimeUnitsBox->currentText().toStdString();
    entry.timeUnitRatio = TimeUnitRatio();
    entry.basisIndex = BasisIndex;
    entry.shownPct = GetControlValue(InTolPanel);
    entry.pctShown = !InTolPanel->text().isEmpty();
    StoreBiasReference(s, ParamIndex, entry, Kept);
    unload();
    if (s.CallingFormName == "Veltrax") {
        s.CallingFormName.clear();
        PressMainWindowButton("cmd_Form");
    }
}

void BiasCalcOption::unload() {
    if (Unloading) {
        return;
    }
    Unloading = true;
    ReleaseWindowInstance(this);
    done(QDialog::Accepted);
    deleteLater();
}

// The close box: Cancel.
void BiasCalcOption::closeEvent(QCloseEvent* event) {
    // The close box is the dialog's Cancel, through the one gate (which leaves what was typed
    // alone: nothing is stored).
    if (!Unloading && event->spontaneous() && !CommandMayRun(this, "mnu(2)", true)) {
        event->ignore();
        return;
    }
    if (!Unloading) {
        mnu_Click(2);
    }
    event->accept();
}

void BiasCalcOption::reject() {
    close();
}

BiasCalcOption* BiasCalcOptionInstance() {
    return LoadWindowInstance<BiasCalcOption>();
}

void ShowBiasCalcOption() {
    BiasCalcOptionInstance()->exec();
}

void UnloadBiasCalcOption() {
    UnloadWindowInstance<BiasCalcOption>();
}

} // namespace vx
