// The print set-up window's controls, their handlers' connections and its instance; its load,
// activation, paint and commands are in PrintDialogCommands.cpp.
#include "reports/ui/PrintDialog.h"

#include "engine/AnalysisState.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/WindowInstance.h"
#include "plots/plain/PlotWindowRules.h"
#include "reports/core/PrintDialogRules.h"
#include "reports/core/PrintSubs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The window is designed in twips and not scaled by the screen factors (12 twips a pixel).
constexpr int kTwipsPerPixel = 12;
// Sizes keep their design figures in twips and are divided at compile time. Each divides by 12
// without remainder: 3120 gives 260 pixels, 3360 gives 280, 720 gives 60, 1080 gives 90 and 600
// gives 50. A figure that is no multiple of 12 would be cut to whole pixels.
constexpr int kFontColumnWidth = 3120 / kTwipsPerPixel;
constexpr int kFontListHeight = 3360 / kTwipsPerPixel;
constexpr int kSampleHeight = 720 / kTwipsPerPixel;
constexpr int kZoomListWidth = 1080 / kTwipsPerPixel;
constexpr int kMarginBoxWidth = 600 / kTwipsPerPixel;
// A fraction of a point, so the fonts are set with setPointSizeF; setPointSize takes whole points
// only.
constexpr double kFontPoints = 7.8;
constexpr double kSamplePoints = 12;

// The weight is set even when it is not bold. Qt hands a group box's font down to its children, so
// a control without a weight of its own would turn bold inside a framePanel.
QFont windowFont(bool bold) {
    QFont f(ArialFontFamily());
    f.setPointSizeF(kFontPoints);
    f.setBold(bold);
    return f;
}

// Returns the pointer it was given, in its own type, so that a control is created, named and
// stored in its member in one expression. A font meant to differ, as the sample's does, must be
// set after this call.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setFont(windowFont(false));
    return widget;
}

// For fixed names; the QString form above serves the option buttons, whose names carry an index,
// such as "opt_ErrorTolerance(2)".
template <class W> W* named(W* widget, const char* name) {
    return named(widget, QLatin1String(name));
}

QLabel* headingPanel(const char* caption) {
    auto* label = new QLabel(QLatin1String(caption));
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setFont(windowFont(true));
    return label;
}

QGroupBox* framePanel(const char* caption) {
    auto* frame = new QGroupBox(QLatin1String(caption));
    frame->setFont(windowFont(true));
    return frame;
}

// "Zoom Factor:" and its drop-down list of the zoom table (filled when the window loads).
QHBoxLayout* zoomRow(QComboBox*& list, const char* name) {
    // Row, label and list have no parent yet. The caller's addLayout gives them to its frame,
    // which then owns and deletes them.
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Zoom Factor:"));
    label->setFont(windowFont(false));
    list = named(new QComboBox, name);
    list->setEditable(false);
    list->setFixedWidth(kZoomListWidth);
    row->addWidget(label);
    row->addWidget(list);
    row->addStretch(1);
    return row;
}

} // namespace

// ------------------------------------------------------------------------------- controls

PrintDialog::PrintDialog(QWidget* parent) : QDialog(parent) {
    // The order matters: buildControls makes the menu bar that findChild looks for and the
    // controls that connectHandlers needs, and the handlers must be connected before Form_Load,
    // because selecting the report font there runs Combo1_Click through the list's signal.
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print Analysis"));
    setModal(false);
    buildControls();
    GiveMenuCommandsKeyPriority(this, findChild<QMenuBar*>());
    connectHandlers();
    Form_Load();
}

// closeEvent has released the instance before its deferred deletion; this covers a window
// destroyed another way, for example along with its parent.
PrintDialog::~PrintDialog() {
    ReleaseWindowInstance(this);
}

// Needs the dialog's layout to exist, since the bar is attached through layout() at the end;
// buildControls therefore creates the top layout first. The commands sit directly on the bar,
// without drop-down menus.
void PrintDialog::buildMenus() {
    auto* bar = new QMenuBar(this);
    // Every command but help first ends the edit of the focused box, as Tab would.
    const auto add = [&](const char* name, const char* caption, void (PrintDialog::*run)()) {
        QAction* a = bar->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        // The member pointer is captured by value, because the parameter run is gone by the time
        // the command is chosen.
        ConnectCommand(a, this, [this, run] { (this->*run)(); });
        return a;
    };
    mnu_Close = add("mnu_Close", "&OK", &PrintDialog::mnu_Close_Click);
    mnu_Print = add("mnu_Print", "&Print", &PrintDialog::mnu_Print_Click);
    mnu_Preview = add("mnu_Preview", "Pre&view", &PrintDialog::mnu_Preview_Click);
    mnu_Setup = add("mnu_Setup", "&Setup", &PrintDialog::mnu_Setup_Click);
    mnu_Options = add("mnu_Options", "&Report Options", &PrintDialog::mnu_Options_Click);
    mnuHelp = add("mnuHelp", "&Help", &PrintDialog::mnuHelp_Click);
    layout()->setMenuBar(bar);
}

