/*
 * Reads and writes the numbers shown in entry controls, and tells text the user entered from text
 * the program wrote. A shown figure is kept as two dynamic properties on the control, its value
 * and the text it was shown with, and a read returns that value while the text still matches and
 * no line edit reports an edit. Otherwise the text itself is parsed. Whose a text is comes from
 * Qt's modified flags, from a property on line edits, or from a role on grid cells. An
 * application-wide event filter keeps the line edit property up to date while a read handler is
 * installed.
 */
#include "frame/ui/NumberControls.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

#include <optional>
#include <utility>

namespace vx {

namespace {

// The result tells "no text" from "empty text": nullopt means the control is of no kind listed
// here, and lets TextOrCaption go on to the caption, while a grid without a current item gives an
// empty string and stops there.
std::optional<QString> ControlText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
        return spin->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        return rich->toPlainText();
    }
    if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
        const QTableWidgetItem* item = grid->currentItem();
        return item ? item->text() : QString();
    }
    return std::nullopt;
}

std::optional<QString> ControlCaption(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return group->title();
    }
    return std::nullopt;
}

// The editable text wins and the caption is the fallback. An empty text still counts as found, so
// a cleared box reads as empty. A null control gives nullopt, which lets callers pass one on
// unchecked.
std::optional<QString> TextOrCaption(const QWidget* control) {
    if (!control) {
        return std::nullopt;
    }
    if (auto text = ControlText(control)) {
        return text;
    }
    return ControlCaption(control);
}

// Both are set together by KeepFigure and compared in ShownFigure. Being properties of the
// control, they need no table of controls and go when it is destroyed.
constexpr const char* kFigureValue = "vxShownFigureValue";
constexpr const char* kFigureText = "vxShownFigureText";
// Whose a line edit's text is, while the strict read check runs (SetProgramTextReadHandler).
constexpr const char* kUsersText = "vxUsersText";           // the user's edit since the last write
constexpr const char* kOwnerWatched = "vxTextOwnerWatched"; // the two connections made
constexpr const char* kEntryText = "vxEntryText";           // the text when the focus came in
constexpr const char* kEntryUsers = "vxEntryTextUsers";     // ... and whether it was the user's
// A grid cell's text as the user's last edit left it there (CellTextIsUsers); the windows' own
// roles of the cells lie below it.
constexpr int kUsersCellTextRole = Qt::UserRole + 100;

// A function-local static, so the handler exists from the first call on, whatever the order in
// which other statics are built.
ProgramTextReadHandler& programTextReadHandler() {
    static ProgramTextReadHandler handler;
    return handler;
}

// An editable drop-down list is judged by its inner line edit, which carries the modified flag and
// the ownership property. A list that can't be edited gives nullptr, so its text counts as the
// program's.
const QLineEdit* EditOf(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control); combo && combo->isEditable()) {
        return combo->lineEdit();
    }
    return nullptr;
}

// A user's edit (textEdited) makes the text the user's; a text the program writes (textChanged
// with the modified flag clear: setText) makes it the program's again.
void WatchTextOwner(QLineEdit* edit) {
    // The filter calls this on many events of the same edit; the mark keeps the two connections
    // from being made again each time.
    if (edit->property(kOwnerWatched).toBool()) {
        return;
    }
    edit->setProperty(kOwnerWatched, true);
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit] { edit->setProperty(kUsersText, true); });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (!edit->isModified()) {
            edit->setProperty(kUsersText, false);
        }
    });
}

// Watches every line edit the application polishes or focuses while the check runs, and notes
// at each focus arrival whose the box's text is (a refusal puts that text back).
class TextOwnerWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Key presses are included for an edit that was already polished and focused when the
        // filter was installed: the filter runs before the edit handles the key, so the
        // connections are in place when its text changes.
        if (type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::KeyPress) {
            return false;
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) {
            return false;
        }
        WatchTextOwner(edit);
        if (type == QEvent::FocusIn) {
            edit->setProperty(kEntryText, edit->text());
            edit->setProperty(kEntryUsers, TextIsUsers(edit));
        }
        // False in every case: the filter just observes, and the event goes on to the edit.
        return false;
    }
};

void WriteControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
}

} // namespace

