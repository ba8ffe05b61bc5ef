// The hover colours of the worksheets' command buttons: a button has the normal back colour
// (red 210, green 140, blue 80) and the hover colour (red 230, green 160, blue 100) while the
// pointer is over it; moving the pointer over a panel around a button gives that button the
// normal colour again.
#pragma once

#include "engine/UiService.h"

class QAbstractButton;
class QWidget;

namespace vx {

// Colours are 0x00BBGGRR.
inline constexpr ColorValue kButtonNormalColor = 210 + 140 * 0x100 + 80 * 0x10000;
inline constexpr ColorValue kButtonHoverColor = 230 + 160 * 0x100 + 100 * 0x10000;

// Gives the button the normal colour now and the two colours as the pointer comes onto it and
// leaves it.
void InstallButtonHover(QAbstractButton* button, ColorValue normal = kButtonNormalColor,
                        ColorValue hover = kButtonHoverColor);

// A pointer moving over panel (not over one of its children that takes the move itself) gives
// the button the normal colour.
void ResetButtonColorOverPanel(QWidget* panel, QAbstractButton* button,
                               ColorValue normal = kButtonNormalColor);

} // namespace vx
