/*
 * Prepares the process and fills the AnalysisState before any window needs it. Apart from the
 * signal set-up, the functions write their results into the state passed to them, and some also
 * write the settings file or show a message. The steps in SetStartupPaths depend on each other:
 * the home folder is settled first, because the default units database and the help file are both
 * located from it.
 */
#include "frame/core/Startup.h"

#include "engine/UiService.h"
#include "files/core/SettingsFile.h"
#include "frame/core/AppPaths.h"
#include "frame/plain/HelpContexts.h"
#include "units/core/SeedUnits.h"

#include <QFileInfo>
#include <QString>

#include <cmath>

#include <signal.h>

namespace vx {

namespace {

void DoNothingOnSignal(int) {}

} // namespace

void CatchFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = DoNothingOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a call the signal lands in goes on
    sigaction(SIGXFSZ, &action, nullptr);
}

void SetStartupPaths(AnalysisState& s) {
    ReadHomeLocation(s);
    if (s.HomeDirectory.empty() || !QFileInfo(QString::fromStdString(s.HomeDirectory)).isDir()) {
        s.HomeDirectory = DefaultHomeDirectory().toStdString();
        WriteHomeLocation(s);
    }
    if (s.UnitsDatabasePath.empty() ||
        !QFileInfo(QString::fromStdString(s.UnitsDatabasePath)).isFile()) {
        s.UnitsDatabasePath = s.HomeDirectory + "/" + kDefaultUnitsDatabaseName;
        // The new path is stored before the seed database is built, so the settings name the
        // default place even when building fails. A database already at that place is used as it
        // is.
        WriteHomeLocation(s);
        std::string error;
        if (!QFileInfo::exists(QString::fromStdString(s.UnitsDatabasePath)) &&
            !WriteSeedUnitsDatabase(s.UnitsDatabasePath, error)) {
            MsgBox(error, msg::Critical, "Units Database Error");
        }
    }
    s.HelpFilePath = HelpFilePathFor(s.HomeDirectory);
}

void SetScreenMetrics(AnalysisState& s, const ScreenMetrics& m) {
    // These two lines hold only the plain ratios to 1024 x 768; the twips factor is applied below,
    // once TwipsPerPixelX/Y are known. A width of 1920 gives 1.875, which stays 1.875 at 12 twips
    // per pixel and becomes 1.875 * 15 / 12 = 2.34375 at 15.
    s.ScreenScaleX = double(m.fullScreenWidth) / 1024.0;
    s.ScreenScaleY = double(m.fullScreenHeight) / 768.0;
    // Rounded to whole twips before use, so the scales and all the window metrics below rest on
    // the same whole number. A caption of 20 pixels at 12 twips is 240 twips high.
    s.TwipsPerPixelX = int(std::lround(m.twipsPerPixelX));
    s.TwipsPerPixelY = int(std::lround(m.twipsPerPixelY));
    s.ScreenScaleX = s.TwipsPerPixelX * s.ScreenScaleX / 12.0;
    s.ScreenScaleY = s.TwipsPerPixelY * s.ScreenScaleY / 12.0;
    s.CaptionHeight = s.TwipsPerPixelY * m.captionHeight;
    s.FrameHeight = s.TwipsPerPixelY * m.frameHeight;
    s.FrameWidth = s.TwipsPerPixelX * m.frameWidth;
    s.MenuHeight = s.TwipsPerPixelY * m.menuHeight;
    s.VScrollWidth = s.TwipsPerPixelX * m.verticalScrollWidth;
}

void SetRunDefaults(AnalysisState& s) {
    // Fifteen significant digits, about 3e-15 below the nearest double to pi; a fuller constant
    // could shift the last digits of results.
    s.Pi = 3.14159265358979;
    s.Ln10 = std::log(10.0);
    s.ErrorPlotReference = "SU";
    s.DataChanged = false;
    s.PhysLimitEntered = false;
    s.InputsChanged = true;
    s.ErrorPlotNominalUnits.clear();
    s.ErrorPlotShowLimits = false;
    s.ErrorPlotScale = 1;
    s.PlotShowsSU = false;
    s.PlotShowsMTE = false;
    // Margins are in inches, at 1440 twips to the inch.
    s.LeftMargin = 0.875; // 1260 twips
    s.TopMargin = 0.75;   // 1080 twips
    s.EqRatioBeep = true;
    s.EqRatioCompute = true;
    s.EqRatioBasisFalseAccept = true;
    s.SUPctInTolFormat = "##0.0000";
    s.MTEPctInTolFormat = "##0.0000";
}

void ReadStoredPreferences(AnalysisState& s) {
    ReadBaselineDefaults(s);
    ReadColorScheme(s);
    ReadFontBoldOptions(s);
    ReadReportFont(s);
}

void CheckSymbolFont(AnalysisState& s, bool symbolsShown) {
    if (symbolsShown) {
        s.SymbolFontName = "Symbol";
        return;
    }
    s.SymbolFontName.clear();
    MsgBox("You need to install the TrueType Symbol font to report and view uncertainty "
           "analysis results.",
           msg::Exclamation, "Missing Font");
}

} // namespace vx
