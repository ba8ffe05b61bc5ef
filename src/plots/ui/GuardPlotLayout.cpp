// GuardPlot: building the window (menus, chart, panels) and its layout for the variable.
#include "plots/ui/GuardPlot.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Design sizes in pixels (twips / 12).
constexpr int kChartWidth = 547;
constexpr int kChartHeight = 337;
// Shared by the four entry boxes: the two range boxes and the two % boxes.
constexpr int kBoxWidth = 73;

// The parent owns the label. Captions given here for the header, the range panel's heading and
// False Accept are placeholders or defaults; setTitles writes the variable's own text over them.
QLabel* Panel(QWidget* parent, const char* name, const QString& caption, bool bold) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    QFont font(ArialFontFamily());
    font.setPointSizeF(7.8 * 1.15);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Returns the frame without a layout. The include, range and message panels get theirs in their
// build methods, the options panel only in layoutForVariable.
QFrame* SunkenPanel(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Installs no event filter: each builder adds the window's filter itself, and without it a box
// loses its select-on-entry handling.
QLineEdit* EntryBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(kBoxWidth);
    return box;
}

// Works for a button class constructed from a caption and a parent. An ampersand in the caption
// sets the Alt key, as in "P&lot Graph" for Alt+L.
template <class Button> Button* Named(QWidget* parent, const char* name, const char* caption) {
    auto* button = new Button(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void GuardPlot::buildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Adds an action straight to the bar, so a click on it runs the command with no submenu
    // between. The inner lambda copies the member pointer, because this helper's arguments are
    // gone by the time the action fires.
    const auto add = [this](const char* name, const char* caption, void (GuardPlot::*handler)()) {
        QAction* a = menuBar->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        if (handler) {
            ConnectCommand(a, this, [this, handler] { (this->*handler)(); });
        }
        return a;
    };
    mnu_Exit = add("mnu_Exit", "&Close", &GuardPlot::mnu_Exit_Click);
    // Close takes nothing typed (the range boxes are read only by a sweep): the window's Cancel.
    MarkAsCancel(mnu_Exit);
    // SetOutputCommandsEnabled walks these three pointers without a null check, so the menus must
    // be built before anything that can call it, including a text change in a range box.
    mnu_CopyGraph = add("mnu_CopyGraph", "Copy &Graph", &GuardPlot::mnu_CopyGraph_Click);
    mnu_CopyData = add("mnu_CopyData", "Copy &Data", &GuardPlot::mnu_CopyData_Click);
    mnu_PrintGraph = add("mnu_PrintGraph", "&Print Graph", &GuardPlot::mnu_PrintGraph_Click);
    RunMenuNames run;
    run.externalCaption = "&Exernal Application";
    run.nameSeparatorAndSubmenu = true;
    AddRunMenu(menuBar, run);
    mnu_Help = add("mnu_Help", "&Help", &GuardPlot::mnu_Help_Click);
}

// Creates an empty chart: ApplyChart adds the series and axes for each curve and removes the
// previous ones. The view takes ownership of the chart, so chart_ is valid only as long as Graph1
// lives.
void GuardPlot::buildChart() {
    chart_ = new QChart();
    chart_->setBackgroundRoundness(0);
    chart_->legend()->setAlignment(Qt::AlignRight);
    Graph1 = new QChartView(chart_, this);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setRenderHint(QPainter::Antialiasing);
    Graph1->setMinimumSize(kChartWidth, kChartHeight);
}

// Creates the controls but does not place them, since their grid positions depend on the plotted
// variable.
QFrame* GuardPlot::buildOptionsPanel() {
    SSPanel1 = SunkenPanel(this, "SSPanel1");
    pnl_OptionsHdr = Panel(SSPanel1, "pnl_OptionsHdr", QStringLiteral("  Plot Options"), true);
    Opt_FalseAccept = Named<QRadioButton>(SSPanel1, "Opt_FalseAccept", "False Accept Risk");
    Opt_FalseReject = Named<QRadioButton>(SSPanel1, "Opt_FalseReject", "False Reject Risk");
    Opt_Both = Named<QRadioButton>(SSPanel1, "Opt_Both", "&Both");
    pnl_SUPctLabel =
        Panel(SSPanel1, "pnl_SUPctLabel", QStringLiteral("Subject Parameter % In-Tol"), false);
    txt_SUPctInTol = EntryBox(SSPanel1, "txt_SUPctInTol");
    pnl_MTEPctLabel =
        Panel(SSPanel1, "pnl_MTEPctLabel", QStringLiteral("Measuring Parameter % In-Tol"), false);
    txt_MTEPctInTol = EntryBox(SSPanel1, "txt_MTEPctInTol");
    // For these two boxes the filter only selects the text on entry. Enter and Escape get special
    // treatment in the range boxes alone.
    txt_SUPctInTol->installEventFilter(this);
    txt_MTEPctInTol->installEventFilter(this);
    const std::pair<QRadioButton*, RiskCurveChoice> options[] = {
        {Opt_Both, RiskCurveChoice::Both},
        {Opt_FalseAccept, RiskCurveChoice::FalseAccept},
        {Opt_FalseReject, RiskCurveChoice::FalseReject}};
    for (const auto& [button, choice] : options) {
        // The signal fires for the button switched off as well as the one switched on; testing the
        // state runs Opt_Click once per change. The init-capture copies the choice, since a
        // structured binding cannot be captured directly in C++17.
        connect(button, &QRadioButton::toggled, this, [this, choice = choice](bool on) {
            if (on) {
                Opt_Click(choice);
            }
        });
    }
    return SSPanel1;
}

QFrame* GuardPlot::buildIncludePanel() {
    pnl_Include = SunkenPanel(this, "pnl_Include");
    pnl_IncludeHdr = Panel(pnl_Include, "pnl_IncludeHdr", QStringLiteral("  Include"), true);
    chk_IncludeGuardbands = Named<QCheckBox>(pnl_Include, "chk_IncludeGuardbands", "&Guardbands");
    chk_IncludeMTESigma = Named<QCheckBox>(pnl_Include, "chk_IncludeMTESigma",
                                           "&Other Measurement Process Uncertainty");
    auto* grid = new QVBoxLayout(pnl_Include);
    grid->setContentsMargins(0, 0, 0, 6);
    grid->addWidget(pnl_IncludeHdr);
    // Each box gets its own row so that it can be indented 20 pixels under the heading, which
    // itself spans the full width.
    for (QCheckBox* box : {chk_IncludeGuardbands, chk_IncludeMTESigma}) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(20, 0, 6, 0);
        row->addWidget(box);
        grid->addLayout(row);
    }
    grid->addStretch();
    // Toggled also fires when code changes a box, not just on a click. The two handlers return at
    // once while loading_ is true, so setting a box during construction plots nothing.
    connect(chk_IncludeGuardbands, &QCheckBox::toggled, this,
            [this] { chk_IncludeGuardbands_Click(); });
    connect(chk_IncludeMTESigma, &QCheckBox::toggled, this,
            [this] { chk_IncludeMTESigma_Click(); });
    return pnl_Include;
}

