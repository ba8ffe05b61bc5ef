// The uncertainty analysis report ("Measurement Uncertainty Analysis"): the SU and MTE
// identification, the bias uncertainties of both parameters, the included error sources, the
// total process uncertainty with its degrees of freedom, the post-test bias analysis and the
// non-zero correlations. Each part is a guarded step: a run-time error shows its text once
// and the next part is laid out. Tables go to the document as cell lists.
//
// A parameter's figures (its limits and bias uncertainty, and with the MTE the total with the
// MTE bias term) are printed only when its data pass the checks COMPUTE RISKS makes, run
// silently on a copy of the analysis (ReportAnalysis.h): a figure COMPUTE RISKS would refuse to
// compute is not printed (its cell stays empty). The total with the MTE bias term is combined on
// a copy, so that the report changes nothing of the analysis. The MTE limit is the analysis's
// figure, never the main window's rounded text; it and every other figure the analysis derived
// (the bias uncertainties, the total, the estimated biases) show at least four significant
// digits. A table laid out in parts (a bold heading, then its rows) fits its columns to
// all of them, so that no figure is broken across lines and the parts keep one grid.
//
// One layout serves the printed report and the rich-text export; the export's differences
// (one value mask, no page furniture, two line feeds at the top, no gaps after two headings,
// the bias rows in one table, the totals as a table, no estimated true value) are its option.
#include "engine/ArithmeticFault.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "files/core/ErrorSourceNames.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportAnalysis.h"
#include "uncertainty/plain/WorksheetLoad.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kBiasTable = "<3240|^1440|^1440|^1440|^1440|^770;";
constexpr const char* kProcessTable = "<2520|^1440|^1440|^1440|^1800|^1440;";
constexpr const char* kBiasAnalysisTable = "<5040|<2880;";
constexpr const char* kCorrelationTable = "<2520|<2520|^3240;";
constexpr const char* kTotalsTable = "<3960|<3960;";
constexpr double kGap = 90;
constexpr double kValueColumn = 2880;

void Gap(ReportDocument& doc) {
    doc.SetCurrentY(doc.CurrentY() + kGap);
}

void Font(ReportDocument& doc, double size, bool bold) {
    doc.SetFontSize(size);
    doc.SetFontBold(bold);
}

// A 14-point heading (and its gap), the table's bold heading rows and its first row, kept on
// one page; the part ends the keep after its table.
void KeepHeadingWithRow(ReportDocument& doc, int headingRows) {
    doc.BeginKeep(doc.LineHeightOf(14, true) + kGap + doc.LineHeightOf(10, false) +
                  headingRows * doc.LineHeightOf(10, true) + doc.LineHeightOf(10, false));
}

// The mask of every value in MTE units: the export's has the larger of 4 and the decimals of
// MTETotalFormat less MTEUnitsExponent.
std::string ValueMask(const AnalysisState& s, bool exported) {
    if (exported) {
        return DecimalFormatMask(std::max(4, decimals::MTETotal(s)));
    }
    return UncertaintyReportMasks(s).value;
}

// A figure the analysis derived (a bias uncertainty, a total, an estimated bias), in MTE units
// with the mask's decimals, more where it needs them for four significant digits.
std::string DerivedInMteUnits(const AnalysisState& s, double value, const std::string& mask) {
    const double shown = RequireFinite(value * s.MTEOffsetScale);
    return FormatNumber(shown, DecimalFormatMask(decimals::Derived(shown, CountDecimals(mask))));
}

// A tolerance side's offset in MTE units with the mask's decimals, and at least those its limit
// is held with (the parts as typed: 1.920837 stays so beside a four-decimal mask).
std::string SideInMteUnits(const AnalysisState& s, bool upper, const std::string& mask) {
    const double shown =
        RequireFinite(std::fabs(upper ? s.SUUpperOffset : s.SULowerOffset) * s.MTEOffsetScale);
    const std::string& limitFormat = upper ? s.UpperLimitFormat : s.LowerLimitFormat;
    const int held =
        decimals::Shifted(CountDecimals(limitFormat, kPointSeparators), s.MTEUnitsExponent);
    return FormatNumber(shown, DecimalFormatMask(std::max(CountDecimals(mask, kPointSeparators),
                                                          decimals::Capped(shown, held))));
}

// The SU or MTE identification: the three boxes joined by two blanks, trimmed as a whole.
std::string Identification(const char* system, const char* model, const char* description) {
    return TrimBlanks(ui().caption(system) + "  " + ui().caption(model) + "  " +
                      ui().caption(description));
}

