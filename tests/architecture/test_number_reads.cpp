// No code reads a number from a widget's text except through the one readers, GetControlValue
// (frame/ui/NumberControls.h) for controls and ReadTypedCell (frame/ui/TypedNumberBoxes.h) for
// grid cells, which give the figure kept beside a text the program wrote and read only a text the
// user typed (asking whose a text is); the refusal of a typed number checks the user's text
// through the strict reader. This test reads the program's sources and names every other place
// that turns a text into a number, in any of the ways there are:
//
// - the C and C++ libraries' readers (stod ... stoull, strtod ... strtoumax, atof ... atoll, the
//   scanf family, from_chars), Qt's conversions of a text, a variant or a locale (toDouble,
//   toFloat, toInt ... toULongLong, toShort, value<a number type>, qvariant_cast), by a reference
//   or a pointer, input streams (string streams, QTextStream), and the program's own readers
//   (ParseNumber, ReadTypedNumber, ReadUsersTypedNumber, ReadLeadingNumber, ReadHeldFigure,
//   ReadRecordNumber; a function of the program that reads a text it is given into a number is
//   one of them or stays in its own file);
// - such a read of a widget's text or caption (text(), currentText(), toPlainText(), title(),
//   itemText(), the UI service's caption() ...), or of a variable of the same file given such a
//   text;
// - any such read at all in a file that is not among those whose texts are no widget's (the
//   files, the settings, the units database, the system's own files, the analysis's tables of
//   typed and stored texts) and the readers themselves, listed below with what they read.
//
// Rounding a figure to the decimals it is shown with (ParseNumber(FormatNumber(...)) on a number
// in hand) reads no text and is let through; RoundedToDecimals is the plain form of it. A number
// the program keeps in a variant is read with KeptNumber (frame/ui/NumberControls.h), which
// reads no text. A table of planted code holds the test to every way.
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
        {"src/frame/plain/NumberFormat.cpp", "the mask formatter's own rounding"},
        {"src/frame/plain/TypedEntry.cpp", "the strict check of the user's typed text"},
        {"src/frame/ui/NumberControls.cpp",
         "GetControlValue, the one reader of controls, and the numbers kept in variants"},
        {"src/frame/ui/TypedNumberBoxes.cpp",
         "ReadTypedCell, the one reader of grid cells, which asks whose a cell's text is"},
        {"src/frame/core/SystemInfo.cpp", "the system's own files and release texts"},
        {"src/files/core/RecordText.cpp", "the data files' comma-separated items"},
        {"src/files/core/AnalysisFileRead.cpp", "the analysis file's figures kept"},
        {"src/files/core/SettingsFile.cpp", "the settings file's values"},
        {"src/files/core/SiblingImport.cpp", "the sibling's exchange file"},
        {"src/files/core/LocalLink.cpp", "the frames the sibling program sends over the link"},
        {"src/files/core/VxTempFile.cpp",
         "the analysis's error-source table, for the exchange file"},
        {"src/units/core/UnitsDatabase.cpp", "the units database's fields"},
        {"src/units/core/UnitsDatabaseEdits.cpp", "the units database's fields"},
        {"src/units/core/UnitsConnection.cpp", "the database engine's error codes"},
        {"src/reports/core/ReportDocument.cpp", "the report document's own layout figures"},
        {"src/engine/ErrorSourceRows.cpp",
         "the error-source table's texts: typed or stored texts, derived values kept beside, a "
         "program's text without its number reported"},
        {"src/reports/core/PrintUncertaintyReport.cpp",
         "the report copy of the analysis's error-source table: a row's include flag, and "
         "whether its texts spell 0"},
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

// The readers of what the windows show, which ask whose a text is: only they read a number
// from a widget's text, each file in the functions named here and nowhere else.
const std::map<std::string, std::set<std::string>>& OneReaders() {
    static const std::map<std::string, std::set<std::string>> readers = {
        {"src/frame/ui/NumberControls.cpp", {"GetControlValue", "KeptNumber"}},
        {"src/frame/ui/TypedNumberBoxes.cpp", {"ReadTypedCell"}},
    };
    return readers;
}

