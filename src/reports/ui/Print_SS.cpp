/*
 * Wraps one shared report document in a modal window around Qt's print preview view. A report job
 * fills the document first. RefreshPreview then sizes the printer and makes the view rebuild, the
 * view asks for its pages through paintDocument, and its change signal updates the page label and
 * the scroll steps. The close box, Escape and the Close command meet in mnu_Exit_Click, which ends
 * in UnloadSelf. There closing_ stops a second pass and busy_ silences scroll work still waiting
 * on a timer.
 */
#include "reports/ui/Print_SS.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/RunMenu.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/ReportPainter.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// The document's margins, in twips, until a job gives it the report's.
constexpr double kMarginLeft = kReportMarginLeft;
constexpr double kMarginRight = kReportMarginRight;
constexpr double kMarginTop = kReportMarginTop;
constexpr double kMarginBottom = kReportMarginBottom;
// The status panel and its message, in twips.
constexpr int kStatusWidth = 5652;
constexpr int kStatusHeight = 804;
constexpr int kMessageWidth = 5292;
constexpr int kMessageHeight = 492;
// Resolution of the page copied to the clipboard.
constexpr double kCopyDpi = 150;

// Falls back to 15 twips per pixel (1440 / 96 dots per inch) when the state holds zero or less,
// which also keeps the divisions by this value from dividing by zero.
int TwipsPerPixel(int value) {
    return value > 0 ? value : 15;
}

// Twips as whole pixels, at least one.
int StepPixels(double twips, int twipsPerPixel) {
    // Rounds to the nearest pixel: at 15 twips per pixel, 100 twips give 7. 5 twips would round to
    // 0, a step that does not scroll, so the result is raised to 1.
    return std::max(1, static_cast<int>(std::lround(twips / twipsPerPixel)));
}

} // namespace

Print_SS::Print_SS(QWidget* parent) : QDialog(parent) {
    // The busy pointer set here is taken back on the constructor's last line; an early return
    // added between them would leave it on.
    ui().setBusy(true);
    busy_ = true;
    setObjectName(QStringLiteral("Print_SS"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    // The document measures text with the fonts that the painter draws with, so line breaks and
    // widths worked out in the layout hold on the page.
    document_ = std::make_shared<ReportDocument>(ReportTextMeasurer());
    document_->SetMargins(kMarginLeft, kMarginRight, kMarginTop, kMarginBottom);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("vs_Print"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &Print_SS::paintDocument);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] {
        updatePageLabel();
        // The zero delay lets the view finish its own update before the steps are set. With the
        // window as context, the call is dropped if the window is deleted first.
        QTimer::singleShot(0, this, &Print_SS::ApplyScrollSteps);
    });
    // The scrolling view is an inner child of Qt's widget, so it has to be searched for. Its
    // viewport is watched for resizes; if none is found, Qt's own scroll steps stay.
    if (auto* graphics = view_->findChild<QGraphicsView*>()) {
        graphics->viewport()->installEventFilter(this);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(buildMenus());
    layout->addWidget(buildViewBar());
    layout->addWidget(view_, 1);
    buildStatusPanel();

    SetFormFontArial(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    busy_ = false;
    ui().setBusy(false);
}

Print_SS::~Print_SS() = default;

QMenuBar* Print_SS::buildMenus() {
    auto* menuBar = new QMenuBar(this);
    QAction* exit = menuBar->addAction(QStringLiteral("&Close"));
    exit->setObjectName(QStringLiteral("mnu_Exit"));
    ConnectCommand(exit, this, [this] { mnu_Exit_Click(); });
    QAction* copy = menuBar->addAction(QStringLiteral("Cop&y"));
    copy->setObjectName(QStringLiteral("mnu_Copy"));
    ConnectCommand(copy, this, [this] { mnu_Copy_Click(); });
    QAction* exportAction = menuBar->addAction(QStringLiteral("&Export in MS &Word Format"));
    exportAction->setObjectName(QStringLiteral("mnu_Export"));
    // The caption underlines E and W; the bar answers Alt only for the first, so Alt+W is the
    // command's own key.
    exportAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_W));
    ConnectCommand(exportAction, this, [this] { mnu_Export_Click(); });
    RunMenuNames names;
    names.menuName = "mnu_Run";
    names.itemName = "mnu_Run_Option";
    names.setupsCaption = "Run &Options";
    names.nameSeparatorAndSubmenu = true;
    AddRunMenu(menuBar, names);
    return menuBar;
}

