// The worksheets' command button colours: normal, under the pointer, and reset from the panel
// around the button.
#include "frame/ui/ButtonHover.h"

#include "frame/ui/QtUiService.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vx {
namespace {

// The colours hold blue in the high byte and red in the low one: 0x508CD2 is 0x50 = 80 blue, 0x8C
// = 140 green, 0xD2 = 210 red.
TEST(ButtonHover, ColoursFollowThePointer) {
    EXPECT_EQ(kButtonNormalColor, 0x508CD2); // red 210, green 140, blue 80
    EXPECT_EQ(kButtonHoverColor, 0x64A0E6);  // red 230, green 160, blue 100
    QWidget panel;
    auto* button = new QPushButton(QStringLiteral("Compute"), &panel);
    new QVBoxLayout(&panel);
    panel.layout()->addWidget(button);
    InstallButtonHover(button);
    ResetButtonColorOverPanel(&panel, button);
    EXPECT_EQ(widgetBackColor(button), kButtonNormalColor);

    // Events are sent straight to the widgets, so the panel need not be shown and the real pointer
    // plays no part.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(widgetBackColor(button), kButtonHoverColor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(widgetBackColor(button), kButtonNormalColor);

    // The button must be in its hover colour again, or the last check would pass without the panel
    // doing anything. No leave event follows: the move over the panel alone brings the normal
    // colour back.
    QApplication::sendEvent(button, &enter);
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), QPointF(0, 0), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
    EXPECT_EQ(widgetBackColor(button), kButtonNormalColor);
}

} // namespace
} // namespace vx
