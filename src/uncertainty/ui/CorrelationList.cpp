/*
 * Shows the correlation pairs in a three-column grid and writes them back to the analysis state on
 * OK. Form_Load fills the cells from the loaded rows, the delegate and the cell handlers take the
 * user's changes, and GridRows turns the cells back into rows for OkCommand. Beside its text a
 * cell carries hidden data: the partner's variable number, or a mark that the coefficient was
 * typed. The loading_ flag must be set around the worksheet's own cell writes, since CellChanged
 * takes other coefficient changes for the user's.
 */
#include "uncertainty/ui/CorrelationList.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/NotesFile.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EditCommands.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/UsersCellDelegate.h"
#include "frame/ui/WindowInstance.h"
#include "uncertainty/ui/MTEError.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace vx {

namespace {

constexpr int kNameColumn = 0;
constexpr int kPartnerColumn = 1;
constexpr int kCoefficientColumn = 2;
constexpr int kPartnerRole = Qt::UserRole; // the partner's variable, kept with its name
// A coefficient cell the user typed in (or changed by an edit command): the coefficient the
// worksheet showed at load no longer stands behind its text.
constexpr int kTypedRole = Qt::UserRole + 1;

const QColor kHeaderGrey(224, 224, 224);
// Odd and even count the rows from 1, so grid row 0 gets the odd grey.
const QColor kOddRowGrey(240, 240, 240);
const QColor kEvenRowGrey(235, 235, 235);

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The partner column is edited only through a list that cannot be typed into: "Clear" and the
// later variables of the row. A coefficient typed is the user's text (UsersCellDelegate), also
// one typed again as the text its cell shows.
class PartnerDelegate final : public UsersCellDelegate {
public:
    using UsersCellDelegate::UsersCellDelegate;
    // Set by buildGrid to call SetPartner, so that the delegate itself never writes a partner into
    // the model.
    std::function<void(int row, int item)> picked;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != kPartnerColumn) {
            return UsersCellDelegate::createEditor(parent, option, index);
        }
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        // The list is built anew each time the cell is opened, for that row only, because each row
        // offers different later variables.
        for (const std::string& item : uncertainty::PartnerItems(state(), index.row())) {
            list->addItem(q(item));
        }
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* list = qobject_cast<QComboBox*>(editor);
        if (!list) {
            UsersCellDelegate::setEditorData(editor, index);
            return;
        }
        const int partner = int(KeptNumber(index.data(kPartnerRole)));
        // The position comes from the partner number kept in the cell, not from its text: partner
        // 5 in row 2 gives item 5 - 4 = 1. No partner, or a position outside the list, selects
        // item 0.
        const int item = partner > 0 ? partner - (index.row() + 2) : 0;
        list->setCurrentIndex(item > 0 && item < list->count() ? item : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* list = qobject_cast<QComboBox*>(editor);
        if (!list) {
            UsersCellDelegate::setModelData(editor, model, index);
            return;
        }
        // Only the row and the list position are passed on; SetPartner then writes the name and
        // the variable number together, so the two cannot disagree.
        if (picked) {
            picked(index.row(), list->currentIndex());
        }
    }
};

} // namespace

// The controls must exist before loading, because Form_Load puts its items into the grid and
// measures it.
CorrelationList::CorrelationList(QWidget* parent) : ModalWorksheet(parent) {
    buildControls();
    Form_Load();
}

CorrelationList::~CorrelationList() {
    ReleaseWindowInstance(this);
}

// ------------------------------------------------------------------------------ building

