// Edit commands on the focused control: text boxes, combo boxes and lists, picture boxes and
// grids, with the system clipboard.
#include "frame/ui/EditCommands.h"

#include "frame/ui/NumberControls.h"

#include "KeptAnalysis.h"
#include "LocalNumber.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vx {
namespace {

QClipboard* clip() {
    return QGuiApplication::clipboard();
}

QImage redSquare() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

class EditCommands : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        text = new QLineEdit(&window);
        notes = new QPlainTextEdit(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("volts"), QStringLiteral("amperes")});
        list = new QListWidget(&window);
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        picture = new QLabel(&window);
        picture->setFocusPolicy(Qt::StrongFocus);
        grid = new QTableWidget(6, 3, &window);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 3; ++c) {
                grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c)));
            }
        }
        for (QWidget* w :
             std::initializer_list<QWidget*>{text, notes, combo, list, picture, grid}) {
            layout->addWidget(w);
        }
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    QString cell(int r, int c) const {
        const QTableWidgetItem* item = grid->item(r, c);
        return item ? item->text() : QString();
    }

    QWidget window;
    QLineEdit* text = nullptr;
    QPlainTextEdit* notes = nullptr;
    QComboBox* combo = nullptr;
    QListWidget* list = nullptr;
    QLabel* picture = nullptr;
    QTableWidget* grid = nullptr;
};

TEST_F(EditCommands, TextBoxCutCopyDeleteAndUndo) {
    text->setText(QStringLiteral("12.345"));
    focus(text);

    // Cut with nothing selected: an empty text on the clipboard, the box unchanged.
    clip()->setText(QStringLiteral("old"));
    text->setCursorPosition(2);
    EditCut();
    EXPECT_EQ(clip()->text(), QString());
    EXPECT_EQ(text->text(), QStringLiteral("12.345"));

    text->setSelection(3, 2);
    EditCopy();
    EXPECT_EQ(clip()->text(), QStringLiteral("34"));
    EXPECT_EQ(text->text(), QStringLiteral("12.345"));
    EditCut();
    EXPECT_EQ(clip()->text(), QStringLiteral("34"));
    EXPECT_EQ(text->text(), QStringLiteral("12.5"));
    EditUndo();
    EXPECT_EQ(text->text(), QStringLiteral("12.345"));

    // An Undo back to a figure the program showed gives that figure again, and the text is the
    // program's; an Undo that leaves the user's text keeps it the user's.
    ShowFigure(text, 0.75, test::Local(QStringLiteral("0.8")));
    text->selectAll();
    QTest::keyClicks(text, test::Local(QStringLiteral("0.9")));
    EXPECT_EQ(GetControlValue(text), 0.9);
    EditUndo();
    EXPECT_EQ(text->text(), test::Local(QStringLiteral("0.8")));
    EXPECT_EQ(GetControlValue(text), 0.75);
    EXPECT_FALSE(TextIsUsers(text));
    text->selectAll();
    QTest::keyClicks(text, test::Local(QStringLiteral("7.5")));
    text->setSelection(0, 1);
    EditDelete();
    EditUndo();
    EXPECT_EQ(text->text(), test::Local(QStringLiteral("7.5")));
    EXPECT_TRUE(TextIsUsers(text));
    EXPECT_EQ(GetControlValue(text), 7.5);
    text->setText(QStringLiteral("12.345"));

    // Delete: the selection, else the one character after the caret, at the end nothing.
    text->setSelection(0, 3);
    EditDelete();
    EXPECT_EQ(text->text(), QStringLiteral("345"));
    text->setCursorPosition(1);
    EditDelete();
    EXPECT_EQ(text->text(), QStringLiteral("35"));
    text->end(false);
    EditDelete();
    EXPECT_EQ(text->text(), QStringLiteral("35"));
    EXPECT_EQ(clip()->text(), QStringLiteral("34")) << "Delete leaves the clipboard alone";

    // A several-line text box works the same way.
    notes->setPlainText(QStringLiteral("abc"));
    focus(notes);
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(0);
    notes->setTextCursor(cursor);
    EditDelete();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("bc"));
}

TEST_F(EditCommands, PasteIntoATextBoxKeepsTheFirstValueOnly) {
    const struct {
        const char* clipboard;
        const char* result;
    } cases[] = {
        {"7.5\t8.25\r\n9", "a7.5z"}, // values separated by a tab: the first
        {"first line\nsecond", "afirst linez"},
        {"one\rtwo", "aonez"},
        {"\tleading tab", "az"},
        {"plain", "aplainz"},
    };
    focus(text);
    for (const auto& c : cases) {
        text->setText(QStringLiteral("a--z"));
        text->setSelection(1, 2);
        clip()->setText(QString::fromUtf8(c.clipboard));
        EditPaste();
        EXPECT_EQ(text->text().toStdString(), c.result) << c.clipboard;
    }
    // A clipboard without text replaces the selection with nothing.
    text->setText(QStringLiteral("a--z"));
    text->setSelection(1, 2);
    clip()->setImage(redSquare());
    EditPaste();
    EXPECT_EQ(text->text(), QStringLiteral("az"));
}

