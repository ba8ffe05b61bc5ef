/*
 * Lets the user edit the report header texts, include flags and summary file delimiter of the
 * current analysis, and keep them as stored defaults. Edits go into the shared AnalysisState as
 * they are made, through the handlers set in connectHandlers, so OK has little left to store. For
 * Cancel to work, the first activation of an opening copies both the header and the stored
 * defaults, and open_ guards those copies until OK, Cancel or Print ends the opening.
 * ShowHeaderFields goes the other way, from state to controls, and raises showing_ so that the
 * handlers store nothing meanwhile. The free functions at the end create, show and unload the
 * window and choose between it and the print set-up window.
 */
#include "reports/ui/PrintOpt.h"

#include "engine/UiService.h"
#include "files/core/NotesFile.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/HelpWindow.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/RisksOnShow.h"
#include "reports/ui/PrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace vx {

namespace {

// The window is designed in twips and not scaled by the screen factors (12 twips a pixel).
constexpr int kTwipsPerPixel = 12;
// 7944 / 12 gives 662 pixels, which is what the grid adds up to: margins of 8 on both sides, two
// columns of 320 and a gap of 6. Change one of these and the others have to follow, as Form_Load
// fixes the width.
constexpr int kClientWidth = 7944 / kTwipsPerPixel;
constexpr int kColumnWidth = 3840 / kTwipsPerPixel;
constexpr int kPanelMargin = 4; // pixels around a box inside its panel
constexpr double kFontPoints = 7.8;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QFont windowFont(bool bold) {
    QFont f(ArialFontFamily());
    f.setPointSizeF(kFontPoints);
    f.setBold(bold);
    return f;
}

// Hands the widget back so that it can be named where it is created. The names matter at run time:
// connectHandlers finds the text boxes by them and boxIndex looks them up in the header table.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* captionPanel(const char* caption) {
    auto* label = new QLabel(QLatin1String(caption));
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setFont(windowFont(true));
    return label;
}

// A box's place in HeaderTextBoxes().
std::size_t boxIndex(const QLineEdit* box) {
    // The index is the distance of the found entry from the start of the table, so the box must
    // bear a name that the table holds. The same index serves shownTexts_ and shownFields_.
    const HeaderTextBox* entry = FindHeaderTextBox(box->objectName().toStdString());
    return static_cast<std::size_t>(entry - HeaderTextBoxes().data());
}

QCheckBox* includeBox(const char* name) {
    auto* check = named(new QCheckBox(QStringLiteral(" Include on Report")), name);
    check->setFont(windowFont(false));
    return check;
}

} // namespace

// ------------------------------------------------------------------------------- controls

PrintOpt::PrintOpt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintOpt"));
    setWindowTitle(QStringLiteral("Report Options"));
    setModal(false);
    // The order counts: the menu bar must exist before findChild can find it, and connectHandlers
    // sets the box widths that Form_Load relies on when it first shows the fields.
    buildControls();
    GiveMenuCommandsKeyPriority(this, findChild<QMenuBar*>());
    connectHandlers();
    Form_Load();
}

PrintOpt::~PrintOpt() {
    // Covers the ways of destruction that do not pass through closeEvent, which releases the
    // instance itself.
    ReleaseWindowInstance(this);
}

void PrintOpt::buildMenus() {
    auto* bar = new QMenuBar(this);
    // Every command but Cancel, the notes and help first ends the edit of the focused box, as
    // Tab would.
    const auto add = [&](const char* name, const char* caption, void (PrintOpt::*run)()) {
        QAction* a = named(bar->addAction(QLatin1String(caption)), name);
        // The inner lambda outlives this call of add, so it holds its own copy of the method
        // pointer and not a reference to the parameter.
        ConnectCommand(a, this, [this, run] { (this->*run)(); });
        return a;
    };
    add("mnu_OK", "&OK", &PrintOpt::mnu_OK_Click);
    add("mnu_Cancel", "&Cancel", &PrintOpt::mnu_Cancel_Click);
    // The one action kept in a member, because updateCommandStates enables and disables it later.
    mnu_Print = add("mnu_Print", "&Print / Preview", &PrintOpt::mnu_Print_Click);
    add("mnu_Notes", "&Notes", &PrintOpt::mnu_Notes_Click);
    add("mnu_Help", "&Help", &PrintOpt::mnu_Help_Click);
    // Needs the window's layout to be in place, so buildControls creates the grid before it calls
    // buildMenus.
    layout()->setMenuBar(bar);
}

