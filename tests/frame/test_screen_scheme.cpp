// The screen scheme on the main window's control groups, and the colour scheme window that
// changes it, stores it as the default and brings the default back. The main window is stood
// in for by a window holding the named controls.
#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "engine/AnalysisState.h"
#include "files/core/IniFile.h"
#include "files/core/SettingsFile.h"
#include "frame/core/AppPaths.h"
#include "frame/ui/ColorScheme.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScheme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vx {
namespace {

const SchemeGroup kAllGroups[] = {
    SchemeGroup::Background,  SchemeGroup::ResultsHeadings, SchemeGroup::RiskLabels,
    SchemeGroup::IdLabels,    SchemeGroup::IdFrames,        SchemeGroup::IdBoxes,
    SchemeGroup::ResultBoxes, SchemeGroup::DataHeadings,    SchemeGroup::DataBoxes,
    SchemeGroup::SignLabels,  SchemeGroup::SectionLabels,   SchemeGroup::OptionLabels};

// A stand-in main window "Veltrax" with every control of the scheme's groups, of the kinds the
// main window uses, and a value panel that the scheme must leave alone.
std::unique_ptr<QMainWindow> standInMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("Veltrax"));
    // Everything below hangs from this widget and so from the window, which means that releasing
    // the returned pointer deletes all the controls too.
    auto* central = new QWidget(window.get());
    auto* layout = new QVBoxLayout(central);
    window->setCentralWidget(central);
    for (SchemeGroup group : kAllGroups) {
        for (const auto& name : SchemeGroupControls(group)) {
            QWidget* w = nullptr;
            const QString n = QString::fromStdString(name);
            // The group decides first, then the spelling of the name: the two box groups become
            // line edits, "TwoSideOption" a radio button through its ending, and "Heading(0)"
            // falls through to a plain label. The kind matters because textColor() reads a line
            // edit differently from the rest.
            if (group == SchemeGroup::IdBoxes || group == SchemeGroup::DataBoxes) {
                w = new QLineEdit(central);
            } else if (n.endsWith(QLatin1String("Option")) || n.startsWith(QLatin1String("optO"))) {
                w = new QRadioButton(n, central);
            } else if (n.startsWith(QLatin1String("chk_")) ||
                       n == QLatin1String("PhysLimitRequired")) {
                w = new QCheckBox(n, central);
            } else {
                w = new QLabel(n, central);
            }
            // The object name is the only handle on a control: child() looks it up, so it has to
            // match the group's list to the letter.
            w->setObjectName(n);
            layout->addWidget(w);
        }
    }
    // Its name belongs to no group that the tests expect to change, and its colour is set before
    // any scheme is applied, so a later difference can only come from a scheme reaching too far.
    auto* tur = new QLabel(QStringLiteral("4.0 : 1"), central);
    tur->setObjectName(QStringLiteral("pnlTUR"));
    applyBackColor(tur, kLightGrey); // a value panel with its own designed colour
    layout->addWidget(tur);
    return window;
}

// Searches all levels below the window and gives null for an unknown name. The checks use the
// result directly, so a name passed here must be one that standInMainWindow() created.
QWidget* child(QWidget* window, const std::string& name) {
    return window->findChild<QWidget*>(QString::fromStdString(name));
}

// Qt draws the text of a line edit with the palette's Text role, and that of labels, check boxes
// and radio buttons with WindowText. Reading one role for all kinds would compare a colour that is
// not on the screen.
ColorValue textColor(const QWidget* w) {
    const bool box = qobject_cast<const QLineEdit*>(w) != nullptr;
    return fromQColor(w->palette().color(box ? QPalette::Text : QPalette::WindowText));
}

ColorValue backColor(const QWidget* w) {
    return widgetBackColor(w);
}

bool bold(const QWidget* w) {
    return w->font().bold();
}

