// The single instance of a window class: created (and loaded) on first use, released when the
// window unloads, so that the next use builds a fresh one. The pointer forgets a window that is
// deleted.
#pragma once

#include <QPointer>

#include <utility>

namespace vx {

template <class Window> QPointer<Window>& WindowInstance() {
    static QPointer<Window> window;
    return window;
}

// The instance, created on first use from the arguments given.
template <class Window, class... Args> Window* LoadWindowInstance(Args&&... args) {
    QPointer<Window>& window = WindowInstance<Window>();
    if (!window) {
        window = new Window(std::forward<Args>(args)...);
    }
    return window;
}

// Releases the instance when it is this window (the window unloads itself).
template <class Window> void ReleaseWindowInstance(const Window* self) {
    if (WindowInstance<Window>() == self) {
        WindowInstance<Window>() = nullptr;
    }
}

// Unloads the instance when there is one, storing nothing: released at once, hidden, and
// deleted once control returns to the event loop.
template <class Window> void UnloadWindowInstance() {
    if (Window* window = WindowInstance<Window>()) {
        WindowInstance<Window>() = nullptr;
        window->hide();
        window->deleteLater();
    }
}

} // namespace vx
