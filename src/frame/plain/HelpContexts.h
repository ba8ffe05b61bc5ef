// The program's context help: each window with a Help command opens its own topic, chosen by a
// context number; the main window's Help menu also opens the contents and the instructions on
// using help; F1 in some entry fields opens the contents; leaving the program closes help.
// Every request goes through the UI service (ui().showHelp) with the help file HelpFilePath.
#pragma once

#include <string>
#include <string_view>

namespace vx {

// The help file of a home folder: the folder without one trailing '/', then
// "/Help/morvane.hlp".
std::string HelpFilePathFor(const std::string& homeDirectory);

// The help of the help viewer itself, opened by "Using &Help" and closed at exit.
inline constexpr const char* kHelpOnHelpFile = "usinghelp.hlp";

// The context number of a window's topic ("Veltrax" 1030, "ColorScheme" 1018, ...); 0 for a
// window without a topic of its own. The decision risk plot chooses by GuardPlotHelpContext.
int WindowHelpContext(std::string_view window);

// The topic of the decision risk plot, by the variable it sweeps: "Guardbands" and "kFactors"
// 1090, "SUPctInTol" and "MTEPctInTol" 27, "Veltrax" (the baseline accuracy ratio) 44, any
// other value 0.
int GuardPlotHelpContext(std::string_view riskPlotVariable);

// Help commands of the windows, for the help file HelpFilePath of the analysis state.
void ShowHelpTopic(int context);              // a window's Help command
void ShowWindowHelp(std::string_view window); // ShowHelpTopic(WindowHelpContext(window))
void ShowHelpContents();                      // "&Contents" and F1
void ShowHelpOnHelp();                        // "Using &Help"
// At exit: closes the help of HelpFilePath and then the help on using help, whether or not
// either was opened.
void CloseHelp();

// The F1 test of the main window's and the baseline window's entry fields, with the classic
// key code and shift state (1 Shift, 2 Ctrl, 4 Alt): F1 (112) with no shift key opens the
// contents and returns true; any other key does nothing and returns false.
inline constexpr int kKeyF1 = 112;
bool HelpKeyDown(int keyCode, int shift);

} // namespace vx