// A caption, the box in its panel and the include check box, one below the other.
QWidget* PrintOpt::buildTextCell(const char* caption, QLineEdit*& box, const char* boxName,
                                 const char* panelName, QCheckBox*& check, const char* checkName) {
    // Created without a parent; adding the cell to the grid makes the window its owner. The box
    // and the check box go back to the caller through the reference parameters.
    auto* cell = new QWidget;
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(captionPanel(caption));
    auto* panel = named(new QFrame, panelName);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    box = named(new QLineEdit, boxName);
    // The sunken panel around the box draws the border, so the box has none of its own.
    box->setFrame(false);
    box->setFont(windowFont(false));
    h->addWidget(box);
    v->addWidget(panel);
    check = includeBox(checkName);
    v->addWidget(check);
    return cell;
}

QWidget* PrintOpt::buildFileNameCell() {
    auto* cell = new QWidget;
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(captionPanel("Analysis File Name"));
    pnl_FileName = named(new QLabel, "pnl_FileName");
    pnl_FileName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_FileName->setFont(windowFont(false));
    pnl_FileName->setMargin(kPanelMargin);
    v->addWidget(pnl_FileName);
    chk_FileName = includeBox("chk_FileName");
    v->addWidget(chk_FileName);
    return cell;
}

QWidget* PrintOpt::buildDelimiterFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Summary File Format"));
    frame->setFont(windowFont(true));
    auto* h = new QHBoxLayout(frame);
    Opt_TabDelimited =
        named(new QRadioButton(QStringLiteral("&Tab Delimited")), "Opt_TabDelimited");
    Opt_CommaDelimited =
        named(new QRadioButton(QStringLiteral("&Comma Delimited")), "Opt_CommaDelimited");
    // Radio buttons exclude each other among those with the same parent. The group box therefore
    // keeps this pair apart from the two defaults options, which have their own panel.
    for (QRadioButton* option : {Opt_TabDelimited, Opt_CommaDelimited}) {
        option->setFont(windowFont(false));
        h->addWidget(option);
    }
    return frame;
}

QWidget* PrintOpt::buildDefaultsPanel() {
    auto* panel = named(new QFrame, "pnl_Defaults");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* h = new QHBoxLayout(panel);
    const char* captions[] = {" &Apply Current Defaults", " &Set Current Entries as Defaults"};
    for (int i = 0; i < 2; ++i) {
        opt_Defaults[i] = new QRadioButton(QLatin1String(captions[i]));
        opt_Defaults[i]->setObjectName(QStringLiteral("opt_Defaults(%1)").arg(i));
        opt_Defaults[i]->setFont(windowFont(true));
        h->addWidget(opt_Defaults[i]);
    }
    return panel;
}