// The printed report sets its page furniture; the export section has set the export's.
void SetUp(ReportDocument& doc, AnalysisState& s, bool exported) {
    if (!exported) {
        doc.SetHdrFontSize(9);
        doc.SetHdrFontBold(true);
        doc.SetFooter("|- %d -|");
        doc.SetHeader("Measurement Decision Risk Analysis||Uncertainty Analysis Results");
    }
    doc.SetTextAlign(0);
    // Without a report font the report is in "Arial" (the font the user chose stays as it is).
    const std::string font = ReportBodyFont(s);
    doc.SetFontName(TrimBlanks(font).empty() ? std::string("Arial") : font);
    doc.SetCurrentY(doc.MarginTop());
}

void TitleBlock(ReportDocument& doc, AnalysisState&, bool exported) {
    Font(doc, 12, true);
    if (exported) {
        doc.Text("\n\n");
    }
    doc.Text("Veltrax Risk Analysis System\n");
    Gap(doc);
    Font(doc, 18, true);
    doc.Text("Measurement Uncertainty Analysis");
    doc.SetFontSize(10);
    doc.Text("\n");
    doc.SetFontBold(false);
    doc.Text(ReportDateText() + "\n");
    Gap(doc);
    doc.DrawLine(doc.CurrentX(), doc.CurrentY(), doc.PageWidth() - doc.MarginLeft(),
                 doc.CurrentY());
    doc.Text("\n");
    Font(doc, 10, true);
    doc.Text("Subject Unit:  ");
    doc.SetFontBold(false);
    doc.Text(Identification("SystemIDBox", "SUModelNumberBox", "SUDescriptionBox") + "\n");
    Font(doc, 10, true);
    doc.Text("MTE System:  ");
    doc.SetFontBold(false);
    doc.Text(Identification("MTESystemIDBox", "MTEModelNumberBox", "MTEDescriptionBox") +
             (exported ? "\n\n\n" : "\n\n"));
}

// The subject parameter row: the limits and the bias uncertainty stay empty when the SU data fail
// the checks.
std::vector<std::string> SubjectParameterRow(const AnalysisState& s, bool exported) {
    const ReportAnalysis su = ValidatedCopy(s, "SU");
    const std::string mask = ValueMask(s, exported);
    const bool lowerSide = !s.ToleranceTwoSided && !s.ToleranceSingleUpper;
    std::string upper;
    std::string lower;
    std::string biasUncertainty;
    if (su.valid) {
        if (s.ToleranceTwoSided || s.ToleranceSingleUpper) {
            upper = SideInMteUnits(s, true, mask);
        }
        if (s.ToleranceTwoSided || lowerSide) {
            lower = SideInMteUnits(s, false, mask);
        }
        biasUncertainty = DerivedInMteUnits(s, s.SUBiasStdDev, mask);
    }
    return {"Subject Parameter",         lower,           upper,
            ui().caption("PctInTolBox"), biasUncertainty, s.MTEOffsetUnits};
}

// The measuring parameter row: its limit is the analysis's total error limit (or expanded
// uncertainty) in MTE units, at least four significant digits; its uncertainty the MTE's own
// standard uncertainty, as the worksheet's "MTE Bias" row shows it (0.02938 mV, not 0.0294 mV),
// never taken back out of a combined test uncertainty that may be older than the process
// uncertainty. Both stay empty when the MTE data fail the checks; a failed uncertainty shows its
// message and leaves its cell empty, and the row still prints.
std::vector<std::string> MeasuringParameterRow(const AnalysisState& s, bool exported) {
    const ReportAnalysis mte = ValidatedCopy(s, "MTE");
    std::string limit;
    std::string uncertainty;
    if (mte.valid) {
        const double value = std::fabs(RequireFinite(s.MTETotalErrorLimit * s.MTEOffsetScale));
        limit = FormatNumber(value, DecimalFormatMask(decimals::Derived(
                                        value, CountDecimals(ValueMask(s, exported)))));
        RunReportStep([&] {
            const double u = RequireFinite(s.MTEStandardUncertainty * s.MTEOffsetScale);
            uncertainty = uncertainty::MTEBiasRowText(u, {s.DecimalSeparator, s.ThousandSeparator});
        });
    }
    return {"Measuring Parameter",          limit,       limit,
            ui().caption("MTEPctInTolBox"), uncertainty, s.MTEOffsetUnits};
}

