#include "reports/core/SummaryFile.h"

#include "engine/ChangeDetection.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/TextFile.h"
#include "files/plain/FileNames.h"
#include "frame/core/LocaleInfo.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/BaselineCopies.h"
#include "mainwindow/plain/MainScreenText.h"
#include "reports/core/RisksOnShow.h"
#include "uncertainty/plain/WorksheetLoad.h"
#include "worksheets/plain/GuardbandModel.h"
#include "worksheets/plain/ObservedPct.h"

#include <QDateTime>

#include <cmath>
#include <exception>
#include <vector>

namespace vx {

namespace {

// A cell of the comma form: a text that holds the delimiter, a quotation mark or a line break (a
// decimal comma, a thousands separator, a free text) within quotation marks, each quotation mark
// in it doubled, so that a spreadsheet reads it as one cell on every desktop.
std::string CommaCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// The lines of the file: label, delimiter, value, CR LF; headings without a value. The delimiter
// is the tab, or the comma when the report options choose "Comma Delimited" (then every cell in
// the comma form, CommaCell).
class SummaryLines {
public:
    explicit SummaryLines(const AnalysisState& s)
        : seps_{s.DecimalSeparator, s.ThousandSeparator}, commas_(SummaryInCommas(s)) {}

    void heading(const char* label, bool delimited = false) { cells({label}, delimited); }
    void line(const char* label, const std::string& value) { cells({label, value}); }
    void blank() { text_ += kLineEnd; }
    // One line of cells, delimited; with a delimiter after the last one when asked.
    void cells(const std::vector<std::string>& row, bool trailingDelimiter = false) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text_ += i > 0 ? delimiter() : "";
            text_ += commas_ ? CommaCell(row[i]) : row[i];
        }
        text_ += trailingDelimiter ? delimiter() : "";
        text_ += kLineEnd;
    }
    std::string format(double value, const std::string& mask) const {
        return FormatNumber(value, mask, seps_);
    }
    std::string general(double value) const { return GeneralNumberText(value, seps_); }
    std::string trimmed(double value, const std::string& mask) const {
        return TrimTrailingZeros(format(value, mask), seps_);
    }
    std::string take() { return std::move(text_); }

private:
    const char* delimiter() const { return commas_ ? "," : "\t"; }

    static constexpr const char* kLineEnd = "\r\n";
    NumberSeparators seps_;
    bool commas_;
    std::string text_;
};

// A baseline % in-tolerance: two decimals, and as many more as it was typed with, or without a
// typed mask as it has (91.725 is filed as typed, not as 91.73).
std::string BaselinePctMask(double pct, const std::string& typedFormat) {
    return BaselineEntryMask(pct, "##0.00", typedFormat);
}

std::string Shown(const char* control) {
    return ui().caption(control);
}

bool GuardbandsIncluded() {
    return ui().controlValue("chk_IncludeGuardbands") != 0;
}

// A side the tolerance does not have (the lower side of a single-sided upper tolerance, the
// upper of a single-sided lower), and a physical limit the analysis does not use (a single-sided
// tolerance with "Enter Physical Limit?" unticked; a two-sided one whose distribution has no
// origin, which only a lognormal's solved origin gives it), are written as a new analysis writes
// them, not with the values an earlier tolerance or entry left behind.
bool HasUpperSide(const AnalysisState& c) {
    return !c.ToleranceSingleLower;
}

bool HasLowerSide(const AnalysisState& c) {
    return !c.ToleranceSingleUpper;
}

std::string OffsetLine(const AnalysisState& c, bool upper) {
    if (upper ? HasUpperSide(c) : HasLowerSide(c)) {
        return upper ? UpperOffsetNumber(c) : LowerOffsetNumber(c);
    }
    const AnalysisState fresh{};
    AnalysisState absent = c;
    absent.SUUpperOffset = fresh.SUUpperOffset;
    absent.SULowerOffset = fresh.SULowerOffset;
    absent.UpperLimitFormat = fresh.UpperLimitFormat;
    absent.LowerLimitFormat = fresh.LowerLimitFormat;
    return upper ? UpperOffsetNumber(absent) : LowerOffsetNumber(absent);
}

std::string PhysicalLimitLine(const SummaryLines& out, const AnalysisState& c) {
    const bool used = c.ToleranceTwoSided ? c.SUDistribution == "LogNormal" : c.PhysLimitRequired;
    if (!used) {
        const AnalysisState fresh{};
        return out.format(fresh.SUPhysLimit, fresh.PhysicalLimitFormat);
    }
    return out.format(c.SUPhysLimit, c.PhysicalLimitFormat);
}