// A scheme with a different colour for each variable.
void distinctScheme(AnalysisState& s) {
    // Each value repeats one byte three times, so it reads the same whether red or blue comes
    // first. A failed comparison therefore points to the wrong variable and not to a swapped byte
    // order; 0x060606 for instance can only be the results box background.
    s.BackColorMain = 0x010101;
    s.ForeColorHeading = 0x020202;
    s.ForeColorLabels = 0x030303;
    s.BackColorInfoBox = 0x040404;
    s.ForeColorInfoBox = 0x050505;
    s.BackColorResultsBox = 0x060606;
    s.ForeColorResultsBox = 0x070707;
    s.BackColorLabels = 0x080808;
    s.ForeColorScreenLabels = 0x090909;
}

TEST(ScreenScheme, ColoursReachTheirGroups) {
    auto main = standInMainWindow();
    QWidget* tur = child(main.get(), "pnlTUR");
    // These three colours are read before the scheme is applied, as the checks further down
    // compare against the untouched window.
    const ColorValue turBack = backColor(tur);
    const ColorValue turText = textColor(tur);
    const ColorValue modeBack = backColor(child(main.get(), "ModeBox"));
    AnalysisState s;
    distinctScheme(s);
    ApplyColorScheme(main.get(), s);

    EXPECT_EQ(backColor(main.get()), 0x010101);
    // Runs one check on every control of a group. The trace adds the control's name to a failure,
    // which would otherwise show only two colour numbers.
    const auto each = [&](SchemeGroup g, auto check) {
        for (const auto& name : SchemeGroupControls(g)) {
            SCOPED_TRACE(name);
            check(child(main.get(), name));
        }
    };
    each(SchemeGroup::Background, [](QWidget* w) { EXPECT_EQ(backColor(w), 0x010101); });
    each(SchemeGroup::ResultsHeadings, [](QWidget* w) { EXPECT_EQ(textColor(w), 0x020202); });
    // The risk labels take the heading colour although their bold belongs to the screen labels
    // option, so colour and bold do not follow the same grouping.
    each(SchemeGroup::RiskLabels, [](QWidget* w) { EXPECT_EQ(textColor(w), 0x020202); });
    each(SchemeGroup::IdLabels, [](QWidget* w) {
        EXPECT_EQ(textColor(w), 0x030303);
        EXPECT_EQ(backColor(w), 0x080808);
    });
    each(SchemeGroup::IdFrames, [](QWidget* w) { EXPECT_EQ(backColor(w), 0x040404); });
    each(SchemeGroup::IdBoxes, [](QWidget* w) {
        EXPECT_EQ(backColor(w), 0x040404);
        EXPECT_EQ(textColor(w), 0x050505);
    });
    each(SchemeGroup::ResultBoxes, [](QWidget* w) {
        EXPECT_EQ(backColor(w), 0x060606);
        EXPECT_EQ(textColor(w), 0x070707);
    });
    // The screen-labels colour is the sign labels' only.
    each(SchemeGroup::SignLabels, [](QWidget* w) { EXPECT_EQ(textColor(w), 0x090909); });
    // Section labels share the bold option of the sign labels but not their colour, hence the
    // check for a difference instead of a fixed value.
    each(SchemeGroup::SectionLabels, [](QWidget* w) { EXPECT_NE(textColor(w), 0x090909); });
    EXPECT_EQ(backColor(child(main.get(), "ModeBox")), modeBack);
    EXPECT_EQ(backColor(tur), turBack);
    EXPECT_EQ(textColor(tur), turText);
    // Colours alone leave every font as it was.
    for (SchemeGroup g : kAllGroups) {
        each(g, [](QWidget* w) { EXPECT_FALSE(bold(w)); });
    }
}