TEST_F(EditCommands, ComboBoxesAndListsAreNotCutOrDeleted) {
    focus(combo);
    combo->lineEdit()->setText(QStringLiteral("volts"));
    combo->lineEdit()->selectAll();
    clip()->setText(QStringLiteral("old"));
    EditCut();
    EXPECT_EQ(clip()->text(), QString()) << "Cut empties the clipboard";
    EXPECT_EQ(combo->currentText(), QStringLiteral("volts"));
    EditDelete();
    EXPECT_EQ(combo->currentText(), QStringLiteral("volts"));
    EditCopy();
    EXPECT_EQ(clip()->text(), QStringLiteral("volts"));
    clip()->setText(QStringLiteral("ohms\tA"));
    combo->lineEdit()->selectAll();
    EditPaste();
    EXPECT_EQ(combo->currentText(), QStringLiteral("ohms"));

    focus(list);
    list->setCurrentRow(1);
    EditCut();
    EditDelete();
    EXPECT_EQ(list->count(), 2);
}

TEST_F(EditCommands, PictureBoxes) {
    picture->setPixmap(QPixmap::fromImage(redSquare()));
    focus(picture);
    EditCopy();
    EXPECT_FALSE(clip()->image().isNull());
    EXPECT_FALSE(picture->pixmap().isNull());
    EditCut();
    EXPECT_FALSE(clip()->image().isNull());
    EXPECT_TRUE(picture->pixmap().isNull());
    EditPaste();
    ASSERT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    // A clipboard without a picture leaves the picture as it is.
    clip()->setText(QStringLiteral("text"));
    EditPaste();
    EXPECT_FALSE(picture->pixmap().isNull());
    EditDelete();
    EXPECT_TRUE(picture->pixmap().isNull());
}

TEST_F(EditCommands, GridCopyCutAndPaste) {
    focus(grid);
    // A marked block is copied as tab-separated rows; without one, the active cell.
    grid->setCurrentCell(1, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
    EditCopy();
    EXPECT_EQ(clip()->text(), QStringLiteral("10\t11\r\n20\t21\r\n"));
    grid->clearSelection();
    grid->setCurrentCell(4, 2, QItemSelectionModel::NoUpdate);
    EditCopy();
    EXPECT_EQ(clip()->text(), QStringLiteral("42\r\n"));

    // Paste starts at the active cell; what falls outside the grid is dropped.
    clip()->setText(QStringLiteral("a\tb\r\nc\td\r\ne\tf\r\n"));
    grid->setCurrentCell(4, 1, QItemSelectionModel::NoUpdate);
    EditPaste();
    EXPECT_EQ(cell(4, 1), QStringLiteral("a"));
    EXPECT_EQ(cell(4, 2), QStringLiteral("b"));
    EXPECT_EQ(cell(5, 1), QStringLiteral("c"));
    EXPECT_EQ(cell(5, 2), QStringLiteral("d"));
    EXPECT_EQ(grid->rowCount(), 6);

    // Cut copies and empties the marked block.
    grid->setCurrentCell(0, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    EditCut();
    EXPECT_EQ(clip()->text(), QStringLiteral("00\t01\t02\r\n"));
    EXPECT_EQ(cell(0, 0), QString());
    EXPECT_EQ(cell(0, 2), QString());
    EXPECT_EQ(cell(1, 0), QStringLiteral("10"));
}

TEST_F(EditCommands, GridDeleteInsertAndClear) {
    focus(grid);
    // Delete removes whole rows of the block; the grid keeps its size.
    grid->setCurrentCell(1, 1);
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
    EditDelete();
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(cell(0, 0), QStringLiteral("00"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("30"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("52"));
    EXPECT_EQ(cell(4, 0), QString());
    EXPECT_EQ(cell(5, 0), QString());

    // Insert keeps the active row's height for the row that takes its place.
    grid->clearSelection();
    grid->setCurrentCell(1, 0, QItemSelectionModel::NoUpdate);
    const int tall = grid->verticalHeader()->defaultSectionSize() + 17;
    grid->setRowHeight(1, tall);
    GridEditAction(grid, "Insert");
    ASSERT_EQ(grid->rowCount(), 6) << "the blank last row made room";
    EXPECT_EQ(grid->rowHeight(1), tall);
    EXPECT_EQ(cell(1, 0), QString());
    EXPECT_EQ(cell(2, 0), QStringLiteral("30"));
    EXPECT_EQ(grid->rowHeight(2), tall) << "the old row keeps its own height";

    // A full grid grows rather than lose its last row.
    grid->setItem(5, 0, new QTableWidgetItem(QStringLiteral("last")));
    GridEditAction(grid, "Insert");
    EXPECT_EQ(grid->rowCount(), 7);
    EXPECT_EQ(cell(6, 0), QStringLiteral("last"));

    // Clear empties the text of the cells only; unknown words (case included) do nothing.
    grid->setCurrentCell(3, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(3, 0, 3, 2), true);
    GridEditAction(grid, "clear");
    GridEditAction(grid, "Remove");
    EXPECT_EQ(cell(3, 0), QStringLiteral("30"));
    GridEditAction(grid, "Clear");
    EXPECT_EQ(cell(3, 0), QString());
    EXPECT_EQ(cell(3, 2), QString());
    EXPECT_EQ(grid->rowCount(), 7);
}

TEST_F(EditCommands, GridsAndCellsTheUserCannotEditStayAsTheyAre) {
    grid->item(0, 1)->setFlags(grid->item(0, 1)->flags() & ~Qt::ItemIsEditable);
    focus(grid);
    grid->setCurrentCell(0, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    GridEditAction(grid, "Clear");
    EXPECT_EQ(cell(0, 0), QString());
    EXPECT_EQ(cell(0, 1), QStringLiteral("01"));

    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EditDelete();
    EXPECT_EQ(cell(0, 1), QStringLiteral("01"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("10"));
    EditCopy();
    EXPECT_EQ(clip()->text(), QStringLiteral("\t01\t\r\n"));
}

} // namespace
} // namespace vx