void SubjectUnit(SummaryLines& out, const AnalysisState& c) {
    out.heading("Subject Unit Data");
    out.line("Manufacturer", Shown("SystemIDBox"));
    out.line("Model Number", Shown("SUModelNumberBox"));
    out.line("Description", Shown("SUDescriptionBox"));
    out.line("Parameter Name", Shown("ParameterIDBox"));
    out.line("Qualifier 1", Shown("Qualifier1Box"));
    out.line("Qualifier 2", Shown("Qualifier2Box"));
    out.line("Measurement Area", c.MeasurementArea);
    out.line("Mode or Reading Value", out.format(c.SUMode, c.SUModeFormat));
    out.line("Physical Limit", PhysicalLimitLine(out, c));
    out.line("Nominal Units", c.ModeUnits);
    // The offsets in the units named on the next line, as the main window shows them.
    out.line("Upper Tolerance Offset", OffsetLine(c, true));
    out.line("Lower Tolerance Offset", OffsetLine(c, false));
    out.line("Tolerance Units", c.SUOffsetUnits);
    out.line("Percent In-Tolerance", Shown("PctInTolBox"));
    out.blank();
}

// An MTE given as an expanded uncertainty (the offset and % lines above are its expanded
// uncertainty and confidence level): what the risks were computed from, under the printed
// summary's labels. The standard uncertainty as the main window shows it, in the units of the
// "Tolerance Units" line; infinite degrees of freedom (held as 0) as "inf", as the uncertainty
// table writes them.
void MTEUncertainty(SummaryLines& out, const AnalysisState& c) {
    out.line("Standard Uncertainty", MTEStandardNumber(c));
    const double df = RoundHalfEven(c.MTEDegreesOfFreedom);
    out.line("Degrees of Freedom", df <= 0 ? std::string("inf") : out.general(df));
    out.line("Coverage Factor", out.trimmed(c.MTECoverageFactor, "##0.####"));
}

void MeasuringSystem(SummaryLines& out, const AnalysisState& c) {
    out.heading("Measuring System Data", true);
    out.line("Manufacturer", Shown("MTESystemIDBox"));
    out.line("Model Number", Shown("MTEModelNumberBox"));
    out.line("Description", Shown("MTEDescriptionBox"));
    out.line("Parameter Name", Shown("MTEParameterIDBox"));
    out.line("Qualifier 1", Shown("MTEQualifier1Box"));
    out.line("Qualifier 2", Shown("MTEQualifier2Box"));
    out.line("Tolerance Offset", MTETotalNumber(c));
    out.line("Tolerance Units", c.MTEOffsetUnits);
    out.line("Percent In-Tolerance", Shown("MTEPctInTolBox"));
    if (c.MTESpecMode != 0) {
        MTEUncertainty(out, c);
    }
    out.blank();
}

void RisksAndBaseline(SummaryLines& out, const AnalysisState& c) {
    out.heading("Risk Analysis Results", true);
    out.line("False Accept Risk", Shown("AcceptRisk") + " " + Shown("AcceptUnits"));
    out.line("False Reject Risk", Shown("RejectRisk") + " " + Shown("RejectUnits"));
    // The right-hand side in the user's separators, like the number before it.
    out.line("Equivalent Accuracy Ratio",
             Shown("AccRatEquivalent1Box") + ":" + out.format(1, "0.00"));
    out.blank();
    out.heading("Baseline Risk Analysis");
    out.line("Subject Parameter % In-Tolerance",
             out.format(c.BaselineSUPctInTol,
                        BaselinePctMask(c.BaselineSUPctInTol, c.BaselineSUPctInTolFormat)));
    out.line("Measuring Parameter % In-Tolerance:",
             out.format(c.BaselineMTEPctInTol,
                        BaselinePctMask(c.BaselineMTEPctInTol, c.BaselineMTEPctInTolFormat)));
    out.line("False Accept Risk",
             out.format(c.BaselineFalseAcceptRisk, c.BaselineFalseAcceptFormat) + " " +
                 c.BaselineFalseAcceptUnits);
    out.line("False Reject Risk",
             out.format(c.BaselineFalseRejectRisk, c.BaselineFalseRejectFormat) + " " +
                 c.BaselineFalseRejectUnits);
    out.blank();
}

void ReportHeading(SummaryLines& out, const AnalysisState& c, const DateTimeFields& now) {
    out.heading("Report Format");
    out.line("Report Submitter", TrimBlanks(c.ReportSubmitter));
    out.line("Report Approver", TrimBlanks(c.ReportApprover));
    out.line("Report Date", FormatDateTime(now, "mm-dd-yyyy"));
    out.line("Time of Report", FormatDateTime(now, "hh:mm:ss"));
    out.blank();
}

