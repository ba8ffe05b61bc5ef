// The risk analysis summary ("Risk Analysis Report"): the header options, the SU and MTE as
// entered (the main window's texts as shown), the baseline, the guardbands, the risks with
// their footnotes, the remarks and the sign-off blocks. Tables go to the document as cell
// lists, so that a "|" or ";" typed in a box stays in its cell.
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/BaselineCopies.h"
#include "mainwindow/plain/MainScreenText.h"
#include "reports/core/PrintSubs.h"

#include <algorithm>
#include <functional>

namespace vx {

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kSectionTable = "<5200|<3600;";
constexpr const char* kResultsTable = "<5000|^1800|^1800;";
constexpr double kTableIndent = 360;

std::string Caption(const char* control) {
    return ui().caption(control);
}

// A horizontal line at the current position from the current x to the given right end.
void Rule(ReportDocument& doc, double right) {
    doc.DrawLine(doc.CurrentX(), doc.CurrentY(), right, doc.CurrentY());
}

void ReturnLeft(ReportDocument& doc) {
    doc.SetCurrentX(doc.MarginLeft());
}

void MoveDown(ReportDocument& doc, double twips) {
    doc.SetCurrentY(doc.CurrentY() + twips);
}

// The height of a line at the size and weight, in the report's font.
double Line(const ReportDocument& doc, double points, bool bold = false) {
    return doc.LineHeightOf(points, bold);
}

// A heading line of the size (bold) with the first row of its table under it, kept on one page.
void KeepHeadingWithRow(ReportDocument& doc, double headingPoints) {
    doc.BeginKeep(Line(doc, headingPoints, true) + Line(doc, 10));
}

// The printed summary sets its page furniture and the top position; the exported one has its
// furniture set by the export section and makes the space at the top with line feeds.
void Furniture(ReportDocument& doc, AnalysisState& s, bool exported) {
    if (!exported) {
        doc.SetHdrFontSize(9);
        doc.SetHdrFontBold(true);
        doc.SetFooter("|- %d -|");
        doc.SetHeader("Measurement Decision Risk Analysis||Summary Report");
    }
    doc.SetTextAlign(0);
    doc.SetFontName(ReportBodyFont(s));
    doc.SetFontSize(10);
    doc.SetFontBold(false);
    if (exported) {
        doc.Text("\n\n");
    } else {
        doc.SetCurrentY(doc.MarginTop());
    }
}

// A heading's identification text: printed in 11 points then 10 set after it with its line
// feed; exported in 10 points set before it, without a line feed.
void Identification(ReportDocument& doc, const std::string& text, bool exported) {
    if (exported) {
        doc.SetFontSize(10);
        doc.Text(text);
    } else {
        doc.Text(text + "\n");
        doc.SetFontSize(10);
    }
}

// A heading that ends its line when printed; exported its line feed is left out.
std::string Heading(const std::string& text, bool exported) {
    return exported ? text : text + "\n";
}

void TitleBlock(ReportDocument& doc, AnalysisState& s) {
    if (s.IncludeOrganization) {
        doc.SetFontBold(true);
        doc.SetFontSize(12);
        doc.Text(s.ReportOrganization + "\n");
        MoveDown(doc, 90);
    }
    doc.SetFontSize(18);
    doc.SetFontBold(true);
    doc.Text("Risk Analysis Report");
    doc.SetFontSize(10);
    doc.Text("\n");
    if (s.IncludeFileName) {
        doc.SetFontBold(true);
        doc.SetFontSize(10);
        doc.Text("Analysis File Name:  " + s.AnalysisFileName + "\n");
    }
}

void DateLine(ReportDocument& doc) {
    doc.SetFontBold(false);
    doc.Text(ReportDateText() + "\n");
    MoveDown(doc, 90);
    Rule(doc, doc.PageWidth() - doc.MarginLeft());
}

std::string SummaryPhysicalLimit(const AnalysisState& s) {
    if (s.ToleranceTwoSided) {
        // A uniform SU distribution (100 % in tolerance) has no physical limit either.
        if (s.SUDistribution == "Normal" || s.SUDistribution == "Uniform") {
            return "Unlimited";
        }
        return FormatNumber(s.SUPhysLimit, s.PhysicalLimitFormat) + " " + s.ModeUnits;
    }
    return Caption(s.ToleranceSingleUpper ? "LowerLimitBox" : "UpperLimitBox");
}

void SubjectUnit(ReportDocument& doc, AnalysisState& s, bool exported) {
    doc.Text("\n");
    KeepHeadingWithRow(doc, 11);
    doc.SetFontBold(true);
    doc.SetFontSize(11);
    doc.Text("Subject Unit:  ");
    doc.SetFontBold(false);
    Identification(doc,
                   TrimBlanks(Caption("SystemIDBox") + "  " + Caption("SUModelNumberBox") + "  " +
                              Caption("SUDescriptionBox")),
                   exported);
    doc.SetIndentLeft(kTableIndent);

    // The rows name what the main window's limit boxes hold, as their captions do: absolute
    // limits under the "Limits" display (optOffsets(0)), offsets from the nominal otherwise.
    const std::string suffix = ui().controlValue("optOffsets(0)") != 0 ? " Limit" : "";
    Rows rows = {
        {"Parameter:", Caption("ParameterIDBox")},
        {"Qualifier 1:", Caption("Qualifier1Box")},
        {"Qualifier 2:", Caption("Qualifier2Box")},
        {"Measurement Area:", s.MeasurementArea},
        {"Distribution:", s.SUDistribution == "LogNormal" ? "Lognormal" : s.SUDistribution},
        {"Percent In-Tolerance:", PctInTolPrintedText(s.SUPctInTol, s.SUPctInTolFormat)},
        {"Physical Limit:", SummaryPhysicalLimit(s)},
        {"Nominal or Reading Value:", TrimBlanks(Caption("ModeBox"))},
    };
    const bool lowerSide = !s.ToleranceTwoSided && !s.ToleranceSingleUpper;
    if (!lowerSide) {
        rows.push_back({"Upper Tolerance" + suffix + ":", TrimBlanks(Caption("UpperLimitBox"))});
    }
    if (s.ToleranceTwoSided || lowerSide) {
        rows.push_back({"Lower Tolerance" + suffix + ":", TrimBlanks(Caption("LowerLimitBox"))});
    }
    doc.AddTable(kSectionTable, rows);
    doc.EndKeep();
    doc.Text("\n");
    doc.SetFontBold(true);
    doc.SetFontSize(11);
    doc.SetIndentLeft(0);
    ReturnLeft(doc);
}

// The MTE's total (T), fixed part (F), percent or degrees-of-freedom text (P) and units (U).
struct MteTexts {
    std::string total;
    std::string fixed;
    std::string percent;
    std::string units;
};

// The figures as the main window shows them (in the uncertainty mode its boxes hold the
// expanded uncertainty, the standard uncertainty and the degrees of freedom), never derived
// again with other decimals: a standard uncertainty of 0.02938 mV is printed so, not rounded
// to the decimals of the expanded uncertainty. With a measurement area they are in the MTE
// offset units. The expanded uncertainty is the analysis's figure with the decimals its box
// shows it with (derived from u: at least four significant digits), not a number read from a
// text.
MteTexts MteValueTexts(const AnalysisState& s) {
    MteTexts t{Caption("MTEOffsetBox"), Caption("MTEFixedOffsetBox"), Caption("MTEPctOfReadingBox"),
               s.MeasurementArea.empty() ? Caption("MTEParameterUnitsBox") : s.MTEOffsetUnits};
    if (s.MTESpecMode != 0) {
        t.total = MTETotalNumber(s);
    }
    return t;
}

void MeasuringSystem(ReportDocument& doc, bool exported) {
    KeepHeadingWithRow(doc, 11);
    doc.Text("MTE System:  ");
    doc.SetFontBold(false);
    Identification(doc,
                   TrimBlanks(TrimBlanks(Caption("MTESystemIDBox")) + "  " +
                              TrimBlanks(Caption("MTEModelNumberBox")) + "  " +
                              TrimBlanks(Caption("MTEDescriptionBox"))),
                   exported);
    doc.SetIndentLeft(kTableIndent);
}

void MeasuringSystemTable(ReportDocument& doc, AnalysisState& s) {
    const MteTexts t = MteValueTexts(s);
    Rows rows = {
        {"Parameter:", Caption("MTEParameterIDBox")},
        {"Qualifier 1:", Caption("MTEQualifier1Box")},
        {"Qualifier 2:", Caption("MTEQualifier2Box")},
    };
    if (s.MTESpecMode == 0) {
        rows.push_back({"Fixed Limit:", t.fixed + " " + t.units});
        rows.push_back({"Percent of Reading:", t.percent});
        rows.push_back(
            {"Percent In-Tolerance:", PctInTolPrintedText(s.MTEPctInTol, s.MTEPctInTolFormat)});
        rows.push_back({"Tolerance Limit:", t.total + " " + t.units});
    } else {
        rows.push_back({"Standard Uncertainty:", t.fixed + " " + t.units});
        rows.push_back({"Expanded Uncertainty:", t.total + " " + t.units});
        rows.push_back(
            {"Confidence Level:", PctInTolText(s.MTEPctInTol, s.MTEPctInTolFormat) + " %"});
        rows.push_back({"Degrees of Freedom:", t.percent});
        rows.push_back(
            {"Coverage Factor:", TrimTrailingZeros(FormatNumber(s.MTECoverageFactor, "##0.####"))});
    }
    doc.AddTable(kSectionTable, rows);
}

void EndMeasuringSystem(ReportDocument& doc) {
    doc.EndKeep();
    doc.Text("\n");
    doc.SetFontSize(11);
    doc.SetFontBold(true);
    doc.SetIndentLeft(0);
    ReturnLeft(doc);
}

// A baseline entry with the report's mask and at least the decimals it was typed with.
std::string BaselineEntry(double figure, const char* mask, const std::string& typedFormat) {
    return FormatNumber(figure, BaselineEntryMask(figure, mask, typedFormat));
}

void Baseline(ReportDocument& doc, AnalysisState& s, bool exported) {
    KeepHeadingWithRow(doc, 11);
    doc.Text(Heading("Analysis Baseline:", exported));
    doc.SetIndentLeft(kTableIndent);
    doc.SetFontSize(10);
    doc.SetFontBold(false);
    if (s.BaselineOption == "Z540") {
        // The fixed 2 % in the user's separators like every other figure ("2,0000%" where the
        // comma is the decimal separator: "2.0000" would read as twenty thousand there).
        doc.AddTable(kSectionTable,
                     {{"Baseline Option:", "Z540.3"},
                      {"False Accept Risk:", FormatNumber(2, "##0.0000") + "%"},
                      {exported ? "Accuracy Ratio:" : "Test Uncertainty Ratio:", "4 : 1"}});
    } else {
        doc.AddTable(
            kSectionTable,
            {{"Subject Parameter % In-Tolerance:",
              BaselineEntry(s.BaselineSUPctInTol, "##0.0000", s.BaselineSUPctInTolFormat)},
             {"Measuring Parameter % In-Tolerance:",
              BaselineEntry(s.BaselineMTEPctInTol, "##0.0000", s.BaselineMTEPctInTolFormat)},
             {"Accuracy Ratio:",
              BaselineEntry(s.BaselineRatioNumerator, "##0.00", s.BaselineRatioNumeratorFormat) +
                  " : 1"}});
    }
    doc.EndKeep();
    doc.Text("\n");
    doc.SetIndentLeft(0);
    ReturnLeft(doc);
}

void Guardbands(ReportDocument& doc, AnalysisState& s, bool exported) {
    if (ui().controlValue("chk_IncludeGuardbands") == 0) {
        return;
    }
    KeepHeadingWithRow(doc, 12);
    doc.SetFontBold(true);
    doc.SetFontSize(12);
    doc.Text(
        Heading(s.ToleranceTwoSided ? "Tolerance Guardbands:" : "Tolerance Guardband:", exported));
    doc.SetFontBold(false);
    doc.SetFontSize(10);
    doc.SetIndentLeft(kTableIndent);
    // Each multiplier as the main window's guardband panel shows it, with its mask.
    const std::vector<std::string> lower = {
        "Lower Limit Multiplier:",
        FormatNumber(s.LowerGuardbandMultiplier, s.LowerGuardbandFormat)};
    const std::vector<std::string> upper = {
        "Upper Limit Multiplier:",
        FormatNumber(s.UpperGuardbandMultiplier, s.UpperGuardbandFormat)};
    if (s.ToleranceTwoSided) {
        doc.AddTable(kSectionTable, {lower, upper});
    } else if (s.ToleranceSingleUpper) {
        doc.AddTable(kSectionTable, {upper});
    } else {
        doc.AddTable(kSectionTable, {lower});
    }
    doc.EndKeep();
    doc.Text("\n");
}

std::string BaselineRiskCell(double risk, const std::string& mask, const std::string& units) {
    return FormatNumber(risk, mask) + (units == "ppm" ? " ppm" : "%");
}

// The rule, the heading, the column heads and the first results row are kept on one page. The
// export draws the rule too (as the preview shows it) in place of its first line feed.
void ResultsHeading(ReportDocument& doc, bool exported) {
    doc.BeginKeep(Line(doc, 10) + Line(doc, 14, true) + 2 * Line(doc, 10, true) + Line(doc, 10));
    if (exported) {
        doc.SetFontSize(10);
        doc.SetIndentLeft(0);
        ReturnLeft(doc);
        Rule(doc, doc.PageWidth() - doc.MarginRight());
        doc.Text("\n");
        doc.SetFontBold(true);
        doc.SetFontSize(14);
        doc.Text("Analysis Results");
    } else {
        doc.SetIndentLeft(0);
        ReturnLeft(doc);
        Rule(doc, doc.PageWidth() - doc.MarginRight());
        doc.SetFontSize(10);
        doc.Text("\n");
        doc.SetFontBold(true);
        doc.SetFontSize(14);
        doc.Text("Analysis Results\n");
    }
    doc.SetIndentLeft(kTableIndent);
    doc.SetFontSize(10);
}

void Results(ReportDocument& doc, AnalysisState& s) {
    doc.SetFontBold(true);
    doc.AddTable(kResultsTable, {{" ", "Acceptable", "Computed"}, {" ", "Baseline", "Values"}});
    doc.SetFontBold(false);

    const std::string ratio =
        s.EquivalentRatio == 0 ? "Not Computed" : FormatNumber(s.EquivalentRatio, "0.00") + ":1";
    doc.AddTable(
        kResultsTable,
        {{"False Accept Risk:",
          BaselineRiskCell(s.BaselineFalseAcceptRisk, s.BaselineFalseAcceptFormat,
                           s.BaselineFalseAcceptUnits),
          SummaryRiskCell(s, s.FalseAcceptRisk, s.FalseAcceptUnits, s.FalseAcceptFormat) + " *"},
         {"False Reject Risk:",
          BaselineRiskCell(s.BaselineFalseRejectRisk, s.BaselineFalseRejectFormat,
                           s.BaselineFalseRejectUnits),
          SummaryRiskCell(s, s.FalseRejectRisk, s.FalseRejectUnits, s.FalseRejectFormat)},
         {"Equivalent Accuracy Ratio:",
          BaselineEntry(s.BaselineRatioNumerator, "0.00", s.BaselineRatioNumeratorFormat) + ":1",
          ratio + " **"}});
    doc.EndKeep();
    doc.Text("\n");
}

void Footnotes(ReportDocument& doc, AnalysisState& s) {
    std::string convention;
    if (s.FalseAcceptRisk > 0) {
        convention = s.FalseAcceptConvention == 0
                         ? "Based on False Accept Risk Option 1 (Consumer's Perspective)"
                         : "Based on False Accept Risk Option 2 (Producer's Perspective)";
    }
    std::string basis;
    if (s.EquivalentRatio > 0) {
        basis =
            s.EqRatioBasisFalseAccept ? "Keyed to False Accept Risk" : "Keyed to False Reject Risk";
    }
    doc.Text("*   " + convention + "\n");
    doc.Text("**  " + basis + "\n");
}

void Remarks(ReportDocument& doc, AnalysisState& s) {
    doc.SetIndentLeft(0);
    ReturnLeft(doc);
    MoveDown(doc, 90);
    if (s.IncludeRemarks && !TrimBlanks(s.ReportRemarks).empty()) {
        doc.SetFontBold(true);
        doc.Text("Remarks:  ");
        doc.SetFontBold(false);
        doc.Text(s.ReportRemarks + "\n");
    }
}

// Whether the submitter's and the approver's blocks are printed.
bool SubmitterShown(const AnalysisState& s) {
    return s.IncludeSubmitter && !TrimBlanks(s.ReportSubmitter).empty();
}
bool ApproverShown(const AnalysisState& s) {
    return s.IncludeApprover && !TrimBlanks(s.ReportApprover).empty();
}

// The height of a sign-off block: printed, the space above it, its heading, the signature line
// and the name under it; exported, its two table rows.
double SignOffHeight(const ReportDocument& doc, bool exported) {
    if (exported) {
        return 2 * Line(doc, 10);
    }
    return 360 + Line(doc, 11, true) + 45 + Line(doc, 10);
}

// The rule above the sign-off (drawn in the export too, as a paragraph's border) is kept on one
// page with the first block under it; the block's own step ends that keep. True while it is open.
bool SignOffRule(ReportDocument& doc, AnalysisState& s, bool exported) {
    if (!s.IncludeSubmitter && !s.IncludeApprover) {
        return false;
    }
    const bool block = SubmitterShown(s) || ApproverShown(s);
    doc.BeginKeep((exported ? 0 : 180) + (block ? SignOffHeight(doc, exported) : 0));
    if (exported) {
        doc.SetIndentLeft(0);
        ReturnLeft(doc);
    } else {
        MoveDown(doc, 180);
    }
    Rule(doc, doc.PageWidth() - doc.MarginRight());
    if (!block) {
        doc.EndKeep();
    }
    return block;
}

// The sign-off name: the name, then ", " and the department when it is included and not empty.
std::string SignOffName(const std::string& name, bool includeDepartment,
                        const std::string& department) {
    const std::string dept = TrimBlanks(department);
    return includeDepartment && !dept.empty() ? name + ", " + dept : name;
}

// Where a sign-off block's signature line starts and ends and its date line starts: 2880, 8280
// and 8820 twips with the design margins, moving with the left margin; on a body too narrow
// for them and a date line of 1080 twips, closed up in proportion.
struct SignOffPlaces {
    double signature;
    double signatureEnd;
    double date;
};
SignOffPlaces SignOffPlacesOn(const ReportDocument& doc) {
    constexpr double kDesignRoom = 8820 - kReportMarginLeft + 1080;
    const double body = doc.PageWidth() - doc.MarginRight() - doc.MarginLeft();
    const double f = std::clamp(body / kDesignRoom, 0.0, 1.0);
    const auto at = [&](double x) { return doc.MarginLeft() + (x - kReportMarginLeft) * f; };
    return {at(2880), at(8280), at(8820)};
}

// A sign-off block: heading, signature and date lines, the name (and department) and "Date".
void SignOff(ReportDocument& doc, const char* heading, const std::string& name,
             bool includeDepartment, const std::string& department) {
    doc.SetFontSize(11);
    doc.SetFontBold(true);
    MoveDown(doc, 360);
    doc.Text(std::string(heading) + "\n");
    doc.SetFontBold(false);
    doc.SetFontSize(10);
    const double y = doc.CurrentY();
    const SignOffPlaces x = SignOffPlacesOn(doc);
    doc.DrawLine(x.signature, y, x.signatureEnd, y);
    doc.DrawLine(x.date, y, doc.PageWidth() - doc.MarginRight(), y);
    doc.SetCurrentX(x.signature);
    doc.SetCurrentY(y + 45);
    doc.Text(SignOffName(name, includeDepartment, department));
    doc.SetCurrentX(x.date);
    doc.Text("Date");
}

// The exported sign-off block: one table with underscore runs as the signature and date lines.
void SignOffTable(ReportDocument& doc, const char* heading, const std::string& name,
                  bool includeDepartment, const std::string& department) {
    doc.SetIndentLeft(0);
    doc.SetFontSize(10);
    doc.SetFontBold(false);
    doc.AddTable("<1600|<5300|<2200;",
                 {{std::string(heading) + " ", std::string(45, '_'), std::string(16, '_')},
                  {" ", SignOffName(name, includeDepartment, department), " Date"}});
}

// A sign-off block moves whole to the next page rather than split: its keep is the rule's when
// that one is still open (keeping), else its own.
void Submitter(ReportDocument& doc, AnalysisState& s, bool exported, bool& keeping) {
    if (!SubmitterShown(s)) {
        return;
    }
    if (!keeping) {
        doc.BeginKeep(SignOffHeight(doc, exported));
    }
    keeping = true;
    const std::string name = TrimBlanks(s.ReportSubmitter);
    if (exported) {
        SignOffTable(doc, "Submitted By:", name, s.IncludeDepartment, s.ReportDepartment);
    } else {
        SignOff(doc, "Submitted By:", name, s.IncludeDepartment, s.ReportDepartment);
    }
    doc.EndKeep();
    keeping = false;
}

void Approver(ReportDocument& doc, AnalysisState& s, bool exported, bool& keeping) {
    if (!ApproverShown(s)) {
        return;
    }
    if (!exported) {
        ReturnLeft(doc);
    }
    if (!keeping) {
        doc.BeginKeep(SignOffHeight(doc, exported));
    }
    keeping = true;
    const std::string name = TrimBlanks(s.ReportApprover);
    if (exported) {
        SignOffTable(doc, "Approved By:", name, s.IncludeApprovingDept, s.ReportApprovingDept);
    } else {
        SignOff(doc, "Approved By:", name, s.IncludeApprovingDept, s.ReportApprovingDept);
    }
    doc.EndKeep();
    keeping = false;
}

} // namespace

