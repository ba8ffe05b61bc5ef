// The words check of the sweeps over every window: a tolerance side's caption or label names
// what the figure beside it holds. A label of a side ("Upper ...", "Lower ...") that says
// "Limit" stands beside an absolute limit (10.001), one that says "Tolerance" without "Limit"
// beside an offset from the nominal (0.001, -0.001, +0.001). The figures are judged only where
// they are the analysis's own limits or offsets (an analysis whose limits and offsets cannot be
// mistaken for each other); other figures beside such labels are none of the check's business.
// Labels are paired with figures as a reader pairs them: in one text; in a window, the nearest
// figure to the right in the label's row or under it in its column; on a plot, the texts
// centred on one marker; in a report, a table row's caption with its figures and a column's
// heading with the figures under it; in the data summary, a line's label with its value.
#pragma once

#include "RecordingSurface.h"

#include "frame/plain/NumberFormat.h"
#include "reports/core/ReportDocument.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vx::test {

// The analysis's figures: its absolute limits and its offsets from the nominal.
struct ReferenceFigures {
    std::vector<double> limits;
    std::vector<double> offsets; // without sign
};

enum class FigureKind { Other, Limit, Offset };

// A label beside a figure: where it was found, the label and the figure's text.
struct Beside {
    std::string where;
    std::string label;
    std::string figure;
};

namespace words {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The figures of a text in the run's separators ("-0,001 V" on a comma desktop), as texts.
inline std::vector<std::string> FigureTexts(const std::string& text) {
    static const QRegularExpression figure(QStringLiteral("[+\\-\\x{2212}]?[0-9]+(?:[.,][0-9]+)*"));
    std::vector<std::string> out;
    for (auto it = figure.globalMatch(Q(text)); it.hasNext();) {
        out.push_back(it.next().captured().toStdString());
    }
    return out;
}

// The value of a figure text in the run's separators; NaN when it is none.
inline double FigureValue(const std::string& figure) {
    const NumberSeparators seps = LocaleSeparators();
    std::string plain;
    for (const char c : QString(Q(figure)).replace(QChar(0x2212), QLatin1Char('-')).toStdString()) {
        if (c == seps.thousands) {
            continue;
        }
        plain += c == seps.decimal ? '.' : c;
    }
    bool ok = false; // read in the C locale: the process's own may take a comma for the point
    const double value = QLocale::c().toDouble(Q(plain), &ok);
    return ok ? value : std::nan("");
}

inline bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

inline bool NamesSide(const std::string& label) {
    static const QRegularExpression side(QStringLiteral("\\b(Upper|Lower)\\b"));
    return side.match(Q(label)).hasMatch();
}

inline bool SaysLimit(const std::string& label) {
    static const QRegularExpression limit(QStringLiteral("\\bLimits?\\b"));
    return limit.match(Q(label)).hasMatch();
}

// "Tolerance" as a word of its own ("% In-Tolerance" is no tolerance side).
inline bool SaysTolerance(const std::string& label) {
    static const QRegularExpression tolerance(QStringLiteral("(?<![-\\w])Tolerances?\\b"));
    return tolerance.match(Q(label)).hasMatch();
}

} // namespace words

inline FigureKind KindOf(double value, const ReferenceFigures& refs) {
    for (const double limit : refs.limits) {
        if (words::Near(value, limit)) {
            return FigureKind::Limit;
        }
    }
    for (const double offset : refs.offsets) {
        if (words::Near(std::fabs(value), offset)) {
            return FigureKind::Offset;
        }
    }
    return FigureKind::Other;
}

// What is wrong with a label beside a figure: empty when the label names no side, the figure is
// none of the analysis's limits and offsets, or the label names what the figure holds.
inline std::string WordFault(const std::string& label, const std::string& figure,
                             const ReferenceFigures& refs) {
    if (!words::NamesSide(label)) {
        return "";
    }
    const FigureKind kind = KindOf(words::FigureValue(figure), refs);
    if (words::SaysLimit(label) && kind == FigureKind::Offset) {
        return "\"" + label + "\" beside the offset " + figure;
    }
    if (!words::SaysLimit(label) && words::SaysTolerance(label) && kind == FigureKind::Limit) {
        return "\"" + label + "\" beside the absolute limit " + figure;
    }
    return "";
}

// The faults of the pairs, one line each.
inline std::string WordFaults(const std::vector<Beside>& pairs, const ReferenceFigures& refs) {
    std::string faults;
    for (const Beside& b : pairs) {
        const std::string fault = WordFault(b.label, b.figure, refs);
        if (!fault.empty()) {
            faults += "\n  " + b.where + ": " + fault;
        }
    }
    return faults;
}

// A text that holds its own label and figures ("Upper Tolerance Limit: 10.001 V").
inline void PairWithin(const std::string& where, const std::string& text,
                       std::vector<Beside>& out) {
    for (const std::string& figure : words::FigureTexts(text)) {
        out.push_back({where, text, figure});
    }
}

// ---------------------------------------------------------------- windows

