#include "units/ui/UnitsRevision.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/SettingsFile.h"
#include "frame/core/PreferredApps.h"
#include "frame/core/QtText.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace vx {

namespace {

std::string rowText(const QListWidget* list, int row) {
    const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    return item ? item->text().toStdString() : std::string();
}

std::string currentText(const QListWidget* list) {
    return rowText(list, list->currentRow());
}

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// ------------------------------------------------------------------------------ building

UnitsRevision::UnitsRevision() {
    setObjectName(QStringLiteral("UnitsRevision"));
    setWindowTitle(QStringLiteral("Update Measurement Units"));
    setModal(true);
    new QVBoxLayout(this);
    buildMenus();
    for (QMenu* menu : findChildren<QMenu*>()) {
        LetAccessKeysPassDisabledItems(menu);
    }
    buildLists();
    buildEntryPanel();
    connectHandlers();
}

void UnitsRevision::buildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // Every command goes through the command gate: all but help and the external programs first
    // end the edit of the focused box, as Tab would.
    const auto command = [this](auto* menu, const char* name, const char* caption, auto handler) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        ConnectCommand(a, this, handler);
        return a;
    };
    command(bar, "mnu_Return", "&Return", [this] { mnu_Return_Click(); });

    mnu_Database = named(bar->addMenu(QStringLiteral("&Database")), "mnu_Database");
    mnu_Database->menuAction()->setObjectName(QStringLiteral("mnu_Database"));
    mnu_Database->setToolTipsVisible(true);
    command(mnu_Database, "mnu_NewDatabase", "&New Database", [this] { mnu_NewDatabase_Click(); });
    command(mnu_Database, "mnu_OpenDatabase", "&Open Database...",
            [this] { mnu_OpenDatabase_Click(); });
    command(mnu_Database, "mnu_SaveDatabase", "Save Database &As...",
            [this] { mnu_SaveDatabase_Click(); });
    mnu_Database->addSeparator()->setObjectName(QStringLiteral("mnu_Database_Space"));
    command(mnu_Database, "mnu_CloseDatabase", "&Close Database",
            [this] { mnu_CloseDatabase_Click(); });

    mnu_Edit = named(bar->addMenu(QStringLiteral("&Edit")), "mnu_Edit");
    mnu_Edit->menuAction()->setObjectName(QStringLiteral("mnu_Edit"));
    mnu_Edit->setToolTipsVisible(true);
    mnu_Add = command(mnu_Edit, "mnu_Add", "&Add", [this] { mnu_Add_Click(); });
    mnu_Update = command(mnu_Edit, "mnu_Update", "&Update", [this] { mnu_Update_Click(); });
    mnu_Delete = command(mnu_Edit, "mnu_Delete", "&Delete", [this] { mnu_Delete_Click(); });

    QMenu* run = named(bar->addMenu(QStringLiteral("&Run")), "mnu_Run");
    run->menuAction()->setObjectName(QStringLiteral("mnu_Run"));
    const char* runs[] = {"&External Application", "&Spreadsheet", "&Calculator"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = run->addAction(QLatin1String(runs[i]));
        a->setObjectName(QStringLiteral("mnu_Run_Options(%1)").arg(i));
        ConnectCommand(a, this, [this, i] { mnu_Run_Options_Click(i); });
    }
    run->addSeparator()->setObjectName(QStringLiteral("mnu_Run_Options(3)"));
    QMenu* setups = named(run->addMenu(QStringLiteral("Se&lect")), "mnu_RunSetups");
    setups->menuAction()->setObjectName(QStringLiteral("mnu_Run_Options(4)"));
    const char* kinds[] = {"Spreadsheet", "Calculator"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = setups->addAction(QLatin1String(kinds[i]));
        a->setObjectName(QStringLiteral("mnu_RunSetups(%1)").arg(i));
        ConnectCommand(a, this, [this, i] { mnu_RunSetups_Click(i); });
    }
    command(bar, "mnu_Help", "&Help...", [this] { mnu_Help_Click(); });
    HighlightSharedAccessKeysInTurn(this, bar); // "&Return" and "&Run" share Alt+R
}

