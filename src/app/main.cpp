// Veltrax: measurement decision risk analysis.
#include "frame/core/Startup.h"
#include "frame/ui/AboutBox.h"
#include "frame/ui/ColorScheme.h"
#include "frame/ui/Computing.h"
#include "frame/ui/EqRatio.h"
#include "frame/ui/FAFORM.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/SplashForm.h"
#include "frame/ui/form_RunExternal.h"
#include "mainwindow/ui/BaselineAnalysis.h"
#include "mainwindow/ui/Veltrax.h"
#include "mainwindow/ui/VeltraxEnd.h"
#include "mainwindow/ui/VeltraxStartup.h"
#include "offsets/ui/BiasCalcOption.h"
#include "offsets/ui/OffsetCalc.h"
#include "plots/ui/ErrorPlot.h"
#include "plots/ui/GuardPlot.h"
#include "plots/ui/MTEPlot.h"
#include "plots/ui/SUPlot.h"
#include "reports/ui/PrintDialog.h"
#include "reports/ui/PrintOpt.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPrinting.h"
#include "uncertainty/ui/CorrelationList.h"
#include "uncertainty/ui/DataEntryWorksheet.h"
#include "uncertainty/ui/MTEError.h"
#include "units/ui/UnitsRevision.h"
#include "worksheets/ui/GuardbandAnalysis.h"
#include "worksheets/ui/ObservedPctWorksheet.h"
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // A write past a file-size limit fails and is reported; the programs started get the
    // signal at its default.
    vx::CatchFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltrax"));
    QApplication::setApplicationVersion(QStringLiteral("1.6"));

    vx::QtUiService service;
    vx::setUi(&service);
    service.registerWindow("AboutBox", [] { vx::ShowAboutBox(); });
    service.registerWindow("ColorScheme", [] { vx::ShowColorScheme(); });
    service.registerWindow(
        "Computing", [] { vx::ShowComputing(); }, [] { vx::UnloadComputing(); });
    service.registerWindow(
        "EqRatio", [] { vx::ShowEqRatio(); }, [] { vx::UnloadEqRatio(); });
    service.registerWindow(
        "FAFORM", [] { vx::ShowFAFORM(); }, [] { vx::UnloadFAFORM(); });
    service.registerWindow(
        "form_RunExternal", [] { vx::ShowRunExternal(); }, [] { vx::UnloadRunExternal(); });
    service.registerWindow(
        "UnitsRevision", [] { vx::ShowUnitsRevision(); }, [] { vx::UnloadUnitsRevision(); });
    // The baseline analysis window is shown without waiting: the user keeps working in the
    // main window while it is open.
    service.registerWindow(
        "BaselineAnalysis", [] { vx::ShowBaselineAnalysis(); },
        [] { vx::UnloadBaselineAnalysis(); });
    service.registerWindow(
        "GuardbandAnalysis", [] { vx::ShowGuardbandAnalysis(); },
        [] { vx::UnloadGuardbandAnalysis(); });
    service.registerWindow(
        "ObservedPctWorksheet", [] { vx::ShowObservedPctWorksheet(); },
        [] { vx::UnloadObservedPctWorksheet(); });
    service.registerWindow(
        "ReliabilityModelCoefficients", [] { vx::ShowReliabilityModelCoefficients(); },
        [] { vx::UnloadReliabilityModelCoefficients(); });
    service.registerWindow(
        "MTEError", [] { vx::ShowMTEError(); }, [] { vx::UnloadMTEError(); });
    service.registerWindow(
        "BiasCalcOption", [] { vx::ShowBiasCalcOption(); }, [] { vx::UnloadBiasCalcOption(); });
    service.registerWindow(
        "OffsetCalc", [] { vx::ShowOffsetCalc(); }, [] { vx::UnloadOffsetCalc(); });
    service.registerWindow(
        "SUPlot", [] { vx::ShowSUPlot(); }, [] { vx::UnloadSUPlot(); });
    service.registerWindow(
        "MTEPlot", [] { vx::ShowMTEPlot(); }, [] { vx::UnloadMTEPlot(); });
    service.registerWindow(
        "Print_SS", [] { vx::ShowPrint_SS(); }, [] { vx::UnloadPrint_SS(); });
    service.registerWindow(
        "ErrorPlot", [] { vx::ShowErrorPlot(); }, [] { vx::UnloadErrorPlot(); });
    service.registerWindow(
        "GuardPlot", [] { vx::ShowGuardPlot(); }, [] { vx::UnloadGuardPlot(); });
    service.registerWindow(
        "DataEntryWorksheet", [] { vx::ShowDataEntryWorksheet(); },
        [] { vx::UnloadDataEntryWorksheet(); });
    service.registerWindow(
        "CorrelationList", [] { vx::ShowCorrelationList(); }, [] { vx::UnloadCorrelationList(); });
    service.registerWindow(
        "PrintOpt", [] { vx::ShowPrintOpt(); }, [] { vx::UnloadPrintOpt(); });
    service.registerWindow(
        "PrintDialog", [] { vx::ShowPrintDialog(); }, [] { vx::UnloadPrintDialog(); });
    vx::ConnectReportPorts();

    // The splash window runs the start-up: the main window loaded hidden with the screen
    // scheme on it, the analysis named on the command line (the path as the shell passed it,
    // opened as File > Open opens a file) or a new one, the link window for Kestrium; its timer
    // then shows the main window.
    vx::StartVeltrax(QCoreApplication::arguments().value(1), vx::VeltraxStartupHooks());

    const int rc = QApplication::exec();
    vx::EndVeltrax();
    return rc;
}
