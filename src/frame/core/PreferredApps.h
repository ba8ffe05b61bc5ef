// The preferred spreadsheet and calculator: the user names each once by picking an example
// file of its kind; the program that opens that file is kept in the settings file (sections
// "Preferred Spreadsheet" and "Preferred Calculator", key "Path") and started from the Run
// menus of the analysis windows.
#pragma once

#include <QStringList>

#include <string>

namespace vx {

// The calculators tried, in this order, when no preferred calculator is set.
extern const QStringList kCalculatorPrograms;

// Starts the preferred spreadsheet, or offers to set one up.
void RunSpreadsheet();
// Starts the preferred calculator, the first calculator found along the PATH when none is set,
// or offers to locate one.
void RunCalculator();
// Lets the user pick an example file of the kind ("Spreadsheet"; any other text means the
// calculator) and stores the program that opens it. OperationFailed is set when the user
// cancels or no program opens the file; it stays clear when nothing was picked.
void LocateApplication(const std::string& kind);
// 0 spreadsheet, 1 calculator: locates the program and, unless that failed, starts it. Any
// other value does nothing.
void SetUpApplication(int which);

// The Run menu of the windows, by item index: 0 shows the external applications window
// ("form_RunExternal") modally, 1 starts the spreadsheet, 2 the calculator; any other index
// does nothing.
void RunMenuOption(int index);

} // namespace vx