// The area list and the four unit lists, side by side under their headings.
void UnitsRevision::buildLists() {
    auto* row = new QHBoxLayout;
    const auto column = [&](const char* name, const char* heading, int stretch) {
        auto* box = new QVBoxLayout;
        auto* label = new QLabel(QLatin1String(heading));
        label->setObjectName(QStringLiteral("Lbl_%1").arg(QLatin1String(name)));
        auto* list = named(new QListWidget, name);
        list->setMinimumHeight(220);
        box->addWidget(label);
        box->addWidget(list, 1);
        row->addLayout(box, stretch);
        return list;
    };
    List0 = column("List0", "Measurement Areas", 3);
    List1 = column("List1", "Units", 2);
    List2 = column("List2", "Multiplier", 2);
    List3 = column("List3", "Units Group", 2);
    List4 = column("List4", "Description", 4);
    static_cast<QBoxLayout*>(layout())->addLayout(row, 1);
    Text1 = named(new QLabel(this), "Text1");
    Text1->hide();
}

QLineEdit* UnitsRevision::entryBox(const char* name, const char* caption, const char* panel) {
    auto* frame = named(new QFrame, panel);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(4, 2, 4, 4);
    box->addWidget(new QLabel(QLatin1String(caption)));
    auto* edit = named(new QLineEdit, name);
    box->addWidget(edit);
    return edit;
}

// The entry boxes under the heading "  Units Definition".
void UnitsRevision::buildEntryPanel() {
    auto* panel = named(new QFrame, "pnl_Coefficients");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    auto* header = named(new QLabel(QStringLiteral("  Units Definition")), "pnl_CoefficientsHdr");
    header->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(header, 0, 0, 1, 3);
    MeasAreaBox = entryBox("MeasAreaBox", "Measurement Area", "Panel3D3");
    txt_PrimaryUnits = entryBox("txt_PrimaryUnits", "Primary Units", "pnl_PrimaryUnits");
    UnitsBox = entryBox("UnitsBox", "Units", "Panel3D1");
    MultipliersBox = entryBox("MultipliersBox", "Units Multiplier", "Panel3D6");
    txt_UnitsGroup = entryBox("txt_UnitsGroup", "Units Group", "pnl_UnitsGroup");
    txt_Description =
        entryBox("txt_Description", "Units Description (Optional)", "pnl_Description");
    // Each box takes what its field of the database holds and no more (the primary unit is a
    // unit's name).
    MeasAreaBox->setMaxLength(kAreaNameLength);
    txt_PrimaryUnits->setMaxLength(kUnitsNameLength);
    UnitsBox->setMaxLength(kUnitsNameLength);
    txt_UnitsGroup->setMaxLength(kUnitsGroupLength);
    txt_Description->setMaxLength(kDescriptionLength);
    grid->addWidget(MeasAreaBox->parentWidget(), 1, 0, 1, 2);
    grid->addWidget(txt_PrimaryUnits->parentWidget(), 1, 2);
    grid->addWidget(UnitsBox->parentWidget(), 2, 0);
    grid->addWidget(MultipliersBox->parentWidget(), 2, 1);
    grid->addWidget(txt_UnitsGroup->parentWidget(), 2, 2);
    grid->addWidget(txt_Description->parentWidget(), 3, 0, 1, 3);
    auto* height =
        named(new QLabel(QStringLiteral("Text Height Control"), panel), "Lbl_TextHeight");
    height->hide();
    layout()->addWidget(panel);
}

