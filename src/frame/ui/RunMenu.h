// The "&Run" menu of the worksheets: "&External Application" (the external applications window,
// shown modally by name), "&Spreadsheet" and "&Calculator" (the preferred programs), and under
// "Se&lect" the choice of the preferred spreadsheet or calculator, which then starts it. Items
// are named as the program names them: mnu_Run_Options(0..2), mnu_RunSetups(0..1).
#pragma once

class QMenu;
class QMenuBar;

namespace vx {

// externalCaption is the first item's caption.
QMenu* AddRunMenu(QMenuBar* menuBar, const char* externalCaption = "&External Application");

} // namespace vx
