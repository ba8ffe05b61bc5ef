// Reading, counting and rewriting the number of an entry control, and the selection and focus
// helpers, on real widgets under the offscreen platform. Expected values are the documented
// examples of these helpers and hand-worked cases.
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/NumberControls.h"

#include "engine/AnalysisState.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
    QTest::keyClicks(&edit, QStringLiteral("12.5 mV"));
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
TEST(GetControlValue, ReportsANumberReadBackFromATextTheProgramWrote) {
    std::vector<std::string> reported;
    const ProgramTextReadHandler running =
        SetProgramTextReadHandler([&](const QWidget* control, const QString& text) {
            reported.push_back(ControlPath(control).toStdString() + " " + text.toStdString());
        });
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("Box"));
    auto* label = new QLabel(QStringLiteral("1,234.5"), &window);
    label->setObjectName(QStringLiteral("Label"));
    auto* other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->setText(QStringLiteral("0.8"));
    EXPECT_EQ(GetControlValue(box), 0.8);
    EXPECT_EQ(GetControlValue(label), 1234.5);
    EXPECT_EQ(reported, (std::vector<std::string>{"Window/Box 0.8", "Window/Label 1,234.5"}));

    reported.clear();
    ShowFormattedFigure(box, 0.75, "0.0");
    EXPECT_EQ(GetControlValue(box), 0.75);
    box->clear();
    EXPECT_EQ(GetControlValue(box), 0);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("2.5"));
    box->setModified(false); // as a leave that found the text unchanged since the entry
    EXPECT_EQ(GetControlValue(box), 2.5);
    ReformatControlText(box);
    EXPECT_EQ(GetControlValue(box), 2.5) << "the leave's rewriting of the user's text";
    EXPECT_TRUE(reported.empty());

    // A refusal puts back the text the user had when entering the box: still the user's.
    other->setFocus(); // the user leaves the box, typing in it afterwards
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    box->setText(QStringLiteral("2.5"));
    RestoreShownFigure(box);
    EXPECT_EQ(GetControlValue(box), 2.5);
    EXPECT_TRUE(reported.empty());
    box->setText(QStringLiteral("3.5")); // a text the program writes is the program's
    GetControlValue(box);
    EXPECT_EQ(reported, (std::vector<std::string>{"Window/Box 3.5"}));
    SetProgramTextReadHandler(running);
}

TEST(GetControlDecimals, CountsSignificantDecimalsOfTheValue) {
    QLineEdit edit;
    QLabel label(QStringLiteral("3.25"));
    QWidget plain;
    int count = -1;
    const std::pair<const char*, int> rows[] = {{"12.500", 1}, {"12.000", 0}, {"1.5E-7", 8}};
    for (const auto& [text, expected] : rows) {
        edit.setText(QString::fromLatin1(text));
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