// The heading, the two heading rows and the subject and measuring parameter rows, kept on one
// page and laid out on one grid: printed a table each (each row its own step), in the export
// one two-row table of the rows that could be built.
void BiasUncertainties(ReportDocument& doc, AnalysisState& s, bool exported) {
    Rows rows;
    for (auto row : {SubjectParameterRow, MeasuringParameterRow}) {
        RunReportStep([&] { rows.push_back(row(s, exported)); });
    }
    KeepHeadingWithRow(doc, 2);
    Font(doc, 14, true);
    doc.Text(s.BiasAnalysisDone ? "Pre-Test Bias Uncertainty Estimates" : "Bias Uncertainties");
    if (!exported) {
        Gap(doc);
    }
    doc.SetFontSize(10);
    doc.Text("\n");
    Font(doc, 10, true);
    const Rows heading = {
        {"", "Lower", "Upper", "% In-", "Bias", " "},
        {"Parameter", "Tolerance", "Tolerance", "Tolerance", "Uncertainty", "Units"}};
    const std::string format = doc.FittedTableFormat(kBiasTable, {{heading, true}, {rows, false}});
    doc.AddTable(format, heading);
    doc.SetFontBold(false);
    if (exported) {
        doc.AddTable(format, rows);
    } else {
        for (const std::vector<std::string>& row : rows) {
            doc.AddTable(format, {row});
        }
    }
    doc.EndKeep();
    doc.Text("\n");
}

// One row of the process table from report error-source row r (columns 1 error limits,
// 2 confidence, 3 uncertainty, 5 description, 6 degrees of freedom). A row whose uncertainty and
// degrees of freedom are both 0 prints its description and units alone; each is the number the
// cell stands for (ReportCellValue), so a comma-decimal "0,4900" beside infinitely many degrees
// of freedom prints as "0.4900" does.
std::vector<std::string> ProcessRow(const AnalysisState& s, int r) {
    const auto& row = s.ReportErrorSourceTable[static_cast<std::size_t>(r)];
    const std::string df = row[6] == kInfinityText ? "-" : row[6];
    if (ReportCellValue(s, r, 3) == 0 && ReportCellValue(s, r, 6) == 0) {
        return {row[5], "", "", "", "", s.MTEOffsetUnits};
    }
    return {row[5], row[3], row[2], row[1], df, s.MTEOffsetUnits};
}

void ProcessUncertainties(ReportDocument& doc, AnalysisState& s, bool exported) {
    KeepHeadingWithRow(doc, 1);
    Font(doc, 14, true);
    doc.Text("Process Uncertainties");
    if (!exported) {
        Gap(doc);
    }
    doc.Text("\n");
    doc.SetFontSize(10);
    FillErrorSourceNameLists(s);
    const Rows heading = {
        {"Description", "Uncertainty", "Confidence", "Error Limits", "Deg Freedom", "Units"}};
    Rows rows;
    for (int r = 0; r <= 8; ++r) {
        const auto& row = s.ReportErrorSourceTable[static_cast<std::size_t>(r)];
        if (ReadLeadingNumber(row[4]) != 0) {
            reportPorts().yieldWithoutInput();
            rows.push_back(ProcessRow(s, r));
        }
    }
    const std::string format =
        doc.FittedTableFormat(kProcessTable, {{heading, true}, {rows, false}});
    doc.AddTable(format, heading);
    doc.SetFontBold(false);
    doc.AddTable(format, rows);
    doc.EndKeep();
    doc.Text("\n");
}

// The total with the MTE bias term is combined on a copy of the analysis (the analysis's process
// uncertainty stays as it was); with MTE data that fail the checks it is not printed, nor its
// degrees of freedom.
void Totals(ReportDocument& doc, AnalysisState& s, bool exported) {
    std::string value;
    std::string dfText;
    double total = s.ProcessUncertainty;
    double df = s.ProcessEffectiveDf;
    bool known = true;
    if (s.IncludeMTEBias != 0) {
        known = ValidatedCopy(s, "MTE").valid;
        if (known) {
            // The combination's own message stays silent: its failure is this step's error.
            AnalysisState a = s;
            a.SilentValidation = true;
            double process = 0;
            const QuietUi quiet;
            if (!CombineUncertainties(a, process, total)) {
                throw ArithmeticFault(kInvalidArgumentFault);
            }
            df = a.TotalEffectiveDf;
        }
    }
    if (known) {
        value = DerivedInMteUnits(s, total, ValueMask(s, exported)) + " " + s.MTEOffsetUnits;
        dfText = df > 0 ? FormatNumber(df, "#,##0") : std::string("Infinite");
    }
    Font(doc, 10, true);
    if (exported) {
        doc.AddTable(kTotalsTable,
                     {{"Total Process Uncertainty:", value}, {"Degrees of Freedom:", dfText}});
        doc.Text("\n");
        return;
    }
    doc.Text("Total Process Uncertainty:");
    doc.SetFontBold(false);
    doc.SetCurrentX(doc.MarginLeft() + kValueColumn);
    doc.Text(value + "\n");
    doc.SetCurrentX(doc.MarginLeft());
    doc.SetFontBold(true);
    doc.Text("Degrees of Freedom:");
    doc.SetFontBold(false);
    doc.SetCurrentX(doc.MarginLeft() + kValueColumn);
    doc.Text(dfText + "\n");
    doc.Text("\n");
}

