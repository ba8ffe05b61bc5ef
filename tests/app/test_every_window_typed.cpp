// A figure shows as it was typed: in every value box of every window of the table (EveryWindow.h,
// opened as the options sweep opens it, over the same computed analysis), a figure of two more
// decimals than the box shows, and one whose last typed decimal is a zero, typed and the box left
// by Tab. Then the window, its OK handing the entries back, the main window, the worksheets that
// show the analysis's figures, the printed report and the data summary, and all of them again
// after the analysis is saved and opened again, show no figure that is the typed one with fewer
// decimals (2.375 shown "2.38", 9.8030 shown "9.803"). Where the shorter figure is the one the
// analysis uses (the analysis file is the same as with the shorter figure typed), the figure
// with more decimals may show so; a dropped typed zero never may. Only texts that the typing
// changed are read, so a figure of the analysis that happens to look the same is not taken for
// the typed one. A fault mended elsewhere is listed as pending by window, box and kind, and fails
// once every place shows it right.
#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "PrintedTexts.h"
#include "WindowTexts.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"

#include "files/core/AnalysisFile.h"
#include "frame/core/AppPaths.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vx::test {
namespace {

// ---------------------------------------------------------------- the typed figures

enum class Kind { MoreDecimals, TrailingZero };

const char* KindName(Kind kind) {
    return kind == Kind::MoreDecimals ? "more decimals" : "trailing zero";
}

// A figure typed into a box: its text in point form, its number and its decimals.
struct TypedFigure {
    std::string text;
    double value = 0;
    int decimals = 0;
};

// The figure typed into a box that shows shown: 98 % of the figure it shows (1 for an empty box
// or 0) at the decimals it shows, and two further decimals, "37" or "30"; none when the box
// shows so many digits that two more would pass the fifteen a double holds.
std::optional<TypedFigure> FigureFor(const std::string& shown, Kind kind) {
    double value = 0;
    int shownDecimals = 0;
    if (TrimBlanks(shown).empty() || !ReadTypedNumber(shown, value) || value == 0) {
        value = 1;
    } else {
        value *= 0.98;
        shownDecimals = CountTypedDecimals(shown);
    }
    const std::string base = FormatNumber(
        value, shownDecimals > 0 ? "0." + std::string(size_t(shownDecimals), '0') : "0",
        kPointSeparators);
    const std::string text =
        base + (shownDecimals > 0 ? "" : ".") + (kind == Kind::MoreDecimals ? "37" : "30");
    TypedFigure typed{text, QByteArray::fromStdString(text).toDouble(), shownDecimals + 2};
    const std::string digits = QString::fromStdString(text)
                                   .remove(QRegularExpression("[-.]"))
                                   .remove(QRegularExpression("^0+"))
                                   .toStdString();
    if (digits.size() > 15) {
        return std::nullopt;
    }
    return typed;
}

// The figures a text shows in the run's separators, each with its decimals.
struct ShownNumber {
    double value = 0;
    int decimals = 0;
    std::string text;
};

std::vector<ShownNumber> NumbersIn(const std::string& text) {
    const NumberSeparators seps = LocaleSeparators();
    // Digits joined by points and commas, or by the run's group separator where it is another
    // (a space: "1 009,803") before a group of three.
    const QString group =
        seps.thousands == '.' || seps.thousands == ','
            ? QString()
            : "|" + QRegularExpression::escape(QString(QChar(seps.thousands))) + "(?=[0-9]{3})";
    const QRegularExpression figure("[0-9]+(?:(?:[.,]" + group + ")[0-9]+)*");
    std::vector<ShownNumber> numbers;
    for (auto it = figure.globalMatch(QString::fromStdString(text)); it.hasNext();) {
        std::string token = it.next().captured().toStdString();
        const size_t point = token.rfind(seps.decimal);
        ShownNumber n;
        n.text = token;
        n.decimals = point == std::string::npos ? 0 : int(token.size() - point - 1);
        std::string plain;
        for (size_t i = 0; i < token.size(); ++i) {
            if (i == point) {
                plain += '.';
            } else if (token[i] != seps.thousands) {
                plain += token[i];
            }
        }
        bool ok = false;
        n.value = QByteArray::fromStdString(plain).toDouble(&ok);
        if (ok) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

// The shorter forms of the typed figure a text shows: figures of at least one decimal and fewer
// than typed that are the typed figure rounded to their decimals.
std::vector<ShownNumber> ShorterForms(const std::string& text, const TypedFigure& typed) {
    std::vector<ShownNumber> found;
    for (const ShownNumber& n : NumbersIn(text)) {
        if (n.decimals < 1 || n.decimals >= typed.decimals) {
            continue;
        }
        const double rounded = RoundedToDecimals(std::fabs(typed.value), n.decimals);
        if (std::fabs(n.value - rounded) <= 1e-12 * std::fabs(rounded)) {
            found.push_back(n);
        }
    }
    return found;
}

// The shorter figure typed in point form, as the text showed it.
std::string PointText(const ShownNumber& n, double typedValue) {
    const std::string mask = "0." + std::string(size_t(n.decimals), '0');
    return FormatNumber(typedValue < 0 ? -n.value : n.value, mask, kPointSeparators);
}

// ---------------------------------------------------------------- what the program shows

// Texts by place: "<stage> <window> <control>" and the text there.
using PlacedTexts = std::vector<std::pair<std::string, std::string>>;

void Add(PlacedTexts& out, const std::string& stage, const std::string& window,
         const std::vector<ShownText>& texts) {
    for (const ShownText& t : texts) {
        out.emplace_back(stage + " " + window + " " + t.where, t.text);
    }
}

// The worksheets that show the analysis's figures, opened over it after the typing.
const std::set<std::string>& Worksheets() {
    static const std::set<std::string> names{"BaselineAnalysis",
                                             "GuardbandAnalysis",
                                             "ObservedPctWorksheet",
                                             "ReliabilityModelCoefficients",
                                             "MTEError",
                                             "OffsetCalc",
                                             "BiasCalcOption"};
    return names;
}

// The menu item of a window's OK, for the windows whose row gives none.
const char* OKMenuItem(const std::string& window) {
    static const std::map<std::string, const char*> items{{"DataEntryWorksheet", "mnu_Exit(0)"},
                                                          {"CorrelationList", "mnu(0)"},
                                                          {"PrintOpt", "mnu_OK"},
                                                          {"ColorScheme", "mnu_Done"},
                                                          {"EqRatio", "mnu_Exit(0)"},
                                                          {"FAFORM", "mnu_Exit(1)"}};
    const auto it = items.find(window);
    return it == items.end() ? nullptr : it->second;
}

// What one typing gave: the texts by place, the analysis file its OK left (empty where the
// window hands nothing back), and whether a message answered it.
struct Typing {
    PlacedTexts texts;
    QByteArray file;
    std::string message;
};

// Boxes whose figure some place shows shorter, mended by another change: "window.box|kind", with
// the places at fault. Each fails once its box shows right everywhere, so the list stays true.
const std::map<std::string, std::string>& Pending() {
    static const std::map<std::string, std::string> pending;
    return pending;
}

class EveryWindowTyped : public EveryWindowFixture,
                         public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        ResetReportPorts();
        RegisterOpenedWindows(ui.qt());
        for (const WindowRow& r : EveryWindow()) {
            if (r.name == GetParam()) {
                row = r;
            }
        }
        PrepareSweep(state());
        if (row.opensOver) {
            row.opensOver(state());
        }
        main->RefreshMainScreen();
        BackTo(main);
        main->ComputeResults->click();
        RunQueuedEvents();
        ui.messages.clear();
        prepared = state();
        QFile settings(SettingsFilePath());
        if (settings.open(QIODevice::ReadOnly)) {
            preparedSettings = settings.readAll();
        }
    }
    void TearDown() override {
        EveryWindowFixture::TearDown();
        ResetReportPorts();
    }

    bool isMain() const { return GetParam() == "Veltrax"; }
    bool handsBack() const { return isMain() || row.accept || OKMenuItem(GetParam()); }

    QWidget* open();
    void closeWithOK(QWidget* w);
    void collect(const std::string& stage, Typing& typing);
    Typing type(const std::string& box, const std::string& text);

    WindowRow row{};
    AnalysisState prepared;
    QByteArray preparedSettings;
};

// The window opened afresh over the prepared analysis, as the program opens it.
QWidget* EveryWindowTyped::open() {
    state() = prepared;
    QFile settings(SettingsFilePath());
    if (settings.open(QIODevice::WriteOnly)) {
        settings.write(preparedSettings);
    }
    settings.close();
    if (!isMain()) {
        main->RefreshMainScreen();
        return OpenAsTheProgramDoes(row, main);
    }
    main = FreshMainWindow(); // its boxes as the program fills them, no edit of theirs pending
    main->show();
    (void)QTest::qWaitForWindowExposed(main);
    RunQueuedEvents();
    return main;
}

void EveryWindowTyped::closeWithOK(QWidget* w) {
    BackTo(w);
    if (row.accept) {
        row.accept(w);
    } else if (const char* ok = OKMenuItem(GetParam())) {
        TriggerMenuItem(w, ok);
    }
    RunQueuedEvents();
    row.unload();
    RunQueuedEvents();
}

// The main window, the worksheets, the printed report and the data summary as they stand.
void EveryWindowTyped::collect(const std::string& stage, Typing& typing) {
    Add(typing.texts, stage, "Veltrax", ShownTexts(main, false));
    for (const WindowRow& other : EveryWindow()) {
        if (!Worksheets().count(other.name)) {
            continue;
        }
        if (QWidget* w = OpenAsTheProgramDoes(other, main)) {
            Add(typing.texts, stage, other.name, ShownTexts(w, false));
        }
        other.unload();
        RunQueuedEvents();
    }
    Add(typing.texts, stage, "printed", ReportTexts(env.root()));
}

// The text typed into the box (none: the window opened and closed alone) and what the program
// then shows, and shows again after a save and an opening of the file.
Typing EveryWindowTyped::type(const std::string& boxName, const std::string& text) {
    Typing typing;
    QWidget* w = open();
    if (!w) {
        typing.message = "(the window does not open)";
        return typing;
    }
    ui.messages.clear();
    if (!text.empty()) {
        auto* box = w->findChild<QLineEdit*>(QString::fromStdString(boxName));
        if (!box) {
            typing.message = "(no box)";
            return typing;
        }
        TypeInto(w, box, text.c_str());
        if (!ui.messages.empty()) {
            typing.message = ui.messages.front().text;
            ui.messages.clear();
            if (!isMain()) {
                row.unload();
            }
            return typing;
        }
    }
    Add(typing.texts, "typed", GetParam(), ShownTexts(w, false));
    if (!handsBack()) {
        row.unload();
        RunQueuedEvents();
        return typing;
    }
    if (!isMain()) {
        closeWithOK(w);
    }
    collect("typed", typing);
    const QString path = env.root() + QStringLiteral("/typed.qvz");
    typing.file = SavedAnalysis(path);
    OpenAnalysisFile(state(), path.toStdString());
    RunQueuedEvents();
    if (!isMain()) {
        if (QWidget* again = OpenAsTheProgramDoes(row, main)) {
            Add(typing.texts, "reopened", GetParam(), ShownTexts(again, false));
        }
        row.unload();
        RunQueuedEvents();
    }
    collect("reopened", typing);
    ui.messages.clear();
    return typing;
}

std::vector<std::string> WindowNames() {
    std::vector<std::string> names;
    for (const WindowRow& row : EveryWindow()) {
        names.push_back(row.name);
    }
    return names;
}

// Each value box of the window, typed with each kind of figure: no place the typing changed
// shows the figure with fewer decimals than typed, unless (more decimals alone) the analysis uses
// the shorter figure. VELTRAX_SWEEP_REPORT=1 prints each box's figures and what answered them.
TEST_P(EveryWindowTyped, ShowsATypedFigureAsTyped) {
    QWidget* w = open();
    ASSERT_NE(w, nullptr) << GetParam() << ": the window does not open";
    std::vector<std::pair<std::string, std::string>> boxes; // name, text shown
    for (QLineEdit* box : ValueBoxes(w, row)) {
        boxes.emplace_back(box->objectName().toStdString(), box->text().toStdString());
    }
    if (!isMain()) {
        row.unload();
        RunQueuedEvents();
    }
    if (boxes.empty()) {
        return;
    }
    const bool report = qEnvironmentVariableIsSet("VELTRAX_SWEEP_REPORT");
    std::set<std::string> untouched;
    for (const auto& [place, text] : type("", "").texts) {
        untouched.insert(place + ": " + text);
    }
    std::string faults;
    std::set<std::string> pendingSeen;
    for (const auto& [boxName, shown] : boxes) {
        for (const Kind kind : {Kind::MoreDecimals, Kind::TrailingZero}) {
            const std::optional<TypedFigure> typed = FigureFor(shown, kind);
            if (!typed) {
                continue;
            }
            const Typing typing = type(boxName, typed->text);
            if (report) {
                std::cout << "[typed] " << GetParam() << " " << boxName << " \"" << typed->text
                          << "\"" << (typing.message.empty() ? "" : ": " + typing.message) << "\n";
            }
            std::optional<bool> sameFile; // the shorter figure typed files the same analysis
            std::set<std::string> seen;
            for (const auto& [place, text] : typing.texts) {
                if (untouched.count(place + ": " + text)) {
                    continue;
                }
                if (qEnvironmentVariableIsSet("VELTRAX_SWEEP_TEXTS")) {
                    std::cout << "[text] " << boxName << " " << place << ": " << text << "\n";
                }
                const std::vector<ShownNumber> shorter = ShorterForms(text, *typed);
                if (shorter.empty()) {
                    continue;
                }
                if (kind == Kind::MoreDecimals && !typing.file.isEmpty()) {
                    if (!sameFile) {
                        const Typing alike =
                            type(boxName, PointText(shorter.front(), typed->value));
                        sameFile = alike.message.empty() && alike.file == typing.file;
                    }
                    if (*sameFile) {
                        continue; // the analysis uses the figure shown
                    }
                }
                const std::string listed = GetParam() + "." + boxName + "|" + KindName(kind);
                const std::string key = listed + "|" + place;
                if (Pending().count(listed)) {
                    pendingSeen.insert(listed);
                    continue;
                }
                if (seen.insert(place).second) {
                    faults += "\n  " + key + ": \"" + text.substr(0, 160) + "\" shows \"" +
                              shorter.front().text + "\" for \"" + Local(typed->text) + "\"";
                }
            }
        }
    }
    for (const auto& [key, reason] : Pending()) {
        if (key.rfind(GetParam() + ".", 0) == 0 && !pendingSeen.count(key)) {
            faults += "\n  " + key + ": listed (" + reason + "), but shows the figure as typed";
        }
    }
    EXPECT_EQ(faults, "") << GetParam();
}

// The check itself: a figure typed with more decimals is found rounded, and one with a trailing
// zero found without it, in either desktop's separators; the figure as typed, one grouped, and a
// figure of other digits are not.
TEST(TypedFigureShorterForms, FindsTheTypedFigureWithFewerDecimals) {
    const TypedFigure ratio{"2.375", 2.375, 3};
    const TypedFigure zero{"9.8030", 9.803, 4};
    const struct {
        const char* shown;
        const TypedFigure& typed;
        bool shorter;
    } cases[] = {
        {"2.38", ratio, true},      {"Accuracy Ratio: 2.38 : 1", ratio, true},
        {"2.4", ratio, true},       {"2.375 : 1.00", ratio, false},
        {"2.37", ratio, false},     {"-2.38 V", ratio, true},
        {"9.803", zero, true},      {"9.8030", zero, false},
        {"1,009.803", zero, false}, {"9.80300", zero, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!ShorterForms(Local(c.shown), c.typed).empty(), c.shorter) << c.shown;
    }
    // A grouped figure is the one typed, at its decimals.
    const TypedFigure large{"1234.5637", 1234.5637, 4};
    EXPECT_TRUE(ShorterForms(Local("1,234.56"), large).size() == 1);
    EXPECT_TRUE(ShorterForms(Local("1,234.5637"), large).empty());
    // The figures typed: two decimals beyond those shown, never past fifteen digits.
    EXPECT_EQ(FigureFor(Local("4.00"), Kind::MoreDecimals)->text, "3.9237");
    EXPECT_EQ(FigureFor(Local("4.00"), Kind::TrailingZero)->text, "3.9230");
    EXPECT_EQ(FigureFor("", Kind::MoreDecimals)->text, "1.37");
    EXPECT_FALSE(FigureFor(Local("1.2345678901234"), Kind::MoreDecimals));
}

INSTANTIATE_TEST_SUITE_P(Window, EveryWindowTyped, ::testing::ValuesIn(WindowNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
} // namespace vx::test