// Turns on one bold option at a time and looks at all twelve groups, so it catches both a group
// that stays plain and one that turns bold with the wrong option.
TEST(ScreenScheme, EachBoldOptionReachesItsGroupsOnly) {
    const struct {
        SchemeBold option;
        std::vector<SchemeGroup> groups;
    } cases[] = {
        {SchemeBold::Heading, {SchemeGroup::ResultsHeadings}},
        {SchemeBold::Labels, {SchemeGroup::IdLabels}},
        {SchemeBold::InfoBox, {SchemeGroup::IdBoxes}},
        {SchemeBold::ResultsBox, {SchemeGroup::ResultBoxes}},
        {SchemeBold::TextLabel, {SchemeGroup::DataHeadings}},
        {SchemeBold::TextBox, {SchemeGroup::DataBoxes}},
        {SchemeBold::ScreenLabels,
         {SchemeGroup::RiskLabels, SchemeGroup::SignLabels, SchemeGroup::SectionLabels}},
        {SchemeBold::OptionLabels, {SchemeGroup::OptionLabels}},
    };
    // One window serves all the cases while the variables start afresh each time. Applying the
    // bold options must therefore also take bold away: in the second case the results headings,
    // bold from the first, have to be plain again.
    auto main = standInMainWindow();
    for (const auto& c : cases) {
        AnalysisState s;
        distinctScheme(s);
        ApplyColorScheme(main.get(), s);
        SchemeBoldVariable(s, c.option) = 1; // any non-zero value is bold, not only -1
        ApplyBoldScheme(main.get(), s);
        for (SchemeGroup g : kAllGroups) {
            // A group is expected bold exactly when the case lists it. For the screen labels
            // option that is three groups, and the other nine must be plain.
            const bool expected = std::find(c.groups.begin(), c.groups.end(), g) != c.groups.end();
            for (const auto& name : SchemeGroupControls(g)) {
                EXPECT_EQ(bold(child(main.get(), name)), expected) << int(c.option) << " " << name;
            }
        }
        // Bold alone leaves the colours.
        EXPECT_EQ(backColor(child(main.get(), "AcceptRisk")), 0x060606);
    }
    EXPECT_FALSE(bold(child(main.get(), "pnlTUR")));
}

TEST(ScreenScheme, StoredColoursOutsideTheRangeAreHeldToIt) {
    // The fraction is dropped and 0 is kept as a valid colour; below 0 the result is 0, and above
    // the largest 24-bit colour it is 0xFFFFFF.
    EXPECT_EQ(SchemeColorValue(14479600.4), 14479600);
    EXPECT_EQ(SchemeColorValue(0), 0);
    EXPECT_EQ(SchemeColorValue(-2147483633.0), 0);
    EXPECT_EQ(SchemeColorValue(1e12), 0xFFFFFF);
    // NaN compares false with both limits, and converting it to an integer is undefined in C++, so
    // it needs an answer of its own, which is 0.
    EXPECT_EQ(SchemeColorValue(std::numeric_limits<double>::quiet_NaN()), 0);
}

// ---- the colour scheme window

class ColorSchemeWindow : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        saved = state();
        main = standInMainWindow();
        distinctScheme(state());
        // One option starts on and one off, so that the tests can click a box in either direction.
        // The value -1 also differs from the 1 that a click stores, which shows whether the window
        // wrote anything back.
        state().FontBoldHeading = -1;
        state().FontBoldScreenLabels = 0;
        state().HelpFilePath = "/tmp/Veltrax/Help/morvane.hlp";
        ApplyColorScheme();
        ApplyBoldScheme();
    }
    // The window goes first and the state is restored last, so nothing that closing does to the
    // variables can reach the next test.
    void TearDown() override {
        if (QPointer<ColorScheme> w = ColorSchemeInstance()) {
            w->close();
        }
        // Deletion after a close is only posted, and no event loop runs here to carry it out.
        // Without this call the old window could live on into the next test with its old contents.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state() = saved;
    }

    // Looks in the colour scheme window, whereas child() is used for the main window. Asking for
    // the instance is also what opens it, so a test need not do so beforehand.
    template <class T> T* find(const char* name) {
        return ColorSchemeInstance()->findChild<T*>(QLatin1String(name));
    }
    void menu(const char* name) {
        QAction* action = ColorSchemeInstance()->findChild<QAction*>(QLatin1String(name));
        // A fatal check inside a helper leaves only the helper: with a wrong name the command is
        // not triggered and the test is marked as failed, but its remaining lines still run.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    AnalysisState saved;
    test::RecordingUi ui;
    test::TempEnvironment env;
    // Declared last and so destroyed first, while the recording interface and the temporary
    // folders still exist.
    std::unique_ptr<QMainWindow> main;
};

