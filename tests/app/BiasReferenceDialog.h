// The bias reference dialog in the held-figures scenarios: shown modally by a command of the main
// window or the tolerance offset worksheet, and used as a user does once it is ready for typing.
#pragma once

#include "frame/ui/WindowInstance.h"
#include "offsets/ui/BiasCalcOption.h"

#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace vx::test {

// Runs command, which shows the dialog modally, and steps in the dialog once it is shown and
// its first activation has ended (its focus keeper no longer takes the focus).
inline void InBiasReferenceDialog(const std::function<void()>& command,
                                  const std::function<void(BiasCalcOption*)>& steps) {
    std::function<void()> whenReady = [&] {
        BiasCalcOption* w = WindowInstance<BiasCalcOption>();
        if (!w || !w->isVisible() || w->txt_Focus->focusPolicy() != Qt::NoFocus) {
            QTimer::singleShot(0, whenReady);
            return;
        }
        steps(w);
    };
    QTimer::singleShot(0, whenReady);
    command();
}

} // namespace vx::test
