#include "files/core/SettingsFile.h"

#include "files/core/IniFile.h"
#include "frame/plain/FontFamilyName.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vx {

namespace {

constexpr int kPathBuffer = 255;
constexpr int kValueBuffer = 60;
constexpr int kHeadingBuffer = 150;
constexpr int kFlagBuffer = 5;
// Room for the longest path of the system, so that no stored program path is cut.
constexpr int kProgramPathBuffer = 4097;

// A number as the program's plain number-to-text conversion writes it: a leading blank for a
// value that is not negative, a minus sign otherwise, a point as the decimal separator.
std::string plainNumberText(double value) {
    const std::string text = GeneralNumberText(value, kPointSeparators);
    return value < 0 ? text : " " + text;
}

// A baseline number: the stored text read with the number text rules of the locale, or the
// built-in default when the key is missing (a default such as 4.1 must not depend on the
// locale's separators).
double baselineNumber(const IniFile& ini, const char* key, double defaultValue) {
    if (auto text = ini.value("BaselineDefaults", key, kValueBuffer)) {
        return ParseNumber(*text);
    }
    return defaultValue;
}

std::string baselineText(const IniFile& ini, const char* key, const char* defaultValue) {
    return ini.readString("BaselineDefaults", key, defaultValue, kValueBuffer);
}

struct ColorKey {
    const char* key;
    double AnalysisState::*variable;
    double defaultValue;
};

const std::array<ColorKey, 9>& colorKeys() {
    static const std::array<ColorKey, 9> keys{{
        {"BackColor_Morvane", &AnalysisState::BackColorMain, default_colors::BackColorMain},
        {"ForeColor_Heading", &AnalysisState::ForeColorHeading, default_colors::ForeColorHeading},
        {"ForeColor_Labels", &AnalysisState::ForeColorLabels, default_colors::ForeColorLabels},
        {"BackColor_InfoBox", &AnalysisState::BackColorInfoBox, default_colors::BackColorInfoBox},
        {"ForeColor_InfoBox", &AnalysisState::ForeColorInfoBox, default_colors::ForeColorInfoBox},
        {"BackColor_ResultsBox", &AnalysisState::BackColorResultsBox,
         default_colors::BackColorResultsBox},
        {"ForeColor_ResultsBox", &AnalysisState::ForeColorResultsBox,
         default_colors::ForeColorResultsBox},
        {"BackColor_Labels", &AnalysisState::BackColorLabels, default_colors::BackColorLabels},
        {"ForeColor_ScreenLabels", &AnalysisState::ForeColorScreenLabels,
         default_colors::ForeColorScreenLabels},
    }};
    return keys;
}

struct BoldKey {
    const char* key;
    int AnalysisState::*variable;
};

const std::array<BoldKey, 8>& boldKeys() {
    static const std::array<BoldKey, 8> keys{{
        {"FontBold_Heading", &AnalysisState::FontBoldHeading},
        {"FontBold_Labels", &AnalysisState::FontBoldLabels},
        {"FontBold_InfoBox", &AnalysisState::FontBoldInfoBox},
        {"FontBold_ResultsBox", &AnalysisState::FontBoldResultsBox},
        {"FontBold_TextLabel", &AnalysisState::FontBoldTextLabel},
        {"FontBold_TextBox", &AnalysisState::FontBoldTextBox},
        {"FontBold_ScreenLabels", &AnalysisState::FontBoldScreenLabels},
        {"FontBold_OptionLabels", &AnalysisState::FontBoldOptionLabels},
    }};
    return keys;
}

std::string yesNo(bool on) {
    return on ? "Yes" : "No";
}

std::string applicationSection(std::string_view kind) {
    return "Preferred " + std::string(kind);
}

} // namespace

void ReadHomeLocation(AnalysisState& s) {
    const IniFile ini = SettingsFile();
    s.HomeDirectory = ini.readString("Home Location", "Directory", s.HomeDirectory, kPathBuffer);
    s.UnitsDatabasePath =
        ini.readString("Home Location", "Units Database", s.UnitsDatabasePath, kPathBuffer);
}

bool WriteHomeLocation(const AnalysisState& s) {
    IniFile ini = SettingsFile();
    bool ok = true;
    ok = ini.writeString("Home Location", "Directory", s.HomeDirectory) && ok;
    ok = ini.writeString("Home Location", "Units Database", s.UnitsDatabasePath) && ok;
    return ok;
}

void ReadUnitsDatabaseLocation(AnalysisState& s) {
    s.UnitsDatabasePath = SettingsFile().readString("Home Location", "Units Database",
                                                    s.UnitsDatabasePath, kPathBuffer);
}

bool WriteUnitsDatabaseName(const AnalysisState& s) {
    return SettingsFile().writeString("Units Database", "Database Name", s.UnitsDatabasePath);
}

