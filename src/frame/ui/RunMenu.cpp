#include "frame/ui/RunMenu.h"

#include "frame/core/PreferredApps.h"

#include <QMenu>
#include <QMenuBar>

namespace vx {

namespace {

struct RunMenuNames {
    const char* caption;         // the menu's own caption
    const char* name;            // its object name
    const char* optionPrefix;    // the items' name before "(i)"
    const char* externalCaption; // item 0
    const char* calculatorSetup; // the second item under "Se&lect"
    bool nameSeparatorAndSelect; // items 3 (separator) and 4 ("Se&lect") carry names too
};

QMenu* BuildRunMenu(QMenuBar* menuBar, const RunMenuNames& names) {
    QMenu* runMenu = menuBar->addMenu(QLatin1String(names.caption));
    runMenu->setObjectName(QLatin1String(names.name));
    runMenu->menuAction()->setObjectName(QLatin1String(names.name));
    const QString prefix = QLatin1String(names.optionPrefix);
    const char* runs[] = {names.externalCaption, "&Spreadsheet", "&Calculator"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = runMenu->addAction(QLatin1String(runs[i]));
        a->setObjectName(QStringLiteral("%1(%2)").arg(prefix).arg(i));
        QObject::connect(a, &QAction::triggered, runMenu, [i] { RunMenuOption(i); });
    }
    QAction* separator = runMenu->addSeparator();
    QMenu* setups = runMenu->addMenu(QStringLiteral("Se&lect"));
    setups->setObjectName(QStringLiteral("mnu_RunSetups"));
    if (names.nameSeparatorAndSelect) {
        separator->setObjectName(QStringLiteral("%1(3)").arg(prefix));
        setups->menuAction()->setObjectName(QStringLiteral("%1(4)").arg(prefix));
    }
    const char* kinds[] = {"Spreadsheet", names.calculatorSetup};
    for (int i = 0; i < 2; ++i) {
        QAction* a = setups->addAction(QLatin1String(kinds[i]));
        a->setObjectName(QStringLiteral("mnu_RunSetups(%1)").arg(i));
        QObject::connect(a, &QAction::triggered, setups, [i] { SetUpApplication(i); });
    }
    return runMenu;
}

} // namespace

QMenu* AddRunMenu(QMenuBar* menuBar, const char* externalCaption) {
    return BuildRunMenu(
        menuBar, {"&Run", "mnuRun", "mnu_Run_Options", externalCaption, "Calculator", false});
}

QMenu* AddPlotRunMenu(QMenuBar* menuBar, const char* calculatorSetupCaption) {
    return BuildRunMenu(menuBar, {"Ru&n", "mnu_Run", "mnu_RunOptions", "&External Application",
                                  calculatorSetupCaption, true});
}

} // namespace vx
