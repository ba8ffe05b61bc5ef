// The controls of the measurement process uncertainty worksheet: the menu bar, the toolbar and
// the three areas (error-source table, totals, parameter bias analysis).
#include "frame/ui/FocusedEdit.h"
#include "uncertainty/ui/MTEError.h"

#include "engine/ErrorSourceRows.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ToolbarImages.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace vx {

namespace {

// Hands back the pointer it was given, so a control can be created, named and stored in one
// expression. The names are more than labels: eventFilter passes a source panel's object name on
// as the command to run, and buildMenus looks up the Run items in commands_ by theirs.
template <class Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Builds the name of one element of a control array: indexed("LimitsBox", 3) gives "LimitsBox(3)".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A sunken caption panel ("Error Limits", a result value).
QLabel* panel(const QString& name, const QString& caption = {}) {
    // The label has no parent yet. It gets one when the grid it is added to is installed in a
    // frame by area(), which then owns it.
    auto* label = named(new QLabel(caption), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(23);
    return label;
}

// A panel of its own around one entry box, the box 4 pixels in from each side.
QLineEdit* boxInPanel(const QString& panelName, const QString& boxName, QWidget** panelOut) {
    // The caller needs two pointers: the panel, which goes into the grid, and the box, which the
    // class keeps for its text. The box is returned and the panel comes out through panelOut,
    // which is written unconditionally and so must not be null.
    auto* frame = named(new QFrame, panelName);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 1, 4, 1);
    auto* box = named(new QLineEdit, boxName);
    // The panel around the box already draws the sunken border; the box's own frame would draw a
    // second one inside it.
    box->setFrame(false);
    layout->addWidget(box);
    *panelOut = frame;
    return box;
}

// The title bar of an area.
QLabel* titleBar(int index, const char* caption) {
    auto* bar = named(new QLabel(QLatin1String(caption)), indexed("pnl_ControlsHdr", index));
    // A label does not fill its own background by default, so without this the Window color set
    // below would not show and the white text would stand on the dialog's color.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    QFont font = bar->font();
    font.setBold(true);
    bar->setFont(font);
    return bar;
}

// Frames a title bar and a finished layout as one area. Adding the content layout here gives it
// and the widgets already placed in it their parent, which is why the area builders can create
// grids and controls without one.
QFrame* area(const char* name, QLabel* title, QLayout* content) {
    auto* frame = named(new QFrame, QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 6);
    layout->addWidget(title);
    layout->addLayout(content);
    return frame;
}

} // namespace