TEST_F(ColorSchemeWindow, LoadsRowsSwatchesAndBoxesWithoutTouchingTheMainWindow) {
    ColorScheme* w = ColorSchemeInstance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Screen Appearance Options"));
    EXPECT_EQ(find<QLabel>("Panel3D1")->text(), QStringLiteral("Screen Item"));
    EXPECT_EQ(find<QLabel>("SSPanel1")->text(), QStringLiteral("Bold"));
    EXPECT_EQ(find<QLabel>("Panel3D3")->text(), QStringLiteral("Color"));
    // The numbers are those of the controls and have gaps: 5 and 6 are not in the list. Data
    // Headings and Option Labels are checked below as plain labels instead of buttons.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdSetColor(0)", "Form Background"},      {"cmdSetColor(1)", "ID Labels"},
        {"cmdSetColor(2)", "ID Label Text"},        {"cmdSetColor(3)", "Information Boxes"},
        {"cmdSetColor(4)", "Information Box Text"}, {"cmdSetColor(7)", "Results Headings"},
        {"cmdSetColor(8)", "Results Boxes"},        {"cmdSetColor(9)", "Results Box Text"}};
    for (const auto& [name, caption] : buttons) {
        ASSERT_NE(find<QPushButton>(name), nullptr) << name;
        EXPECT_EQ(find<QPushButton>(name)->text(), QLatin1String(caption));
    }
    EXPECT_EQ(find<QLabel>("SSPanel2")->text(), QStringLiteral("Data Headings"));
    EXPECT_EQ(find<QLabel>("SSPanel5")->text(), QStringLiteral("Option Labels"));
    for (int r = 0; r < 12; ++r) {
        // The temporary byte array behind constData() lives until the end of the full expression,
        // so the pointer stays valid for the search.
        EXPECT_NE(find<QWidget>(QStringLiteral("shp(%1)").arg(r).toLatin1().constData()), nullptr);
    }
    // A swatch shows its colour as a background even when the variable is a text colour: number 7
    // stands for the heading text and number 9 for the results box text.
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(0)")), 0x010101);
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(1)")), 0x080808);
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(7)")), 0x020202);
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(9)")), 0x070707);
    EXPECT_TRUE(find<QCheckBox>("chk_Bold(1)")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chk_Bold(10)")->isChecked());
    // Ticking a box by hand stores 1, so a -1 that is still there proves that filling in the boxes
    // did not run the same path as a click.
    EXPECT_EQ(state().FontBoldHeading, -1) << "loading stores nothing";
    const QList<QAction*> commands = w->findChild<QMenuBar*>()->actions();
    ASSERT_EQ(commands.size(), 4);
    EXPECT_EQ(commands[0]->text(), QStringLiteral("&OK"));
    EXPECT_EQ(commands[1]->text(), QStringLiteral("&Set as Default"));
    EXPECT_EQ(commands[2]->text(), QStringLiteral("&Use Default"));
    EXPECT_EQ(commands[3]->text(), QStringLiteral("&Help"));

    menu("mnu_Help");
    ASSERT_EQ(ui.helpCalls.size(), 1u);
    EXPECT_EQ(ui.helpCalls[0], (test::HelpRecord{state().HelpFilePath, 1, 1018}));
}