void UnitsRevision::connectHandlers() {
    connect(List0, &QListWidget::currentRowChanged, this, [this] { List0_Click(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(List2, &QListWidget::currentRowChanged, this, [this] { FollowerList_Click(List2); });
    connect(List3, &QListWidget::currentRowChanged, this, [this] { FollowerList_Click(List3); });
    connect(MeasAreaBox, &QLineEdit::textChanged, this, [this] { MeasAreaBox_Change(); });
    // A unit is edited when a unit box's text changes (typed or written by the window); a key
    // that changes no text edits nothing.
    for (QLineEdit* box : {UnitsBox, MultipliersBox, txt_UnitsGroup, txt_Description}) {
        connect(box, &QLineEdit::textChanged, this, [this] { UnitEdited = true; });
    }
    for (QListWidget* list : {List0, List1, List2, List3}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    for (QLineEdit* box : {MeasAreaBox, UnitsBox, MultipliersBox, txt_UnitsGroup, txt_PrimaryUnits,
                           txt_Description}) {
        box->installEventFilter(this);
    }
}

// Focus, key and mouse events of the lists and boxes.
bool UnitsRevision::eventFilter(QObject* watched, QEvent* event) {
    UserAction action(*this);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        if (watched == List0->viewport()) {
            EditTarget = "Area";
            // A click on the area whose units could not be read (it is selected, and Text1
            // names no area) reads them again; on an area shown with its units it reads
            // nothing.
            const int row =
                List0->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
            if (row >= 0 && row == List0->currentRow() &&
                Text1->text() != List0->item(row)->text()) {
                List0_Click();
            }
        } else if (watched == List1->viewport() || watched == List2->viewport() ||
                   watched == List3->viewport()) {
            EditTarget = "Units";
        }
    } else if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus coming back to the control the user is in, from a menu, a message or a
        // dialog, is no entry: the lists then read nothing again, so that a message about the
        // database, whose closing gives the focus back, is not followed by the same message.
        const bool entered = entered_.focusIn(watched, reason);
        if (watched == List0) {
            SelectedAreaRow = List0->currentRow();
            if (entered) {
                positionForInput(reason == Qt::MouseFocusReason);
            }
        } else if (watched == List1) {
            EditTarget = "Units";
            if (entered) {
                positionForInput(reason == Qt::MouseFocusReason);
            }
        } else if (watched == List2 || watched == List3) {
            EditTarget = "Units";
        } else if (watched == MeasAreaBox) {
            entry::selectAllText(MeasAreaBox); // also when a click gave the focus
            EditTarget = "Area";
            mnu_Delete->setText(QStringLiteral("&Delete Measurement Area"));
        } else if (auto* box = qobject_cast<QLineEdit*>(watched); box && entered) {
            // Not when the focus comes back from a menu or a message to the box the user is in:
            // the multiplier's text from the entry stays the one a refusal puts back.
            UnitBox_Focus(box);
        }
    } else if (type == QEvent::KeyPress && (watched == List0 || watched == List1)) {
        // A menu's access key or a modifier is no key of the list's.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!entry::isModifierKey(key) && !entry::isAltChord(key)) {
            positionPending_ = true;
        }
    } else if (type == QEvent::KeyRelease) {
        if (watched == List0) {
            SelectedAreaRow = List0->currentRow();
        }
        // A key that moved the selection has positioned them already.
        if ((watched == List0 || watched == List1) && positionPending_) {
            PositionDataControls();
        }
    } else if (type == QEvent::FocusOut &&
               entered_.focusOut(watched, static_cast<QFocusEvent*>(event)->reason()) &&
               watched == MultipliersBox && !unloading_) {
        // A menu or another window taking the focus is no leave: Add and Update read the box
        // themselves.
        multiplierRefused();
    }
    return QDialog::eventFilter(watched, event);
}

void UnitsRevision::positionForInput(bool click) {
    if (!click) {
        PositionDataControls();
        return;
    }
    // The press that gave the focus comes next; when it selects another row, the list's click
    // handler positions them, and this does nothing.
    positionPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (positionPending_) {
            UserAction action(*this);
            PositionDataControls();
        }
    });
}

// ------------------------------------------------------------------------------ load

UnitsRevision* UnitsRevisionInstance() {
    return LoadWindowInstance<UnitsRevision>();
}

UnitsRevision* LoadUnitsRevision() {
    if (UnitsRevision* loaded = WindowInstance<UnitsRevision>()) {
        return loaded;
    }
    UnitsRevision* window = UnitsRevisionInstance();
    return window->Form_Load() ? window : nullptr;
}

void ShowUnitsRevision() {
    if (UnitsRevision* window = LoadUnitsRevision()) {
        window->exec();
    }
}

void UnloadUnitsRevision() {
    UnloadWindowInstance<UnitsRevision>();
}

bool UnitsRevision::Form_Load() {
    UserAction action(*this);
    SetFormFontArial(this);
    UnitsDatabaseEdited = false;
    ListsSyncing = false;
    AnalysisState& s = state();
    ReadUnitsDatabaseLocation(s);
    if (!OpenOrLocateUnitsDatabase()) {
        ui().setBusy(false);
        unload();
        return false;
    }
    std::vector<std::string> names;
    try {
        names = ReadAreaNames(s.UnitsDatabasePath);
    } catch (const UnitsDatabaseError& e) {
        showDatabaseError(e);
    }
    fillAreaList(names, false);
    if (List0->count() > 0 && List0->currentRow() < 0) {
        selectRow(List0, 0);
    }
    SelectListItem(List0, qs(s.MeasurementArea));
    adjustSize();
    resize(std::max(width(), 760), height());
    CentreOnScreen(this);
    ui().setBusy(false);
    return true;
}

