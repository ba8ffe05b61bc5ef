/*
 * Runs the baseline window, of which one at most is current: the user edits a working copy of the
 * analysis baseline and has its risks computed, and may copy it to or from the default baseline.
 * Leaving an entry box reads its text into the working copy, and the commands repeat that reading
 * for the four entries before they use them. Risks count as valid just for the entries they were
 * computed from, so OK and the copy to the defaults compute again when something changed. OK
 * writes the working copy to the shared analysis state, while Cancel puts back the copy of the
 * state taken at loading.
 */
#include "mainwindow/ui/BaselineAnalysis.h"

#include "engine/ArithmeticFault.h"
#include "engine/BaselineRisks.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/SettingsFile.h"
#include "frame/core/PreferredApps.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

using entry::q;

namespace {

// Set by BaselineAnalysisInstance once construction has finished. Cleared as soon as a window
// starts to unload, although its deletion may come later, so a new window can be opened in
// between.
BaselineAnalysis* instance = nullptr;

// Empty until SetBaselineRiskRoutine is called; the computation then falls back on
// ComputeBaselineRisk. Being a local static, it is built on first use and does not depend on the
// order in which source files are initialised.
BaselineRiskRoutine& riskRoutine() {
    static BaselineRiskRoutine routine;
    return routine;
}

// These captions are data as well as text: the option panel is compared with kConsumerOption to
// find the convention it stands for, so each place has to use the constants.
constexpr const char* kConsumerOption = "Consumer Option";
constexpr const char* kProducerOption = "Producer Option";
constexpr const char* kRatioLeftMask = "###,##0.00";
constexpr const char* kRatioRightMask = "#,##0.00";
constexpr const char* kPctMask = "##0.0000";
constexpr const char* kComputeCaption = "Compute Baseline &Risks";

// A baseline entry shown with the window's mask and at least the decimals it was typed with.
QString EntryText(double value, const char* mask, const std::string& typedFormat) {
    return q(FormatNumber(value, BaselineEntryMask(value, mask, typedFormat)));
}

// Returns the pointer with its own type, so that a widget can be created, named and assigned to a
// typed member in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A raised heading panel.
QLabel* heading(const char* name, const char* caption) {
    auto* label = named(new QLabel(QLatin1String(caption)), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* caption(const char* name, const char* text) {
    return named(new QLabel(QLatin1String(text)), name);
}

// A sunken panel that may hold a text box: at least as large as its caption and, when it holds
// a box, as the box and its margins need, at every font size (a label alone would size itself
// by its caption and cut the box's digits at the bottom).
class BorderPanel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override {
        // expandedTo takes the larger width and the larger height separately: a caption of 40 x 16
        // and a box layout of 30 x 28 give 40 x 28. Panels without a box have no layout and keep
        // the label's own size.
        return layout() ? QLabel::sizeHint().expandedTo(layout()->totalSizeHint())
                        : QLabel::sizeHint();
    }
    QSize minimumSizeHint() const override {
        // The minimum needs the same correction, or a tight layout could still squeeze the panel
        // below the height of its box.
        return layout() ? QLabel::minimumSizeHint().expandedTo(layout()->totalMinimumSize())
                        : QLabel::minimumSizeHint();
    }
};

// A sunken panel whose caption shows where its box is hidden.
QLabel* borderPanel(const char* name) {
    auto* panel = named(new BorderPanel, name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// A text box placed in its border panel.
QLineEdit* boxIn(QLabel* panel, const char* name) {
    // Passing the panel as parent installs the layout on it, which is what makes layout() non-null
    // in BorderPanel's size hints. The panel's own caption stays behind the box and comes into
    // view when the box is hidden.
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* box = named(new QLineEdit(panel), name);
    box->setAlignment(Qt::AlignRight);
    layout->addWidget(box);
    return box;
}

// A display box: what is typed is discarded.
QLineEdit* displayBoxIn(QLabel* panel, const char* name) {
    QLineEdit* box = boxIn(panel, name);
    // A read-only box still takes the focus and receives key presses, and the default boxes rely
    // on that to answer typing with a message.
    box->setReadOnly(true);
    return box;
}

QFrame* group(const char* name) {
    auto* frame = named(new QFrame, name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// A small command button ("..."): three wide letters across, or its caption and the button's
// margins when those need more, at every font size. The style's minimum width of a command
// button (80 pixels in some styles) is no part of what its caption needs.
class SmallButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override {
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // With "MMM" 30 pixels wide, a caption of 9 and margin and frame of 6 and 2, the caption
        // needs 9 + 2 x 8 = 25, so the width is 30; a caption of 20 needs 36 and gets it.
        const int width = std::max(fontMetrics().horizontalAdvance(QStringLiteral("MMM")),
                                   fontMetrics().horizontalAdvance(text()) + 2 * (margin + frame));
        return {width, QPushButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QPushButton* smallButton(const char* name, const char* text, const char* tip) {
    auto* button = named(new SmallButton(QLatin1String(text)), name);
    button->setToolTip(QLatin1String(tip));
    // Keeps the button at its size hint, so that spare width in a row goes to its neighbour.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// ------------------------------------------------------------------------------- controls

BaselineAnalysis::BaselineAnalysis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BaselineAnalysis"));
    setWindowTitle(QStringLiteral("Risk Baseline Analysis"));
    setModal(false);
    // The controls have to exist before Form_Load, which writes to nearly all of them.
    buildControls();
    Form_Load();
}

BaselineAnalysis::~BaselineAnalysis() {
    // A window that was unloaded earlier is deleted later, perhaps after a new one has taken its
    // place. The comparison keeps that late deletion from clearing the pointer and the loaded flag
    // of the new window.
    if (instance == this) {
        instance = nullptr;
        state().BaselineFormLoaded = false;
    }
}

void BaselineAnalysis::buildControls() {
    QMenuBar* menuBar = buildMenus();

    // A scale that is zero or negative counts as not set and becomes 1.
    const double scaleX = state().ScreenScaleX > 0 ? state().ScreenScaleX : 1.0;
    const double scaleY = state().ScreenScaleY > 0 ? state().ScreenScaleY : 1.0;
    // Both divisions are exact whole numbers, 389 and 441, taken before the scale is applied. A
    // scale of 1.25 gives 486.25 and 551.25, cut to 486 x 551 pixels.
    const QSize panelSize(int(4668 / 12 * scaleX), int(5292 / 12 * scaleY));

    buildAnalysisBaseline(panelSize);
    buildDefaultBaseline(panelSize);

    // ---- controls the user never sees
    cmd_OK = named(new QPushButton(QStringLiteral("OK"), this), "cmd_OK");
    cmd_OK->hide();
    Lbl_TextHeight = named(new QLabel(QStringLiteral("Text Height"), this), "Lbl_TextHeight");
    Lbl_TextHeight->hide();

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(Panel3D1);
    body->addWidget(Panel3D2);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    // Giving the dialog a layout that holds both panels also makes the panels and everything in
    // them children of the dialog. The search for buttons and the scaling further down work on the
    // dialog's children, so they must come after this.
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addLayout(body);
    // The dialog keeps to its size hint and cannot be resized by hand, so it grows and shrinks
    // with the default panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in a box must not press a button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // In a dialog a push button is auto-default unless told otherwise, and Enter in a line
        // edit would then press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The signals are live from here on, so setting an option while the window loads does reach
    // its handler; WindowLoading_ makes the handler return at once.
    connectControls();
    ScaleFormControls(this);

    // The menu bar's "&Run" and "Compute Baseline &Risks" share Alt+R, which would go to each in
    // turn: the menu bar has it, as its commands have theirs (GiveMenuCommandsKeyPriority); the
    // button keeps its caption and its click.
    ComputeBaselineResults->setShortcut(QKeySequence());
    // The search is recursive and so reaches the Select submenu inside the Run menu too.
    for (QMenu* menu : menuBar->findChildren<QMenu*>()) {
        LetAccessKeysPassDisabledItems(menu);
    }
}

// The menu bar: OK, Cancel, Plot, Show Defaults, Run (with its Select submenu) and Help.
QMenuBar* BaselineAnalysis::buildMenus() {
    auto* menuBar = new QMenuBar(this);
    const char* exits[] = {"&OK", "&Cancel"};
    // The loop index becomes both the number in the item's name and the argument of
    // mnu_Exit_Click: 0 is OK, 1 is Cancel. The lambda must capture i by value, as the loop is
    // long over when the item is chosen.
    for (int i = 0; i < 2; ++i) {
        QAction* a = menuBar->addAction(QLatin1String(exits[i]));
        a->setObjectName(QStringLiteral("mnu_Exit(%1)").arg(i));
        // Through the command gate: OK first ends the edit of the focused box, as Tab would;
        // Cancel, known by its mark, takes nothing typed.
        if (i == 1) {
            MarkAsCancel(a);
        }
        ConnectCommand(a, this, [this, i] { mnu_Exit_Click(i); });
    }
    mnu_Plot = menuBar->addAction(QStringLiteral("&Plot"));
    mnu_Plot->setObjectName(QStringLiteral("mnu_Plot"));
    ConnectCommand(mnu_Plot, this, [this] { mnu_Plot_Click(); });
    mnu_ShowDefaults = menuBar->addAction(QStringLiteral("Show &Defaults"));
    mnu_ShowDefaults->setObjectName(QStringLiteral("mnu_ShowDefaults"));
    ConnectCommand(mnu_ShowDefaults, this, [this] { mnu_ShowDefaults_Click(); });

    QMenu* runMenu = menuBar->addMenu(QStringLiteral("&Run"));
    // The menu and the action that stands for it on the bar share one name, so a search by name
    // finds either kind of object.
    runMenu->setObjectName(QStringLiteral("mnu_Run"));
    runMenu->menuAction()->setObjectName(QStringLiteral("mnu_Run"));
    const char* runs[] = {"&External Application", "&Spreadsheet", "&Calculator"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = runMenu->addAction(QLatin1String(runs[i]));
        a->setObjectName(QStringLiteral("mnu_Run_Options(%1)").arg(i));
        ConnectCommand(a, this, [this, i] { mnu_Run_Options_Click(i); });
    }
    // The separator takes index 3, which leaves 4 for Select, the same numbering as in the main
    // window's Run menu.
    runMenu->addSeparator()->setObjectName(QStringLiteral("mnu_Run_Options(3)"));
    QMenu* setups = runMenu->addMenu(QStringLiteral("Se&lect"));
    setups->setObjectName(QStringLiteral("mnu_RunSetups"));
    setups->menuAction()->setObjectName(QStringLiteral("mnu_Run_Options(4)"));
    const char* kinds[] = {"Spreadsheet", "Calculator"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = setups->addAction(QLatin1String(kinds[i]));
        a->setObjectName(QStringLiteral("mnu_RunSetups(%1)").arg(i));
        ConnectCommand(a, this, [this, i] { mnu_RunSetups_Click(i); });
    }
    QAction* help = menuBar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    ConnectCommand(help, this, [this] { mnu_Help_Click(); });
    return menuBar;
}

// The analysis baseline: its accuracy ratio data and its risks.
void BaselineAnalysis::buildAnalysisBaseline(QSize panelSize) {
    Panel3D1 = named(new QFrame, "Panel3D1");
    // Both panels get the same minimum size, so they stand side by side at equal width and neither
    // falls below it when its texts are short.
    Panel3D1->setMinimumSize(panelSize);
    auto* analysis = new QVBoxLayout(Panel3D1);
    analysis->addWidget(heading("Panel3D3", "Analysis Baseline"));
    analysis->addWidget(buildBaselineDataGroup());
    analysis->addWidget(buildBaselineRisksGroup());
    analysis->addStretch(1);
}

QFrame* BaselineAnalysis::buildBaselineDataGroup() {
    QFrame* data = group("pnl_BaselineData");
    auto* dataGrid = new QGridLayout(data);
    dataGrid->addWidget(heading("pnl_DataHdr", "  Accuracy Ratio Data"), 0, 0, 1, 4);
    // The two option buttons end up with the same parent frame, and Qt makes sibling radio buttons
    // exclusive: checking one unchecks the other. Moving one of them to another frame would break
    // that.
    optUserBaseline =
        named(new QRadioButton(QStringLiteral("User Defined Option")), "optUserBaseline");
    optZ540Baseline = named(new QRadioButton(QStringLiteral("Z540.3 Option")), "optZ540Baseline");
    dataGrid->addWidget(optUserBaseline, 1, 0, 1, 2);
    dataGrid->addWidget(optZ540Baseline, 1, 2, 1, 2);
    QLabel* label1 = caption("Label1", "&Accuracy Ratio");
    Panel3D5 = borderPanel("Panel3D5");
    BaseAccRat1 = boxIn(Panel3D5, "BaseAccRat1");
    Panel3D6 = borderPanel("Panel3D6");
    BaseAccRat2 = boxIn(Panel3D6, "BaseAccRat2");
    // Alt+A on the label moves the focus to the left box of the ratio.
    label1->setBuddy(BaseAccRat1);
    QLabel* label5 = caption("Label5", ":");
    label5->setAlignment(Qt::AlignCenter);
    dataGrid->addWidget(label1, 2, 0);
    dataGrid->addWidget(Panel3D5, 2, 1);
    dataGrid->addWidget(label5, 2, 2);
    dataGrid->addWidget(Panel3D6, 2, 3);
    LblMTEPctInTol = caption("LblMTEPctInTol", "MTE Parameter Percent In-Tolerance");
    QLabel* panel3D8 = borderPanel("Panel3D8");
    // The numbers in the names do not run in the order of the subject and the measuring system:
    // box 1 holds the MTE percentage and box 2 the subject parameter's. DefPctInTol1 and
    // DefPctInTol2 follow the same pairing.
    BaselinePctInTol1 = boxIn(panel3D8, "BaselinePctInTol1");
    LblSUPctInTol = caption("LblSUPctInTol", "Subject Parameter Percent In-Tolerance");
    QLabel* panel3D7 = borderPanel("Panel3D7");
    BaselinePctInTol2 = boxIn(panel3D7, "BaselinePctInTol2");
    dataGrid->addWidget(LblMTEPctInTol, 3, 0, 1, 4);
    dataGrid->addWidget(panel3D8, 4, 1, 1, 3);
    dataGrid->addWidget(LblSUPctInTol, 5, 0, 1, 4);
    dataGrid->addWidget(panel3D7, 6, 1, 1, 3);
    return data;
}

QFrame* BaselineAnalysis::buildBaselineRisksGroup() {
    QFrame* risks = group("pnl_BaselineRisks");
    auto* riskGrid = new QGridLayout(risks);
    riskGrid->addWidget(heading("pnl_RisksHdr", "  Baseline Risks"), 0, 0, 1, 3);
    QLabel* label16 = caption("label16", "&False Accept Option");
    // This panel shows the chosen option and is also read back: OK and the Z540.3 option take the
    // convention from its text.
    pnl_FAOption = borderPanel("pnl_FAOption");
    cmd_FAOption = smallButton("cmd_FAOption", "...", "Choose the false accept risk option");
    label16->setBuddy(cmd_FAOption);
    auto* faRow = new QHBoxLayout;
    faRow->addWidget(pnl_FAOption, 1);
    faRow->addWidget(cmd_FAOption);
    riskGrid->addWidget(label16, 1, 0);
    riskGrid->addLayout(faRow, 1, 1, 1, 2);
    QLabel* panel3D13 = borderPanel("Panel3D13");
    // The risks and their units are results, so their boxes are read-only and are not watched by
    // the event filter.
    BaseFalseAccept = displayBoxIn(panel3D13, "BaseFalseAccept");
    QLabel* panel3D14 = borderPanel("Panel3D14");
    FalseAcceptRiskUnits = displayBoxIn(panel3D14, "FalseAcceptRiskUnits");
    QLabel* panel3D15 = borderPanel("Panel3D15");
    BaseFalseReject = displayBoxIn(panel3D15, "BaseFalseReject");
    QLabel* panel3D16 = borderPanel("Panel3D16");
    FalseRejectRiskUnits = displayBoxIn(panel3D16, "FalseRejectRiskUnits");
    FalseAcceptRiskUnits->setAlignment(Qt::AlignLeft);
    FalseRejectRiskUnits->setAlignment(Qt::AlignLeft);
    riskGrid->addWidget(caption("Label3", "False Accept Risk"), 2, 0);
    riskGrid->addWidget(panel3D13, 2, 1);
    riskGrid->addWidget(panel3D14, 2, 2);
    riskGrid->addWidget(caption("Label4", "False Reject Risk"), 3, 0);
    riskGrid->addWidget(panel3D15, 3, 1);
    riskGrid->addWidget(panel3D16, 3, 2);
    // The figures get twice the spare width of the units.
    riskGrid->setColumnStretch(1, 2);
    riskGrid->setColumnStretch(2, 1);
    ComputeBaselineResults =
        named(new QPushButton(QLatin1String(kComputeCaption)), "ComputeBaselineResults");
    riskGrid->addWidget(ComputeBaselineResults, 4, 0, 1, 3);
    return risks;
}

// The default baseline, shown for reading, with the buttons that copy a baseline across.
void BaselineAnalysis::buildDefaultBaseline(QSize panelSize) {
    Panel3D2 = named(new QFrame, "Panel3D2");
    Panel3D2->setMinimumSize(panelSize);
    auto* defaults = new QVBoxLayout(Panel3D2);
    defaults->addWidget(heading("Panel3D4", "Default Baseline"));
    defaults->addWidget(buildDefaultDataGroup());
    defaults->addWidget(buildDefaultRisksGroup());
    // The command grid is built without a parent and gets its owner here.
    defaults->addLayout(buildDefaultCommands());
    defaults->addStretch(1);
}

QFrame* BaselineAnalysis::buildDefaultDataGroup() {
    QFrame* defData = group("pnl_DefaultData");
    auto* defGrid = new QGridLayout(defData);
    defGrid->addWidget(heading("pnl_DefaultDataHdr", "  Accuracy Ratio Data"), 0, 0, 1, 4);
    pnlDefBaselineOption = borderPanel("pnlDefBaselineOption");
    defGrid->addWidget(caption("Label2", "Baseline Option"), 1, 0);
    defGrid->addWidget(pnlDefBaselineOption, 1, 1, 1, 3);
    QLabel* panel3D9 = borderPanel("Panel3D9");
    // The figures kept behind these boxes are not just for show: the copy to the analysis baseline
    // and OK both read them with GetControlValue.
    DefAccRat1 = displayBoxIn(panel3D9, "DefAccRat1");
    QLabel* panel3D10 = borderPanel("Panel3D10");
    DefAccRat2 = displayBoxIn(panel3D10, "DefAccRat2");
    QLabel* label10 = caption("Label10", ":");
    label10->setAlignment(Qt::AlignCenter);
    defGrid->addWidget(caption("Label9", "Accuracy Ratio"), 2, 0);
    defGrid->addWidget(panel3D9, 2, 1);
    defGrid->addWidget(label10, 2, 2);
    defGrid->addWidget(panel3D10, 2, 3);
    QLabel* panel3D12 = borderPanel("Panel3D12");
    DefPctInTol1 = displayBoxIn(panel3D12, "DefPctInTol1");
    QLabel* panel3D11 = borderPanel("Panel3D11");
    DefPctInTol2 = displayBoxIn(panel3D11, "DefPctInTol2");
    defGrid->addWidget(caption("Label7", "MTE Parameter Percent In-Tolerance"), 3, 0, 1, 4);
    defGrid->addWidget(panel3D12, 4, 1, 1, 3);
    defGrid->addWidget(caption("Label8", "Subject Parameter Percent In-Tolerance"), 5, 0, 1, 4);
    defGrid->addWidget(panel3D11, 6, 1, 1, 3);
    return defData;
}

QFrame* BaselineAnalysis::buildDefaultRisksGroup() {
    QFrame* defRisks = group("pnl_DefaultRisks");
    auto* defRiskGrid = new QGridLayout(defRisks);
    defRiskGrid->addWidget(heading("pnl_DefaultRisksHdr", "  Baseline Risks"), 0, 0, 1, 3);
    pnl_DefaultFAOption = borderPanel("pnl_DefaultFAOption");
    defRiskGrid->addWidget(caption("Label11", "False Accept Option"), 1, 0);
    defRiskGrid->addWidget(pnl_DefaultFAOption, 1, 1, 1, 2);
    QLabel* panel3D18 = borderPanel("Panel3D18");
    DefFalseAccept = displayBoxIn(panel3D18, "DefFalseAccept");
    QLabel* panel3D19 = borderPanel("Panel3D19");
    DefFalseAcceptRiskUnits = displayBoxIn(panel3D19, "DefFalseAcceptRiskUnits");
    QLabel* panel3D20 = borderPanel("Panel3D20");
    DefFalseReject = displayBoxIn(panel3D20, "DefFalseReject");
    QLabel* panel3D21 = borderPanel("Panel3D21");
    DefFalseRejectRiskUnits = displayBoxIn(panel3D21, "DefFalseRejectRiskUnits");
    DefFalseAcceptRiskUnits->setAlignment(Qt::AlignLeft);
    DefFalseRejectRiskUnits->setAlignment(Qt::AlignLeft);
    defRiskGrid->addWidget(caption("Label13", "False Accept Risk"), 2, 0);
    defRiskGrid->addWidget(panel3D18, 2, 1);
    defRiskGrid->addWidget(panel3D19, 2, 2);
    defRiskGrid->addWidget(caption("Label12", "False Reject Risk"), 3, 0);
    defRiskGrid->addWidget(panel3D20, 3, 1);
    defRiskGrid->addWidget(panel3D21, 3, 2);
    defRiskGrid->setColumnStretch(1, 2);
    defRiskGrid->setColumnStretch(2, 1);
    return defRisks;
}

QGridLayout* BaselineAnalysis::buildDefaultCommands() {
    auto* defCommands = new QGridLayout;
    Cmd_RetrieveDefaultBaseline = smallButton(
        "Cmd_RetrieveDefaultBaseline", "<", "Copy the default baseline into the analysis baseline");
    Cmd_SetDefaultBaseline = smallButton("Cmd_SetDefaultBaseline", ">",
                                         "Copy the analysis baseline into the default baseline");
    QLabel* label14 = caption("Label14", "&Use default baseline");
    QLabel* label15 = caption("Label15", "&Set default baseline");
    // The buttons' own captions are mere arrows, so the access keys Alt+U and Alt+S come from the
    // labels.
    label14->setBuddy(Cmd_RetrieveDefaultBaseline);
    label15->setBuddy(Cmd_SetDefaultBaseline);
    defCommands->addWidget(Cmd_RetrieveDefaultBaseline, 0, 0);
    defCommands->addWidget(label14, 0, 1);
    defCommands->addWidget(Cmd_SetDefaultBaseline, 1, 0);
    defCommands->addWidget(label15, 1, 1);
    defCommands->setColumnStretch(1, 1);
    return defCommands;
}

// The entry boxes' events and the buttons' clicks.
void BaselineAnalysis::connectControls() {
    // The four entries need the filter for their focus changes, where texts are read and checked,
    // and for the help key.
    for (QLineEdit* box : {BaseAccRat1, BaseAccRat2, BaselinePctInTol1, BaselinePctInTol2}) {
        box->installEventFilter(this);
    }
    // Membership in this list is how eventFilter tells a default box from an entry, and
    // FillDefaultPanel walks the same list. A default box left out would be handled as the subject
    // parameter's percentage entry.
    defaultBoxes_ = {DefAccRat1,
                     DefAccRat2,
                     DefPctInTol1,
                     DefPctInTol2,
                     DefFalseAccept,
                     DefFalseReject,
                     DefFalseAcceptRiskUnits,
                     DefFalseRejectRiskUnits};
    for (QLineEdit* box : defaultBoxes_) {
        box->installEventFilter(this);
    }
    // A change of option makes both buttons emit toggled, one with false, so just the button
    // switched on acts. Setting an option that is already on emits nothing, which lets Form_Paint
    // set it again without a second computation.
    connect(optZ540Baseline, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            optZ540Baseline_Click();
        }
    });
    connect(optUserBaseline, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            optUserBaseline_Click();
        }
    });
    ConnectCommand(ComputeBaselineResults, this, [this] { ComputeBaselineResults_Click(); });
    ConnectCommand(cmd_FAOption, this, [this] { cmd_FAOption_Click(); });
    ConnectCommand(Cmd_RetrieveDefaultBaseline, this,
                   [this] { Cmd_RetrieveDefaultBaseline_Click(); });
    ConnectCommand(Cmd_SetDefaultBaseline, this, [this] { Cmd_SetDefaultBaseline_Click(); });
    ConnectCommand(cmd_OK, this, [this] { mnu_Exit_Click(0); });
}

// ------------------------------------------------------------------------------- loading

void BaselineAnalysis::Form_Load() {
    AnalysisState& s = state();
    // Stays true until Form_Paint at the end. Choosing the stored option in between would
    // otherwise save texts and compute risks in a half-filled window.
    WindowLoading_ = true;

    DefaultsShown_ = false; // the default panel is hidden at every opening
    Panel3D2->hide();
    DefaultChanged_ = false;

    // Edits go to this copy and reach the shared state with OK. The user texts are kept apart, so
    // that the user's own entries survive a visit to the Z540.3 option.
    working_ = TakeBaselineWorkingCopy(s);
    userTexts_ = TakeUserBaselineTexts(s);
    ShowAnalysisBaseline();
    // Has to follow the filling of the boxes, because it records the texts they show as the ones
    // to return to after a refused entry.
    AcceptShownEntries();
    // No box has been entered yet, so a refused text falls back on the last accepted one and not
    // on a stale focus text.
    Focused_ = {};

    // The masks are derived from the units before the panel is filled, since StoredDefaultText
    // formats the risks with them.
    s.DefaultFalseAcceptFormat = BaselineRiskFormat(s.DefaultFalseAcceptUnits);
    s.DefaultFalseRejectFormat = BaselineRiskFormat(s.DefaultFalseRejectUnits);
    FillDefaultPanel();
    pnl_DefaultFAOption->setText(
        QLatin1String(s.DefaultProducerCriterion != 0 ? kProducerOption : kConsumerOption));
    working_.DefaultBaselineOption = s.DefaultBaselineOption;
    pnlDefBaselineOption->setText(q(working_.DefaultBaselineOption));

    // The panel starts hidden, and Tab must not stop on buttons in it.
    SetDefaultButtonsInTabOrder(false);
    // Commands whose window is not part of this version stay there, disabled.
    const auto missing = [](const char* what) {
        return QStringLiteral("The %1 is not available in this version of Veltrax.")
            .arg(QLatin1String(what));
    };
    // Asked once at loading: a command whose window cannot be opened is greyed and its tooltip
    // says why.
    if (!ui().hasWindow("GuardPlot")) {
        mnu_Plot->setEnabled(false);
        mnu_Plot->setToolTip(missing("decision risk plot"));
    }
    if (!ui().hasWindow("FAFORM")) {
        cmd_FAOption->setEnabled(false);
        cmd_FAOption->setToolTip(missing("false accept option dialog"));
    }
    // What Cancel restores. OK also compares the present false accept convention with this copy to
    // see whether the main results are out of date.
    BaselineOpeningCopy_ = TakeBaselineOpeningCopy(s);
    s.BaselineFormLoaded = true;

    // The size has to be settled before the centring, which computes the position from it.
    adjustSize();
    CentreOnScreen();
    Form_Paint(); // the first paint ends the loading
}

void BaselineAnalysis::FillDefaultPanel() {
    // Filling the panel and leaving one of its boxes do the same thing, namely write the stored
    // default back, so the leave handler is reused.
    for (QLineEdit* box : defaultBoxes_) {
        DefaultBoxLostFocus(box);
    }
}

// Finds the figure by the identity of the box. The two units boxes have no figure;
// DefaultBoxLostFocus sets their text without asking here, and the final 0 covers them.
double BaselineAnalysis::StoredDefaultValue(const QLineEdit* box) const {
    const AnalysisState& s = state();
    if (box == DefAccRat1) {
        return s.DefaultRatioNumerator;
    }
    if (box == DefAccRat2) {
        return s.DefaultRatioDenominator;
    }
    if (box == DefPctInTol1) {
        return s.DefaultMTEPctInTol;
    }
    if (box == DefPctInTol2) {
        return s.DefaultSUPctInTol;
    }
    if (box == DefFalseAccept) {
        return s.DefaultFalseAcceptRisk;
    }
    if (box == DefFalseReject) {
        return s.DefaultFalseRejectRisk;
    }
    return 0;
}

void BaselineAnalysis::ShowEntry(QLineEdit* box, const ShownEntry& entry) {
    // Text and number are set together: the text may be rounded by its mask, while the number
    // behind it keeps its full precision for the next reading.
    ShowFigure(box, entry.value, entry.text);
}

// Together with WorkingValue this maps an entry to its box and its number, and the two must agree.
// The last case leaves the switch for the final return, so that each path returns a value.
QLineEdit* BaselineAnalysis::EntryBox(Entry entry) const {
    switch (entry) {
    case kSUPct:
        return BaselinePctInTol2;
    case kMTEPct:
        return BaselinePctInTol1;
    case kRatioLeft:
        return BaseAccRat1;
    case kRatioRight:
        break;
    }
    return BaseAccRat2;
}

double BaselineAnalysis::WorkingValue(Entry entry) const {
    switch (entry) {
    case kSUPct:
        return working_.SUPctInTol;
    case kMTEPct:
        return working_.MTEPctInTol;
    case kRatioLeft:
        return working_.RatioNumerator;
    case kRatioRight:
        break;
    }
    return working_.RatioDenominator;
}

// Records what the four boxes show, with the working numbers, as the state to return to after a
// bad entry. Callers do this once the entries are known to be usable: at loading, and in a
// computation after its check.
void BaselineAnalysis::AcceptShownEntries() {
    for (Entry entry : {kSUPct, kMTEPct, kRatioLeft, kRatioRight}) {
        LastAccepted_[entry] = {EntryBox(entry)->text(), WorkingValue(entry)};
    }
}

// Produces the text from the stored defaults, not from what the box holds. The last return serves
// the remaining units box, the false reject one, so a further default box needs a branch of its
// own above it.
QString BaselineAnalysis::StoredDefaultText(const QLineEdit* box) const {
    const AnalysisState& s = state();
    if (box == DefAccRat1) {
        return EntryText(s.DefaultRatioNumerator, kRatioLeftMask, "");
    }
    if (box == DefAccRat2) {
        return EntryText(s.DefaultRatioDenominator, kRatioLeftMask, "");
    }
    if (box == DefPctInTol1) {
        return EntryText(s.DefaultMTEPctInTol, kPctMask, "");
    }
    if (box == DefPctInTol2) {
        return EntryText(s.DefaultSUPctInTol, kPctMask, "");
    }
    if (box == DefFalseAccept) {
        return q(BaselineRiskText(s.DefaultFalseAcceptRisk, s.DefaultFalseAcceptUnits,
                                  s.DefaultFalseAcceptFormat));
    }
    if (box == DefFalseReject) {
        return q(BaselineRiskText(s.DefaultFalseRejectRisk, s.DefaultFalseRejectUnits,
                                  s.DefaultFalseRejectFormat));
    }
    if (box == DefFalseAcceptRiskUnits) {
        return q(s.DefaultFalseAcceptUnits);
    }
    return q(s.DefaultFalseRejectUnits);
}

void BaselineAnalysis::ShowAnalysisBaseline() {
    AnalysisState& s = state();
    // The masks depend on the units, which change with each computed or retrieved risk, so they
    // are derived again every time before the two risks are formatted.
    s.BaselineFalseAcceptFormat = BaselineRiskFormat(working_.FalseAcceptUnits);
    s.BaselineFalseRejectFormat = BaselineRiskFormat(working_.FalseRejectUnits);
    const BaselineWorkingCopy& w = working_;
    ShowFigure(BaseAccRat1, w.RatioNumerator,
               EntryText(w.RatioNumerator, kRatioLeftMask, w.RatioNumeratorFormat));
    ShowFigure(BaseAccRat2, w.RatioDenominator,
               EntryText(w.RatioDenominator, kRatioLeftMask, w.RatioDenominatorFormat));
    ShowFigure(BaselinePctInTol1, w.MTEPctInTol,
               EntryText(w.MTEPctInTol, kPctMask, w.MTEPctInTolFormat));
    ShowFigure(BaselinePctInTol2, w.SUPctInTol,
               EntryText(w.SUPctInTol, kPctMask, w.SUPctInTolFormat));
    ShowFigure(BaseFalseAccept, working_.FalseAcceptRisk,
               q(FormatNumber(working_.FalseAcceptRisk, s.BaselineFalseAcceptFormat)));
    ShowFigure(BaseFalseReject, working_.FalseRejectRisk,
               q(FormatNumber(working_.FalseRejectRisk, s.BaselineFalseRejectFormat)));
    FalseAcceptRiskUnits->setText(q(working_.FalseAcceptUnits));
    FalseRejectRiskUnits->setText(q(working_.FalseRejectUnits));
}

// An ordinary method and not a paint event: Form_Load calls it as its last step, and the false
// accept option command calls it after a change. It brings the option panel, the option buttons
// and the percentage boxes in line with the state and the working copy.
void BaselineAnalysis::Form_Paint() {
    const AnalysisState& s = state();
    pnl_FAOption->setText(
        QLatin1String(s.FalseAcceptConvention != 0 ? kProducerOption : kConsumerOption));
    // Any stored text other than "User" selects the Z540.3 option.
    const bool user = working_.BaselineOption == "User";
    if (user) {
        optUserBaseline->setChecked(true);
    } else {
        optZ540Baseline->setChecked(true);
    }
    SetPctBoxesShown(user);
    // From here on a click on an option takes effect.
    WindowLoading_ = false;
}

void BaselineAnalysis::SetPctBoxesShown(bool shown) {
    // The labels are greyed but stay in place, while the boxes vanish from their panels.
    LblSUPctInTol->setEnabled(shown);
    LblMTEPctInTol->setEnabled(shown);
    BaselinePctInTol2->setVisible(shown);
    BaselinePctInTol1->setVisible(shown);
}

void BaselineAnalysis::SetDefaultButtonsInTabOrder(bool inTabOrder) {
    for (QPushButton* b : {Cmd_RetrieveDefaultBaseline, Cmd_SetDefaultBaseline}) {
        // ClickFocus still lets the mouse use the buttons but takes them out of the Tab order;
        // StrongFocus puts them back.
        b->setFocusPolicy(inTabOrder ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void BaselineAnalysis::CentreOnScreen() {
    // Falls back on the primary screen, and leaves the window where it is when there is none.
    const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!sc) {
        return;
    }
    const QRect area = sc->geometry();
    const QSize outer = frameGeometry().size();
    // The screen's own origin is added for setups with several screens: on one that starts at x =
    // 1920 and is 1920 wide, a window 800 wide goes to 1920 + 560 = 2480. The frame is included in
    // the size because move places the frame.
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void BaselineAnalysis::FocusIfVisible(QLineEdit* box) {
    // isVisibleTo asks whether the box would show with the dialog, so it also works before the
    // dialog is on screen. The Z540.3 option hides the boxes, and a hidden box is not to take the
    // focus.
    if (box->isVisibleTo(this)) {
        box->setFocus(Qt::OtherFocusReason);
    }
}

// ------------------------------------------------------------------------------ activation

void BaselineAnalysis::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first showing runs the activation step from here; later activations come through
    // event().
    if (activation_.firstShown()) {
        Form_Activate();
    }
}

bool BaselineAnalysis::event(QEvent* event) {
    // activated() stands first, so it sees every event even while the window is unloading.
    if (activation_.activated(this, event) && !unloading_) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void BaselineAnalysis::Form_Activate() {
    // These texts are the reference for "changed": ValidateBaselineEntries compares the boxes with
    // them to decide whether the risks must be computed again and whether Cancel has to ask.
    ActivationTexts_[kRatioLeft] = BaseAccRat1->text();
    ActivationTexts_[kRatioRight] = BaseAccRat2->text();
    ActivationTexts_[kMTEPct] = BaselinePctInTol1->text();
    ActivationTexts_[kSUPct] = BaselinePctInTol2->text();
    FocusIfVisible(BaseAccRat1);
}

// ------------------------------------------------------------------------------ entry boxes

bool BaselineAnalysis::eventFilter(QObject* watched, QEvent* event) {
    // Watched objects other than line edits go to the base class untouched. During the unloading
    // the boxes still lose their focus, and their checks must not run any more.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || unloading_) {
        return QDialog::eventFilter(watched, event);
    }
    const bool isDefault =
        std::find(defaultBoxes_.begin(), defaultBoxes_.end(), box) != defaultBoxes_.end();
    switch (event->type()) {
    case QEvent::FocusIn:
        // Not when the focus comes back from a message or a menu to the box the user is in.
        if (!isDefault && entered_.focusIn(box, static_cast<QFocusEvent*>(event)->reason())) {
            const Entry entry = box == BaseAccRat1         ? kRatioLeft
                                : box == BaseAccRat2       ? kRatioRight
                                : box == BaselinePctInTol1 ? kMTEPct
                                                           : kSUPct;
            // The text found on entering is what a refused entry returns to, so it is kept before
            // the user can change it.
            FocusTexts_[entry] = box->text();
            Focused_[entry] = true;
            // Selected once the click that brought the focus has placed its cursor.
            QTimer::singleShot(0, this, [] { SelectActiveText(); });
        }
        break;
    case QEvent::FocusOut: {
        // The tracker is asked first, so it stays up to date even while a check is running.
        // inLeaveCheck_ then stops a second round: the message of a check can itself move the
        // focus and cause another FocusOut.
        if (!entered_.focusOut(box, static_cast<QFocusEvent*>(event)->reason()) || inLeaveCheck_) {
            break;
        }
        inLeaveCheck_ = true;
        if (isDefault) {
            DefaultBoxLostFocus(box);
        } else if (box == BaseAccRat1 || box == BaseAccRat2) {
            // The choice of handler matters, since a percentage has an upper bound and a ratio
            // term has none.
            RatioLostFocus(box);
        } else {
            PctLostFocus(box);
        }
        inLeaveCheck_ = false;
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isDefault) {
            // The boxes only show the default baseline: a key that would change a text (or enter
            // it) says so; a copy, a caret move or a modifier changes nothing and says nothing.
            if (!entry::isEditingKey(key) && !entry::isEnter(key)) {
                // The key goes on to the read-only box, so copying and moving the caret still work
                // there.
                break;
            }
            // Holding a key down brings one message and not one for each repeat; the repeats are
            // swallowed all the same.
            if (!key->isAutoRepeat()) {
                MsgBox("To change the default baseline, enter changes in the analysis baseline "
                       "and click 'Set default baseline.'",
                       msg::Exclamation, "Default Baseline Procedure");
            }
            return true; // the boxes only show the default baseline
        }
        // A key used up by the help must not reach the box as well.
        if (HelpKeyPressed(key)) {
            return true;
        }
        break;
    }
    default:
        break;
    }
    // For a plain line edit event the filter has just looked on; the box still handles it.
    return QDialog::eventFilter(watched, event);
}

// Checks that the text of the box can be read as a number and, if it cannot, names the entry in
// the message and puts an earlier text back. Callers stop on true, which leaves the working number
// and its mask as they were.
bool BaselineAnalysis::typedNumberRefused(QLineEdit* box, Entry entry) {
    // The text put back is one the window showed: the last accepted one gets its number back.
    const auto putBack = [this, box, entry](const QString& text) {
        if (text == LastAccepted_[entry].text) {
            ShowEntry(box, LastAccepted_[entry]);
        } else {
            box->setText(text);
        }
    };
    // An entry the user has been in returns to the text it had on entering; one never entered,
    // checked by a command, returns to the last accepted text.
    return TypedNumberRefused(box, Focused_[entry] ? FocusTexts_[entry] : LastAccepted_[entry].text,
                              entry == kRatioLeft || entry == kRatioRight
                                  ? "Baseline Accuracy Ratio"
                              : entry == kMTEPct ? "Baseline MTE Parameter % In-Tolerance"
                                                 : "Baseline Subject Parameter % In-Tolerance",
                              putBack);
}

// Reads one term of the ratio into the working copy. Zero and negative terms are let through here,
// so that the user can move between the two boxes; CheckWorkingValues stops them when a command
// needs the ratio.
void BaselineAnalysis::RatioLostFocus(QLineEdit* box) {
    if (typedNumberRefused(box, box == BaseAccRat1 ? kRatioLeft : kRatioRight)) {
        return;
    }
    // The number as read, with the decimals its text has (those typed, or those shown).
    const double value = GetControlValue(box);
    // Must be taken before ShowFigure rewrites the box, as the decimals typed are read from its
    // text. An entry of "4.125" keeps its three decimals although the window's mask has two.
    const std::string typed = FormatMaskFromText(box->text().toStdString());
    if (box == BaseAccRat1) {
        working_.RatioNumerator = value;
        working_.RatioNumeratorFormat = typed;
        ShowFigure(box, value, EntryText(value, kRatioLeftMask, typed));
    } else {
        working_.RatioDenominator = value;
        working_.RatioDenominatorFormat = typed;
        ShowFigure(box, value, EntryText(value, kRatioRightMask, typed));
    }
}

void BaselineAnalysis::PctLostFocus(QLineEdit* box) {
    const bool mte = box == BaselinePctInTol1;
    // A reference into the working copy, so the assignments below change working_ itself.
    double& value = mte ? working_.MTEPctInTol : working_.SUPctInTol;
    ShownEntry& lastAccepted = LastAccepted_[mte ? kMTEPct : kSUPct];
    if (typedNumberRefused(box, mte ? kMTEPct : kSUPct)) {
        return;
    }
    // Stored before the range check, which is why the failing branch has to put the old number
    // back as well as the old text.
    value = GetControlValue(box);
    const std::string typed = FormatMaskFromText(box->text().toStdString());
    // Both bounds are excluded: 0 and 100 fail, 99.99999 passes. Written with negations so that
    // NaN, which fails every comparison, is refused too.
    if (!(value > 0) || !(value < 100)) {
        MsgBox("Must be between 0.0001% and 99.9999%.", msg::OkOnly,
               mte ? "Inappropriate MTE % In-tolerance"
                   : "Inappropriate Subject Parameter % In-tolerance");
        ShowEntry(box, lastAccepted);
        value = lastAccepted.value;
        // Leaves before the mask is stored, so the working copy keeps the mask that goes with the
        // restored number.
        return;
    }
    // The number as read, shown with four decimals and any further ones its text has.
    (mte ? working_.MTEPctInTolFormat : working_.SUPctInTolFormat) = typed;
    const QString text = EntryText(value, kPctMask, typed);
    ShowFigure(box, value, text);
    // Under the Z540.3 option the hidden boxes hold fixed percentages, and this handler also runs
    // for them. The test keeps those figures from replacing the user's own.
    if (optUserBaseline->isChecked()) {
        (mte ? userTexts_.MTEPctInTol : userTexts_.SUPctInTol) = text.toStdString();
        (mte ? userTexts_.MTEPctInTolValue : userTexts_.SUPctInTolValue) = value;
    }
    lastAccepted = {text, value};
}

// Writes the stored default into the box again. The units boxes hold plain text with no number
// behind it, so they are set directly.
void BaselineAnalysis::DefaultBoxLostFocus(QLineEdit* box) {
    if (box == DefFalseAcceptRiskUnits || box == DefFalseRejectRiskUnits) {
        box->setText(StoredDefaultText(box));
    } else {
        ShowFigure(box, StoredDefaultValue(box), StoredDefaultText(box));
    }
}

// Runs the leave checks for all four entries, whether or not the user was in them, so that the
// working numbers match the texts shown. This also matters after the code has filled the boxes
// itself, as the option handlers do before they start a computation.
void BaselineAnalysis::ValidateBaselineEntries() {
    RatioLostFocus(BaseAccRat1);
    RatioLostFocus(BaseAccRat2);
    PctLostFocus(BaselinePctInTol1);
    PctLostFocus(BaselinePctInTol2);
    // The comparison is by text after reformatting, so "4" typed over "4.00" becomes "4.00" again
    // and is no change. BaselineComputed also counts as a change until a computation succeeds and
    // clears it.
    EntriesChanged_ = BaseAccRat1->text() != ActivationTexts_[kRatioLeft] ||
                      BaseAccRat2->text() != ActivationTexts_[kRatioRight] ||
                      BaselinePctInTol1->text() != ActivationTexts_[kMTEPct] ||
                      BaselinePctInTol2->text() != ActivationTexts_[kSUPct] ||
                      state().BaselineComputed;
}

// ------------------------------------------------------------------------------- commands

bool BaselineAnalysis::CheckWorkingValues() {
    struct Check {
        double value;
        QLineEdit* box;
        Entry entry;
        const char* title;
        const char* text;
    };
    const Check checks[] = {
        {working_.RatioNumerator, BaseAccRat1, kRatioLeft, "Baseline Accuracy Ratio",
         "Accuracy Ratio Entry must be greater than Zero"},
        {working_.RatioDenominator, BaseAccRat2, kRatioRight, "Baseline Accuracy Ratio",
         "Accuracy Ratio Entry must be greater than Zero"},
        {working_.MTEPctInTol, BaselinePctInTol1, kMTEPct, "Baseline MTE Parameter % In-Tolerance",
         "In Tolerance Percent must be greater than Zero"},
        {working_.SUPctInTol, BaselinePctInTol2, kSUPct,
         "Baseline Subject Parameter % In-Tolerance",
         "In Tolerance Percent must be greater than Zero"},
    };
    for (const Check& c : checks) {
        // Written so that NaN is caught along with zero and negative numbers.
        if (!(c.value > 0)) {
            MsgBox(c.text, msg::Exclamation, c.title);
            // Puts back the box; the working number follows when the next ValidateBaselineEntries
            // reads the box again.
            ShowEntry(c.box, LastAccepted_[c.entry]);
            FocusIfVisible(c.box);
            return false;
        }
    }
    return true;
}

void BaselineAnalysis::ShowComputeFailure() {
    // The risks shown belong to other entries: they are taken away rather than left standing
    // beside entries they were not computed from.
    working_.RisksValid = false;
    BaseFalseAccept->clear();
    BaseFalseReject->clear();
    FalseAcceptRiskUnits->clear();
    FalseRejectRiskUnits->clear();
}

// Computes both risks from the four entries and shows them. The return value tells OK and the copy
// to the defaults whether they may go on; on false, nothing has been stored for the new entries
// but the entries themselves.
bool BaselineAnalysis::ComputeBaselineResults_Click() {
    AnalysisState& s = state();
    ValidateBaselineEntries();
    if (!CheckWorkingValues()) {
        return false;
    }
    // Comes after the check, so a number that is not positive never becomes one to return to.
    AcceptShownEntries();

    ui().setBusy(true);
    ComputeBaselineResults->setText(QStringLiteral("COMPUTING"));
    // The denominator is known to be positive here. Entries of 4 and 1 with 95 and 90 percent give
    // a ratio of 4 and the fractions 0.95 and 0.9.
    const double ratio = working_.RatioNumerator / working_.RatioDenominator;
    const double pSU = working_.SUPctInTol / 100.0;
    const double pMTE = working_.MTEPctInTol / 100.0;
    s.SolvingEqRatio = false;

    double fa = 0;
    double fr = 0;
    bool computed = false;
    BaselineShownRisk accept;
    BaselineShownRisk reject;
    try {
        const BaselineRiskRoutine& routine = riskRoutine();
        // A routine that was set takes precedence over the built-in computation; both fill fa and
        // fr and report success in the same way.
        computed = routine ? routine(s, ratio, pSU, pMTE, fa, fr)
                           : ComputeBaselineRisk(s, ratio, pSU, pMTE, fa, fr);
        if (computed) {
            // Kept inside the try block, so an arithmetic fault while the figures are prepared for
            // display is handled like one from the computation.
            accept = BaselineRiskShown(fa);
            reject = BaselineRiskShown(fr);
        }
    } catch (const ArithmeticFault& fault) {
        // The flag may already be true when the fault comes from preparing the figures, so it has
        // to be cleared.
        computed = false;
        s.OperationFailed = true;
        // The default pointer returns before the message, which waits for the user.
        ui().setBusy(false);
        MsgBox(IllegalInputCombinationText(fault), msg::Critical, kIllegalInputCombinationTitle);
    }
    ui().setBusy(false);
    ComputeBaselineResults->setText(QLatin1String(kComputeCaption));
    if (!computed) {
        // Reached after a fault and also when the computation merely reports failure, in which
        // case no message is shown here.
        ShowComputeFailure();
        return false;
    }

    // The working copy takes the results after both have succeeded, so it never mixes a new false
    // accept risk with an old false reject risk.
    working_.FalseAcceptRisk = accept.value;
    working_.FalseAcceptUnits = accept.units;
    working_.FalseAcceptFormat = accept.format;
    working_.FalseRejectRisk = reject.value;
    working_.FalseRejectUnits = reject.units;
    working_.FalseRejectFormat = reject.format;
    working_.RisksValid = true;
    ShowFigure(BaseFalseAccept, accept.value,
               q(BaselineRiskText(accept.value, accept.units, accept.format)));
    FalseAcceptRiskUnits->setText(q(accept.units));
    ShowFigure(BaseFalseReject, reject.value,
               q(BaselineRiskText(reject.value, reject.units, reject.format)));
    FalseRejectRiskUnits->setText(q(reject.units));
    // The entries and the risks now belong together, so this no longer marks them as changed in
    // ValidateBaselineEntries.
    s.BaselineComputed = false;
    return true;
}

void BaselineAnalysis::cmd_FAOption_Click() {
    AnalysisState& s = state();
    // Cleared beforehand, because the dialog reports a cancellation through this flag and an
    // earlier failure would look like one.
    s.OperationFailed = false;
    ui().showWindowModal("FAFORM");
    // Events run while the dialog is open, and this window may have been unloaded in that time.
    if (unloading_) {
        return;
    }
    if (s.OperationFailed) { // the dialog was cancelled
        // The flag has served as the answer of the dialog and must not be taken for a failure by
        // later code.
        s.OperationFailed = false;
        return;
    }
    if (s.RiskOptionChanged) {
        if (optZ540Baseline->isChecked()) {
            // Taken from the state, which holds the new choice; the panel still shows the old one
            // until Form_Paint runs. The MTE percentage of the Z540.3 option depends on the
            // convention, the subject parameter's does not.
            const bool consumer = s.FalseAcceptConvention == 0;
            ShowFigure(BaselinePctInTol2, kZ540SUPct, QLatin1String(kZ540SUPctText));
            ShowFigure(BaselinePctInTol1, Z540MTEPct(consumer), q(Z540MTEPctText(consumer)));
        }
        Form_Paint();
        // Goes through the button and not straight to the handler, so it takes the same route as a
        // click by the user.
        ComputeBaselineResults->click();
    }
}

void BaselineAnalysis::optZ540Baseline_Click() {
    // While loading, the option is being set from stored data: there are no user entries to save
    // and nothing to compute.
    if (WindowLoading_) {
        return;
    }
    working_.BaselineOption = "Z540";
    // The user baseline as it stands: the texts shown and the numbers the last leaves read.
    userTexts_.SUPctInTol = BaselinePctInTol2->text().toStdString();
    // Texts and numbers are saved side by side, since a text may show fewer digits than its number
    // has.
    userTexts_.MTEPctInTol = BaselinePctInTol1->text().toStdString();
    userTexts_.RatioNumerator = BaseAccRat1->text().toStdString();
    userTexts_.SUPctInTolValue = working_.SUPctInTol;
    userTexts_.MTEPctInTolValue = working_.MTEPctInTol;
    userTexts_.RatioNumeratorValue = working_.RatioNumerator;
    // Hiding the boxes uncovers their panels, whose captions then show the fixed ratio.
    BaseAccRat1->hide();
    BaseAccRat2->hide();
    // The fixed 4 : 1 in the user's separators ("4,00" where the comma is the decimal one).
    const QString four = q(FormatNumber(4, "0.00"));
    const QString one = q(FormatNumber(1, "0.00"));
    Panel3D5->setText(four);
    Panel3D6->setText(one);
    // The hidden boxes need the fixed figures too: the computation started below reads its entries
    // from the boxes and not from the captions.
    ShowFigure(BaseAccRat1, 4, four);
    ShowFigure(BaseAccRat2, 1, one);
    LblSUPctInTol->setEnabled(false);
    LblMTEPctInTol->setEnabled(false);
    // Read from the panel because it can differ from the state: retrieving the default baseline
    // changes the panel, and the state follows with OK.
    const bool consumer = pnl_FAOption->text().trimmed() == QLatin1String(kConsumerOption);
    ShowFigure(BaselinePctInTol2, kZ540SUPct, QLatin1String(kZ540SUPctText));
    ShowFigure(BaselinePctInTol1, Z540MTEPct(consumer), q(Z540MTEPctText(consumer)));
    BaselinePctInTol2->hide();
    BaselinePctInTol1->hide();
    // Comes last, when all the boxes hold the fixed figures.
    ComputeBaselineResults->click();
}

void BaselineAnalysis::optUserBaseline_Click() {
    if (WindowLoading_) {
        return;
    }
    working_.BaselineOption = "User";
    // The saved figures go back before the computation, which reads them from the boxes; the boxes
    // are made visible afterwards.
    ShowFigure(BaselinePctInTol2, userTexts_.SUPctInTolValue, q(userTexts_.SUPctInTol));
    ShowFigure(BaselinePctInTol1, userTexts_.MTEPctInTolValue, q(userTexts_.MTEPctInTol));
    ShowFigure(BaseAccRat1, userTexts_.RatioNumeratorValue, q(userTexts_.RatioNumerator));
    ComputeBaselineResults->click();
    SetPctBoxesShown(true);
    BaseAccRat1->show();
    BaseAccRat2->show();
}

// Copies the figures, the units and the masks of the default panel into the working copy and shows
// them. Nothing in the convention or the defaults of the shared state changes by this; the option
// panel merely takes the default's option, and OK asks before that becomes the current one.
void BaselineAnalysis::Cmd_RetrieveDefaultBaseline_Click() {
    working_.RatioNumerator = GetControlValue(DefAccRat1);
    working_.RatioDenominator = GetControlValue(DefAccRat2);
    working_.MTEPctInTol = GetControlValue(DefPctInTol1);
    working_.SUPctInTol = GetControlValue(DefPctInTol2);
    working_.FalseAcceptRisk = GetControlValue(DefFalseAccept);
    working_.FalseRejectRisk = GetControlValue(DefFalseReject);
    working_.FalseAcceptUnits = DefFalseAcceptRiskUnits->text().toStdString();
    working_.FalseRejectUnits = DefFalseRejectRiskUnits->text().toStdString();
    // The decimals come from the texts the default boxes show, so the analysis boxes show the same
    // figures.
    working_.RatioNumeratorFormat = FormatMaskFromText(DefAccRat1->text().toStdString());
    working_.RatioDenominatorFormat = FormatMaskFromText(DefAccRat2->text().toStdString());
    working_.MTEPctInTolFormat = FormatMaskFromText(DefPctInTol1->text().toStdString());
    working_.SUPctInTolFormat = FormatMaskFromText(DefPctInTol2->text().toStdString());
    // The default risks are copied together with the entries they stand beside, so they need no
    // new computation.
    working_.RisksValid = true;
    pnl_FAOption->setText(pnl_DefaultFAOption->text());
    working_.FalseAcceptFormat = working_.FalseAcceptUnits == "ppm" ? "##0" : "##0.00";
    working_.FalseRejectFormat = working_.FalseRejectUnits == "ppm" ? "##0" : "##0.00";
    ShowAnalysisBaseline();
    // Follows the option of the default baseline just copied.
    SetPctBoxesShown(working_.DefaultBaselineOption != "Z540");
}

void BaselineAnalysis::Cmd_SetDefaultBaseline_Click() {
    ValidateBaselineEntries();
    // Default risks are copied only when they were computed from the entries beside them.
    if ((EntriesChanged_ || !working_.RisksValid) && !ComputeBaselineResults_Click()) {
        return;
    }
    // The texts shown, and the numbers they stand for beside them: OK stores those numbers.
    ShowFigure(DefAccRat1, working_.RatioNumerator, BaseAccRat1->text());
    ShowFigure(DefAccRat2, working_.RatioDenominator, BaseAccRat2->text());
    ShowFigure(DefPctInTol1, working_.MTEPctInTol, BaselinePctInTol1->text());
    ShowFigure(DefPctInTol2, working_.SUPctInTol, BaselinePctInTol2->text());
    ShowFigure(DefFalseAccept, working_.FalseAcceptRisk, BaseFalseAccept->text());
    ShowFigure(DefFalseReject, working_.FalseRejectRisk, BaseFalseReject->text());
    DefFalseAcceptRiskUnits->setText(FalseAcceptRiskUnits->text());
    DefFalseRejectRiskUnits->setText(FalseRejectRiskUnits->text());
    pnl_DefaultFAOption->setText(pnl_FAOption->text());
    // The option travels with the figures, here still within the working copy.
    working_.DefaultBaselineOption = working_.BaselineOption;
    pnlDefBaselineOption->setText(q(working_.DefaultBaselineOption));
    // Tells OK that defaults have to be stored; the shared state and the settings are untouched
    // until then.
    DefaultChanged_ = true;
}

void BaselineAnalysis::mnu_Exit_Click(int index) {
    if (index == 0) {
        OkCommand();
    } else if (index == 1) {
        CancelCommand();
    }
}

void BaselineAnalysis::OkCommand() {
    // Works in a fixed order: check and compute, settle the false accept convention, store the
    // defaults if they changed, store the analysis baseline, then refresh the main window. The
    // early returns set KeepOpen_ and leave the window open, so the user can correct the entry or
    // decide again.
    AnalysisState& s = state();
    ValidateBaselineEntries();
    if (!CheckWorkingValues()) {
        KeepOpen_ = true;
        return;
    }
    // Risks that were not computed from the entries shown are never kept.
    if ((EntriesChanged_ || !working_.RisksValid) && !ComputeBaselineResults_Click()) {
        KeepOpen_ = true;
        return;
    }

    // The panel's text is turned back into the number the state uses: 0 for consumer, 1 for
    // producer.
    const int panelOption = pnl_FAOption->text() == QLatin1String(kConsumerOption) ? 0 : 1;
    if (panelOption != s.FalseAcceptConvention) {
        // A change made in the option dialog was already a decision of the user. A change that
        // came with the retrieved default baseline was not, so that one is confirmed first.
        if (s.RiskOptionChanged) {
            s.FalseAcceptConvention = panelOption;
        } else {
            const std::string text =
                std::string("By using the default baseline, you have changed") + kCrLf +
                "the current False Accept option.  This will" + kCrLf +
                "necessitate recomputing the false accept risk and" + kCrLf +
                "equivalent accuracy ratio.  Continue?";
            if (MsgBox(text, msg::Information + msg::OkCancel, "False Accept Risk Option Change") ==
                msg::Cancel) {
                KeepOpen_ = true;
                return;
            }
            s.FalseAcceptConvention = panelOption;
            // Makes the final part of this method recompute the main results.
            s.BaselineOptionChanged = true;
            s.LastMTEPctInTol = 0;
        }
    }

    if (DefaultChanged_) {
        // Both terms are read and checked before anything of the defaults is stored, because the
        // ratio is divided out below.
        const double numerator = GetControlValue(DefAccRat1);
        const double denominator = GetControlValue(DefAccRat2);
        if (!(denominator > 0)) {
            // The default ratio must be a ratio: the default panel takes the analysis entries
            // again once the right number is set there.
            MsgBox("Accuracy Ratio Entry must be greater than Zero", msg::Exclamation,
                   "Baseline Accuracy Ratio");
            KeepOpen_ = true;
            return;
        }
        std::string why; // the first settings write that failed
        bool written = true;
        // Asked when the default's convention is about to change, as the main setting is written
        // along with it.
        if (s.DefaultProducerCriterion != s.FalseAcceptConvention) {
            const std::string text = std::string("You have changed the default baseline False") +
                                     kCrLf + "Accept Option." + kCrLf +
                                     "Continuing will not only store the default baseline" + kCrLf +
                                     "value, but may also change the main system False" + kCrLf +
                                     "Accept Option.";
            if (MsgBox(text, msg::Information + msg::OkCancel, "False Accept Risk Option Change") ==
                msg::Cancel) {
                KeepOpen_ = true;
                return;
            }
            // A failed write is remembered and not fatal: the remaining defaults are still
            // written, and the user is told once at the end.
            if (!WriteFalseAcceptConvention(s, &why)) {
                written = false;
            }
        }
        s.DefaultProducerCriterion = s.FalseAcceptConvention;
        s.DefaultRatioNumerator = numerator;
        s.DefaultRatioDenominator = denominator;
        // Stored beside its two terms, so it has to be renewed whenever they are; terms of 4 and 1
        // give 4.
        s.DefaultRatio = numerator / denominator;
        s.DefaultMTEPctInTol = GetControlValue(DefPctInTol1);
        s.DefaultSUPctInTol = GetControlValue(DefPctInTol2);
        s.DefaultFalseAcceptRisk = GetControlValue(DefFalseAccept);
        s.DefaultFalseRejectRisk = GetControlValue(DefFalseReject);
        s.DefaultFalseAcceptUnits = DefFalseAcceptRiskUnits->text().toStdString();
        s.DefaultFalseRejectUnits = DefFalseRejectRiskUnits->text().toStdString();
        s.DefaultBaselineOption = working_.DefaultBaselineOption;
        ui().setBusy(true);
        DefaultChanged_ = false;
        // The call stands on the left of the && so that it runs even after the first write failed.
        // In that case it gets a null pointer, which keeps the reason of the first failure in why.
        written = WriteBaselineDefaults(s, written ? &why : nullptr) && written;
        ui().setBusy(false);
        if (!written) {
            // The new defaults are already in the state and stay in use for this session; the
            // window goes on closing.
            ShowSettingsWriteError(why);
        }
    }

    // From here on the shared state holds the entries, so the main window can be refreshed from
    // it.
    StoreAnalysisBaseline(s, working_, userTexts_, pnlDefBaselineOption->text().toStdString());
    PressMainWindowButton("cmd_Form");
    // Compared with the opening copy and not with the panel, so a change made in the option dialog
    // counts as well.
    if (s.FalseAcceptConvention != BaselineOpeningCopy_.FalseAcceptConvention) {
        s.LastMTEPctInTol = 0;
    }
    // The main results depend on the convention, so a change makes them out of date. An analysis
    // whose nominal, limits and percentage are all 0 has nothing entered, and no computation is
    // started for it.
    if ((s.FalseAcceptConvention != BaselineOpeningCopy_.FalseAcceptConvention ||
         s.BaselineOptionChanged) &&
        (s.SUMode != 0 || s.SUUpperLimit != 0 || s.SULowerLimit != 0 || s.SUPctInTol != 0)) {
        PressMainWindowButton("ComputeResults");
    }
    // The plot window goes before this one.
    ui().unloadWindow("GuardPlot");
    Unload();
}

void BaselineAnalysis::CancelCommand() {
    // Reads the boxes, so that an edit which was never left still counts as a change.
    ValidateBaselineEntries();
    // Without changes the window closes with no question.
    if (EntriesChanged_) {
        const int answer =
            MsgBox("Do you want to retain changes?", msg::YesNoCancel, "Changes Made");
        if (answer == msg::Yes) {
            KeepOpen_ = false;
            // OkCommand closes the window itself, or keeps it open when an entry is refused or a
            // question is cancelled.
            OkCommand();
            return;
        }
        if (answer == msg::Cancel) {
            KeepOpen_ = true;
            return;
        }
        KeepOpen_ = false;
    }
    // Reached on No or when nothing changed. The working copy is simply dropped, while what the
    // opening copy holds of the shared state is put back.
    RestoreBaselineOpeningCopy(state(), BaselineOpeningCopy_);
    ui().unloadWindow("GuardPlot");
    Unload();
}

void BaselineAnalysis::closeEvent(QCloseEvent* event) {
    // The window is already on its way out, so the question must not come a second time.
    if (unloading_) {
        event->accept();
        return;
    }
    // The close box runs Cancel, which unloads the window unless the user keeps it open. As
    // every worksheet's close box, it first asks the command gate once: the edit of the focused
    // box ends as Tab would (Cancel's question asks about what was typed), a refused text keeps
    // the window open.
    event->ignore();
    // spontaneous() is true for a close that comes from the window system; one requested by code
    // does not pass the gate.
    if (event->spontaneous() && !CommandMayRun(this, "Form_QueryUnload")) {
        return;
    }
    KeepOpen_ = false;
    CancelCommand();
}

void BaselineAnalysis::reject() {
    // Escape acts as the close box.
    if (!unloading_) {
        // The base class would merely hide the dialog, without the question about changes and
        // without unloading it.
        KeepOpen_ = false;
        CancelCommand();
    }
}

void BaselineAnalysis::Unload() {
    // Makes a second call harmless, as the closing can be started from more than one place.
    if (unloading_) {
        return;
    }
    // Set before hide(), because hiding takes the focus from a box and the filter must not check
    // it any more.
    unloading_ = true;
    state().BaselineFormLoaded = false;
    // Cleared at once although the object lives a little longer, so that the next request opens a
    // new window and not the dying one.
    if (instance == this) {
        instance = nullptr;
    }
    hide();
    // The call usually comes from a handler of one of the window's own menu items or buttons, and
    // deleting the window directly would destroy the sender while its signal is still being
    // handled.
    deleteLater();
}

// ------------------------------------------------------------------------------- menus

void BaselineAnalysis::mnu_ShowDefaults_Click() {
    DefaultsShown_ = !DefaultsShown_;
    Panel3D2->setVisible(DefaultsShown_);
    mnu_ShowDefaults->setText(DefaultsShown_ ? QStringLiteral("Hide &Defaults")
                                             : QStringLiteral("Show &Defaults"));
    // The two copy buttons join the Tab order just while their panel can be seen.
    SetDefaultButtonsInTabOrder(DefaultsShown_);
    // The layout has to take in the panel's new visibility before adjustSize asks it for the size;
    // the centring then uses that size.
    layout()->activate();
    adjustSize();
    CentreOnScreen();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // painting only
}

void BaselineAnalysis::mnu_Plot_Click() {
    // Set before the plot opens, since the call that shows it modally returns after it has closed.
    state().RiskPlotVariable = "Veltrax";
    ui().showWindowModal("GuardPlot");
    ui().setBusy(false);
}

void BaselineAnalysis::mnu_Help_Click() {
    ShowWindowHelp("BaselineAnalysis");
}

void BaselineAnalysis::mnu_Run_Options_Click(int index) {
    RunMenuOption(index);
}

void BaselineAnalysis::mnu_RunSetups_Click(int index) {
    SetUpApplication(index);
}

// ------------------------------------------------------------------------------- instance

BaselineAnalysis* BaselineAnalysisInstance() {
    if (!instance) {
        // The main window becomes the parent and so the owner; if it deletes the window, the
        // destructor clears the pointer. The pointer is set after the constructor has finished, so
        // the loading code must not ask for the instance.
        instance = new BaselineAnalysis(mainWindowWidget());
    }
    return instance;
}

// Merely looks, unlike BaselineAnalysisInstance, which would create the window.
bool BaselineAnalysisLoaded() {
    return instance != nullptr;
}

void ShowBaselineAnalysis() {
    BaselineAnalysis* window = BaselineAnalysisInstance();
    window->show();
    // For a window that is already open but covered, show() alone changes nothing; raising and
    // activating bring it to the front.
    window->raise();
    window->activateWindow();
}

void UnloadBaselineAnalysis() {
    // Deletes at once, without a question and without restoring the opening copy, so it must not
    // be called from one of the window's own handlers.
    if (instance) {
        BaselineAnalysis* window = instance;
        // With the pointer cleared first, code that runs during the deletion sees no loaded
        // window. The destructor then skips its own clean-up, which is why the flag is cleared
        // here.
        instance = nullptr;
        state().BaselineFormLoaded = false;
        delete window;
    }
}

void SetBaselineRiskRoutine(BaselineRiskRoutine routine) {
    // Replaces the routine for all later computations; an empty one brings back the built-in
    // computation.
    riskRoutine() = std::move(routine);
}

} // namespace vx
