/*
 * Runs a modal dialog that keeps a list of external programs and starts them, alone or with a
 * file. The rows live in list_, loaded from disk in the constructor; refillList shows their names
 * in the list widget, and Lst_Apps_Click copies the selected row into the boxes. The menu commands
 * change list_ from the texts in the boxes and save it, while cmd_Run_Click picks the way to start
 * from the boxes and check boxes. List widget indexes count from 0 and rows of list_ from 1, so
 * code crossing between them adds 1. Closing saves the list and deletes the dialog.
 */
#include "frame/ui/form_RunExternal.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/core/ProgramLookup.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/ToolbarImages.h"
#include "frame/ui/WindowInstance.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vx {

namespace {

// The lowest byte is red and the highest blue: 0xC8E1E1 splits into blue 0xC8 = 200, green 0xE1 =
// 225 and red 0xE1 = 225.
constexpr ColorValue kNormalColor = 0xDCF0F0;    // red 240, green 240, blue 220
constexpr ColorValue kHighlightColor = 0xC8E1E1; // red 225, green 225, blue 200
constexpr const char* kExecutableFilter = "Executable Files (*)|*";

QLabel* panelHeader(const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

form_RunExternal::form_RunExternal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("form_RunExternal"));
    setWindowTitle(QStringLiteral("Run External Application"));
    setModal(true);

    // The order matters: buildEntryFields connects signals of the list that buildAppList creates,
    // and the refill at the end of the constructor writes into the boxes, so these must all exist
    // by then.
    QMenuBar* menuBar = buildMenus();
    QVBoxLayout* listSide = buildAppList();
    QGridLayout* fields = buildEntryFields();

    // Takes the focus away from a pressed button, so that no button keeps it.
    txt_Focus_ = new QLineEdit(QStringLiteral("Txt Focus"), this);
    txt_Focus_->setObjectName(QStringLiteral("txt_Focus"));
    // Shrunk to nothing rather than hidden, because a hidden widget cannot take the focus.
    txt_Focus_->setFixedSize(0, 0);
    txt_Focus_->setFrame(false);

    auto* body = new QHBoxLayout;
    body->addLayout(listSide, 2);
    body->addLayout(fields, 3);
    body->addWidget(txt_Focus_);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);

    list_.load(ExternalAppListPath());
    // Starts with the first program selected, or with nothing selected when the list is empty.
    refillList(list_.rowCount() > 0 ? list_.row(1).name : QString());

    resize(720, 420);
    CentreOnScreen(this);
}