QFrame* GuardPlot::buildRangePanel() {
    pnl_PlotPoints = SunkenPanel(this, "pnl_PlotPoints");
    pnl_PlotPointsHdr = Panel(pnl_PlotPoints, "pnl_PlotPointsHdr",
                              QStringLiteral("  Plot Guardband Multiplier"), true);
    Lbl_LowerLimit[0] = Panel(pnl_PlotPoints, "Lbl_LowerLimit(0)", QStringLiteral("From:"), false);
    Lbl_LowerLimit[1] = Panel(pnl_PlotPoints, "Lbl_LowerLimit(1)", QStringLiteral("To:"), false);
    LowerLimitBox = EntryBox(pnl_PlotPoints, "LowerLimitBox");
    UpperLimitBox = EntryBox(pnl_PlotPoints, "UpperLimitBox");
    CmdPlotGraph = Named<QPushButton>(pnl_PlotPoints, "CmdPlotGraph", "P&lot Graph");
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a % box would then
    // start a sweep. Enter in a range box still plots, through LimitBoxKeyDown.
    CmdPlotGraph->setAutoDefault(false);
    // Radio buttons exclude each other within one parent, so this pair is independent of the three
    // curve options on SSPanel1. No handler is connected: RunSweep reads the choice, and a change
    // shows at the next plot.
    optShowPct = Named<QRadioButton>(pnl_PlotPoints, "optShowPct", "Show In-Tolerance Probability");
    optShowSigma = Named<QRadioButton>(pnl_PlotPoints, "optShowSigma", "Show Uncertainty");
    optShowPct->setChecked(true);

    auto* grid = new QGridLayout(pnl_PlotPoints);
    grid->setContentsMargins(0, 0, 0, 6);
    grid->addWidget(pnl_PlotPointsHdr, 0, 0, 1, 4);
    // Column 0 is only an indent, columns 1 and 2 hold the boxes, and column 3 takes the spare
    // width so the boxes stay together at the left.
    grid->setColumnMinimumWidth(0, 24);
    grid->addWidget(Lbl_LowerLimit[0], 1, 1);
    grid->addWidget(Lbl_LowerLimit[1], 1, 2);
    grid->addWidget(LowerLimitBox, 2, 1);
    grid->addWidget(UpperLimitBox, 2, 2);
    grid->addWidget(CmdPlotGraph, 3, 1, 1, 2);
    grid->addWidget(optShowPct, 4, 1, 1, 3);
    grid->addWidget(optShowSigma, 5, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);

    ConnectCommand(CmdPlotGraph, this, [this] { CmdPlotGraph_Click(); });
    for (QLineEdit* box : {LowerLimitBox, UpperLimitBox}) {
        box->installEventFilter(this);
        // A changed limit no longer matches the stored curve, so copying and printing are switched
        // off. FinishSweep writes the swept From value into its box too, and therefore enables the
        // commands only afterwards.
        connect(box, &QLineEdit::textChanged, this, [this] { SetOutputCommandsEnabled(false); });
    }
    return pnl_PlotPoints;
}