void PrintOpt::buildControls() {
    auto* grid = new QGridLayout(this);
    // The distance between the left edges of the columns, less the left margin and one column: 334
    // - 8 - 320 leaves a gap of 6 pixels.
    grid->setHorizontalSpacing(4008 / kTwipsPerPixel - 96 / kTwipsPerPixel - kColumnWidth);
    grid->setContentsMargins(96 / kTwipsPerPixel, 4, 96 / kTwipsPerPixel, 96 / kTwipsPerPixel);
    buildMenus();
    grid->addWidget(buildTextCell("Reporting Organization", txt_Organization, "txt_Organization",
                                  "pnl_Organization", chk_Organization, "chk_Organization"),
                    0, 0, 1, 2);
    grid->addWidget(buildTextCell("Reporting Department", txt_Department, "txt_Department",
                                  "pnl_Department", chk_Department, "chk_Department"),
                    1, 0);
    grid->addWidget(buildTextCell("Approving Department", txt_ApprovingDept, "txt_ApprovingDept",
                                  "pnl_ApprovingDept", chk_ApprovingDept, "chk_ApprovingDept"),
                    1, 1);
    grid->addWidget(buildTextCell("Submitted By:  (Name/Code)", txt_Submitter, "txt_Submitter",
                                  "pnl_Submitter", Chk_IncludeSub, "Chk_IncludeSub"),
                    2, 0);
    grid->addWidget(buildTextCell("Approved By:  (Name/Code)", txt_Approver, "txt_Approver",
                                  "pnl_Approver", Chk_IncludeApp, "Chk_IncludeApp"),
                    2, 1);
    grid->addWidget(buildFileNameCell(), 3, 0);
    grid->addWidget(buildDelimiterFrame(), 3, 1);
    grid->addWidget(buildTextCell("Remarks", txt_Remarks, "txt_Remarks", "pnl_Remarks", chk_Remarks,
                                  "chk_Remarks"),
                    4, 0, 1, 2);
    grid->addWidget(buildDefaultsPanel(), 5, 0, 1, 2);
    grid->setColumnMinimumWidth(0, kColumnWidth);
    grid->setColumnMinimumWidth(1, kColumnWidth);
    // Comes last because Qt links two widgets in the tab order only when they are in the same
    // window, which the cells are not until the grid has taken them.
    setTabOrder();
}

void PrintOpt::setTabOrder() {
    const QWidget* order[] = {
        txt_Organization,  chk_Organization, txt_Department,     chk_Department, txt_ApprovingDept,
        chk_ApprovingDept, txt_Submitter,    Chk_IncludeSub,     txt_Approver,   Chk_IncludeApp,
        chk_FileName,      Opt_TabDelimited, Opt_CommaDelimited, txt_Remarks,    chk_Remarks,
        opt_Defaults[0],   opt_Defaults[1]};
    // Links each widget to the next one, so 17 entries make 16 links; the bound i + 1 keeps the
    // last pair inside the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
}

void PrintOpt::connectHandlers() {
    for (std::size_t i = 0; i < HeaderTextBoxes().size(); ++i) {
        const HeaderTextBox& entry = HeaderTextBoxes()[i];
        // The result is used without a test, so each box name in the table must be the object name
        // of a line edit made in buildControls.
        auto* box = findChild<QLineEdit*>(QLatin1String(entry.box));
        // The box takes what its field stores and no more: typing, typing over a selection
        // and pasting stop at the width; Backspace and Delete always work.
        box->setMaxLength(static_cast<int>(entry.width));
        // Sends the focus events of the box through eventFilter.
        box->installEventFilter(this);
        // The signal also comes when code sets the text, which is how ApplyStoredDefaults reaches
        // the state. It does not come when the new text equals the old one. The index is captured
        // by value because the handler outlives the loop.
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (!showing_) {
                storeBoxText(i, text);
            }
        });
    }
    // Pairs each check box with the state flag it drives, so that one handler serves them all. A
    // new include box needs a row here and a line in ShowHeaderFields.
    const std::pair<QCheckBox*, bool AnalysisState::*> checks[] = {
        {chk_Organization, &AnalysisState::IncludeOrganization},
        {chk_Department, &AnalysisState::IncludeDepartment},
        {chk_ApprovingDept, &AnalysisState::IncludeApprovingDept},
        {Chk_IncludeSub, &AnalysisState::IncludeSubmitter},
        {Chk_IncludeApp, &AnalysisState::IncludeApprover},
        {chk_FileName, &AnalysisState::IncludeFileName},
        {chk_Remarks, &AnalysisState::IncludeRemarks},
    };
    for (const auto& [check, flag] : checks) {
        connect(check, &QCheckBox::toggled, this, [this, flag](bool on) {
            if (!showing_) {
                state().*flag = on;
            }
        });
    }
    // Both delimiter flags set (a file edited by hand) are kept until an option is chosen.
    connect(Opt_TabDelimited, &QRadioButton::toggled, this, [this](bool on) {
        if (!showing_) {
            state().TabDelimited = on;
        }
    });
    // A change of option toggles both buttons, and each writes its own flag. Going from Tab to
    // Comma sets TabDelimited to false and CommaDelimited to true.
    connect(Opt_CommaDelimited, &QRadioButton::toggled, this, [this](bool on) {
        if (!showing_) {
            state().CommaDelimited = on;
        }
    });
    // Uses clicked and not toggled: a click on an option that is already selected runs the action
    // again, and selecting it from code would not run it.
    connect(opt_Defaults[0], &QRadioButton::clicked, this, &PrintOpt::ApplyStoredDefaults);
    connect(opt_Defaults[1], &QRadioButton::clicked, this, &PrintOpt::SetCurrentEntriesAsDefaults);
}

