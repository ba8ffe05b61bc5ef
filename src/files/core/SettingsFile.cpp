#include "files/core/SettingsFile.h"

#include "engine/UiService.h"
#include "files/core/IniFile.h"
#include "files/core/RecordText.h"
#include "frame/core/AppPaths.h"
#include "frame/plain/FontFamilyName.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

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

// The separators of a baseline number text in the settings file. The program writes these
// numbers with a decimal point ("4.5:1", "87.5000", "1,234.5000"); files written before took the
// desktop's separators ("4,5:1", "87,5000", "1.234,5000", "1 234,5000"). Either form reads as the
// figure it held on every desktop by one rule: where both "." and "," occur, the last of them is
// the decimal separator; where only one of them occurs, once, it is the decimal separator (the
// program never wrote a grouped number without decimals: the ratio has no grouping and the other
// figures always four decimals, so "1,125" is 1.125, never 1125); where it occurs more than once
// it groups thousands. Thousands are grouped by the other of the two, or by blanks where a blank
// stands between two digits.
NumberSeparators settingsNumberSeparators(std::string_view text) {
    const auto last = [&](char c) { return text.rfind(c); };
    const auto count = [&](char c) { return std::count(text.begin(), text.end(), c); };
    NumberSeparators seps = kPointSeparators;
    const auto point = last('.');
    const auto comma = last(',');
    if (point != std::string_view::npos && comma != std::string_view::npos) {
        seps = comma > point ? NumberSeparators{',', '.'} : kPointSeparators;
    } else if (comma != std::string_view::npos) {
        seps = count(',') == 1 ? NumberSeparators{',', '.'} : kPointSeparators;
    } else if (point != std::string_view::npos && count('.') > 1) {
        seps = NumberSeparators{',', '.'};
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ' ' && digit(text[i - 1]) && digit(text[i + 1])) {
            seps.thousands = ' ';
        }
    }
    return seps;
}

