// Reading, counting and rewriting the number of an entry control, and the selection and focus
// helpers, on real widgets under the offscreen platform. Expected values are the documented
// examples of these helpers and hand-worked cases.
#include "frame/ui/EditCommands.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/UsersCellDelegate.h"

#include "engine/AnalysisState.h"

#include "LocalNumber.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx {
namespace {

// The user's text is read as typed: a line edit's and an editable list's, with units or "%".
TEST(GetControlValue, ReadsTheTextTheUserTyped) {
    QLineEdit edit;
    QComboBox combo;
    combo.setEditable(true);
    QWidget plain; // neither a text nor a caption
    QTest::keyClicks(&edit, test::Local(QStringLiteral("12.5 mV")));
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("45%"));
    EXPECT_EQ(GetControlValue(&edit), 12.5);
    EXPECT_EQ(GetControlValue(&combo), 45);
    EXPECT_EQ(GetControlValue(&plain), 0);
    EXPECT_EQ(GetControlValue(nullptr), 0);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(GetControlValue(&edit), 0);
}

// The strict read check: a number read from a text the program wrote without its figure is
// reported (the control and its text), and so is a caption; the user's text, a figure kept
// beside its text, the user's text that a refusal put back and an empty box are not.
// The strict read check's reports, each "<control path> <text>", while it is in scope.
class ReportedReads {
public:
    ReportedReads()
        : running_(SetProgramTextReadHandler([this](const QWidget* control, const QString& text) {
              reported.push_back(ControlPath(control).toStdString() + " " + text.toStdString());
          })) {}
    ~ReportedReads() { SetProgramTextReadHandler(running_); }
    ReportedReads(const ReportedReads&) = delete;
    ReportedReads& operator=(const ReportedReads&) = delete;

    std::vector<std::string> reported;

private:
    ProgramTextReadHandler running_;
};

TEST(GetControlValue, ReportsANumberReadBackFromATextTheProgramWrote) {
    ReportedReads reads;
    std::vector<std::string>& reported = reads.reported;
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("Box"));
    auto* label = new QLabel(test::Local(QStringLiteral("1,234.5")), &window);
    label->setObjectName(QStringLiteral("Label"));
    auto* other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->setText(test::Local(QStringLiteral("0.8")));
    EXPECT_EQ(GetControlValue(box), 0.8);
    EXPECT_EQ(GetControlValue(label), 1234.5);
    EXPECT_EQ(reported, (std::vector<std::string>{"Window/Box " + test::Local("0.8"),
                                                  "Window/Label " + test::Local("1,234.5")}));

    reported.clear();
    ShowFormattedFigure(box, 0.75, "0.0");
    EXPECT_EQ(GetControlValue(box), 0.75);
    box->clear();
    EXPECT_EQ(GetControlValue(box), 0);
    box->setFocus();
    QTest::keyClicks(box, test::Local(QStringLiteral("2.5")));
    box->setModified(false); // as a leave that found the text unchanged since the entry
    EXPECT_EQ(GetControlValue(box), 2.5);
    ReformatControlText(box);
    EXPECT_EQ(GetControlValue(box), 2.5) << "the leave's rewriting of the user's text";
    EXPECT_TRUE(reported.empty());

    // A refusal puts back the text the user had when entering the box: still the user's.
    other->setFocus(); // the user leaves the box, typing in it afterwards
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    box->setText(test::Local(QStringLiteral("2.5")));
    RestoreShownFigure(box);
    EXPECT_EQ(GetControlValue(box), 2.5);
    EXPECT_TRUE(reported.empty());
    box->setText(test::Local(QStringLiteral("3.5"))); // a text the program writes is the program's
    GetControlValue(box);
    EXPECT_EQ(reported, (std::vector<std::string>{"Window/Box " + test::Local("3.5")}));
}

