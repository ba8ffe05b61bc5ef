// Screen scaling of a window's fonts and lines, the Arial substitutes, and the locale's
// separators and date names. Expected sizes are the documented examples (font 8 at scale 1.25
// gives 10; a line of width 4 at horizontal scale 1.25 gives 5); separators and names are the
// locales' published ones (CLDR, as shipped with Qt).
#include "frame/core/LocaleInfo.h"
#include "frame/plain/FontFamilyName.h"
#include "frame/ui/ScreenScaling.h"

#include "engine/AnalysisState.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vx {
namespace {

QFont Font(const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A window of a few controls with the design fonts.
struct Form {
    QWidget window;
    QLabel* label;
    QGroupBox* group;
    QLineEdit* inner; // inherits the group's font
    QFrame* line;
    QToolBar* toolbar;

    Form() {
        auto* layout = new QVBoxLayout(&window);
        label = new QLabel(QStringLiteral("Mode"));
        label->setFont(Font("DejaVu Sans", 8, true));
        group = new QGroupBox(QStringLiteral("Limits"));
        group->setFont(Font("DejaVu Sans", 8, true));
        inner = new QLineEdit;
        (new QVBoxLayout(group))->addWidget(inner);
        line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setLineWidth(4);
        toolbar = new QToolBar;
        toolbar->setFont(Font("DejaVu Sans", 8, true));
        toolbar->addAction(QStringLiteral("exit"));
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(group),
                           static_cast<QWidget*>(line), static_cast<QWidget*>(toolbar)}) {
            layout->addWidget(w);
        }
    }
};

TEST(ScaleFormControls, FontsAndLinesGrowWithTheScreen) {
    Form form;
    ScaleFormControls(&form.window, 1.25, 1.25);
    EXPECT_DOUBLE_EQ(form.label->font().pointSizeF(), 10);
    EXPECT_TRUE(form.label->font().bold());
    EXPECT_DOUBLE_EQ(form.group->font().pointSizeF(), 10);
    EXPECT_DOUBLE_EQ(form.inner->font().pointSizeF(), 10); // scaled once, not twice
    EXPECT_EQ(form.line->lineWidth(), 5);
    EXPECT_DOUBLE_EQ(form.toolbar->font().pointSizeF(), 8); // toolbars keep their size

    Form other;
    ScaleFormControls(&other.window, 1.25, 1.2); // the width follows the horizontal scale
    EXPECT_EQ(other.line->lineWidth(), 5);
    EXPECT_DOUBLE_EQ(other.label->font().pointSizeF(), 9.6);
}

TEST(ScaleFormControls, BelowScaleOneEveryFontLosesItsBold) {
    Form form;
    state().ScreenScaleX = 0.9;
    state().ScreenScaleY = 0.9;
    ScaleFormControls(&form.window);
    state().ScreenScaleX = 1;
    state().ScreenScaleY = 1;
    EXPECT_FALSE(form.label->font().bold());
    EXPECT_FALSE(form.group->font().bold());
    EXPECT_FALSE(form.toolbar->font().bold());
    EXPECT_DOUBLE_EQ(form.toolbar->font().pointSizeF(), 8);
    EXPECT_DOUBLE_EQ(form.label->font().pointSizeF(), 7.2);
}