bool UnitsRevision::OpenOrLocateUnitsDatabase() {
    AnalysisState& s = state();
    // A file that is there must also be a units database: a refused one gets its message, so
    // that the editor never writes into another kind of file. One in use by another program,
    // or left mid-write where that write cannot be undone, ends the load (it is there, and is
    // used once that program lets it go or the write can be undone); a damaged one or another
    // kind of file is followed by the question, which then does not claim that the file is
    // missing.
    std::string question =
        "Unable to find " +
        (s.UnitsDatabasePath.empty() ? std::string("the units database") : s.UnitsDatabasePath) +
        ".";
    if (!s.UnitsDatabasePath.empty() && QFileInfo(qs(s.UnitsDatabasePath)).isFile()) {
        switch (VerifyUnitsDatabase(s.UnitsDatabasePath)) {
        case UnitsDatabaseState::Usable:
            return true;
        case UnitsDatabaseState::InUse:
        case UnitsDatabaseState::Unfinished:
            return false;
        default:
            question = "Unable to use " + s.UnitsDatabasePath + ".";
            break;
        }
    }
    if (MsgBox(question + kCrLf + "Please locate the database.", msg::OkCancel + msg::Critical,
               "Database Unavailable") != msg::Ok) {
        return false;
    }
    s.OperationFailed = false;
    std::string chosen;
    if (ui().openFileDialog("Locate the Measurement Units Database", kUnitsDatabaseFilter,
                            s.UnitsDatabasePath, chosen) &&
        OpenUnitsDatabase(chosen)) {
        s.UnitsDatabasePath = chosen;
        return true;
    }
    List0->clear();
    clearUnitLists();
    mnu_Edit->menuAction()->setVisible(false);
    s.UnitsDatabaseOpen = false;
    return false;
}

// ------------------------------------------------------------------------------ lists

void UnitsRevision::fillAreaList(const std::vector<std::string>& names, bool skipBlank) {
    QSignalBlocker quiet(List0);
    List0->setUpdatesEnabled(false);
    List0->clear();
    for (const std::string& name : names) {
        if (!skipBlank || !TrimBlanks(name).empty()) {
            List0->addItem(qs(name));
        }
    }
    List0->setCurrentRow(-1);
    List0->setUpdatesEnabled(true);
}

void UnitsRevision::clearUnitLists() {
    for (QListWidget* list : {List1, List2, List3, List4}) {
        QSignalBlocker quiet(list);
        list->clear();
    }
}

void UnitsRevision::selectRow(QListWidget* list, int row) {
    {
        QSignalBlocker quiet(list);
        list->setCurrentRow(row);
    }
    if (list == List0) {
        List0_Click();
    } else if (list == List1) {
        List1_Click();
    } else if (list == List2 || list == List3) {
        FollowerList_Click(list);
    }
}

std::string UnitsRevision::MultiplierText(double m) {
    if (m != 0 && (m < 0.00001 || m > 100000)) {
        return FormatNumber(m, "Scientific");
    }
    return GeneralNumberText(m);
}

void UnitsRevision::setText1(const QString& caption) {
    if (Text1->text() != caption) {
        Text1->setText(caption);
        LoadAreaUnits();
    }
}

