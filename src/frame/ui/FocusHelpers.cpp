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
#include <QPointer>
#include <QShortcutEvent>
#include <QTextEdit>

#include <utility>

namespace vx {

namespace {

// The key filter of LetAccessKeysPassDisabledItems.
class DisabledItemKeyFilter final : public QObject {
public:
    explicit DisabledItemKeyFilter(QMenu* menu) : QObject(menu) {
        // Each opening of the menu starts the turns afresh.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] { turnKey_ = QChar(); });
    }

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
            turnKey_ = QChar();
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
        if (enabled.isEmpty() || (!disabledShares && enabled.size() == 1)) {
            turnKey_ = QChar();
            return false;
        }
        // The first press of a shared key highlights the first item that has it (also when the
        // opening highlighted that item already); each further press the next, wrapping round.
        const qsizetype current = turnKey_ == letter ? enabled.indexOf(menu->activeAction()) : -1;
        turnKey_ = letter;
        menu->setActiveAction(enabled.value(current + 1, enabled.first()));
        if (enabled.size() == 1) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
        return true;
    }

private:
    QChar turnKey_; // the shared key whose items the presses are going through
};

// The key filter of HighlightSharedAccessKeysInTurn, installed on the application so that it
// sees the shortcut check before the bar's own access keys act.
class SharedAccessKeyFilter final : public QObject {
public:
    SharedAccessKeyFilter(QWidget* window, QMenuBar* bar)
        : QObject(window), window_(window), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return keyEvent(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
            if (highlighted_) {
                clear(!highlighted_->menu());
            }
            return false;
        case QEvent::WindowDeactivate:
            if (watched == window_ && highlighted_ && !QApplication::activePopupWidget()) {
                clear(true);
            }
            return false;
        default:
            return false;
        }
    }

private:
    // The enabled, visible top-level items of the bar whose access key is the key pressed.
    QList<QAction*> holders(int key) const {
        QList<QAction*> found;
        for (QAction* action : bar_->actions()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            if (!action->isSeparator() && action->isVisible() && action->isEnabled() &&
                !mnemonic.isEmpty() && mnemonic[0].key() == key) {
                found.append(action);
            }
        }
        return found;
    }

    // True when the event is for this window: a control of it while it is the active window,
    // or the open drop-down of the highlighted item.
    bool forThisWindow(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return highlighted_ && highlighted_->menu() == popup &&
                   (widget == popup || popup->isAncestorOf(widget));
        }
        return QApplication::activeWindow() == window_ && widget->window() == window_;
    }

    bool keyEvent(QObject* watched, QKeyEvent* key) {
        if (!forThisWindow(watched)) {
            return false;
        }
        const int code = key->key();
        if (code == Qt::Key_Alt && highlighted_ && highlighted_->menu()) {
            key->accept(); // the drop-down would close on Alt, ending the turn
            return true;
        }
        if (code == Qt::Key_Alt || code == Qt::Key_Shift || code == Qt::Key_Control ||
            code == Qt::Key_Meta || code == Qt::Key_AltGr || code == 0 || code == Qt::Key_unknown) {
            return false; // a modifier on its own changes nothing
        }
        const Qt::KeyboardModifiers mods =
            key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const bool press = key->type() == QEvent::KeyPress;
        if (mods == Qt::AltModifier) {
            const QList<QAction*> sharers = holders(code);
            if (sharers.size() > 1) {
                key->accept();
                if (press) {
                    const qsizetype current = sharers.indexOf(highlighted_.data());
                    highlight(sharers.value(current + 1, sharers.first()));
                }
                return true;
            }
        }
        if (!highlighted_) {
            return false;
        }
        const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
        if (mods == Qt::NoModifier && (enter || code == Qt::Key_Escape)) {
            key->accept();
            if (press) {
                QAction* chosen = highlighted_;
                if (!enter) {
                    clear(true);
                } else if (QMenu* menu = chosen->menu()) {
                    highlighted_ = nullptr; // the open drop-down takes the keys from here
                    for (QAction* item : menu->actions()) {
                        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                            menu->setActiveAction(item);
                            break;
                        }
                    }
                } else {
                    clear(true);
                    chosen->trigger();
                }
            }
            return true;
        }
        // Any other key goes on as usual; in an open drop-down it is the menu's own key.
        clear(!highlighted_->menu());
        return false;
    }

    void highlight(QAction* item) {
        highlighted_ = item;
        // A command is highlighted on the bar; a menu shows its drop-down (the highlight
        // alone is not public), with none of its items active.
        bar_->setActiveAction(item);
    }

    // Forgets the highlighted item; with reset, also returns the bar to its resting state
    // (closed drop-down, nothing highlighted, no drop-down opening on hover).
    void clear(bool reset) {
        highlighted_ = nullptr;
        if (reset && bar_) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar_, &escape);
        }
    }

    QWidget* window_;
    QPointer<QMenuBar> bar_;
    QPointer<QAction> highlighted_;
};

// The bar's key filter of GiveMenuCommandsKeyPriority: the bar keeps the access keys of its
// disabled commands, so a key whose commands are all off or hidden goes to the control that
// shares it, as that control's own key would.
class DisabledCommandKeyFilter final : public QObject {
public:
    explicit DisabledCommandKeyFilter(QMenuBar* bar) : QObject(bar), bar_(bar) {}

    void add(const QKeySequence& key, QAbstractButton* control) {
        controls_.append({key, control});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != bar_ || event->type() != QEvent::Shortcut) {
            return false;
        }
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (const QAction* action : bar_->actions()) {
            if (!action->menu() && action->isEnabled() && action->isVisible() &&
                QKeySequence::mnemonic(action->text()) == key) {
                return false; // a command runs
            }
        }
        for (const auto& [controlKey, control] : controls_) {
            if (controlKey == key && control && control->isVisible() && control->isEnabled()) {
                control->setFocus(Qt::ShortcutFocusReason);
                control->animateClick();
                return true;
            }
        }
        return false;
    }

private:
    QMenuBar* bar_;
    QList<std::pair<QKeySequence, QPointer<QAbstractButton>>> controls_;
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

void GiveMenuCommandsKeyPriority(QWidget* window, QMenuBar* bar) {
    if (!window || !bar) {
        return;
    }
    QList<QKeySequence> commandKeys;
    for (const QAction* action : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (!action->menu() && !key.isEmpty()) {
            commandKeys.append(key);
        }
    }
    auto* filter = new DisabledCommandKeyFilter(bar);
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(control->text());
        if (commandKeys.contains(key)) {
            control->setShortcut(QKeySequence()); // the caption keeps its underlined letter
            filter->add(key, control);
        }
    }
    bar->installEventFilter(filter);
}

void LetAccessKeysPassDisabledItems(QMenu* menu) {
    if (menu) {
        menu->installEventFilter(new DisabledItemKeyFilter(menu));
    }
}

void HighlightSharedAccessKeysInTurn(QWidget* window, QMenuBar* bar) {
    if (window && bar) {
        qApp->installEventFilter(new SharedAccessKeyFilter(window, bar));
    }
}

} // namespace vx
