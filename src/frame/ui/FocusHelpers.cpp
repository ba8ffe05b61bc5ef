#include "frame/ui/FocusHelpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vx {

void SelectActiveText() {
    QWidget* control = QApplication::focusWidget();
    if (!control) {
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll(); // also the editor of a grid cell
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->selectAll();
        }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        spin->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->selectAll();
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->selectAll();
    }
}

void SelectListItem(QWidget* list, const QString& text) {
    if (!list || text.isEmpty()) {
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i) == text) {
                combo->setCurrentIndex(i);
                return;
            }
        }
        if (combo->count() > 0) {
            combo->setCurrentIndex(0);
        }
    } else if (auto* box = qobject_cast<QListWidget*>(list)) {
        for (int i = 0; i < box->count(); ++i) {
            if (box->item(i)->text() == text) {
                box->setCurrentRow(i);
                return;
            }
        }
        if (box->count() > 0) {
            box->setCurrentRow(0);
        }
    }
}

void RefocusActiveControl(QWidget* window, QWidget* sink) {
    if (!window || !sink) {
        return;
    }
    QWidget* active = window->focusWidget();
    if (!active || active == window || !window->isAncestorOf(active)) {
        return;
    }
    sink->setFocus(Qt::OtherFocusReason);
    active->setFocus(Qt::OtherFocusReason);
}

void GiveMenuCommandsKeyPriority(QWidget* window, QMenuBar* bar) {
    QList<QKeySequence> commandKeys;
    for (const QAction* action : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (!action->menu() && !key.isEmpty()) {
            commandKeys.append(key);
        }
    }
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
        if (commandKeys.contains(QKeySequence::mnemonic(control->text()))) {
            control->setShortcut(QKeySequence()); // the caption keeps its underlined letter
        }
    }
}

} // namespace vx
