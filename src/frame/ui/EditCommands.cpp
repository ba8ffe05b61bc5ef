/*
 * Carries out the edit commands on whatever control has the focus. Each Edit command asks
 * activeTarget to sort the focus widget into one kind of control, then handles that kind or does
 * nothing. Text goes through selectedText and replaceSelection, pictures through the label's
 * pixmap, and grids through GridEditAction or pasteAt, which work on cell text in rows and
 * columns. Cut and Copy empty the clipboard before they look at the target, so it stays empty when
 * there is nothing to take. Undo keeps guarded pointers, because it lets pending events run before
 * it empties the history.
 */
#include "frame/ui/EditCommands.h"

#include "frame/ui/NumberControls.h"

#include "engine/UiService.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vx {

namespace {

// The kinds of control the commands know.
struct Target {
    // activeTarget sets at most one of these. All null means that nothing has the focus or that
    // the control is of no known kind, and the commands then change no control.
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;
    QTextEdit* rich = nullptr;
    QComboBox* combo = nullptr;
    QAbstractItemView* list = nullptr;
    QLabel* picture = nullptr;
    QTableWidget* grid = nullptr;

    bool isTextBox() const { return line || plain || rich; }
};

Target activeTarget() {
    Target t;
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        return t;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        t.combo = combo;
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // The edit box inside a combo box stands for the combo box. One inside a spin box leaves
        // the target empty, so the commands pass it by.
        if (auto* owner = qobject_cast<QComboBox*>(line->parentWidget())) {
            t.combo = owner;
        } else if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget())) {
            t.line = line;
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        t.plain = plain;
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        t.rich = rich;
    } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
        // Tested before the list below: a QTableWidget is also a QAbstractItemView and would
        // otherwise be taken for a list.
        t.grid = grid;
    } else if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
        t.list = list;
    } else if (auto* picture = qobject_cast<QLabel*>(w)) {
        t.picture = picture;
    }
    return t;
}

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

QString selectedText(const Target& t) {
    if (t.line) {
        return t.line->selectedText();
    }
    if (t.plain) {
        // QTextCursor separates paragraphs with U+2029 instead of a line feed, which other
        // programs would not read as a line break.
        return t.plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
    }
    if (t.rich) {
        return t.rich->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
    }
    // A combo box that is not editable has no line edit; its selected text counts as empty.
    if (t.combo && t.combo->lineEdit()) {
        return t.combo->lineEdit()->selectedText();
    }
    return {};
}

// Empties a line edit's undo history. Only a text written by the program does that, and it
// would make the box's text the program's: the modified flag, which tells the user's edits from
// the program's text, is kept as the undo left it (set when the box no longer holds the text the
// program last wrote, clear when the undo took that text back), and so are the caret and the
// box's handlers (the text does not change).
void emptyUndoHistory(QLineEdit* box) {
    // Both values are read first because setText clears the modified flag and moves the caret to
    // the end, even when the text is the same.
    const bool usersText = box->isModified();
    const int cursor = box->cursorPosition();
    const QSignalBlocker block(box);
    box->setText(box->text());
    box->setCursorPosition(cursor);
    box->setModified(usersText);
    SetTextIsUsers(box, usersText);
}

bool readOnly(const Target& t) {
    return (t.line && t.line->isReadOnly()) || (t.plain && t.plain->isReadOnly()) ||
           (t.rich && t.rich->isReadOnly());
}

// Replaces the selection of a text box or editable combo box with text.
void replaceSelection(const Target& t, const QString& text) {
    // The insert calls below are edits by the program, which Qt carries out on a read-only box
    // too, so the test has to be made here.
    if (readOnly(t)) {
        return;
    }
    if (t.line) {
        // Inserting an empty text just removes the selection; EditCut relies on this.
        t.line->insert(text);
    } else if (t.plain) {
        t.plain->insertPlainText(text);
    } else if (t.rich) {
        t.rich->insertPlainText(text);
    } else if (t.combo && t.combo->isEditable() && t.combo->lineEdit()) {
        t.combo->lineEdit()->insert(text);
    }
}

// ---- grids

struct Block {
    // Both ends are inclusive, so a single cell has top equal to bottom and left equal to right.
    // The value -1 stands for no cell.
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
    bool valid() const { return top >= 0 && left >= 0 && bottom >= top && right >= left; }
};