// "  Printer Font": the printer's fonts, the sample in the chosen font, the default font box.
QWidget* PrintDialog::buildFontPanel() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(headingPanel("  Printer Font"));
    Combo1 = named(new QListWidget, "Combo1");
    Combo1->setFixedHeight(kFontListHeight);
    v->addWidget(Combo1);
    PrintSample = named(new QLabel(QStringLiteral("AaBbCc 123")), "PrintSample");
    PrintSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PrintSample->setAlignment(Qt::AlignCenter);
    PrintSample->setTextFormat(Qt::PlainText);
    PrintSample->setFixedHeight(kSampleHeight);
    // Only the size of the font from named() is changed, to 12 points. Combo1_Click later copies
    // this font and replaces just its family, so the size set here stays for every font chosen.
    QFont sample = PrintSample->font();
    sample.setPointSizeF(kSamplePoints);
    PrintSample->setFont(sample);
    v->addWidget(PrintSample);
    Chk_FontDefault =
        named(new QCheckBox(QStringLiteral(" Set as default font")), "Chk_FontDefault");
    v->addWidget(Chk_FontDefault);
    v->addStretch(1);
    panel->setFixedWidth(kFontColumnWidth);
    return panel;
}

QWidget* PrintDialog::buildIncludePanel() {
    QGroupBox* frame = framePanel("  Include");
    auto* v = new QVBoxLayout(frame);
    Chk_IncludeRiskAnalysis =
        named(new QCheckBox(QStringLiteral(" &Risk analysis report")), "Chk_IncludeRiskAnalysis");
    Chk_IncludePlots =
        named(new QCheckBox(QStringLiteral(" Parameter &distribution plots")), "Chk_IncludePlots");
    Chk_IncludeUncer =
        named(new QCheckBox(QStringLiteral(" &Uncertainty analysis report")), "Chk_IncludeUncer");
    Chk_IncludeErrPlot =
        named(new QCheckBox(QStringLiteral(" &Error distribution plot")), "Chk_IncludeErrPlot");
    for (QCheckBox* check :
         {Chk_IncludeRiskAnalysis, Chk_IncludePlots, Chk_IncludeUncer, Chk_IncludeErrPlot}) {
        v->addWidget(check);
    }
    return frame;
}

QWidget* PrintDialog::buildMeasuringPlotPanel() {
    QGroupBox* frame = framePanel("  Measuring Parameter Plot Options");
    auto* v = new QVBoxLayout(frame);
    v->addLayout(zoomRow(cbo_MTEZoom, "cbo_MTEZoom"));
    const char* captions[] = {" Use MTE Tolerance Limits", " Use SU Tolerance Limits"};
    // Option buttons exclude each other among the children of one parent. These two become
    // children of this frame, so choosing one leaves the three error plot options alone. The first
    // caption stands only until Form_Activate replaces it with the one for the MTE specification
    // mode.
    for (int i = 0; i < 2; ++i) {
        opt_ParamTolerance[i] = named(new QRadioButton(QLatin1String(captions[i])),
                                      QStringLiteral("opt_ParamTolerance(%1)").arg(i));
        v->addWidget(opt_ParamTolerance[i]);
    }
    return frame;
}

QWidget* PrintDialog::buildSubjectPlotPanel() {
    QGroupBox* frame = framePanel("  Subject Parameter Plot Zoom Factor");
    auto* v = new QVBoxLayout(frame);
    v->addLayout(zoomRow(cbo_SUZoom, "cbo_SUZoom"));
    return frame;
}

QWidget* PrintDialog::buildErrorPlotPanel() {
    QGroupBox* frame = framePanel("  Error Distribution Plot Options");
    auto* v = new QVBoxLayout(frame);
    v->addLayout(zoomRow(cbo_ErrorZoom, "cbo_ErrorZoom"));
    const char* captions[] = {"Use 2-Sigma Limits", " Use MTE Tolerance Limits",
                              " Use SU Tolerance Limits(s)"};
    // The index is the link to the analysis: ErrorPlotReferenceOf(i) turns it into the stored
    // reference and ErrorToleranceOption turns that back into an index. Reordering the captions
    // means changing both. Form_Activate rewrites the caption of option 1.
    for (int i = 0; i < 3; ++i) {
        opt_ErrorTolerance[i] = named(new QRadioButton(QLatin1String(captions[i])),
                                      QStringLiteral("opt_ErrorTolerance(%1)").arg(i));
        v->addWidget(opt_ErrorTolerance[i]);
    }
    chk_IncludeMTEBias = named(new QCheckBox(QStringLiteral(" &Include MTE bias uncertainty")),
                               "chk_IncludeMTEBias");
    v->addWidget(chk_IncludeMTEBias);
    return frame;
}

