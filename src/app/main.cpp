// Veltrax: measurement decision risk analysis.
#include "engine/AnalysisState.h"
#include "files/core/SiblingLink.h"
#include "frame/ui/AboutBox.h"
#include "frame/ui/ColorScheme.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/form_RunExternal.h"
#include "mainwindow/ui/Veltrax.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltrax"));
    QApplication::setApplicationVersion(QStringLiteral("1.6"));

    vx::QtUiService service;
    vx::setUi(&service);
    service.registerWindow("AboutBox", [] { vx::ShowAboutBox(); });
    service.registerWindow("ColorScheme", [] { vx::ShowColorScheme(); });
    service.registerWindow(
        "form_RunExternal", [] { vx::ShowRunExternal(); }, [] { vx::UnloadRunExternal(); });

    // The main window is loaded, then shown; its first activation puts the analysis on screen.
    vx::state().StartupPending = true;
    vx::Veltrax* window = vx::VeltraxInstance();
    window->show();

    // The hidden link window, so that the sibling program Kestrium can reach this one.
    vx::LoadLinkWindow();

    const int rc = QApplication::exec();
    vx::UnloadLinkWindow();
    vx::setUi(nullptr);
    delete window;
    return rc;
}
