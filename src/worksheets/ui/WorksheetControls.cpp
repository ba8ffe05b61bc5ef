#include "worksheets/ui/WorksheetControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace vx {

QLabel* CaptionLabel(const QString& name, const char* text) {
    return Named(new QLabel(Utf8(text)), name);
}

QLabel* HeadingPanel(const QString& name, const QString& caption) {
    auto* label = Named(new QLabel(caption), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* ValuePanel(const QString& name) {
    auto* panel = Named(new QLabel, name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setMinimumWidth(
        panel->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000 mm")));
    return panel;
}

QLineEdit* EntryBoxIn(QLabel* panel, const QString& name) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* box = Named(new QLineEdit(panel), name);
    box->setAlignment(Qt::AlignRight);
    layout->addWidget(box);
    // A label's size hint knows only its text: make room for the box.
    panel->setMinimumHeight(box->sizeHint().height() + 4);
    return box;
}

QString ProcedureHtml(std::string_view markup) {
    QString html;
    QString link;
    bool inLink = false;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '\\' && i + 1 < markup.size()) {
            const char code = markup[++i];
            switch (code) {
            case 'H':
            case 'B':
                html += QStringLiteral("<b>");
                continue;
            case 'h':
            case 'b':
                html += QStringLiteral("</b>");
                continue;
            case 'J':
                inLink = true;
                link.clear();
                continue;
            case 'j':
                inLink = false;
                html += QStringLiteral("<a href=\"link:%1\">%2</a>")
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(link)),
                                 link.toHtmlEscaped());
                continue;
            default:
                --i;
                break;
            }
        }
        if (c == '\r') {
            continue;
        }
        if (inLink) {
            link += QLatin1Char(c);
        } else if (c == '\n') {
            html += QStringLiteral("<br>");
        } else if (c == ' ' &&
                   (html.endsWith(QLatin1Char(' ')) || html.endsWith(QStringLiteral("<br>")))) {
            html += QStringLiteral("&nbsp;");
        } else {
            html += QString(QLatin1Char(c)).toHtmlEscaped();
        }
    }
    return html;
}

QString ProcedureLinkText(const QUrl& link) {
    QString text = link.toString(QUrl::FullyDecoded);
    if (text.startsWith(QStringLiteral("link:"))) {
        text.remove(0, 5);
    }
    return text;
}

} // namespace vx
