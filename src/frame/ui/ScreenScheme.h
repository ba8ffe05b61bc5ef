// The screen scheme of the main window: nine colours and eight bold-text options of the
// analysis state put on the main window's groups of controls, addressed by their names. A
// control the window does not have is skipped. Colours go into the controls' palettes: a text
// box's base and text, a button's button colours, any other control's window and window text.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/UiService.h"

#include <string>
#include <vector>

class QWidget;

namespace vx {

// The groups of controls the scheme colours or sets bold. Background also colours the window
// itself.
enum class SchemeGroup {
    Background,      // Frame1, pnl_Controls, pnl_Options
    ResultsHeadings, // Heading(0), Heading(1)
    RiskLabels,      // pnl_RiskLabel(0) .. (5)
    IdLabels,        // pnl_Lbl(0) .. (11)
    IdFrames,        // pnl_IDData(0) .. (11)
    IdBoxes,         // SystemIDBox .. MTEQualifier2Box
    ResultBoxes,     // BaseAcceptRisk .. AccRatEquivalent2Box
    DataHeadings,    // pnl_NominalValueLabel .. pnl_PctReading
    DataBoxes,       // ModeBox .. MTEPctInTolBox
    SignLabels,      // Lbl_Equals, Lbl_Plus
    SectionLabels,   // pnl_LblSUTolerances .. pnlTURLabel
    OptionLabels,    // the tolerance and display options, the check boxes, Lbl_Guardbands(0), (1)
};

// The names of a group's controls, in order.
const std::vector<std::string>& SchemeGroupControls(SchemeGroup group);

// What one colour of the scheme is put on: the main window's groups and which of their
// colours; also the items of the colour scheme window.
enum class SchemeColor {
    Background,  // back colour of the window and the background group (BackColorMain)
    LabelBack,   // back colour of the identification labels (BackColorLabels)
    LabelText,   // text colour of the identification labels (ForeColorLabels)
    InfoBoxBack, // back colour of the identification frames and boxes (BackColorInfoBox)
    InfoBoxText, // text colour of the identification boxes (ForeColorInfoBox)
    HeadingText, // text colour of the results headings and risk labels (ForeColorHeading)
    ResultsBack, // back colour of the result boxes (BackColorResultsBox)
    ResultsText, // text colour of the result boxes (ForeColorResultsBox)
    SignText,    // text colour of the sign labels (ForeColorScreenLabels)
};

// The bold options, each with its groups.
enum class SchemeBold {
    Heading,      // FontBoldHeading: results headings
    Labels,       // FontBoldLabels: identification labels
    InfoBox,      // FontBoldInfoBox: identification boxes
    ResultsBox,   // FontBoldResultsBox: result boxes
    TextLabel,    // FontBoldTextLabel: data headings
    TextBox,      // FontBoldTextBox: data boxes
    ScreenLabels, // FontBoldScreenLabels: risk labels, sign labels, section labels
    OptionLabels, // FontBoldOptionLabels: option labels
};

// A stored colour as a colour value: rounded, and held to 0 .. 0xFFFFFF (a value outside, only
// possible in a hand-edited settings file, takes the nearer end; not a number gives 0).
ColorValue SchemeColorValue(double stored);

// The colour variable and the bold variable of the analysis state behind each item.
double& SchemeColorVariable(AnalysisState& s, SchemeColor which);
int& SchemeBoldVariable(AnalysisState& s, SchemeBold which);
const int& SchemeBoldVariable(const AnalysisState& s, SchemeBold which);

// Puts one colour or one bold option on the window's groups.
void SetSchemeColor(QWidget* window, SchemeColor which, ColorValue color);
void SetSchemeBold(QWidget* window, SchemeBold which, bool bold);

// All nine colours, in their order, and all eight bold options, on a window.
void ApplyColorScheme(QWidget* window, const AnalysisState& s);
void ApplyBoldScheme(QWidget* window, const AnalysisState& s);

// The same on the main window with the program's analysis state; nothing when the main window
// is not loaded.
void ApplyColorScheme();
void ApplyBoldScheme();

} // namespace vx