// Rows 1..8 of the report table: name, standard uncertainty, confidence, degrees of freedom
// (the infinity sign as "inf"), limits, include flag.
void UncertaintyTable(SummaryLines& out, AnalysisState& c) {
    out.heading("Uncertainty Analysis Results");
    out.line("Uncertainty Units", c.MTEOffsetUnits);
    out.cells({"Error Source", "Std Uncertainty", "Confidence Level", "Deg Freedom", "Error Limits",
               "Include"});
    FillErrorSourceNameLists(c);
    for (int r = 1; r <= 8; ++r) {
        const auto& row = c.ReportErrorSourceTable[r];
        const std::string df = row[6] == kInfinityText ? "inf" : row[6];
        out.cells({row[5], row[3], row[2], df, row[1], row[4]});
    }
    out.blank();
}

void SampleStatistics(SummaryLines& out, const AnalysisState& c) {
    out.heading("Measuring Parameter Statistics");
    out.line("Sample Size", out.general(c.SampleSize[1]));
    out.line("Sample Mean", out.general(c.SampleMean[1]));
    out.line("t-Statistic", out.general(c.SampleCoverageFactor[1]));
    out.heading("Subject Parameter Statistics");
    out.line("Sample Size", out.general(c.SampleSize[2]));
    out.line("Sample Mean", out.general(c.SampleMean[2]));
    out.line("t-Statistic", out.general(c.SampleCoverageFactor[2]));
    out.blank();
}

// The uncertainty worksheet's bias panel as it shows right after loading.
void BiasAnalysis(SummaryLines& out, AnalysisState& c) {
    const uncertainty::BiasPanelAtLoad panel = uncertainty::BiasPanelAfterLoad(c);
    out.heading("Bayesian (SMPC) Analysis Results");
    out.line("Uncertainty Units", panel.UncerUnitsBox);
    out.line("Confidence Level", panel.entries.PctConfidenceBox);
    out.line("Coverage Factor", panel.entries.CoverageFactorBox);
    out.line("Measuring Parameter Bias", panel.results.MTEBiasBox);
    out.line("Bias Uncertaint", panel.results.MTEUncertaintyBox);
    out.line("Confidence Limits", panel.results.MTEUncertaintyLimitsBox);
    out.line("Estimated True Value", panel.results.TrueValueBox);
    out.line("Subject Parameter Bias", panel.results.SUBiasBox);
    out.line("Bias Uncertainty", panel.results.SUUncertaintyBox);
    out.line("Confidence Limits", panel.results.SUUncertaintyLimitsBox);
    out.blank();
}

// A risk and its unit, as the risk lines above write them ("3.7 ppm", "6.9744 %"); a risk not
// shown (none computed, a uniform distribution's false accept risk) stays empty.
std::string RiskWithUnits(const std::string& risk, const std::string& units) {
    if (TrimBlanks(risk).empty()) {
        return std::string();
    }
    return risk + " " + TrimBlanks(units);
}

// The guardband worksheet's boxes as they show right after loading.
void Guardbands(SummaryLines& out, AnalysisState& c) {
    PrepareGuardbandWorksheet(c, GuardbandsIncluded());
    GuardbandMainWindowTexts main;
    main.acceptUnits = Shown("AcceptUnits");
    main.rejectUnits = Shown("RejectUnits");
    GuardbandWorksheetTexts t = GuardbandWorksheetLoadTexts(c, main);
    const AnalysisState fresh{};
    for (const bool upper : {true, false}) {
        if (!(upper ? HasUpperSide(c) : HasLowerSide(c))) {
            t.multiplier[upper ? 0 : 1] =
                out.format(upper ? fresh.UpperGuardbandMultiplier : fresh.LowerGuardbandMultiplier,
                           upper ? fresh.UpperGuardbandFormat : fresh.LowerGuardbandFormat);
        }
    }
    // The risks the worksheet took over from the main window are written as the main window
    // shows them (" < 1" for a risk below 1 ppm), not in the worksheet's own form.
    if (c.WorksheetFalseAcceptRisk == c.FalseAcceptRisk &&
        c.WorksheetFalseAcceptUnits == c.FalseAcceptUnits && !t.faRisk.empty()) {
        t.faRisk = TrimBlanks(Shown("AcceptRisk"));
    }
    if (c.WorksheetFalseRejectRisk == c.FalseRejectRisk &&
        c.WorksheetFalseRejectUnits == c.FalseRejectUnits && !t.frRisk.empty()) {
        t.frRisk = TrimBlanks(Shown("RejectRisk"));
    }
    out.heading("Guardband Analysis");
    out.line("Upper Limit Multiplier", t.multiplier[0]);
    out.line("Lower Limit Multiplier", t.multiplier[1]);
    out.line("False Accept Risk", RiskWithUnits(t.faRisk, t.faUnits));
    out.line("False Reject Risk", RiskWithUnits(t.frRisk, t.frUnits));
    out.line("Equivalent Accuracy Ratio", t.eqRatio);
    out.blank();
}