void PrintOpt::Form_Load() {
    // The fields are filled before the size is taken. With the width fixed first, adjustSize
    // settles the height, which is then fixed too, and centring comes last because it depends on
    // the final size.
    ShowHeaderFields();
    setFixedWidth(kClientWidth);
    adjustSize();
    setFixedHeight(height());
    CentreOnScreen(this);
}

// ------------------------------------------------------------------------------ activation

void PrintOpt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activation_.shown(event)) {
        Form_Activate();
    }
}

bool PrintOpt::event(QEvent* event) {
    // The activation tracker is asked first, so it sees events during unloading as well; only
    // Form_Activate is held back then.
    if (activation_.activated(this, event) && !unloading_) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void PrintOpt::Form_Activate() {
    // Stands outside the open_ test, so the file name is brought up to date on each activation,
    // also on a return from another window.
    pnl_FileName->setText(q(LowerCase(state().AnalysisFileName) + " "));
    // The copies Cancel puts back are those of the opening, not of a return from another
    // window: what the user had when the window was opened.
    if (!open_) {
        // This copy is what Cancel restores and what OK and Print hand to MarkHeaderChanges. It
        // has to be taken before the user can edit, since edits reach the state at once.
        headerCopy_ = KeepHeaderCopy(state());
        KeepStoredDefaults();
        open_ = true;
    }
    updateCommandStates();
}

void PrintOpt::updateCommandStates() {
    // Print / Preview hands over to the print set-up window, once it exists.
    mnu_Print->setEnabled(ui().hasWindow("PrintDialog"));
}

// ------------------------------------------------------------------------------ entry boxes

bool PrintOpt::eventFilter(QObject* watched, QEvent* event) {
    // The cast gives null for anything but a line edit. The event is passed on in either case, so
    // the box still handles its own focus.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        entry::selectTextOnEntry(entered_, box, static_cast<QFocusEvent*>(event)->reason());
    }
    return QDialog::eventFilter(watched, event);
}

void PrintOpt::setDelimiterOptions(bool tab, bool comma) {
    // With both flags set, Tab is checked first and then Comma, which clears Tab, so the window
    // shows Comma. Under ShowHeaderFields the state still keeps both flags.
    if (!tab && !comma) {
        // Neither option selected: an exclusive group cannot clear its last choice itself.
        for (QRadioButton* option : {Opt_TabDelimited, Opt_CommaDelimited}) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        return;
    }
    Opt_TabDelimited->setChecked(tab);
    Opt_CommaDelimited->setChecked(comma);
}