bool IsOneReader(const std::string& path) {
    return OneReaders().count(path) != 0;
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

// The start of the (qualified) name that ends just before at ("std::strtod" of "std::strtod(").
size_t NameStart(const std::string& code, size_t at) {
    size_t i = at;
    while (i > 0 && (std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_' ||
                     code[i - 1] == ':')) {
        --i;
    }
    return i;
}

// Whether the name at start is declared or defined there ("double ParseNumber(" in a header),
// not called: a type or a declarator stands before it.
bool DeclaredAt(const std::string& code, size_t start) {
    // A macro's body ("#define READ sscanf(p, ...)") declares nothing: what stands there is code.
    const size_t lineStart = code.rfind('\n', start == 0 ? 0 : start - 1);
    const size_t first =
        code.find_first_not_of(" \t", lineStart == std::string::npos ? 0 : lineStart + 1);
    if (first != std::string::npos && first < start && code[first] == '#') {
        return false;
    }
    size_t i = start;
    while (i > 0 && std::isspace(static_cast<unsigned char>(code[i - 1]))) {
        --i;
    }
    if (i == 0) {
        return false;
    }
    const char before = code[i - 1];
    if (before == '&') {
        return i < 2 || code[i - 2] != '&'; // "double& Read(", not "a && ParseNumber("
    }
    if (before == '>') {
        return i < 2 || code[i - 2] != '>'; // "std::optional<double> Read(", not "a >> b("
    }
    if (!(std::isalnum(static_cast<unsigned char>(before)) || before == '_')) {
        return false;
    }
    const size_t word = NameStart(code, i);
    const std::string token = code.substr(word, i - word);
    static const std::set<std::string> notTypes = {
        "return", "co_return", "throw", "case", "else", "do", "not", "and", "or", "new", "delete"};
    return notTypes.count(token) == 0;
}

// The ways of turning a text into a number, by name: the C and C++ libraries' readers (with
// their locale forms, strtod_l ...) and the program's own (the number text reader, the strict
// reader of typed texts, the data files' readers); the grid cells' reader ReadTypedCell and
// GetControlValue are not among them: they are the one readers of what the windows show, and
// ask whose a text is.
const char* const kReaderNames =
    R"(ParseNumber|ReadTypedNumber|ReadUsersTypedNumber|ReadLeadingNumber|ReadHeldFigure|)"
    R"(ReadRecordNumber|sto(?:d|f|ld|i|l|ll|ul|ull)|)"
    R"(_?(?:strto|wcsto)(?:d|f|ld|l|ll|ul|ull|imax|umax)(?:_l)?|_?ato(?:f|i|l|ll)(?:_l)?|)"
    R"((?:v?f|v?s|v?sw|v?fw|v?w|v?)scanf(?:_s|_l|_s_l)?|from_chars)";

// A call of a reader by name.
const std::regex& ReaderCall() {
    static const std::regex call(std::string(R"(\b()") + kReaderNames +
                                 R"()\s*\(|\b(qvariant_cast|lexical_cast)\s*<[^;>]*>\s*\()");
    return call;
}

// A reader named without being called: taken as a function pointer ("= &std::stod;"), put
// behind a macro ("#define SCAN sscanf"), handed to a call ("std::invoke(&QString::toDouble,
// ..."): it is called under another name.
const std::regex& ReaderReference() {
    static const std::regex reference(
        std::string(R"(\b()") + kReaderNames +
        R"()\b(?!\s*\()|::\s*(toDouble|toFloat|toReal|toInt|toUInt|toLong|toULong|toLongLong|)"
        R"(toULongLong|toShort|toUShort)\b(?!\s*\()|::\s*value\s*<\s*(double|float|qreal|int|)"
        R"(unsigned|long|short|qint\d+|quint\d+|qlonglong|qulonglong)\b)");
    return reference;
}

// Member conversions: of a text (QString, QByteArray, QStringView), of a variant, of a locale
// reached by a reference or a pointer; and a variant's value<a number type>().
const std::regex& MemberConversion() {
    static const std::regex member(
        R"((\.|->)\s*(toDouble|toFloat|toReal|toInt|toUInt|toLong|toULong|toLongLong|)"
        R"(toULongLong|toShort|toUShort)\s*\(|(\.|->)\s*value\s*<\s*(double|float|qreal|)"
        R"(int|unsigned|long|short|qint\d+|quint\d+|qlonglong|qulonglong|std::u?int\d+_t|)"
        R"(size_t|qsizetype)[\w\s]*>\s*\()");
    return member;
}

// Streams that read a number out of a text: the input string streams and Qt's text stream,
// named (their reads are the extractions from the name) or made on the spot.
void StreamReads(const std::string& code, std::vector<NumberRead>& reads) {
    static const std::regex declared(
        R"(\b(?:std::)?(?:basic_istringstream<[^>]*>|basic_stringstream<[^>]*>|istringstream|)"
        R"(wistringstream|stringstream|wstringstream|istrstream|istream|QTextStream)\s*&?\s*)"
        R"(([A-Za-z_]\w*)\s*([({]([^;]*)[)}])?\s*;?)");
    // "auto in = std::istringstream(text);", "auto ts = QTextStream(&t);"
    static const std::regex assigned(
        R"(\b([A-Za-z_]\w*)\s*=\s*(?:std::)?(?:basic_istringstream<[^>]*>|)"
        R"(basic_stringstream<[^>]*>|istringstream|wistringstream|stringstream|wstringstream|)"
        R"(istrstream|QTextStream)\s*[({]([^;]*)[)}])");
    static const std::regex temporary(
        R"(\b(?:std::)?(?:istringstream|wistringstream|stringstream|QTextStream)\s*[({]([^;]*?)[)}]\s*>>)");
    const auto extractions = [&](const std::string& name, const std::string& text) {
        const std::regex extraction("\\b" + name + "\\s*>>");
        for (auto use = std::sregex_iterator(code.begin(), code.end(), extraction);
             use != std::sregex_iterator(); ++use) {
            reads.push_back({size_t(use->position(0)), name + "(" + text + ")"});
        }
    };
    for (auto it = std::sregex_iterator(code.begin(), code.end(), declared);
         it != std::sregex_iterator(); ++it) {
        extractions((*it)[1].str(), (*it)[3].str());
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), assigned);
         it != std::sregex_iterator(); ++it) {
        extractions((*it)[1].str(), (*it)[2].str());
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), temporary);
         it != std::sregex_iterator(); ++it) {
        reads.push_back({size_t(it->position(0)), (*it)[1].str()});
    }
}

