/*
 * Puts the colours and bold flags held in the analysis state on groups of the window's controls. A
 * scheme item is switched to one or more groups, SchemeGroupControls lists each group's object
 * names, and the helpers find the widgets by name and change their palette or font.
 * ApplyColorScheme and ApplyBoldScheme run through every item from the state. SetSchemeColor and
 * SetSchemeBold change the window alone and leave the state untouched, so a lasting change also
 * needs the variable that SchemeColorVariable or SchemeBoldVariable returns.
 */
#include "frame/ui/ScreenScheme.h"

#include "frame/ui/QtUiService.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace vx {

namespace {

// Both ends count: indexed("pnl_Lbl", 0, 11) gives twelve names, from "pnl_Lbl(0)" to
// "pnl_Lbl(11)". A last below first gives an empty list.
std::vector<std::string> indexed(const std::string& name, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.push_back(name + "(" + std::to_string(i) + ")");
    }
    return names;
}

// The search goes through all levels below the window, so a control may sit in any nested frame. A
// null window or an unknown name gives nullptr, which the group helpers pass on unchecked.
QWidget* control(QWidget* window, const std::string& name) {
    return window ? window->findChild<QWidget*>(QString::fromStdString(name)) : nullptr;
}

// The palette role depends on the kind of widget, because Qt draws the text of an edit box, a
// button and a label from different roles. Setting the wrong one would leave the visible text as
// it was.
void setTextColor(QWidget* w, ColorValue value) {
    if (!w) {
        return;
    }
    QPalette::ColorRole role = QPalette::WindowText;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w)) {
        role = QPalette::Text;
    } else if (qobject_cast<QPushButton*>(w)) {
        role = QPalette::ButtonText;
    }
    // Works on a copy of the current palette, so the other roles, such as a back colour set
    // earlier, survive. Without a colour group setColor covers active, inactive and disabled
    // alike, so a disabled control gets the same text colour.
    QPalette pal = w->palette();
    pal.setColor(role, toQColor(value));
    w->setPalette(pal);
}

void setBold(QWidget* w, bool bold) {
    if (!w) {
        return;
    }
    // Starting from the widget's own font keeps its family and size; only the weight changes.
    QFont font = w->font();
    font.setBold(bold);
    w->setFont(font);
}

void groupBack(QWidget* window, SchemeGroup group, ColorValue value) {
    for (const auto& name : SchemeGroupControls(group)) {
        applyBackColor(control(window, name), value);
    }
}

void groupText(QWidget* window, SchemeGroup group, ColorValue value) {
    for (const auto& name : SchemeGroupControls(group)) {
        setTextColor(control(window, name), value);
    }
}

void groupBold(QWidget* window, SchemeGroup group, bool bold) {
    for (const auto& name : SchemeGroupControls(group)) {
        setBold(control(window, name), bold);
    }
}

} // namespace

// The lists are built once, on the first call, and live until the program ends, so callers may
// keep the reference. Object names are compared with case, so a renamed control must be renamed
// here too or the scheme passes it by.
const std::vector<std::string>& SchemeGroupControls(SchemeGroup group) {
    static const std::vector<std::string> background{"Frame1", "pnl_Controls", "pnl_Options"};
    static const std::vector<std::string> headings{"Heading(0)", "Heading(1)"};
    static const std::vector<std::string> riskLabels = indexed("pnl_RiskLabel", 0, 5);
    static const std::vector<std::string> idLabels = indexed("pnl_Lbl", 0, 11);
    static const std::vector<std::string> idFrames = indexed("pnl_IDData", 0, 11);
    static const std::vector<std::string> idBoxes{
        "SystemIDBox",       "SUModelNumberBox",  "SUDescriptionBox", "ParameterIDBox",
        "Qualifier1Box",     "Qualifier2Box",     "MTESystemIDBox",   "MTEModelNumberBox",
        "MTEDescriptionBox", "MTEParameterIDBox", "MTEQualifier1Box", "MTEQualifier2Box"};
    static const std::vector<std::string> resultBoxes{
        "BaseAcceptRisk",     "BaseAcceptUnits",    "BaseRejectRisk",       "BaseRejectUnits",
        "BaselineAccRat1Box", "BaselineAccRat2Box", "AcceptRisk",           "AcceptUnits",
        "RejectRisk",         "RejectUnits",        "AccRatEquivalent1Box", "AccRatEquivalent2Box"};
    static const std::vector<std::string> dataHeadings{
        "pnl_NominalValueLabel", "Lbl_SUPctInTol", "LbL_MTEPctInTol",
        "pnl_Units(1)",          "pnl_SUUpper",    "pnl_SULower",
        "pnl_MTELimit",          "pnl_MTEFixed",   "pnl_PctReading"};
    static const std::vector<std::string> dataBoxes{
        "ModeBox",       "UpperLimitBox",     "LowerLimitBox",      "PctInTolBox",
        "MTEOffsetBox",  "MTEFixedOffsetBox", "MTEPctOfReadingBox", "MTEParameterUnitsBox",
        "MTEPctInTolBox"};
    static const std::vector<std::string> signLabels{"Lbl_Equals", "Lbl_Plus"};
    static const std::vector<std::string> sectionLabels{
        "pnl_LblSUTolerances",  "pnlOffsets",        "pnl_GuardbandLabel",
        "pnl_UncertaintyLabel", "pnl_UncRatioLabel", "pnlTURLabel"};
    static const std::vector<std::string> optionLabels{
        "TwoSideOption",       "SingleUpperOption",     "SingleLowerOption",
        "optOffsets(0)",       "optOffsets(1)",         "chk_Symmetric",
        "chk_SymmetricGBands", "chk_IncludeGuardbands", "chk_IncludeUncertainty",
        "PhysLimitRequired",   "Lbl_Guardbands(0)",     "Lbl_Guardbands(1)"};
    switch (group) {
    case SchemeGroup::Background:
        return background;
    case SchemeGroup::ResultsHeadings:
        return headings;
    case SchemeGroup::RiskLabels:
        return riskLabels;
    case SchemeGroup::IdLabels:
        return idLabels;
    case SchemeGroup::IdFrames:
        return idFrames;
    case SchemeGroup::IdBoxes:
        return idBoxes;
    case SchemeGroup::ResultBoxes:
        return resultBoxes;
    case SchemeGroup::DataHeadings:
        return dataHeadings;
    case SchemeGroup::DataBoxes:
        return dataBoxes;
    case SchemeGroup::SignLabels:
        return signLabels;
    case SchemeGroup::SectionLabels:
        return sectionLabels;
    case SchemeGroup::OptionLabels:
        // The last group leaves the switch and is returned below it, which gives every path a
        // return value.
        break;
    }
    return optionLabels;
}

