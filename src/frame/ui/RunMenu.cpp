#include "frame/ui/RunMenu.h"

#include "frame/core/PreferredApps.h"
#include "frame/ui/FocusedEdit.h"

#include <QMenu>
#include <QMenuBar>

namespace vx {

QMenu* AddRunMenu(QMenuBar* menuBar, const RunMenuNames& names) {
    QMenu* runMenu = menuBar->addMenu(QLatin1String(names.caption));
    runMenu->setObjectName(QLatin1String(names.menuName));
    runMenu->menuAction()->setObjectName(QLatin1String(names.menuName));
    const QString item = QLatin1String(names.itemName) + QStringLiteral("(%1)");
    const char* runs[] = {names.externalCaption, "&Spreadsheet", "&Calculator"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = runMenu->addAction(QLatin1String(runs[i]));
        a->setObjectName(item.arg(i));
        ConnectCommand(a, menuBar->window(), [i] { RunMenuOption(i); });
    }
    QAction* separator = runMenu->addSeparator();
    QMenu* setups = runMenu->addMenu(QLatin1String(names.setupsCaption));
    setups->setObjectName(QStringLiteral("mnu_RunSetups"));
    if (names.nameSeparatorAndSubmenu) {
        separator->setObjectName(item.arg(3));
        setups->menuAction()->setObjectName(item.arg(4));
    }
    const char* kinds[] = {"Spreadsheet", names.calculatorSetup};
    for (int i = 0; i < 2; ++i) {
        QAction* a = setups->addAction(QLatin1String(kinds[i]));
        a->setObjectName(QStringLiteral("mnu_RunSetups(%1)").arg(i));
        ConnectCommand(a, menuBar->window(), [i] { SetUpApplication(i); });
    }
    return runMenu;
}

QMenu* AddRunMenu(QMenuBar* menuBar, const char* externalCaption) {
    RunMenuNames names;
    names.externalCaption = externalCaption;
    return AddRunMenu(menuBar, names);
}

QMenu* AddPlotRunMenu(QMenuBar* menuBar, const char* calculatorSetupCaption) {
    RunMenuNames names;
    names.caption = "Ru&n";
    names.menuName = "mnu_Run";
    names.itemName = "mnu_RunOptions";
    names.calculatorSetup = calculatorSetupCaption;
    names.nameSeparatorAndSubmenu = true;
    return AddRunMenu(menuBar, names);
}

} // namespace vx