TEST_F(ColorSchemeWindow, ChoosingAColourShowsItAtOnce) {
    ColorScheme* w = ColorSchemeInstance();
    // The answers are used up in order, one for each click below: the first click is cancelled,
    // the second gets 0x123456 and the third 0x00FF00.
    ui.chooseColorResult(std::nullopt); // cancelled
    ui.chooseColorResult(0x123456);
    ui.chooseColorResult(0x00FF00);

    find<QPushButton>("cmdSetColor(8)")->click();
    // After the cancelled choice the variable, the swatch and the main window must all still agree
    // on the old colour.
    EXPECT_EQ(state().BackColorResultsBox, 0x060606);
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(8)")), 0x060606);
    EXPECT_EQ(backColor(child(main.get(), "AcceptRisk")), 0x060606);

    find<QPushButton>("cmdSetColor(8)")->click();
    EXPECT_EQ(state().BackColorResultsBox, 0x123456);
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(8)")), 0x123456);
    EXPECT_EQ(backColor(child(main.get(), "AccRatEquivalent2Box")), 0x123456);
    EXPECT_EQ(textColor(child(main.get(), "AccRatEquivalent2Box")), 0x070707);

    // "Results Headings": the two headings and the six risk labels.
    find<QPushButton>("cmdSetColor(7)")->click();
    EXPECT_EQ(state().ForeColorHeading, 0x00FF00);
    EXPECT_EQ(textColor(child(main.get(), "Heading(0)")), 0x00FF00);
    EXPECT_EQ(textColor(child(main.get(), "pnl_RiskLabel(5)")), 0x00FF00);
    // A control without a text colour of its own takes that of its parent, so being equal to the
    // central widget shows that the heading colour did not spread to this label.
    EXPECT_EQ(textColor(child(main.get(), "pnl_LblSUTolerances")),
              textColor(main->centralWidget()));

    // The chooser starts from black, then from the last colour chosen in this window.
    EXPECT_EQ(ui.colorChooserStarts, (std::vector<ColorValue>{0, 0, 0x123456}));

    // Closing by the close box keeps the change; the instance is released.
    QPointer<ColorScheme> guard = w;
    w->close();
    // Carries out the posted deletion at once; only then does the guarded pointer turn null. The
    // plain pointer w must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(backColor(child(main.get(), "AcceptRisk")), 0x123456);
    EXPECT_EQ(state().BackColorResultsBox, 0x123456);
}

TEST_F(ColorSchemeWindow, BoldBoxesActAtOnce) {
    auto* screenLabels = find<QCheckBox>("chk_Bold(10)");
    // A click toggles the box and stores the result, from 0 to 1 here. The three controls checked
    // next stand for the three groups that this one option covers.
    screenLabels->click();
    EXPECT_EQ(state().FontBoldScreenLabels, 1);
    EXPECT_TRUE(bold(child(main.get(), "pnl_RiskLabel(0)")));
    EXPECT_TRUE(bold(child(main.get(), "Lbl_Equals")));
    EXPECT_TRUE(bold(child(main.get(), "pnlTURLabel")));
    EXPECT_TRUE(bold(child(main.get(), "Heading(0)"))) << "the headings keep their own option";
    find<QCheckBox>("chk_Bold(1)")->click();
    EXPECT_EQ(state().FontBoldHeading, 0);
    EXPECT_FALSE(bold(child(main.get(), "Heading(0)")));
    // The risk labels share the headings' colour but not their bold, so switching the headings off
    // leaves them bold.
    EXPECT_TRUE(bold(child(main.get(), "pnl_RiskLabel(0)")));
}

