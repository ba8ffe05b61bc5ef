#include "frame/ui/NumberControls.h"

#include "frame/plain/NumberFormat.h"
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
#include <QVariant>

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

constexpr const char* kFigureValue = "vxShownFigureValue";
constexpr const char* kFigureText = "vxShownFigureText";
constexpr const char* kFigureEdited = "vxShownFigureEdited"; // the user edited the text since
constexpr const char* kFigureWatched = "vxShownFigureWatched";

void WriteControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
}

} // namespace

void ShowFigure(QWidget* control, double value, const QString& text) {
    if (!control) {
        return;
    }
    WriteControlText(control, text);
    KeepFigure(control, value);
}

void ShowFormattedFigure(QWidget* control, double value, std::string_view mask) {
    ShowFigure(control, value, QString::fromStdString(FormatNumber(value, mask)));
}

void KeepFigure(QWidget* control, double value) {
    if (!control) {
        return;
    }
    const std::optional<QString> text = TextOrCaption(control);
    control->setProperty(kFigureValue, value);
    control->setProperty(kFigureText, text.value_or(QString()));
    control->setProperty(kFigureEdited, false);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit && !edit->property(kFigureWatched).toBool()) {
        edit->setProperty(kFigureWatched, true);
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [edit] { edit->setProperty(kFigureEdited, true); });
    }
}

void RestoreShownFigure(QWidget* control) {
    if (control && control->property(kFigureValue).isValid()) {
        const std::optional<QString> text = TextOrCaption(control);
        if (text && *text == control->property(kFigureText).toString()) {
            control->setProperty(kFigureEdited, false);
        }
    }
}

std::optional<double> ShownFigure(const QWidget* control) {
    if (!control) {
        return std::nullopt;
    }
    const QVariant value = control->property(kFigureValue);
    if (!value.isValid() || control->property(kFigureEdited).toBool()) {
        return std::nullopt;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control); edit && edit->isModified()) {
        return std::nullopt;
    }
    const std::optional<QString> text = TextOrCaption(control);
    if (!text || *text != control->property(kFigureText).toString()) {
        return std::nullopt;
    }
    return value.toDouble();
}

double GetControlValue(const QWidget* control) {
    if (const std::optional<double> figure = ShownFigure(control)) {
        return *figure;
    }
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
    if (!text || ShownFigure(control)) {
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
