// The toolbar pictures: the shared list in its order, the three toolbars built from it with
// their keys, pictures and tooltips, and the key a click hands to the window.
#include "frame/ui/ToolbarImages.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace vx {
namespace {

// QIcon has no equality operator, so pictures are compared as pixels. Both sides go through this
// one function at the same requested size, so a difference in the images means a difference in the
// pictures.
QImage rendered(const QIcon& icon) {
    return icon.pixmap(24, 24).toImage();
}

// Positions in the list run from 1 to count(), and indexOf answers 0 for a key it does not hold,
// so 0 can never be mistaken for the first picture.
TEST(ToolbarImages, ListHoldsThe34PicturesInOrder) {
    LoadToolbarImages();
    const ToolbarImageList& list = ImageList();
    ASSERT_EQ(list.count(), 34);
    EXPECT_EQ(list.key(1), QStringLiteral("exit"));
    EXPECT_EQ(list.key(34), QStringLiteral("calculator"));
    EXPECT_EQ(list.indexOf(QStringLiteral("saveAs")), 5);
    EXPECT_EQ(list.indexOf(QStringLiteral("OK")), 30);
    EXPECT_EQ(list.indexOf(QStringLiteral("ok")), 0) << "keys compare with their case";
    EXPECT_EQ(list.indexOf(QStringLiteral("screen")), 22);
    for (int i = 1; i <= list.count(); ++i) {
        const QImage image = rendered(list.picture(i));
        ASSERT_FALSE(image.isNull()) << list.key(i).toStdString();
        // A drawn picture: some pixels are painted, some are left transparent.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // A half-transparent edge pixel counts as painted; only alpha 0 counts as empty.
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(painted, 20) << list.key(i).toStdString();
        // At the full 24 by 24 size the bound is 576, so a solid square with no transparent pixel
        // fails here, as a blank picture fails the lower bound.
        EXPECT_LT(painted, 24 * 24) << list.key(i).toStdString();
    }

    // Filling again starts afresh; adding a key that is there already is a fault.
    LoadToolbarImages();
    // A second load that appended instead of clearing would either give more than 34 or trip over
    // the duplicate keys.
    EXPECT_EQ(ImageList().count(), 34);
    EXPECT_THROW(ImageList().add(QStringLiteral("exit"), QIcon()), std::logic_error);
    EXPECT_TRUE(ToolbarPicture("no such key").isNull());
}

struct ToolbarCase {
    const char* name;
    ToolbarKind kind;
    // Counts every action on the bar, separators included: the Offset bar's 24 are 16 keys and 8
    // separators.
    int buttons;
    const char* firstKeys; // the keys as laid out, "|" for a separator
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ToolbarCase; a failing case is then shown by its name.
void PrintTo(const ToolbarCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolbarBuild : public ::testing::TestWithParam<ToolbarCase> {};

TEST_P(ToolbarBuild, ButtonsCarryKeyPictureAndTooltip) {
    const ToolbarCase& c = GetParam();
    QToolBar bar;
    // BuildToolbar must empty the bar first: if this action survived, the Offset bar would hold 25
    // actions and the size check below would fail.
    bar.addAction(QStringLiteral("left over"));
    BuildToolbar(&bar, c.kind);
    const QList<QAction*> actions = bar.actions();
    ASSERT_EQ(actions.size(), c.buttons);

    QStringList layout;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            layout << QStringLiteral("|");
            EXPECT_EQ(ToolbarKey(a), "");
            continue;
        }
        const std::string key = ToolbarKey(a);
        layout << QString::fromStdString(key);
        EXPECT_EQ(a->objectName().toStdString(), key);
        // Each button shows the picture of its own key and has a tooltip on this toolbar,
        // which is also its description.
        EXPECT_EQ(rendered(a->icon()), rendered(ImageList().picture(QString::fromStdString(key))))
            << key;
        EXPECT_FALSE(a->toolTip().isEmpty()) << key;
        EXPECT_EQ(a->toolTip().toStdString(), ToolbarTooltip(c.kind, key));
        // Stops the test before the next line would dereference a null widget.
        ASSERT_NE(bar.widgetForAction(a), nullptr);
        EXPECT_EQ(bar.widgetForAction(a)->accessibleDescription(), a->toolTip());
    }
    // The size was checked above and the expected texts spell out as many entries as their counts,
    // so this prefix match covers the whole layout.
    EXPECT_TRUE(layout.join(QLatin1Char(' ')).startsWith(QLatin1String(c.firstKeys)))
        << layout.join(QLatin1Char(' ')).toStdString();
    // "screen" has a picture, at position 22 of the shared list, but no toolbar offers it.
    EXPECT_FALSE(layout.contains(QStringLiteral("screen")));
}

// The name of each case becomes the end of its test's name, so the names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, ToolbarBuild,
    ::testing::Values(
        ToolbarCase{"Main", ToolbarKind::Main, 44,
                    "| exit | | new open save saveAs | | reportOpts printPreview print | | "
                    "undo cut copy paste delete | | units | run import notes | plotSU plotMTE "
                    "plotError | reliability biasRef faRisk eqAccRat | trueVsObs guardbands | "
                    "uncertainty | help |"},
        ToolbarCase{"Uncertainty", ToolbarKind::Uncertainty, 27,
                    "| OK cancel | print printPreview | undo cut copy paste delete | notes | "
                    "correlations | import | plotError | run spreadsheet calculator | help |"},
        ToolbarCase{"Offset", ToolbarKind::Offset, 24,
                    "| OK cancel | undo cut copy paste delete | units | reliability biasRef | "
                    "plotSU plotMTE | run spreadsheet calculator | help |"}),
    [](const ::testing::TestParamInfo<ToolbarCase>& info) { return info.param.name; });

TEST(ToolbarImages, TooltipsDifferByToolbar) {
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Main, "saveAs"), "Save Analysis As...");
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Main, "trueVsObs"), "Compute True vs. Observed % In-tol");
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Main, "reliability"), "Define Reliability Model");
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Offset, "reliability"), "Defing Reliability Model");
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Uncertainty, "spreadsheet"), "Run External Spreadsheet");
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Offset, "spreadsheet"), "Run Spreadsheet");
    // A key without a button on the asked toolbar gives an empty text, even when another toolbar
    // has it: OK is on Offset but not on Main.
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Main, "OK"), "");
    EXPECT_EQ(ToolbarTooltip(ToolbarKind::Main, "screen"), "");
}

TEST(ToolbarImages, ClickHandsTheButtonKeyToTheWindow) {
    QToolBar bar;
    BuildToolbar(&bar, ToolbarKind::Offset);
    std::vector<std::string> clicked;
    // The bar emits this signal for whichever of its actions is triggered, so one connection
    // serves all the buttons and ToolbarKey tells them apart.
    QObject::connect(&bar, &QToolBar::actionTriggered,
                     [&](QAction* a) { clicked.push_back(ToolbarKey(a)); });
    for (QAction* a : bar.actions()) {
        if (a->objectName() == QLatin1String("OK") || a->objectName() == QLatin1String("help")) {
            a->trigger();
        }
    }
    // trigger() calls the lambda before it returns, so the list is complete here; its order is
    // that of the layout, where OK comes before help.
    EXPECT_EQ(clicked, (std::vector<std::string>{"OK", "help"}));
}

} // namespace
} // namespace vx