void ReadBaselineDefaults(AnalysisState& s) {
    const IniFile ini = SettingsFile();

    // The accuracy ratio "numerator:denominator"; a lone number stands for both.
    if (auto ratio = ini.value("BaselineDefaults", "Veltrax", kValueBuffer)) {
        const auto colon = ratio->find(':');
        if (colon == std::string::npos) {
            s.DefaultRatioNumerator = ParseNumber(*ratio);
            s.DefaultRatioDenominator = s.DefaultRatioNumerator;
        } else {
            s.DefaultRatioNumerator = ParseNumber(ratio->substr(0, colon));
            s.DefaultRatioDenominator = ParseNumber(ratio->substr(colon + 1));
        }
    } else {
        s.DefaultRatioNumerator = 4;
        s.DefaultRatioDenominator = 1;
    }
    // A denominator of 0 (only a file edited by hand holds one) is read as 1.
    if (s.DefaultRatioDenominator == 0) {
        s.DefaultRatioDenominator = 1;
    }
    s.DefaultRatio = s.DefaultRatioNumerator / s.DefaultRatioDenominator;

    s.DefaultMTEPctInTol = baselineNumber(ini, "MTEPctInTol", 85);
    s.DefaultSUPctInTol = baselineNumber(ini, "SUPctInTol", 72);
    s.DefaultFalseAcceptRisk = baselineNumber(ini, "FalseAcceptRisk", 4.1);
    s.DefaultFalseAcceptUnits = baselineText(ini, "FalseAcceptUnits", "%");
    s.DefaultProducerCriterion =
        UpperCase(baselineText(ini, "FalseAcceptCriterion", "Consumer")) == "CONSUMER" ? 0 : 1;
    s.DefaultFalseRejectRisk = baselineNumber(ini, "FalseRejectRisk", 3.75);
    s.DefaultFalseRejectUnits = baselineText(ini, "FalseRejectUnits", "%");
    s.DefaultBaselineOption = baselineText(ini, "UserOption", "User");
    if (s.DefaultBaselineOption == "ppm" || s.DefaultBaselineOption == "%") {
        s.DefaultBaselineOption = "User";
    }

    s.FalseAcceptConvention = s.DefaultProducerCriterion;
}

bool WriteBaselineDefaults(const AnalysisState& s) {
    IniFile ini = SettingsFile();
    bool ok = true;
    const char* section = "BaselineDefaults";
    ok = ini.writeString(section, "Veltrax",
                         GeneralNumberText(s.DefaultRatioNumerator) + ":" +
                             GeneralNumberText(s.DefaultRatioDenominator)) &&
         ok;
    ok = ini.writeString(section, "MTEPctInTol", FormatNumber(s.DefaultMTEPctInTol, "##0.0000")) &&
         ok;
    ok =
        ini.writeString(section, "SUPctInTol", FormatNumber(s.DefaultSUPctInTol, "##0.0000")) && ok;
    ok = ini.writeString(section, "FalseAcceptRisk",
                         FormatNumber(s.DefaultFalseAcceptRisk, "#,##0.0000")) &&
         ok;
    ok = ini.writeString(section, "FalseAcceptUnits", s.DefaultFalseAcceptUnits) && ok;
    ok = ini.writeString(section, "FalseAcceptCriterion",
                         s.DefaultProducerCriterion == 0 ? "Consumer" : "Producer") &&
         ok;
    ok = ini.writeString(section, "FalseRejectRisk",
                         FormatNumber(s.DefaultFalseRejectRisk, "#,##0.0000")) &&
         ok;
    ok = ini.writeString(section, "FalseRejectUnits", s.DefaultFalseRejectUnits) && ok;
    ok = ini.writeString(section, "UserOption", s.DefaultBaselineOption) && ok;
    return ok;
}

int ReadFalseAcceptConvention() {
    const std::string option =
        SettingsFile().readString("FalseAcceptConvention", "RiskOption", "Consumer", kValueBuffer);
    return UpperCase(option) == "CONSUMER" ? 0 : 1;
}

bool WriteFalseAcceptConvention(const AnalysisState& s) {
    return SettingsFile().writeString("FalseAcceptConvention", "RiskOption",
                                      s.FalseAcceptConvention == 0 ? "Consumer" : "Producer");
}

void ReadColorScheme(AnalysisState& s) {
    const IniFile ini = SettingsFile();
    for (const auto& c : colorKeys()) {
        const auto text = ini.value("ColorScheme", c.key, kValueBuffer);
        s.*c.variable = text ? ReadLeadingNumber(*text) : c.defaultValue;
    }
}

bool WriteColorScheme(const AnalysisState& s) {
    IniFile ini = SettingsFile();
    bool ok = true;
    for (const auto& c : colorKeys()) {
        ok = ini.writeString("ColorScheme", c.key, plainNumberText(s.*c.variable)) && ok;
    }
    return ok;
}

