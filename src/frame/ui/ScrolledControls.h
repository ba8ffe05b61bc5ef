// A window's controls kept at their design size in a scroll area: a window smaller than its
// controls (a small screen) scrolls them rather than cutting them off, so that every control
// stays within reach. The main window and the worksheets too wide or tall for a small screen
// hold their controls this way.
#pragma once

class QScrollArea;
class QSize;
class QString;
class QWidget;

namespace vx {

// A frameless scroll area, named name, holding controls: they fill its viewport when that is
// larger than their size hint and scroll when it is smaller. The area never takes the focus
// itself; it scrolls to a control that Tab or Shift+Tab gives the focus.
QScrollArea* ScrolledControls(QWidget* controls, const QString& name);

// Holds the controls of scroller at their size hint, as their minimum size (so that a window
// smaller than that scrolls them rather than squeezing them), and returns the size for the
// window, whose layout (without margins of its own) holds the scroller under an optional menu
// bar: the controls with the menu bar above, held to the available area of the window's screen
// less the window manager's frame. Where one direction is cut, the other gets room for the
// scroll bar that appears. Called again after controls are hidden or shown.
QSize HoldControlsForScreen(const QWidget* window, QScrollArea* scroller);

} // namespace vx
