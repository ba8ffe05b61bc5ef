/*
 * Carries the plot windows from construction through placement, drawing and menu commands to
 * Return. Form_Resize invalidates the window and calls Form_Paint, where BeginPaint decides
 * whether PaintBody runs; the finished image then goes to pic_Plot. Qt's paint events copy that
 * image and, when they find the window invalidated, queue a Form_Paint for the event loop.
 * ParameterPlotWindow keeps its paint flags, zoom factor and limits option in the shared
 * AnalysisState, reached through member pointers, so clearing the painted flag there is enough to
 * get a redraw at the next paint event.
 */
#include "plots/ui/DistributionPlotFrame.h"

#include "engine/UiService.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/RunMenu.h"
#include "plots/plain/PlotWindowRules.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The frame widths of the last plot window seen on the screen, used to place a window that
// has not been shown yet.
QMargins& KnownFrameMargins() {
    // One value shared by the plot windows. It starts as null margins, so until a window has
    // reported real ones the outer size is used as the client size.
    static QMargins margins;
    return margins;
}

QAction* NamedAction(QAction* action, const char* name) {
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

QRect PlotScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // geometry() is the whole screen, areas reserved by the desktop included. Without a primary
    // screen a 1024 by 768 area keeps the placement arithmetic usable.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// ------------------------------------------------------------------------------ PlotPicture

PlotPicture::PlotPicture() {
    setObjectName(QStringLiteral("pic_Plot"));
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself; otherwise old pixels would remain where the image is smaller than the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

void PlotPicture::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PlotPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, image_);
    // The painter is closed before the callback, so onPaint never runs with a painter active on
    // this widget.
    painter.end();
    if (onPaint) {
        onPaint();
    }
}

void PlotPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) {
        onResize();
    }
}

// ------------------------------------------------------------------------------ frame

DistributionPlotFrame::DistributionPlotFrame(const PlotFrameNames& names)
    : otherWindow_(names.otherWindow ? names.otherWindow : "") {
    setObjectName(QLatin1String(names.window));
    setWindowTitle(QString::fromUtf8(names.caption));
    // Closing must not destroy the window: closeEvent hands over to Return, which does the
    // unloading.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(menuBar);
    // Created without a parent; adding it to the layout makes the dialog its owner.
    pic_Plot = new PlotPicture;
    layout->addWidget(pic_Plot, 1);
    cmd_Form = new QPushButton(QStringLiteral("Form Control"), this);
    cmd_Form->setObjectName(QStringLiteral("cmd_Form"));
    cmd_Form->hide();
    ConnectCommand(cmd_Form, this, [this] { Form_Resize(); });
    BuildMenus(names);
    // Until the first queued paint has run, showEvent is responsible for the drawing, so earlier
    // paint events are ignored here. The drawing is queued because PaintBody must not run inside a
    // paint event.
    pic_Plot->onPaint = [this] {
        if (firstPaintDone_ && Invalidated()) {
            QueuePaint();
        }
    };
    // A resize event that leaves the picture at the size of the held image needs no new drawing.
    pic_Plot->onResize = [this] {
        if (firstPaintDone_ && pic_Plot->size() != pic_Plot->image().size()) {
            Form_Resize();
        }
    };
}

DistributionPlotFrame::~DistributionPlotFrame() = default;