void ShowFigure(QWidget* control, double value, const QString& text) {
    if (!control) {
        return;
    }
    WriteControlText(control, text);
    // The text must be written first, since KeepFigure reads it back from the control. What is
    // kept is then the text as the control holds it, even where the control altered it, for
    // instance by a length limit.
    KeepFigure(control, value);
}

void ShowFormattedFigure(QWidget* control, double value, std::string_view mask) {
    ShowFigure(control, value, QString::fromStdString(FormatNumber(value, mask)));
}

void KeepFigure(QWidget* control, double value) {
    if (!control) {
        return;
    }
    const std::optional<QString> text = TextOrCaption(control);
    control->setProperty(kFigureValue, value);
    control->setProperty(kFigureText, text.value_or(QString()));
}

void RestoreShownFigure(QWidget* control) {
    if (!control) {
        return;
    }
    const std::optional<QString> text = TextOrCaption(control);
    if (control->property(kFigureValue).isValid() && text &&
        *text == control->property(kFigureText).toString()) {
        return; // the figure shows again: ShownFigure gives it once the box counts as untouched
    }
    // The user's text from the box's entry, put back: still the user's.
    auto* edit = qobject_cast<QLineEdit*>(control);
    // Putting the text back with setText clears the modified flag, and the textChanged connection
    // then marks it as the program's. The entry properties recorded at focus-in are what allow
    // that to be undone here; without a watcher they are unset and nothing happens.
    if (edit && edit->property(kEntryUsers).toBool() &&
        edit->text() == edit->property(kEntryText).toString()) {
        edit->setProperty(kUsersText, true);
    }
}

void SetTextIsUsers(QWidget* control, bool users) {
    if (const QLineEdit* edit = EditOf(control)) {
        // The cast undoes the const added by EditOf; the control came in as non-const. The
        // modified flag is not touched, so TextIsUsers goes on answering true while that flag is
        // set, even after users is false.
        const_cast<QLineEdit*>(edit)->setProperty(kUsersText, users);
    }
}

double KeptNumber(const QVariant& kept) {
    switch (kept.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return kept.toDouble();
    default:
        return 0.0;
    }
}

bool CellTextIsUsers(const QTableWidgetItem* cell) {
    if (!cell) {
        return false;
    }
    // The role holds a copy of the text, not a yes or no, so a later plain setText needs no
    // bookkeeping: with "5" in the role and "5" in the cell the text is the user's, and once the
    // program writes "7" the two differ and it is not.
    const QVariant users = cell->data(kUsersCellTextRole);
    return users.isValid() && users.toString() == cell->text();
}

namespace {

// The cell's text and whose it is, as one change of the cell.
void WriteCellText(QAbstractItemModel* model, const QModelIndex& index, const QString& text,
                   bool users) {
    // For the program's text the role is emptied. Otherwise a program text equal to what the user
    // had once typed would still match it and count as the user's.
    model->setItemData(
        index, {{Qt::EditRole, text}, {kUsersCellTextRole, users ? QVariant(text) : QVariant()}});
}

} // namespace

void WriteUsersCellText(QAbstractItemModel* model, const QModelIndex& index, const QString& text) {
    WriteCellText(model, index, text, true);
}

void PutBackCellText(QTableWidgetItem* cell, const QString& text, bool users) {
    if (!cell) {
        return;
    }
    if (QTableWidget* grid = cell->tableWidget()) {
        WriteCellText(grid->model(), grid->indexFromItem(cell), text, users);
        return;
    }
    // A cell that belongs to no grid has no model to write through, so the text and the role are
    // set one after the other.
    cell->setText(text);
    cell->setData(kUsersCellTextRole, users ? QVariant(text) : QVariant());
}

bool TextIsUsers(const QWidget* control) {
    if (const QLineEdit* edit = EditOf(control)) {
        // Either sign is enough. The property covers a text that setText has written back on the
        // user's behalf, as ReformatControlText does, where the modified flag is already clear.
        return edit->isModified() || edit->property(kUsersText).toBool();
    }
    if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
        return CellTextIsUsers(grid->currentItem());
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->document()->isModified();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        return rich->document()->isModified();
    }
    return false;
}

