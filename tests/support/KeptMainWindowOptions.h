// The main window's options (its checkable buttons and menu items) as a test found them, put back
// when the guard goes: a fixture's member, so that the shared-state check (QtSharedState.h) finds
// them as they were. They are noted by name (object name, or text), as the check names them, and
// put back on the main window loaded when the guard goes: a test that replaces the window with a
// fresh one leaves the fresh one with the options the old one had. Nothing is kept while the main
// window is not loaded when the guard is made.
//
// They are put back as a click puts them, through their handlers, so that what each option
// governs follows it (the lower limit box greyed by a symmetric tolerance comes back with the
// tick's going, the guardband rows of a single-sided tolerance go back to two); a tick put back
// quietly left such a box greyed for the next test, whose New found the tick as it wanted it and
// clicked nothing. The handlers run with a recording interface, so that a window or message they
// raise waits for nobody, and change the analysis: the guard that puts the analysis back
// (KeptAnalysis.h) goes after this one.
#pragma once

#include "RecordingUi.h"
#include "mainwindow/ui/Veltrax.h"

#include <QAbstractButton>
#include <QAction>
#include <QRadioButton>

#include <map>
#include <string>
#include <utility>
#include <vector>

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
        const RecordingUi quiet;
        // A handler may set another option from the analysis (the guardband display sets the
        // guardbands' symmetric tick): the options are compared again after each pass.
        for (int pass = 0; pass < 3 && putBack(window); ++pass) {
        }
    }
    KeptMainWindowOptions(const KeptMainWindowOptions&) = delete;
    KeptMainWindowOptions& operator=(const KeptMainWindowOptions&) = delete;

private:
    // A name (object name, or text) and which of the options of that name it is.
    using Key = std::pair<std::string, int>;

    // Puts back the options that differ: the radio buttons to select first (a group's other
    // buttons go off with them, and the sidedness shows or hides the boxes the ticks govern),
    // then the rest. False when none differed.
    bool putBack(Veltrax* window) {
        std::vector<QRadioButton*> select;
        std::vector<std::pair<QObject*, bool>> rest;
        visit(window, [&](QObject* o, const Key& key, bool checked) {
            const auto found = kept_.find(key);
            if (found == kept_.end() || found->second == checked) {
                return;
            }
            auto* radio = qobject_cast<QRadioButton*>(o);
            if (radio && radio->autoExclusive()) {
                if (found->second) {
                    select.push_back(radio);
                }
            } else {
                rest.emplace_back(o, found->second);
            }
        });
        for (QRadioButton* radio : select) {
            radio->setChecked(true);
        }
        for (const auto& [o, checked] : rest) {
            if (auto* button = qobject_cast<QAbstractButton*>(o)) {
                button->setChecked(checked);
            } else if (auto* action = qobject_cast<QAction*>(o)) {
                action->setChecked(checked);
            }
        }
        return !select.empty() || !rest.empty();
    }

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