void PrintOpt::storeBoxText(std::size_t box, const QString& text) {
    const HeaderTextBox& entry = HeaderTextBoxes()[box];
    // Text typed back to what was shown restores the whole original field. Say a field of 60
    // characters stands in a box of width 50: deleting the last character and typing it again
    // brings back all 60, not the 50 in the box.
    if (text == shownTexts_[box]) {
        state().*entry.field = shownFields_[box];
    } else {
        StoreHeaderText(state(), entry, text.toStdString());
    }
}

bool PrintOpt::boxEdited(const QLineEdit* box) const {
    // Compares with the text as shown, not with the field, so a field that was cut to fit does not
    // count as edited.
    return box->text() != shownTexts_[boxIndex(box)];
}

void PrintOpt::ShowHeaderFields() {
    AnalysisState& s = state();
    // The controls show the header and store nothing back: a text longer than its box (the
    // box shows its first characters) or with blanks around it stays as the analysis holds it
    // until its box is edited, and both delimiter flags stay as they are.
    const QScopedValueRollback<bool> quiet(showing_, true);
    const auto show = [&](QLineEdit* box) {
        const std::size_t i = boxIndex(box);
        const HeaderTextBox& entry = HeaderTextBoxes()[i];
        box->setText(q(ShownHeaderText(s, entry)));
        // Read back from the box and not taken from the string passed in, because the box may have
        // cut it to its maximum length. Otherwise a long text would seem edited from the start.
        shownTexts_[i] = box->text();
        shownFields_[i] = s.*entry.field;
    };
    show(txt_Organization);
    chk_Organization->setChecked(s.IncludeOrganization);
    show(txt_Department);
    show(txt_ApprovingDept);
    chk_ApprovingDept->setChecked(s.IncludeApprovingDept);
    chk_Department->setChecked(s.IncludeDepartment);
    show(txt_Submitter);
    Chk_IncludeSub->setChecked(s.IncludeSubmitter);
    show(txt_Approver);
    Chk_IncludeApp->setChecked(s.IncludeApprover);
    show(txt_Remarks);
    chk_Remarks->setChecked(s.IncludeRemarks);
    chk_FileName->setChecked(s.IncludeFileName);
    setDelimiterOptions(s.TabDelimited, s.CommaDelimited);
}

// ------------------------------------------------------------------------------ defaults

void PrintOpt::KeepStoredDefaults() {
    defaultsCopy_ = ReadReportHeadingTexts();
}

void PrintOpt::RestoreStoredDefaults() {
    // Told only when the file is left holding other defaults than those it had at opening.
    std::string why;
    // The file is read back only after a failed write; if it already holds the opening's defaults,
    // nothing was lost and no message appears.
    if (!WriteReportHeadingTexts(defaultsCopy_, &why) &&
        ReadReportHeadingTexts() != defaultsCopy_) {
        ShowSettingsWriteError(why);
    }
}

void PrintOpt::ApplyStoredDefaults() {
    // Entries 0 to 8 with even numbers are the five texts, the odd ones after them their include
    // flags; 10 is the file name flag and 11 the delimiter. Remarks are left as they are.
    const ReportHeadingTexts t = ReadReportHeadingTexts();
    const auto text = [](const std::string& value) {
        // Cuts a stored text to the field width before it reaches the box.
        return q(value).left(static_cast<qsizetype>(kHeaderFieldWidth));
    };
    txt_Organization->setText(text(t[0]));
    chk_Organization->setChecked(HeadingFlagOn(t[1]));
    txt_Department->setText(text(t[2]));
    chk_Department->setChecked(HeadingFlagOn(t[3]));
    txt_ApprovingDept->setText(text(t[4]));
    chk_ApprovingDept->setChecked(HeadingFlagOn(t[5]));
    txt_Submitter->setText(text(t[6]));
    Chk_IncludeSub->setChecked(HeadingFlagOn(t[7]));
    txt_Approver->setText(text(t[8]));
    Chk_IncludeApp->setChecked(HeadingFlagOn(t[9]));
    // The five texts become the defaults, also where a box already showed the default's text.
    for (QLineEdit* box :
         {txt_Organization, txt_Department, txt_ApprovingDept, txt_Submitter, txt_Approver}) {
        // The change handlers are not enough here: they stay silent for equal text, and
        // storeBoxText would put the old field back when the default matches the text shown
        // earlier.
        StoreHeaderText(state(), HeaderTextBoxes()[boxIndex(box)], box->text().toStdString());
    }
    chk_FileName->setChecked(HeadingFlagOn(t[10]));
    // Only "Tab", in upper or lower case, selects Tab; any other value, an empty one included,
    // selects Comma.
    const bool tab = EqualsIgnoringCase(t[11], "Tab");
    setDelimiterOptions(tab, !tab);
    state().TabDelimited = tab; // also where the option was already selected
    state().CommaDelimited = !tab;
    ui().yieldEvents();
    // Renews the remembered texts and fields, so that typing back to the shown text now leads to
    // the applied defaults and not to the earlier entries.
    ShowHeaderFields();
}