// The menu bar shows the commands in the order they are added here. Commands a window does not
// have leave otherCommand or mnu_ErrorPlot null, which is why later code tests those two before
// use.
void DistributionPlotFrame::BuildMenus(const PlotFrameNames& names) {
    returnCommand = NamedAction(menuBar->addAction(QStringLiteral("&Return")), names.returnName);
    ConnectCommand(returnCommand, this, [this] { Return(); });
    if (names.otherName) {
        otherCommand =
            NamedAction(menuBar->addAction(QLatin1String(names.otherCaption)), names.otherName);
        ConnectCommand(otherCommand, this, [this] { OtherCommand(); });
    }
    if (names.errorCommand) {
        mnu_ErrorPlot =
            NamedAction(menuBar->addAction(QStringLiteral("&Error Plot")), "mnu_ErrorPlot");
        ConnectCommand(mnu_ErrorPlot, this, [this] { ErrorPlotCommand(); });
    }
    optionsMenu = menuBar->addMenu(QStringLiteral("&Options"));
    optionsMenu->setObjectName(QLatin1String(names.optionsName));
    optionsMenu->menuAction()->setObjectName(QLatin1String(names.optionsName));
    QMenu* zoom = menuBar->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnu_Zoom"));
    for (int i = 0; i < kZoomItemCount; ++i) {
        QAction* item = zoom->addAction(QLatin1String(ZoomItemCaption(i)));
        item->setObjectName(QStringLiteral("mnu_ZoomFactor(%1)").arg(i));
        item->setCheckable(true);
        ConnectCommand(item, this, [this, i] { mnu_ZoomFactor_Click(i); });
        mnu_ZoomFactor[static_cast<std::size_t>(i)] = item;
    }
    redrawCommand = NamedAction(menuBar->addAction(QStringLiteral("Re&draw")), names.redrawName);
    ConnectCommand(redrawCommand, this, [this] { RedrawCommand(); });
    mnu_CopyPlot = NamedAction(menuBar->addAction(QStringLiteral("Copy &Plot")), "mnu_CopyPlot");
    ConnectCommand(mnu_CopyPlot, this, [this] { mnu_CopyPlot_Click(); });
    AddPlotRunMenu(menuBar, names.calculatorSetup);
    // "Re&draw SU Plot" (the other plot's command while both are up) shares Alt+D with
    // "Re&draw".
    HighlightSharedAccessKeysInTurn(this, menuBar);
}

// ------------------------------------------------------------------------------ placement

void DistributionPlotFrame::SetOuterGeometry(int left, int top, int width, int height) {
    // The frame widths of the platform window when it knows them, else those last seen.
    create();
    QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.isNull()) {
        margins = KnownFrameMargins();
    } else {
        KnownFrameMargins() = margins;
    }
    // resize() takes the client size, so the frame is subtracted: an outer width of 960 with
    // margins of 8 on each side gives 944. The lower bound of 1 covers frames larger than the size
    // asked for.
    resize(std::max(1, width - margins.left() - margins.right()),
           std::max(1, height - margins.top() - margins.bottom()));
    // For a top-level window move() positions the frame's corner, so no margins are added.
    move(left, top);
}

void DistributionPlotFrame::PlaceOnHalf(bool right) {
    // A maximised or minimised window has to return to the normal state before it is given a size.
    // showNormal() would also show a hidden window, so a hidden one only has its state changed.
    if (!isNormalState()) {
        if (isVisible()) {
            showNormal();
        } else {
            setWindowState(Qt::WindowNoState);
        }
    }
    const QRect area = PlotScreenArea();
    const int width = area.width() / 2;
    // On a 1920 by 1080 screen the window is 960 wide and 1026 high, its top at 27 and its left
    // edge at 0 or 960.
    const int height = static_cast<int>(std::lround(0.95 * area.height()));
    SetOuterGeometry(area.x() + (right ? width : 0), area.y() + (area.height() - height) / 2, width,
                     height);
}

void DistributionPlotFrame::PlaceCentred() {
    if (!isNormalState()) {
        setWindowState(Qt::WindowNoState);
    }
    const QRect area = PlotScreenArea();
    const int width = area.width() / 2;
    const int height = static_cast<int>(std::lround(0.95 * area.height()));
    // Half of the width left over goes to each side: 480 on a screen 1920 wide.
    SetOuterGeometry(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2,
                     width, height);
}

void DistributionPlotFrame::SetStackCommandsEnabled(bool enabled, bool errorToo) {
    // The Options menu is switched through its action in the menu bar. Zoom, Copy Plot and Run are
    // not touched.
    for (QAction* a : {returnCommand, optionsMenu->menuAction(), redrawCommand}) {
        a->setEnabled(enabled);
    }
    if (otherCommand) {
        otherCommand->setEnabled(enabled && ui().hasWindow(otherWindow_));
    }
    if (mnu_ErrorPlot) {
        mnu_ErrorPlot->setEnabled(enabled && errorToo && ui().hasWindow("ErrorPlot"));
    }
}

void DistributionPlotFrame::TileWith(const char* otherWindow, bool selfRight) {
    PlaceOnHalf(selfRight);
    // If the lookup gives no plot window, the cast yields null and only this window is placed.
    if (auto* other = qobject_cast<DistributionPlotFrame*>(windowWidget(otherWindow))) {
        other->PlaceOnHalf(!selfRight);
    }
}