// The range is checked before rounding, so llround never meets infinity or a number too large for
// it. For example 254.5 gives 255, 0.4 gives 0, and 16777214.6 passes both tests and rounds to
// 16777215, which is still 0xFFFFFF.
ColorValue SchemeColorValue(double stored) {
    // Written as a negation because every ordered comparison with NaN is false; a plain stored <=
    // 0 would let NaN through to the rounding.
    if (!(stored > 0)) {
        return 0; // also not a number
    }
    if (stored >= double(0xFFFFFF)) {
        return 0xFFFFFF;
    }
    return ColorValue(std::llround(stored));
}

// The reference points into s, so a caller can read or assign the stored colour through it for as
// long as s lives. The value is the raw double; it needs SchemeColorValue before it goes on a
// control.
double& SchemeColorVariable(AnalysisState& s, SchemeColor which) {
    switch (which) {
    case SchemeColor::Background:
        return s.BackColorMain;
    case SchemeColor::LabelBack:
        return s.BackColorLabels;
    case SchemeColor::LabelText:
        return s.ForeColorLabels;
    case SchemeColor::InfoBoxBack:
        return s.BackColorInfoBox;
    case SchemeColor::InfoBoxText:
        return s.ForeColorInfoBox;
    case SchemeColor::HeadingText:
        return s.ForeColorHeading;
    case SchemeColor::ResultsBack:
        return s.BackColorResultsBox;
    case SchemeColor::ResultsText:
        return s.ForeColorResultsBox;
    case SchemeColor::SignText:
        break;
    }
    return s.ForeColorScreenLabels;
}

// The flags are integers, not booleans: ApplyBoldScheme takes any value but 0 as bold, so 1 and -1
// mean the same there.
int& SchemeBoldVariable(AnalysisState& s, SchemeBold which) {
    switch (which) {
    case SchemeBold::Heading:
        return s.FontBoldHeading;
    case SchemeBold::Labels:
        return s.FontBoldLabels;
    case SchemeBold::InfoBox:
        return s.FontBoldInfoBox;
    case SchemeBold::ResultsBox:
        return s.FontBoldResultsBox;
    case SchemeBold::TextLabel:
        return s.FontBoldTextLabel;
    case SchemeBold::TextBox:
        return s.FontBoldTextBox;
    case SchemeBold::ScreenLabels:
        return s.FontBoldScreenLabels;
    case SchemeBold::OptionLabels:
        break;
    }
    return s.FontBoldOptionLabels;
}

// Shares the switch of the overload above. Casting const away does no harm, since that overload
// merely selects a member and the result is handed back as const.
const int& SchemeBoldVariable(const AnalysisState& s, SchemeBold which) {
    return SchemeBoldVariable(const_cast<AnalysisState&>(s), which);
}