ReportHeadingSettings PrintOpt::currentEntries() const {
    ReportHeadingSettings h;
    h.Organization = txt_Organization->text().toStdString();
    h.IncludeOrganization = chk_Organization->isChecked();
    h.Department = txt_Department->text().toStdString();
    h.IncludeDepartment = chk_Department->isChecked();
    h.ApprovingDepartment = txt_ApprovingDept->text().toStdString();
    h.IncludeApprovingDepartment = chk_ApprovingDept->isChecked();
    h.Submitter = txt_Submitter->text().toStdString();
    h.IncludeSubmitter = Chk_IncludeSub->isChecked();
    h.Approver = txt_Approver->text().toStdString();
    h.IncludeApprover = Chk_IncludeApp->isChecked();
    h.IncludeFileName = chk_FileName->isChecked();
    // With neither option selected the delimiter is written as Comma, the same choice
    // ApplyStoredDefaults makes for a value it does not know.
    h.Delimiter = Opt_TabDelimited->isChecked() ? "Tab" : "Comma";
    h.IncludeRemarks = chk_Remarks->isChecked();
    return h;
}

void PrintOpt::SetCurrentEntriesAsDefaults() {
    std::string why;
    // Written to the settings at once, not at OK. Cancel takes it back by writing the copy made
    // when the window was opened.
    if (!WriteReportHeadings(currentEntries(), &why)) {
        ShowSettingsWriteError(why);
    }
}

// ------------------------------------------------------------------------------ commands

void PrintOpt::mnu_OK_Click() {
    AnalysisState& s = state();
    // Remarks whose box still holds the text it was shown with stay as they are (whole).
    if (boxEdited(txt_Remarks)) {
        const std::string remarks = txt_Remarks->text().toStdString();
        if (remarks != TrimBlanks(s.ReportRemarks)) {
            s.DataChanged = true;
        }
        StoreHeaderText(s, HeaderTextBoxes()[boxIndex(txt_Remarks)], remarks);
    }
    // Runs before open_ is cleared, while headerCopy_ still belongs to this opening.
    MarkHeaderChanges(s, headerCopy_);
    hide();
    open_ = false;
    // Cancel and Print read this flag to tell whether the print set-up window is waiting. OK
    // clears it and does not go back to that window.
    s.PrintDialogActive = false;
}

void PrintOpt::mnu_Cancel_Click() {
    AnalysisState& s = state();
    hide();
    open_ = false;
    // The state is put back before ShowHeaderFields reads it. The window is only hidden, so
    // without that refresh it would keep the dropped entries in its boxes.
    RestoreHeaderCopy(s, headerCopy_);
    RestoreStoredDefaults();
    ShowHeaderFields();
    // Tested after the restore, so the print set-up window comes back with the header as it was at
    // opening.
    if (s.PrintDialogActive) {
        ui().showWindowModal("PrintDialog");
    }
    ui().yieldEvents();
}

