#include "frame/ui/FocusHelpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vx {

namespace {

// The key filter of LetAccessKeysPassDisabledItems.
class DisabledItemKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers others =
            key->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier);
        if (others != Qt::NoModifier || key->text().size() != 1) {
            return false;
        }
        const QChar letter = key->text().at(0).toUpper();
        QList<QAction*> enabled;
        bool disabledShares = false;
        for (QAction* action : menu->actions()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            if (action->isSeparator() || !action->isVisible() || mnemonic.isEmpty() ||
                mnemonic[0].key() != Qt::Key(letter.unicode())) {
                continue;
            }
            if (action->isEnabled()) {
                enabled.append(action);
            } else {
                disabledShares = true;
            }
        }
        if (!disabledShares || enabled.isEmpty()) {
            return false;
        }
        const qsizetype current = enabled.indexOf(menu->activeAction());
        menu->setActiveAction(enabled.value(current + 1, enabled.first()));
        if (enabled.size() == 1) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
        return true;
    }
};

} // namespace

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

void LetAccessKeysPassDisabledItems(QMenu* menu) {
    if (menu) {
        menu->installEventFilter(new DisabledItemKeyFilter(menu));
    }
}

} // namespace vx
