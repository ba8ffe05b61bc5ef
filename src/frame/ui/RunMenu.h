// The "&Run" menu of the worksheets and the report preview: "&External Application" (the
// external applications window, shown modally by name), "&Spreadsheet" and "&Calculator" (the
// preferred programs), a separator, and a submenu with the choice of the preferred spreadsheet
// or calculator, which then starts it. Items are named as the window names them: by default
// mnu_Run_Options(0..4) (3 the separator, 4 the submenu) and mnu_RunSetups(0..1).
#pragma once

class QMenu;
class QMenuBar;

namespace vx {

struct RunMenuNames {
    const char* menuName = "mnuRun";
    const char* externalCaption = "&External Application";
    const char* itemName = "mnu_Run_Options"; // items itemName(0) ... itemName(4)
    const char* setupsCaption = "Se&lect";
};

QMenu* AddRunMenu(QMenuBar* menuBar, const RunMenuNames& names);
// externalCaption is the first item's caption.
QMenu* AddRunMenu(QMenuBar* menuBar, const char* externalCaption = "&External Application");

} // namespace vx
