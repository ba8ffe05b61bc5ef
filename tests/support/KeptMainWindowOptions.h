// The main window's options (its checkable buttons and menu items) as a test found them, put back
// when the guard goes, with their signals blocked so that nothing of the analysis changes: a
// fixture's member, so that the shared-state check (QtSharedState.h) finds them as they were.
// They are noted by name (object name, or text), as the check names them, and put back on the
// main window loaded when the guard goes: a test that replaces the window with a fresh one leaves
// the fresh one with the options the old one had. Nothing is kept while the main window is not
// loaded when the guard is made.
#pragma once

#include "mainwindow/ui/Veltrax.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalBlocker>

#include <map>
#include <string>
#include <utility>

namespace vx::test {

class KeptMainWindowOptions {
public:
    KeptMainWindowOptions() {
        if (Veltrax* window = VeltraxIfLoaded()) {
            visit(window, [this](QObject*, const Key& key, bool checked) { kept_[key] = checked; });
        }
    }
    ~KeptMainWindowOptions() {
        Veltrax* window = VeltraxIfLoaded();
        if (!window || kept_.empty()) {
            return;
        }
        visit(window, [this](QObject* o, const Key& key, bool checked) {
            const auto found = kept_.find(key);
            if (found == kept_.end() || found->second == checked) {
                return;
            }
            const QSignalBlocker quiet(o);
            if (auto* button = qobject_cast<QAbstractButton*>(o)) {
                button->setChecked(found->second);
            } else if (auto* action = qobject_cast<QAction*>(o)) {
                action->setChecked(found->second);
            }
        });
    }
    KeptMainWindowOptions(const KeptMainWindowOptions&) = delete;
    KeptMainWindowOptions& operator=(const KeptMainWindowOptions&) = delete;

private:
    // A name (object name, or text) and which of the options of that name it is.
    using Key = std::pair<std::string, int>;

    template <class Step> static void visit(Veltrax* window, const Step& step) {
        std::map<std::string, int> seen;
        const auto key = [&seen](const QObject* o, const QString& text) {
            std::string name = (o->objectName().isEmpty() ? text : o->objectName()).toStdString();
            const int n = seen[name]++;
            return Key{std::move(name), n};
        };
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isCheckable()) {
                step(button, key(button, button->text()), button->isChecked());
            }
        }
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->isCheckable()) {
                step(action, key(action, action->text()), action->isChecked());
            }
        }
    }

    std::map<Key, bool> kept_;
};

} // namespace vx::test