namespace words {

struct Placed {
    QRect rect;
    std::string text;
    std::string name;
};

inline std::string ShownText(QWidget* c) {
    if (auto* label = qobject_cast<QLabel*>(c)) {
        return label->text().toStdString();
    }
    if (auto* box = qobject_cast<QLineEdit*>(c)) {
        return box->text().toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(c)) {
        return button->text().toStdString();
    }
    return "";
}

// The nearest of the figures to the right of the label in its row, or under it in its column.
inline const Placed* NearestFigure(const Placed& label, const std::vector<Placed>& figures) {
    const Placed* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const Placed& f : figures) {
        const QPoint c = f.rect.center();
        int gap = std::numeric_limits<int>::min(); // neither right of nor under the label
        if (c.y() >= label.rect.top() && c.y() <= label.rect.bottom() &&
            f.rect.left() >= label.rect.right() - 2) {
            gap = f.rect.left() - label.rect.right();
        } else if (c.x() >= label.rect.left() && c.x() <= label.rect.right() &&
                   f.rect.top() >= label.rect.bottom() - 2) {
            gap = f.rect.top() - label.rect.bottom();
        }
        if (gap >= -2 && gap < bestGap) {
            best = &f;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace words

// The side labels of a window (labels, panels and buttons the user sees) with the figures
// beside them.
inline std::vector<Beside> WindowPairs(QWidget* w, const std::string& view) {
    std::vector<words::Placed> labels;
    std::vector<words::Placed> figures;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || !c->isVisibleTo(w)) {
            continue;
        }
        const std::string text = words::ShownText(c);
        if (text.empty()) {
            continue;
        }
        const words::Placed placed{QRect(c->mapTo(w, QPoint(0, 0)), c->size()), text,
                                   view + c->objectName().toStdString()};
        const bool hasFigure = !words::FigureTexts(text).empty();
        if (hasFigure && !qobject_cast<QAbstractButton*>(c)) {
            figures.push_back(placed);
        }
        if (words::NamesSide(text) && !qobject_cast<QLineEdit*>(c)) {
            labels.push_back(placed);
        }
    }
    std::vector<Beside> out;
    for (const words::Placed& label : labels) {
        if (!words::FigureTexts(label.text).empty()) {
            PairWithin(label.name, label.text, out);
        } else if (const words::Placed* f = words::NearestFigure(label, figures)) {
            for (const std::string& figure : words::FigureTexts(f->text)) {
                out.push_back({label.name + " / " + f->name, label.text, figure});
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- plots

// The texts a plot drew that stand centred on one marker, a side's words with its figure
// ("Lower" / "Limit" / "9.999").
inline std::vector<Beside> PlotPairs(RecordingSurface& surface, const std::string& where) {
    std::vector<float> centres;
    for (const SurfaceText& t : surface.texts) {
        surface.SetFontSize(t.size);
        centres.push_back(t.x + surface.TextWidth(t.text) / 2);
    }
    const float eps = std::fabs(surface.scaleX2 - surface.scaleX1) * 1e-4f;
    std::vector<Beside> out;
    for (std::size_t i = 0; i < surface.texts.size(); ++i) {
        const std::string& side = surface.texts[i].text;
        if (side != "Upper" && side != "Lower") {
            continue;
        }
        std::string label;
        std::vector<std::string> figures;
        for (std::size_t j = 0; j < surface.texts.size(); ++j) {
            if (std::fabs(centres[j] - centres[i]) > eps) {
                continue;
            }
            const std::string& text = surface.texts[j].text;
            if (words::FigureTexts(text).empty()) {
                label += (label.empty() ? "" : " ") + text;
            } else {
                figures.push_back(text);
            }
        }
        for (const std::string& text : figures) {
            for (const std::string& figure : words::FigureTexts(text)) {
                out.push_back({where, label, figure});
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- reports

namespace words {

inline bool AnyFigure(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            if (!FigureTexts(cell).empty()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace words

// A report's texts with their figures, its table rows' captions with the row's figures, and a
// heading table's columns (a table of words alone) with the figures under them in the next table.
inline std::vector<Beside> ReportPairs(const std::vector<ReportOperation>& operations) {
    std::vector<Beside> out;
    std::vector<std::string> headings;
    for (const ReportOperation& op : operations) {
        if (op.op == ReportOp::Text || op.op == ReportOp::Paragraph) {
            PairWithin("report text", op.text, out);
        }
        if (!op.table) {
            continue;
        }
        const auto& rows = op.table->rows;
        if (!words::AnyFigure(rows)) {
            headings.assign(op.table->columns.size(), "");
            for (const auto& row : rows) {
                for (std::size_t c = 0; c < row.size() && c < headings.size(); ++c) {
                    headings[c] += (headings[c].empty() ? "" : " ") + row[c];
                }
            }
            continue;
        }
        for (const auto& row : rows) {
            const std::string caption =
                !row.empty() && words::FigureTexts(row[0]).empty() ? row[0] : "";
            for (std::size_t c = 0; c < row.size(); ++c) {
                for (const std::string& figure : words::FigureTexts(row[c])) {
                    if (c > 0 && !caption.empty()) {
                        out.push_back({"report row", caption, figure});
                    }
                    if (c < headings.size()) {
                        out.push_back({"report column", headings[c], figure});
                    }
                }
            }
        }
        headings.clear();
    }
    return out;
}

// The data summary's lines: each label (the text before the first tab) with its value.
inline std::vector<Beside> SummaryPairs(const std::vector<std::string>& lines) {
    std::vector<Beside> out;
    for (const std::string& line : lines) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            PairWithin("data summary", line, out);
            continue;
        }
        for (const std::string& figure : words::FigureTexts(line.substr(tab + 1))) {
            out.push_back({"data summary", line.substr(0, tab), figure});
        }
    }
    return out;
}

} // namespace vx::test
