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

// The plot windows' "Ru&n" menu (mnu_Run): the same items named mnu_RunOptions(0..4), the
// separator being item 3 and "Se&lect" item 4; calculatorSetupCaption is the second setup item's
// caption ("Calculator" or "&Calculator").
QMenu* AddPlotRunMenu(QMenuBar* menuBar, const char* calculatorSetupCaption);

} // namespace vx