// The view's own zoom and page navigation.
QToolBar* Print_SS::buildViewBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbr_View"));
    auto add = [this, bar](const char* name, const char* caption, auto handler) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        ConnectCommand(a, this, handler);
        return a;
    };
    // Single page view is set before fitting because Two Pages may have left the view on facing
    // pages.
    add("mnu_WholePage", "Whole &Page", [this] {
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->fitInView();
    });
    add("mnu_PageWidth", "Page &Width", [this] {
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->fitToWidth();
    });
    add("mnu_TwoPages", "&Two Pages", [this] {
        view_->setViewMode(QPrintPreviewWidget::FacingPagesView);
        view_->fitInView();
    });
    add("mnu_ZoomIn", "Zoom &In", [this] { view_->zoomIn(); });
    add("mnu_ZoomOut", "Zoom &Out", [this] { view_->zoomOut(); });
    bar->addSeparator();
    // The four page buttons need no enabling or disabling: ShowPage ignores a page out of range,
    // so "<" on page 1 asks for page 0 and nothing happens.
    add("mnu_FirstPage", "|<", [this] { ShowPage(1); });
    add("mnu_PreviousPage", "<", [this] { ShowPage(currentPage() - 1); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("lbl_Page"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    add("mnu_NextPage", ">", [this] { ShowPage(currentPage() + 1); });
    add("mnu_LastPage", ">|", [this] { ShowPage(pageCount()); });
    return bar;
}

// The panel is a child of the window but in no layout, so it floats over the place of the view.
// Form_Activate centres it, and ShowExportStatus shows and hides it.
void Print_SS::buildStatusPanel() {
    const int tppX = TwipsPerPixel(state().TwipsPerPixelX);
    const int tppY = TwipsPerPixel(state().TwipsPerPixelY);
    pnl_Status_ = new QFrame(this);
    pnl_Status_->setObjectName(QStringLiteral("pnl_Status"));
    pnl_Status_->setFrameShape(QFrame::Panel);
    pnl_Status_->setFrameShadow(QFrame::Raised);
    pnl_Status_->setAutoFillBackground(true);
    // Whole-number division drops the fraction: at 15 twips per pixel the panel is 376 by 53
    // pixels.
    pnl_Status_->setFixedSize(kStatusWidth / tppX, kStatusHeight / tppY);
    pnl_Message_ = new QLabel(pnl_Status_);
    pnl_Message_->setObjectName(QStringLiteral("pnl_Message"));
    pnl_Message_->setFrameShape(QFrame::Panel);
    pnl_Message_->setFrameShadow(QFrame::Sunken);
    pnl_Message_->setAlignment(Qt::AlignCenter);
    // Half the difference of the sizes centres the message in the panel: at 15 twips per pixel it
    // starts at 12, 10 and measures 352 by 32 pixels.
    pnl_Message_->setGeometry((kStatusWidth - kMessageWidth) / 2 / tppX,
                              (kStatusHeight - kMessageHeight) / 2 / tppY, kMessageWidth / tppX,
                              kMessageHeight / tppY);
    pnl_Message_->setText(QStringLiteral("Please wait while the export is in-progress."));
    pnl_Status_->hide();
}

// Runs whenever the view rebuilds its pages and paints the whole document, not just the page on
// show; the view keeps the result and turns its pages without coming back here.
void Print_SS::paintDocument(QPrinter* printer) {
    PaintReportDocument(*document_, *printer);
}

void Print_SS::RefreshPreview() {
    // The printer takes the first page's size before the view rebuilds. A document without pages
    // leaves the printer's size as it was.
    if (!document_->Pages().empty()) {
        SetDevicePage(*printer_, document_->Pages().front());
    }
    view_->updatePreview();
    // Comes after the rebuild, because ShowPage checks the page against the new page count.
    ShowPage(1);
}

int Print_SS::currentPage() const {
    return view_->currentPage();
}

int Print_SS::pageCount() const {
    return view_->pageCount();
}

void Print_SS::ShowPage(int page) {
    if (page < 1 || page > view_->pageCount()) {
        return;
    }
    view_->setCurrentPage(page);
    updatePageLabel();
}

void Print_SS::updatePageLabel() {
    pageLabel_->setText(
        QStringLiteral("Page %1 of %2").arg(view_->currentPage()).arg(view_->pageCount()));
}

// Works in twips between two conversions: a viewport 600 pixels high at 15 twips per pixel is
// passed on as 9000 twips, and the steps that come back are turned into pixels for the scroll
// bars.
void Print_SS::ApplyScrollSteps() {
    auto* graphics = view_->findChild<QGraphicsView*>();
    if (busy_ || !graphics) {
        return;
    }
    const int tppX = TwipsPerPixel(state().TwipsPerPixelX);
    const int tppY = TwipsPerPixel(state().TwipsPerPixelY);
    const PreviewScrollSteps steps = ScrollStepsFor(double(graphics->viewport()->height()) * tppY,
                                                    double(graphics->viewport()->width()) * tppX);
    graphics->verticalScrollBar()->setPageStep(StepPixels(steps.verticalLarge, tppY));
    graphics->verticalScrollBar()->setSingleStep(StepPixels(steps.verticalSmall, tppY));
    graphics->horizontalScrollBar()->setPageStep(StepPixels(steps.horizontalLarge, tppX));
    graphics->horizontalScrollBar()->setSingleStep(StepPixels(steps.horizontalSmall, tppX));
}

bool Print_SS::eventFilter(QObject* watched, QEvent* event) {
    // The view sets its own steps when it is resized; the window's come after them.
    if (event->type() == QEvent::Resize) {
        QTimer::singleShot(0, this, &Print_SS::ApplyScrollSteps);
    }
    // The event is passed on unchanged, so the view still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void Print_SS::Form_Activate() {
    // Measured again at each activation, since the window may have changed size: in an area 1200
    // pixels wide, a panel of 376 is placed 412 from the left.
    const QRect inner = contentsRect();
    pnl_Status_->move(inner.left() + (inner.width() - pnl_Status_->width()) / 2,
                      inner.top() + (inner.height() - pnl_Status_->height()) / 2);
    pnl_Status_->raise();
    ui().setBusy(false);
}

void Print_SS::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Qt sends this event on losing activation as well as on gaining it, hence the isActiveWindow
    // test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closing_) {
        Form_Activate();
    }
}

