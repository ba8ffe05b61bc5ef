// The import of the sibling's exchange file in the running program: the real main window
// connects the engine's checks and the units exponents, so the import derives what it takes
// over without any routine put in by the test. The Import command pulls from a stand-in for the
// sibling: every figure it takes is the exact conversion into the measuring system's unit, and
// every figure on the screen and in a save afterwards follows from them.
#include "engine/AnalysisState.h"
#include "engine/ErrorSourceRows.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/SiblingImport.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/Veltrax.h"
#include "offsets/ui/OffsetCalc.h"
#include "units/core/SeedUnits.h"

#include "CommaLocale.h"
#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "SiblingStandIn.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace vx {
namespace {

class ImportInTheProgramTest : public ::testing::Test {
    vx::test::KeptAnalysis kept_; // first: put back after everything else has gone
protected:
    void SetUp() override {
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        kestriumHome = env.root() + QStringLiteral("/kestrium");
        QDir().mkpath(kestriumHome);
        state().HomeDirectory = env.root().toStdString();
    }
    // The main window goes with the test: an import in a later test of the reader alone finds
    // no window's routines behind it.
    void TearDown() override {
        delete VeltraxIfLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void import(const test::KestriumData& d, bool withTolerances) {
        ASSERT_TRUE(WriteRecordLines(kestriumHome + QStringLiteral("/JZQTEMP"),
                                     test::KestriumExchangeLines(d)));
        state().KestriumHomeDirectory = kestriumHome.toStdString();
        state().OperationFailed = false;
        ui.messages.clear();
        ui.answers({msg::Yes, withTolerances ? msg::Yes : msg::No, msg::No});
        ImportSiblingResults(state());
        for (size_t i = 3; i < ui.messages.size(); ++i) {
            ADD_FAILURE() << ui.messages[i].title << ": " << ui.messages[i].text;
        }
    }

    // A new analysis in a main window of its own, shown and active.
    void fresh() {
        w = test::FreshMainWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
        state().HomeDirectory = env.root().toStdString();
        state().IncludeProcessUncertainty = 1;
        state().UncertaintyScreenOpen = false;
    }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    QString kestriumHome;
};

TEST_F(ImportInTheProgramTest, UnitsExponentsFollowTheImportedScales) {
    // Measuring system in mV at 1000 per V, SU offsets in uV at 1e6 per V: the SU's come with
    // the tolerance data only.
    test::KestriumData d;
    d.suUnits = "uV";
    d.suScale = 1e6;
    for (const bool withTolerances : {false, true}) {
        SCOPED_TRACE(withTolerances ? "with the tolerance data" : "uncertainty data alone");
        fresh();
        const int ownExponent = state().SUUnitsExponent;
        const std::string ownUnits = state().SUOffsetUnits;
        import(d, withTolerances);
        EXPECT_FALSE(state().OperationFailed);
        EXPECT_EQ(state().MTEOffsetUnits, "mV");
        EXPECT_EQ(state().MTEUnitsExponent, 3); // log10(1000)
        // Units of the analysis's own left empty name the mode units of the imported area.
        EXPECT_EQ(state().SUOffsetUnits,
                  withTolerances ? "uV" : (ownUnits.empty() ? state().ModeUnits : ownUnits));
        EXPECT_EQ(state().SUUnitsExponent, withTolerances ? 6 : ownExponent); // log10(1e6)
    }
}

TEST_F(ImportInTheProgramTest, ToleranceTakeoverComputesTheTestUncertainty) {
    // MTE limits 10.2 / 9.8 about 10 at 99.73 % in tolerance with infinite degrees of freedom:
    // u = 0.2 / z, z = the normal quantile of 0.99865 = 2.99998 (Phi(3) = 0.9986501), so
    // u = 0.0666672 to 6 digits (Python statistics.NormalDist).
    test::KestriumData d;
    d.mteDegreesOfFreedom = 0;
    state().IncludeProcessUncertainty = 0;
    import(d, true);
    const AnalysisState& s = state();
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.2, 1e-12);
    EXPECT_NEAR(s.MTEStandardUncertainty, 0.0666672, 1e-6);
    EXPECT_NEAR(s.TestUncertainty, 0.0666672, 1e-6);
    EXPECT_EQ(s.MTEUnitsExponent, 3);
    // The main window shows the measuring system's limit in mV.
    EXPECT_EQ(w->MTEOffsetBox->text(), QStringLiteral("200"));
}

// The file's number of a row text ("0.0077"), read independently of the program.
double FileNumber(const std::string& text) {
    return text.empty() ? 0.0 : QByteArray::fromStdString(text).toDouble();
}

// Within rel of the reference's size.
bool Near(double value, double reference, double rel) {
    return std::fabs(value - reference) <= rel * std::fabs(reference);
}

struct Unit {
    const char* name;
    double scale; // units of the measuring system per SU unit
};

// The risks and ratio captions an imported analysis gives.
struct Outcome {
    double process = 0, test = 0, fa = 0, fr = 0;
    QString tur, uncRatio;
};

TEST_F(ImportInTheProgramTest, EveryImportedFigureIsTheExactConversionInEveryUnit) {
    // The SU in its primary unit (scale 1); the measuring system in units of these scales (ppm:
    // 1e6 over the mode of 10). The rows come in the SU unit: each limit and uncertainty in the
    // measuring system's unit is its file value x scale (the conversion, computed here), and what
    // is computed from them is in the analysis's own unit: the same figure in every unit.
    const std::vector<Unit> units{{"V", 1},    {"mV", 1000}, {"kV", 1e-3},
                                  {"uV", 1e6}, {"ppm", 1e5}, {"Pa", 6894.75729316836}};
    std::optional<Outcome> first;
    for (const Unit& unit : units) {
        SCOPED_TRACE(unit.name);
        fresh();
        test::SiblingStandIn sibling(kestriumHome.toStdString());
        sibling.data.suUnits = "V";
        sibling.data.suScale = 1;
        sibling.data.suUnitsExponent = 0;
        sibling.data.mteUnits = unit.name;
        sibling.data.mteScale = unit.scale;
        ui.messages.clear();
        ui.answers({msg::Yes, msg::Yes, msg::No}); // tolerances too, keep the entries
        ASSERT_TRUE(ImportKestriumData(state()));
        ASSERT_EQ(ui.messages.size(), 3u) << ui.messages.back().title << ui.messages.back().text;
        const AnalysisState& s = state();

        double squares = 0;
        for (int k = 1; k <= 8; ++k) {
            const auto& row = sibling.data.rows[size_t(k)];
            for (const auto& [column, text] : {std::pair{1, row[0]}, std::pair{3, row[2]}}) {
                EXPECT_DOUBLE_EQ(ErrorSourceCell(s, k, column), FileNumber(text) * unit.scale)
                    << "row " << k << " column " << column;
                EXPECT_TRUE(s.ErrorSourceValues[size_t(k)][size_t(column)].kept)
                    << "row " << k << " column " << column;
            }
            if (row[3] == "1") {
                squares += FileNumber(row[2]) * FileNumber(row[2]);
            }
        }
        // Rows 5 and 6 are correlated (-0.5) but row 6 is not included; the SU and MTE biases
        // (0.25) are not in the process total.
        EXPECT_TRUE(Near(s.ProcessUncertainty, std::sqrt(squares), 1e-13)) << s.ProcessUncertainty;
        // The measuring system's own uncertainty with the process uncertainty.
        const double u = s.MTEStandardUncertainty;
        EXPECT_GT(u, 0);
        EXPECT_TRUE(Near(s.TestUncertainty, std::sqrt(u * u + squares), 1e-13))
            << s.TestUncertainty;
        // The main window's boxes keep their figures (the strict read check reads them).
        EXPECT_DOUBLE_EQ(GetControlValue(w->MTEOffsetBox), s.MTETotalErrorLimit * unit.scale);
        EXPECT_DOUBLE_EQ(GetControlValue(w->ModeBox), 10);

        Outcome o;
        o.process = s.ProcessUncertainty;
        o.test = s.TestUncertainty;
        o.tur = w->pnlTUR->text();
        o.uncRatio = w->pnl_UncRatio->text();
        state().AnalysisScope = "Both";
        state().InputsChanged = true;
        ValidateAndPrepare(state());
        ASSERT_TRUE(ComputeRisks(state(), s.SULowerOffset, s.SUUpperOffset, o.fa, o.fr));
        if (!first) {
            first = o;
            EXPECT_FALSE(o.tur.isEmpty());
            continue;
        }
        EXPECT_TRUE(Near(o.process, first->process, 1e-13));
        EXPECT_TRUE(Near(o.test, first->test, 1e-13));
        EXPECT_TRUE(Near(o.fa, first->fa, 1e-9)) << o.fa << " " << first->fa;
        EXPECT_TRUE(Near(o.fr, first->fr, 1e-9)) << o.fr << " " << first->fr;
        EXPECT_EQ(o.tur, first->tur);
        EXPECT_EQ(o.uncRatio, first->uncRatio);
    }
}

// An import of the uncertainty data alone leaves the measuring system as it was entered, and
// every figure derived from the rows follows them at once: the test uncertainty, the ratios on
// the screen and what a save writes.
TEST_F(ImportInTheProgramTest, AnImportOfTheUncertaintyDataAloneLeavesEveryFigureCurrent) {
    fresh();
    test::EnterTenWithinOneAnalysis(w);
    const double mteU = state().MTEStandardUncertainty;
    const double mteLimit = state().MTETotalErrorLimit;
    ASSERT_GT(mteU, 0);

    test::SiblingStandIn sibling(kestriumHome.toStdString());
    sibling.data.mteUnits = "mV";
    sibling.data.suUnits = "mV";
    ui.messages.clear();
    ui.answers({msg::Yes, msg::No, msg::No});
    ASSERT_TRUE(ImportKestriumData(state()));
    const AnalysisState& s = state();
    EXPECT_DOUBLE_EQ(s.MTEStandardUncertainty, mteU);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, mteLimit);
    // Rows 1, 2, 4, 5, 7, 8 included, in mV (equal scales): the process uncertainty in V.
    double squares = 0;
    for (const double r : {0.0077, 0.00058, 0.0016, 0.001, 0.0107, 0.00029}) {
        squares += r * r;
    }
    const double process = std::sqrt(squares) / 1000;
    EXPECT_TRUE(Near(s.ProcessUncertainty, process, 1e-13)) << s.ProcessUncertainty;
    EXPECT_TRUE(Near(s.TestUncertainty, std::sqrt(mteU * mteU + process * process), 1e-13));
    EXPECT_TRUE(s.DataChanged);