void PrintOpt::mnu_Print_Click() {
    AnalysisState& s = state();
    // Both checks come before anything is hidden or marked, so a refusal leaves the opening
    // running and Cancel can still restore the header.
    if (!ValidateForReport(s)) {
        return; // the validation showed its message; the window stays as it was
    }
    // The print set-up window prints from here: its risk analysis report box says whether the
    // report holds the risks.
    const PrintDialog* setup = PrintDialogIfLoaded();
    // While the print set-up window is not loaded, the risks are checked as if its box were
    // ticked. With the box cleared, the check is skipped.
    if ((!setup || setup->Chk_IncludeRiskAnalysis->isChecked()) && RefuseStaleReportRisks(s)) {
        return; // the window stays as it was
    }
    MarkHeaderChanges(s, headerCopy_);
    hide();
    open_ = false;
    // If the print set-up window is waiting, its own print button is pressed and the flag is
    // cleared afterwards; otherwise the window is opened modally.
    if (s.PrintDialogActive) {
        PressWindowButton("PrintDialog", "cmd_Print");
        s.PrintDialogActive = false;
    } else {
        ui().showWindowModal("PrintDialog");
    }
}

void PrintOpt::mnu_Notes_Click() {
    OpenNotesFile(state());
}

void PrintOpt::mnu_Help_Click() {
    ShowWindowHelp("PrintOpt");
}

// Escape has no meaning of its own in the window.
void PrintOpt::reject() {}

// Only a close that comes from the window system is spontaneous and passes the gate; a close()
// from code skips it. Both then run the OK command, unless unloading_ is set, in which case the
// event is just accepted and nothing is stored.
void PrintOpt::closeEvent(QCloseEvent* event) {
    // The close box is OK: it first asks the command gate, which ends the edit of the focused box
    // as Tab would.
    if (!unloading_ && event->spontaneous() && !CommandMayRun(this, "mnu_OK")) {
        event->ignore();
        return;
    }
    event->accept();
    if (unloading_) {
        return;
    }
    mnu_OK_Click();
    // Set after OK has run; from here on a further close event or activation does no more work on
    // the window.
    unloading_ = true;
    // Released now and not left to the destructor, which runs only when the event loop reaches the
    // deferred deletion. The deletion is deferred because the window is still handling its own
    // event.
    ReleaseWindowInstance(this);
    deleteLater();
}

// ------------------------------------------------------------------------------- instance

PrintOpt* PrintOptInstance() {
    return LoadWindowInstance<PrintOpt>(mainWindowWidget());
}

// Does not create the window, so callers must expect null, as ReportFormatCommand does.
PrintOpt* PrintOptIfLoaded() {
    return WindowInstance<PrintOpt>();
}

// Shows the window without blocking the caller, unlike showWindowModal in ReportFormatCommand.
// Raising and activating also bring forward a window that is already open.
void ShowPrintOpt() {
    PrintOpt* window = PrintOptInstance();
    window->show();
    window->raise();
    window->activateWindow();
}

void UnloadPrintOpt() {
    UnloadWindowInstance<PrintOpt>();
}

void ReportFormatCommand(AnalysisState& s) {
    // Until the print set-up window has been shown, the command opens the report options. After
    // that it validates the analysis and goes straight to the print set-up window. This first
    // branch lies outside the try block, so its exceptions reach the caller.
    if (!s.PrintDialogShown) {
        ui().showWindowModal("PrintOpt");
        return;
    }
    try {
        if (!ValidateForReport(s)) {
            return;
        }
        if (PrintOpt* window = PrintOptIfLoaded()) {
            // Hidden and not unloaded, so the window and its contents remain for the next time it
            // is shown.
            window->hide();
        }
        ui().showWindowModal("PrintDialog");
    } catch (const std::exception&) {
        // Run-time errors of this command are ignored.
    }
}

} // namespace vx