// The two margin boxes, each with its label and units.
QWidget* PrintDialog::buildMarginsPanel() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Fills the caller's box and units members through references, so both pointers are set once
    // the row is built.
    const auto row = [&](int r, const char* caption, QLineEdit*& box, const char* boxName,
                         QLabel*& units, const char* unitsName, const char* unitsText) {
        auto* label = new QLabel(QLatin1String(caption));
        label->setFont(windowFont(false));
        box = named(new QLineEdit, boxName);
        box->setFixedWidth(kMarginBoxWidth);
        // The buddy makes the caption's underlined letter work: Alt+L puts the focus in the left
        // margin box, Alt+T in the top one.
        label->setBuddy(box);
        units = named(new QLabel(QLatin1String(unitsText)), unitsName);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(units, r, 2);
    };
    // The units given here are starting texts; ShowMargins replaces them to suit the figures,
    // unless the load ends early for want of a printer.
    row(0, "&Left Margin:", Txt_LMargin, "Txt_LMargin", Lbl_LUnits, "Lbl_LUnits", "inches");
    row(1, "&Top Margin:", Txt_TMargin, "Txt_TMargin", Lbl_TUnits, "Lbl_TUnits", "inch");
    // The empty fourth column takes the spare width, so the units stay next to their boxes.
    grid->setColumnStretch(3, 1);
    return panel;
}

// The layout is created on the dialog first because buildMenus uses it, and the tab order comes
// last because it links controls that must all exist and belong to the same window.
void PrintDialog::buildControls() {
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(96 / kTwipsPerPixel, 4, 96 / kTwipsPerPixel, 96 / kTwipsPerPixel);
    buildMenus();
    top->addWidget(buildFontPanel());
    auto* options = new QVBoxLayout;
    options->addWidget(headingPanel("  Print Options"));
    options->addWidget(buildIncludePanel());
    options->addWidget(buildMeasuringPlotPanel());
    options->addWidget(buildSubjectPlotPanel());
    options->addWidget(buildErrorPlotPanel());
    options->addWidget(buildMarginsPanel());
    options->addStretch(1);
    // Until this call the option panels have no parent; adding the column to the dialog's layout
    // makes them its children, as setTabOrder requires.
    top->addLayout(options);
    // Pressed by other windows (the report options window) to print; never seen.
    cmd_Print = named(new QPushButton(QStringLiteral("Print"), this), "cmd_Print");
    // A push button in a QDialog is auto-default unless told otherwise; switched off, this one
    // cannot become the button that Enter presses.
    cmd_Print->setAutoDefault(false);
    cmd_Print->setVisible(false);
    setTabOrder();
}

void PrintDialog::setTabOrder() {
    // The options come first and the font column last, although the font column is built first and
    // Qt would otherwise follow that order. A new control needs its place in this list.
    const QWidget* order[] = {Chk_IncludeRiskAnalysis,
                              Chk_IncludePlots,
                              Chk_IncludeUncer,
                              Chk_IncludeErrPlot,
                              cbo_MTEZoom,
                              opt_ParamTolerance[0],
                              opt_ParamTolerance[1],
                              cbo_SUZoom,
                              cbo_ErrorZoom,
                              opt_ErrorTolerance[0],
                              opt_ErrorTolerance[1],
                              opt_ErrorTolerance[2],
                              chk_IncludeMTEBias,
                              Txt_LMargin,
                              Txt_TMargin,
                              Combo1,
                              Chk_FontDefault};
    // Links neighbours from front to back, so 17 controls make 16 pairs. The direction matters:
    // each call places the second control after the first, whose own place must already be
    // settled.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
}