// The panel belongs to no layout: it floats over the chart area, and RunSweep positions, raises
// and shows it for each sweep.
void GuardPlot::buildMessagePanel() {
    MessagePanel = SunkenPanel(this, "MessagePanel");
    // A child widget paints no background of its own by default, and what lies beneath would show
    // through.
    MessagePanel->setAutoFillBackground(true);
    Panel3D3 =
        Panel(MessagePanel, "Panel3D3", QStringLiteral("Computing Risk vs. Guardband Data"), false);
    Panel3D3->setAlignment(Qt::AlignCenter);
    MessageBox1 = new QProgressBar(MessagePanel);
    MessageBox1->setObjectName(QStringLiteral("MessageBox1"));
    // PanelProgress adds up the percentages the sweep reports and sets the rounded sum here.
    MessageBox1->setRange(0, 100);
    CmdCancelPlot = Named<QPushButton>(MessagePanel, "CmdCancelPlot", "Cancel");
    // RunSweep gives this button the focus; without auto-default, Enter does not press it and
    // cancel the sweep.
    CmdCancelPlot->setAutoDefault(false);
    auto* box = new QVBoxLayout(MessagePanel);
    box->setContentsMargins(40, 14, 40, 14);
    box->addWidget(Panel3D3);
    box->addWidget(MessageBox1);
    box->addWidget(CmdCancelPlot, 0, Qt::AlignHCenter);
    // RunSweep centres the panel from its size before showing it, so the size must be fixed here.
    // In a window 800 wide, x is (800 - 445) / 2 = 177.
    MessagePanel->setFixedSize(445, 133);
    MessagePanel->hide();
    MarkAsCancel(CmdCancelPlot);
    // The click arrives while the sweep yields and only sets a flag, which the sweep reads through
    // StopRequested.
    ConnectCommand(CmdCancelPlot, this, [this] { CmdCancelPlot_Click(); });
}

void GuardPlot::buildHiddenControls() {
    NumberPointsBox = new QLineEdit(this);
    NumberPointsBox->setObjectName(QStringLiteral("NumberPointsBox"));
    NumberPointsBox->hide();
    // A new point count disables the output commands as well, so FinishSweep must set this text
    // before it enables them.
    connect(NumberPointsBox, &QLineEdit::textChanged, this,
            [this] { SetOutputCommandsEnabled(false); });
    Chk3D_ThickLines = Named<QCheckBox>(this, "Chk3D_ThickLines", "&Thick Line");
    Chk3D_ThickLines->hide();
    // Though hidden, the box is read by DrawRiskGraph, and changing its state from code redraws
    // the chart at once.
    connect(Chk3D_ThickLines, &QCheckBox::toggled, this, [this] { Chk3D_ThickLines_Click(); });
}

