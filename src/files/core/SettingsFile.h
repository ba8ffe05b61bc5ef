// The program's preferences in the settings file "Morvane16.ini": home folder and units
// database, baseline defaults, false accept convention, screen colours and bold fonts, report
// font and header fields, preferred applications. Every reader gives a default for a missing
// file, section or key and shows nothing; every writer returns false when the file could not
// be written (the previous file then stays as it was) and shows nothing either.
#pragma once

#include "engine/AnalysisState.h"

#include <string>
#include <string_view>

namespace vx {

// [Home Location] Directory and Units Database; a missing key keeps the current value.
void ReadHomeLocation(AnalysisState& s);
bool WriteHomeLocation(const AnalysisState& s);
// [Home Location] Units Database alone; a missing key keeps the current UnitsDatabasePath.
void ReadUnitsDatabaseLocation(AnalysisState& s);
// [Units Database] Database Name = UnitsDatabasePath (written by the units database editor).
bool WriteUnitsDatabaseName(const AnalysisState& s);

// [BaselineDefaults]: the default baseline; the read also sets FalseAcceptConvention to the
// default criterion, which wins over [FalseAcceptConvention].
void ReadBaselineDefaults(AnalysisState& s);
bool WriteBaselineDefaults(const AnalysisState& s);

// [FalseAcceptConvention] RiskOption: 0 consumer, 1 producer. The read changes nothing.
int ReadFalseAcceptConvention();
bool WriteFalseAcceptConvention(const AnalysisState& s);

// [ColorScheme] and [FontBoldOptions]. A colour key that is missing takes the colour of the
// default scheme (default_colors); a stored value that holds no number reads as 0.
void ReadColorScheme(AnalysisState& s);
bool WriteColorScheme(const AnalysisState& s);
void ReadFontBoldOptions(AnalysisState& s);
bool WriteFontBoldOptions(const AnalysisState& s);

// [ReportFormat] DefCurrentFont; a missing key keeps the current DefaultReportFont.
void ReadReportFont(AnalysisState& s);
bool WriteReportFont(const AnalysisState& s);

// The report header fields of [ReportFormat] that the report header options window keeps.
struct ReportHeadingSettings {
    std::string Organization;
    bool IncludeOrganization = false;
    std::string Department;
    bool IncludeDepartment = false;
    std::string ApprovingDepartment;
    bool IncludeApprovingDepartment = false;
    std::string Submitter;
    bool IncludeSubmitter = false;
    std::string Approver;
    bool IncludeApprover = false;
    bool IncludeFileName = false;
    std::string Delimiter = "Tab"; // "Tab" or "Comma"
    bool IncludeRemarks = false;
};
ReportHeadingSettings ReadReportHeadings();
bool WriteReportHeadings(const ReportHeadingSettings& h);

// [Preferred Spreadsheet] / [Preferred Calculator] Path; kind is "Spreadsheet" or
// "Calculator". Empty when none is set up; a stored path is read whole, however long.
std::string ReadPreferredApplication(std::string_view kind);
bool WritePreferredApplication(std::string_view kind, const std::string& path);

} // namespace vx
