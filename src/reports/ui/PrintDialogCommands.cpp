// The print set-up window's load, activation and paint steps, its control handlers and its
// commands.
#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/SettingsFile.h"
#include "frame/plain/FontFamilyName.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/PrinterPort.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "plots/plain/PlotWindowRules.h"
#include "reports/core/PrintDialogRules.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/RisksOnShow.h"
#include "reports/ui/PrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace vx {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

const char* const kSampleText = "AaBbCc 123 $&#";

std::string PrinterErrorText() {
    return JoinLines({"Veltrax cannot access your printer.",
                      "This usually means that you haven't selected",
                      "a printer from the Windows Control Panel."});
}

} // namespace

// ------------------------------------------------------------------------------ loading

void PrintDialog::Form_Load() {
    ui().setBusy(true);
    if (!PrinterAvailable()) {
        return; // Abort or Ignore: nothing below runs
    }
    FillFontList();
    FillZoomLists();
    ShowMargins();
    if (state().ProcessUncertainty <= 0) {
        // Stays so while this instance lives.
        Chk_IncludeUncer->setChecked(false);
        Chk_IncludeUncer->setEnabled(false);
    }
    adjustSize();
    setFixedSize(size());
    CentreOnScreen(this);
    ui().setBusy(false);
}

// The printer check, again while the user asks to retry. False when the user aborts or goes on
// without a printer (Ignore: OperationFailed, and the main window's Print and Print Preview
// off for the rest of the run).
bool PrintDialog::PrinterAvailable() {
    AnalysisState& s = state();
    for (;;) {
        bool reached = true;
        std::size_t count = 0;
        try {
            count = printerPort().fontNames().size();
        } catch (const std::exception&) {
            reached = false;
        }
        if (reached && count > 0) {
            return true;
        }
        const int answer =
            MsgBox(PrinterErrorText(),
                   msg::AbortRetryIgnore + msg::Exclamation + msg::DefaultButton3, "Printer Error");
        if (answer == msg::Retry) {
            continue;
        }
        if (answer != msg::Abort) {
            s.OperationFailed = true;
            s.PrintCommandsDisabled = true;
            ui().setControlEnabled("PrintAnalysisResults", false);
            ui().setControlEnabled("mnu_Preview", false);
        }
        ui().setBusy(false);
        return false;
    }
}

// The printer's fonts by their family names, and the report font selected (the last entry of its
// exact name, else the first entry), which runs the font choice: the font chosen in this run
// (ReportFontName), else the default report font; with neither, the sans family the plots are
// drawn with (the "Arial" stand-in).
void PrintDialog::FillFontList() {
    AnalysisState& s = state();
    std::vector<std::string> fonts;
    try {
        for (const std::string& name : printerPort().fontNames()) {
            // A maker's suffix comes off; a family named again that way is listed once.
            const std::string family = FontFamilyName(name);
            if (family != TrimBlanks(name) &&
                std::find(fonts.begin(), fonts.end(), family) != fonts.end()) {
                continue;
            }
            fonts.push_back(family);
        }
    } catch (const std::exception&) {
        fonts.clear();
    }
    {
        const QSignalBlocker block(Combo1);
        Combo1->clear();
        for (const std::string& font : fonts) {
            Combo1->addItem(q(font));
        }
        Combo1->setCurrentRow(-1);
    }
    ReadReportFont(s);
    // The font chosen earlier in the run (the window closed and loaded again), else the default.
    currentFontName_ = ReportBodyFont(s);
    if (currentFontName_.empty()) {
        currentFontName_ = ArialFontFamily().toStdString();
    }
    const int item = FontListIndex(fonts, currentFontName_);
    if (item >= 0) {
        Combo1->setCurrentRow(item);
    }
}

// The zoom table in each list (SU, MTE, error), none selected until the first paint.
void PrintDialog::FillZoomLists() {
    for (QComboBox* list : {cbo_SUZoom, cbo_MTEZoom, cbo_ErrorZoom}) {
        const QSignalBlocker block(list);
        list->clear();
        for (int item = 0; item < kZoomItemCount; ++item) {
            list->addItem(QLatin1String(ZoomItemCaption(item)));
        }
        list->setCurrentIndex(-1);
    }
}