    // A save writes these figures (to the file's 15 significant digits).
    const std::string file = (env.root() + QStringLiteral("/imported.qvz")).toStdString();
    SaveAnalysisFile(state(), file);
    ASSERT_FALSE(state().OperationFailed);
    const auto read = ReadAnalysisFile(AnalysisState{}, file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(Near(read->analysis.TestUncertainty, s.TestUncertainty, 1e-14));
    EXPECT_TRUE(Near(read->analysis.MTEStandardUncertainty, s.MTEStandardUncertainty, 1e-14));
    EXPECT_TRUE(Near(read->analysis.ProcessUncertainty, s.ProcessUncertainty, 1e-14));
}

// The analysis typed in the main window before each import: 10 V within 11.959964 and 8.040036 V
// under "Limits", 95 % in-tolerance, the MTE +/-0.489991 V at 95 % (a 4 : 1 ratio).
void EnterReferenceAnalysis(Veltrax* w) {
    w->TwoSideOption->setChecked(true);
    w->TwoSideOptionClick();
    test::EnterInMainWindow(w, w->ModeBox, QStringLiteral("10"));
    test::EnterInMainWindow(w, w->UpperLimitBox, QStringLiteral("11.959964"));
    test::EnterInMainWindow(w, w->LowerLimitBox, QStringLiteral("8.040036"));
    test::EnterInMainWindow(w, w->PctInTolBox, QStringLiteral("95"));
    test::EnterInMainWindow(w, w->MTEFixedOffsetBox, QStringLiteral("0.489991"));
    test::EnterInMainWindow(w, w->MTEPctInTolBox, QStringLiteral("95"));
}

// What the SU tolerance is, as the analysis holds it.
struct SubjectTolerance {
    bool symmetric;
    double upper, lower, upperOffset, lowerOffset, upperFixed, lowerFixed, upperPct, lowerPct,
        scale;
    std::string upperFixedFormat, lowerFixedFormat, upperPctFormat, lowerPctFormat, units;
    int exponent;
    bool operator==(const SubjectTolerance&) const = default;
};

void PrintTo(const SubjectTolerance& t, std::ostream* os) {
    *os << (t.symmetric ? "symmetric" : "not symmetric") << ", limits " << t.upper << " / "
        << t.lower << ", offsets " << t.upperOffset << " / " << t.lowerOffset << ", fixed "
        << t.upperFixed << " " << t.upperFixedFormat << " / " << t.lowerFixed << " "
        << t.lowerFixedFormat << ", % " << t.upperPct << " " << t.upperPctFormat << " / "
        << t.lowerPct << " " << t.lowerPctFormat << ", in \"" << t.units << "\" x" << t.scale
        << " (10^" << t.exponent << ")";
}

SubjectTolerance ToleranceOf(const AnalysisState& s) {
    return {
        s.SymmetricTolerances, s.SUUpperLimit,       s.SULowerLimit,       s.SUUpperOffset,
        s.SULowerOffset,       s.SUUpperFixedOffset, s.SULowerFixedOffset, s.SUUpperPctOfReading,
        s.SULowerPctOfReading, s.SUOffsetScale,      s.SUUpperFixedFormat, s.SULowerFixedFormat,
        s.SUUpperPctFormat,    s.SULowerPctFormat,   s.SUOffsetUnits,      s.SUUnitsExponent};
}

// Every answer to the import's questions, for a file of the current and of the older layout,
// then the tolerance offset worksheet opened and OK'd with nothing typed: a declined import saves
// the file it found, and a No to the tolerance data keeps the analysis's own tolerance (its
// limits, the symmetric flag and the parts behind them, in their units), so the worksheet shows
// that tolerance and its OK keeps it (it made the limits the sibling's +/-500 mV, 10.5 and 9.5 V,
// silently).
TEST_F(ImportInTheProgramTest, TheSavedAnalysisChangesOnlyWhereTheUserSaidYes) {
    struct Case {
        const char* name;
        bool current;
        std::vector<int> answers;
        bool imported, tolerances, cleared;
    };
    const Case cases[] = {
        {"No to the import", true, {msg::No}, false, false, false},
        {"uncertainty data, entries kept", true, {msg::Yes, msg::No, msg::No}, true, false, false},
        {"uncertainty data, entries cleared",
         true,
         {msg::Yes, msg::No, msg::Yes},
         true,
         false,
         true},
        {"tolerance data too, entries kept",
         true,
         {msg::Yes, msg::Yes, msg::No},
         true,
         true,
         false},
        {"tolerance data too, entries cleared",
         true,
         {msg::Yes, msg::Yes, msg::Yes},
         true,
         true,
         true},
        {"older layout, Cancel", false, {msg::Cancel}, false, false, false},
        {"older layout, No to the reset", false, {msg::Ok, msg::No}, false, false, false},
        {"older layout, reset", false, {msg::Ok, msg::Yes}, true, false, false},
    };
    const std::string units = (env.root() + QStringLiteral("/units.db")).toStdString();
    std::string error;
    ASSERT_TRUE(WriteSeedUnitsDatabase(units, error)) << error;
    int saves = 0;
    const auto save = [&] {
        const std::string file =
            (env.root() + QStringLiteral("/a%1.qvz").arg(++saves)).toStdString();
        state().OperationFailed = false;
        SaveAnalysisFile(state(), file);
        EXPECT_FALSE(state().OperationFailed);
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().split('\n');
    };
    const auto expectSame = [](const QList<QByteArray>& a, const QList<QByteArray>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        state().UnitsDatabasePath = units;
        EnterReferenceAnalysis(w);
        test::RunQueuedEvents();
        const SubjectTolerance own = ToleranceOf(state());
        const QList<QByteArray> before = save();

        // The main window's Import command: the pull, the import, the statistics derived again
        // from what it brought and the main window shown afresh.
        test::SiblingStandIn sibling(kestriumHome.toStdString());
        sibling.data.current = c.current;
        sibling.data.version = c.current ? "1.2" : "1.15";
        state().OperationFailed = false;
        ui.messages.clear();
        for (const int answer : c.answers) {
            ui.answer(answer);
        }
        EXPECT_EQ(ImportKestriumData(state()), c.imported);
        test::RunQueuedEvents();
        for (size_t i = c.answers.size(); i < ui.messages.size(); ++i) {
            ADD_FAILURE() << ui.messages[i].title << ": " << ui.messages[i].text;
        }
        const QList<QByteArray> imported = save();
        if (!c.imported) {
            expectSame(before, imported);
        }
        // A tolerance typed without units is in the mode units, which the import names once it
        // has given a measurement area ("V", a scale of 1).
        SubjectTolerance kept = own;
        if (c.imported && kept.units.empty()) {
            kept.units = state().ModeUnits;
        }
        if (!c.tolerances && !c.cleared) {
            EXPECT_EQ(ToleranceOf(state()), kept);
        }

        // The worksheet shows what the analysis holds; its OK with nothing typed changes nothing.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ui.messages.clear();
        OffsetCalc* o = OffsetCalcInstance();
        o->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(o));
        o->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(o));
        test::RunQueuedEvents();
        o->findChild<QAction*>(QStringLiteral("mnu_OK"))->trigger();
        test::RunQueuedEvents();
        UnloadOffsetCalc();
        test::RunQueuedEvents();
        for (const auto& m : ui.messages) {
            ADD_FAILURE() << m.title << ": " << m.text;
        }
        if (!c.tolerances && !c.cleared) {
            // The file saved after the OK is the one saved after the import, byte for byte.
            expectSame(imported, save());
        }
        if (!c.tolerances && !c.cleared) {
            // Every figure stays, and every part keeps its decimals (the worksheet writes a mask
            // of its own form, "0.000000" for "#,##0.000000").
            SubjectTolerance after = ToleranceOf(state());
            for (const auto& [mine, kept] :
                 {std::pair{&after.upperFixedFormat, &own.upperFixedFormat},
                  std::pair{&after.lowerFixedFormat, &own.lowerFixedFormat},
                  std::pair{&after.upperPctFormat, &own.upperPctFormat},
                  std::pair{&after.lowerPctFormat, &own.lowerPctFormat}}) {
                EXPECT_EQ(CountDecimals(*mine), CountDecimals(*kept)) << *mine << " " << *kept;
                *mine = *kept;
            }
            EXPECT_EQ(after, kept);
            EXPECT_EQ(state().SUUpperLimit, 11.959964);
            EXPECT_EQ(state().SULowerLimit, 8.040036);
        }
    }
}