// A baseline number text of the settings file read as the figure it holds (the rule above);
// nothing when it holds none.
std::optional<double> settingsNumber(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    double value = 0;
    if (trimmed.empty() || !ReadTypedNumber(trimmed, value, settingsNumberSeparators(trimmed)) ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A baseline number in the one form every desktop reads alike: a decimal point, and the
// thousands grouped by "," where the mask groups them.
std::string settingsNumberText(double value, std::string_view mask) {
    return FormatNumber(value, mask, kPointSeparators);
}

// A baseline figure as the settings file keeps it: with the mask when the text reads back as the
// figure ("4.1000"), else with every digit the figure needs to read back as itself (a baseline risk
// computed or converted, a % in-tolerance typed with more decimals than four), so that the default
// baseline read at the next start is the one stored.
std::string baselineFigureText(double value, std::string_view mask) {
    const std::string masked = settingsNumberText(value, mask);
    const std::optional<double> back = settingsNumber(masked);
    return back && *back == value ? masked : FormatRecordNumber(value);
}

// The stored baseline numbers that could not be read (key and stored text), which take their
// built-in defaults; told to the user once the section is read.
using UnreadFigures = std::vector<std::pair<std::string, std::string>>;

// A baseline number: the stored figure, or the built-in default when the key is missing (a
// default such as 4.1 must not depend on the locale's separators) or when the stored text holds
// no figure the key can have (a % in-tolerance not between 0 and 100 is a misread, never a
// figure): that text goes into unread.
double baselineNumber(const IniFile& ini, const char* key, double defaultValue,
                      UnreadFigures& unread, bool percent = false) {
    const auto text = ini.value("BaselineDefaults", key, kValueBuffer);
    if (!text) {
        return defaultValue;
    }
    const std::optional<double> value = settingsNumber(*text);
    if (!value || *value < 0 || (percent && (*value <= 0 || *value >= 100))) {
        unread.emplace_back(key, *text);
        return defaultValue;
    }
    return *value;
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
    UnreadFigures unread;

    // The accuracy ratio "numerator:denominator"; a lone number stands for both.
    s.DefaultRatioNumerator = 4;
    s.DefaultRatioDenominator = 1;
    if (auto ratio = ini.value("BaselineDefaults", "Veltrax", kValueBuffer)) {
        const auto colon = ratio->find(':');
        const std::optional<double> numerator = settingsNumber(ratio->substr(0, colon));
        const std::optional<double> denominator =
            colon == std::string::npos ? numerator : settingsNumber(ratio->substr(colon + 1));
        if (numerator && denominator && *numerator > 0 && *denominator >= 0) {
            s.DefaultRatioNumerator = *numerator;
            s.DefaultRatioDenominator = *denominator;
        } else {
            unread.emplace_back("Veltrax", *ratio);
        }
    }
    // A denominator of 0 (only a file edited by hand holds one) is read as 1.
    if (s.DefaultRatioDenominator == 0) {
        s.DefaultRatioDenominator = 1;
    }
    s.DefaultRatio = s.DefaultRatioNumerator / s.DefaultRatioDenominator;

    s.DefaultMTEPctInTol = baselineNumber(ini, "MTEPctInTol", 85, unread, true);
    s.DefaultSUPctInTol = baselineNumber(ini, "SUPctInTol", 72, unread, true);
    s.DefaultFalseAcceptRisk =
        baselineNumber(ini, "FalseAcceptRisk", kShippedBaselineFalseAcceptRisk, unread);
    s.DefaultFalseAcceptUnits = baselineText(ini, "FalseAcceptUnits", "%");
    s.DefaultProducerCriterion =
        UpperCase(baselineText(ini, "FalseAcceptCriterion", "Consumer")) == "CONSUMER" ? 0 : 1;
    s.DefaultFalseRejectRisk =
        baselineNumber(ini, "FalseRejectRisk", kShippedBaselineFalseRejectRisk, unread);
    s.DefaultFalseRejectUnits = baselineText(ini, "FalseRejectUnits", "%");
    s.DefaultBaselineOption = baselineText(ini, "UserOption", "User");
    if (s.DefaultBaselineOption == "ppm" || s.DefaultBaselineOption == "%") {
        s.DefaultBaselineOption = "User";
    }

    s.FalseAcceptConvention = s.DefaultProducerCriterion;

    if (!unread.empty()) {
        std::string text = "The default baseline in the settings file holds figures that cannot "
                           "be read:";
        for (const auto& [key, value] : unread) {
            text += std::string(kCrLf) + "[BaselineDefaults] " + key + "=" + value;
        }
        text += std::string(kCrLf) + "The built-in defaults are used in their place.";
        MsgBox(text, msg::Exclamation, SettingsFilePath().toStdString());
    }
}

bool WriteBaselineDefaults(const AnalysisState& s, std::string* error) {
    KeyWriter w(error);
    const char* section = "BaselineDefaults";
    w.put(section, "Veltrax",
          GeneralNumberText(s.DefaultRatioNumerator, kPointSeparators) + ":" +
              GeneralNumberText(s.DefaultRatioDenominator, kPointSeparators));
    w.put(section, "MTEPctInTol", baselineFigureText(s.DefaultMTEPctInTol, "##0.0000"));
    w.put(section, "SUPctInTol", baselineFigureText(s.DefaultSUPctInTol, "##0.0000"));
    w.put(section, "FalseAcceptRisk", baselineFigureText(s.DefaultFalseAcceptRisk, "#,##0.0000"));
    w.put(section, "FalseAcceptUnits", s.DefaultFalseAcceptUnits);
    w.put(section, "FalseAcceptCriterion",
          s.DefaultProducerCriterion == 0 ? "Consumer" : "Producer");
    w.put(section, "FalseRejectRisk", baselineFigureText(s.DefaultFalseRejectRisk, "#,##0.0000"));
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