void DistributionPlotFrame::ApplyMenuState(const PlotMenuState& state) {
    if (otherCommand) {
        otherCommand->setEnabled(state.otherEnabled && ui().hasWindow(otherWindow_));
        // The captions are optional; without one the action keeps its present text.
        if (state.otherCaption) {
            otherCommand->setText(QString::fromStdString(*state.otherCaption));
        }
    }
    if (mnu_ErrorPlot) {
        mnu_ErrorPlot->setEnabled(state.errorEnabled && ui().hasWindow("ErrorPlot"));
        if (state.errorCaption) {
            mnu_ErrorPlot->setText(QString::fromStdString(*state.errorCaption));
        }
    }
    // Options, Redraw and Return share one flag, so they are enabled or disabled together.
    optionsMenu->menuAction()->setEnabled(state.optionsEnabled);
    redrawCommand->setEnabled(state.optionsEnabled);
    returnCommand->setEnabled(state.optionsEnabled);
}

// ------------------------------------------------------------------------------ painting

void DistributionPlotFrame::Form_Resize() {
    // WindowLoading starts true, so resize events that come while the window is being set up draw
    // nothing. Form_Paint does not test it, which lets the queued first paint through.
    if (WindowLoading) {
        return;
    }
    // Without this BeginPaint could refuse, since the window may already count as painted.
    Invalidate();
    Form_Paint();
}

void DistributionPlotFrame::Form_Paint() {
    if (!BeginPaint()) {
        return;
    }
    PaintBody();
    ShowDrawnImage();
    ++drawCount_;
}

void DistributionPlotFrame::QueuePaint() {
    // Several requests before the event loop runs again collapse into one drawing.
    if (paintQueued_) {
        return;
    }
    paintQueued_ = true;
    // With this window as the timer's context, Qt drops the call if the window is destroyed first.
    // The queued flag is cleared before drawing, so an invalidation during the drawing can queue
    // another.
    QTimer::singleShot(0, this, [this] {
        paintQueued_ = false;
        firstPaintDone_ = true;
        Form_Paint();
    });
}

DrawingSurface& DistributionPlotFrame::Surface() {
    if (testSurface_) {
        return *testSurface_;
    }
    // At least one pixel each way, so a collapsed picture still has an image to draw on. A test
    // surface is returned as it is, without being sized.
    const QSize size = pic_Plot->size().expandedTo(QSize(1, 1));
    if (image_.image().size() != size) {
        image_.Resize(size);
    }
    return image_;
}

void DistributionPlotFrame::ShowDrawnImage() {
    if (!testSurface_) {
        pic_Plot->setImage(image_.image());
    }
}

void DistributionPlotFrame::ShowNoData() {
    Surface().Clear();
    // The cleared image is handed over before the message, so that an old curve does not stay in
    // the picture behind it.
    ShowDrawnImage();
    MsgBox("No Data to Plot.", msg::Information, "No Data");
}

void DistributionPlotFrame::QueueReturn() {
    if (returnQueued_) {
        return;
    }
    returnQueued_ = true;
    // Return may unload the window, and Form_Paint still uses members after PaintBody ends, so it
    // has to wait for the event loop. The flag is not reset: one window queues at most one Return
    // this way.
    QTimer::singleShot(0, this, [this] { Return(); });
}

// ------------------------------------------------------------------------------ commands

void DistributionPlotFrame::mnu_ZoomFactor_Click(int item) {
    if (item < 0 || item >= kZoomItemCount) {
        return;
    }
    // A reference to the window's own factor, so the assignment below stores the new zoom
    // directly.
    double& factor = RangeFactor();
    const double before = factor;
    factor = ZoomRangeFactor(item);
    // A click toggles a checkable action, so choosing the current item would uncheck it; setting
    // every mark again restores it.
    for (int i = 0; i < kZoomItemCount; ++i) {
        mnu_ZoomFactor[static_cast<std::size_t>(i)]->setChecked(i == item);
    }
    if (factor != before) {
        // Must come before Form_Resize, which draws at once and would otherwise run without the
        // recompute flag.
        ZoomChanged();
        Form_Resize();
    }
}

void DistributionPlotFrame::CheckZoomItems() {
    const int item = ZoomItemForFactor(RangeFactor());
    for (int i = 0; i < kZoomItemCount; ++i) {
        mnu_ZoomFactor[static_cast<std::size_t>(i)]->setChecked(i == item);
    }
}

void DistributionPlotFrame::mnu_CopyPlot_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Copies the image last handed to pic_Plot, at its present size, without drawing again.
    clipboard->setImage(pic_Plot->image());
}