std::string SummaryRiskCell(const AnalysisState& s, double risk, const std::string& units,
                            const std::string& mask) {
    if (s.FalseAcceptRisk == 0 && s.FalseRejectRisk == 0) {
        return "Not Computed";
    }
    if (units == "ppm" && risk < 1 && risk != 0) {
        return "< 1 ppm";
    }
    return FormatNumber(risk, mask) + (units == "ppm" ? " ppm" : "%");
}

namespace {

// The summary's steps in their order, printed or exported.
void SummaryLayout(ReportDocument& doc, AnalysisState& s, bool exported) {
    using Step = std::function<void()>;
    bool keeping = false; // the sign-off rule's keep is open
    const Step steps[] = {
        [&] { Furniture(doc, s, exported); },
        [&] { TitleBlock(doc, s); },
        [&] { DateLine(doc); },
        [&] { SubjectUnit(doc, s, exported); },
        [&] { MeasuringSystem(doc, exported); },
        [&] { MeasuringSystemTable(doc, s); },
        [&] { EndMeasuringSystem(doc); },
        [&] { Baseline(doc, s, exported); },
        [&] { Guardbands(doc, s, exported); },
        [&] { ResultsHeading(doc, exported); },
        [&] { Results(doc, s); },
        [&] { Footnotes(doc, s); },
        [&] { Remarks(doc, s); },
        [&] { keeping = SignOffRule(doc, s, exported); },
        [&] { Submitter(doc, s, exported, keeping); },
        [&] { Approver(doc, s, exported, keeping); },
    };
    for (const Step& step : steps) {
        RunReportStep(step);
    }
    if (keeping) {
        doc.EndKeep();
    }
}

} // namespace

void PrintSummaryReport(ReportDocument& doc, AnalysisState& s) {
    SummaryLayout(doc, s, false);
}

void ExportSummaryReport(ReportDocument& doc, AnalysisState& s) {
    SummaryLayout(doc, s, true);
}

} // namespace vx