void PrintDialog::connectHandlers() {
    // Fires for the program's selection as well as the user's. FillFontList blocks it while
    // filling the list and then lets the selection of the report font through, so that the printer
    // and the sample get that font.
    connect(Combo1, &QListWidget::currentRowChanged, this, [this] { Combo1_Click(); });
    // Combo1_Click clears this box after each font choice; that also arrives here as a toggle, and
    // the handler ignores it because only a tick stores a default.
    connect(Chk_FontDefault, &QCheckBox::toggled, this, &PrintDialog::Chk_FontDefault_Click);
    const std::pair<QCheckBox*, bool AnalysisState::*> includes[] = {
        {Chk_IncludeRiskAnalysis, &AnalysisState::IncludeRiskReport},
        {Chk_IncludePlots, &AnalysisState::IncludeParameterPlots},
        {Chk_IncludeUncer, &AnalysisState::IncludeUncertaintyReport},
        {Chk_IncludeErrPlot, &AnalysisState::IncludeErrorPlot},
    };
    // One connection per box, with the member pointer telling which flag it writes. ReportsChosen
    // copies all four boxes again before a print or preview, so the flags match the boxes then
    // even if no box was toggled.
    for (const auto& [check, flag] : includes) {
        connect(check, &QCheckBox::toggled, this, [flag](bool on) { state().*flag = on; });
    }
    const std::pair<QLineEdit*, QLabel*> margins[] = {{Txt_LMargin, Lbl_LUnits},
                                                      {Txt_TMargin, Lbl_TUnits}};
    for (const auto& [box, units] : margins) {
        // Lets eventFilter see the focus enter and leave the box: the text at entry is kept for a
        // refusal, and the typed margin is stored on leaving.
        box->installEventFilter(this);
        // The user's edits: the texts the program writes set their labels themselves.
        connect(box, &QLineEdit::textEdited, this, [box = box, units = units] {
            units->setText(QLatin1String(MarginUnitsLabel(GetControlValue(box))));
        });
    }
    // Must follow the installEventFilter calls above: Qt runs the filter installed last first, so
    // a text that is no number is refused before StoreTypedMargin reads the box.
    RefuseMistypedNumbers(this, {Txt_LMargin, Txt_TMargin}, "Illegal Entry");
    ConnectCommand(cmd_Print, this, [this] { mnu_Print_Click(); });
    connectPlotHandlers();
}

// The zoom lists, the limit options and the MTE bias check write the plot windows' variables.
void PrintDialog::connectPlotHandlers() {
    // The signal also fires when SelectZoomItems sets a list at paint, so a factor then goes from
    // the analysis to its item and back. FillZoomLists blocks it, which keeps the empty selection,
    // item -1, from reaching a factor.
    const std::pair<QComboBox*, double AnalysisState::*> zooms[] = {
        {cbo_SUZoom, &AnalysisState::SUPlotRangeFactor},
        {cbo_MTEZoom, &AnalysisState::MTEPlotRangeFactor},
        {cbo_ErrorZoom, &AnalysisState::ErrorPlotRangeFactor},
    };
    for (const auto& [list, factor] : zooms) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [factor = factor](int item) { SetRangeFactorFromZoomItem(item, state().*factor); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(opt_ParamTolerance[i], &QRadioButton::toggled, this, [i](bool on) {
            // One choice toggles two buttons. Going from MTE to SU limits, button 0 reports off
            // and is passed over, then button 1 reports on and sets the flag to true.
            if (on) {
                state().MTEPlotUseSUTols = i == 1;
            }
        });
    }
    // A user's choice (not the paint's selection) sets the error plot's reference.
    for (int i = 0; i < 3; ++i) {
        connect(opt_ErrorTolerance[i], &QRadioButton::clicked, this,
                [i] { state().ErrorPlotReference = ErrorPlotReferenceOf(i); });
    }
    // Clicked, unlike toggled, stays silent when Form_Paint ticks the box from the analysis, so
    // SetIncludeMTEBias runs only for the user's own change.
    connect(chk_IncludeMTEBias, &QCheckBox::clicked, this,
            [](bool on) { SetIncludeMTEBias(state(), on ? 1 : 0); });
}

// ------------------------------------------------------------------------------- instance

PrintDialog* PrintDialogInstance() {
    return LoadWindowInstance<PrintDialog>(mainWindowWidget());
}

PrintDialog* PrintDialogIfLoaded() {
    return WindowInstance<PrintDialog>();
}

void ShowPrintDialog() {
    // Showing a hidden window runs its activation and paint through showEvent. A window already on
    // screen gets no show event, so raise and activateWindow are what bring it forward.
    PrintDialog* window = PrintDialogInstance();
    window->show();
    window->raise();
    window->activateWindow();
}

void UnloadPrintDialog() {
    UnloadWindowInstance<PrintDialog>();
}

void ConnectPrintDialogFont() {
    reportPorts().sampleFontName = [] {
        // family() gives the name that was asked for, not the face Qt may substitute on screen, so
        // the report gets the name Combo1_Click set even where the screen lacks that font.
        return PrintDialogInstance()->PrintSample->font().family().toStdString();
    };
}

} // namespace vx
