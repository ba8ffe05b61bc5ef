// Every window of the program as a row of a table, for the tests that walk all of them: how to
// load and show it (not modally) over the example analysis, and how to unload it.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "frame/ui/AboutBox.h"
#include "frame/ui/ColorScheme.h"
#include "frame/ui/Computing.h"
#include "frame/ui/EqRatio.h"
#include "frame/ui/FAFORM.h"
#include "frame/ui/WindowInstance.h"
#include "frame/ui/form_RunExternal.h"
#include "mainwindow/ui/BaselineAnalysis.h"
#include "mainwindow/ui/Veltrax.h"
#include "offsets/ui/BiasCalcOption.h"
#include "offsets/ui/OffsetCalc.h"
#include "plots/ui/ErrorPlot.h"
#include "plots/ui/GuardPlot.h"
#include "plots/ui/MTEPlot.h"
#include "plots/ui/SUPlot.h"
#include "reports/ui/PrintDialog.h"
#include "reports/ui/PrintOpt.h"
#include "reports/ui/Print_SS.h"
#include "uncertainty/ui/CorrelationList.h"
#include "uncertainty/ui/DataEntryWorksheet.h"
#include "uncertainty/ui/MTEError.h"
#include "units/ui/UnitsRevision.h"
#include "worksheets/ui/GuardbandAnalysis.h"
#include "worksheets/ui/ObservedPctWorksheet.h"
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include "ReliabilityRecord.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {

struct WindowRow {
    const char* name;
    std::function<QWidget*()> load; // loads the window (its Load runs), not yet shown
    std::function<void()> unload;
    // The boxes of the window that take a text, not a number (names, descriptions, units);
    // a name ending in "(" stands for every member of that control array. Every other
    // editable box is a value box.
    std::set<std::string> textBoxes;

    // Cells of the window's grid "ss" that take a number: {row, column}.
    std::vector<std::pair<int, int>> numberCells = {};

    // Closes the window as its OK does (a worksheet that hands its entries back), when it has
    // one.
    std::function<void(QWidget*)> accept = {};

    // What the window needs of the analysis to open with every box in use, set before it loads.
    std::function<void(AnalysisState&)> opensOver = {};

    bool takesText(const std::string& box) const {
        for (const std::string& text : textBoxes) {
            if (box == text || (text.back() == '(' && box.rfind(text, 0) == 0)) {
                return true;
            }
        }
        return false;
    }
};

// The example analysis: 10 V with limits +-1.959964 V at 95 % in-tolerance, the MTE +-0.3 V at
// 95 % (standard uncertainty 0.3 / 1.959964 = 0.153064 V with infinite degrees of freedom, as a
// computation derives it, shown rounded as 0.1531: a value derived again from a shown text
// differs); the plot and risk plot windows need it to draw. The run defaults are start-up's,
// with the Symbol font shown: infinite degrees of freedom show as the infinity sign.
inline void EnterWindowExample(AnalysisState& s) {
    SetRunDefaults(s);
    s.SymbolFontName = "Symbol";
    s.SUMode = 10;
    s.SUUpperLimit = 10 + 1.959964;
    s.SULowerLimit = 10 - 1.959964;
    s.SUUpperOffset = s.SULowerOffset = 1.959964;
    s.SUUpperFixedOffset = s.SULowerFixedOffset = 1.959964; // the offsets' parts, as entered
    s.SUPctInTol = 95;
    s.MTENominal = 10;
    s.MTEUpperLimit = 10 + 0.3;
    s.MTELowerLimit = 10 - 0.3;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.3;
    s.MTEPctInTol = 95;
    s.MTEStandardUncertainty = 0.3 / 1.959963984540054; // InvNorm(0.975)
    s.MTEDegreesOfFreedom = 0;
    s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = "V";
    s.EqRatioBeep = false;
    s.EqRatioCompute = false;
    s.InputsChanged = true;
    s.RiskPlotVariable = "SUPctInTol"; // the risk plot with its include panel
}

template <class Window> QWidget* Loaded() {
    return LoadWindowInstance<Window>();
}