// The % in-tolerance worksheet's observing parameter and its observed % as the worksheet shows
// them right after loading: the observing parameter's record the observed % is computed from,
// and the observed % of the true % on the last line, with the inputs as they stand, or none (its
// computation is silent here).
void ObservedVersusTrue(SummaryLines& out, AnalysisState& c) {
    c.SilentValidation = true;
    ObservingRecordAtLoad(c);
    const bool observed = RefreshObservedPct(c, GuardbandsIncluded(), ObservingValuesAtLoad(c));
    out.heading("Observed vs. True % In-Tolerance");
    // The MTE's own limit as the worksheet's limit shows it (a typed 0.294030 keeps its zero);
    // another observing record's as it is held.
    const bool mteLimit = c.ObservingUnitOption != 1 && c.MTETotalErrorLimit > 0;
    out.line("Observing Parameter Tolerance Offset",
             mteLimit ? CurrentMTELimitText(c)
                      : out.general(c.ObsToleranceOffset * c.MTEOffsetScale));
    out.line("AOP", mteLimit ? CurrentMTEPctText(c) : out.general(100 * c.ObsAOPInTol));
    out.line("Tolerance Units", ObservingUnitsCaption(c));
    out.line("Manufacturer", c.ObsManufacturer);
    out.line("Model Number", c.ObsModelNumber);
    out.line("Description", c.ObsDescription);
    out.line("Parameter Name", c.ObsParameterName);
    out.line("Observed Subject Parameter % In-Tolerance",
             observed ? out.format(c.ObservedPctInTol, c.ObservedPctFormat) : std::string());
    out.line("True % In-Tolerance", out.format(c.SUPctInTol, c.SUPctInTolFormat));
    out.blank();
}

void ShowWriteError(const std::string& path, const std::string& reason) {
    MsgBox("Error Writing Summary Data\r\n" + reason, msg::OkOnly, GetFileTitle(path));
}

} // namespace

bool SummaryInCommas(const AnalysisState& s) {
    return s.CommaDelimited;
}

std::string BuildSummaryText(const AnalysisState& s, const DateTimeFields& now) {
    // The worksheets' loads run on a copy, in file order, so a later section sees what an
    // earlier load recomputed, as it would with the windows loaded.
    AnalysisState c = s;
    SummaryLines out(c);
    SubjectUnit(out, c);
    MeasuringSystem(out, c);
    RisksAndBaseline(out, c);
    ReportHeading(out, c, now);
    UncertaintyTable(out, c);
    SampleStatistics(out, c);
    BiasAnalysis(out, c);
    Guardbands(out, c);
    ObservedVersusTrue(out, c);
    return out.take() + "\r\n"; // the final write's own line end
}

bool WriteSummaryFile(const AnalysisState& s, const std::string& path, const DateTimeFields& now) {
    std::string text;
    try {
        text = BuildSummaryText(s, now);
    } catch (const std::exception& fault) {
        ShowWriteError(path, fault.what());
        return false;
    }
    QString error;
    if (!WriteFileBytes(
            QString::fromStdString(path),
            EncodeTextFile(QString::fromStdString(text), TextEncoding::Windows1252OrUtf8),
            &error)) {
        ShowWriteError(path, error.toStdString());
        return false;
    }
    return true;
}

bool WriteSummaryFile(const AnalysisState& s, const std::string& path) {
    return WriteSummaryFile(s, path, ToDateTimeFields(QDateTime::currentDateTime()));
}

void SaveDataSummary(AnalysisState& s) {
    s.AnalysisScope = "Both";
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    if (s.OperationFailed) {
        return;
    }
    if (!RisksMatchEntries(s)) {
        MsgBox(RisksNotFromEntriesText("Cannot save analysis results to summary data file."),
               msg::Information, "Invalid Save");
        return;
    }
    s.OperationFailed = false;
    std::string path;
    if (!ui().saveFileDialog("Save Data to Summary File", "Summary Files Files (*.sum)|*.sum|", "",
                             path)) {
        return;
    }
    WriteSummaryFile(s, path);
}

} // namespace vx