void CorrelationList::buildControls() {
    setObjectName(QStringLiteral("CorrelationList"));
    setWindowTitle(QStringLiteral("Correlation Coefficients List"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    // The dialog keeps the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildMenus();
    // Runs after buildMenus, since it reaches only the menus that exist by then.
    for (QMenu* menu : findChildren<QMenu*>()) {
        LetAccessKeysPassDisabledItems(menu);
    }
    pnl_Header = new QLabel(QStringLiteral("Select a Variable from Column 2 to be Correlated with "
                                           "a Variable\nin Column 1 and Enter the Appropriate "
                                           "Correlation Coefficient"));
    pnl_Header->setObjectName(QStringLiteral("pnl_Header"));
    pnl_Header->setFrameShape(QFrame::Panel);
    pnl_Header->setFrameShadow(QFrame::Raised);
    pnl_Header->setAlignment(Qt::AlignCenter);
    // A label has no click signal, so eventFilter watches for the mouse press.
    pnl_Header->installEventFilter(this);
    layout->addWidget(pnl_Header);
    buildGrid();
    layout->addWidget(ss);
    // Takes the focus from the grid when the header is clicked; outside the visible area.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // It is a child of the dialog but not part of the layout, which would otherwise move it into
    // view.
    Text1->setGeometry(QRect(QPoint(-1000, -1000), Text1->sizeHint()));
}

void CorrelationList::buildMenus() {
    auto* bar = new QMenuBar(this);
    // Needs the layout that buildControls has already set on the dialog.
    layout()->setMenuBar(bar);
    for (const int i : {0, 1}) {
        QAction* item = bar->addAction(i == 0 ? tr("&OK") : tr("&Cancel"));
        item->setObjectName(QStringLiteral("mnu(%1)").arg(i));
        if (i == 1) {
            MarkAsCancel(item);
            // Kept so that closeCommand can name this item as the command of the close box.
            cancel_ = item;
        }
        ConnectCommand(item, this, [this, i] { mnu_Click(i); });
    }
    QMenu* run = AddRunMenu(bar);
    run->setObjectName(QStringLiteral("mnu_Run"));
    run->menuAction()->setObjectName(QStringLiteral("mnu_Run"));
    mnu_Edit = bar->addMenu(tr("&Edit"));
    mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
    // The tab and the shortcut are shown only: the items have no keys of their own.
    const char* captions[] = {"", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel",
                              "", "&Notes"};
    for (int i = 1; i <= 6; ++i) {
        QAction* item = i == 5 ? mnu_Edit->addSeparator() : mnu_Edit->addAction(tr(captions[i]));
        item->setObjectName(QStringLiteral("mnu_Edit_Action(%1)").arg(i));
        if (i != 5) {
            ConnectCommand(item, this, [this, i] { mnu_Edit_Action_Click(i); });
        }
        mnu_Edit_Action[i] = item;
    }
    // The items are enabled each time the menu opens, because what is allowed depends on the
    // current column.
    connect(mnu_Edit, &QMenu::aboutToShow, this, [this] { mnu_Edit_Opening(); });
    QAction* help = bar->addAction(tr("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    ConnectCommand(help, this, [] { ShowWindowHelp("CorrelationList"); });
}

void CorrelationList::buildGrid() {
    ss = new QTableWidget(uncertainty::kCorrelationRows, 3);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setHorizontalHeaderLabels({QStringLiteral("Variable 1"), QStringLiteral("Variable 2"),
                                   QStringLiteral("Correlation\r\ncoefficient")});
    ss->verticalHeader()->hide();
    ss->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click is not among these triggers; the cellClicked handler below adds it for the
    // partner column alone.
    ss->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
    ss->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(224, 224, 224); color: "
                       "black; border: 1px solid gray; }"));
    // The view does not take ownership of its delegate, so the grid is made its parent and deletes
    // it.
    auto* delegate = new PartnerDelegate(ss);
    delegate->picked = [this](int row, int item) { SetPartner(row, item); };
    ss->setItemDelegate(delegate);
    ss->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off the grid has to be as large as its contents, or rows would be out
    // of reach.
    ss->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // This signal also comes when only hidden data of a cell changes, which is why SetPartner and
    // MarkTyped guard their writes with loading_.
    connect(ss, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { CellChanged(item->row(), item->column()); });
    connect(ss, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { CurrentCellChanged(row, column); });
    connect(ss, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The last row is left out because it has no later variable to offer and its partner cell
        // is not editable.
        if (column == kPartnerColumn && row < uncertainty::kCorrelationRows - 1) {
            ss->editItem(ss->item(row, column));
        }
    });
}

// ------------------------------------------------------------------------------ load

void CorrelationList::Form_Load() {
    const AnalysisState& s = state();
    loading_ = true;
    // Kept for the life of the window: GridRows starts from these rows, so coefficients the user
    // leaves alone keep the figures they were loaded with.
    loaded_ = uncertainty::LoadCorrelationRows(s);
    for (int r = 0; r < uncertainty::kCorrelationRows; ++r) {
        const uncertainty::CorrelationRow& row = loaded_[size_t(r)];
        auto* name = new QTableWidgetItem(q(s.CorrelationVariableNames[size_t(row.variable)]));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* partner = new QTableWidgetItem(q(row.partnerName));
        // The number is what GridRows reads back; the name in the cell is for display.
        partner->setData(kPartnerRole, row.partner);
        partner->setTextAlignment(Qt::AlignCenter);
        if (r == uncertainty::kCorrelationRows - 1) {
            partner->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); // no later variable
        }
        auto* coefficient = new QTableWidgetItem(q(row.coefficient));
        coefficient->setTextAlignment(Qt::AlignCenter);
        int column = 0;
        for (QTableWidgetItem* cell : {name, partner, coefficient}) {
            cell->setBackground(r % 2 == 0 ? kOddRowGrey : kEvenRowGrey);
            cell->setForeground(Qt::black);
            ss->setItem(r, column++, cell);
        }
    }
    ss->resizeColumnsToContents();
    // The widths are minimums: a name column that needs 180 keeps 180, one that needs 90 gets 150.
    ss->setColumnWidth(kNameColumn, std::max(ss->columnWidth(kNameColumn), 150));
    ss->setColumnWidth(kPartnerColumn, std::max(ss->columnWidth(kPartnerColumn), 150));
    ss->setColumnWidth(kCoefficientColumn, std::max(ss->columnWidth(kCoefficientColumn), 90));
    // Two row heights leave room for the two-line coefficient heading.
    ss->horizontalHeader()->setMinimumHeight(2 * ss->rowHeight(0));
    // Has to come after the column widths, because the grid's size hint follows from them.
    pnl_Header->setFixedWidth(ss->sizeHint().width());
    changed_ = false;
    loading_ = false;
    // The dialog takes its final size first, so that the centring works with it.
    adjustSize();
    CentreOnScreen(this);
}