inline std::vector<WindowRow> EveryWindow() {
    const std::set<std::string> none;
    return {
        {"Veltrax",
         [] { return static_cast<QWidget*>(VeltraxInstance()); },
         [] {},
         {"SystemIDBox", "SUModelNumberBox", "SUDescriptionBox", "ParameterIDBox", "Qualifier1Box",
          "Qualifier2Box", "MTESystemIDBox", "MTEModelNumberBox", "MTEDescriptionBox",
          "MTEParameterIDBox", "MTEQualifier1Box", "MTEQualifier2Box", "MTEParameterUnitsBox"}},
        {"BaselineAnalysis",
         [] { return static_cast<QWidget*>(BaselineAnalysisInstance()); },
         [] { UnloadBaselineAnalysis(); },
         none,
         {},
         [](QWidget* w) { static_cast<BaselineAnalysis*>(w)->mnu_Exit_Click(0); }},
        {"GuardbandAnalysis",
         [] { return static_cast<QWidget*>(GuardbandAnalysisInstance()); },
         [] { UnloadGuardbandAnalysis(); },
         {"FARiskUnitsBox", "FRRiskUnitsBox"}, // units: any text but "%" reads as "ppm"
         {},
         [](QWidget* w) { static_cast<GuardbandAnalysis*>(w)->mnu_Exit_Click(0); }},
        {"ObservedPctWorksheet",
         [] { return static_cast<QWidget*>(ObservedPctWorksheetInstance()); },
         [] { UnloadObservedPctWorksheet(); },
         {"ObsID(0)", "ObsID(1)", "ObsID(2)", "ObsID(3)"},
         {},
         [](QWidget* w) { static_cast<ObservedPctWorksheet*>(w)->mnu_Exit_Click(0); }},
        {"ReliabilityModelCoefficients",
         [] { return static_cast<QWidget*>(ReliabilityModelCoefficientsInstance()); },
         [] { UnloadReliabilityModelCoefficients(); },
         none,
         {},
         [](QWidget* w) { static_cast<ReliabilityModelCoefficients*>(w)->mnu_Exit_Click(0); },
         [](AnalysisState& s) { EnterWeibullRecord(s); }},
        {"MTEError",
         [] { return static_cast<QWidget*>(MTEErrorInstance()); },
         [] { UnloadMTEError(); },
         {"txt_Description("},
         {},
         [](QWidget* w) { static_cast<MTEError*>(w)->mnu_Exit_Click(1); },
         // The test uncertainty a computation derives (the MTE's own): there is something to plot.
         [](AnalysisState& s) { s.TestUncertainty = s.MTEStandardUncertainty; }},
        {"DataEntryWorksheet",
         [] { return static_cast<QWidget*>(DataEntryWorksheetInstance()); },
         [] { UnloadDataEntryWorksheet(); },
         none,
         {{0, 0}}},
        {"CorrelationList",
         [] { return static_cast<QWidget*>(CorrelationListInstance()); },
         [] { UnloadCorrelationList(); },
         none,
         {{0, 2}},
         {},
         // The MTE bias correlated with the SU random row: the first row's coefficient has a
         // partner, so OK stores what its cell holds.
         [](AnalysisState& s) { s.CorrelationMatrix[2][3] = 0.5; }},
        {"OffsetCalc",
         [] { return static_cast<QWidget*>(OffsetCalcInstance()); },
         [] { UnloadOffsetCalc(); },
         none,
         {},
         [](QWidget* w) { static_cast<OffsetCalc*>(w)->mnu_OK_Click(); }},
        {"BiasCalcOption",
         [] {
             BiasCalcOption* w = BiasCalcOptionInstance();
             w->BiasOption[2]->setChecked(true); // the elapsed time as the user gives it
             return static_cast<QWidget*>(w);
         },
         [] { UnloadBiasCalcOption(); },
         none,
         {},
         [](QWidget* w) { static_cast<BiasCalcOption*>(w)->mnu_Click(1); },
         [](AnalysisState& s) {
             // The SU's model gives a probability at the elapsed time, the basis chosen.
             EnterWeibullRecord(s);
             s.AnalysisScope = "SU";
             s.RelPctSource[0] = "User";
         }},
        {"UnitsRevision",
         [] { return static_cast<QWidget*>(UnitsRevisionInstance()); },
         [] { UnloadUnitsRevision(); },
         {"MeasAreaBox", "UnitsBox", "txt_UnitsGroup", "txt_PrimaryUnits", "txt_Description"}},
        {"SUPlot", &Loaded<SUPlot>, [] { UnloadSUPlot(); }, none},
        {"MTEPlot", &Loaded<MTEPlot>, [] { UnloadMTEPlot(); }, none},
        {"ErrorPlot", &Loaded<ErrorPlot>, [] { UnloadErrorPlot(); }, none},
        {"GuardPlot", &Loaded<GuardPlot>, [] { UnloadGuardPlot(); }, none},
        {"PrintDialog", [] { return static_cast<QWidget*>(PrintDialogInstance()); },
         [] { UnloadPrintDialog(); }, none},
        {"PrintOpt",
         [] { return static_cast<QWidget*>(PrintOptInstance()); },
         [] { UnloadPrintOpt(); },
         {"txt_Organization", "txt_Department", "txt_ApprovingDept", "txt_Submitter",
          "txt_Approver", "txt_Remarks"}},
        {"Print_SS", [] { return static_cast<QWidget*>(Print_SSInstance()); },
         [] { UnloadPrint_SS(); }, none},
        {"AboutBox", [] { return static_cast<QWidget*>(AboutBoxInstance()); },
         [] { UnloadWindowInstance<AboutBox>(); }, none},
        {"ColorScheme", [] { return static_cast<QWidget*>(ColorSchemeInstance()); },
         [] { UnloadWindowInstance<ColorScheme>(); }, none},
        {"EqRatio", [] { return static_cast<QWidget*>(EqRatioInstance()); },
         [] { UnloadEqRatio(); }, none},
        {"FAFORM", [] { return static_cast<QWidget*>(FAFORMInstance()); }, [] { UnloadFAFORM(); },
         none},
        {"form_RunExternal",
         [] { return static_cast<QWidget*>(form_RunExternalInstance()); },
         [] { UnloadRunExternal(); },
         {"txt_AppName", "txt_AppPath", "txt_AppExt", "txt_FilePath"}},
        {"Computing", [] { return static_cast<QWidget*>(ComputingInstance()); },
         [] { UnloadComputing(); }, none},
    };
}

} // namespace vx::test