// The panels' arrangement for the variable: the option rows, which panels and boxes show.
void GuardPlot::layoutForVariable() {
    const std::string& v = state().RiskPlotVariable;
    // When neither flag is set, as for the guardband multiplier, just the three curve options and
    // the range panel's limits and button remain.
    const bool pct = v == "SUPctInTol" || v == "MTEPctInTol";
    const bool baseline = v == "Veltrax";
    // A widget accepts one layout, so this method can run only once per window; RiskPlotVariable
    // must be set before the window is constructed.
    auto* grid = new QGridLayout(SSPanel1);
    grid->setContentsMargins(0, 0, 6, 6);
    grid->addWidget(pnl_OptionsHdr, 0, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 20);
    grid->addWidget(Opt_FalseAccept, 1, 1, 1, 2);
    grid->addWidget(Opt_FalseReject, 2, 1);
    // The % plots put Both beside False Reject; the others keep the three in one column.
    grid->addWidget(Opt_Both, pct ? 2 : 3, pct ? 2 : 1);
    grid->addWidget(pnl_SUPctLabel, 4, 1);
    grid->addWidget(txt_SUPctInTol, 4, 2);
    grid->addWidget(pnl_MTEPctLabel, 5, 1);
    grid->addWidget(txt_MTEPctInTol, 5, 2);
    grid->setRowStretch(6, 1);
    for (QWidget* w :
         {static_cast<QWidget*>(pnl_SUPctLabel), static_cast<QWidget*>(txt_SUPctInTol),
          static_cast<QWidget*>(pnl_MTEPctLabel), static_cast<QWidget*>(txt_MTEPctInTol)}) {
        // Hidden widgets take no room in the grid, so rows 4 and 5 close up in the other plots.
        w->setVisible(baseline);
    }
    // The % boxes are in the tab order only in the accuracy ratio plot.
    txt_SUPctInTol->setFocusPolicy(baseline ? Qt::StrongFocus : Qt::NoFocus);
    txt_MTEPctInTol->setFocusPolicy(baseline ? Qt::StrongFocus : Qt::NoFocus);
    optShowPct->setVisible(pct);
    optShowSigma->setVisible(pct);
    pnl_Include->setVisible(pct);
    pnl_ProcessUncertainty->setVisible(pct);
    if (pct) {
        // This caption has no ampersand, so in the % plots, the ones that show this panel, the box
        // has no Alt key.
        chk_IncludeMTESigma->setText(QStringLiteral("Other Measurement Process Uncertainty"));
        pnl_ProcessUncertainty->setMinimumHeight(v == "MTEPctInTol" ? 42 : 30);
    }
    if (v == "SUPctInTol") {
        chk_IncludeMTESigma->setChecked(false);
    }
    if (baseline) {
        // The baseline window's boxes as they read: BaselinePctInTol2 the SU, 1 the MTE, each
        // text with the number it stands for there (the number typed or the figure shown).
        if (QWidget* window = windowWidget("BaselineAnalysis")) {
            for (const auto& [box, name] : {std::pair{txt_SUPctInTol, "BaselinePctInTol2"},
                                            std::pair{txt_MTEPctInTol, "BaselinePctInTol1"}}) {
                // If the baseline window or one of its boxes is not found, the matching % box
                // simply stays empty.
                if (auto* source = window->findChild<QLineEdit*>(QLatin1String(name))) {
                    ShowFigure(box, GetControlValue(source), source->text());
                }
            }
        }
    }
}

// Builds every control first, then arranges and titles them for the variable, and only then
// selects a curve option, because each stage uses pointers or text the one before has set.
GuardPlot::GuardPlot() {
    setObjectName(QStringLiteral("GuardPlot"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildMenus();
    buildChart();
    pnl_Header = Panel(this, "pnl_Header",
                       QStringLiteral("Plot Decision Risk vs. Guardband Multiplier"), true);
    pnl_Header->setAlignment(Qt::AlignCenter);
    pnl_ProcessUncertainty = Panel(this, "pnl_ProcessUncertainty", QString(), false);
    pnl_ProcessUncertainty->hide();
    // This holder keeps the chart's space while Graph1 is hidden, before the first plot and during
    // a sweep. RunSweep also centres the progress panel on it, as Graph1's parent.
    auto* chartArea = new QWidget(this);
    chartArea->setMinimumSize(kChartWidth, kChartHeight);
    auto* chartBox = new QVBoxLayout(chartArea);
    chartBox->setContentsMargins(0, 0, 0, 0);
    chartBox->addWidget(Graph1);

    auto* left = new QVBoxLayout;
    left->addWidget(buildOptionsPanel());
    left->addWidget(buildIncludePanel());
    left->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(left, 1);
    bottom->addWidget(buildRangePanel(), 1);
    auto* main = new QVBoxLayout(this);
    main->setMenuBar(menuBar);
    main->addWidget(pnl_Header);
    main->addWidget(chartArea, 1);
    main->addWidget(pnl_ProcessUncertainty);
    main->addLayout(bottom);
    buildMessagePanel();
    buildHiddenControls();

    // Load: layout and titles for the variable, nothing plotted.
    layoutForVariable();
    // Must precede the selection of Opt_Both below, whose handler builds the header from
    // titles_.suffix.
    setTitles();
    Graph1->hide();
    // The count lives in the shared state and may remain from an earlier opening. At zero, the
    // copy and print handlers return without doing anything.
    state().RiskPlotPointCount = 0;
    SetOutputCommandsEnabled(false);
    RefuseMistypedNumbers(this, {LowerLimitBox, UpperLimitBox, txt_SUPctInTol, txt_MTEPctInTol},
                          kNotANumberTitle);
    // Alt+G is Copy Graph's while a curve can be copied, the Guardbands box's otherwise.
    GiveMenuCommandsKeyPriority(this, menuBar);
    // Fires toggled and so runs Opt_Click, which completes the header and enables the thick-line
    // box. That handler does not test loading_, so everything it touches must exist by now.
    Opt_Both->setChecked(true);
    loading_ = false;
    // The size depends on which panels the variable shows, and centring depends on the size, hence
    // this order.
    adjustSize();
    CentreOnScreen(this);
    ui().setBusy(false);
}

} // namespace vx
