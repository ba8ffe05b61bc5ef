// Controls shared by the worksheet windows: named widgets, heading and value panels, entry
// boxes set in their panels, and the procedure text with its three markups (\H ... \h a
// heading, \B ... \b bold, \J ... \j a link) turned into rich text whose links carry their text.
#pragma once

#include <QString>

#include <string_view>

class QLabel;
class QLineEdit;
class QUrl;
class QWidget;

namespace vx {

inline QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A label with its name and caption.
QLabel* CaptionLabel(const QString& name, const char* text);

template <class W> W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A raised heading panel with bold text.
QLabel* HeadingPanel(const QString& name, const QString& caption);
// A sunken panel whose caption the program sets.
QLabel* ValuePanel(const QString& name);
// An entry box (right-aligned) filling its sunken panel.
QLineEdit* EntryBoxIn(QLabel* panel, const QString& name);

// The procedure text as rich text: paragraphs kept, line breaks as breaks, headings and bold
// runs in bold, links as anchors.
QString ProcedureHtml(std::string_view markup);
// The text of a link clicked in ProcedureHtml's rich text.
QString ProcedureLinkText(const QUrl& link);

} // namespace vx