// The marked block, or the active cell when none is marked.
Block workingBlock(const QTableWidget* grid) {
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        // Of several marked ranges only the first is used. With none marked and no current cell,
        // the indexes below are -1 and the block is not valid.
        const QTableWidgetSelectionRange& r = ranges.first();
        return {r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn()};
    }
    return {grid->currentRow(), grid->currentColumn(), grid->currentRow(), grid->currentColumn()};
}

bool gridEditable(const QTableWidget* grid) {
    return grid->editTriggers() != QAbstractItemView::NoEditTriggers;
}

bool cellEditable(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell without an item has no flags that forbid editing, so it counts as editable.
    return !item || item->flags().testFlag(Qt::ItemIsEditable);
}

QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The user's edit of a cell: the text is the user's (CellTextIsUsers).
void setCellText(QTableWidget* grid, int row, int column, const QString& text) {
    // Only the upper bounds are tested; callers must pass indexes of 0 or more. Empty text for a
    // cell without an item is skipped, as there is nothing to empty.
    if (row >= grid->rowCount() || column >= grid->columnCount() ||
        !cellEditable(grid, row, column) || (!grid->item(row, column) && text.isEmpty())) {
        return;
    }
    WriteUsersCellText(grid->model(), grid->model()->index(row, column), text);
}

void copyBlock(const QTableWidget* grid, const Block& b) {
    QString text;
    for (int r = b.top; r <= b.bottom; ++r) {
        QStringList cells;
        for (int c = b.left; c <= b.right; ++c) {
            cells << cellText(grid, r, c);
        }
        // A block holding 1, 2 over 3, 4 becomes "1 TAB 2 CR LF 3 TAB 4 CR LF"; the last row gets
        // its line end as well.
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    clipboard()->setText(text);
}

void clearBlock(QTableWidget* grid, const Block& b) {
    if (!gridEditable(grid)) {
        return;
    }
    for (int r = b.top; r <= b.bottom; ++r) {
        for (int c = b.left; c <= b.right; ++c) {
            setCellText(grid, r, c, QString());
        }
    }
}

void pasteAt(QTableWidget* grid, int top, int left) {
    if (!gridEditable(grid) || top < 0 || left < 0) {
        return;
    }
    QString text = clipboard()->text();
    // CR LF must be replaced before lone CR; the other way round, each CR LF would turn into two
    // line breaks and leave an empty row between the pasted rows.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    QStringList rows = text.split(QLatin1Char('\n'));
    // Text from copyBlock ends in a line break, so the split yields an extra empty row. Pasting
    // that row would empty the first cell below the block. An empty clipboard also yields one
    // empty row, and nothing is pasted.
    if (!rows.isEmpty() && rows.last().isEmpty()) {
        rows.removeLast();
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j) {
            setCellText(grid, top + i, left + j, cells[j]);
        }
    }
}

bool rowBlank(const QTableWidget* grid, int row) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Only text counts: a cell without an item is blank, one holding a space is not.
        if (!cellText(grid, row, c).isEmpty()) {
            return false;
        }
    }
    return true;
}

void deleteRows(QTableWidget* grid, const Block& b) {
    if (!gridEditable(grid)) {
        return;
    }
    const int count = b.bottom - b.top + 1;
    const int size = grid->rowCount();
    for (int i = 0; i < count; ++i) {
        // The same index is removed each time because the rows below move up. For rows 2 to 4 of a
        // grid of 10, row 2 is removed three times, leaving 7, and setRowCount then adds three
        // blank rows at the end.
        grid->removeRow(b.top);
    }
    grid->setRowCount(size);
}

void insertRow(QTableWidget* grid) {
    const int row = grid->currentRow();
    if (!gridEditable(grid) || row < 0) {
        return;
    }
    // Read before the insertion, after which this index names the new row.
    const int height = grid->rowHeight(row);
    const int size = grid->rowCount();
    grid->insertRow(row);
    grid->setRowHeight(row, height);
    // The old last row now has the index size: in a grid of 10 rows, old row 9 is row 10. If it is
    // blank it goes and the grid has 10 rows again; otherwise 11 remain, so no text is lost.
    if (rowBlank(grid, size)) {
        grid->removeRow(size);
    }
}

} // namespace

