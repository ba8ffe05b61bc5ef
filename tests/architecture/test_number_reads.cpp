// No code reads a number from a widget's text except through the one reader, GetControlValue
// (frame/ui/NumberControls.h), which gives the figure kept beside a text the program wrote and
// reads only a text the user typed; the refusal of a typed number (frame/ui/TypedNumberBoxes.h)
// checks the user's text through the strict reader. This test reads the program's sources and
// names every other place that turns a text into a number:
//
// - a number read (ParseNumber, ReadTypedNumber, toDouble, toFloat, stod, strtod, atof,
//   from_chars) of a widget's text or caption (text(), currentText(), toPlainText(), title(),
//   itemText(), the UI service's caption()), or of a variable of the same file given such a text;
// - any number read at all in a file that is not among those whose texts are no widget's (the
//   files, the settings, the units database, the system's own files, the analysis's tables of
//   typed and stored texts) and the reader itself, listed below with what they read.
//
// Rounding a figure to the decimals it is shown with (ParseNumber(FormatNumber(...)) on a number
// in hand) reads no text and is let through; RoundedToDecimals is the plain form of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The files that may turn texts into numbers, each with the texts it reads: none of them is a
// widget's text.
const std::map<std::string, std::string>& FilesReadingNumberTexts() {
    static const std::map<std::string, std::string> files = {
        {"src/frame/plain/NumberText.cpp", "the number text reader itself"},
        {"src/frame/plain/NumberText.h", "the number text reader itself"},
        {"src/frame/plain/NumberFormat.cpp", "the mask formatter's own rounding"},
        {"src/frame/plain/TypedEntry.cpp", "the strict check of the user's typed text"},
        {"src/frame/ui/NumberControls.cpp", "GetControlValue, the one reader of controls"},
        {"src/files/core/RecordText.cpp", "the data files' comma-separated items"},
        {"src/files/core/SettingsFile.cpp", "the settings file's values"},
        {"src/files/core/SiblingImport.cpp", "the sibling's exchange file"},
        {"src/files/core/VxTempFile.cpp",
         "the analysis's error-source table, for the exchange file"},
        {"src/units/core/UnitsDatabase.cpp", "the units database's fields"},
        {"src/reports/core/ReportDocument.cpp", "the report document's own layout figures"},
        {"src/engine/ErrorSourceRows.cpp",
         "the error-source table's texts: typed or stored texts, derived values kept beside, a "
         "program's text without its number reported"},
        {"src/uncertainty/plain/ProcessUncertainty.cpp",
         "the uncertainty worksheet's cells: typed or stored texts, derived values kept beside"},
        {"src/uncertainty/plain/WorksheetLoad.cpp", "the analysis's error-source table"},
        {"src/uncertainty/plain/MeasurementSample.cpp",
         "the measurement sample's readings as typed or stored"},
        {"src/uncertainty/plain/CorrelationRows.cpp",
         "the correlation coefficients as typed or stored"},
    };
    return files;
}

struct Source {
    std::string path; // from the repository's root, with '/'
    std::string code; // comments and the insides of literals blanked, lines kept
};

// Blanks comments and the characters of string and character literals, so that what the test
// looks for is code.
std::string CodeOnly(const std::string& text) {
    std::string out = text;
    enum class In { Code, Line, Block, String, Char } in = In::Code;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::Block;
                out[i] = ' ';
            } else if (c == '"') {
                in = In::String;
            } else if (c == '\'' &&
                       !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1])))) {
                in = In::Char;
            }
            break;
        case In::Line:
            if (c == '\n') {
                in = In::Code;
            } else {
                out[i] = ' ';
            }
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                out[i] = ' ';
                out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::String:
        case In::Char:
            if (c == '\\') {
                out[i] = ' ';
                if (i + 1 < out.size() && out[i + 1] != '\n') {
                    out[i + 1] = ' ';
                }
                ++i;
            } else if ((in == In::String && c == '"') || (in == In::Char && c == '\'')) {
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

std::vector<Source> ProgramSources() {
    std::vector<Source> sources;
    const fs::path root(VELTRAX_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back(
            {fs::relative(entry.path(), root).generic_string(), CodeOnly(text.str())});
    }
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.path < b.path; });
    return sources;
}

int LineOf(const std::string& code, size_t at) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + long(at), '\n'));
}

// The text between the parenthesis at open and its partner.
std::string Inside(const std::string& code, size_t open) {
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == '(') {
            ++depth;
        } else if (code[i] == ')' && --depth == 0) {
            return code.substr(open + 1, i - open - 1);
        }
    }
    return code.substr(open + 1);
}