void UnitsRevision::LoadAreaUnits() {
    if (AreaEdited || UnitEdited || UnitsLoadSuppressed) {
        return;
    }
    for (QListWidget* list : {List1, List2, List3}) {
        list->setEnabled(false);
    }
    clearUnitLists();
    const std::string area = TrimBlanks(Text1->text().toStdString());
    try {
        areaUnits_ = ReadAreaUnits(state().UnitsDatabasePath, area);
    } catch (const UnitsDatabaseError& e) {
        // Nothing of the area was read: it is shown without units, the boxes no longer show
        // the unit and primary unit of the area shown before, and Text1 names no area, so that
        // the next click on the area reads it again. The failure is told once for the action.
        areaUnits_.clear();
        Text1->clear();
        for (QLineEdit* box :
             {UnitsBox, MultipliersBox, txt_UnitsGroup, txt_Description, txt_PrimaryUnits}) {
            box->clear();
        }
        noteUnitShown(-1);
        UnitEdited = false; // nothing is pending
        for (QListWidget* list : {List1, List2, List3}) {
            list->setEnabled(true);
        }
        MeasAreaBox->setText(qs(area));
        showDatabaseError(e);
        return;
    }
    if (areaUnits_.empty()) {
        MsgBox("No units found", msg::Information, "Empty Record Set");
        for (QListWidget* list : {List1, List2, List3}) {
            list->setEnabled(true);
        }
        return;
    }
    for (const UnitRecord& u : areaUnits_) {
        for (auto [list, text] :
             {std::pair{List1, u.units}, std::pair{List2, MultiplierText(u.multiplier)},
              std::pair{List3, u.group}, std::pair{List4, u.description}}) {
            QSignalBlocker quiet(list);
            list->addItem(qs(text));
        }
    }
    for (QListWidget* list : {List1, List2, List3}) {
        list->setEnabled(true);
    }
    // Shown after a blank, unless the blank would push its last character out of the box.
    const QString primary = qs(PrimaryUnitOfArea());
    txt_PrimaryUnits->setText(primary.size() < kUnitsNameLength ? QLatin1Char(' ') + primary
                                                                : primary);
    MeasAreaBox->setText(qs(area));
    if (List1->count() > 0) {
        selectRow(List1, 0);
    }
}

std::string UnitsRevision::PrimaryUnitOfArea() const {
    std::string ppm;
    const int rows = std::min<int>(List2->count(), static_cast<int>(areaUnits_.size()));
    for (int i = 0; i < rows; ++i) {
        const UnitRecord& r = areaUnits_[static_cast<std::size_t>(i)];
        if (r.multiplier != 1) {
            continue;
        }
        const std::string u = TrimBlanks(r.units);
        if (QString::fromStdString(u).toLower() != QStringLiteral("ppm")) {
            return u;
        }
        ppm = u;
    }
    return ppm;
}

void UnitsRevision::List0_Click() {
    UserAction action(*this);
    AreaEdited = false;
    UnitEdited = false;
    UnitsLoadSuppressed = false;
    const QString text = qs(currentText(List0));
    setText1(text);
    MeasAreaBox->setText(text);
    ui().yieldEvents();
    EditTarget = "Area";
    SelectedAreaRow = List0->currentRow();
    PositionDataControls();
    AreaEdited = false;
}

void UnitsRevision::List1_Click() {
    UserAction action(*this);
    const int row = List1->currentRow();
    if (row < 0) {
        return;
    }
    ListsSyncing = true;
    const int top = List1->verticalScrollBar()->value();
    CurrentUnitRow = row;
    for (QListWidget* list : {List2, List3, List4}) {
        list->setCurrentRow(row);
        list->verticalScrollBar()->setValue(top);
    }
    ListsSyncing = false;
    UnitsBox->setText(qs(rowText(List1, row)));
    showRowMultiplier(row);
    txt_UnitsGroup->setText(qs(rowText(List3, row)));
    txt_Description->setText(qs(rowText(List4, row)));
    noteUnitShown(row);
    EditTarget = "Units";
    PositionDataControls();
}

void UnitsRevision::FollowerList_Click(QListWidget* list) {
    UserAction action(*this);
    const int row = list->currentRow();
    if (ListsSyncing || row < 0) {
        return;
    }
    CurrentUnitRow = row;
    List1->setCurrentRow(row); // runs List1's click when the row changes
    List1->verticalScrollBar()->setValue(list->verticalScrollBar()->value());
    UnitsBox->setText(qs(currentText(List1)));
    showRowMultiplier(List2->currentRow());
    txt_UnitsGroup->setText(qs(rowText(List3, row)));
    txt_Description->setText(qs(rowText(List4, row)));
    noteUnitShown(row);
    EditTarget = "Units";
}

void UnitsRevision::noteUnitShown(int row) {
    const auto text = [](const QLineEdit* box) { return TrimBlanks(box->text().toStdString()); };
    unitShown_ = {text(UnitsBox), text(txt_Description), text(txt_UnitsGroup),
                  row >= 0 && row < static_cast<int>(areaUnits_.size())
                      ? areaUnits_[static_cast<std::size_t>(row)].multiplier
                      : std::numeric_limits<double>::quiet_NaN()};
}