void Print_SS::mnu_Copy_Click() {
    // The view counts pages from 1 and the document from 0. The check below also covers a document
    // without pages, where the copy leaves the clipboard alone.
    const int index = currentPage() - 1;
    const std::vector<ReportPage>& pages = document_->Pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        return;
    }
    QApplication::clipboard()->setImage(RenderReportPage(pages[std::size_t(index)], kCopyDpi));
}

void Print_SS::mnu_Export_Click() {
    ExportFromPreview(state(), [this](bool exporting) { ShowExportStatus(exporting); });
}

void Print_SS::ExportReport() {
    // The vx:: is needed: inside the class the bare name finds this method, which takes no
    // arguments.
    vx::ExportReport(*document_, state());
}

void Print_SS::ShowExportStatus(bool exporting) {
    if (exporting) {
        view_->hide();
        pnl_Status_->show();
        pnl_Status_->raise();
        // Paints the message at once. show and raise only schedule painting, which would wait
        // until control is back in the event loop.
        pnl_Status_->repaint();
        return;
    }
    // Rebuilt while the view is still hidden, so the old pages do not flash up; the preview comes
    // back on page 1, whatever page was shown before the export.
    RefreshPreview();
    pnl_Status_->hide();
    view_->show();
}

// Unlike UnloadSelf alone, this also unloads the external applications window.
void Print_SS::mnu_Exit_Click() {
    if (closing_) {
        return;
    }
    busy_ = true;
    ui().unloadWindow("form_RunExternal");
    UnloadSelf();
}

void Print_SS::UnloadSelf() {
    if (closing_) {
        return;
    }
    // Set before anything below can send events, so that an activation or close arriving during
    // the unload finds the window closing.
    closing_ = true;
    busy_ = true;
    ReleaseWindowInstance(this);
    // Ends the exec loop of ShowPrint_SS when the window is being shown modally.
    done(QDialog::Rejected);
    hide();
    // Deletion waits for the event loop because this often runs inside one of the window's own
    // handlers; deleting at once would destroy the object under them.
    deleteLater();
}

// Escape arrives here. QDialog's own version would hide the window and leave it loaded.
void Print_SS::reject() {
    mnu_Exit_Click();
}

// The close box is Close, through the command gate as every close box.
void Print_SS::closeEvent(QCloseEvent* event) {
    // A spontaneous event comes from the window system, that is, from the user; a close made by
    // the program skips the gate.
    if (event->spontaneous() && !CommandMayRun(this, "mnu_Exit")) {
        event->ignore();
        return;
    }
    mnu_Exit_Click();
    event->accept();
}

Print_SS* Print_SSInstance() {
    return LoadWindowInstance<Print_SS>(QApplication::activeWindow());
}

Print_SS* Print_SSIfLoaded() {
    return WindowInstance<Print_SS>();
}

void ShowPrint_SS() {
    Print_SS* window = Print_SSInstance();
    // The document must already be built: this shows what it holds at the time of the call.
    window->RefreshPreview();
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    // Nothing may use the window after this line, as closing it has scheduled its deletion.
    window->exec();
}

void UnloadPrint_SS() {
    if (Print_SS* window = WindowInstance<Print_SS>()) {
        window->UnloadSelf();
    }
}

} // namespace vx
