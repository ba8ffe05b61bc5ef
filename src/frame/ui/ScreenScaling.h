// Fitting a window to the screen and to the fonts at hand.
//
// The windows are designed for a 1024 x 768 screen; start-up stores how much larger the real
// screen is as ScreenScaleX and ScreenScaleY. Qt layouts place and size the controls, so the
// scale reaches a window through its fonts (the layouts grow with them) and its lines; below
// a horizontal scale of 1 bold fonts are dropped so that captions still fit.
//
// A window's controls are its child widgets below it that are not windows themselves, not
// parts of a toolbar or a menu bar, and not the inner parts Qt builds into its own widgets
// (object names starting "qt_").
#pragma once

class QString;
class QWidget;

namespace vx {

// Scales the window's controls by the analysis state's ScreenScaleX and ScreenScaleY.
void ScaleFormControls(QWidget* window);

// The same with explicit factors: every control's font size times scaleY (a toolbar's not),
// every line's width times scaleX, and, when scaleX is below 1, every font not bold (the
// toolbars' included). Positions and sizes are the layouts'.
void ScaleFormControls(QWidget* window, double scaleX, double scaleY);

// The family used where the design asks for "Arial": Arial when it is installed, else a
// metric-compatible family (Liberation Sans, Arimo, Nimbus Sans), else the default UI font.
QString ArialFontFamily();

// Every control whose font family is exactly "MS Sans Serif" takes ArialFontFamily(); other
// fonts (Arial, Symbol, any other spelling) are left alone.
void SetControlFonts(QWidget* window);

// When the window has at least one control, the window's own font family becomes
// ArialFontFamily(); its controls keep the fonts they have.
void SetFormFontArial(QWidget* window);

// Moves the window, at its present size, to the middle of the primary screen (nothing when
// there is no screen).
void CentreOnScreen(QWidget* window);

} // namespace vx
