// The "&Run" menu of the worksheets, the plot windows and the report preview: "&External
// Application" (the external applications window, shown modally by name), "&Spreadsheet" and
// "&Calculator" (the preferred programs), a separator, and a submenu with the choice of the
// preferred spreadsheet or calculator, which then starts it. Items are named as each window
// names them: itemName(0..2), the separator itemName(3) and the submenu itemName(4) where the
// window names those two, and mnu_RunSetups(0..1).
#pragma once

class QMenu;
class QMenuBar;

namespace vx {

struct RunMenuNames {
    const char* caption = "&Run";
    const char* menuName = "mnuRun";
    const char* externalCaption = "&External Application";
    const char* itemName = "mnu_Run_Options";
    const char* setupsCaption = "Se&lect";
    const char* calculatorSetup = "Calculator"; // the submenu's second item
    bool nameSeparatorAndSubmenu = false;
};

QMenu* AddRunMenu(QMenuBar* menuBar, const RunMenuNames& names);

// The worksheets' menu; externalCaption is the first item's caption.
QMenu* AddRunMenu(QMenuBar* menuBar, const char* externalCaption = "&External Application");

// The plot windows' "Ru&n" menu (mnu_Run): the items named mnu_RunOptions(0..4), the separator
// being item 3 and "Se&lect" item 4; calculatorSetupCaption is the second setup item's caption
// ("Calculator" or "&Calculator").
QMenu* AddPlotRunMenu(QMenuBar* menuBar, const char* calculatorSetupCaption);

} // namespace vx
