// Controls shared by the worksheet windows: named widgets, heading and value panels, entry
// boxes set in their panels, and the procedure text with its three markups (\H ... \h a
// heading, \B ... \b bold, \J ... \j a link) turned into rich text whose links carry their text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// An entry box (right-aligned) filling its sunken panel; the panel stays as high as the box's
// text needs, also when the box's font changes (a scaled screen).
QLineEdit* EntryBoxIn(QLabel* panel, const QString& name);
// The same for another control that a panel holds in its layout.
void HoldPanelHeightFor(QLabel* panel, QWidget* control);

// Holds the label at least as wide as the widest of the texts it may show, in its font of the
// moment (the screen scaling sets the fonts after building), so that none of them is cut.
void HoldWidthForTexts(QLabel* label, const QStringList& texts);

// A command that misses an entry says which and where: the message titled "Missing Data" with
// the exclamation icon, then the focus in the box that wants it (none: the focus stays).
void MissingData(const char* message, QWidget* focus);

// The procedure text as rich text: paragraphs kept, line breaks as breaks, headings and bold
// runs in bold, links as anchors.
QString ProcedureHtml(std::string_view markup);
// The text of a link clicked in ProcedureHtml's rich text.
QString ProcedureLinkText(const QUrl& link);

} // namespace vx
