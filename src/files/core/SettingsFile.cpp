#include "files/core/SettingsFile.h"

#include "engine/UiService.h"
#include "files/core/IniFile.h"
#include "frame/core/AppPaths.h"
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

// Writes keys one after another into the settings file; a failed key leaves the file as it
// was and the others are still tried. The result and the first failure's reason (into error,
// when given) tell the caller.
class KeyWriter {
public:
    explicit KeyWriter(std::string* error) : error_(error) {}
    void put(std::string_view section, std::string_view key, std::string_view value) {
        std::string why;
        if (!ini_.writeString(section, key, value, &why)) {
            if (ok_ && error_) {
                *error_ = why;
            }
            ok_ = false;
        }
    }
    bool ok() const { return ok_; }

private:
    IniFile ini_ = SettingsFile();
    std::string* error_;
    bool ok_ = true;
};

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

bool WriteHomeLocation(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    w.put("Home Location", "Directory", s.HomeDirectory);
    w.put("Home Location", "Units Database", s.UnitsDatabasePath);
    return w.ok();
}

void ReadUnitsDatabaseLocation(AnalysisState& s) {
    s.UnitsDatabasePath = SettingsFile().readString("Home Location", "Units Database",
                                                    s.UnitsDatabasePath, kPathBuffer);
}

bool WriteUnitsDatabaseName(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    w.put("Units Database", "Database Name", s.UnitsDatabasePath);
    return w.ok();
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

bool WriteBaselineDefaults(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    const char* section = "BaselineDefaults";
    w.put(section, "Veltrax",
          GeneralNumberText(s.DefaultRatioNumerator) + ":" +
              GeneralNumberText(s.DefaultRatioDenominator));
    w.put(section, "MTEPctInTol", FormatNumber(s.DefaultMTEPctInTol, "##0.0000"));
    w.put(section, "SUPctInTol", FormatNumber(s.DefaultSUPctInTol, "##0.0000"));
    w.put(section, "FalseAcceptRisk", FormatNumber(s.DefaultFalseAcceptRisk, "#,##0.0000"));
    w.put(section, "FalseAcceptUnits", s.DefaultFalseAcceptUnits);
    w.put(section, "FalseAcceptCriterion",
          s.DefaultProducerCriterion == 0 ? "Consumer" : "Producer");
    w.put(section, "FalseRejectRisk", FormatNumber(s.DefaultFalseRejectRisk, "#,##0.0000"));
    w.put(section, "FalseRejectUnits", s.DefaultFalseRejectUnits);
    w.put(section, "UserOption", s.DefaultBaselineOption);
    return w.ok();
}

int ReadFalseAcceptConvention() {
    const std::string option =
        SettingsFile().readString("FalseAcceptConvention", "RiskOption", "Consumer", kValueBuffer);
    return UpperCase(option) == "CONSUMER" ? 0 : 1;
}

bool WriteFalseAcceptConvention(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    w.put("FalseAcceptConvention", "RiskOption",
          s.FalseAcceptConvention == 0 ? "Consumer" : "Producer");
    return w.ok();
}

void ReadColorScheme(AnalysisState& s) {
    const IniFile ini = SettingsFile();
    for (const auto& c : colorKeys()) {
        const auto text = ini.value("ColorScheme", c.key, kValueBuffer);
        s.*c.variable = text ? ReadLeadingNumber(*text) : c.defaultValue;
    }
}

bool WriteColorScheme(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    for (const auto& c : colorKeys()) {
        w.put("ColorScheme", c.key, plainNumberText(s.*c.variable));
    }
    return w.ok();
}

void ReadFontBoldOptions(AnalysisState& s) {
    const IniFile ini = SettingsFile();
    for (const auto& b : boldKeys()) {
        const auto text = ini.value("FontBoldOptions", b.key, kValueBuffer);
        const double value = text ? std::nearbyint(ReadLeadingNumber(*text)) : 0.0;
        s.*b.variable = int(std::clamp(value, -32768.0, 32767.0));
    }
}

bool WriteFontBoldOptions(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    for (const auto& b : boldKeys()) {
        w.put("FontBoldOptions", b.key, plainNumberText(s.*b.variable));
    }
    return w.ok();
}

void ReadReportFont(AnalysisState& s) {
    s.DefaultReportFont = FontFamilyName(SettingsFile().readString(
        "ReportFormat", "DefCurrentFont", s.DefaultReportFont, kValueBuffer));
}

bool WriteReportFont(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    w.put("ReportFormat", "DefCurrentFont", s.DefaultReportFont);
    return w.ok();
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

bool WriteReportHeadingTexts(const ReportHeadingTexts& texts, std::string* error) {
    KeyWriter w(error);
    for (std::size_t i = 0; i < kReportHeadingKeyCount; ++i) {
        w.put("ReportFormat", ReportHeadingKeys()[i].key, texts[i]);
    }
    return w.ok();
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

bool WriteReportHeadings(const ReportHeadingSettings& h, std::string* error) {
    const auto text = [](const std::string& value, std::size_t width) {
        return FixedWidthText(value, width);
    };
    const auto flag = [](bool on) { return FixedWidthText(yesNo(on), 5); };
    return WriteReportHeadingTexts(
        {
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
        },
        error);
}

std::string ReadPreferredApplication(std::string_view kind) {
    return SettingsFile().readString(applicationSection(kind), "Path", "", kProgramPathBuffer);
}

bool WritePreferredApplication(std::string_view kind, const std::string& path, std::string* error) {
    KeyWriter w(error);
    w.put(applicationSection(kind), "Path", path);
    return w.ok();
}

void ShowSettingsWriteError(const std::string& reason) {
    MsgBox("Error Writing Settings File" + std::string(kCrLf) + reason, msg::Exclamation,
           SettingsFilePath().toStdString());
}

} // namespace vx