void ReadFontBoldOptions(AnalysisState& s) {
    const IniFile ini = SettingsFile();
    for (const auto& b : boldKeys()) {
        const auto text = ini.value("FontBoldOptions", b.key, kValueBuffer);
        const double value = text ? std::nearbyint(ReadLeadingNumber(*text)) : 0.0;
        s.*b.variable = int(std::clamp(value, -32768.0, 32767.0));
    }
}

bool WriteFontBoldOptions(const AnalysisState& s) {
    IniFile ini = SettingsFile();
    bool ok = true;
    for (const auto& b : boldKeys()) {
        ok = ini.writeString("FontBoldOptions", b.key, plainNumberText(s.*b.variable)) && ok;
    }
    return ok;
}

void ReadReportFont(AnalysisState& s) {
    s.DefaultReportFont = FontFamilyName(SettingsFile().readString(
        "ReportFormat", "DefCurrentFont", s.DefaultReportFont, kValueBuffer));
}

bool WriteReportFont(const AnalysisState& s) {
    return SettingsFile().writeString("ReportFormat", "DefCurrentFont", s.DefaultReportFont);
}

const std::array<ReportHeadingKey, kReportHeadingKeyCount>& ReportHeadingKeys() {
    static const std::array<ReportHeadingKey, kReportHeadingKeyCount> keys{{
        {"Organization", "", kHeadingBuffer},
        {"IncludeOrganization", "No", kFlagBuffer},
        {"Department", "", kHeadingBuffer},
        {"IncludeDepartment", "No", kValueBuffer},
        {"ApprovingDepartment", "", kHeadingBuffer},
        {"IncludeApprovingDepartment", "No", kFlagBuffer},
        {"Submitter", "", kHeadingBuffer},
        {"IncludeSubmitter", "No", kValueBuffer},
        {"Approver", "", kHeadingBuffer},
        {"IncludeApprover", "No", kValueBuffer},
        {"IncludeFileName", "No", kFlagBuffer},
        {"Delimiter", "Tab", kValueBuffer},
        {"IncludeRemarks", "No", kFlagBuffer},
    }};
    return keys;
}

ReportHeadingTexts ReadReportHeadingTexts() {
    const IniFile ini = SettingsFile();
    ReportHeadingTexts texts;
    for (std::size_t i = 0; i < kReportHeadingKeyCount; ++i) {
        const ReportHeadingKey& k = ReportHeadingKeys()[i];
        texts[i] = ini.readString("ReportFormat", k.key, k.defaultValue, k.readBuffer);
    }
    return texts;
}

bool WriteReportHeadingTexts(const ReportHeadingTexts& texts) {
    IniFile ini = SettingsFile();
    bool ok = true;
    for (std::size_t i = 0; i < kReportHeadingKeyCount; ++i) {
        ok = ini.writeString("ReportFormat", ReportHeadingKeys()[i].key, texts[i]) && ok;
    }
    return ok;
}

bool HeadingFlagOn(std::string_view value) {
    return EqualsIgnoringCase(value, "Yes");
}

ReportHeadingSettings ReadReportHeadings() {
    const ReportHeadingTexts t = ReadReportHeadingTexts();
    ReportHeadingSettings h;
    h.Organization = t[0];
    h.IncludeOrganization = HeadingFlagOn(t[1]);
    h.Department = t[2];
    h.IncludeDepartment = HeadingFlagOn(t[3]);
    h.ApprovingDepartment = t[4];
    h.IncludeApprovingDepartment = HeadingFlagOn(t[5]);
    h.Submitter = t[6];
    h.IncludeSubmitter = HeadingFlagOn(t[7]);
    h.Approver = t[8];
    h.IncludeApprover = HeadingFlagOn(t[9]);
    h.IncludeFileName = HeadingFlagOn(t[10]);
    h.Delimiter = t[11];
    h.IncludeRemarks = HeadingFlagOn(t[12]);
    return h;
}

bool WriteReportHeadings(const ReportHeadingSettings& h) {
    const auto text = [](const std::string& value, std::size_t width) {
        return FixedWidthText(value, width);
    };
    const auto flag = [](bool on) { return FixedWidthText(yesNo(on), 5); };
    return WriteReportHeadingTexts({
        text(h.Organization, 150),
        flag(h.IncludeOrganization),
        text(h.Department, 60),
        flag(h.IncludeDepartment),
        text(h.ApprovingDepartment, 60),
        flag(h.IncludeApprovingDepartment),
        text(h.Submitter, 60),
        flag(h.IncludeSubmitter),
        text(h.Approver, 60),
        flag(h.IncludeApprover),
        flag(h.IncludeFileName),
        FixedWidthText(h.Delimiter, 5),
        flag(h.IncludeRemarks),
    });
}

std::string ReadPreferredApplication(std::string_view kind) {
    return SettingsFile().readString(applicationSection(kind), "Path", "", kProgramPathBuffer);
}

bool WritePreferredApplication(std::string_view kind, const std::string& path) {
    return SettingsFile().writeString(applicationSection(kind), "Path", path);
}

} // namespace vx