TEST_F(ColorSchemeWindow, SetAndUseDefaultRoundTripThroughTheSettingsFile) {
    // Set before the window opens, so that the box is already ticked when it loads and the click
    // further down turns it off.
    state().FontBoldOptionLabels = -1;
    ColorSchemeInstance();
    menu("mnu_SetDefault");
    QFile file(QString::fromStdString(env.configDir().toStdString()) +
               QStringLiteral("/Veltrax/Morvane16.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[ColorScheme]"));
    // 394758 is 0x060606 in decimal: 6 * 65536 + 6 * 256 + 6. A positive number is written with a
    // blank where the minus sign of -1 stands in the next line.
    EXPECT_TRUE(text.contains("BackColor_ResultsBox= 394758")) << text.toStdString();
    EXPECT_TRUE(text.contains("FontBold_OptionLabels=-1"));

    // Changes made afterwards ...
    ui.chooseColorResult(0xABCDEF);
    find<QPushButton>("cmdSetColor(0)")->click();
    find<QCheckBox>("chk_Bold(11)")->click();
    find<QCheckBox>("chk_Bold(6)")->click();
    // Changed in the variable directly, without the window, to show that the stored default also
    // brings back a value that no click has touched.
    state().ForeColorScreenLabels = 0x111111;
    EXPECT_EQ(state().FontBoldOptionLabels, 0);
    EXPECT_EQ(state().FontBoldResultsBox, 1);
    EXPECT_EQ(backColor(main.get()), 0xABCDEF);

    // ... are undone by the stored default, on the variables, the window and the main window.
    menu("mnu_UseDefault");
    EXPECT_EQ(state().BackColorMain, 0x010101);
    EXPECT_EQ(state().ForeColorScreenLabels, 0x090909);
    // Any value other than 0 means bold, so the check does not insist on the -1 that was stored.
    EXPECT_NE(state().FontBoldOptionLabels, 0);
    EXPECT_EQ(state().FontBoldResultsBox, 0);
    EXPECT_EQ(backColor(find<QLabel>("pnl_Color(0)")), 0x010101);
    EXPECT_EQ(backColor(main.get()), 0x010101);
    EXPECT_TRUE(find<QCheckBox>("chk_Bold(11)")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chk_Bold(6)")->isChecked());
    EXPECT_TRUE(bold(child(main.get(), "TwoSideOption")));
    EXPECT_FALSE(bold(child(main.get(), "AcceptRisk")));

    // OK applies the colours again and unloads the window.
    QPointer<ColorScheme> guard = ColorSchemeInstance();
    // Frame1 already has the scheme's colour at this point. Painting it white first makes the last
    // check depend on OK applying the colours again.
    applyBackColor(child(main.get(), "Frame1"), 0xFFFFFF);
    menu("mnu_Done");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(backColor(child(main.get(), "Frame1")), 0x010101);
}

TEST_F(ColorSchemeWindow, ADefaultThatCannotBeStoredIsToldWithItsReason) {
    // A folder where the settings file belongs: the write fails and nothing is stored.
    const QString settings = SettingsFilePath();
    // A folder cannot be made where a file of that name exists, so a settings file is removed
    // first; if there is none, the call merely returns false.
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings));
    ColorSchemeInstance();
    menu("mnu_SetDefault");
    // Stops the test unless there is exactly one message, as the lines below index the first one.
    ASSERT_EQ(ui.messages.size(), 1u) << "one message for the colours and the bold options";
    EXPECT_EQ(ui.messages[0].text,
              "Error Writing Settings File\r\nIt is not a file but a folder or a device.");
    EXPECT_EQ(ui.messages[0].title, settings.toStdString());
    EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
    // The failed write must leave what stood in its way as it was and not replace the folder with
    // a file.
    EXPECT_TRUE(QFileInfo(settings).isDir());

    // Once the file can be written, the same command stores the scheme without a word.
    ASSERT_TRUE(QDir(settings).removeRecursively());
    // The first failure's message is cleared so that the next check counts only what the second
    // attempt reports.
    ui.messages.clear();
    menu("mnu_SetDefault");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(IniFile(settings).value("ColorScheme", "BackColor_ResultsBox", 60).has_value());
}

// The events are sent straight to the button, so the test needs no real pointer; sendEvent returns
// after they are handled, and the colours can be read at once.
TEST_F(ColorSchemeWindow, ColourButtonsReactToThePointer) {
    auto* button = find<QPushButton>("cmdSetColor(4)");
    QWidget* frame = find<QWidget>("shp(4)");
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(widgetBackColor(button), ColorScheme::NormalButtonColor);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(widgetBackColor(button), ColorScheme::HoverButtonColor);
    // The frame with the same number follows its button, so both have to change on entering and go
    // back on leaving.
    EXPECT_EQ(widgetBackColor(frame), ColorScheme::HoverButtonColor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(widgetBackColor(button), ColorScheme::NormalButtonColor);
    EXPECT_EQ(widgetBackColor(frame), ColorScheme::NormalButtonColor);
}

} // namespace
} // namespace vx