// The expression before the '.' at dot that a member call is made on ("box->text()" of
// "box->text().toDouble()").
std::string Receiver(const std::string& code, size_t dot) {
    size_t i = dot;
    int depth = 0;
    while (i > 0) {
        const char c = code[i - 1];
        if (c == ')' || c == ']') {
            ++depth;
        } else if (c == '(' || c == '[') {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (depth == 0 &&
                   !(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
                     c == ':' || c == '>' || (c == '-' && code[i] == '>'))) {
            break;
        }
        --i;
    }
    return code.substr(i, dot - i);
}

struct NumberRead {
    size_t at;
    std::string what; // the text read
};

// Every place the code turns a text into a number, with the expression it reads.
std::vector<NumberRead> NumberReads(const std::string& code) {
    static const std::regex call(
        R"(\b(ParseNumber|ReadTypedNumber|stod|stof|stold|strtod|strtof|atof|from_chars)\s*\()");
    static const std::regex member(R"(\.\s*(toDouble|toFloat)\s*\()");
    std::vector<NumberRead> reads;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
         it != std::sregex_iterator(); ++it) {
        const size_t open = size_t(it->position(0) + it->length(0) - 1);
        reads.push_back({size_t(it->position(0)), Inside(code, open)});
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), member);
         it != std::sregex_iterator(); ++it) {
        reads.push_back({size_t(it->position(0)), Receiver(code, size_t(it->position(0)))});
    }
    return reads;
}

bool IsRounding(const std::string& read) {
    static const std::regex rounding(R"(^\s*FormatNumber\s*\()");
    return std::regex_search(read, rounding);
}

const std::regex& WidgetText() {
    static const std::regex accessor(
        R"(\b(text|currentText|toPlainText|displayText|cleanText|title|windowTitle|itemText|caption)\s*\()");
    return accessor;
}

// The variables of a file given a widget's text or caption ("const QString typed = box->text();",
// "std::string t(ui().caption(name));").
std::set<std::string> WidgetTextVariables(const std::string& code) {
    static const std::regex given(R"(\b([A-Za-z_]\w*)\s*(=|\(|\{)([^;=]*)$)");
    std::set<std::string> names;
    size_t start = 0;
    while (start < code.size()) {
        size_t end = code.find_first_of(";{}", start);
        if (end == std::string::npos) {
            end = code.size();
        }
        const std::string statement = code.substr(start, end - start);
        std::smatch m;
        const size_t accessorAt = [&] {
            std::smatch a;
            return std::regex_search(statement, a, WidgetText()) ? size_t(a.position(0))
                                                                 : std::string::npos;
        }();
        if (accessorAt != std::string::npos) {
            const std::string before = statement.substr(0, accessorAt);
            if (std::regex_search(before, m, given) && m[2] == "=") {
                names.insert(m[1]);
            } else if (std::regex_search(before, m, given)) {
                // A declaration initialised by parentheses or braces: the name before them.
                static const std::regex declared(
                    R"(\b[A-Za-z_][\w:<>]*[\s&*]+([A-Za-z_]\w*)\s*[({][^;=]*$)");
                std::smatch d;
                if (std::regex_search(before, d, declared)) {
                    names.insert(d[1]);
                }
            }
        }
        start = end + 1;
    }
    return names;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text.size() > 100 ? text.substr(0, 100) + "..." : text;
}

TEST(NumberReads, NoCodeReadsANumberFromAWidgetsText) {
    std::vector<std::string> faults;
    for (const Source& source : ProgramSources()) {
        if (source.path == "src/frame/ui/NumberControls.cpp") {
            continue; // GetControlValue reads the user's text and the figures kept
        }
        const std::set<std::string> given = WidgetTextVariables(source.code);
        for (const NumberRead& read : NumberReads(source.code)) {
            if (IsRounding(read.what)) {
                continue;
            }
            std::string from;
            if (std::regex_search(read.what, WidgetText())) {
                from = "a widget's text";
            } else {
                for (const std::string& name : given) {
                    if (std::regex_search(read.what, std::regex("\\b" + name + "\\b"))) {
                        from = "\"" + name + "\", given a widget's text";
                        break;
                    }
                }
            }
            if (!from.empty()) {
                faults.push_back(source.path + ":" + std::to_string(LineOf(source.code, read.at)) +
                                 ": reads a number from " + from + ": " + OneLine(read.what));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << "Read the figure with GetControlValue, or carry the number:\n"
                                << [&] {
                                       std::string all;
                                       for (const std::string& f : faults) {
                                           all += f + "\n";
                                       }
                                       return all;
                                   }();
}

TEST(NumberReads, OnlyFilesOfTextsNoWidgetShowsTurnTextsIntoNumbers) {
    std::vector<std::string> faults;
    for (const Source& source : ProgramSources()) {
        if (FilesReadingNumberTexts().count(source.path) != 0) {
            continue;
        }
        for (const NumberRead& read : NumberReads(source.code)) {
            if (!IsRounding(read.what)) {
                faults.push_back(source.path + ":" + std::to_string(LineOf(source.code, read.at)) +
                                 ": " + OneLine(read.what));
            }
        }
    }
    EXPECT_TRUE(faults.empty())
        << "These read a number from a text; a figure shown is read with GetControlValue and a "
           "number held is carried as a number, not as its text:\n"
        << [&] {
               std::string all;
               for (const std::string& f : faults) {
                   all += f + "\n";
               }
               return all;
           }();
}

TEST(NumberReads, TheListedFilesStillReadNumberTexts) {
    // A file of the list that no longer reads texts into numbers leaves the list.
    std::set<std::string> reading;
    for (const Source& source : ProgramSources()) {
        for (const NumberRead& read : NumberReads(source.code)) {
            if (!IsRounding(read.what)) {
                reading.insert(source.path);
            }
        }
    }
    for (const auto& [path, texts] : FilesReadingNumberTexts()) {
        EXPECT_EQ(reading.count(path), 1u) << path << " (" << texts << ") reads no number text";
    }
}

} // namespace
