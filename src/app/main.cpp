// Veltrax: measurement decision risk analysis.
#include "files/core/SiblingLink.h"
#include "frame/ui/AboutBox.h"
#include "frame/ui/ColorScheme.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/form_RunExternal.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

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

    // The main window is a placeholder until the analysis window is built.
    QMainWindow window;
    window.setObjectName(QStringLiteral("Veltrax"));
    window.setWindowTitle(QStringLiteral("Veltrax - (Untitled)"));
    auto* label = new QLabel(QStringLiteral("Veltrax"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 768);
    window.show();

    // The hidden link window, so that the sibling program Kestrium can reach this one.
    vx::LoadLinkWindow();

    const int rc = QApplication::exec();
    vx::UnloadLinkWindow();
    vx::setUi(nullptr);
    return rc;
}
