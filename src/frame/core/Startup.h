// The steps of the program's start-up that need no window: the program's paths, the screen
// factors, the run-wide defaults, the stored preferences and the baseline taken from them, and
// the check of the symbols the windows draw. The splash window (frame/ui/SplashForm.h) runs
// them in order.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// The process's own set-up, first of all: a write past the file-size limit the program was
// started under (RLIMIT_FSIZE) fails with EFBIG, so the writer reports it ("File too large")
// and keeps the old file, instead of the system ending the program with SIGXFSZ. The signal is
// caught by a handler that does nothing rather than ignored: a caught signal goes back to its
// default in every program this one starts (the external applications, the calculator and
// the spreadsheet, the desktop's opener of a document, Kestrium), however it is started, where
// an ignored one would be inherited and those programs would never be ended by a write past
// their own limit.
void CatchFileSizeSignal();

// The units database a home folder holds when the settings name none that exists.
inline constexpr const char* kDefaultUnitsDatabaseName = "Measurement Units.db";

// HomeDirectory and UnitsDatabasePath from the settings file. A home folder that does not
// exist (or none) becomes the user's data folder for the program, and a units database file
// that does not exist becomes HomeDirectory + "/Measurement Units.db"; each replacement is
// written back to the settings file at once. When no file is at that default path either, the
// seed units database is built there ("Units Database Error" when that fails). HelpFilePath
// follows from the home folder.
void SetStartupPaths(AnalysisState& s);

// What start-up knows of the screen, in pixels.
struct ScreenMetrics {
    int fullScreenWidth = 1024; // client area of a full-screen window
    int fullScreenHeight = 768;
    double twipsPerPixelX = 12;
    double twipsPerPixelY = 12;
    int captionHeight = 0; // window caption
    int frameHeight = 0;   // sizing frame
    int frameWidth = 0;
    int menuHeight = 0;          // menu bar
    int verticalScrollWidth = 0; // vertical scroll bar
};

// ScreenScaleX/Y (the screen against a 1024 x 768 layout at 12 twips per pixel),
// TwipsPerPixelX/Y and the window metrics in twips.
void SetScreenMetrics(AnalysisState& s, const ScreenMetrics& m);

// The run-wide values start-up sets before the main window exists: Pi and Ln10, the plot and
// report defaults and flags, the equivalent accuracy ratio options and the % in-tolerance
// formats.
void SetRunDefaults(AnalysisState& s);

// The stored preferences, in order: baseline defaults, colours, bold fonts, report font.
void ReadStoredPreferences(AnalysisState& s);

// The interface font's check: SymbolFontName is "Symbol" when the glyphs the windows draw are
// shown, else empty after the "Missing Font" warning.
void CheckSymbolFont(AnalysisState& s, bool symbolsShown);

} // namespace vx