// Every place the code turns a text into a number, with the expression it reads.
std::vector<NumberRead> NumberReads(const std::string& code) {
    std::vector<NumberRead> reads;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), ReaderCall());
         it != std::sregex_iterator(); ++it) {
        const size_t at = size_t(it->position(0));
        if (DeclaredAt(code, NameStart(code, at + 1))) {
            continue;
        }
        const size_t open = size_t(it->position(0) + it->length(0) - 1);
        reads.push_back({at, Inside(code, open)});
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), MemberConversion());
         it != std::sregex_iterator(); ++it) {
        // The text is the receiver (a string's toDouble) or an argument (a locale's).
        const size_t at = size_t(it->position(0));
        const size_t open = size_t(it->position(0) + it->length(0) - 1);
        reads.push_back({at, Receiver(code, at) + " " + Inside(code, open)});
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), ReaderReference());
         it != std::sregex_iterator(); ++it) {
        // What the statement gives the reader under its other name. (A declaration of a
        // reader is followed by its parameters, a call.)
        const size_t at = size_t(it->position(0));
        const size_t end = code.find(';', at);
        reads.push_back({at, code.substr(at, end == std::string::npos ? end : end - at)});
    }
    StreamReads(code, reads);
    return reads;
}

// A function's definition: its result, qualified name, name and parameters, up to the brace
// that opens its body.
const std::regex& FunctionDefinition() {
    static const std::regex definition(
        R"(([A-Za-z_][\w:<>]*(?:\s*[&*])?)\s+((?:[A-Za-z_]\w*::)*([A-Za-z_]\w*))\s*)"
        R"(\(([^(){};]*)\)\s*(?:const\s*)?(?:noexcept\s*)?\{)");
    return definition;
}

// Where the body whose brace opens at `open` closes.
size_t BodyEnd(const std::string& code, size_t open) {
    size_t close = open;
    for (int depth = 0; close < code.size(); ++close) {
        depth += code[close] == '{' ? 1 : code[close] == '}' ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    return close;
}

// The name of the innermost function whose body holds the position ("" outside any).
std::string EnclosingFunction(const std::string& code, size_t at) {
    static const std::set<std::string> statements = {"if", "for", "while", "switch", "catch"};
    std::string name;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), FunctionDefinition());
         it != std::sregex_iterator(); ++it) {
        const size_t open = size_t(it->position(0) + it->length(0) - 1);
        if (open > at) {
            break;
        }
        if (statements.count((*it)[3]) == 0 && BodyEnd(code, open) > at) {
            name = (*it)[3];
        }
    }
    return name;
}

