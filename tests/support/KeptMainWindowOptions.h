// The main window's options (its checkable buttons and menu items) as a test found them, put back
// when the guard goes, with their signals blocked so that nothing of the analysis changes: a
// fixture's member, so that the shared-state check (QtSharedState.h) finds them as they were.
// Nothing is kept while the main window is not loaded when the guard is made.
#pragma once

#include "mainwindow/ui/Veltrax.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QSignalBlocker>

#include <utility>
#include <vector>

namespace vx::test {

class KeptMainWindowOptions {
public:
    KeptMainWindowOptions() : window_(VeltraxIfLoaded()) {
        if (!window_) {
            return;
        }
        for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
            if (button->isCheckable()) {
                buttons_.emplace_back(button, button->isChecked());
            }
        }
        for (QAction* action : window_->findChildren<QAction*>()) {
            if (action->isCheckable()) {
                actions_.emplace_back(action, action->isChecked());
            }
        }
    }
    ~KeptMainWindowOptions() {
        if (!window_ || window_ != VeltraxIfLoaded()) {
            return; // the window the test found is gone
        }
        for (auto& [button, checked] : buttons_) {
            if (button) {
                const QSignalBlocker quiet(button.data());
                button->setChecked(checked);
            }
        }
        for (auto& [action, checked] : actions_) {
            if (action) {
                const QSignalBlocker quiet(action.data());
                action->setChecked(checked);
            }
        }
    }
    KeptMainWindowOptions(const KeptMainWindowOptions&) = delete;
    KeptMainWindowOptions& operator=(const KeptMainWindowOptions&) = delete;

private:
    QPointer<Veltrax> window_;
    std::vector<std::pair<QPointer<QAbstractButton>, bool>> buttons_;
    std::vector<std::pair<QPointer<QAction>, bool>> actions_;
};

} // namespace vx::test
