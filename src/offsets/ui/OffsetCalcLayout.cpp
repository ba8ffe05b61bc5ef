// The controls of the tolerance offset worksheet: the menu bar, the toolbar and the three
// sections (nominal value and units, subject parameter, measuring parameter), and the hidden
// controls below the visible area.
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "offsets/ui/OffsetCalc.h"

#include "frame/core/PreferredApps.h"
#include "frame/ui/RunMenu.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <string_view>

namespace vx {

namespace {

// Composes the object name of one member of a numbered group: "pnl_Label" with 14 gives
// "pnl_Label(14)". The number in the name is the index the control has in its member array, so the
// two must change together.
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A section: a raised panel with its heading across the top and a grid below.
QFrame* section(const char* name, int headingIndex, const char* heading, QGridLayout* grid) {
    // The caller fills the grid while it still has no owner. The outer layout is made with the
    // frame as its parent, so addLayout hands the grid, and with it the widgets already in it,
    // over to the frame. The caller must therefore not delete or reuse the grid afterwards.
    auto* frame = Named(new QFrame, QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 6);
    QLabel* title = HeadingPanel(indexed("pnl_TopHdr", headingIndex), Utf8(heading));
    // A label does not paint its Window colour by itself. Without this the navy background would
    // not show, and the white text would stand on the plain dialog colour.
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    layout->addWidget(title);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    layout->addLayout(grid);
    return frame;
}

// An entry box in a sunken panel of its own.
QLineEdit* boxIn(const QString& panelName, const QString& boxName, QWidget** panelOut = nullptr) {
    // The callers put the box in their grid through its parentWidget(), which has to be this
    // panel. A widget inserted between the two would be placed instead of the panel.
    QLabel* panel = ValuePanel(panelName);
    QLineEdit* box = EntryBoxIn(panel, boxName);
    // The panel already draws the border; the box's own frame would be a second one inside it.
    box->setFrame(false);
    // The panel is handed out only where other code has to show or hide it as a whole:
    // opt_Tolerance_Click does so for the lower offset and the lower % of reading.
    if (panelOut) {
        *panelOut = panel;
    }
    return box;
}

QComboBox* list(const char* name) {
    auto* box = Named(new QComboBox, QLatin1String(name));
    // Only listed units and areas can be chosen, so code that compares the current text, as the
    // mode check does with "ppm", meets list entries or an empty text.
    box->setEditable(false);
    // No items are added here. The minimum of 8 characters keeps an empty or short list from
    // shrinking to a sliver.
    box->setMinimumContentsLength(8);
    return box;
}

QLabel* sign(const char* name, int index, const char* text) {
    auto* label = CaptionLabel(indexed(name, index), text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Creates the controls and their places; the stored figures are not written here.
// connectEntryHandlers uses the box pointers set here, so it can run only after this method.
void OffsetCalc::buildControls() {
    setObjectName(QStringLiteral("OffsetCalc"));
    setWindowTitle(QStringLiteral("Parameter Bias Uncertainty Worksheet"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(4);
    buildMenus();
    // The layout puts the menu bar above its contents, outside the side margins of 8. The bar must
    // exist by now, hence buildMenus comes first.
    layout->setMenuBar(menuBar_);
    // "Measurement U&nits" and "&Notes" share N: the first press highlights the first of them.
    for (QMenu* menu : menuBar_->findChildren<QMenu*>()) {
        // The search is recursive and so reaches submenus too, but it sees only menus that exist
        // at this point. A menu added to the bar later needs this call of its own.
        LetAccessKeysPassDisabledItems(menu);
    }
    tb_Offset = Named(new QToolBar, QStringLiteral("tb_Offset"));
    layout->addWidget(tb_Offset);
    // The casts hold because the three builders each return the QFrame made by section(), though
    // they are declared to return QWidget. A builder that returned another kind of widget would
    // make its cast invalid.
    pnl_Header = static_cast<QFrame*>(buildHeaderSection());
    pnl_SU = static_cast<QFrame*>(buildSUSection());
    pnl_MTE = static_cast<QFrame*>(buildMTESection());
    layout->addWidget(pnl_Header);
    layout->addWidget(pnl_SU);
    layout->addWidget(pnl_MTE);

    // Below the visible area: the box that takes the focus when OK starts, the text height
    // label and the Form Control button.
    txt_Focus = Named(new QLineEdit(this), QStringLiteral("txt_Focus"));
    Lbl_TextHeight =
        Named(new QLabel(QStringLiteral("Text Height"), this), QStringLiteral("Lbl_TextHeight"));
    cmd_Form =
        Named(new QPushButton(QStringLiteral("Form Control"), this), QStringLiteral("cmd_Form"));
    // Enter in the worksheet must not press the hidden button.
    cmd_Form->setAutoDefault(false);
    cmd_Form->setDefault(false);
    for (QWidget* hidden : {static_cast<QWidget*>(txt_Focus), static_cast<QWidget*>(Lbl_TextHeight),
                            static_cast<QWidget*>(cmd_Form)}) {
        // The controls are moved far outside the window instead of being hidden, because a hidden
        // widget cannot take the keyboard focus and txt_Focus has to. They are in no layout, so
        // nothing moves them back.
        hidden->setGeometry(QRect(QPoint(-4000, -4000), hidden->sizeHint()));
    }
}

QWidget* OffsetCalc::buildHeaderSection() {
    auto* grid = new QGridLayout;
    const char* captions[] = {"Measurement Area", "Nominal Units", "Nominal or Reading Value"};
    // The label numbers do not follow the rows: the second row has 16 and the third 15. Code that
    // addresses pnl_Label by number depends on these values, so reordering the rows must keep each
    // caption with its number.
    const int labelIndex[] = {14, 16, 15};
    for (int row = 0; row < 3; ++row) {
        pnl_Label[labelIndex[row]] =
            CaptionLabel(indexed("pnl_Label", labelIndex[row]), captions[row]);
        grid->addWidget(pnl_Label[labelIndex[row]], row, 0);
    }
    MeasAreaBox = list("MeasAreaBox");
    ModeUnitsBox = list("ModeUnitsBox");
    txt_Mode = boxIn(QStringLiteral("pnl_Mode"), QStringLiteral("txt_Mode"));
    grid->addWidget(MeasAreaBox, 0, 1);
    grid->addWidget(ModeUnitsBox, 1, 1);
    grid->addWidget(txt_Mode->parentWidget(), 2, 1);

    pnl_Label[17] = CaptionLabel(indexed("pnl_Label", 17), "Tolerance Display");
    auto* display = Named(new QFrame, QStringLiteral("Panel3D3"));
    display->setFrameShape(QFrame::Panel);
    display->setFrameShadow(QFrame::Sunken);
    auto* displayLayout = new QVBoxLayout(display);
    OffsetUnitsButton = Named(new QRadioButton(QStringLiteral("Tolerance Units")),
                              QStringLiteral("OffsetUnitsButton"));
    ModeUnitsButton = Named(new QRadioButton(QStringLiteral("Nominal or Reading Units")),
                            QStringLiteral("ModeUnitsButton"));
    // Radio buttons with the same parent exclude one another. This pair has the inner frame as
    // parent, so it forms a group of its own. ModeUnitsButton decides how fillSURow writes an
    // offset: as stored when checked, otherwise multiplied by SUOffsetScale.
    displayLayout->addWidget(OffsetUnitsButton);
    displayLayout->addWidget(ModeUnitsButton);
    grid->addWidget(pnl_Label[17], 0, 2);
    grid->addWidget(display, 1, 2, 2, 1);
    return section("pnl_Header", 0, "   Nominal Value and Measurement Units", grid);
}

QWidget* OffsetCalc::buildSUSection() {
    auto* grid = new QGridLayout;
    const char* columns[] = {"Fixed", "% of Reading", "Units"};
    // Each row reads as an equation over the grid columns: label 0, offset 1, "=" 2, fixed part 3,
    // "+" 4, % of reading 5, units 6. The headings skip column 4, which holds the plus sign.
    const int columnAt[] = {3, 5, 6};
    for (int c = 0; c < 3; ++c) {
        pnl_Label[c] = CaptionLabel(indexed("pnl_Label", c), columns[c]);
        grid->addWidget(pnl_Label[c], 0, columnAt[c]);
    }
    Lbl_SUUpper = CaptionLabel(QStringLiteral("Lbl_SUUpper"), "Upper Tolerance");
    Lbl_SULower = CaptionLabel(QStringLiteral("Lbl_SULower"), "Lower Tolerance");
    SUUpperOffsetBox =
        boxIn(QStringLiteral("pnl_SUUpperOffset"), QStringLiteral("SUUpperOffsetBox"));
    SULowerOffsetBox = boxIn(QStringLiteral("pnl_SULowerOffset"),
                             QStringLiteral("SULowerOffsetBox"), &pnl_SULowerOffset);
    SUUpperFixedBox = boxIn(QStringLiteral("pnl_SUUpperFixed"), QStringLiteral("SUUpperFixedBox"));
    SULowerFixedBox = boxIn(QStringLiteral("pnl_SULowerFixed"), QStringLiteral("SULowerFixedBox"));
    SUUpperPctBox = boxIn(QStringLiteral("pnl_SUUpperPct"), QStringLiteral("SUUpperPctBox"));
    SULowerPctBox =
        boxIn(QStringLiteral("pnl_SULowerPct"), QStringLiteral("SULowerPctBox"), &pnl_SULowerPct);
    SUOffsetUnitsBox = list("SUOffsetUnitsBox");
    // Shares its place in row 2 with the lower % of reading. opt_Tolerance_Click hides this panel
    // for a two-sided tolerance and the % panel for a single-sided one, so the two do not cover
    // each other.
    pnl_PhysLimitUnits = ValuePanel(QStringLiteral("pnl_PhysLimitUnits"));
    pnl_PhysLimitUnits->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLineEdit* result : {SUUpperOffsetBox, SULowerOffsetBox}) {
        // The offsets are computed from the fixed and % parts. Read-only still lets the user
        // select and copy them, which is why their focus handler selects the text.
        result->setReadOnly(true);
    }
    QLabel* rowLabels[] = {Lbl_SUUpper, Lbl_SULower};
    // The order within a row is offset, fixed, %, and the loop below places them in columns 1, 3
    // and 5. Both rows must keep this order.
    QLineEdit* rows[2][3] = {{SUUpperOffsetBox, SUUpperFixedBox, SUUpperPctBox},
                             {SULowerOffsetBox, SULowerFixedBox, SULowerPctBox}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(rowLabels[r], r + 1, 0);
        grid->addWidget(rows[r][0]->parentWidget(), r + 1, 1);
        pnl_Equals[r] = sign("pnl_Equals", r, "=");
        grid->addWidget(pnl_Equals[r], r + 1, 2);
        grid->addWidget(rows[r][1]->parentWidget(), r + 1, 3);
        pnl_Plus[r] = sign("pnl_Plus", r, "+");
        grid->addWidget(pnl_Plus[r], r + 1, 4);
        grid->addWidget(rows[r][2]->parentWidget(), r + 1, 5);
    }
    grid->addWidget(SUOffsetUnitsBox, 1, 6);
    // The physical limit's units stand where the lower % of reading is, up to the units list.
    grid->addWidget(pnl_PhysLimitUnits, 2, 5, 1, 2);

    const char* sides[] = {"Two-Sided", "Single-Sided Upper", "Single-Sided Lower"};
    // The index is the meaning: opt_Tolerance_Click and the leave handlers take 0 as two-sided, 1
    // as single upper and 2 as single lower. Reordering the captions alone would make a button
    // select another sidedness than it names.
    for (int i = 0; i < 3; ++i) {
        opt_Tolerance[i] =
            Named(new QRadioButton(QLatin1String(sides[i])), indexed("opt_Tolerance", i));
        grid->addWidget(opt_Tolerance[i], 3 + i, 0, 1, 2);
    }
    chk_Symmetric =
        Named(new QCheckBox(QStringLiteral("Symmetric Specs")), QStringLiteral("chk_Symmetric"));
    chk_PhysicalLimit =
        Named(new QCheckBox(QStringLiteral("Physical Limit")), QStringLiteral("chk_PhysicalLimit"));
    auto* checks = new QVBoxLayout;
    // A box layout gives no room to a hidden widget. Since opt_Tolerance_Click shows only one of
    // the two checks at a time, the visible one takes the place of the other.
    checks->addWidget(chk_Symmetric);
    checks->addWidget(chk_PhysicalLimit);
    grid->addLayout(checks, 3, 1, 1, 2);

    pnl_Label[3] = CaptionLabel(indexed("pnl_Label", 3), "% In-Tolerance");
    pnl_Label[13] = CaptionLabel(indexed("pnl_Label", 13), "Bias Uncertainty");
    pnl_Label[18] = CaptionLabel(indexed("pnl_Label", 18), "Distribution");
    // Index 0 is the subject's box and index 1, in the next section, the measuring side's. The
    // range check tells them apart by it: 100 is accepted here but refused there.
    txt_PctInTol[0] = boxIn(indexed("pnl_PctInTol", 0), indexed("txt_PctInTol", 0));
    txt_SUBiasUncertainty =
        boxIn(QStringLiteral("pnl_SUBiasUncertainty"), QStringLiteral("txt_SUBiasUncertainty"));
    txt_SUBiasUncertainty->setReadOnly(true);
    pnl_Distribution[0] = ValuePanel(indexed("pnl_Distribution", 0));
    grid->addWidget(pnl_Label[3], 3, 3);
    grid->addWidget(pnl_Label[13], 3, 5, 1, 2);
    grid->addWidget(txt_PctInTol[0]->parentWidget(), 4, 3);
    grid->addWidget(txt_SUBiasUncertainty->parentWidget(), 4, 5, 1, 2);
    grid->addWidget(pnl_Label[18], 5, 3);
    grid->addWidget(pnl_Distribution[0], 5, 5, 1, 2);
    return section("pnl_SU", 1, "   Subject Parameter", grid);
}

QWidget* OffsetCalc::buildMTESection() {
    auto* grid = new QGridLayout;
    const char* columns[] = {"Fixed", "% of Reading", "Units"};
    const int columnAt[] = {3, 5, 6};
    for (int c = 0; c < 3; ++c) {
        // The measuring section continues the shared label array at 4, so columns 0 to 2 become
        // pnl_Label 4 to 6. Starting at 0 would overwrite the pointers to the subject section's
        // headings.
        pnl_Label[4 + c] = CaptionLabel(indexed("pnl_Label", 4 + c), columns[c]);
        grid->addWidget(pnl_Label[4 + c], 0, columnAt[c]);
    }
    Lbl_MTE = CaptionLabel(QStringLiteral("Lbl_MTE"), "\u00B1 Tolerance Limit");
    MTEOffsetBox = boxIn(QStringLiteral("pnl_MTEOffset"), QStringLiteral("MTEOffsetBox"));
    MTEFixedBox = boxIn(QStringLiteral("pnl_MTEFixed"), QStringLiteral("MTEFixedBox"));
    // The box has two uses: when the second option below is chosen, leaving the % in-tolerance box
    // writes the coverage factor here instead of a % of reading.
    MTEPctBox = boxIn(QStringLiteral("pnl_MTEPct"), QStringLiteral("MTEPctBox"));
    MTEOffsetUnitsBox = list("MTEOffsetUnitsBox");
    pnl_Equals[2] = sign("pnl_Equals", 2, "=");
    pnl_Plus[2] = sign("pnl_Plus", 2, "+");
    grid->addWidget(Lbl_MTE, 1, 0);
    grid->addWidget(MTEOffsetBox->parentWidget(), 1, 1);
    grid->addWidget(pnl_Equals[2], 1, 2);
    grid->addWidget(MTEFixedBox->parentWidget(), 1, 3);
    grid->addWidget(pnl_Plus[2], 1, 4);
    grid->addWidget(MTEPctBox->parentWidget(), 1, 5);
    grid->addWidget(MTEOffsetUnitsBox, 1, 6);

    const char* modes[] = {"Parameter Tolerances", "Error Containment Limits / Uncertainties"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 selects tolerance limits and index 1 uncertainties; the entry handlers branch on
        // these positions. The buttons are children of this section's frame, so they do not
        // exclude the sidedness buttons of the subject section.
        opt_MTETolerance[i] =
            Named(new QRadioButton(QLatin1String(modes[i])), indexed("opt_MTETolerance", i));
        grid->addWidget(opt_MTETolerance[i], 2 + i, 0, 1, 3);
    }
    pnl_Label[7] = CaptionLabel(indexed("pnl_Label", 7), "% In-Tolerance");
    pnl_Label[8] = CaptionLabel(indexed("pnl_Label", 8), "Bias Uncertainty");
    pnl_Label[19] = CaptionLabel(indexed("pnl_Label", 19), "Distribution");
    txt_PctInTol[1] = boxIn(indexed("pnl_PctInTol", 1), indexed("txt_PctInTol", 1));
    // Unlike the subject's box, this one is not made read-only here, because a standard
    // uncertainty can be typed in it. Its leave handler tests isReadOnly() at that moment and
    // derives nothing when it is set.
    txt_MTEBiasUncertainty =
        boxIn(QStringLiteral("pnl_MTEBiasUncertainty"), QStringLiteral("txt_MTEBiasUncertainty"));
    pnl_Distribution[1] = ValuePanel(indexed("pnl_Distribution", 1));
    grid->addWidget(pnl_Label[7], 2, 3);
    grid->addWidget(pnl_Label[8], 2, 5, 1, 2);
    grid->addWidget(txt_PctInTol[1]->parentWidget(), 3, 3);
    grid->addWidget(txt_MTEBiasUncertainty->parentWidget(), 3, 5, 1, 2);
    grid->addWidget(pnl_Label[19], 4, 3);
    grid->addWidget(pnl_Distribution[1], 4, 5, 1, 2);
    return section("pnl_MTE", 2, "   Measuring Parameter", grid);
}

// Every command of the menu bar runs through the one gate (ConnectCommand), which ends the edit
// of the focused box as Tab would unless the command leaves it alone (Cancel, the edit commands,
// notes, help, the external programs).
void OffsetCalc::buildMenus() {
    // The order of the calls below is the order on the bar: OK, Cancel, Edit, the three parameter
    // menus, Run, Help. OK and Cancel are plain actions that run at once, without a menu to open.
    menuBar_ = new QMenuBar(this);
    mnu_OK = Named(new QAction(tr("&OK"), this), QStringLiteral("mnu_OK"));
    mnu_Cancel = Named(new QAction(tr("&Cancel"), this), QStringLiteral("mnu_Cancel"));
    MarkAsCancel(mnu_Cancel);
    // Ending the edit first matters here: a fixed part is stored only when its box is left, so OK
    // would otherwise work with the value from before the typing.
    ConnectCommand(mnu_OK, this, [this] { mnu_OK_Click(); });
    ConnectCommand(mnu_Cancel, this, [this] { mnu_Cancel_Click(); });
    menuBar_->addAction(mnu_OK);
    menuBar_->addAction(mnu_Cancel);
    buildEditMenu();
    buildParameterMenus();
    buildRunMenu();
    mnu_Help = Named(new QAction(tr("&Help"), this), QStringLiteral("mnu_Help"));
    ConnectCommand(mnu_Help, this, [this] { mnu_Help_Click(); });
    menuBar_->addAction(mnu_Help);
}

// The shared Run menu, its commands taken through the gate of this window.
void OffsetCalc::buildRunMenu() {
    QMenu* run = AddRunMenu(menuBar_);
    // The items in the order the menu adds them, item(0), item(1) ...: each runs its index.
    const auto reconnect = [this](QMenu* menu, const std::function<void(int)>& command) {
        // Only entries that run something are counted. With the actions A, separator, submenu, B,
        // the numbers are 0 for A and 1 for B.
        int index = 0;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->menu()) {
                continue;
            }
            // Drops the connections the item already has. One left in place would run the command
            // a second time, outside the gate, so this must come before ConnectCommand.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            // The number is taken when the lambda is created, so each item keeps its own. The
            // command is copied, since the function passed in is gone by the time an item is
            // clicked.
            ConnectCommand(a, this, [command, i = index++] { command(i); });
        }
    };
    reconnect(run, [](int i) { RunMenuOption(i); });
    // The pass above skipped this submenu's own entry, so its items are wired here and counted
    // from 0 again. A Run menu without the submenu is left as it is.
    if (auto* setups = run->findChild<QMenu*>(QStringLiteral("mnu_RunSetups"))) {
        reconnect(setups, [](int i) { SetUpApplication(i); });
    }
}

// The Edit menu's items are the entries 1 to 8 of mnu_Edit. The edit commands and the notes carry
// the names the one gate knows them by, so that they act on the focused box's own text (its
// selection, its undo) and leave its edit alone; the units editor (6) first ends the edit, so
// that what is typed is taken before the lists are filled again.
void OffsetCalc::buildEditMenu() {
    mnuEdit = Named(menuBar_->addMenu(tr("&Edit")), indexed("mnu", 1));
    mnuEdit->menuAction()->setObjectName(indexed("mnu", 1));
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { mnu_Click(1); });
    mnu_Edit_Undo = Named(mnuEdit->addAction(tr("&Undo")), QStringLiteral("mnu_Edit_Undo"));
    ConnectCommand(mnu_Edit_Undo, this, [this] { mnu_Edit_Undo_Click(); });
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("UndoSep"));
    struct Item {
        // Serves both as the argument of mnu_Edit_Click and as the position in mnu_Edit, so the
        // array needs room for 8. Undo stands outside this numbering, with its own member and
        // handler.
        int index;
        const char* caption;
        const char* name; // empty: "mnu_Edit(index)"
        QKeySequence keys;
    };
    const Item items[] = {{1, "Cu&t", "mnu_Edit_Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                          {2, "&Copy", "mnu_Edit_Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                          {3, "&Paste", "mnu_Edit_Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                          {4, "&Delete", "mnu_Edit_Delete", QKeySequence(Qt::Key_Delete)},
                          {5, "-", "", {}},
                          {6, "Measurement U&nits", "", {}},
                          {7, "-", "", {}},
                          {8, "&Notes", "mnu_Edit_Notes", {}}};
    for (const Item& item : items) {
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        const bool separator = std::string_view(item.caption) == "-";
        QAction* a = separator ? mnuEdit->addSeparator() : mnuEdit->addAction(tr(item.caption));
        // Tests the first character of the name: an empty one gives the numbered form, so the
        // units entry becomes "mnu_Edit(6)".
        a->setObjectName(*item.name ? QLatin1String(item.name) : indexed("mnu_Edit", item.index));
        if (!item.keys.isEmpty()) {
            a->setShortcut(item.keys);
            // Limits the keys to the menu's own widgets while still showing them beside the
            // captions. With the focus in an entry box, Ctrl+X or Delete goes to the box, which
            // handles it itself.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        // A copy for the lambda, which outlives both the loop and the local table.
        const int index = item.index;
        if (!separator) {
            ConnectCommand(a, this, [this, index] { mnu_Edit_Click(index); });
        }
        // Separators are stored too, so positions 5 and 7 hold valid actions.
        mnu_Edit[index] = a;
    }
}

void OffsetCalc::buildParameterMenus() {
    const char* parameters[] = {"&Subject Parameter", "&Measuring Parameter"};
    const char* plots[] = {"&Subject Parameter Bias Distribution",
                           "&Measuring Parameter Bias Distribution"};
    mnuReliability = Named(menuBar_->addMenu(tr("Re&liability")), indexed("mnu", 3));
    mnuBias = Named(menuBar_->addMenu(tr("&Bias Reference")), indexed("mnu", 4));
    QMenu* mnuPlots = Named(menuBar_->addMenu(tr("&Plots")), indexed("mnu", 5));
    // Counts from 1, so 1 is the subject and 2 the measuring parameter, and captions are read at i
    // - 1. The click handlers receive the same 1 or 2, unlike the arrays of the % boxes, which
    // start at 0.
    for (int i = 1; i <= 2; ++i) {
        mnu_Reliability[i] =
            Named(mnuReliability->addAction(tr(parameters[i - 1])), indexed("mnu_Reliability", i));
        mnu_Bias[i] = Named(mnuBias->addAction(tr(parameters[i - 1])), indexed("mnu_Bias", i));
        mnu_View[i] = Named(mnuPlots->addAction(tr(plots[i - 1])), indexed("mnu_View", i));
        ConnectCommand(mnu_Reliability[i], this, [this, i] { mnu_Reliability_Click(i); });
        ConnectCommand(mnu_Bias[i], this, [this, i] { mnu_Bias_Click(i); });
        ConnectCommand(mnu_View[i], this, [this, i] { mnu_View_Click(i); });
    }
}

} // namespace vx
