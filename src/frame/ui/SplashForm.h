// The splash window that starts the program. Its load runs the whole start-up in one pass:
// paths, locale separators, screen factors, run-wide defaults, toolbar pictures, stored
// preferences, the symbol check, the main window loaded hidden, the analysis named on the
// command line (or a new one), the link endpoint; then it arms a 3000 ms timer whose tick shows
// the main window and unloads the splash window.
#pragma once

#include "files/core/FileCommands.h"
#include "frame/core/Startup.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QTimer;

namespace vx {

// The parts of start-up that other windows and files provide.
struct StartupHooks {
    // Loads the main window without showing it (its load lays it out and applies the screen
    // scheme) and returns it.
    std::function<QWidget*()> loadMainWindow;
    // Reads an analysis file over the new analysis it is given, touching neither the analysis
    // nor the window; on failure shows its own message and gives nothing (default:
    // ReadAnalysisFile). The file named on the command line is opened around it as File > Open
    // opens the file it is given (OpenAnalysisByName); a file that cannot be opened leaves a
    // new analysis (newAnalysis), as start-up without a file does.
    AnalysisFileReader readAnalysisFile;
    // The main window's refresh, run once the command line's file is open, as File > Open runs
    // it (default: none).
    std::function<void()> refreshMainScreen;
    std::function<void()> newAnalysis;            // default: NewAnalysis on the program's state
    std::function<void()> loadLinkEndpoint;       // default: LoadLinkWindow
    std::function<bool()> symbolsShown;           // default: InterfaceFontShowsSymbols
    std::function<ScreenMetrics()> screenMetrics; // default: CurrentScreenMetrics
};

// The hooks with their defaults; loadMainWindow is left empty.
StartupHooks DefaultStartupHooks();

// True when the interface font (with the fonts the system substitutes for it) shows every
// symbol the windows draw: σ µ ± ∞ Ω °.
bool InterfaceFontShowsSymbols();

// The primary screen's size and the style's window metrics, at 12 twips per pixel.
ScreenMetrics CurrentScreenMetrics();

class SplashForm : public QWidget {
public:
    explicit SplashForm(StartupHooks hooks);

    // The start-up; commandLine is the analysis file to open, as the shell passed it, or empty.
    void Form_Load(const QString& commandLine);
    // The timer's tick: shows the main window and unloads the splash window.
    void Timer1_Timer();

    QWidget* mainWindow() const { return mainWindow_; }

private:
    StartupHooks hooks_;
    QWidget* mainWindow_ = nullptr;
    QLabel* pic_Title = nullptr;
    QLabel* LoadingBox = nullptr;
    QLabel* DatePanel = nullptr;
    QLabel* TimePanel = nullptr;
    QWidget* Meter = nullptr;
    QTimer* Timer1 = nullptr;
};

// The splash window's single instance while it exists, else nullptr.
SplashForm* SplashFormInstance();

// Starts the program: creates the splash window and runs its load.
void StartVeltrax(const QString& commandLine, StartupHooks hooks);

} // namespace vx
