// The program's preferences in the settings file "Morvane16.ini": home folder and units
// database, baseline defaults, false accept convention, screen colours and bold fonts, report
// font and header fields, preferred applications. Every reader gives a default for a missing
// file, section or key and shows nothing. Every writer returns false when the file could not
// be written (the previous file then stays as it was), with the reason in error when given,
// and shows nothing either: a caller that writes on the user's command tells the user with
// ShowSettingsWriteError.
#pragma once

#include "engine/AnalysisState.h"

#include <array>
#include <string>
#include <string_view>

namespace vx {

// [Home Location] Directory and Units Database; a missing key keeps the current value.
void ReadHomeLocation(AnalysisState& s);
bool WriteHomeLocation(const AnalysisState& s, std::string* error = nullptr);
// [Home Location] Units Database alone; a missing key keeps the current UnitsDatabasePath.
void ReadUnitsDatabaseLocation(AnalysisState& s);
// [Units Database] Database Name = UnitsDatabasePath (written by the units database editor).
bool WriteUnitsDatabaseName(const AnalysisState& s, std::string* error = nullptr);

// [BaselineDefaults]: the default baseline; the read also sets FalseAcceptConvention to the
// default criterion, which wins over [FalseAcceptConvention]. The numbers are written with a
// decimal point whatever the desktop, and read as the figures they hold on every desktop, also
// in the desktop's separators that files written before hold ("4,5:1", "87,5000"); a stored
// figure that cannot be read gives its built-in default and a message naming it.
void ReadBaselineDefaults(AnalysisState& s);
bool WriteBaselineDefaults(const AnalysisState& s, std::string* error = nullptr);

// [FalseAcceptConvention] RiskOption: 0 consumer, 1 producer. The read changes nothing.
int ReadFalseAcceptConvention();
bool WriteFalseAcceptConvention(const AnalysisState& s, std::string* error = nullptr);

// [ColorScheme] and [FontBoldOptions]. A colour key that is missing takes the colour of the
// default scheme (default_colors); a stored value that holds no number reads as 0.
void ReadColorScheme(AnalysisState& s);
bool WriteColorScheme(const AnalysisState& s, std::string* error = nullptr);
void ReadFontBoldOptions(AnalysisState& s);
bool WriteFontBoldOptions(const AnalysisState& s, std::string* error = nullptr);

// [ReportFormat] DefCurrentFont, read as its family name ("Nimbus Sans [urw]" gives
// "Nimbus Sans"); a missing key keeps the current DefaultReportFont.
void ReadReportFont(AnalysisState& s);
bool WriteReportFont(const AnalysisState& s, std::string* error = nullptr);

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
// The header keys read as ReportHeadingSettings: an Include key is on for "Yes" in any case.
ReportHeadingSettings ReadReportHeadings();
// Writes the thirteen header keys in their order: Organization blank-padded or cut to 150
// characters, the other four texts to 60, "Yes"/"No" and the delimiter to 5.
bool WriteReportHeadings(const ReportHeadingSettings& h, std::string* error = nullptr);

// The thirteen header keys as stored texts, in their order (Organization, IncludeOrganization,
// Department, IncludeDepartment, ApprovingDepartment, IncludeApprovingDepartment, Submitter,
// IncludeSubmitter, Approver, IncludeApprover, IncludeFileName, Delimiter, IncludeRemarks).
inline constexpr std::size_t kReportHeadingKeyCount = 13;
using ReportHeadingTexts = std::array<std::string, kReportHeadingKeyCount>;
struct ReportHeadingKey {
    const char* key;
    const char* defaultValue; // when the key is absent
    int readBuffer;           // a value is cut to one character less
};
const std::array<ReportHeadingKey, kReportHeadingKeyCount>& ReportHeadingKeys();
// Each key trimmed and cut to its read limit, or its default when absent. The five texts are
// read whole (149 characters), so a 60-character field comes back whole.
ReportHeadingTexts ReadReportHeadingTexts();
// Writes the thirteen keys back as given, unpadded, in their order.
bool WriteReportHeadingTexts(const ReportHeadingTexts& texts, std::string* error = nullptr);
// The Include rule: "Yes" in any case is on, any other value off.
bool HeadingFlagOn(std::string_view value);

// [Preferred Spreadsheet] / [Preferred Calculator] Path; kind is "Spreadsheet" or
// "Calculator". Empty when none is set up; a stored path is read whole, however long.
std::string ReadPreferredApplication(std::string_view kind);
bool WritePreferredApplication(std::string_view kind, const std::string& path,
                               std::string* error = nullptr);

// Tells the user that a settings write failed: "Error Writing Settings File", CR LF and the
// reason (exclamation, the settings file's path as title).
void ShowSettingsWriteError(const std::string& reason);

} // namespace vx