ProgramTextReadHandler SetProgramTextReadHandler(ProgramTextReadHandler handler) {
    static QPointer<TextOwnerWatcher> watcher;
    // The exchange comes first, because the tests below look at the new handler to decide whether
    // the filter is needed. Replacing one handler by another keeps the same filter.
    ProgramTextReadHandler previous = std::exchange(programTextReadHandler(), std::move(handler));
    if (programTextReadHandler() && !watcher && qApp) {
        watcher = new TextOwnerWatcher(qApp);
        qApp->installEventFilter(watcher);
    } else if (!programTextReadHandler() && watcher) {
        // Deleting the filter object also removes it from the application, and the QPointer
        // becomes null, so a later handler gets a new one.
        delete watcher;
    }
    return previous;
}

void NoteProgramTextRead(const QWidget* control, const QString& text) {
    if (programTextReadHandler() && !text.trimmed().isEmpty()) {
        programTextReadHandler()(control, text);
    }
}

QString ControlPath(const QWidget* control) {
    if (!control) {
        return QStringLiteral("(no control)");
    }
    const QWidget* window = control->window();
    // A control that is itself the window gives its own name alone, not the name twice. An unnamed
    // QLineEdit in a window named "Main" gives "Main/QLineEdit".
    const QString windowName = window && window != control ? window->objectName() : QString();
    const QString name = control->objectName().isEmpty()
                             ? QString::fromLatin1(control->metaObject()->className())
                             : control->objectName();
    return windowName.isEmpty() ? name : windowName + QLatin1Char('/') + name;
}

std::optional<double> ShownFigure(const QWidget* control) {
    if (!control) {
        return std::nullopt;
    }
    // The text the figure was shown with, not edited since: an Undo that took the user's edit
    // back (the modified flag clear again) shows the figure again.
    const QVariant value = control->property(kFigureValue);
    if (!value.isValid()) {
        return std::nullopt;
    }
    // The flag is tested apart from the text: a user who retypes exactly the shown text has
    // entered a number, and it is read as typed.
    if (const QLineEdit* edit = EditOf(control); edit && edit->isModified()) {
        return std::nullopt;
    }
    const std::optional<QString> text = TextOrCaption(control);
    if (!text || *text != control->property(kFigureText).toString()) {
        return std::nullopt;
    }
    return KeptNumber(value);
}

double GetControlValue(const QWidget* control) {
    if (const std::optional<double> figure = ShownFigure(control)) {
        return *figure;
    }
    const std::optional<QString> text = TextOrCaption(control);
    if (!text) {
        return 0.0;
    }
    // Reached only when no figure is shown, so a program text here is one whose number would come
    // from its spelling. The handler is told and the read still goes on.
    if (!TextIsUsers(control)) {
        NoteProgramTextRead(control, *text);
    }
    return ParseNumber(text->toStdString());
}

void GetControlDecimals(const QWidget* control, int& count) {
    const std::optional<QString> text = TextOrCaption(control);
    // Counts from the text as shown, not from a kept figure: 0.75 shown as "0.8" gives 1.
    if (text) {
        count = CountValueDecimals(text->toStdString());
    }
}

void ReformatControlText(QWidget* control) {
    // ControlText is used without the caption fallback, which is what leaves labels, buttons and
    // group boxes alone.
    const std::optional<QString> text = control ? ControlText(control) : std::nullopt;
    if (!text || ShownFigure(control)) {
        return;
    }
    // Value and mask both come from the old text, so the new text is complete before anything is
    // written.
    const QString formatted = QString::fromStdString(
        FormatNumber(GetControlValue(control), FormatMaskFromText(text->toStdString())));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Asked before the write, since setText clears the modified flag and may reset the
        // property; the answer is stored again afterwards.
        const bool users = TextIsUsers(edit);
        edit->setText(formatted);
        edit->setProperty(kUsersText, users);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            const bool users = TextIsUsers(combo);
            combo->setEditText(formatted);
            combo->lineEdit()->setProperty(kUsersText, users);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(formatted);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(formatted);
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        if (QTableWidgetItem* item = grid->currentItem()) {
            item->setText(formatted);
        }
    }
}

} // namespace vx
