/*
 * Wraps a window's controls in a scroll area and works out how large the window should be on its
 * screen. ScrolledControls comes first; HoldControlsForScreen then sets the minimum size at which
 * the controls stop shrinking and start to scroll.
 */
#include "frame/ui/ScrolledControls.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace vx {

QScrollArea* ScrolledControls(QWidget* controls, const QString& name) {
    auto* scroller = new QScrollArea;
    scroller->setObjectName(name);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    // The scroll area takes ownership of controls and deletes them with itself.
    scroller->setWidget(controls);
    return scroller;
}

namespace {

// What the window manager adds around the window: measured once the window has a frame, else
// the style's title bar and frame widths.
QSize FrameExtra(const QWidget* window) {
    // Before the window has a frame both sizes are equal, so the difference is zero and the
    // style's widths serve instead.
    const QSize measured = window->frameGeometry().size() - window->size();
    if (measured.width() > 0 || measured.height() > 0) {
        return measured;
    }
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {2 * border, title + 2 * border};
}

} // namespace

QSize HoldControlsForScreen(const QWidget* window, QScrollArea* scroller) {
    QWidget* controls = scroller->widget();
    // Drops the layout's cached sizes, so controls just hidden or shown count in the hint.
    if (controls->layout()) {
        controls->layout()->invalidate();
        controls->layout()->activate();
    }
    QSize wanted = controls->sizeHint().expandedTo(controls->minimumSizeHint());
    controls->setMinimumSize(wanted);
    if (const QLayout* layout = window->layout(); layout && layout->menuBar()) {
        wanted.rheight() += layout->menuBar()->sizeHint().height();
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return wanted;
    }
    const QSize room = screen->availableGeometry().size() - FrameExtra(window);
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Both cuts are decided before any bar is added. With room 1000 x 700, wanted 1200 x 600 and a
    // bar of 16, only the width is cut and the result is 1000 x 616.
    const bool cutWidth = wanted.width() > room.width();
    const bool cutHeight = wanted.height() > room.height();
    if (cutWidth) {
        wanted.rheight() += bar;
    }
    if (cutHeight) {
        wanted.rwidth() += bar;
    }
    return {std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height())};
}

} // namespace vx
