// What a window of the table (EveryWindow.h) shows as text, for the sweeps over every window: the
// texts of its boxes, labels, buttons, lists, grid cells and menus and its title, each with the
// control that shows it; and the check of a shown figure for binary noise (a run of 9s, or of 0s
// before a last digit, past the figure's own digits) and for more than fifteen significant digits.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QString>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {

// One text the window shows: where (the control's name and kind) and what.
struct ShownText {
    std::string where;
    std::string text;
};

namespace detail {

inline std::string Str(const QString& text) {
    return text.toStdString();
}

inline std::string NameOf(const QObject* o) {
    return std::string(o->metaObject()->className()) + " " + Str(o->objectName());
}

inline void MenuTexts(const QMenu* menu, const std::string& where, std::vector<ShownText>& out) {
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            continue;
        }
        out.push_back({where + " > " + Str(a->objectName()), Str(a->text())});
        if (a->menu()) {
            MenuTexts(a->menu(), where + " > " + Str(a->objectName()), out);
        }
    }
}

inline void GridTexts(const QTableWidget* grid, const std::string& where,
                      std::vector<ShownText>& out) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (const QTableWidgetItem* h = grid->horizontalHeaderItem(c)) {
            out.push_back({where + " header " + std::to_string(c), Str(h->text())});
        }
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (const QTableWidgetItem* item = grid->item(r, c)) {
                out.push_back({where + " (" + std::to_string(r) + ", " + std::to_string(c) + ")",
                               Str(item->text())});
            }
        }
    }
}

} // namespace detail

// Every text the window shows in its own controls (those of Qt's inner parts aside), with its
// title and, unless told otherwise, its menus. A control hidden from the user shows nothing.
inline std::vector<ShownText> ShownTexts(QWidget* w, bool withMenus = true) {
    using detail::NameOf;
    using detail::Str;
    std::vector<ShownText> out{{"title", Str(w->windowTitle())}};
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || !c->isVisibleTo(w)) {
            continue;
        }
        const std::string where = NameOf(c);
        if (auto* label = qobject_cast<QLabel*>(c)) {
            out.push_back({where, Str(label->text())});
        } else if (auto* box = qobject_cast<QLineEdit*>(c)) {
            out.push_back({where, Str(box->text())});
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            out.push_back({where, Str(button->text())});
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < list->count(); ++i) {
                out.push_back({where + " item " + std::to_string(i), Str(list->itemText(i))});
            }
            out.push_back({where + " shown", Str(list->currentText())});
        } else if (auto* grid = qobject_cast<QTableWidget*>(c)) {
            detail::GridTexts(grid, where, out);
        } else if (auto* items = qobject_cast<QListWidget*>(c)) {
            for (int i = 0; i < items->count(); ++i) {
                out.push_back({where + " item " + std::to_string(i), Str(items->item(i)->text())});
            }
        } else if (auto* rich = qobject_cast<QTextEdit*>(c)) {
            out.push_back({where, Str(rich->toPlainText())});
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) {
            out.push_back({where, Str(plain->toPlainText())});
        } else if (auto* bar = qobject_cast<QMenuBar*>(c); bar && withMenus) {
            for (const QAction* a : bar->actions()) {
                out.push_back({"menu " + Str(a->objectName()), Str(a->text())});
                if (a->menu()) {
                    detail::MenuTexts(a->menu(), "menu " + Str(a->objectName()), out);
                }
            }
        }
    }
    return out;
}

// What is wrong with the figures of a shown text: each figure (a run of digits with the point or
// comma between them, read on either desktop) that carries binary noise past its own digits (six
// or more 9s after its decimal separator, or six or more 0s after a significant digit there and
// before a further one) or more than fifteen significant digits; empty when none does.
inline std::string FigureFaults(const std::string& text) {
    static const QRegularExpression figure(QStringLiteral("[0-9]+(?:[.,][0-9]+)*"));
    static const QRegularExpression nines(QStringLiteral("9{6,}"));
    static const QRegularExpression zeros(QStringLiteral("0{6,}[1-9]"));
    static const QRegularExpression nonzero(QStringLiteral("[1-9]"));
    std::string faults;
    auto it = figure.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const QString token = it.next().captured();
        const qsizetype last =
            std::max(token.lastIndexOf(QLatin1Char('.')), token.lastIndexOf(QLatin1Char(',')));
        QString digits = token;
        digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
        const QString fraction = last < 0 ? QString() : token.mid(last + 1);
        bool noise = fraction.contains(nines);
        // A run of 0s before a last digit is noise where a significant digit comes before it.
        for (auto run = zeros.globalMatch(fraction); run.hasNext() && !noise;) {
            const qsizetype at = digits.size() - fraction.size() + run.next().capturedStart();
            noise = digits.left(at).contains(nonzero);
        }
        const qsizetype first = digits.indexOf(nonzero);
        const qsizetype significant = first < 0 ? 0 : digits.size() - first;
        if (noise || significant > 15) {
            faults +=
                (faults.empty() ? "\"" : ", \"") + detail::Str(token) + "\"" +
                (noise ? " (binary noise)" : "") +
                (significant > 15 ? " (" + std::to_string(significant) + " significant digits)"
                                  : "");
        }
    }
    return faults;
}

} // namespace vx::test
