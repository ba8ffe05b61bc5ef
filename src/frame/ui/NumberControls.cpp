#include "frame/ui/NumberControls.h"

#include "frame/plain/NumberText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

#include <optional>

namespace vx {

namespace {

std::optional<QString> ControlText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
        return spin->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        return rich->toPlainText();
    }
    if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
        const QTableWidgetItem* item = grid->currentItem();
        return item ? item->text() : QString();
    }
    return std::nullopt;
}

std::optional<QString> ControlCaption(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return group->title();
    }
    return std::nullopt;
}

std::optional<QString> TextOrCaption(const QWidget* control) {
    if (!control) {
        return std::nullopt;
    }
    if (auto text = ControlText(control)) {
        return text;
    }
    return ControlCaption(control);
}

} // namespace

double GetControlValue(const QWidget* control) {
    const std::optional<QString> text = TextOrCaption(control);
    return text ? ParseNumber(text->toStdString()) : 0.0;
}

void GetControlDecimals(const QWidget* control, int& count) {
    const std::optional<QString> text = TextOrCaption(control);
    if (text) {
        count = CountValueDecimals(text->toStdString());
    }
}

void ReformatControlText(QWidget* control) {
    const std::optional<QString> text = control ? ControlText(control) : std::nullopt;
    if (!text) {
        return;
    }
    const QString formatted = QString::fromStdString(
        FormatNumber(GetControlValue(control), FormatMaskFromText(text->toStdString())));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(formatted);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(formatted);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(formatted);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(formatted);
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        if (QTableWidgetItem* item = grid->currentItem()) {
            item->setText(formatted);
        }
    }
}

} // namespace vx