TEST(ArialFonts, OnlyTheOldDefaultFontIsReplaced) {
    const QString arial = ArialFontFamily();
    EXPECT_TRUE(QFontDatabase::hasFamily(arial) || arial == QApplication::font().family());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* old = new QLabel(QStringLiteral("a"));
    auto* kept = new QLabel(QStringLiteral("b"));
    auto* symbol = new QLabel(QStringLiteral("c"));
    auto* lower = new QLabel(QStringLiteral("d"));
    old->setFont(Font("MS Sans Serif", 8, false));
    kept->setFont(Font("Arial", 8, false));
    symbol->setFont(Font("Symbol", 8, false));
    lower->setFont(Font("ms sans serif", 8, false));
    for (QWidget* w : {old, kept, symbol, lower}) {
        layout->addWidget(w);
    }
    SetControlFonts(&window);
    EXPECT_EQ(old->font().family(), arial);
    EXPECT_DOUBLE_EQ(old->font().pointSizeF(), 8);
    EXPECT_EQ(kept->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(symbol->font().family(), QStringLiteral("Symbol"));
    EXPECT_EQ(lower->font().family(), QStringLiteral("ms sans serif"));
}

TEST(ArialFonts, TheWindowFontChangesAndItsControlsKeepTheirs) {
    QWidget window;
    window.setFont(Font("DejaVu Serif", 9, false));
    auto* label = new QLabel(QStringLiteral("inherits"), &window);
    SetFormFontArial(&window);
    EXPECT_EQ(window.font().family(), ArialFontFamily());
    EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Serif"));

    QWidget bare; // no controls: left as it is
    bare.setFont(Font("DejaVu Serif", 9, false));
    SetFormFontArial(&bare);
    EXPECT_EQ(bare.font().family(), QStringLiteral("DejaVu Serif"));
}

// A font's family name: Qt's bracketed maker taken off, blanks at the ends trimmed; brackets
// that are part of the name stay.
TEST(FontFamilyName, MakersSuffixComesOff) {
    const std::pair<const char*, const char*> cases[] = {
        {"Nimbus Sans [urw]", "Nimbus Sans"},
        {"C059 [UKWN]", "C059"},
        {"  DejaVu Sans  [PfEd] ", "DejaVu Sans"},
        {"Liberation Sans", "Liberation Sans"},
        {"Arial", "Arial"},
        {"Font[x]", "Font[x]"}, // no blank before the bracket: part of the name
        {"[urw]", "[urw]"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [name, family] : cases) {
        EXPECT_EQ(FontFamilyName(name), family) << name;
    }
}

TEST(CentreOnScreen, TheWindowSitsInTheMiddleOfThePrimaryScreen) {
    QWidget window;
    window.resize(301, 200);
    CentreOnScreen(&window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Worked by hand: the spare width and height split evenly, rounded down.
    EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 301) / 2,
                                   screen.y() + (screen.height() - 200) / 2));
    CentreOnScreen(nullptr); // nothing to move
}

TEST(LocaleInfo, SeparatorsOfTheLocale) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(GetLocaleString(kLocaleDecimalSeparator, us), QStringLiteral("."));
    EXPECT_EQ(GetLocaleString(kLocaleThousandSeparator, us), QStringLiteral(","));
    EXPECT_EQ(GetLocaleString(99, us), QString());

    struct Row {
        QLocale locale;
        char decimal, thousands;
    };
    const Row rows[] = {
        {us, '.', ','},
        {QLocale(QLocale::German, QLocale::Germany), ',', '.'},
        {QLocale(QLocale::French, QLocale::France), ',', ' '},       // a no-break space
        {QLocale(QLocale::German, QLocale::Switzerland), '.', '\''}, // a typographic apostrophe
    };
    for (const Row& row : rows) {
        AnalysisState s;
        ReadLocaleSeparators(s, row.locale);
        EXPECT_EQ(s.DecimalSeparator, row.decimal) << row.locale.name().toStdString();
        EXPECT_EQ(s.ThousandSeparator, row.thousands) << row.locale.name().toStdString();
    }
    EXPECT_EQ(SeparatorCharacter(QString(), '.'), ' '); // an empty value leaves a blank
    EXPECT_EQ(SeparatorCharacter(QString(QChar(0x066B)), '.'), '.');
}

TEST(LocaleInfo, DateNamesAndFields) {
    const DateTimeFields when = ToDateTimeFields(QDateTime(QDate(2011, 9, 19), QTime(13, 5, 9)));
    EXPECT_EQ(FormatDateTime(when, "mmmm dd, yyyy h:mm AM/PM",
                             LocaleDateNames(QLocale(QLocale::English, QLocale::UnitedStates))),
              "September 19, 2011 1:05 PM");
    const DateNames german = LocaleDateNames(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.months[2], "M\xC3\xA4rz");
    EXPECT_EQ(german.weekdays[1], "Montag");
}

} // namespace
} // namespace vx
