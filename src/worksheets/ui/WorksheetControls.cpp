/*
 * Builds the labels, panels and entry boxes that worksheet windows share, keeps minimum sizes in
 * step with fonts, and turns procedure markup into rich text. EntryBoxIn gives a panel its layout
 * and box, then has HoldPanelHeightFor put an event filter on the box; HoldWidthForTexts puts one
 * on the label itself. Both filters measure once when made and again on a font or style change.
 * ProcedureHtml reads its markup in one pass.
 */
#include "worksheets/ui/WorksheetControls.h"

#include "engine/UiService.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace vx {

void MissingData(const char* message, QWidget* focus) {
    ui().messageBox(message, msg::Exclamation, "Missing Data");
    if (focus) {
        focus->setFocus();
    }
}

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
    // Measured once, in the font the panel has now; no filter follows later font changes here.
    panel->setMinimumWidth(
        panel->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000 mm")));
    return panel;
}

namespace {

// A size held for what a widget's font needs, again whenever the watched widget's font or
// style changes (the screen scaling sets the fonts after building).
class FontChangeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    virtual void update() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            update();
        }
        // The base returns false, so the watched widget still gets the event after the new size is
        // set.
        return QObject::eventFilter(watched, event);
    }
};

// A label's size hint knows only its text: the panel is held as high as its box needs.
class PanelHeightKeeper final : public FontChangeKeeper {
public:
    PanelHeightKeeper(QLabel* panel, QWidget* box)
        : FontChangeKeeper(box), panel_(panel), box_(box) {
        // The first measurement has to be made here: in the base constructor update() is still
        // pure virtual and the members are not yet set.
        update();
    }

private:
    void update() override {
        // The panel must already have its layout. With a box hint of 22, no top or bottom margin
        // and a frame width of 1, the minimum height is 22 + 0 + 2 = 24.
        const QMargins m = panel_->layout()->contentsMargins();
        const int frame = 2 * panel_->frameWidth();
        panel_->setMinimumHeight(box_->sizeHint().height() + m.top() + m.bottom() + frame);
    }

    QLabel* panel_;
    QWidget* box_;
};

class WidthForTextsKeeper final : public FontChangeKeeper {
public:
    WidthForTextsKeeper(QLabel* label, QStringList texts)
        : FontChangeKeeper(label), label_(label), texts_(std::move(texts)) {
        update();
    }

private:
    void update() override {
        const QFontMetrics metrics = label_->fontMetrics();
        int widest = 0;
        for (const QString& text : texts_) {
            // Some glyphs reach beyond their advance, so the larger of advance and bounding width
            // counts.
            widest = std::max(
                {widest, metrics.horizontalAdvance(text), metrics.boundingRect(text).width()});
        }
        // The frame, the margins and the indents a label draws its text inside, and a pixel
        // of rounding each side.
        const QMargins m = label_->contentsMargins();
        // An unset indent is negative, so the width of an 'x' is the least taken. With frame width
        // 1, no margins and an 'x' of 6 pixels: 2 * (1 + 0 + 1) + 2 * 6 = 16.
        const int inset =
            2 * (label_->frameWidth() + label_->margin() + 1) + m.left() + m.right() +
            2 * std::max(label_->indent(), metrics.horizontalAdvance(QLatin1Char('x')));
        label_->setMinimumWidth(widest + inset);
    }

    QLabel* label_;
    QStringList texts_;
};

} // namespace

void HoldWidthForTexts(QLabel* label, const QStringList& texts) {
    // The label is the keeper's parent and deletes it.
    label->installEventFilter(new WidthForTextsKeeper(label, texts));
}

QLineEdit* EntryBoxIn(QLabel* panel, const QString& name) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    auto* box = Named(new QLineEdit(panel), name);
    box->setAlignment(Qt::AlignRight);
    layout->addWidget(box);
    // Comes after the layout is set, since the keeper reads the panel's margins from it.
    HoldPanelHeightFor(panel, box);
    return box;
}

void HoldPanelHeightFor(QLabel* panel, QWidget* control) {
    control->installEventFilter(new PanelHeightKeeper(panel, control));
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
                // Both arguments go in with one arg call: in a chained second call, an encoded
                // "%20" in the link would be taken for a place marker.
                html += QStringLiteral("<a href=\"link:%1\">%2</a>")
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(link)),
                                 link.toHtmlEscaped());
                continue;
            default:
                // Not a markup code: step back so the backslash is output as text and the next
                // character is read afresh, perhaps as the start of a real code.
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
            // HTML collapses runs of spaces. Three in a row become space, &nbsp;, space, because
            // the third follows ";" and not a space.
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
