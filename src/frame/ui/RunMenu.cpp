#include "frame/ui/RunMenu.h"

#include "frame/core/PreferredApps.h"

#include <QMenu>
#include <QMenuBar>

namespace vx {

QMenu* AddRunMenu(QMenuBar* menuBar, const char* externalCaption) {
    QMenu* runMenu = menuBar->addMenu(QStringLiteral("&Run"));
    runMenu->setObjectName(QStringLiteral("mnuRun"));
    runMenu->menuAction()->setObjectName(QStringLiteral("mnuRun"));
    const char* runs[] = {externalCaption, "&Spreadsheet", "&Calculator"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = runMenu->addAction(QLatin1String(runs[i]));
        a->setObjectName(QStringLiteral("mnu_Run_Options(%1)").arg(i));
        QObject::connect(a, &QAction::triggered, runMenu, [i] { RunMenuOption(i); });
    }
    runMenu->addSeparator();
    QMenu* setups = runMenu->addMenu(QStringLiteral("Se&lect"));
    setups->setObjectName(QStringLiteral("mnu_RunSetups"));
    const char* kinds[] = {"Spreadsheet", "Calculator"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = setups->addAction(QLatin1String(kinds[i]));
        a->setObjectName(QStringLiteral("mnu_RunSetups(%1)").arg(i));
        QObject::connect(a, &QAction::triggered, setups, [i] { SetUpApplication(i); });
    }
    return runMenu;
}

} // namespace vx