// The same check for a grid cell, read through the one reader of cells, ReadTypedCell: a cell's
// text is the user's once typed in its editor (also typed again as the program showed it) or put
// there by an edit command, until the program writes another text into it; a refusal can put the
// user's text back as the user's.
TEST(ReadTypedCell, ReportsACellTextTheProgramWrote) {
    ReportedReads reads;
    std::vector<std::string>& reported = reads.reported;
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    auto* grid = new QTableWidget(5, 1, &window);
    grid->setObjectName(QStringLiteral("ss"));
    grid->setItemDelegate(new UsersCellDelegate(grid));
    for (int r = 0; r < 4; ++r) { // the last row without a cell until a paste makes one
        grid->setItem(r, 0, new QTableWidgetItem);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto typeInto = [&](int row, const QString& text) {
        grid->setFocus();
        grid->setCurrentCell(row, 0);
        grid->editItem(grid->item(row, 0));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the commit Return queued
    };
    const auto read = [&](int row) {
        double value = -1;
        EXPECT_TRUE(ReadTypedCell(grid->item(row, 0), value)) << row;
        return value;
    };
    QTableWidgetItem* cell = grid->item(0, 0);

    cell->setText(test::Local(QStringLiteral("0.5")));
    EXPECT_EQ(read(0), 0.5);
    EXPECT_EQ(reported, std::vector<std::string>{"Window/ss " + test::Local("0.5")});
    reported.clear();

    typeInto(0, test::Local(QStringLiteral("1.5")));
    EXPECT_EQ(read(0), 1.5);
    grid->item(1, 0)->setText(QStringLiteral("2"));
    typeInto(1, QStringLiteral("2")); // typed as the program showed it: the user's now
    EXPECT_EQ(read(1), 2);
    QApplication::clipboard()->setText(QStringLiteral("3\r\n4\r\n5\r\n"));
    grid->setCurrentCell(2, 0);
    GridEditAction(grid, "Paste");
    EXPECT_EQ(read(2), 3);
    ASSERT_NE(grid->item(4, 0), nullptr);
    EXPECT_EQ(read(4), 5);
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(GetControlValue(grid), 2) << "a grid's text is its current cell's";
    grid->item(3, 0)->setText(QString());
    EXPECT_EQ(read(3), 0) << "an empty cell";
    PutBackCellText(cell, test::Local(QStringLiteral("1.25")), true);
    EXPECT_EQ(read(0), 1.25);
    EXPECT_TRUE(reported.empty());

    cell->setText(QStringLiteral("7")); // the program rewrites the user's text
    EXPECT_EQ(read(0), 7);
    PutBackCellText(grid->item(2, 0), QStringLiteral("8"), false);
    EXPECT_EQ(read(2), 8);
    EXPECT_EQ(reported, (std::vector<std::string>{"Window/ss 7", "Window/ss 8"}));
}

TEST(GetControlDecimals, CountsSignificantDecimalsOfTheValue) {
    QLineEdit edit;
    QLabel label(test::Local(QStringLiteral("3.25")));
    QWidget plain;
    int count = -1;
    const std::pair<const char*, int> rows[] = {{"12.500", 1}, {"12.000", 0}, {"1.5E-7", 8}};
    for (const auto& [text, expected] : rows) {
        edit.setText(QString::fromStdString(test::Local(text)));
        GetControlDecimals(&edit, count);
        EXPECT_EQ(count, expected) << text;
    }
    GetControlDecimals(&label, count);
    EXPECT_EQ(count, 2);
    count = 7;
    GetControlDecimals(&plain, count);
    EXPECT_EQ(count, 7); // unchanged
}

TEST(ReformatControlText, KeepsTheTypedDecimalsInBothLocales) {
    QLineEdit edit;
    QLabel label(QStringLiteral("1234.50"));
    const char savedDecimal = state().DecimalSeparator;
    const char savedThousands = state().ThousandSeparator;
    struct Row {
        char decimal, thousands;
        const char* typed;
        const char* shown;
    };
    const Row rows[] = {
        {'.', ',', "1234.50", "1,234.50"},
        {'.', ',', "12.5 mV", "12.5"},
        {'.', ',', "abc", "0"},
        {',', '.', "1234,50", "1.234,50"},
    };
    for (const Row& row : rows) {
        state().DecimalSeparator = row.decimal;
        state().ThousandSeparator = row.thousands;
        edit.clear();
        QTest::keyClicks(&edit, QString::fromLatin1(row.typed));
        ReformatControlText(&edit);
        EXPECT_EQ(edit.text().toStdString(), row.shown) << row.typed;
    }
    ReformatControlText(&label); // a caption is not rewritten
    EXPECT_EQ(label.text(), QStringLiteral("1234.50"));
    state().DecimalSeparator = savedDecimal;
    state().ThousandSeparator = savedThousands;
}

// A shown, active window with a few controls.
struct Form {
    QWidget window;
    QLineEdit* first;
    QLineEdit* second;
    QLineEdit* sink;
    QListWidget* list;
    QPushButton* button;
    QComboBox* combo;

    Form() {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(QStringLiteral("same"));
        second = new QLineEdit(QStringLiteral("same"));
        sink = new QLineEdit;
        sink->setObjectName(QStringLiteral("txt_LostFocus"));
        list = new QListWidget;
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        button = new QPushButton(QStringLiteral("OK"));
        combo = new QComboBox;
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("12.5"));
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(sink), static_cast<QWidget*>(list),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(combo)}) {
            layout->addWidget(w);
        }
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(SelectActiveText, SelectsTheWholeTextOfATextBoxOnly) {
    Form form;
    form.second->setFocus();
    form.second->setCursorPosition(2);
    SelectActiveText();
    EXPECT_EQ(form.second->selectedText(), QStringLiteral("same"));

    form.combo->setFocus();
    SelectActiveText();
    EXPECT_EQ(form.combo->lineEdit()->selectedText(), QStringLiteral("12.5"));

    // A list or a button is left alone, and nothing fails.
    form.list->setCurrentRow(1);
    form.list->setFocus();
    SelectActiveText();
    EXPECT_EQ(form.list->currentRow(), 1);
    form.button->setFocus();
    SelectActiveText();
    EXPECT_EQ(QApplication::focusWidget(), form.button);
}

TEST(SelectListItem, ExactTextOrTheFirstEntry) {
    QComboBox combo;
    combo.addItems({QStringLiteral("Volts"), QStringLiteral("volts"), QStringLiteral("Amps")});
    QListWidget list;
    list.addItems({QStringLiteral("Volts"), QStringLiteral("volts"), QStringLiteral("Amps")});
    struct Row {
        const char* text;
        int before, after;
    };
    const Row rows[] = {
        {"volts", 0, 1}, // exact case
        {"AMPS", 2, 0},  // differs in case only: the first entry
        {"Ohms", 2, 0},  // missing: the first entry
        {"", 2, 2},      // empty: the selection stays
    };
    for (const Row& row : rows) {
        combo.setCurrentIndex(row.before);
        list.setCurrentRow(row.before);
        SelectListItem(&combo, QString::fromLatin1(row.text));
        SelectListItem(&list, QString::fromLatin1(row.text));
        EXPECT_EQ(combo.currentIndex(), row.after) << row.text;
        EXPECT_EQ(list.currentRow(), row.after) << row.text;
    }
}

} // namespace
} // namespace vx
