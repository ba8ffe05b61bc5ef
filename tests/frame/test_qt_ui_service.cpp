// The Qt user-interface service: message boxes map styles and answers, and the main window's
// controls are reached by their object names.
#include "frame/ui/QtUiService.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vx {
namespace {

// Presses the given button of the next modal message box and records what it showed.
struct BoxObservation {
    // The values are copied out while the box is open, because it can no longer be read once the
    // call that showed it has returned.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Call this before messageBox, which blocks until the box closes. The zero timer fires inside the
// box's own event loop, when it is the active modal widget. seen is held by reference and must
// outlive that call.
void pressLater(QMessageBox::StandardButton which, BoxObservation& seen) {
    QTimer::singleShot(0, [which, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // On failure this leaves only the lambda, not the test that called pressLater.
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // The box gives its default button as a pointer; this turns it into the enum value, which
        // can be compared.
        seen.defaultButton = box->standardButton(box->defaultButton());
        // The click closes the box, so it comes after all the reads.
        box->button(which)->click();
    });
}

// Runs each style through a real modal box and checks both directions: how the style becomes icon
// and buttons, and how the pressed button becomes the answer.
TEST(QtUiService, MessageBoxStylesAndAnswers) {
    QtUiService service;
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int answer;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    // A style is a sum of a button set and an icon. Exclamation alone leaves just the Ok button,
    // while YesNoCancel alone shows no icon.
    const Case cases[] = {
        {msg::Exclamation, QMessageBox::Ok, msg::Ok, QMessageBox::Warning, QMessageBox::Ok},
        {msg::YesNo + msg::Question, QMessageBox::No, msg::No, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No},
        {msg::YesNoCancel, QMessageBox::Cancel, msg::Cancel, QMessageBox::NoIcon,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {msg::OkCancel + msg::Critical, QMessageBox::Ok, msg::Ok, QMessageBox::Critical,
         QMessageBox::Ok | QMessageBox::Cancel},
        {msg::Information, QMessageBox::Ok, msg::Ok, QMessageBox::Information, QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps values of the previous box from passing as this
        // one's.
        BoxObservation seen;
        pressLater(c.press, seen);
        // The carriage return and line feed pair must reach the box as a single line feed, as the
        // text check below shows.
        EXPECT_EQ(service.messageBox("Line one\r\nLine two", c.style, "Title"), c.answer);
        EXPECT_EQ(seen.title, QStringLiteral("Title"));
        EXPECT_EQ(seen.text, QStringLiteral("Line one\nLine two"));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
    }
}

// A short message with a longer title: the box is wide enough for the whole title in a bold
// title-bar font beside the title bar's icon and three buttons (each about a title bar high).
TEST(QtUiService, MessageBoxIsWideEnoughForItsTitle) {
    QtUiService service;
    struct Case {
        const char* text;
        const char* title;
    };
    // In each case the title is longer than the text, so a box sized by its text alone could be
    // too narrow.
    const Case cases[] = {{"No data to plot.", "No Data Available"},
                          {"Done.", "Measuring Parameter Not Defined"},
                          {"Ok", "Subject Parameter Plot"}};
    for (const Case& c : cases) {
        // Stays 0 if the box is not found, which then fails the width check as well.
        int width = 0;
        QTimer::singleShot(0, [&width] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The width is read while the box is on screen, before the click closes it.
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        service.messageBox(c.text, msg::Information, c.title);
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // For example, a title 150 pixels wide with a title bar 24 high needs at least 150 + 4 *
        // 24 = 246 pixels.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(QLatin1String(c.title)) + 4 * bar)
            << c.title;
    }
}

TEST(QtUiService, DefaultButtonAndProgramTitle) {
    QtUiService service;
    BoxObservation seen;
    pressLater(QMessageBox::Yes, seen);
    // DefaultButton2 picks the second of Yes, No and Cancel, which is No. Yes is pressed all the
    // same, so the answer follows the click and not the default. The empty title is replaced by
    // the program's name.
    EXPECT_EQ(service.messageBox("Save?", msg::YesNoCancel + msg::DefaultButton2, ""), msg::Yes);
    EXPECT_EQ(seen.title, QStringLiteral("Veltrax"));
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
}

TEST(QtUiService, ControlsOfTheMainWindowByName) {
    QtUiService service;
    QMainWindow window;
    window.setObjectName(QStringLiteral("Veltrax"));
    // The widgets are owned through their parents, down from the window on the stack, so none is
    // deleted by hand.
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* box = new QLineEdit(central);
    box->setObjectName(QStringLiteral("ModeBox"));
    auto* panel = new QLabel(central);
    panel->setObjectName(QStringLiteral("pnlTUR"));
    auto* check = new QCheckBox(central);
    check->setObjectName(QStringLiteral("PhysLimitRequired"));
    layout->addWidget(box);
    layout->addWidget(panel);
    layout->addWidget(check);
    window.setCentralWidget(central);
    window.show();
    // Qt reports a focus widget only for the active window, so the focus check further down
    // depends on this.
    QApplication::setActiveWindow(&window);

    service.setBackColor("ModeBox", kYellow);
    EXPECT_EQ(service.backColor("ModeBox"), kYellow);
    // A line edit paints its background with the Base role, so the colour must arrive there and
    // not just in the service's own reading.
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 0));

    service.setCaption("pnlTUR", "4.00 : 1");
    EXPECT_EQ(panel->text(), QStringLiteral("4.00 : 1"));
    EXPECT_EQ(service.caption("pnlTUR"), "4.00 : 1");

    // A check box is read as 0 or 1, whatever non-zero value was used to set it.
    EXPECT_EQ(service.controlValue("PhysLimitRequired"), 0);
    check->setChecked(true);
    EXPECT_EQ(service.controlValue("PhysLimitRequired"), 1);
    service.setControlValue("PhysLimitRequired", 0);
    EXPECT_FALSE(check->isChecked());
    service.setControlValue("PhysLimitRequired", -1); // any non-zero value checks
    EXPECT_TRUE(check->isChecked());

    service.setControlEnabled("ModeBox", false);
    EXPECT_FALSE(box->isEnabled());
    service.setControlEnabled("ModeBox", true);
    EXPECT_TRUE(box->isEnabled());

    // The main window's own name reaches its title.
    service.setCaption("Veltrax", "Veltrax - (Untitled)");
    // For the window a caption is its title, whereas for the label above it is the text.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Veltrax - (Untitled)"));
    EXPECT_EQ(service.caption("Veltrax"), "Veltrax - (Untitled)");

    service.setFocus("ModeBox");
    // Pending activation and focus events have to be delivered before the active control is asked
    // for.
    QApplication::processEvents();
    EXPECT_EQ(service.activeControlName(), "ModeBox");

    // Unknown names are ignored.
    service.setCaption("NoSuchControl", "x");
    // Reading an unknown name gives an empty string, even after an attempt to set its caption.
    EXPECT_EQ(service.caption("NoSuchControl"), "");
}

TEST(QtUiService, ColourValuesKeepRedInTheLowByte) {
    // Red is the lowest byte, then green, then blue, the reverse of the usual web order. Yellow is
    // therefore 255 + 255 * 256 = 65535.
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(fromQColor(QColor(240, 240, 240)), kLightGrey);
    EXPECT_EQ(fromQColor(QColor(255, 255, 0)), kYellow);
    // Converting there and back must give the same number, so no byte may be lost or swapped.
    EXPECT_EQ(fromQColor(toQColor(14479600)), 14479600);
}

TEST(QtUiService, RegisteredWindowsAreShownByName) {
    QtUiService service;
    int shown = 0;
    // The callbacks capture local counters by reference, so the service must not call them after
    // this test ends.
    service.registerWindow("MTEError", [&] { ++shown; });
    service.showWindowModal("MTEError");
    EXPECT_EQ(shown, 1);

    int unloaded = 0;
    // The optional third argument is what unloading runs; the showing callback is empty here
    // because it is not used.
    service.registerWindow(
        "PrintOpt", [] {}, [&] { ++unloaded; });
    service.unloadWindow("PrintOpt");
    service.unloadWindow("MTEError"); // no way to unload it registered: nothing happens
    service.unloadWindow("NoSuchWindow");
    // Exactly one shows that the other two unload calls did not reach this callback.
    EXPECT_EQ(unloaded, 1);
}

TEST(QtUiService, FileDialogFiltersInQtForm) {
    // The input alternates names and patterns between bars. A name that already has its pattern in
    // brackets is kept as it is.
    EXPECT_EQ(qtNameFilter("Editor Files (*.txt)|*.txt"), QStringLiteral("Editor Files (*.txt)"));
    // Pictures has no brackets, so its pattern is added, with the semicolon turned into a space:
    // *.png;*.jpg becomes (*.png *.jpg). Two semicolons separate the filters.
    EXPECT_EQ(qtNameFilter("All File Types (*)|*|Pictures|*.png;*.jpg"),
              QStringLiteral("All File Types (*);;Pictures (*.png *.jpg)"));
}

TEST(QtUiService, ProgramsGetTheirArgumentsUntouchedByAnyShell) {
    QtUiService service;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The program writes its working folder and each argument on a line of its own, into a file
    // that appears whole.
    const std::vector<std::string> args = {
        "-c",
        "printf '%s\\n' \"$PWD\" \"$@\" > out.tmp && mv out.tmp out.txt",
        "sh",
        "two words",
        "\"; touch hacked; \"",
        "$HOME"};
    // The shell is the started program itself here. It takes the text after -c as its script and
    // the next argument, sh, as its own name, so only the last three are printed.
    ASSERT_TRUE(service.startProgram("/bin/sh", args, folder));
    QFile out(dir.filePath(QStringLiteral("out.txt")));
    // The program runs on its own after the call, so the test waits up to ten seconds. The script
    // renames out.tmp at the end, so once out.txt exists it is complete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.exists(); }, 10000));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    // The first line is the working folder. The space, the quotes and $HOME come back as they were
    // passed, neither split nor expanded.
    EXPECT_EQ(text, dir.path() + QStringLiteral("\ntwo words\n\"; touch hacked; \"\n$HOME\n"));
    // Had a further shell read the arguments, the quote and semicolon would have ended the text
    // and touch would have created this file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hacked"))));

    // A program that cannot be started is reported by the return value.
    EXPECT_FALSE(service.startProgram("/no/such/program", {}, folder));
}

} // namespace
} // namespace vx
