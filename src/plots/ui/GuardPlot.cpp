// GuardPlot: titles, keys, the options, the sweep and the chart.
#include "plots/ui/GuardPlot.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/core/QtText.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/PrinterChooser.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/WindowInstance.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

bool IsPctSweep(const std::string& variable) {
    return variable == "SUPctInTol" || variable == "MTEPctInTol";
}

bool Blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

// The progress panel as the sweep drives it.
class PanelProgress final : public RiskSweepProgress {
public:
    explicit PanelProgress(GuardPlot& window) : window_(window) {}
    void advance(double percent) override {
        value_ += percent;
        window_.MessageBox1->setValue(static_cast<int>(std::lround(value_)));
    }
    void yield() override { ui().yieldEvents(); }
    bool cancelRequested() override { return window_.StopRequested(); }

private:
    GuardPlot& window_;
    double value_ = 0;
};

// Colour indexes 9 and 4: blue and red.
QColor ChartColor(int colorIndex) {
    return colorIndex == 9 ? QColor(0, 0, 255) : QColor(220, 0, 0);
}

Qt::PenStyle PenStyle(RiskLinePattern pattern) {
    switch (pattern) {
    case RiskLinePattern::Dash:
        return Qt::DashLine;
    case RiskLinePattern::Dot:
        return Qt::DotLine;
    case RiskLinePattern::Solid:
        break;
    }
    return Qt::SolidLine;
}

QFont ChartFont(double points, bool italic) {
    QFont font(ArialFontFamily());
    font.setPointSizeF(points);
    font.setItalic(italic);
    return font;
}