void BiasAnalysis(ReportDocument& doc, AnalysisState& s, bool exported) {
    KeepHeadingWithRow(doc, 0);
    Font(doc, 14, true);
    doc.Text("Post-Test Parameter Bias Analysis\n");
    Font(doc, 10, false);
    if (!s.BiasAnalysisDone) {
        doc.Text("Measurement Data Not Available\n");
        doc.EndKeep();
        return;
    }
    const std::string mask = ValueMask(s, exported);
    const std::string units = " " + s.MTEOffsetUnits;
    auto value = [&](double v) { return DerivedInMteUnits(s, v, mask) + units; };
    auto percent = [](double p) { return FormatNumber(RequireFinite(p * 100), "#,##0.00") + " %"; };
    Rows rows;
    if (!exported) {
        rows.push_back(
            {"Estimated True Value:", FormatNumber(RequireFinite(s.SUMode + s.EstimatedDeviation),
                                                   UncertaintyReportMasks(s).trueValue) +
                                          " " + s.ModeUnits});
    }
    const Rows deviationAndBiases = {
        {"Estimated Measurand Deviation:", value(s.EstimatedDeviation)},
        {"Estimated Subject Parameter Bias:", value(s.BiasInput3[2])},
        {"Subject Parameter Bias Uncertainty:", value(s.EstimatedBiasA)},
        {"Subject Parameter In-Tolerance Probability:", percent(s.BiasInput2[2])},
        {"Estimated Measuring Parameter Bias:", value(s.BiasInput3[1])},
        {"Measuring Parameter Bias Uncertainty:", value(s.EstimatedBiasB)},
        {"Measuring Parameter In-Tolerance Probability:", percent(s.BiasInput2[1])},
    };
    rows.insert(rows.end(), deviationAndBiases.begin(), deviationAndBiases.end());
    doc.AddTable(kBiasAnalysisTable, rows);
    doc.EndKeep();
    doc.Text("\n");
}

void Correlations(ReportDocument& doc, AnalysisState& s, bool) {
    Rows rows;
    for (int i = 2; i <= 10; ++i) {
        for (int j = i + 1; j <= 10; ++j) {
            const double rho =
                s.CorrelationMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (rho == 0) {
                continue;
            }
            std::string mask = "#,##0.000";
            EnsureVisibleDecimals(rho, "#,##0.000", mask);
            rows.push_back({s.CorrelationVariableNames[static_cast<std::size_t>(i)],
                            s.CorrelationVariableNames[static_cast<std::size_t>(j)],
                            FormatNumber(rho, mask)});
        }
    }
    if (rows.empty()) {
        return;
    }
    KeepHeadingWithRow(doc, 1);
    Font(doc, 14, true);
    doc.Text("Correlations");
    Gap(doc);
    doc.SetFontSize(10);
    doc.Text("\n");
    const Rows heading = {{"Variable 1", "Variable 2", "Correlation Coefficient"}};
    const std::string format =
        doc.FittedTableFormat(kCorrelationTable, {{heading, true}, {rows, false}});
    doc.AddTable(format, heading);
    doc.SetFontBold(false);
    doc.AddTable(format, rows);
    doc.EndKeep();
    doc.Text("\n");
}

// The report's steps in their order, printed or exported.
void UncertaintyLayout(ReportDocument& doc, AnalysisState& s, bool exported) {
    s.OperationFailed = false;
    using Step = void (*)(ReportDocument&, AnalysisState&, bool);
    const Step steps[] = {
        SetUp,  TitleBlock,   BiasUncertainties, ProcessUncertainties,
        Totals, BiasAnalysis, Correlations,
    };
    for (Step step : steps) {
        RunReportStep([&] { step(doc, s, exported); });
    }
}

} // namespace

UncertaintyMasks UncertaintyReportMasks(const AnalysisState& s) {
    const int d1 = std::max(4, CountDecimals(s.MTETotalFormat));
    const int d2 = std::max(4, d1 - s.MTEUnitsExponent);
    return {DecimalFormatMask(d1), DecimalFormatMask(d2)};
}

void PrintUncertaintyReport(ReportDocument& doc, AnalysisState& s) {
    UncertaintyLayout(doc, s, false);
}

void ExportUncertaintyReport(ReportDocument& doc, AnalysisState& s) {
    UncertaintyLayout(doc, s, true);
}

} // namespace vx