void GridEditAction(QTableWidget* grid, const std::string& action) {
    if (!grid) {
        return;
    }
    const Block block = workingBlock(grid);
    if (!block.valid()) {
        return;
    }
    if (action == "Clear") {
        clearBlock(grid, block);
    } else if (action == "Delete") {
        deleteRows(grid, block);
    } else if (action == "Insert") {
        insertRow(grid);
    } else if (action == "Cut") {
        // The copy must come before the clearing. In a grid that the user cannot edit, clearBlock
        // does nothing and Cut amounts to Copy.
        copyBlock(grid, block);
        clearBlock(grid, block);
    } else if (action == "Copy") {
        copyBlock(grid, block);
    } else if (action == "Paste") {
        pasteAt(grid, block.top, block.left);
    }
}

void EditCut() {
    clipboard()->clear();
    const Target t = activeTarget();
    if (t.isTextBox()) {
        // The text is taken before it is removed. From a read-only box it is still copied, but
        // replaceSelection leaves it in place.
        clipboard()->setText(selectedText(t));
        replaceSelection(t, QString());
    } else if (t.combo || t.list) {
        // Nothing more.
    } else if (t.picture) {
        const QPixmap pixmap = t.picture->pixmap();
        if (!pixmap.isNull()) {
            clipboard()->setPixmap(pixmap);
            t.picture->setPixmap(QPixmap());
        }
    } else if (t.grid) {
        GridEditAction(t.grid, "Cut");
    }
}

void EditCopy() {
    clipboard()->clear();
    const Target t = activeTarget();
    if (t.grid) {
        GridEditAction(t.grid, "Copy");
        return;
    }
    if (t.picture) {
        const QPixmap pixmap = t.picture->pixmap();
        if (!pixmap.isNull()) {
            clipboard()->setPixmap(pixmap);
        }
        return;
    }
    if (t.isTextBox() || t.combo) {
        clipboard()->setText(selectedText(t));
    }
}

void EditPaste() {
    const Target t = activeTarget();
    if (t.grid) {
        // Starts at the current cell, whereas the "Paste" action of GridEditAction starts at the
        // top left of the marked block. Without a current cell both indexes are -1 and pasteAt
        // returns.
        pasteAt(t.grid, t.grid->currentRow(), t.grid->currentColumn());
        return;
    }
    if (t.picture) {
        const QImage image = clipboard()->image();
        if (!image.isNull()) {
            t.picture->setPixmap(QPixmap::fromImage(image));
        }
        return;
    }
    QString text = clipboard()->text();
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\t\n\r]")));
    // "12.5 TAB 7" is cut to "12.5". A text that starts with a tab or line break becomes empty, so
    // the paste only removes the selection.
    if (end >= 0) {
        text.truncate(end);
    }
    replaceSelection(t, text);
}

void EditDelete() {
    const Target t = activeTarget();
    if (t.isTextBox()) {
        if (readOnly(t)) {
            return;
        }
        if (t.line) {
            t.line->del();
        } else {
            // textCursor returns a copy. deleteChar changes the document itself, but the box's own
            // caret and selection follow the copy only once it is set back.
            QTextCursor cursor = t.plain ? t.plain->textCursor() : t.rich->textCursor();
            cursor.deleteChar();
            if (t.plain) {
                t.plain->setTextCursor(cursor);
            } else {
                t.rich->setTextCursor(cursor);
            }
        }
    } else if (t.combo || t.list) {
        // Nothing.
    } else if (t.picture) {
        t.picture->setPixmap(QPixmap());
    } else if (t.grid) {
        GridEditAction(t.grid, "Delete");
    }
}

void EditUndo() {
    const Target t = activeTarget();
    // A combo box that is not editable gives null here and ends in the return below.
    QLineEdit* line = t.line ? t.line : (t.combo ? t.combo->lineEdit() : nullptr);
    // The handlers of the undo and the events run by yieldEvents may destroy the box; these
    // pointers then become null and the history step is skipped.
    const QPointer<QLineEdit> lineBox(line);
    const QPointer<QPlainTextEdit> plainBox(t.plain);
    const QPointer<QTextEdit> richBox(t.rich);
    if (line) {
        line->undo();
    } else if (t.plain) {
        t.plain->undo();
    } else if (t.rich) {
        t.rich->undo();
    } else {
        return;
    }
    ui().yieldEvents();
    if (lineBox) {
        emptyUndoHistory(lineBox);
    } else if (plainBox) {
        plainBox->document()->clearUndoRedoStacks();
    } else if (richBox) {
        richBox->document()->clearUndoRedoStacks();
    }
}

} // namespace vx