// ------------------------------------------------------------------------------ grid events

void CorrelationList::SetPartner(int row, int item) {
    QTableWidgetItem* cell = ss->item(row, kPartnerColumn);
    const int partner = uncertainty::PartnerVariable(row, item);
    loading_ = true;
    cell->setData(kPartnerRole, partner);
    cell->setText(partner ? q(state().CorrelationVariableNames[size_t(partner)]) : QString());
    loading_ = false;
    changed_ = true;
}

// The cell's coefficient is the user's from now on: the value shown at load no longer stands
// behind its text.
void CorrelationList::MarkTyped(int row) {
    // Setting the mark raises itemChanged again; without the flag CellChanged would be entered a
    // second time from within itself.
    loading_ = true;
    ss->item(row, kCoefficientColumn)->setData(kTypedRole, true);
    loading_ = false;
    changed_ = true;
}

// Decides on each coefficient the user enters. An accepted one is marked as typed and becomes the
// text to fall back on; a refused one is replaced by the last accepted text. With 0.5 in the cell,
// typing 0.7 is accepted, and typing 1.5 after that brings back 0.7, not 0.5.
void CorrelationList::CellChanged(int row, int column) {
    if (loading_ || unloading_ || column != kCoefficientColumn) {
        return;
    }
    // A change the worksheet did not make itself is the user's: typed, or an edit command's.
    QTableWidgetItem* cell = ss->item(row, column);
    double value = 0;
    const bool number = ReadTypedCell(cell, value);
    if (number && uncertainty::CoefficientInRange(value)) {
        MarkTyped(row);
        coefficientRow_ = -1;
        coefficientText_ = cell->text();
        coefficientUsers_ = CellTextIsUsers(cell);
        return;
    }
    // A text that is no number as typed is called so; a number outside -1..1 gets the range.
    const std::string typed = TrimBlanks(cell->text().toStdString());
    loading_ = true;
    // Done under loading_ so that the text put back is not taken for typing: a cell not marked as
    // typed before stays unmarked and keeps its loaded figure.
    PutBackCellText(cell, coefficientText_, coefficientUsers_);
    loading_ = false;
    // CurrentCellChanged uses this up at the next move and sends the user back to coefficientRow_.
    refused_ = true;
    coefficientRow_ = row;
    // The message and the return to the cell wait until the grid has ended its edit; the
    // refusal counts now, so a command that ended the edit stops.
    if (!number) {
        SayNotANumberLater(this, typed, "Unlawful Entry");
    } else {
        SayRefusalLater(this, "The correlation coefficient must be between -1 and 1.",
                        msg::Exclamation, "Unlawful Entry");
    }
}