// The menu bar: Close, Add, Update (name, path, extension), Delete and Help.
QMenuBar* form_RunExternal::buildMenus() {
    auto* menuBar = new QMenuBar(this);
    auto* mnu_Close = menuBar->addAction(QStringLiteral("&Close"));
    mnu_Close->setObjectName(QStringLiteral("mnu_Close"));
    ConnectCommand(mnu_Close, this, [this] { mnu_Close_Click(); });
    auto* add = menuBar->addAction(QStringLiteral("&Add"));
    auto* updateMenu = menuBar->addMenu(QStringLiteral("&Update"));
    updateMenu->setObjectName(QStringLiteral("mnu_Edit(1)"));
    auto* remove = menuBar->addAction(QStringLiteral("&Delete"));
    // The positions here are the indexes that mnu_Edit_Click switches on. For Update it is the
    // submenu's own action that is kept, so that chk_Exe_Click can disable the whole submenu like
    // the two commands.
    mnu_Edit_ = {add, updateMenu->menuAction(), remove};
    for (int i = 0; i < 3; ++i) {
        mnu_Edit_[i]->setObjectName(QStringLiteral("mnu_Edit(%1)").arg(i));
    }
    ConnectCommand(add, this, [this] { mnu_Edit_Click(0); });
    // A submenu title sends no command of its own, so its opening stands for the click;
    // mnu_Edit_Click(1) then saves the list before an update is chosen.
    connect(updateMenu, &QMenu::aboutToShow, this, [this] { mnu_Edit_Click(1); });
    ConnectCommand(remove, this, [this] { mnu_Edit_Click(2); });
    const char* updates[] = {"&Application Name", "Application &Path", "&File Extension"};
    for (int i = 0; i < 3; ++i) {
        auto* a = updateMenu->addAction(QLatin1String(updates[i]));
        a->setObjectName(QStringLiteral("mnu_Update(%1)").arg(i));
        ConnectCommand(a, this, [this, i] { mnu_Update_Click(i); });
    }
    auto* mnu_Help = menuBar->addAction(QStringLiteral("&Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    ConnectCommand(mnu_Help, this, [] { ShowWindowHelp("form_RunExternal"); });

    return menuBar;
}

// The applications list in its panel.
QVBoxLayout* form_RunExternal::buildAppList() {
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(panelHeader("pnl_AppListHeader", "Applications List", this));
    pnl_AppList_ = new QFrame(this);
    pnl_AppList_->setObjectName(QStringLiteral("pnl_AppList"));
    auto* listLayout = new QVBoxLayout(pnl_AppList_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    Lst_Apps_ = new QListWidget(pnl_AppList_);
    Lst_Apps_->setObjectName(QStringLiteral("Lst_Apps"));
    Lst_Apps_->setSelectionMode(QAbstractItemView::SingleSelection);
    listLayout->addWidget(Lst_Apps_);
    listSide->addWidget(pnl_AppList_, 1);

    // This signal also comes when the selection is cleared, and when code changes it, so
    // Lst_Apps_Click has to cope with no selection.
    connect(Lst_Apps_, &QListWidget::itemSelectionChanged, this, &form_RunExternal::Lst_Apps_Click);
    Lst_Apps_->installEventFilter(this);
    return listSide;
}

// The application's data boxes, the browse buttons, the two check boxes and the commands.
QGridLayout* form_RunExternal::buildEntryFields() {
    auto* fields = new QGridLayout;
    fields->addWidget(panelHeader("pnl_AppDataHeader", "Application Data", this), 0, 0, 1, 2);
    const auto field = [&](int row, const char* label, const char* labelName, const char* panel,
                           const char* box) {
        auto* l = new QLabel(QLatin1String(label), this);
        l->setObjectName(QLatin1String(labelName));
        auto* p = new QFrame(this);
        p->setObjectName(QLatin1String(panel));
        auto* pl = new QHBoxLayout(p);
        pl->setContentsMargins(4, 0, 4, 0);
        auto* edit = new QLineEdit(p);
        edit->setObjectName(QLatin1String(box));
        pl->addWidget(edit);
        // Each field takes two grid rows, the label above its box: field 2 lies in rows 3 and 4,
        // field 4 in rows 7 and 8. The browse buttons below are placed in rows 4 and 8 to stand
        // beside those boxes, and the check boxes and commands follow in rows 9 and 10; another
        // field would shift them all.
        fields->addWidget(l, row * 2 - 1, 0);
        fields->addWidget(p, row * 2, 0);
        l->setBuddy(edit);
        edit->installEventFilter(this);
        return edit;
    };
    txt_AppName_ = field(1, "Application Name", "Label2", "pnl_AppName", "txt_AppName");
    txt_AppPath_ = field(2, "Application Path", "Lbl_AppPath", "pnl_AppPath", "txt_AppPath");
    txt_AppExt_ = field(3, "File Extension", "Label3", "pnl_AppExt", "txt_AppExt");
    txt_FilePath_ = field(4, "Example File", "Label1", "pnl_FilePath", "txt_FilePath");

    const auto button = [&](const char* name, const char* caption, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoDefault(false); // Enter in a box must not press a button
        applyBackColor(b, kNormalColor);
        b->setCursor(HoverPointer());
        b->installEventFilter(this);
        // eventFilter changes the colour of the buttons in this list only.
        buttons_ << b;
        return b;
    };
    auto* cmd_Browse = button("cmd_Browse", "  Bro&wse", QStyle::SP_DirOpenIcon);
    auto* cmd_BrowseFiles = button("cmd_BrowseFiles", "  &Browse", QStyle::SP_DirOpenIcon);
    auto* cmd_NewApp = button("cmd_NewApp", "  &New Application", QStyle::SP_FileIcon);
    auto* cmd_Run = button("cmd_Run", "  &Run", QStyle::SP_MediaPlay);
    fields->addWidget(cmd_Browse, 4, 1);
    fields->addWidget(cmd_BrowseFiles, 8, 1);

    chk_Exe_ = new QCheckBox(QStringLiteral("E&xe File"), this);
    chk_Exe_->setObjectName(QStringLiteral("chk_Exe"));
    chk_NewFile_ = new QCheckBox(QStringLiteral("&New File"), this);
    chk_NewFile_->setObjectName(QStringLiteral("chk_NewFile"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(chk_Exe_);
    checks->addWidget(chk_NewFile_);
    checks->addStretch(1);
    fields->addLayout(checks, 9, 0, 1, 2);

    auto* commands = new QHBoxLayout;
    commands->addWidget(cmd_NewApp);
    commands->addStretch(1);
    commands->addWidget(cmd_Run);
    fields->addLayout(commands, 10, 0, 1, 2);
    fields->setRowStretch(11, 1);

    connect(Lst_Apps_, &QListWidget::itemDoubleClicked, cmd_Run, &QPushButton::click);
    // toggled fires for setChecked from code as well, so cmd_NewApp_Click leaves this mode through
    // the same handler as a click does, but only when the box was ticked.
    connect(chk_Exe_, &QCheckBox::toggled, this, &form_RunExternal::chk_Exe_Click);
    ConnectCommand(cmd_Browse, this, [this] { cmd_Browse_Click(); });
    ConnectCommand(cmd_BrowseFiles, this, [this] { cmd_BrowseFiles_Click(); });
    ConnectCommand(cmd_NewApp, this, [this] { cmd_NewApp_Click(); });
    ConnectCommand(cmd_Run, this, [this] { cmd_Run_Click(); });
    return fields;
}

// ------------------------------------------------------------------------------- the list

int form_RunExternal::selectedIndex() const {
    // Asks for the selection and not for the current row, which stays set after clearSelection.
    const auto selected = Lst_Apps_->selectedItems();
    return selected.isEmpty() ? -1 : Lst_Apps_->row(selected.first());
}

void form_RunExternal::selectIndex(int index) {
    if (index < 0 || index >= Lst_Apps_->count()) {
        Lst_Apps_->clearSelection();
        return;
    }
    // Unless signals are blocked, a changed selection calls Lst_Apps_Click, which fills the boxes.
    Lst_Apps_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void form_RunExternal::refillList(const QString& select) {
    // Without the blocker, clearing and selecting would each call Lst_Apps_Click while widget and
    // fields are half updated. It is called once by hand at the end instead.
    const QSignalBlocker quiet(Lst_Apps_);
    Lst_Apps_->clear();
    for (const ExternalApp& app : list_.rows()) {
        Lst_Apps_->addItem(app.name);
    }
    // After a refill the same index may stand for another program. With the old index remembered,
    // Lst_Apps_Click would take the row as already shown and leave the boxes as they were.
    rememberedIndex_ = -1;
    const int index = select.isEmpty() ? -1 : FindListIndex(select);
    if (index >= 0) {
        Lst_Apps_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    Lst_Apps_Click(); // the fields follow the new selection
}

void form_RunExternal::setNewFileFor(const QString& extension) {
    // A program without a file type always starts without a file.
    chk_NewFile_->setChecked(extension.isEmpty());
    // An empty extension thus gives a ticked box the user cannot untick; any other gives an
    // unticked box that is free to use.
    chk_NewFile_->setEnabled(!extension.isEmpty());
}

void form_RunExternal::Lst_Apps_Click() {
    const int index = selectedIndex();
    // A row that is already shown is not copied again, so that text typed over it in the boxes is
    // kept; only the example file is cleared.
    if (index >= 0 && index != rememberedIndex_) {
        const ExternalApp& app = list_.row(index + 1);
        txt_AppName_->setText(app.name);
        txt_AppExt_->setText(list_.GetAppExtension(app.name));
        chk_NewFile_->setVisible(true);
        chk_Exe_->setVisible(true);
        setNewFileFor(app.extension);
        txt_AppPath_->setText(app.path);
        rememberedIndex_ = index;
    } else if (index < 0) {
        // The extension box is left as it is here; callers that want it empty clear it themselves.
        txt_AppName_->clear();
        txt_AppPath_->clear();
        rememberedIndex_ = -1;
    }
    txt_FilePath_->clear();
}

int form_RunExternal::FindListIndex(const QString& name) const {
    for (int i = 0; i < Lst_Apps_->count(); ++i) {
        // The match is exact, including case and spaces, and the first of equal names wins.
        if (Lst_Apps_->item(i)->text() == name) {
            return i;
        }
    }
    return -1;
}

QString form_RunExternal::GetSelectedAppPath() const {
    const int index = selectedIndex();
    if (index < 0) {
        return {};
    }
    // The path comes from the stored row and not from the path box, so an edit there has no effect
    // here until it is in the list. Rows count from 1, so only a positive result is a hit.
    const int row = list_.FindAppRow(Lst_Apps_->item(index)->text(), 1);
    return row > 0 ? list_.row(row).path : QString();
}

// ------------------------------------------------------------------------------- modes

void form_RunExternal::chk_Exe_Click() {
    // While the box is ticked, the list, the text boxes and the edit commands are off, since the
    // program will be picked on disk.
    const bool on = chk_Exe_->isChecked();
    chk_NewFile_->setChecked(false);
    chk_NewFile_->setEnabled(!on);
    for (QLineEdit* box : {txt_AppName_, txt_AppPath_, txt_AppExt_, txt_FilePath_}) {
        box->setEnabled(!on);
    }
    Lst_Apps_->setEnabled(!on);
    pnl_AppList_->setEnabled(!on);
    QPalette pal = Lst_Apps_->palette();
    pal.setColor(QPalette::Text, on ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::black));
    Lst_Apps_->setPalette(pal);
    for (QAction* a : mnu_Edit_) {
        a->setEnabled(!on);
    }
    if (on) {
        // Saved before the selection is cleared. Clearing it calls Lst_Apps_Click, which sets
        // rememberedIndex_ to -1; so when index 2 is selected again later, it counts as new and
        // the boxes are filled again.
        exeSavedIndex_ = selectedIndex();
        Lst_Apps_->clearSelection();
        txt_AppPath_->clear();
    } else {
        const int saved = exeSavedIndex_;
        exeSavedIndex_ = -1;
        if (saved >= 0) {
            selectIndex(saved);
        }
    }
}

void form_RunExternal::paintEvent(QPaintEvent* event) {
    // cmd_Run_Click is not disturbed by this: it reads the picked path in the same call that wrote
    // it, before the dialog can be painted again.
    if (chk_Exe_->isChecked() && !txt_AppPath_->text().isEmpty()) {
        txt_AppPath_->clear(); // an executable picked on disk is not kept on show
    }
    QDialog::paintEvent(event);
}

void form_RunExternal::cmd_NewApp_Click() {
    chk_NewFile_->setChecked(false);
    // Has to come before the boxes are cleared: unticking can select the saved row again, which
    // fills them.
    chk_Exe_->setChecked(false);
    for (QLineEdit* box : {txt_AppName_, txt_AppPath_, txt_AppExt_, txt_FilePath_}) {
        box->clear();
    }
    Lst_Apps_->clearSelection();
    txt_AppName_->setFocus();
}

// ------------------------------------------------------------------------------- picking

void form_RunExternal::cmd_Browse_Click() {
    txt_Focus_->setFocus();
    // In the mode for picking a program on disk the name box is disabled, so no name is asked for.
    if (!txt_AppName_->text().trimmed().isEmpty() || chk_Exe_->isChecked()) {
        std::string chosen;
        if (!ui().openFileDialog("", kExecutableFilter, chosen)) {
            // This flag is how cmd_Run_Click learns that the dialog was cancelled; the method
            // returns nothing.
            state().OperationFailed = true;
            return;
        }
        txt_AppPath_->setText(QString::fromStdString(chosen));
        return;
    }
    MsgBox("An Application Name must be entered or selected.", msg::Information, "No Application");
}

void form_RunExternal::cmd_BrowseFiles_Click() {
    txt_Focus_->setFocus();
    const QString extension = txt_AppExt_->text().trimmed();
    QString name = txt_AppName_->text().trimmed();
    if (name.isEmpty()) {
        // Stands in only for the caption in the file dialog; the name box stays empty.
        name = QStringLiteral("Application");
    }
    if (extension.isEmpty()) {
        MsgBox("You need to enter a file extension for the file type of interest.",
               msg::Exclamation, "No Extension");
        return;
    }
    // Caption and pattern are parted by a bar: the name Notes with the extension txt gives "Notes
    // Files (*.txt)|*.txt". The extension is therefore entered without its dot.
    const QString filter =
        name + QStringLiteral(" Files (*.") + extension + QStringLiteral(")|*.") + extension;
    std::string chosen;
    if (!ui().openFileDialog("", filter.toStdString(), chosen)) {
        return;
    }
    // The path stays empty unless FindAppForFile fills it. After one of the messages below, Run
    // therefore takes its first branch and asks for a program.
    txt_AppPath_->clear();
    const QString path = QString::fromStdString(chosen).trimmed();
    txt_FilePath_->setText(path);
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Refuses both "report", where dot is -1, and "report.", where dot is 6 and the size 7.
    if (dot < 0 || dot == fileName.size() - 1) {
        MsgBox("The file name must include a file extension.", msg::Exclamation, "No Extension");
        return;
    }
    // Compares the end of the name and not just the part after the last dot, so the extension
    // tar.gz accepts "a.tar.gz". Case counts: "a.TXT" does not match txt.
    if (!fileName.endsWith(QLatin1Char('.') + extension, Qt::CaseSensitive)) {
        MsgBox("The file extension of the file path must match the file extension in the File "
               "Extension box.",
               msg::Exclamation, "Extension Mismatch");
        return;
    }
    FindAppForFile();
}

void form_RunExternal::FindAppForFile() {
    const QString file = txt_FilePath_->text().trimmed();
    if (!file.isEmpty()) {
        txt_AppPath_->setText(FindProgramForFile(file));
    }
}

// ------------------------------------------------------------------------------- running

void form_RunExternal::startAlone(const QString& program) {
    if (!ui().startProgram(program.toStdString(), {}, "")) {
        MsgBox(std::string("The application could not be started.") + kCrLf + program.toStdString(),
               msg::Exclamation, "No Application");
    }
}

// Tries three ways in a fixed order: a program picked on disk, the selected program alone, the
// program with a file. The first is taken when the path is empty, the extension is exe in any
// case, or Exe File is ticked, so an empty path goes before a ticked New File.
void form_RunExternal::cmd_Run_Click() {
    txt_Focus_->setFocus();
    const QString name = txt_AppName_->text().trimmed();
    const QString path = txt_AppPath_->text().trimmed();
    const QString extension = txt_AppExt_->text().trimmed();

    // Any program picked on disk.
    if (path.isEmpty() || extension.toLower() == QLatin1String("exe") || chk_Exe_->isChecked()) {
        // Cleared first, because a value left from an earlier operation would look like a
        // cancelled dialog.
        state().OperationFailed = false;
        cmd_Browse_Click();
        if (state().OperationFailed) {
            state().OperationFailed = false;
            MsgBox("No application was selected.", msg::OkOnly, "No Application");
            return;
        }
        const QString picked = txt_AppPath_->text().trimmed();
        // The path is empty when cmd_Browse_Click stopped at its message about a missing name. The
        // user has been told already, so nothing more is said.
        if (!picked.isEmpty()) {
            startAlone(picked);
        }
        return;
    }

    // The selected program without a file.
    if (chk_NewFile_->isChecked()) {
        // Only a selected row counts here; a program that is merely typed into the boxes gets the
        // message below.
        const QString selected = GetSelectedAppPath();
        if (!selected.isEmpty()) {
            startAlone(selected);
            return;
        }
        MsgBox(std::string("If adding a new application, you must add it to the list before "
                           "it can be launched.") +
                   kCrLf +
                   (Lst_Apps_->count() > 0
                        ? "Otherwise, select the application to be run from the list."
                        : "To do this, click Add on the Run External Application menu."),
               msg::Information, "No Action");
        return;
    }

    // The program with a file of its type.
    if (!name.isEmpty()) {
        const QString ext = txt_AppExt_->text().trimmed();
        if (ext.isEmpty()) {
            chk_NewFile_->setChecked(true);
            // The second call ends in the New File branch: the path is still filled, the extension
            // is empty and the box is now ticked. That branch returns in every case, so the call
            // repeats only once.
            cmd_Run_Click();
            return;
        }
        const QString filter = name + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
        std::string chosen;
        if (ui().openFileDialog("", filter.toStdString(), chosen)) {
            // The stored extension serves only the message for a failed start. The program itself
            // is taken from the path box, so a path edited there is used even when it is not in
            // the list.
            LaunchWithFile(QString::fromStdString(chosen), list_.GetAppExtension(name));
        }
        return;
    }
    MsgBox("No application selected.", msg::Information, "No Action");
}

void form_RunExternal::LaunchWithFile(const QString& filePath, const QString& extension) {
    // The file goes to the program as one argument, by its full path (a name starting with
    // "-" cannot pass for an option), with the file's folder as the working folder.
    const QFileInfo file(filePath);
    const QString program = txt_AppPath_->text().trimmed();
    if (!ui().startProgram(program.toStdString(), {file.absoluteFilePath().toStdString()},
                           file.absolutePath().toStdString())) {
        MsgBox("Please associate the '" + extension.toStdString() +
                   "' file extension with the desired application",
               msg::OkOnly, "");
        ui().setBusy(false);
    }
    // Cleared whether or not the program started, so that no later step takes the flag for its own
    // failure.
    state().OperationFailed = false;
}

// ------------------------------------------------------------------------------- the list's upkeep

void form_RunExternal::saveList() {
    const QString file = ExternalAppListPath();
    // A failed save is only reported. list_ keeps its changes in memory, and the next command that
    // saves tries again.
    if (!list_.save(file)) {
        MsgBox("The application list could not be saved to " + file.toStdString() + ".",
               msg::Exclamation, "Save Failed");
    }
}

void form_RunExternal::mnu_Edit_Click(int index) {
    switch (index) {
    case 0: {
        const ListOutcome outcome =
            list_.Add(txt_AppName_->text(), txt_AppPath_->text(), txt_AppExt_->text());
        // A refusal leaves the boxes as typed and writes nothing. An outcome that is neither
        // Refused nor Changed skips the refill but still saves.
        if (outcome == ListOutcome::Refused) {
            return;
        }
        if (outcome == ListOutcome::Changed) {
            // Read before refillList, which rewrites the name box.
            const QString name = txt_AppName_->text().trimmed();
            refillList(name);
            setNewFileFor(list_.GetAppExtension(name));
        }
        saveList();
        return;
    }
    case 1:
        saveList();
        return;
    case 2: {
        const int index = selectedIndex();
        // With nothing selected, Delete is handed an empty name; the boxes are then emptied only
        // if it reports a change.
        const QString name = index >= 0 ? Lst_Apps_->item(index)->text() : QString();
        if (list_.Delete(name) == ListOutcome::Changed) {
            refillList(QString());
            txt_AppName_->clear();
            txt_AppPath_->clear();
            // The refill without a selection empties the name and path boxes but not this one.
            txt_AppExt_->clear();
        }
        saveList();
        return;
    }
    default:
        return;
    }
}

void form_RunExternal::mnu_Update_Click(int index) {
    const QString name = txt_AppName_->text();
    const QString path = txt_AppPath_->text();
    const QString extension = txt_AppExt_->text();
    ListOutcome outcome = ListOutcome::Refused;
    switch (index) {
    case 0:
        outcome = list_.UpdateName(name, path, extension);
        break;
    case 1:
        outcome = list_.UpdatePath(name, path, extension);
        break;
    case 2:
        outcome = list_.UpdateExtension(name, path, extension);
        break;
    default:
        return;
    }
    // The boxes keep what was typed, so the user can correct it and try again.
    if (outcome == ListOutcome::Refused) {
        return;
    }
    // Selects by name, because the row may stand elsewhere after the change. If no row has that
    // name, nothing is selected and the name and path boxes are emptied.
    refillList(name.trimmed());
    saveList();
}

void form_RunExternal::mnu_Close_Click() {
    saveList();
    // Released before the dialog ends, so that the next use builds a new one instead of finding
    // this one waiting to be deleted. deleteLater is needed because this runs inside the dialog's
    // own handlers and inside exec.
    ReleaseWindowInstance(this);
    QDialog::done(QDialog::Accepted);
    deleteLater();
}

void form_RunExternal::reject() {
    // Escape and the title bar's close button arrive here in a QDialog; passing them on makes them
    // save and release like the Close command.
    mnu_Close_Click();
}

// ------------------------------------------------------------------------------- events

bool form_RunExternal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lst_Apps_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Found by the object name given in buildEntryFields; the two must stay the same,
            // since the result is used without a null test.
            findChild<QPushButton*>(QStringLiteral("cmd_Run"))->click();
            // Swallowed, so that neither the list nor the dialog acts on the same key press.
            return true;
        }
    }
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && event->type() == QEvent::FocusIn) {
        // Only a focus arrival is looked at, and the event still goes on to the box.
        entry::selectTextOnEntry(entered_, box, static_cast<QFocusEvent*>(event)->reason());
    }
    if (auto* b = qobject_cast<QPushButton*>(watched); b && buttons_.contains(b)) {
        if (event->type() == QEvent::Enter) {
            applyBackColor(b, kHighlightColor);
        } else if (event->type() == QEvent::Leave) {
            applyBackColor(b, kNormalColor);
        }
    }
    return QDialog::eventFilter(watched, event);
}

form_RunExternal* form_RunExternalInstance() {
    // The active window becomes the parent only when the dialog is built; a later call that finds
    // an instance ignores it. Without an active window the dialog has no parent.
    return LoadWindowInstance<form_RunExternal>(QApplication::activeWindow());
}

void ShowRunExternal() {
    // When exec returns, the dialog has already asked for its own deletion, so its pointer is not
    // used afterwards.
    form_RunExternalInstance()->exec();
}

void UnloadRunExternal() {
    // Looks without creating, so that no dialog is built just to be closed. It goes through the
    // Close command because UnloadWindowInstance would not save the list.
    if (form_RunExternal* window = WindowInstance<form_RunExternal>()) {
        window->mnu_Close_Click();
    }
}

} // namespace vx