bool IsRounding(const std::string& read) {
    static const std::regex rounding(R"(^\s*FormatNumber\s*\()");
    return std::regex_search(read, rounding);
}

const std::regex& WidgetText() {
    static const std::regex accessor(
        R"(\b(text|currentText|toPlainText|displayText|cleanText|selectedText|title|windowTitle|itemText|caption)\s*\()");
    return accessor;
}

// The readers of a data file a file declares ("RecordReader r;", "ItemReader& in_;"): their
// text() is an item of the file, no widget's.
std::set<std::string> FileReaders(const std::string& code) {
    static const std::regex declared(R"(\b[A-Za-z_]*Reader\s*[&*]?\s+([A-Za-z_]\w*)\s*[;=({])");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), declared);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// Where the expression holds a widget's text or caption (an accessor called on anything but a
// file's reader); npos when it holds none.
size_t WidgetTextAt(const std::string& expression, const std::set<std::string>& fileReaders) {
    for (auto it = std::sregex_iterator(expression.begin(), expression.end(), WidgetText());
         it != std::sregex_iterator(); ++it) {
        const size_t at = size_t(it->position(0));
        size_t dot = at;
        while (dot > 0 && std::isspace(static_cast<unsigned char>(expression[dot - 1]))) {
            --dot;
        }
        const bool member = dot > 0 && (expression[dot - 1] == '.' || expression[dot - 1] == '>');
        const size_t op = member && expression[dot - 1] == '>' ? dot - 2 : dot - 1;
        if (member && fileReaders.count(Receiver(expression, op)) != 0) {
            continue;
        }
        return at;
    }
    return std::string::npos;
}

// The variables of a file given a widget's text or caption ("const QString typed = box->text();",
// "std::string t(ui().caption(name));").
std::set<std::string> WidgetTextVariables(const std::string& code,
                                          const std::set<std::string>& fileReaders) {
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
        const size_t accessorAt = WidgetTextAt(statement, fileReaders);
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

// The lines, each ended.
std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text.size() > 100 ? text.substr(0, 100) + "..." : text;
}

// The reads of a file of the one readers that lie outside those readers' functions: a second
// reader there (a function given a box that reads its text) would read what the one readers
// refuse to, unasked whose the text is.
std::vector<std::string> ReadsOutsideTheOneReaders(const Source& source) {
    std::vector<std::string> faults;
    const std::set<std::string>& readers = OneReaders().at(source.path);
    for (const NumberRead& read : NumberReads(source.code)) {
        const std::string function = EnclosingFunction(source.code, read.at);
        if (!IsRounding(read.what) && readers.count(function) == 0) {
            faults.push_back(source.path + ":" + std::to_string(LineOf(source.code, read.at)) +
                             ": a number read in " +
                             (function.empty() ? std::string("no function") : function) + ": " +
                             OneLine(read.what));
        }
    }
    return faults;
}

