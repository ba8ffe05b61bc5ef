// The frame that the SU, MTE and process error plot windows share: the picture pic_Plot that
// shows the held plot image, the hidden "Form Control" button cmd_Form, the menus (Return,
// the show-other and Error Plot commands, Options, Zoom, Redraw, Copy Plot, Run), placement on
// a half of the screen or in its middle, tiling, resizing, zoom, Copy Plot and the draw-once
// protocol around each window's Paint body.
//
// Painting: the Paint body computes, may show "No Data to Plot." and may ask for Return; it
// never runs inside Qt's paint event, which only shows the held image. It runs synchronously
// where a command refreshes the window (Resize, cmd_Form, zoom, options, Redraw), queued once
// on the first show, and queued when a paint event finds the window invalidated (a window
// beneath redraws at its next paint). A Return the body asks for is queued.
#pragma once

#include "plots/plain/PlotWindowRules.h"
#include "plots/ui/ImageSurface.h"

#include "engine/AnalysisState.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

namespace vx {

// pic_Plot: shows the held image on white; its paint and resize events are reported.
class PlotPicture : public QWidget {
    Q_OBJECT
public:
    PlotPicture();
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    std::function<void()> onPaint;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
};

// The names and captions in which the three windows differ.
struct PlotFrameNames {
    const char* window;          // object name and registration name ("SUPlot")
    const char* caption;         // title bar
    const char* returnName;      // "Cmd_Return" / "CtrlReturn"
    const char* otherName;       // show-other command, nullptr for none
    const char* otherCaption;    // its design caption
    const char* otherWindow;     // the window it opens ("MTEPlot"), nullptr for none
    bool errorCommand;           // mnu_ErrorPlot ("&Error Plot")
    const char* optionsName;     // "Cmd_Options" / "CtrlOptions"
    const char* redrawName;      // "mnu_Refresh" / "mnu_Redraw"
    const char* calculatorSetup; // second Run > Select item
};

class DistributionPlotFrame : public QDialog {
    Q_OBJECT
public:
    ~DistributionPlotFrame() override;

    // ---- frame handlers
    void Form_Resize();                  // fit, invalidate and redraw at once (unless loading)
    void Form_Paint();                   // one paint event: the draw-once protocol and the body
    void mnu_ZoomFactor_Click(int item); // zoom
    void mnu_CopyPlot_Click();           // the held image on the clipboard
    virtual void Return() = 0;           // the window's Return

    // Window state as the plot windows use it.
    bool WindowLoading = true;
    bool isNormalState() const { return !isMaximized() && !isMinimized(); }
    // Restores the normal state and sets the outer frame to the half of the screen given
    // (half its width, 95 % of its height, top centred).
    void PlaceOnHalf(bool right);
    // The same size, centred horizontally.
    void PlaceCentred();
    // Enables or disables the five stack commands (show-other, Error Plot, Return, Options and
    // Redraw); Error Plot only with errorToo. A command whose window is not registered stays
    // disabled.
    void SetStackCommandsEnabled(bool enabled, bool errorToo = true);
    // Tiling: this window restored on its half, the plot window named beside it on the other.
    void TileWith(const char* otherWindow, bool selfRight);

    // Tests: draw on this surface in place of the held image (nullptr: the image again), and
    // how many times the Paint body has drawn or cleared the plot.
    void SetDrawingSurface(DrawingSurface* surface) { testSurface_ = surface; }
    int DrawCount() const { return drawCount_; }

    // ---- controls
    PlotPicture* pic_Plot = nullptr;
    QPushButton* cmd_Form = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* returnCommand = nullptr;
    QAction* otherCommand = nullptr; // Cmd_ShowMTEPlot / Cmd_ShowSUPlot
    QAction* mnu_ErrorPlot = nullptr;
    QMenu* optionsMenu = nullptr;
    QAction* redrawCommand = nullptr;
    std::array<QAction*, 7> mnu_ZoomFactor{};
    QAction* mnu_CopyPlot = nullptr;

protected:
    explicit DistributionPlotFrame(const PlotFrameNames& names);

    // What each window supplies.
    virtual bool BeginPaint() = 0;        // the protocol's test; marks the drawing begun
    virtual void Invalidate() = 0;        // painted flag False or paint request True
    virtual bool Invalidated() const = 0; // a paint event must draw
    virtual void PaintBody() = 0;         // compute, menus, draw or "No Data to Plot."
    virtual double& RangeFactor() = 0;    // the window's zoom factor
    virtual void ZoomChanged() {}         // a new factor: the recompute flag
    virtual void OtherCommand() {}        // show-other command
    virtual void ErrorPlotCommand() {}    // Error Plot command
    virtual void RedrawCommand();         // Redraw: Resize unless the window says otherwise

    // For the Paint body: the surface to draw on (sized to pic_Plot), the image shown once
    // drawn, the empty-curve message, a queued Return.
    DrawingSurface& Surface();
    void ShowNoData();
    void QueueReturn();
    // The stack commands as a drawing sets them; a command whose window is not registered
    // stays disabled.
    void ApplyMenuState(const PlotMenuState& state);
    // Checks the zoom item of the current factor (none when none matches).
    void CheckZoomItems();
    // Moves this window to the outer geometry given (frame included where it is known).
    void SetOuterGeometry(int left, int top, int width, int height);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape closes nothing

private:
    void BuildMenus(const PlotFrameNames& names);
    void QueuePaint();
    void ShowDrawnImage();

    const char* otherWindow_;
    ImageSurface image_;
    DrawingSurface* testSurface_ = nullptr;
    bool firstShowSeen_ = false;
    bool firstPaintDone_ = false;
    bool paintQueued_ = false;
    bool returnQueued_ = false;
    int drawCount_ = 0;
};

// The analysis-state members of one parameter's window (SU or MTE): its painted, guard and
// recompute flags, zoom factor and limits option.
struct ParameterPlotFlags {
    bool AnalysisState::*painted;
    bool AnalysisState::*guard;
    bool AnalysisState::*recompute;
    double AnalysisState::*rangeFactor;
    bool AnalysisState::*showLimits;
};

// The SU and MTE windows: the draw-once protocol on their shared flags, the limits options
// ("Show &Tolerances", "Show Tolerance &Limits") and Algorithm 12's menu state.
class ParameterPlotWindow : public DistributionPlotFrame {
    Q_OBJECT
public:
    void Cmd_ShowTolerances_Click() { ShowLimitsClick(false); }
    void Cmd_ShowOffsets_Click() { ShowLimitsClick(true); }

    bool OtherPlotAvailable = false; // the other parameter's data passed the check at Load

    QAction* Cmd_ShowTolerances = nullptr;
    QAction* Cmd_ShowOffsets = nullptr;

protected:
    ParameterPlotWindow(const PlotFrameNames& names, const ParameterPlotFlags& flags, bool su);

    bool BeginPaint() override;
    void Invalidate() override;
    bool Invalidated() const override;
    double& RangeFactor() override;
    void ZoomChanged() override;
    // Invalidates and repaints at once.
    void Refresh();
    // The stack commands as Algorithm 12 sets them for this window.
    void SetMenuState();
    // Checks the limits item that matches the option.
    void CheckLimitItems();

private:
    // "Show Tolerance &Limits" (limits: the limits' values) or "Show &Tolerances" (the offsets).
    void ShowLimitsClick(bool limits);

    ParameterPlotFlags flags_;
    bool su_;
};

// The screen area the plot windows are placed in.
QRect PlotScreenArea();

} // namespace vx