void CorrelationList::CurrentCellChanged(int row, int column) {
    if (row < 0 || loading_ || unloading_) {
        return;
    }
    if (refused_) {
        // Cleared before the return is scheduled, so that the move back takes the normal path
        // below and saves the cell's text again.
        refused_ = false;
        const int back = coefficientRow_;
        // The move waits for the event loop, as changing the current cell inside its own change
        // signal would nest the two changes. The row is captured by value because coefficientRow_
        // may change meanwhile, and unloading_ is tested again because the window may be closing
        // by then.
        QTimer::singleShot(0, this, [this, back] {
            if (!unloading_ && back >= 0) {
                ss->setCurrentCell(back, kCoefficientColumn);
            }
        });
        return;
    }
    // In the name column the whole menu is off, Notes included; in the other columns
    // mnu_Edit_Opening decides on the first four items.
    mnu_Edit->setEnabled(column != kNameColumn);
    if (column == kCoefficientColumn) {
        coefficientRow_ = row;
        // Remembered on arrival as the text CellChanged puts back if the first entry here is
        // refused.
        coefficientText_ = ss->item(row, column)->text();
        coefficientUsers_ = CellTextIsUsers(ss->item(row, column));
    }
}

bool CorrelationList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnl_Header && event->type() == QEvent::MouseButtonPress) {
        Text1->setFocus(Qt::MouseFocusReason);
    }
    // The press is only observed and still goes on to the label.
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ Edit menu

void CorrelationList::mnu_Edit_Opening() {
    const int column = ss->currentColumn();
    for (int i = 1; i <= 4; ++i) {
        // The partner column allows Delete alone, since its text comes from the list. With no
        // current cell the column is -1 and all four items are disabled. Notes, item 6, is outside
        // the loop and does not depend on the column.
        mnu_Edit_Action[i]->setEnabled(column == kCoefficientColumn ||
                                       (column == kPartnerColumn && i == 4));
    }
}