TEST(NumberReads, NoCodeReadsANumberFromAWidgetsText) {
    std::vector<std::string> faults;
    for (const Source& source : ProgramSources()) {
        if (IsOneReader(source.path)) {
            // They read the user's text and the figures kept, in their readers alone.
            const std::vector<std::string> outside = ReadsOutsideTheOneReaders(source);
            faults.insert(faults.end(), outside.begin(), outside.end());
            continue;
        }
        const std::set<std::string> readers = FileReaders(source.code);
        const std::set<std::string> given = WidgetTextVariables(source.code, readers);
        for (const NumberRead& read : NumberReads(source.code)) {
            if (IsRounding(read.what)) {
                continue;
            }
            std::string from;
            if (WidgetTextAt(read.what, readers) != std::string::npos) {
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
                                << Lines(faults);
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
        << Lines(faults);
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

// A test of the test: every way of turning a text into a number, planted in code, is found
// (and, where the planted code reads a widget's text, found to read one); what turns no text
// into a number is not.
TEST(NumberReads, FindsEveryWayOfTurningATextIntoANumber) {
    struct Planted {
        const char* code;
        bool widget; // reads a widget's text
    };
    const Planted reads[] = {
        {"n = std::stod(box->text().toStdString());", true},
        {"n = std::stoi(s);", false},
        {"n = std::stoull(s, nullptr, 16);", false},
        {"n = std::strtold(p, nullptr);", false},
        {"n = ::strtol(p, &end, 10);", false},
        {"n = strtoull(p, nullptr, 10);", false},
        {"n = std::strtoimax(p, nullptr, 10);", false},
        {"n = atoi(p);", false},
        {"n = std::atof(p);", false},
        {"n = atoll(p);", false},
        {"std::sscanf(p, \"%lf\", &n);", false},
        {"std::from_chars(b, e, n);", false},
        {"n = label->text().toInt(&ok);", true},
        {"n = bytes.toLong();", false},
        {"n = text.toULongLong(&ok, 16);", false},
        {"n = combo->currentText().toFloat();", true},
        {"n = text.toShort();", false},
        {"n = item->data(Qt::UserRole).toDouble();", false},
        {"n = item->data(Qt::UserRole).value<double>();", false},
        {"n = variant.value<int>();", false},
        {"n = qvariant_cast<double>(variant);", false},
        {"n = locale->toDouble(box->text());", true},
        {"n = QLocale::system().toDouble(text);", false},
        {"const QLocale& locale = here; n = locale.toInt(text);", false},
        {"std::istringstream in(box->text().toStdString()); in >> n;", true},
        {"std::stringstream in; in << text; in >> n;", false},
        {"QTextStream(&text) >> n;", false},
        {"QTextStream in(&text); in >> n;", false},
        {"n = ReadLeadingNumber(text);", false},
        {"ReadHeldFigure(text, n);", false},
        {"ReadUsersTypedNumber(box->text().toStdString(), n);", true},
        {"ReadRecordNumber(item, n);", false},
        {"ReadTypedNumber(typed, n);", false},
        {"n = ParseNumber(ui().caption(\"Label1\"));", true},
        {"const QString typed = box->text(); n = ParseNumber(typed.toStdString());", true},
        {"n = boost::lexical_cast<double>(text);", false},
        {"double (*read)(const std::string&, std::size_t*) = &std::stod; n = read(s, nullptr);",
         false},
        {"auto ts = QTextStream(&t); ts >> v;", false},
        {"auto in = std::istringstream(box->text().toStdString()); in >> n;", true},
        {"#define SCAN sscanf\nSCAN(p, \"%lf\", &n);", false},
        {"#define READ_NUMBER sscanf(p, \"%lf\", &n)\nREAD_NUMBER;", false},
        {"n = strtod_l(p, nullptr, locale);", false},
        {"n = std::invoke(&QString::toDouble, box->text(), nullptr);", true},
        {"n = std::invoke(&QVariant::value<double>, variant);", false},
    };
    for (const Planted& planted : reads) {
        const std::string code = CodeOnly(planted.code);
        const std::vector<NumberRead> found = NumberReads(code);
        EXPECT_FALSE(found.empty()) << "not found: " << planted.code;
        const std::set<std::string> given = WidgetTextVariables(code, {});
        bool widget = false;
        for (const NumberRead& read : found) {
            widget = widget || WidgetTextAt(read.what, {}) != std::string::npos ||
                     std::any_of(given.begin(), given.end(), [&](const std::string& name) {
                         return std::regex_search(read.what, std::regex("\\b" + name + "\\b"));
                     });
        }
        EXPECT_EQ(widget, planted.widget) << planted.code;
    }
    const char* none[] = {
        "double ParseNumber(std::string_view text, NumberSeparators seps);",
        "bool ReadHeldFigure(std::string_view text, double& value);",
        "std::optional<double> ReadLeadingNumber(std::string_view text) const;",
        "x = ParseNumber(FormatNumber(x, mask));", // rounding a number in hand
        "char32_t c = lead & (0x7F >> length);",
        "QTextStream out(&file); out << x;",
        "const QString shown = QString::number(x);",
        "std::vector<std::vector<int>> rows;",
        "// n = std::stod(text); in a comment",
        "label->setText(\"n = atoi(p);\");",
    };
    for (const char* planted : none) {
        std::vector<NumberRead> found = NumberReads(CodeOnly(planted));
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const NumberRead& r) { return IsRounding(r.what); }),
                    found.end());
        EXPECT_TRUE(found.empty()) << "found: " << planted;
    }

    // In the files of the one readers, a read outside their reader functions is found: a second
    // reader of a box's text, asked by no other check (its file is one of the readers', and it
    // takes a box, not a text).
    const Source second{
        "src/frame/ui/NumberControls.cpp",
        CodeOnly("double GetControlValue(const QWidget* control) {\n"
                 "    if (const std::optional<double> figure = ShownFigure(control)) {\n"
                 "        return *figure;\n"
                 "    }\n"
                 "    return ParseNumber(TextOrCaption(control)->toStdString());\n"
                 "}\n"
                 "double BoxNumber(const QLineEdit* box) {\n"
                 "    if (box) {\n"
                 "        return box->text().toDouble();\n"
                 "    }\n"
                 "    return 0;\n"
                 "}\n")};
    const std::vector<std::string> outside = ReadsOutsideTheOneReaders(second);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_NE(outside[0].find(":9: a number read in BoxNumber"), std::string::npos) << outside[0];
}

// The functions of src that read a number from a text they are given (a text parameter read
// by one of the ways above) and give a floating-point number out (their result, or a double& or
// float& they fill): the program's own readers. Each is known as a way of turning a text into a
// number (so that its calls are found), or is its file's own, declared in no header (so that
// only its own file, one of texts no widget shows, calls it), or is listed here.
TEST(NumberReads, KnowsEveryReaderOfTheProgram) {
    static const std::map<std::string, std::string> contained = {
        {"Value", "the uncertainty worksheet table's reader of its cells, called in its own file"},
        {"ReadErrorSourceText",
         "the one reader of the error-source table's texts, as GetControlValue is of controls: it "
         "asks the text's record whose the text is and reports a program's text read without "
         "its number"},
    };
    const std::regex& definition = FunctionDefinition();
    static const std::regex text(
        R"(\b(std::string_view|std::string|QString|QStringView|QByteArray|QLatin1String)\b|)"
        R"(\bchar\s*\*)");
    static const std::regex filled(R"(\b(double|float)\s*&)");
    static const std::regex floating(
        R"(^(double|float|long double|std::optional<(double|float)>)$)");
    std::string headers;
    for (const Source& source : ProgramSources()) {
        if (source.path.size() > 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0) {
            headers += source.code + "\n";
        }
    }
    std::vector<std::string> unknown;
    for (const Source& source : ProgramSources()) {
        const std::string& code = source.code;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), definition);
             it != std::sregex_iterator(); ++it) {
            const std::string result = (*it)[1];
            const std::string name = (*it)[3];
            const std::string parameters = (*it)[4];
            if (!(std::regex_match(result, floating) || std::regex_search(parameters, filled))) {
                continue;
            }
            // The names of its text parameters.
            std::vector<std::string> texts;
            std::stringstream list(parameters);
            for (std::string parameter; std::getline(list, parameter, ',');) {
                static const std::regex last(R"(([A-Za-z_]\w*)\s*(=.*)?$)");
                std::smatch m;
                if (std::regex_search(parameter, text) && std::regex_search(parameter, m, last)) {
                    texts.push_back(m[1]);
                }
            }
            const size_t open = size_t(it->position(0) + it->length(0) - 1);
            const size_t close = BodyEnd(code, open);
            const std::string body = code.substr(open, close - open + 1);
            bool reads = false;
            for (const NumberRead& read : NumberReads(body)) {
                for (const std::string& t : texts) {
                    reads = reads || std::regex_search(read.what, std::regex("\\b" + t + "\\b"));
                }
            }
            if (!reads || !NumberReads(name + "(x)").empty() || contained.count(name) != 0 ||
                !std::regex_search(headers, std::regex("\\b" + name + "\\s*\\("))) {
                continue; // no reader, a known one, or its own file's
            }
            unknown.push_back(source.path + ":" +
                              std::to_string(LineOf(code, size_t(it->position(2)))) + ": " +
                              result + " " + (*it)[2].str() + "(" + OneLine(parameters) + ")");
        }
    }
    EXPECT_TRUE(unknown.empty())
        << "A reader of texts this test does not know; name it among the ways of turning a text "
           "into a number, or keep it to its own file:\n"
        << Lines(unknown);
}

} // namespace