// One item can reach several groups, and some groups take no colour from the scheme at all: the
// data headings, data boxes, section labels and option labels appear only in SetSchemeBold.
void SetSchemeColor(QWidget* window, SchemeColor which, ColorValue color) {
    if (!window) {
        return;
    }
    switch (which) {
    case SchemeColor::Background:
        // The window is not in the name list of its own group, so it is coloured separately from
        // the panels on it.
        applyBackColor(window, color);
        groupBack(window, SchemeGroup::Background, color);
        break;
    case SchemeColor::LabelBack:
        groupBack(window, SchemeGroup::IdLabels, color);
        break;
    case SchemeColor::LabelText:
        groupText(window, SchemeGroup::IdLabels, color);
        break;
    case SchemeColor::InfoBoxBack:
        // The frames share the back colour of the boxes they belong with, while the text colour
        // below goes to the boxes alone.
        groupBack(window, SchemeGroup::IdFrames, color);
        groupBack(window, SchemeGroup::IdBoxes, color);
        break;
    case SchemeColor::InfoBoxText:
        groupText(window, SchemeGroup::IdBoxes, color);
        break;
    case SchemeColor::HeadingText:
        groupText(window, SchemeGroup::ResultsHeadings, color);
        groupText(window, SchemeGroup::RiskLabels, color);
        break;
    case SchemeColor::ResultsBack:
        groupBack(window, SchemeGroup::ResultBoxes, color);
        break;
    case SchemeColor::ResultsText:
        groupText(window, SchemeGroup::ResultBoxes, color);
        break;
    case SchemeColor::SignText:
        groupText(window, SchemeGroup::SignLabels, color);
        break;
    }
}

// The grouping differs from that of the colours, so an item here cannot be paired with a
// SchemeColor item by its name.
void SetSchemeBold(QWidget* window, SchemeBold which, bool bold) {
    if (!window) {
        return;
    }
    switch (which) {
    case SchemeBold::Heading:
        groupBold(window, SchemeGroup::ResultsHeadings, bold);
        break;
    case SchemeBold::Labels:
        groupBold(window, SchemeGroup::IdLabels, bold);
        break;
    case SchemeBold::InfoBox:
        groupBold(window, SchemeGroup::IdBoxes, bold);
        break;
    case SchemeBold::ResultsBox:
        groupBold(window, SchemeGroup::ResultBoxes, bold);
        break;
    case SchemeBold::TextLabel:
        groupBold(window, SchemeGroup::DataHeadings, bold);
        break;
    case SchemeBold::TextBox:
        groupBold(window, SchemeGroup::DataBoxes, bold);
        break;
    case SchemeBold::ScreenLabels:
        // The risk labels follow the screen labels for bold but the results headings for colour,
        // so a change to their look involves two different items.
        groupBold(window, SchemeGroup::RiskLabels, bold);
        groupBold(window, SchemeGroup::SignLabels, bold);
        groupBold(window, SchemeGroup::SectionLabels, bold);
        break;
    case SchemeBold::OptionLabels:
        groupBold(window, SchemeGroup::OptionLabels, bold);
        break;
    }
}

// Every stored colour passes through SchemeColorValue on its way to the controls; the state itself
// keeps the value as it was stored.
void ApplyColorScheme(QWidget* window, const AnalysisState& s) {
    if (!window) {
        return;
    }
    SetSchemeColor(window, SchemeColor::Background, SchemeColorValue(s.BackColorMain));
    SetSchemeColor(window, SchemeColor::HeadingText, SchemeColorValue(s.ForeColorHeading));
    // The identification labels take their text colour and back colour one label at a time.
    const ColorValue labelText = SchemeColorValue(s.ForeColorLabels);
    const ColorValue labelBack = SchemeColorValue(s.BackColorLabels);
    // The result for each label is the same as from the LabelText and LabelBack items of
    // SetSchemeColor; a change to those two cases has to be made here as well.
    for (const auto& name : SchemeGroupControls(SchemeGroup::IdLabels)) {
        setTextColor(control(window, name), labelText);
        applyBackColor(control(window, name), labelBack);
    }
    SetSchemeColor(window, SchemeColor::InfoBoxBack, SchemeColorValue(s.BackColorInfoBox));
    SetSchemeColor(window, SchemeColor::InfoBoxText, SchemeColorValue(s.ForeColorInfoBox));
    SetSchemeColor(window, SchemeColor::ResultsBack, SchemeColorValue(s.BackColorResultsBox));
    SetSchemeColor(window, SchemeColor::ResultsText, SchemeColorValue(s.ForeColorResultsBox));
    SetSchemeColor(window, SchemeColor::SignText, SchemeColorValue(s.ForeColorScreenLabels));
}

// Has no null test of its own, because SetSchemeBold returns at once for a null window. An item
// added to SchemeBold must also be added to this list to be applied.
void ApplyBoldScheme(QWidget* window, const AnalysisState& s) {
    for (SchemeBold which : {SchemeBold::Heading, SchemeBold::Labels, SchemeBold::InfoBox,
                             SchemeBold::ResultsBox, SchemeBold::TextLabel, SchemeBold::TextBox,
                             SchemeBold::ScreenLabels, SchemeBold::OptionLabels}) {
        SetSchemeBold(window, which, SchemeBoldVariable(s, which) != 0);
    }
}

// The window may be null here; the overload with arguments then returns without reading the state.
void ApplyColorScheme() {
    ApplyColorScheme(mainWindowWidget(), state());
}

void ApplyBoldScheme() {
    ApplyBoldScheme(mainWindowWidget(), state());
}

} // namespace vx