void DistributionPlotFrame::RedrawCommand() {
    Form_Resize();
}

// ------------------------------------------------------------------------------ window events

void DistributionPlotFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events also come when a window is shown again; only the first one queues the initial
    // drawing.
    if (!firstShowSeen_) {
        firstShowSeen_ = true;
        QueuePaint();
    }
}

void DistributionPlotFrame::closeEvent(QCloseEvent* event) {
    // The close box, Alt+F4 and the system menu's Close: Return, through the command gate as
    // every close box. Unloads by code hide the window and send no close event.
    event->ignore();
    // A spontaneous event comes from the window system and must pass the gate; close() called by
    // code goes straight to Return.
    if (!event->spontaneous() || CommandMayRun(this, returnCommand->objectName().toStdString())) {
        Return();
    }
}

// QDialog sends Escape here and would by default hide the window, skipping the work Return does on
// the shared state.
void DistributionPlotFrame::reject() {}

// ------------------------------------------------------------------------------ SU and MTE

ParameterPlotWindow::ParameterPlotWindow(const PlotFrameNames& names,
                                         const ParameterPlotFlags& flags, bool su)
    : DistributionPlotFrame(names), flags_(flags), su_(su) {
    Cmd_ShowTolerances = optionsMenu->addAction(QStringLiteral("Show &Tolerances"));
    Cmd_ShowTolerances->setObjectName(QStringLiteral("Cmd_ShowTolerances"));
    Cmd_ShowOffsets = optionsMenu->addAction(QStringLiteral("Show Tolerance &Limits"));
    Cmd_ShowOffsets->setObjectName(QStringLiteral("Cmd_ShowOffsets"));
    // Both items share one handler and behave as a pair; "Show Tolerance &Limits" is the one that
    // sets showLimits to true.
    for (QAction* a : {Cmd_ShowTolerances, Cmd_ShowOffsets}) {
        a->setCheckable(true);
        ConnectCommand(a, this, [this, a] { ShowLimitsClick(a == Cmd_ShowOffsets); });
    }
}

bool ParameterPlotWindow::BeginPaint() {
    AnalysisState& s = state();
    // Refuses only when both flags are set: a painted window whose guard is off is drawn again.
    // Painted is set before the body runs, so paint events during the drawing do not find the
    // window invalidated.
    if (s.*flags_.painted && s.*flags_.guard) {
        return false;
    }
    s.*flags_.painted = true;
    return true;
}

void ParameterPlotWindow::Invalidate() {
    state().*flags_.painted = false;
}

bool ParameterPlotWindow::Invalidated() const {
    return !(state().*flags_.painted);
}

double& ParameterPlotWindow::RangeFactor() {
    return state().*flags_.rangeFactor;
}

void ParameterPlotWindow::ZoomChanged() {
    state().*flags_.recompute = true;
}

void ParameterPlotWindow::Refresh() {
    // Unlike Form_Resize this does not test WindowLoading, so it draws even while the window is
    // loading.
    Invalidate();
    Form_Paint();
}

void ParameterPlotWindow::SetMenuState() {
    const AnalysisState& s = state();
    PlotMenuInputs in;
    in.su = su_;
    // "Other" is relative: the SU window asks whether the MTE plot is open, and the reverse.
    in.otherOpen = su_ ? s.MTEPlotOpen : s.SUPlotOpen;
    in.ownActive = su_ ? s.PlotShowsSU : s.PlotShowsMTE;
    in.errorFromPlot = s.ErrorPlotFromSUPlot;
    in.maximised = isMaximized();
    in.processUncertainty = s.ProcessUncertainty > 0;
    in.otherAvailable = OtherPlotAvailable;
    ApplyMenuState(DistributionPlotMenuState(in));
}

void ParameterPlotWindow::CheckLimitItems() {
    const bool limits = state().*flags_.showLimits;
    Cmd_ShowOffsets->setChecked(limits);
    Cmd_ShowTolerances->setChecked(!limits);
}

void ParameterPlotWindow::ShowLimitsClick(bool limits) {
    AnalysisState& s = state();
    s.*flags_.showLimits = limits;
    // Rechecks both items from the option, undoing the toggle when the item already in force was
    // clicked. Option and recompute flag are set before Refresh because it draws at once.
    CheckLimitItems();
    s.*flags_.recompute = true;
    Refresh();
}

} // namespace vx