// Builds the controls from top to bottom, and the order matters: each build function creates the
// members that the next lines use, such as menuBar_ and tb_Sigma. connectHandlers reads the boxes
// and cmdFormControl directly, so it can run only after this.
void MTEError::buildControls() {
    setObjectName(QStringLiteral("MTEError"));
    setWindowTitle(QStringLiteral("Measurement Process Uncertainty Worksheet"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(5);
    buildMenus();
    // A dialog has no menu bar area of its own; the layout keeps the bar above its contents,
    // outside the margins.
    layout->setMenuBar(menuBar_);
    // "&Cancel" and "&Correlations" share Alt+C, "&Print" and "&Plot" Alt+P.
    HighlightSharedAccessKeysInTurn(this, menuBar_);
    // The search goes down through the children at every level, so the "Measurement Sample"
    // submenu is covered too. It has to follow buildMenus, since a menu added later would be
    // missed.
    for (QMenu* menu : menuBar_->findChildren<QMenu*>()) {
        LetAccessKeysPassDisabledItems(menu);
    }
    buildToolbar();
    layout->addWidget(tb_Sigma);
    layout->addWidget(buildTableArea());
    layout->addWidget(buildTotalsArea());
    layout->addWidget(buildBiasArea());

    // The hidden call button between windows.
    cmdFormControl = named(new QPushButton(QStringLiteral("Form Control"), this),
                           QStringLiteral("cmdFormControl"));
    // The button is a child of the dialog but in no layout. Unless hidden explicitly it would
    // appear at the top left corner together with the dialog. Being hidden does not stop a click
    // made from code, which still reaches cmdFormControl_Click.
    cmdFormControl->hide();
}

// Every item carries its name; a click runs the command of that name (MTEErrorCommands.cpp).
void MTEError::buildMenus() {
    menuBar_ = new QMenuBar(this);
    // The array index repeats the number in the item's name, so element 0 is not filled here.
    mnu_Exit[1] = addMenuItem(menuBar_, "mnu_Exit(1)", "&OK");
    mnu_Exit[2] = addMenuItem(menuBar_, "mnu_Exit(2)", "&Cancel");
    MarkAsCancel(mnu_Exit[2]);

    QMenu* print = named(menuBar_->addMenu(tr("&Print")), QStringLiteral("mnu_Print"));
    addMenuItem(print, "mnu_PrintOptions(0)", "Print &Report");
    addMenuItem(print, "mnu_PrintOptions(1)", "Print &Preview");

    mnu_Edit = named(menuBar_->addMenu(tr("&Edit")), QStringLiteral("mnu_Edit"));
    addMenuItem(mnu_Edit, "mnu_Edit_Undo", "&Undo", "Ctrl+Z");
    // addSeparator returns the separator's action, which can therefore be named like any other
    // item.
    mnu_Edit->addSeparator()->setObjectName(QStringLiteral("UndoSep"));
    addMenuItem(mnu_Edit, "mnu_Edit_Cut", "Cu&t", "Ctrl+X");
    addMenuItem(mnu_Edit, "mnu_Edit_Copy", "&Copy", "Ctrl+C");
    addMenuItem(mnu_Edit, "mnu_Edit_Paste", "&Paste", "Ctrl+V");
    addMenuItem(mnu_Edit, "mnu_Edit_Delete", "&Delete");
    mnu_Edit->addSeparator()->setObjectName(QStringLiteral("mnu_Edit_Sep"));
    addMenuItem(mnu_Edit, "mnu_Edit_Notes", "&Notes");
    // The signal comes each time the menu is about to open, before it is on the screen, so what
    // the handler changes is already in place when the user sees the items.
    connect(mnu_Edit, &QMenu::aboutToShow, this, [this] { mnu_Edit_Opening(); });

    QMenu* data = named(menuBar_->addMenu(tr("Enter &Data")), QStringLiteral("mnu_Data"));
    addMenuItem(data, "mnu_Data_Specifications", "&Specifications");
    QMenu* sample =
        named(data->addMenu(tr("&Measurement Sample")), QStringLiteral("mnu_Data_Sample"));
    // Set here because the loop at the end of this function does not include this submenu, and a
    // submenu does not take the setting from its parent.
    sample->setToolTipsVisible(true);
    addMenuItem(sample, "mnu_Data_Sample_Enter(1)", "&MTE Measurements");
    addMenuItem(sample, "mnu_Data_Sample_Enter(2)", "&Subject Parameter Measurements");

    addMenuItem(menuBar_, "mnu_Correlations", "&Correlations");
    addMenuItem(menuBar_, "mnu_Import", "&Import");
    addMenuItem(menuBar_, "mnu_ViewDistribution", "&Plot");

    QMenu* run = AddRunMenu(menuBar_);
    // The menu and the action that stands for it in the menu bar are two objects, and naming one
    // does not name the other.
    run->setObjectName(QStringLiteral("mnu_Run"));
    run->menuAction()->setObjectName(QStringLiteral("mnu_Run"));
    // Collects the Run items that this window has a command for. Actions that open a submenu and
    // separators are passed over, as is a name not found in commands_. That map must therefore be
    // filled before the menus are built, or no Run item would enter menuActions_.
    for (QAction* item : run->findChildren<QAction*>()) {
        const std::string name = item->objectName().toStdString();
        if (!item->menu() && !item->isSeparator() && commands_.count(name)) {
            menuActions_[name] = item;
        }
    }

    // Items stand in the bar in the order they are added, so Help comes after Run.
    addMenuItem(menuBar_, "mnu_Help", "&Help");
    // Qt does not show the tooltips of menu items unless the menu is told to.
    for (QMenu* menu : {print, mnu_Edit, data, run}) {
        menu->setToolTipsVisible(true);
    }
}

void MTEError::buildToolbar() {
    tb_Sigma = named(new QToolBar, QStringLiteral("tb_Sigma"));
    tb_Sigma->setMovable(false);
    tb_Sigma->setFloatable(false);
    tb_Sigma->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tb_Sigma->setIconSize(QSize(20, 20));
    // With this policy the right button stays with the toolbar; the "no context menu" policy would
    // pass the request on to the dialog instead.
    tb_Sigma->setContextMenuPolicy(Qt::PreventContextMenu);
    BuildToolbar(tb_Sigma, ToolbarKind::Uncertainty);
    connectToolbar();
}

QWidget* MTEError::buildTableArea() {
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const char* headings[][2] = {{"Panel3D1", "Error Source"}, {"Panel3D2", "Error Limits"},
                                 {"Panel3D3", "% Confidence"}, {"Panel3D5", "Deg Fdm"},
                                 {"Panel3D4", "Uncertainty"},  {"Panel3D10", "Include?"}};
    // The order of the headings array decides the columns, not the panel numbers: Panel3D5 stands
    // before Panel3D4. It must agree with the column numbers used for the cells below: 1 limits, 2
    // confidence, 3 degrees of freedom, 4 uncertainty.
    for (int c = 0; c < 6; ++c) {
        QLabel* heading = panel(QLatin1String(headings[c][0]), QLatin1String(headings[c][1]));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c);
    }
    auto* include = named(new QFrame, QStringLiteral("SSPanel1"));
    include->setFrameShape(QFrame::Panel);
    include->setFrameShadow(QFrame::Sunken);
    auto* includeLayout = new QVBoxLayout(include);
    includeLayout->setContentsMargins(0, 0, 0, 0);
    includeLayout->setSpacing(2);
    // A single panel spans the whole last column below the headings. Its check boxes have a layout
    // of their own, with the grid's spacing of 2 and equal stretch, so that each stays level with
    // its row.
    grid->addWidget(include, 1, 5, kErrorSourceRows, 1);

    for (int line = 0; line < kErrorSourceRows; ++line) {
        // Two numberings meet here: line is the place on the screen, r the row's index in the data
        // and in the control arrays. The rest of the class uses r, as where rows 1 and 7 are
        // treated as sample rows. The display order must name each row once, since a row left out
        // would have no boxes for connectHandlers to use.
        const int r = kErrorSourceDisplayOrder[line];
        // Grid row 0 holds the headings.
        const int gridRow = line + 1;
        QWidget* nameCell = nullptr;
        if (r == 0 || r == 1 || r == 7) {
            // The source-name panels that act as buttons.
            const int k = r == 0 ? 0 : (r == 1 ? 1 : 2);
            // The object name is the command a click runs, so it cannot be changed alone. Row 7
            // has k = 2 and becomes "cmd_Random(2)"; the same 1 and 2 number the samples in
            // SampleDriven. These rows get no description box, which connectHandlers allows for.
            QLabel* source =
                r == 0 ? panel(indexed("cmd_Tolerances", 1), QStringLiteral("MTE Bias"))
                       : panel(indexed("cmd_Random", k),
                               k == 1 ? QStringLiteral("MTE Random") : QStringLiteral("SU Random"));
            source->setCursor(HoverPointer());
            source->setAutoFillBackground(true);
            // A label has no clicked signal; eventFilter recognizes the click from the button's
            // release and also draws the hover look.
            source->installEventFilter(this);
            sourcePanels_[k] = source;
            nameCell = source;
        } else {
            txt_Description[r] =
                boxInPanel(indexed("Panel3D6", r), indexed("txt_Description", r), &nameCell);
        }
        grid->addWidget(nameCell, gridRow, 0);
        QWidget* cell = nullptr;
        // The variable cell is reused for all four boxes of the row, so each panel must be placed
        // in the grid before the next call overwrites the pointer.
        LimitsBox[r] = boxInPanel(indexed("pnl_Limits", r), indexed("LimitsBox", r), &cell);
        grid->addWidget(cell, gridRow, 1);
        ConfidenceBox[r] =
            boxInPanel(indexed("pnl_PctConfidence", r), indexed("ConfidenceBox", r), &cell);
        grid->addWidget(cell, gridRow, 2);
        txt_DegreesFreedom[r] =
            boxInPanel(indexed("pnl_Df", r), indexed("txt_DegreesFreedom", r), &cell);
        grid->addWidget(cell, gridRow, 3);
        UncertaintyBox[r] =
            boxInPanel(indexed("pnl_Uncertainty", r), indexed("UncertaintyBox", r), &cell);
        grid->addWidget(cell, gridRow, 4);
        IncludeBox[r] = named(new QCheckBox, indexed("IncludeBox", r));
        includeLayout->addWidget(IncludeBox[r], 1, Qt::AlignCenter);
    }
    // The "MTE Bias" row shows the MTE data (its name panel opens the tolerance offset
    // worksheet where they change): its cells take no typing, which the row would not keep.
    for (QLineEdit* box :
         {LimitsBox[0], ConfidenceBox[0], txt_DegreesFreedom[0], UncertaintyBox[0]}) {
        // Read-only still lets code set the text and the user select and copy it, which a disabled
        // box would not.
        box->setReadOnly(true);
    }
    // The design's name texts; a name from the analysis replaces them at load.
    const char* designNames[] = {"",
                                 "",
                                 "MTE Resolution",
                                 "Data Acquisition",
                                 "Stress Response",
                                 "Environmental",
                                 "Miscellaneous",
                                 "",
                                 "SU Resolution"};
    // Exactly the rows that have a description box. The empty strings for 0, 1 and 7 only keep the
    // array's index equal to the row.
    for (const int r : {2, 3, 4, 5, 6, 8}) {
        txt_Description[r]->setText(QLatin1String(designNames[r]));
    }
    grid->setColumnStretch(0, 4);
    for (int c = 1; c <= 4; ++c) {
        grid->setColumnStretch(c, 3);
    }
    grid->setColumnStretch(5, 2);
    return area("pnl_Table", titleBar(0, "  Measurement Process Errors Table"), grid);
}

QWidget* MTEError::buildTotalsArea() {
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    QWidget* cell = nullptr;
    grid->addWidget(panel(QStringLiteral("Panel3D7"), QStringLiteral("Total Uncertainty")), 0, 0);
    // More than a display: connectHandlers reruns the bias analysis whenever this text changes
    // while OptUncertainty is checked, except during loading and unloading.
    MTEErrorSigmaBox = boxInPanel(QStringLiteral("pnl_TotalUncertainty"),
                                  QStringLiteral("MTEErrorSigmaBox"), &cell);
    grid->addWidget(cell, 0, 1);
    grid->addWidget(panel(QStringLiteral("Panel3D8"), QStringLiteral("Deg. Freedom")), 0, 2);
    txt_TotalDegFreedom =
        boxInPanel(indexed("pnl_DegFreedom", 0), QStringLiteral("txt_TotalDegFreedom"), &cell);
    grid->addWidget(cell, 0, 3);
    grid->addWidget(panel(QStringLiteral("Panel3D11"), QStringLiteral("Bias Excluded")), 1, 0);
    txt_ProcessUncertainty = boxInPanel(QStringLiteral("pnl_BiasExcluded"),
                                        QStringLiteral("txt_ProcessUncertainty"), &cell);
    grid->addWidget(cell, 1, 1);
    grid->addWidget(panel(QStringLiteral("Panel3D9"), QStringLiteral("Deg. Freedom")), 1, 2);
    txt_ProcessDf =
        boxInPanel(indexed("pnl_DegFreedom", 1), QStringLiteral("txt_ProcessDf"), &cell);
    grid->addWidget(cell, 1, 3);
    OptUncertainty = named(new QCheckBox(QStringLiteral("Include in Analysis ")),
                           QStringLiteral("OptUncertainty"));
    // Spans both total lines. Its handler listens to clicked, so setting the box from code does
    // not run the analysis.
    grid->addWidget(OptUncertainty, 0, 4, 2, 1, Qt::AlignCenter);
    for (QLineEdit* total :
         {MTEErrorSigmaBox, txt_TotalDegFreedom, txt_ProcessUncertainty, txt_ProcessDf}) {
        total->setReadOnly(true);
    }
    for (int c = 0; c < 5; ++c) {
        grid->setColumnStretch(c, 1);
    }
    return area("pnl_Total", titleBar(1, "  Total Process Uncertainty"), grid);
}

QWidget* MTEError::buildBiasArea() {
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const char* labels[] = {"% Confidence",          "Coverage Factor",    "Estimated MTE Bias",
                            "Uncertainty",           "Confidence Limits",  "Units",
                            "Estimated True Offset", "Estimated SU Bias",  "Uncertainty",
                            "Confidence Limits",     "In-Tol Probability", "In-Tol Probability"};
    // Label index and grid place (line, left or right half) of each of the twelve lines.
    const int places[12][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1},
                               {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {5, 1}};
    for (int i = 0; i < 12; ++i) {
        grid->addWidget(panel(indexed("pnl_SMPCLbl", i), QLatin1String(labels[i])), places[i][0],
                        places[i][1] * 2);
    }
    QWidget* cell = nullptr;
    // This box and the coverage factor are the two entries of the area, and each rewrites the
    // other: a factor of 1.96 gives 2 x 0.975 - 1 = 0.95, shown as 95 %.
    PctConfidenceBox =
        boxInPanel(indexed("pnl_Confidence", 0), QStringLiteral("PctConfidenceBox"), &cell);
    grid->addWidget(cell, 0, 1);
    CoverageFactorBox =
        boxInPanel(indexed("pnl_Confidence", 1), QStringLiteral("CoverageFactorBox"), &cell);
    grid->addWidget(cell, 1, 1);
    auto value = [&grid](const QString& name, int line, int half) {
        QLabel* label = panel(name);
        grid->addWidget(label, line, half * 2 + 1);
        return label;
    };
    MTEBiasBox = value(QStringLiteral("MTEBiasBox"), 2, 0);
    MTEUncertaintyBox = value(QStringLiteral("MTEUncertaintyBox"), 3, 0);
    MTEUncertaintyLimitsBox = value(QStringLiteral("MTEUncertaintyLimitsBox"), 4, 0);
    // Elements 1 and 2 are the left and the right half; element 0 is not set here.
    pnl_InTolProbability[1] = value(indexed("pnl_InTolProbability", 1), 5, 0);
    UncerUnitsBox = value(QStringLiteral("UncerUnitsBox"), 0, 1);
    TrueValueBox = value(QStringLiteral("TrueValueBox"), 1, 1);
    SUBiasBox = value(QStringLiteral("SUBiasBox"), 2, 1);
    SUUncertaintyBox = value(QStringLiteral("SUUncertaintyBox"), 3, 1);
    SUUncertaintyLimitsBox = value(QStringLiteral("SUUncertaintyLimitsBox"), 4, 1);
    pnl_InTolProbability[2] = value(indexed("pnl_InTolProbability", 2), 5, 1);
    for (int c = 0; c < 4; ++c) {
        grid->setColumnStretch(c, 1);
    }
    return area("pnl_SMPC", titleBar(2, "  Parameter Bias Uncertainty Analysis"), grid);
}

} // namespace vx