// An axis with the label format given ("%.4g" for the swept values, fixed decimals for the
// risks' round numbers).
QValueAxis* Axis(double min, double max, int ticks, const QString& format,
                 const std::string& title) {
    auto* axis = new QValueAxis;
    axis->setRange(min, max);
    axis->setTickCount(ticks);
    axis->setLabelFormat(format);
    axis->setLabelsFont(ChartFont(8, false));
    axis->setTitleFont(ChartFont(9, true));
    axis->setTitleText(qs(title).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    return axis;
}

// The numbers of the axes in the program's separators (those of every other figure and of Copy
// Data): the C form on a point desktop, else a locale whose decimal separator is the program's;
// no grouping, as the plotted figures are written.
QLocale ChartNumberLocale(char decimal) {
    QLocale locale = QLocale::c();
    if (decimal != '.') {
        locale = QLocale();
        if (locale.decimalPoint() != QString(QLatin1Char(decimal))) {
            locale = QLocale(QLocale::German, QLocale::Germany);
        }
    }
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

GuardPlot::~GuardPlot() {
    ReleaseWindowInstance(this);
}

void GuardPlot::setTitles() {
    const AnalysisState& s = state();
    titles_ = RiskPlotTitlesFor(s.RiskPlotVariable, s.MTESpecMode);
    setWindowTitle(qs("Risk vs. " + titles_.shortTitle));
    pnl_Header->setText(qs("Plot Decision Risk vs. " + titles_.longTitle));
    pnl_PlotPointsHdr->setText(qs("  Plot " + titles_.pointsTitle));
    Opt_FalseAccept->setText(qs("False Accept Risk" + ConventionSuffix(s.FalseAcceptConvention)));
    if (s.RiskPlotVariable == "SUPctInTol" || s.RiskPlotVariable == "MTEPctInTol") {
        ProcessUncertaintyText = LoadProcessUncertaintyText(s);
    }
}

void GuardPlot::SetOutputCommandsEnabled(bool enabled) {
    for (QAction* a : {mnu_CopyData, mnu_CopyGraph, mnu_PrintGraph}) {
        a->setEnabled(enabled);
    }
}

void GuardPlot::SetProcessUncertaintyCaption(const std::string& text) {
    processCaption_ = text;
    QString shown = qs(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pnl_ProcessUncertainty->setText(shown.trimmed());
}

RiskCurveChoice GuardPlot::CurveChoice() const {
    if (Opt_Both->isChecked()) {
        return RiskCurveChoice::Both;
    }
    return Opt_FalseAccept->isChecked() ? RiskCurveChoice::FalseAccept
                                        : RiskCurveChoice::FalseReject;
}

// ------------------------------------------------------------------------------- closing

void GuardPlot::Unload() {
    unloading_ = true;
    if (WindowInstance<GuardPlot>() == this) {
        UnloadWindowInstance<GuardPlot>();
    } else {
        hide();
        deleteLater();
    }
}

void GuardPlot::mnu_Exit_Click() {
    if (sweepRunning_) {
        // The sweep stops at its next yield; the window goes once it has returned.
        closeAfterSweep_ = true;
        PlotCancelRequested = true;
        return;
    }
    Unload();
}

// The close box runs Close, which takes nothing typed: it asks the one gate once, as the
// window's Cancel.
void GuardPlot::closeEvent(QCloseEvent* event) {
    if (!unloading_ && (!event->spontaneous() || CommandMayRun(this, "mnu_Exit", true))) {
        mnu_Exit_Click();
    }
    if (unloading_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void GuardPlot::reject() {}

void GuardPlot::mnu_Help_Click() {
    ShowHelpTopic(GuardPlotHelpContext(state().RiskPlotVariable));
}

// ------------------------------------------------------------------------------- keys

bool GuardPlot::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Entered, not come back to from help, a message or a menu: the text is selected and a range
    // box keeps what it held.
    const bool entered =
        box && event->type() == QEvent::FocusIn &&
        entry::selectTextOnEntry(entered_, box, static_cast<QFocusEvent*>(event)->reason());
    if (box != LowerLimitBox && box != UpperLimitBox) {
        return QDialog::eventFilter(watched, event);
    }
    if (entered) {
        SavedLimitText = box->text().toStdString();
        savedLimitFigure_ = ShownFigure(box);
        savedLimitUsers_ = TextIsUsers(box);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            LimitBoxKeyDown(box, key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GuardPlot::LimitBoxKeyDown(QLineEdit* box, int key) {
    if (key == Qt::Key_Escape) {
        PutBackSavedLimit(box);
        return;
    }
    if (!Blank(LowerLimitBox) && !Blank(UpperLimitBox)) {
        PressPlotGraph();
    } else if (box == LowerLimitBox) {
        UpperLimitBox->setFocus();
    }
}

// The text a range box had when a range box took the focus, put back with what it stood for: the
// figure the program showed there (a From moved by a sweep), or the number the user had typed.
void GuardPlot::PutBackSavedLimit(QLineEdit* box) {
    box->setText(qs(SavedLimitText));
    if (savedLimitFigure_) {
        KeepFigure(box, *savedLimitFigure_);
    } else if (savedLimitUsers_) {
        box->setModified(true);
    }
}

void GuardPlot::PressPlotGraph() {
    CmdPlotGraph->click();
}

// ------------------------------------------------------------------------------- options

void GuardPlot::Opt_Click(RiskCurveChoice option) {
    const int prefix = option == RiskCurveChoice::Both          ? 0
                       : option == RiskCurveChoice::FalseAccept ? 1
                                                                : 2;
    pnl_Header->setText(qs(RiskHeaderPrefix(prefix) + titles_.suffix));
    Chk3D_ThickLines->setEnabled(option == RiskCurveChoice::Both);
    chart_->removeAllSeries();
    DrawRiskGraph();
}

// The curve plotted no longer shows what the box asks for: it is plotted again, over the range
// the boxes hold. With a range box still empty there is no curve to plot again (no range to
// check either, so nothing is said about it).
void GuardPlot::chk_IncludeGuardbands_Click() {
    if (loading_) {
        return;
    }
    SetOutputCommandsEnabled(false);
    if (!Blank(LowerLimitBox) && !Blank(UpperLimitBox)) {
        PressPlotGraph();
    }
}

void GuardPlot::chk_IncludeMTESigma_Click() {
    if (loading_) {
        return;
    }
    if (state().RiskPlotVariable == "SUPctInTol") {
        ProcessUncertaintyText =
            FormatProcessUncertainty(state(), chk_IncludeMTESigma->isChecked());
        SetProcessUncertaintyCaption(ProcessUncertaintyText);
    }
    chk_IncludeGuardbands_Click();
}

void GuardPlot::Chk3D_ThickLines_Click() {
    DrawRiskGraph();
}

void GuardPlot::CmdCancelPlot_Click() {
    PlotCancelRequested = true;
}

// ------------------------------------------------------------------------------- sweep

bool GuardPlot::ValidatePctInTol(QLineEdit* box) {
    if (const std::optional<RangeMessage> m = PctInTolTooHigh(GetControlValue(box))) {
        MsgBox(m->text, m->style, m->title);
        PutBackSavedLimit(box);
        box->setFocus();
        return false;
    }
    return true;
}

void GuardPlot::CmdPlotGraph_Click() {
    // One sweep at a time: a click while one runs (from a yield) is ignored.
    if (sweepRunning_) {
        return;
    }
    sweepRunning_ = true;
    RunSweep();
    sweepRunning_ = false;
    if (closeAfterSweep_) {
        Unload();
    }
}

void GuardPlot::RunSweep() {
    AnalysisState& s = state();
    const std::string variable = s.RiskPlotVariable;
    // A text typed but not left (Enter in a range box) is read as strictly as a left one.
    for (QLineEdit* box : {LowerLimitBox, UpperLimitBox, txt_SUPctInTol, txt_MTEPctInTol}) {
        if (!TypedNumberAccepted(box, kNotANumberTitle)) {
            return;
        }
    }
    if (IsPctSweep(variable)) {
        if (!ValidatePctInTol(LowerLimitBox) || !ValidatePctInTol(UpperLimitBox)) {
            return;
        }
    }
    RiskSweepRequest request;
    request.variable = variable;
    request.lower = GetControlValue(LowerLimitBox);
    request.upper = GetControlValue(UpperLimitBox);
    if (const std::optional<RangeMessage> m =
            CheckSweepRange(variable, request.lower, request.upper)) {
        MsgBox(m->text, m->style, m->title);
        ui().setBusy(false);
        return;
    }
    if (closeAfterSweep_) {
        return;
    }
    // Everything the sweep reads of the window, before the pass that paints the progress panel.
    request.includeGuardbands = chk_IncludeGuardbands->isChecked();
    request.includeMTESigma = chk_IncludeMTESigma->isChecked();
    request.showPct = optShowPct->isChecked();
    request.suPctInTol = GetControlValue(txt_SUPctInTol);
    request.mtePctInTol = GetControlValue(txt_MTEPctInTol);
    s.RiskPlotPointCount = 0;
    s.RiskPlotLowerText.clear();
    s.RiskPlotUpperText.clear();
    Graph1->hide();

    // The progress panel, centred over the window's chart.
    MessagePanel->move((width() - MessagePanel->width()) / 2,
                       Graph1->parentWidget()->geometry().center().y() -
                           MessagePanel->height() / 2);
    MessagePanel->raise();
    MessagePanel->show();
    ui().yieldEvents();
    MessageBox1->setValue(0);
    PlotCancelRequested = false;
    CmdCancelPlot->setFocus();

    if (variable == "SUPctInTol") {
        ProcessUncertaintyText = FormatProcessUncertainty(s, request.includeMTESigma);
        SetProcessUncertaintyCaption(ProcessUncertaintyText);
    } else if (variable == "MTEPctInTol") {
        SetProcessUncertaintyCaption(ProcessUncertaintyText);
    }
    PanelProgress progress(*this);
    FinishSweep(SweepRiskCurve(s, request, progress));
}

void GuardPlot::FinishSweep(const RiskSweepResult& result) {
    MessagePanel->hide();
    ui().setBusy(false);
    if (result.end != SweepEnd::Complete) {
        return; // cancelled or failed: nothing drawn, nothing stored
    }
    if (result.count == 0) {
        MsgBox("No Data to Plot.", msg::Information, "No Data");
        return;
    }
    if (result.dropped) {
        MsgBox(kPointsDroppedText, msg::Information, kPointsDroppedTitle);
    }
    // From as swept, with the decimals typed; the next sweep and the chart take the figure, not
    // the number its text reads as.
    const std::string typed = LowerLimitBox->text().toStdString();
    ShowFigure(LowerLimitBox, result.lower,
               qs(SweptLowerText(typed, result.lower, result.dropped)));
    pointsKept_ = result.count;
    NumberPointsBox->setText(QString::number(result.count));
    SetOutputCommandsEnabled(true);
    StoreRiskCurve(state(), result, LowerLimitBox->text().toStdString(),
                   UpperLimitBox->text().toStdString());
    DrawRiskGraph();
}

// ------------------------------------------------------------------------------- chart

void GuardPlot::DrawRiskGraph() {
    RiskChartInputs in;
    in.pointCount = pointsKept_;
    in.lower = GetControlValue(LowerLimitBox);
    in.upper = GetControlValue(UpperLimitBox);
    in.choice = CurveChoice();
    in.thickLines = Chk3D_ThickLines->isChecked();
    in.bottomTitle = titles_.longTitle;
    if (const std::optional<RiskChartModel> model = BuildRiskChart(state(), in)) {
        ApplyChart(*model);
        Graph1->show();
    }
}

void GuardPlot::ApplyChart(const RiskChartModel& model) {
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    const QString xFormat =
        model.xDecimals < 0 ? QStringLiteral("%.4g") : QStringLiteral("%.%1f").arg(model.xDecimals);
    QValueAxis* x = Axis(model.xMin, model.xMax, model.tickCount, xFormat, model.bottomTitle);
    QValueAxis* y = Axis(model.yMin, model.yMax, model.yTickCount,
                         QStringLiteral("%.%1f").arg(model.yDecimals), model.leftTitle);
    chart_->setLocale(ChartNumberLocale(state().DecimalSeparator));
    chart_->setLocalizeNumbers(true);
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    for (const RiskChartSeries& curve : model.series) {
        auto* series = new QLineSeries;
        series->setName(qs(curve.legend));
        for (const auto& [px, py] : curve.points) {
            series->append(px, py);
        }
        QPen pen(ChartColor(curve.colorIndex));
        pen.setWidthF(model.thickLines ? 3.0 : 1.5);
        pen.setStyle(PenStyle(curve.pattern));
        series->setPen(pen);
        chart_->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart_->legend()->setVisible(model.showLegend);
    chart_->legend()->setFont(ChartFont(9, false));
}

// ------------------------------------------------------------------------------- output

void GuardPlot::mnu_CopyData_Click() {
    const AnalysisState& s = state();
    if (s.RiskPlotPointCount == 0) {
        return;
    }
    const std::string text = RiskPlotDataText(s, chk_IncludeMTESigma->isChecked(), processCaption_);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(qs(text));
}

void GuardPlot::mnu_CopyGraph_Click() {
    if (state().RiskPlotPointCount == 0) {
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(Graph1->grab().toImage());
}

void GuardPlot::mnu_PrintGraph_Click() {
    if (state().RiskPlotPointCount == 0) {
        return;
    }
    int copies = 1;
    if (!ChoosePrinter(copies)) {
        return;
    }
    QPrinter& printer = ProgramPrinter();
    // Inside the printer's margins, whatever an earlier job left; the layout is put back after
    // the painter has ended.
    const PrinterLayoutKeeper keeper;
    printer.setFullPage(false);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    // The plot's heading as the window shows it, centred at the top of each copy's page in the
    // heading's font, then the chart as shown, as wide as the page allows, under it.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QFont headingFont = pnl_Header->font();
    if (headingFont.pointSizeF() <= 0) { // a size in screen pixels: in points for the printer
        headingFont.setPointSizeF(headingFont.pixelSize() * 72.0 / std::max(1, logicalDpiY()));
    }
    const QString heading = pnl_Header->text();
    const double headingHeight =
        heading.isEmpty() ? 0.0 : 2 * QFontMetricsF(headingFont, &printer).height();
    const QRect source = Graph1->viewport()->rect();
    const double height = page.width() * source.height() / std::max(1, source.width());
    const QRectF target(0, headingHeight, page.width(),
                        std::min(height, page.height() - headingHeight));
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1) {
            printer.newPage();
        }
        if (!heading.isEmpty()) {
            painter.setFont(headingFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, page.width(), headingHeight), Qt::AlignCenter, heading);
        }
        Graph1->render(&painter, target, source, Qt::KeepAspectRatio);
    }
    painter.end();
}

// ------------------------------------------------------------------------------- instance

GuardPlot* GuardPlotIfLoaded() {
    return WindowInstance<GuardPlot>();
}

void ShowGuardPlot() {
    LoadWindowInstance<GuardPlot>()->exec();
}

void UnloadGuardPlot() {
    if (GuardPlot* window = GuardPlotIfLoaded()) {
        window->mnu_Exit_Click();
    }
}

} // namespace vx