// An import refused for a figure, with every question answered Yes ("clear the current entries"
// too): the message alone, and the analysis as it was, its name, its change flag and the window's
// caption; saved again it is the same file, byte for byte.
TEST_F(ImportInTheProgramTest, ARefusedImportLeavesTheAnalysisAsItWas) {
    for (const char* figure : {"abc", "1e305"}) {
        SCOPED_TRACE(figure);
        fresh();
        EnterReferenceAnalysis(w);
        test::RunQueuedEvents();
        const std::string file = (env.root() + QStringLiteral("/kept.qvz")).toStdString();
        state().AnalysisFileName = file;
        const bool changed = state().DataChanged;
        const QString title = w->windowTitle();
        const auto saved = [&] {
            state().OperationFailed = false;
            SaveAnalysisFile(state(), file);
            EXPECT_FALSE(state().OperationFailed);
            QFile f(QString::fromStdString(file));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        };
        const QByteArray before = saved();

        test::SiblingStandIn sibling(kestriumHome.toStdString());
        sibling.data.mteUnits = sibling.data.suUnits = "V";
        sibling.data.mteScale = sibling.data.suScale = 1;
        sibling.data.rows[4] = {"0.004", "99", figure, "1"};
        ui.messages.clear();
        ui.answers({msg::Yes, msg::Yes, msg::Yes});
        EXPECT_FALSE(ImportKestriumData(state()));
        test::RunQueuedEvents();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Data Import Error");
        EXPECT_EQ(state().AnalysisFileName, file);
        EXPECT_EQ(state().DataChanged, changed);
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_EQ(saved(), before);
    }
}

// An analysis imported and saved on a comma-decimal desktop is the file the same import and save
// give on a point-decimal one, byte for byte.
TEST_F(ImportInTheProgramTest, ACommaDesktopSavesTheSameFile) {
    auto importAndSave = [this](const QString& name) {
        fresh();
        test::SiblingStandIn sibling(kestriumHome.toStdString());
        sibling.data.mteUnits = "mV";
        ui.messages.clear();
        ui.answers({msg::Yes, msg::Yes, msg::No});
        EXPECT_TRUE(ImportKestriumData(state()));
        const std::string file = (env.root() + QLatin1Char('/') + name).toStdString();
        SaveAnalysisFile(state(), file);
        EXPECT_FALSE(state().OperationFailed);
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray point = importAndSave(QStringLiteral("point.qvz"));
    QByteArray comma;
    {
        test::CommaLocale locale;
        ASSERT_TRUE(locale.ok()) << "the locale de_DE.UTF-8 is missing";
        comma = importAndSave(QStringLiteral("comma.qvz"));
    }
    EXPECT_FALSE(point.isEmpty());
    const QList<QByteArray> a = point.split('\n'), b = comma.split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
    }
}

} // namespace
} // namespace vx