// The margins the report is printed with, in general number form, each with its figure kept
// beside its text and its units label for that figure.
void PrintDialog::ShowMargins() {
    const AnalysisState& s = state();
    ShowFigure(Txt_LMargin, s.LeftMargin,
               q(GeneralNumberText(s.LeftMargin, LocaleSeparators(), 7)));
    Lbl_LUnits->setText(QLatin1String(MarginUnitsLabel(s.LeftMargin)));
    ShowFigure(Txt_TMargin, s.TopMargin, q(GeneralNumberText(s.TopMargin, LocaleSeparators(), 7)));
    Lbl_TUnits->setText(QLatin1String(MarginUnitsLabel(s.TopMargin)));
}

// A margin the user typed, once the box is left (a text that is no number has been refused
// before): from 0 to kMostMarginInches it is the report's margin at once; otherwise it is
// refused with a message, and the box, its label and the margin are as they were.
void PrintDialog::StoreTypedMargin(QLineEdit* box) {
    if (!box->isModified()) {
        return; // the text the program wrote (or put back after a refusal)
    }
    const double value = GetControlValue(box);
    QLabel* units = box == Txt_LMargin ? Lbl_LUnits : Lbl_TUnits;
    if (!MarginInRange(value)) {
        const QPointer<QLineEdit> guarded(box);
        SayRefusal(MarginRangeText(), msg::Exclamation, "Illegal Entry");
        if (guarded) {
            guarded->setText(marginAtEntry_);
            guarded->setModified(false);
            RestoreShownFigure(guarded);
            units->setText(QLatin1String(MarginUnitsLabel(GetControlValue(guarded))));
        }
        return;
    }
    (box == Txt_LMargin ? state().LeftMargin : state().TopMargin) = value;
}

// ------------------------------------------------------------------ activation and paint

void PrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activation_.shown(event)) {
        ActivateAndPaint();
    }
}

bool PrintDialog::event(QEvent* event) {
    if (activation_.activated(this, event) && !unloading_) {
        ActivateAndPaint();
    }
    return QDialog::event(event);
}

void PrintDialog::ActivateAndPaint() {
    Form_Activate();
    Form_Paint();
}

void PrintDialog::Form_Activate() {
    AnalysisState& s = state();
    const QString caption = QLatin1String(MTELimitsCaption(s.MTESpecMode));
    opt_ParamTolerance[0]->setText(caption);
    opt_ErrorTolerance[1]->setText(caption);
    s.PrintDialogShown = true;
}

void PrintDialog::Form_Paint() {
    AnalysisState& s = state();
    s.PrintDialogActive = true;
    try {
        printerPort().useFont(currentFontName_);
        chk_IncludeMTEBias->setChecked(s.IncludeMTEBias != 0);
        SelectZoomItems();
        SelectToleranceOptions();
    } catch (const std::exception&) {
        // The failing step is not tried again: the window goes.
        ui().setBusy(false);
        s.PrintDialogActive = false;
        QTimer::singleShot(0, this, [this] { hide(); });
        return;
    }
    ui().setBusy(false);
}

void PrintDialog::SelectZoomItems() {
    const AnalysisState& s = state();
    cbo_SUZoom->setCurrentIndex(ZoomItemForRangeFactor(s.SUPlotRangeFactor));
    cbo_MTEZoom->setCurrentIndex(ZoomItemForRangeFactor(s.MTEPlotRangeFactor));
    cbo_ErrorZoom->setCurrentIndex(ZoomItemForRangeFactor(s.ErrorPlotRangeFactor));
}

void PrintDialog::SelectToleranceOptions() {
    const AnalysisState& s = state();
    opt_ParamTolerance[s.MTEPlotUseSUTols ? 1 : 0]->setChecked(true);
    opt_ErrorTolerance[static_cast<std::size_t>(ErrorToleranceOption(s.ErrorPlotReference))]
        ->setChecked(true);
}

// ------------------------------------------------------------------------------ handlers

// A font chosen (also the load's choice) is the report's font from now on, for every job.
void PrintDialog::Combo1_Click() {
    bool failed = false;
    try {
        const QListWidgetItem* item = Combo1->currentItem();
        currentFontName_ = printerPort().useFont(item ? item->text().toStdString() : "");
        state().ReportFontName = currentFontName_;
    } catch (const std::exception&) {
        failed = true; // the printer keeps the font it had
    }
    Chk_FontDefault->setChecked(false);
    QFont font = PrintSample->font();
    font.setFamily(q(currentFontName_));
    PrintSample->setFont(font);
    PrintSample->setText(failed ? QString() : QLatin1String(kSampleText));
}