void CorrelationList::mnu_Edit_Action_Click(int index) {
    // Handled before the cell checks, because the notes need no current cell.
    if (index == 6) {
        OpenNotesFile(state());
        return;
    }
    const int row = ss->currentRow();
    const int column = ss->currentColumn();
    if (row < 0) {
        return;
    }
    if (column == kPartnerColumn && index == 4) {
        SetPartner(row, 0);
        return;
    }
    if (column != kCoefficientColumn) {
        return;
    }
    // In a cell being typed in the commands act on its text, else on the whole cell.
    QWidget* focus = QApplication::focusWidget();
    // A cell's open editor is a descendant of the grid, while the grid does not count as its own
    // ancestor, so focus on the grid itself means that no cell is being typed in.
    const bool editing = focus && ss->isAncestorOf(focus);
    // Item 4 is Clear here because the grid action named Delete is what the data entry worksheet
    // uses to delete a row.
    const char* gridActions[] = {"", "Cut", "Copy", "Paste", "Clear"};
    if (editing) {
        const std::function<void()> commands[] = {{}, EditCut, EditCopy, EditPaste, EditDelete};
        commands[index]();
    } else {
        // Reduces the selection to the current cell before the action runs. loading_ is not set,
        // so a text it changes passes through CellChanged and is checked like typing.
        ss->clearSelection();
        ss->setCurrentCell(row, column);
        GridEditAction(ss, gridActions[index]);
    }
}

// ------------------------------------------------------------------------------ OK and Cancel

uncertainty::CorrelationRows CorrelationList::GridRows() const {
    uncertainty::CorrelationRows rows = loaded_;
    for (int r = 0; r < uncertainty::kCorrelationRows; ++r) {
        rows[size_t(r)].partner = int(KeptNumber(ss->item(r, kPartnerColumn)->data(kPartnerRole)));
        const QTableWidgetItem* cell = ss->item(r, kCoefficientColumn);
        const std::string text = cell->text().toStdString();
        rows[size_t(r)].coefficient = text;
        // Only a typed cell takes its figure from its text. An untouched cell showing 0.33 for a
        // kept 0.3333 therefore still stores 0.3333 as its figure.
        if (cell->data(kTypedRole).toBool()) {
            // The number typed, read as the cell's change took it.
            double typed = 0;
            rows[size_t(r)].figure =
                ReadTypedCell(cell, typed) ? KeptFigure{text, typed, true} : KeptFigure{};
        }
    }
    return rows;
}

void CorrelationList::mnu_Click(int index) {
    if (index == 0) {
        OkCommand();
        return;
    }
    // This flag tells the two ways out apart: Cancel sets it and OK clears it. Nothing needs
    // undoing, because the edits have lived only in the grid.
    state().OperationFailed = true;
    ui().unloadWindow("form_RunExternal");
    Unload();
}

void CorrelationList::OkCommand() {
    AnalysisState& s = state();
    s.OperationFailed = false;
    // Storing comes before the button click below, so that the totals are recomputed from the new
    // pairs.
    const bool stored = uncertainty::StoreCorrelationRows(GridRows(), s);
    // Either sign is enough: a store that reports true, or an edit made in the grid since loading.
    if (stored || changed_) {
        s.DataChanged = true;
    }
    // Has to be set before the click, which runs the button's handler at once, before this method
    // goes on to unload the window.
    s.FormControlCommand = "Correlations";
    if (MTEErrorLoaded()) {
        if (auto* button =
                MTEErrorInstance()->findChild<QPushButton*>(QStringLiteral("cmdFormControl"))) {
            button->click();
        }
    }
    ui().unloadWindow("form_RunExternal");
    Unload();
}

void CorrelationList::closeRequested() {
    // The close box takes the same path as Cancel, so edits in the grid are dropped.
    mnu_Click(1);
}

const QObject* CorrelationList::closeCommand() const {
    return cancel_;
}

// ------------------------------------------------------------------------------ instance

QWidget* CorrelationList::Owner() {
    // The main window stands in as owner when the uncertainty worksheet is not loaded.
    return MTEErrorLoaded() ? static_cast<QWidget*>(MTEErrorInstance()) : mainWindowWidget();
}

// These free functions forward to the instance handling inherited from ModalWorksheet, so callers
// can use the window by name.
CorrelationList* CorrelationListInstance() {
    return CorrelationList::Instance();
}

bool CorrelationListLoaded() {
    return CorrelationList::Loaded();
}

void ShowCorrelationList() {
    CorrelationList::Show();
}

void UnloadCorrelationList() {
    CorrelationList::UnloadInstance();
}

} // namespace vx
