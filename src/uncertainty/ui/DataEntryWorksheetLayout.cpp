// The controls of the measurement data entry worksheet: the menu bar, the entry-mode frame,
// the readings grid and the result panels.
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "uncertainty/ui/DataEntryWorksheet.h"

#include "engine/AnalysisState.h"
#include "files/core/NotesFile.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/UsersCellDelegate.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vx {

namespace {

// Sets the object name and hands back the same pointer with its concrete type, so a control can be
// created, named and stored in one expression. The names, some with an index as in
// "measOption(1)", are what findChild looks up.
template <class Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A sunken value panel.
QLabel* valuePanel(const char* name) {
    auto* label = named(new QLabel, QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumSize(150, 23);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Odd and even refer to the row numbers the grid displays, which start at 1, not to the zero-based
// row index.
const QColor kHeaderColor(230, 230, 205);
const QColor kOddRowColor(250, 250, 235);
const QColor kEvenRowColor(255, 255, 255);

} // namespace

// The order matters in two places: buildMenus must fill the bar before its menus are searched, and
// buildGrid must create ss before it is added to the layout.
void DataEntryWorksheet::buildControls() {
    setObjectName(QStringLiteral("DataEntryWorksheet"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    menuBar_ = new QMenuBar(this);
    buildMenus(menuBar_);
    for (QMenu* menu : menuBar_->findChildren<QMenu*>()) {
        LetAccessKeysPassDisabledItems(menu);
    }
    // Set as the layout's menu bar, not added as a widget, so it sits above the contents and
    // outside the margins.
    layout->setMenuBar(menuBar_);

    Frame3D1 = named(new QGroupBox, QStringLiteral("Frame3D1"));
    auto* modes = new QHBoxLayout(Frame3D1);
    const char* captions[] = {"&Measured Values", "&Deviations"};
    for (int i = 0; i < 2; ++i) {
        // Both buttons share the group box as parent, so Qt makes them exclusive. The index is the
        // argument measOption_Click receives: 0 for measured values, 1 for deviations.
        measOption[i] =
            named(new QRadioButton(tr(captions[i])), QStringLiteral("measOption(%1)").arg(i));
        modes->addWidget(measOption[i]);
        // The clicked signal comes from the user's action and not from setChecked, so code that
        // sets the mode does not run the command.
        connect(measOption[i], &QRadioButton::clicked, this, [this, i] { measOption_Click(i); });
    }
    chk_SamplingDistribution = named(new QCheckBox(tr("Use &Std Deviation in the Mean")),
                                     QStringLiteral("chk_SamplingDistribution"));
    // k_ is read when the box is clicked, not when it is connected, so the choice goes to the
    // sample the window holds at that moment.
    connect(chk_SamplingDistribution, &QCheckBox::clicked, this, [this](bool on) {
        if (!Loading) {
            state().SampleUseMeanStdDev[k_] = on ? 1 : 0;
        }
    });
    auto* top = new QHBoxLayout;
    top->addWidget(Frame3D1);
    top->addWidget(chk_SamplingDistribution);
    layout->addLayout(top);
    buildGrid();
    layout->addWidget(ss, 1);
    layout->addWidget(buildPanels());
    resize(460, 560);
}

void DataEntryWorksheet::buildMenus(QMenuBar* bar) {
    // Takes a plain QWidget because both a menu bar and a menu accept actions. The window owns the
    // action whichever one shows it, and an empty key text leaves it without a shortcut.
    auto item = [this](QWidget* menu, const char* name, const char* caption, const char* keys) {
        auto* action = named(new QAction(tr(caption), this), QLatin1String(name));
        if (*keys) {
            action->setShortcut(QKeySequence(QLatin1String(keys)));
        }
        menu->addAction(action);
        return action;
    };
    for (const int i : {0, 1}) {
        QAction* exit =
            item(bar, i == 0 ? "mnu_Exit(0)" : "mnu_Exit(1)", i == 0 ? "&OK" : "&Cancel", "");
        if (i == 1) {
            MarkAsCancel(exit);
            cancel_ = exit;
        }
        ConnectCommand(exit, this, [this, i] { mnu_Exit_Click(i); });
    }
    QMenu* edit = named(bar->addMenu(tr("&Edit")), QStringLiteral("CtrlEdit"));
    // Each entry holds object name, caption, shortcut and the command word given to EditCommand.
    // An empty object name stands for a separator.
    const char* items[][4] = {{"CtrlCut", "Cu&t", "Ctrl+X", "Cut"},
                              {"CtrlCopy", "&Copy", "Ctrl+C", "Copy"},
                              {"CtrlPaste", "&Paste", "Ctrl+V", "Paste"},
                              {"CtrlDelete", "&Delete", "Del", "Delete"},
                              {"", "", "", ""},
                              {"CtrlDeleteRow", "Delete &Row", "Shift+Del", "DeleteRow"},
                              {"CtrlInsert", "&Insert Row", "Shift+Ins", "Insert"},
                              {"", "", "", ""},
                              {"CtrlFillDown", "Fill Do&wn", "Ctrl+W", "FillDown"}};
    for (const auto& e : items) {
        if (!*e[0]) {
            edit->addSeparator();
            continue;
        }
        const std::string command = e[3];
        ConnectCommand(item(edit, e[0], e[1], e[2]), this,
                       [this, command] { EditCommand(command); });
    }
    ConnectCommand(item(bar, "mnu_Notes", "&Notes", ""), this, [] { OpenNotesFile(state()); });
    QMenu* run = AddRunMenu(bar);
    run->setObjectName(QStringLiteral("CtrlImport"));
    run->menuAction()->setObjectName(QStringLiteral("CtrlImport"));
    ConnectCommand(item(bar, "mnu_Help", "&Help", ""), this,
                   [] { ShowWindowHelp("DataEntryWorksheet"); });
}

// The labels are created without a parent. The grid layout is installed on the returned widget, so
// addWidget makes that widget their owner.
QWidget* DataEntryWorksheet::buildPanels() {
    auto* panels = new QWidget;
    auto* grid = new QGridLayout(panels);
    grid->setContentsMargins(0, 0, 0, 0);
    NominalValueBox = valuePanel("NominalValueBox");
    MeanValuePanel = valuePanel("MeanValuePanel");
    SampleSizePanel = valuePanel("SampleSizePanel");
    StdDeviationPanel = valuePanel("StdDeviationPanel");
    pnl_MeanSigma = valuePanel("pnl_MeanSigma");
    Label2 = named(new QLabel(tr("Mean Value")), QStringLiteral("Label2"));
    // The order here is the order on the screen, one line per pair. Label2 is the only caption
    // kept in a member, so its text can still be changed later.
    const std::pair<QLabel*, QLabel*> lines[] = {
        {named(new QLabel(tr("Mode or Nominal Value")), QStringLiteral("Label1")), NominalValueBox},
        {Label2, MeanValuePanel},
        {named(new QLabel(tr("Sample Size")), QStringLiteral("Label4")), SampleSizePanel},
        {named(new QLabel(tr("Standard Deviation")), QStringLiteral("Label3")), StdDeviationPanel},
        {named(new QLabel(tr("Std Deviation in the Mean")), QStringLiteral("Label5")),
         pnl_MeanSigma},
    };
    int line = 0;
    for (const auto& [label, value] : lines) {
        grid->addWidget(label, line, 0);
        grid->addWidget(value, line, 1);
        ++line;
    }
    return panels;
}

void DataEntryWorksheet::buildGrid() {
    ss = named(new QTableWidget(uncertainty::kSampleGridRows, 1), QStringLiteral("ss"));
    ss->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ss->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A single click only selects a cell. Typing, a double click or the platform's edit key opens
    // the editor.
    ss->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
    ss->horizontalHeader()->setStretchLastSection(true);
    ss->horizontalHeader()->setMinimumHeight(23);
    ss->verticalHeader()->setMinimumWidth(38);
    ss->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A style sheet is used because native header styles may ignore a plain background colour.
    const QString header =
        QStringLiteral("QHeaderView::section { background-color: rgb(%1, %2, %3); "
                       "color: black; border: 1px solid gray; }")
            .arg(kHeaderColor.red())
            .arg(kHeaderColor.green())
            .arg(kHeaderColor.blue());
    ss->horizontalHeader()->setStyleSheet(header);
    ss->verticalHeader()->setStyleSheet(header);
    // The corner cell reads "#".
    if (auto* corner = ss->findChild<QAbstractButton*>()) {
        // Qt offers no accessor for the corner button, so it is found by type among the table's
        // children, and the filter is skipped if none is found.
        corner->installEventFilter(this);
    }
    // Disabled so that a click on the corner does not select the whole grid.
    ss->setCornerButtonEnabled(false);
    ss->installEventFilter(this);
    // itemChanged also fires for writes by the program and for colour changes, not just for
    // typing. Code here that touches cells should hold gridWriting_ true meanwhile.
    connect(ss, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { CellChanged(item->row()); });
    connect(ss, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int) {
        // The previous row is -1 when no cell was current before, and then no cell has been left.
        if (previousRow >= 0) {
            CellLeft();
        }
    });
    // A reading typed into a cell is the user's text (CellTextIsUsers). Enter and Tab take it
    // and go on to the next row, Shift+Tab to the row above.
    auto* cells = new UsersCellDelegate(ss);
    ss->setItemDelegate(cells);
    // The row is noted at commit because the current cell may already have moved when closeEditor
    // arrives.
    connect(cells, &QAbstractItemDelegate::commitData, this,
            [this] { editedRow_ = ss->currentRow(); });
    connect(cells, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // With row 4 committed, Enter or Tab gives step 1 and row 5, Shift+Tab gives step
                // -1 and row 3. Other hints, such as the revert sent by Escape, give 0 and no
                // move. A target above the first or below the last row is dropped.
                const int step = hint == QAbstractItemDelegate::EditPreviousItem ? -1
                                 : hint == QAbstractItemDelegate::EditNextItem ||
                                         hint == QAbstractItemDelegate::SubmitModelCache
                                     ? 1
                                     : 0;
                const int row = editedRow_ + step;
                if (step == 0 || row < 0 || row >= ss->rowCount()) {
                    return;
                }
                // The move waits for the event loop so that the view finishes its own handling of
                // the closing editor first and cannot override it. The window may start unloading
                // in between, hence the test.
                QTimer::singleShot(0, this, [this, row] {
                    if (!unloading_) {
                        ss->setCurrentCell(row, 0);
                    }
                });
            });
    ApplyRowColors();
}

// Rows alternate the two row colours (the first row the darker one), with black text.
void DataEntryWorksheet::ApplyRowColors() {
    // The old flag is restored, not simply cleared, so a call made during another programmed write
    // does not end that write's protection early.
    const bool writing = gridWriting_;
    gridWriting_ = true;
    for (int r = 0; r < ss->rowCount(); ++r) {
        QTableWidgetItem* cell = ss->item(r, 0);
        if (!cell) {
            // Fills empty places, so after this pass every row has an item in column 0.
            cell = new QTableWidgetItem;
            ss->setItem(r, 0, cell);
        }
        // Index 0 is displayed as row 1 and takes the odd colour, index 1 as row 2 takes the even
        // one.
        cell->setBackground(r % 2 == 0 ? kOddRowColor : kEvenRowColor);
        cell->setForeground(Qt::black);
    }
    gridWriting_ = writing;
}

} // namespace vx