// The multiplier box shows the row's multiplier as the list shows it, with the multiplier the
// database holds kept beside that text: Add and Update take it, not the number the rounded
// "Scientific" text reads as (101325 shown as "1.01E+05").
void UnitsRevision::showRowMultiplier(int row) {
    const QString text = qs(rowText(List2, row));
    if (row >= 0 && row < static_cast<int>(areaUnits_.size())) {
        ShowFigure(MultipliersBox, areaUnits_[static_cast<std::size_t>(row)].multiplier, text);
    } else {
        MultipliersBox->setText(text);
    }
}

void UnitsRevision::setAreaCaptions(bool area) {
    mnu_Add->setText(area ? QStringLiteral("&Add Measurement Area") : QStringLiteral("&Add Unit"));
    mnu_Update->setText(area ? QStringLiteral("&Update Measurement Area")
                             : QStringLiteral("&Update Unit"));
}

void UnitsRevision::MeasAreaBox_Change() {
    AreaEdited = SelectedAreaRow == List0->currentRow();
    setAreaCaptions(AreaEdited);
}

void UnitsRevision::UnitBox_Focus(QLineEdit* box) {
    entry::selectAllText(box); // also when a click gave the focus
    if (box == MultipliersBox) {
        multiplierAtFocus_ = box->text();
    }
    if (box == UnitsBox || box == MultipliersBox || box == txt_Description) {
        EditTarget = "Units";
    }
    if (!AreaEdited) {
        setAreaCaptions(false);
    }
    mnu_Delete->setText(QStringLiteral("&Delete Unit"));
}

void UnitsRevision::PositionDataControls() {
    positionPending_ = false;
    PositionedAreaIndex = 0;
    PositionedUnitsIndex = 0;
    const std::string& path = state().UnitsDatabasePath;
    try {
        if (List0->currentRow() >= 0) {
            PositionedAreaIndex = GetAreaIndex(path, currentText(List0));
        }
        if (List1->currentRow() >= 0) {
            PositionedUnitsIndex = GetUnitsIndex(path, PositionedAreaIndex, currentText(List1));
        }
    } catch (const UnitsDatabaseError& e) {
        showDatabaseError(e);
    }
}

bool UnitsRevision::SelectAreaAndUnit(const std::string& area, const std::string& unit) {
    const int a = AreaRowOf(area);
    const int u = UnitRowOf(unit);
    if (a < 0 || u < 0) {
        return false;
    }
    List0->setCurrentRow(a);
    List1->setCurrentRow(u);
    return true;
}

int UnitsRevision::AreaRowOf(const std::string& text) const {
    for (int i = 0; i < List0->count(); ++i) {
        if (List0->item(i)->text() == qs(text)) {
            return i;
        }
    }
    return -1;
}

int UnitsRevision::UnitRowOf(const std::string& text) const {
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->text() == qs(text)) {
            return i;
        }
    }
    return -1;
}

void UnitsRevision::showDatabaseError(const UnitsDatabaseError& e) {
    if (actionDepth_ > 0 && actionToldError_) {
        return; // this action has said it
    }
    actionToldError_ = true;
    MsgBox(e.what(), msg::Critical, "Units Database Error");
}

// ------------------------------------------------------------------------------ commands

void UnitsRevision::mnu_Return_Click() {
    AnalysisState& s = state();
    s.OperationFailed = true;
    // Other windows read the file afresh at each list load, so an edited database is seen
    // by them at once.
    if (!s.UnitsDatabasePath.empty() && UnitsDatabaseEdited) {
        s.OperationFailed = false;
    }
    unload();
}

void UnitsRevision::mnu_Help_Click() {
    ShowWindowHelp("UnitsRevision");
}

void UnitsRevision::mnu_Run_Options_Click(int index) {
    RunMenuOption(index);
}

void UnitsRevision::mnu_RunSetups_Click(int index) {
    SetUpApplication(index);
}

void UnitsRevision::unload() {
    if (unloading_) {
        return;
    }
    unloading_ = true;
    ReleaseWindowInstance(this);
    if (isVisible()) {
        done(QDialog::Accepted);
    }
    hide();
    deleteLater();
}

void UnitsRevision::closeEvent(QCloseEvent* event) {
    // The close box is Return: it first asks the command gate, which ends the edit of the focused
    // box as Tab would; a refused multiplier keeps the window open.
    if (!unloading_ && event->spontaneous() && !CommandMayRun(this, "mnu_Return")) {
        event->ignore();
        return;
    }
    if (!unloading_) {
        mnu_Return_Click();
    }
    event->accept();
}

void UnitsRevision::reject() {
    close();
}

} // namespace vx