void PrintDialog::Chk_FontDefault_Click(bool checked) {
    if (!checked) {
        return;
    }
    AnalysisState& s = state();
    const QListWidgetItem* item = Combo1->currentItem();
    s.DefaultReportFont = FontFamilyName(item ? item->text().toStdString() : std::string());
    std::string why;
    if (!WriteReportFont(s, &why)) {
        ShowSettingsWriteError(why);
    }
}

// The margin boxes: the whole text selected when the user enters one, the margin stored when the
// user leaves it (after the refusal of a text that is no number, whose filter runs first).
bool PrintDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Txt_LMargin || watched == Txt_TMargin) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn &&
            entry::selectTextOnEntry(entered_, box, static_cast<QFocusEvent*>(event)->reason())) {
            marginAtEntry_ = box->text();
        } else if (event->type() == QEvent::FocusOut &&
                   entered_.focusOut(box, static_cast<QFocusEvent*>(event)->reason())) {
            StoreTypedMargin(box);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrintDialog::StoreIncludeFlags() {
    AnalysisState& s = state();
    s.IncludeRiskReport = Chk_IncludeRiskAnalysis->isChecked();
    s.IncludeParameterPlots = Chk_IncludePlots->isChecked();
    s.IncludeUncertaintyReport = Chk_IncludeUncer->isChecked();
    s.IncludeErrorPlot = Chk_IncludeErrPlot->isChecked();
}

// The include flags from the boxes; false, after saying so, when none is set or when the risk
// analysis report would print risks not computed from the entries.
bool PrintDialog::ReportsChosen() {
    StoreIncludeFlags();
    const AnalysisState& s = state();
    if (!somethingToPrint(s)) {
        MsgBox("Please include one or more reports.", msg::Information, "Nothing Selected");
        return false;
    }
    return !(s.IncludeRiskReport && RefuseStaleReportRisks(s));
}

// ------------------------------------------------------------------------------ commands

void PrintDialog::hideWindow() {
    hide();
    state().PrintDialogActive = false;
}

void PrintDialog::mnu_Preview_Click() {
    if (!ReportsChosen()) {
        return;
    }
    AnalysisState& s = state();
    s.PrintPreviewMode = true;
    s.PrintCaller = "PrintDialog";
    hideWindow();
    const QListWidgetItem* item = Combo1->currentItem();
    s.ReportFontName = TrimBlanks(item ? item->text().toStdString() : std::string());
    try {
        ui().setBusy(true);
        PrintReport(s);
        ui().yieldEvents();
    } catch (const std::exception&) {
        // The command ends; the window stays hidden.
    }
    ui().setBusy(false);
}

void PrintDialog::setPrintMenusEnabled(bool enabled) {
    mnu_Print->setText(enabled ? QStringLiteral("&Print") : QStringLiteral("Printing"));
    for (QAction* a : {mnu_Print, mnu_Close, mnu_Setup, mnu_Options}) {
        a->setEnabled(enabled);
    }
}

void PrintDialog::mnu_Print_Click() {
    if (!ReportsChosen()) {
        return;
    }
    setPrintMenusEnabled(false);
    // From here errors are ignored: the menus, the pointer and the window come back whatever
    // the driver did. The driver takes the font from PrintSample.
    try {
        state().PrintPreviewMode = false;
        PrintReport(state());
        ui().yieldEvents();
    } catch (const std::exception&) {
    }
    setPrintMenusEnabled(true);
    ui().setBusy(false);
    hideWindow();
}

void PrintDialog::mnu_Setup_Click() {
    printerPort().setUp();
}

void PrintDialog::mnu_Options_Click() {
    state().PrintDialogActive = false;
    hide();
    ui().showWindowModal("PrintOpt");
}

void PrintDialog::mnu_Close_Click() {
    ui().setBusy(false);
    hideWindow();
}

void PrintDialog::mnuHelp_Click() {
    ShowWindowHelp("PrintDialog");
}

// Escape has no meaning of its own in the window.
void PrintDialog::reject() {}

void PrintDialog::closeEvent(QCloseEvent* event) {
    // The close box is OK: it first asks the command gate, which ends the edit of the focused box
    // as Tab would.
    if (!unloading_ && event->spontaneous() && !CommandMayRun(this, "mnu_Close")) {
        event->ignore();
        return;
    }
    event->accept();
    if (unloading_) {
        return;
    }
    mnu_Close_Click();
    unloading_ = true;
    ReleaseWindowInstance(this);
    deleteLater();
}

} // namespace vx
