// The units editor's Database and Edit commands on a temporary copy of the seed database.
#include "engine/AnalysisState.h"
#include "files/core/IniFile.h"
#include "frame/core/AppPaths.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/WindowInstance.h"
#include "units/core/SeedUnits.h"
#include "units/core/UnitsDatabaseEdits.h"
#include "units/plain/UnitsInUse.h"
#include "units/ui/UnitsRevision.h"

#include "EventQueue.h"
#include "KeptAnalysis.h"
#include "KeyPress.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "UnitsTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RawDatabase;
using test::unitRows;

// The units of a new area from the unit boxes: only what the user entered counts (a box still
// showing the unit of another area is empty for the new area); the primary unit always has the
// multiplier 1.
TEST(NewAreaUnitsTest, OnlyTheEntriesCountAndThePrimaryUnitHasTheMultiplierOne) {
    struct Case {
        const char* what;
        const char* unit;
        double multiplier;
        bool unitEntered, multiplierEntered, groupEntered, descriptionEntered;
        const char* rows; // "units multiplier group description;" each, "" when refused
    };
    const Case cases[] = {
        {"another unit", "in2", 6.4516e-4, true, true, false, true, "m2 1 - -;in2 0.00064516 - d;"},
        {"another unit, its multiplier left as shown", "in2", 1e-9, true, false, true, false,
         "m2 1 - -;in2 1 g -;"},
        {"another unit, multiplier 0", "in2", 0, true, true, false, false, "m2 1 - -;in2 1 - -;"},
        {"the unit shown left alone", "nV", 1e-9, false, false, true, false, "m2 1 g -;"},
        {"the primary unit typed as the unit", "m2", 1, true, true, false, true, "m2 1 - d;"},
        {"the primary unit typed, another multiplier", "m2", 0.5, true, true, false, false, ""},
        {"a multiplier for no unit", "nV", 0.5, false, true, false, false, ""},
        {"a multiplier for an empty Units box", "", 2, true, true, false, false, ""},
    };
    for (const Case& c : cases) {
        NewAreaEntries e;
        e.primary = "m2";
        e.unit = {c.unit, "d", "g", c.multiplier};
        e.unitEntered = c.unitEntered;
        e.multiplierEntered = c.multiplierEntered;
        e.groupEntered = c.groupEntered;
        e.descriptionEntered = c.descriptionEntered;
        std::string rows;
        for (const UnitFields& u : NewAreaUnits(e)) {
            const auto text = [](const std::string& t) { return t.empty() ? "-" : t; };
            rows += u.units + " " + QString::number(u.multiplier, 'g', 15).toStdString() + " " +
                    text(u.group) + " " + text(u.description) + ";";
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

class UnitsEditorCommandsTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        saved_ = state();
        path_ = (env_.root() + QStringLiteral("/seed.db")).toStdString();
        std::string error;
        ASSERT_TRUE(WriteSeedUnitsDatabase(path_, error)) << error;
        state().UnitsDatabasePath = path_;
        state().UnitsDatabaseOpen = true;
        // No analysis holds units of the database (a test that means one sets them).
        state().MeasurementArea.clear();
        state().ModeUnits.clear();
        state().SUOffsetUnits.clear();
        state().MTEOffsetUnits.clear();
        open();
    }
    void TearDown() override {
        UnloadUnitsRevision();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state() = saved_;
    }
    void open() {
        w_ = LoadUnitsRevision();
        ASSERT_NE(w_, nullptr);
        w_->show();
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    }
    template <class T> T* get(const char* name) const {
        T* c = w_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QListWidget* list(int i) const {
        return get<QListWidget>(QStringLiteral("List%1").arg(i).toLatin1().constData());
    }
    QLineEdit* box(const char* name) const { return get<QLineEdit>(name); }
    QStringList column(int i) const {
        QStringList t;
        for (int r = 0; r < list(i)->count(); ++r) {
            t << list(i)->item(r)->text();
        }
        return t;
    }
    void selectArea(const char* area) {
        list(0)->setCurrentRow(column(0).indexOf(QString::fromUtf8(area)));
    }
    // Types into a box as the user would.
    void type(const char* name, const char* text) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, QString::fromUtf8(text));
    }
    QByteArray fileHash() const {
        QFile f(QString::fromStdString(path_));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    int count(const QString& sql) {
        return RawDatabase(QString::fromStdString(path_)).value(sql).toInt();
    }

    test::TempEnvironment env_;
    test::RecordingUi ui_;
    AnalysisState saved_;
    std::string path_;
    QPointer<UnitsRevision> w_;
};

TEST_F(UnitsEditorCommandsTest, RefusalsInTheirOrderWriteNothing) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        void (UnitsRevision::*command)();
        const char* text;
        const char* title;
        int style;
        const char* focus; // "" when the focus is not moved
    };
    const Case cases[] = {
        {"no area", [&] { type("MeasAreaBox", " "); }, &UnitsRevision::mnu_Add_Click,
         "Please enter a measurement area.", "Missing Data", msg::Question, "MeasAreaBox"},
        {"existing area", [&] { type("MeasAreaBox", "mass"); }, &UnitsRevision::mnu_Add_Click,
         "The Measurement Area you are attempting to add already exists in the database.",
         "Existing Measurement Area", msg::Information, "MeasAreaBox"},
        {"existing unit",
         [&] {
             selectArea("Mass");
             type("UnitsBox", "lb");
         },
         &UnitsRevision::mnu_Add_Click,
         "The Unit you are attempting to add already exists for this Measurement Area.",
         "Existing Unit", msg::Information, "MeasAreaBox"},
        {"quote in area", [&] { type("MeasAreaBox", "O'Hms"); }, &UnitsRevision::mnu_Add_Click,
         "Illegal character in measurement area.", "Operation Cancelled", msg::Information, ""},
        {"quote in unit",
         [&] {
             selectArea("Mass");
             type("UnitsBox", "it's");
         },
         &UnitsRevision::mnu_Update_Click, "Illegal character in units.", "Operation Cancelled",
         msg::Information, ""},
        {"no primary unit",
         [&] {
             type("MeasAreaBox", "Luminance");
             type("txt_PrimaryUnits", "");
         },
         &UnitsRevision::mnu_Add_Click, "Please enter a primary unit.", "Missing Unit",
         msg::Information, "txt_PrimaryUnits"},
        {"rename onto another area",
         [&] {
             selectArea("Mass");
             type("MeasAreaBox", "FORCE");
         },
         &UnitsRevision::mnu_Update_Click,
         "The Measurement Area you are attempting to update already exists in the database.",
         "Existing Measurement Area", msg::Information, "MeasAreaBox"},
        {"unit renamed onto another",
         [&] {
             selectArea("Mass");
             type("UnitsBox", "lb");
         },
         &UnitsRevision::mnu_Update_Click,
         "The Unit you are attempting to update already exists for this Measurement Area.",
         "Existing Unit", msg::Information, "UnitsBox"},
        {"quote in the area box at Delete", [&] { type("MeasAreaBox", "a'b"); },
         &UnitsRevision::mnu_Delete_Click, "Illegal character in measurement area.", "",
         msg::OkOnly, ""},
    };
    const QByteArray before = fileHash();
    for (const Case& c : cases) {
        selectArea("DC Voltage");
        ui_.messages.clear();
        c.prepare();
        box("txt_UnitsGroup")->setFocus(); // a box whose focus leaves EditTarget alone
        (w_->*c.command)();
        ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui_.messages[0].text, c.text) << c.what;
        EXPECT_EQ(ui_.messages[0].title, c.title) << c.what;
        EXPECT_EQ(ui_.messages[0].style, c.style) << c.what;
        if (*c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), box(c.focus)) << c.what;
        }
        EXPECT_FALSE(w_->UnitsDatabaseEdited) << c.what;
    }
    EXPECT_EQ(fileHash(), before);
}

// A multiplier that is not a number as typed is refused when the box is left and when Add or
// Update reads it with the focus still in the box: the message, the box's earlier text back,
// nothing written to the database.
TEST_F(UnitsEditorCommandsTest, AMultiplierThatIsNoNumberIsRefused) {
    const QByteArray before = fileHash();
    for (const char* typed : {"abc", "1.2.3"}) {
        for (void (UnitsRevision::*command)() :
             {static_cast<void (UnitsRevision::*)()>(nullptr), &UnitsRevision::mnu_Add_Click,
              &UnitsRevision::mnu_Update_Click}) {
            SCOPED_TRACE(std::string(typed) +
                         (command == nullptr ? " left" : " read by a command"));
            selectArea("DC Voltage");
            list(1)->setCurrentRow(1);
            if (command) {
                type("UnitsBox", "kV2"); // a unit Add would otherwise store
            }
            box("MultipliersBox")->setFocus();
            const QString shown = box("MultipliersBox")->text();
            ui_.messages.clear();
            type("MultipliersBox", typed);
            if (command) {
                (w_->*command)();
            } else {
                box("txt_UnitsGroup")->setFocus();
            }
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_EQ(ui_.messages[0].text, std::string(typed) + " is not a valid number.");
            EXPECT_EQ(ui_.messages[0].title, "Units Multiplier");
            EXPECT_EQ(box("MultipliersBox")->text(), shown);
            EXPECT_FALSE(w_->UnitsDatabaseEdited);
        }
    }
    EXPECT_EQ(fileHash(), before);
}

// The multiplier box shows a unit's multiplier as its list does ("1.01E+05" for the standard
// atmosphere's 101325 Pa), but Update and Add take the multiplier the database holds or the number
// typed: an Update with nothing changed leaves every field of the unit as stored (blanks, a
// multiplier of 0 included), also after a mistyped multiplier was refused, and a unit added with
// a typed multiplier keeps it whole when its row is later clicked and updated or copied by Add.
TEST_F(UnitsEditorCommandsTest, UpdateAndAddTakeTheMultiplierHeldNotTheTextShown) {
    // A unit stored by another program, with blanks about its texts and a multiplier of 0.
    RawDatabase(QString::fromStdString(path_))
        .exec(QStringLiteral("UPDATE Units SET Units = ' mmHg ', Description = 'mercury ', "
                             "Multipliers = 0 WHERE Units = 'mmHg'"));
    const auto stored = [&](const char* unit) -> std::optional<UnitRecord> {
        for (const UnitRecord& r : ReadAreaUnits(path_, "Pressure")) {
            if (TrimBlanks(r.units) == unit) {
                return r;
            }
        }
        return std::nullopt;
    };
    const auto click = [&](const char* unit) {
        selectArea("Mass"); // the area read afresh
        selectArea("Pressure");
        const int row = column(1).indexOf(QRegularExpression(
            QStringLiteral("\\s*%1\\s*").arg(QRegularExpression::escape(QLatin1String(unit)))));
        ASSERT_GE(row, 0) << unit;
        list(1)->setCurrentRow(row);
    };
    struct Case {
        const char* unit;
        const char* shown;    // List2's text, which does not spell the multiplier whole (as on a
                              // point-decimal desktop)
        const char* mistyped; // a multiplier typed and refused before the Update, or nullptr
    };
    const Case cases[] = {{"atm", "1.01E+05", nullptr},
                          {"psi", "6894.75729316836", nullptr},
                          {"Torr", "133.322368421053", "abc"},
                          {"mmHg", "0", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::optional<UnitRecord> before = stored(c.unit);
        ASSERT_TRUE(before);
        click(c.unit);
        const QString shown = QString::fromStdString(test::Local(c.shown));
        EXPECT_EQ(list(2)->currentItem()->text(), shown);
        ui_.messages.clear();
        if (c.mistyped) {
            type("MultipliersBox", c.mistyped);
            box("txt_UnitsGroup")->setFocus();
            ASSERT_EQ(box("MultipliersBox")->text(), shown);
        }
        w_->mnu_Update_Click();
        EXPECT_EQ(ui_.messages.size(), c.mistyped ? 1u : 0u);
        EXPECT_TRUE(w_->UnitsDatabaseEdited);
        const std::optional<UnitRecord> after = stored(c.unit);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->unitsIndex, before->unitsIndex);
        EXPECT_EQ(after->units, before->units);
        EXPECT_EQ(after->description, before->description);
        EXPECT_EQ(after->group, before->group);
        EXPECT_EQ(after->multiplier, before->multiplier); // exactly
    }
    // The standard atmosphere by its definition, exactly.
    EXPECT_EQ(stored("atm")->multiplier, 101325.0);

    // A unit added with a typed multiplier keeps it: shown as "6.89E+06" once its area is read
    // again, updated with nothing changed, and taken by Add for a unit added from its row.
    const double typed = 6894757.29316836; // the text typed, as a literal
    selectArea("Pressure");
    type("UnitsBox", "ksi");
    type("MultipliersBox", test::Local("6894757.29316836").c_str());
    ui_.messages.clear();
    w_->mnu_Add_Click();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(stored("ksi")->multiplier, typed);
    click("ksi");
    EXPECT_EQ(list(2)->currentItem()->text(), test::Local(QStringLiteral("6.89E+06")));
    w_->mnu_Update_Click();
    EXPECT_EQ(stored("ksi")->multiplier, typed);
    click("ksi");
    type("UnitsBox", "ksi2");
    w_->mnu_Add_Click();
    EXPECT_TRUE(ui_.messages.empty());
    ASSERT_TRUE(stored("ksi2"));
    EXPECT_EQ(stored("ksi2")->multiplier, typed);

    // A multiplier typed over the one shown is stored as typed; 0 typed is stored as 1.
    for (const auto& [text, value] : {std::pair{"2.5E+05", 2.5e5}, std::pair{"0", 1.0}}) {
        click("ksi2");
        type("MultipliersBox", test::Local(text).c_str());
        w_->mnu_Update_Click();
        EXPECT_EQ(stored("ksi2")->multiplier, value) << text;
    }
}

// The primary unit box takes the longest unit name the database holds (80 characters), so an
// area added with it is stored; shown again, the name is whole (the blank before it goes when
// it would not fit), and a name one shorter keeps its blank.
TEST_F(UnitsEditorCommandsTest, ThePrimaryUnitBoxTakesTheLongestUnitName) {
    for (const int length : {80, 79}) {
        const std::string area = "Long " + std::to_string(length);
        const QString unit(length, QLatin1Char('u'));
        type("MeasAreaBox", area.c_str());
        type("txt_PrimaryUnits", std::string(length == 80 ? 83 : length, 'u').c_str());
        type("MultipliersBox", "1");
        ui_.messages.clear();
        w_->mnu_Add_Click();
        EXPECT_TRUE(ui_.messages.empty()) << length;
        EXPECT_TRUE(UnitExists(path_, area, unit.toStdString())) << length;
        selectArea("Mass");
        selectArea(area.c_str());
        EXPECT_EQ(column(1), QStringList{unit}) << length;
        EXPECT_EQ(box("txt_PrimaryUnits")->text(), length == 80 ? unit : QLatin1Char(' ') + unit)
            << length;
    }
}

TEST_F(UnitsEditorCommandsTest, AddAnAreaWithItsPrimaryUnitThenAUnitNamedPpm) {
    const int areas = count(QStringLiteral("SELECT COUNT(*) FROM Areas"));
    type("MeasAreaBox", "Luminance");
    type("txt_PrimaryUnits", "cd/m²");
    type("MultipliersBox", "");
    w_->mnu_Add_Click();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(w_->UnitsDatabaseEdited);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Areas")), areas + 1);
    EXPECT_EQ(list(0)->currentItem()->text(), QStringLiteral("Luminance"));
    EXPECT_EQ(column(1), QStringList({QStringLiteral("cd/m²")}));
    EXPECT_EQ(column(2), QStringList({"1"})); // multiplier 0 becomes 1

    // A unit typed without a name is stored as "ppm"; a second one is refused.
    type("UnitsBox", "");
    w_->mnu_Add_Click();
    EXPECT_TRUE(UnitExists(path_, "Luminance", "ppm"));
    EXPECT_EQ(column(1), QStringList({QStringLiteral("cd/m²"), "ppm"}));
    EXPECT_EQ(list(1)->currentRow(), 1);
    EXPECT_EQ(w_->EditTarget, "Area");
    EXPECT_FALSE(w_->UnitEdited);
    type("UnitsBox", "");
    w_->mnu_Add_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Existing Unit");
}

// Add of a new area: its primary unit with the multiplier 1 and a unit typed beside it with its
// own multiplier and description; the unit boxes still showing the unit of the area shown before
// (nV of DC Voltage, "nanovolt") are no entry for the new area. The window then shows the new area
// selected, its primary unit and its units. Multipliers from the units' definitions (in = 0.0254
// m, so in² = 6.4516E-4 m²; l/min = 0.001 m³ / (1/60 h) = 0.06 m³/h), typed in the desktop's
// separators ("0,06" on a comma desktop), stored exactly as typed.
TEST_F(UnitsEditorCommandsTest, ANewAreaHasItsPrimaryUnitAtOneAndTheUnitTypedBesideIt) {
    struct Row {
        const char* units;
        double multiplier;
        const char* description;
    };
    struct Case {
        const char* area;
        const char* primary;
        std::vector<std::pair<const char*, const char*>> typed; // box, text (point decimals)
        std::vector<Row> stored;                                // in the order listed
    };
    const Case cases[] = {
        {"Surface Area",
         "m2",
         {{"UnitsBox", "in2"}, {"MultipliersBox", "6.4516E-4"}, {"txt_Description", "square inch"}},
         {{"in2", 6.4516e-4, "square inch"}, {"m2", 1, ""}}},
        {"Volumenstrom",
         "m3/h",
         {{"UnitsBox", "l/min"}, {"MultipliersBox", "0.06"}},
         {{"l/min", 0.06, ""}, {"m3/h", 1, ""}}}, // the description box left as shown
        {"Luminance", "cd/m2", {}, {{"cd/m2", 1, ""}}},
        {"Angle", "rad", {{"txt_Description", "radian"}}, {{"rad", 1, "radian"}}},
        {"Temperature K",
         "K",
         {{"UnitsBox", "K"}, {"MultipliersBox", "1"}, {"txt_Description", "kelvin"}},
         {{"K", 1, "kelvin"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        selectArea("Mass");
        selectArea("DC Voltage");
        ASSERT_EQ(box("UnitsBox")->text(), QStringLiteral("nV"));
        type("MeasAreaBox", c.area);
        type("txt_PrimaryUnits", c.primary);
        for (const auto& [name, text] : c.typed) {
            type(name, test::Local(text).c_str());
        }
        ui_.messages.clear();
        w_->mnu_Add_Click();
        EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
        EXPECT_TRUE(w_->UnitsDatabaseEdited);
        const std::vector<UnitRecord> stored = ReadAreaUnits(path_, c.area);
        ASSERT_EQ(stored.size(), c.stored.size());
        QStringList shown;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].units, c.stored[i].units);
            EXPECT_EQ(stored[i].multiplier, c.stored[i].multiplier); // exactly
            EXPECT_EQ(stored[i].description, c.stored[i].description);
            shown << QString::fromStdString(UnitsRevision::MultiplierText(c.stored[i].multiplier));
        }
        EXPECT_EQ(list(0)->currentItem()->text(), QString::fromUtf8(c.area));
        EXPECT_EQ(box("MeasAreaBox")->text(), QString::fromUtf8(c.area));
        EXPECT_EQ(box("txt_PrimaryUnits")->text(), QLatin1Char(' ') + QLatin1String(c.primary));
        EXPECT_EQ(column(1).size(), static_cast<int>(c.stored.size()));
        EXPECT_EQ(column(2), shown);
        EXPECT_EQ(list(1)->currentRow(), 0);
    }
    EXPECT_EQ(column(2).join(' '), QStringLiteral("1")); // the last area: its one unit
    selectArea("Surface Area");
    EXPECT_EQ(column(2), test::Local(QStringLiteral("0.00064516 1")).split(' '));
}

// A new area whose primary unit would get another multiplier than 1, or whose unit the database
// refuses, is not added: the message, and neither the area nor any of its units written.
TEST_F(UnitsEditorCommandsTest, ANewAreaRefusedIsNotWrittenAtAll) {
    RawDatabase(QString::fromStdString(path_))
        .exec(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON Units WHEN NEW.Units = "
                             "'bad' BEGIN SELECT RAISE(ABORT, 'bad unit'); END"));
    const std::string primaryAtOne =
        "The primary unit of a measurement area has the multiplier 1.\r\nEnter the unit of "
        "this multiplier in Units to add it with the area.";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> typed; // box, text (point decimals)
        const char* title;
        std::string text;
    };
    const Case cases[] = {
        {"the primary unit typed as the unit, with a multiplier",
         {{"UnitsBox", "m2"}, {"MultipliersBox", "0.5"}},
         "Units Multiplier",
         primaryAtOne},
        {"a multiplier typed for no unit",
         {{"MultipliersBox", "0.5"}},
         "Units Multiplier",
         primaryAtOne},
        {"a unit the database refuses", {{"UnitsBox", "bad"}}, "Units Database Error", "bad unit"},
    };
    const int areas = count(QStringLiteral("SELECT COUNT(*) FROM Areas"));
    const int units = count(QStringLiteral("SELECT COUNT(*) FROM Units"));
    for (const Case& c : cases) {
        selectArea("Mass");
        selectArea("DC Voltage");
        type("MeasAreaBox", "Surface Area");
        type("txt_PrimaryUnits", "m2");
        for (const auto& [name, text] : c.typed) {
            type(name, test::Local(text).c_str());
        }
        ui_.messages.clear();
        w_->mnu_Add_Click();
        ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui_.messages[0].title, c.title) << c.what;
        EXPECT_EQ(ui_.messages[0].text, c.text) << c.what;
        EXPECT_FALSE(AreaExists(path_, "Surface Area")) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Areas")), areas) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Units")), units) << c.what;
        EXPECT_FALSE(w_->UnitsDatabaseEdited) << c.what;
        EXPECT_FALSE(column(0).contains(QStringLiteral("Surface Area"))) << c.what;
    }
}

TEST_F(UnitsEditorCommandsTest, ARenameReachesEveryUnitOrNothingAtAll) {
    selectArea("Mass");
    const int units =
        count(QStringLiteral("SELECT COUNT(*) FROM Units WHERE [Measurement Area] = 'Mass'"));
    ASSERT_GT(units, 3);
    // A trigger that fails the units' update: both tables stay as they were.
    RawDatabase(QString::fromStdString(path_))
        .exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON Units BEGIN "
                             "SELECT RAISE(ABORT, 'units are locked'); END"));
    type("MeasAreaBox", "Weight");
    w_->mnu_Update_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "units are locked");
    EXPECT_EQ(ui_.messages[0].title, "Units Database Error");
    EXPECT_TRUE(AreaExists(path_, "Mass"));
    EXPECT_FALSE(AreaExists(path_, "Weight"));
    EXPECT_TRUE(column(0).contains(QStringLiteral("Mass")));
    EXPECT_FALSE(w_->UnitsDatabaseEdited);

    RawDatabase(QString::fromStdString(path_)).exec(QStringLiteral("DROP TRIGGER locked"));
    ui_.messages.clear();
    w_->mnu_Update_Click();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Units WHERE [Measurement Area] = 'Weight'")),
        units);
    EXPECT_EQ(list(0)->currentItem()->text(), QStringLiteral("Weight"));
    EXPECT_EQ(list(1)->count(), units);
}

TEST_F(UnitsEditorCommandsTest, DeleteUnitsAndAreas) {
    selectArea("Power"); // µW mW W ppm kW
    list(1)->setCurrentRow(2);
    w_->EditTarget = "Units";
    ui_.answer(msg::Yes);
    w_->mnu_Delete_Click();
    EXPECT_EQ(ui_.messages[0].text, "Are you sure you want to delete the selected Unit?");
    EXPECT_EQ(column(1), QStringList({QStringLiteral("µW"), "mW", "ppm", "kW"}));
    EXPECT_EQ(list(1)->currentRow(), 1); // row k selects k - 1
    EXPECT_EQ(list(4)->currentRow(), 1);
    list(1)->setCurrentRow(0);
    w_->EditTarget = "Units";
    ui_.answer(msg::Yes);
    w_->mnu_Delete_Click();
    EXPECT_EQ(list(1)->currentRow(), 0); // row 0 selects row 0
    EXPECT_EQ(column(1), QStringList({"mW", "ppm", "kW"}));

    // An area of one unit: Delete of its unit asks about the area; No changes nothing.
    type("MeasAreaBox", "Single");
    type("txt_PrimaryUnits", "s1");
    w_->mnu_Add_Click();
    ASSERT_EQ(column(1), QStringList({"s1"}));
    const QByteArray before = fileHash();
    w_->EditTarget = "Units";
    ui_.messages.clear();
    ui_.answer(msg::No);
    w_->mnu_Delete_Click();
    EXPECT_EQ(ui_.messages[0].text, "Are you sure you want to delete the Measurement Area Single?");
    EXPECT_EQ(ui_.messages[0].style, msg::YesNo + msg::Question);
    EXPECT_EQ(fileHash(), before);
    ui_.answer(msg::Yes);
    w_->EditTarget = "Units";
    w_->mnu_Delete_Click();
    EXPECT_FALSE(AreaExists(path_, "Single"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Units WHERE Units = 's1'")), 0);
    EXPECT_FALSE(column(0).contains(QStringLiteral("Single")));
    EXPECT_EQ(list(0)->currentRow(), 0);

    // Deleting every area leaves the area list empty.
    while (list(0)->count() > 0) {
        w_->EditTarget = "Area";
        ui_.answer(msg::Yes);
        w_->mnu_Delete_Click();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Areas")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Units")), 0);
    EXPECT_EQ(list(0)->currentRow(), -1);
}

// The units the analysis holds (mode V, tolerances in mV of DC Voltage; the MTE in the mV an open
// tolerance offset worksheet shows, not yet taken) are kept from every change that would change
// its figures: Delete, a new name, a new multiplier of such a unit, Delete or a new name of the
// area are refused before anything is asked or written, with a message saying what the analysis
// gives in them. A group or description, another unit, another area change as before.
TEST_F(UnitsEditorCommandsTest, UnitsAndAreasInUseAreKeptFromChangesOfTheirFigures) {
    AnalysisState& s = state();
    s.MeasurementArea = "DC Voltage";
    s.ModeUnits = "V";
    s.SUOffsetUnits = "mV";
    s.MTEOffsetUnits = "V";
    QWidget worksheet; // the open worksheet's lists, as the editor reads them
    worksheet.setObjectName(QStringLiteral("OffsetCalc"));
    const std::pair<const char*, const char*> lists[] = {{"MeasAreaBox", "DC Voltage"},
                                                         {"ModeUnitsBox", "V"},
                                                         {"SUOffsetUnitsBox", "mV"},
                                                         {"MTEOffsetUnitsBox", "kV"}};
    for (const auto& [name, text] : lists) {
        auto* list = new QComboBox(&worksheet);
        list->setObjectName(QLatin1String(name));
        list->addItem(QString::fromUtf8(text));
    }
    worksheet.show();

    const auto selectUnit = [&](const char* unit) {
        selectArea("Mass"); // a pending edit of a refused command dropped
        selectArea("DC Voltage");
        list(1)->setCurrentRow(column(1).indexOf(QString::fromUtf8(unit)));
        box("UnitsBox")->setFocus();
        w_->EditTarget = "Units";
    };
    struct Case {
        const char* what;
        std::function<void()> command;
        const char* title;
        std::string text; // its first line
    };
    const Case cases[] = {
        {"mV deleted",
         [&] {
             selectUnit("mV");
             w_->mnu_Delete_Click();
         },
         kUnitInUseTitle,
         "The unit mV cannot be deleted: the analysis gives the subject parameter tolerances "
         "in it."},
        {"V renamed",
         [&] {
             selectUnit("V");
             type("UnitsBox", "Volt");
             w_->mnu_Update_Click();
         },
         kUnitInUseTitle,
         "The unit V cannot be renamed: the analysis gives the nominal value and the measuring "
         "parameter's limits and uncertainty in it."},
        {"kV given another multiplier (the worksheet's MTE units)",
         [&] {
             selectUnit("kV");
             type("MultipliersBox", "1001");
             w_->mnu_Update_Click();
         },
         kUnitInUseTitle,
         "The unit kV cannot be given another multiplier: the analysis gives the measuring "
         "parameter's limits and uncertainty in it."},
        {"area deleted",
         [&] {
             selectArea("DC Voltage");
             w_->EditTarget = "Area";
             w_->mnu_Delete_Click();
         },
         kAreaInUseTitle,
         "The measurement area DC Voltage cannot be deleted: the analysis gives the nominal "
         "value, the subject parameter tolerances and the measuring parameter's limits and "
         "uncertainty in its units."},
        {"area renamed",
         [&] {
             selectArea("DC Voltage");
             type("MeasAreaBox", "DC Volts");
             w_->mnu_Update_Click();
         },
         kAreaInUseTitle,
         "The measurement area DC Voltage cannot be renamed: the analysis gives the nominal "
         "value, the subject parameter tolerances and the measuring parameter's limits and "
         "uncertainty in its units."},
    };
    const QByteArray before = fileHash();
    for (const Case& c : cases) {
        ui_.messages.clear();
        ui_.answer(msg::Yes);
        c.command();
        ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui_.messages[0].title, c.title) << c.what;
        EXPECT_EQ(ui_.messages[0].style, msg::Exclamation) << c.what;
        const bool area = c.title == std::string(kAreaInUseTitle);
        EXPECT_EQ(ui_.messages[0].text,
                  c.text + "\r\n" +
                      (area ? "Choose another measurement area for the analysis in the Tolerance "
                              "Limits worksheet first."
                            : "Choose other units for the analysis in the Tolerance Limits "
                              "worksheet first."))
            << c.what;
        EXPECT_FALSE(w_->UnitsDatabaseEdited) << c.what;
        EXPECT_EQ(fileHash(), before) << c.what;
    }

    // What changes no figure goes on: a description of a unit in use, a unit nobody uses.
    selectUnit("mV");
    type("txt_Description", "thousandth of a volt");
    ui_.messages.clear();
    w_->mnu_Update_Click();
    EXPECT_TRUE(ui_.messages.empty()) << (ui_.messages.empty() ? "" : ui_.messages[0].text);
    const QStringList described = unitRows(path_);
    EXPECT_TRUE(described.contains(QStringLiteral("DC Voltage/mV/thousandth of a volt")));
    selectUnit("µV");
    ui_.answer(msg::Yes);
    w_->mnu_Delete_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Confirm Action");
    EXPECT_FALSE(column(1).contains(QStringLiteral("µV")));

    // Once the worksheet is closed and the analysis holds other units, kV and mV may go.
    worksheet.hide();
    s.SUOffsetUnits = "V";
    for (const char* unit : {"kV", "mV"}) {
        selectUnit(unit);
        ui_.answer(msg::Yes);
        w_->mnu_Delete_Click();
        EXPECT_FALSE(column(1).contains(QString::fromUtf8(unit))) << unit;
    }
}

TEST_F(UnitsEditorCommandsTest, DatabaseFileNames) {
    const std::pair<const char*, const char*> names[] = {
        {"/d/x", "/d/x.db"},      {"/d/x.txt", "/d/x.db"}, {"/d/x.DB", "/d/x.DB"},
        {" /d/x.db ", "/d/x.db"}, {"/d.v/x", "/d.v/x.db"}, {"", ""}};
    for (const auto& [chosen, name] : names) {
        EXPECT_EQ(UnitsDatabaseFileName(chosen), name) << chosen;
    }
}

TEST_F(UnitsEditorCommandsTest, NewDatabase) {
    // An existing file: refused, the old path kept, the window unchanged.
    const QString existing = env_.root() + QStringLiteral("/old.db");
    QFile(existing).open(QIODevice::WriteOnly);
    const QStringList areas = column(0);
    ui_.answer(msg::Ok);
    ui_.chooseFile(existing.toStdString());
    w_->mnu_NewDatabase_Click();
    EXPECT_EQ(ui_.titles(), (std::vector<std::string>{"Close Database?", ""}));
    EXPECT_EQ(
        ui_.messages[0].text,
        "Creating a new database will close the current database.\r\nDo you want to continue?");
    EXPECT_EQ(ui_.messages[1].text, "Could not create database");
    EXPECT_EQ(ui_.fileDialogs[0].title, "Create Units Database");
    EXPECT_EQ(ui_.fileDialogs[0].filter, "Units Database (*.db)|*.db");
    EXPECT_TRUE(ui_.fileDialogs[0].save);
    EXPECT_EQ(state().UnitsDatabasePath, path_);
    EXPECT_TRUE(state().OperationFailed);
    EXPECT_EQ(column(0), areas);

    const std::string created = (env_.root() + QStringLiteral("/lab.db")).toStdString();
    ui_.answer(msg::Ok);
    ui_.chooseFile((env_.root() + QStringLiteral("/lab.txt")).toStdString());
    w_->mnu_NewDatabase_Click();
    EXPECT_EQ(state().UnitsDatabasePath, created);
    EXPECT_TRUE(state().UnitsDatabaseOpen);
    EXPECT_TRUE(column(0).isEmpty());
    EXPECT_TRUE(column(1).isEmpty());
    EXPECT_TRUE(box("MeasAreaBox")->text().isEmpty());
    EXPECT_TRUE(OpenUnitsDatabase(created));
    EXPECT_EQ(IniFile(SettingsFilePath()).value("Units Database", "Database Name", 256), created);
    EXPECT_TRUE(get<QAction>("mnu_Edit")->isVisible());

    // The next load goes back to [Home Location] "Units Database".
    IniFile(SettingsFilePath()).writeString("Home Location", "Units Database", path_);
    w_->mnu_Return_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    EXPECT_EQ(state().UnitsDatabasePath, path_);
    EXPECT_EQ(column(0), areas);
}

TEST_F(UnitsEditorCommandsTest, OpenAFileThatIsNotAUnitsDatabase) {
    const QString text = env_.root() + QStringLiteral("/notes.db");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("notes\r\n");
    f.close();
    const QStringList areas = column(0);
    ui_.chooseFile(text.toStdString());
    w_->mnu_OpenDatabase_Click();
    EXPECT_EQ(ui_.titles(), std::vector<std::string>{"Failure Opening Database"});
    EXPECT_FALSE(get<QAction>("mnu_Edit")->isVisible());
    EXPECT_FALSE(state().UnitsDatabaseOpen);
    EXPECT_EQ(state().UnitsDatabasePath, path_);
    EXPECT_EQ(column(0), areas);

    // A units database: its areas, the analysis's area selected, editing back on.
    const std::string other =
        test::buildDatabase(env_.root() + QStringLiteral("/o.db"), test::sampleUnits());
    state().MeasurementArea = "Resistance";
    ui_.chooseFile(other);
    w_->mnu_OpenDatabase_Click();
    EXPECT_EQ(column(0), QStringList({"DC Voltage", "Resistance"}));
    EXPECT_EQ(list(0)->currentRow(), 1);
    EXPECT_EQ(column(1), QStringList({QStringLiteral("mΩ"), QStringLiteral("Ω"), "ppm",
                                      QStringLiteral("MΩ")}));
    EXPECT_TRUE(get<QAction>("mnu_Edit")->isVisible());
    EXPECT_TRUE(state().UnitsDatabaseOpen);
}

TEST_F(UnitsEditorCommandsTest, SaveAsAndClose) {
    const QByteArray before = fileHash();
    const std::string bare = path_.substr(0, path_.size() - 3); // ".../seed"
    for (const std::string& self : {path_, bare}) {
        ui_.chooseFile(self);
        w_->mnu_SaveDatabase_Click();
        EXPECT_EQ(state().UnitsDatabasePath, path_);
        EXPECT_EQ(fileHash(), before);
    }
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(ui_.fileDialogs[0].title, "Save the Database As...");
    EXPECT_EQ(ui_.fileDialogs[0].initialName, path_);

    // Another existing file that the added ".db" names: asked first.
    const std::string other = test::buildDatabase(env_.root() + QStringLiteral("/other.db"), {});
    ui_.chooseFile(other.substr(0, other.size() - 3));
    ui_.answer(msg::No);
    w_->mnu_SaveDatabase_Click();
    EXPECT_EQ(ui_.messages[0].text, other + " already exists.\r\nDo you want to replace it?");
    EXPECT_TRUE(ReadAreaNames(other).empty());
    EXPECT_EQ(state().UnitsDatabasePath, path_);
    ui_.chooseFile(other.substr(0, other.size() - 3));
    ui_.answer(msg::Yes);
    w_->mnu_SaveDatabase_Click();
    EXPECT_EQ(state().UnitsDatabasePath, other);
    EXPECT_EQ(ReadAreaNames(other), ReadAreaNames(path_));

    w_->mnu_CloseDatabase_Click();
    EXPECT_TRUE(state().UnitsDatabasePath.empty());
    EXPECT_FALSE(state().UnitsDatabaseOpen);
    EXPECT_TRUE(column(0).isEmpty());
    EXPECT_FALSE(get<QAction>("mnu_Edit")->isVisible());
    w_->mnu_CloseDatabase_Click(); // again: only clears
    EXPECT_TRUE(column(0).isEmpty());
    // Save As with nothing open copies nothing.
    ui_.chooseFile((env_.root() + QStringLiteral("/copy.db")).toStdString());
    w_->mnu_SaveDatabase_Click();
    EXPECT_FALSE(QFile::exists(env_.root() + QStringLiteral("/copy.db")));
    // New with nothing open: no question.
    ui_.messages.clear();
    ui_.chooseFile((env_.root() + QStringLiteral("/fresh")).toStdString());
    w_->mnu_NewDatabase_Click();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(QFile::exists(env_.root() + QStringLiteral("/fresh.db")));
}

// Save Database As while another program holds a write transaction open on the current
// database, with changes it has not committed (some already on disk in the rollback journal
// mode). Either the copy is the committed database, whole, and becomes current, or the user is
// told the database is in use and nothing changes; never a copy taken from under the writer.
TEST_F(UnitsEditorCommandsTest,
       SaveAsWhileAnotherProgramWritesCopiesTheCommittedDatabaseOrNothing) {
    const QString folder = env_.root();
    const QStringList committed = unitRows(path_);
    ASSERT_GT(committed.size(), 100);
    struct Case {
        const char* what;
        const char* journalMode;
        const char* target;
        bool copied; // else "in use"
    };
    const Case cases[] = {
        // The writer holds the file locked: a reader waits a moment, then gives up.
        {"rollback journal", "DELETE", "/kept.db", false},
        // Readers see the last commit while the writer writes on.
        {"write-ahead log", "WAL", "/copy.db", true},
    };
    for (const Case& c : cases) {
        const QString target = folder + QLatin1String(c.target);
        if (!c.copied) {
            QFile kept(target); // a file of that name stays as it is
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
            kept.write("kept");
        }
        ui_.messages.clear();
        {
            RawDatabase writer(QString::fromStdString(path_));
            writer.exec(QStringLiteral("PRAGMA journal_mode=") + QLatin1String(c.journalMode));
            writer.exec(QStringLiteral("PRAGMA cache_size=2")); // changes spill to the file
            writer.exec(QLatin1String(c.copied ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE"));
            writer.exec(QStringLiteral("UPDATE [Units] SET [Description] = "
                                       "'uncommitted ' || [Units Index]"));
            writer.exec(QStringLiteral("DELETE FROM [Units] WHERE [Units Index] % 3 = 0"));

            ui_.chooseFile(target.toStdString());
            w_->mnu_SaveDatabase_Click();
            writer.exec(QStringLiteral("ROLLBACK"));
        }
        if (c.copied) {
            EXPECT_TRUE(ui_.messages.empty()) << c.what;
            EXPECT_EQ(state().UnitsDatabasePath, target.toStdString()) << c.what;
            EXPECT_EQ(CheckUnitsDatabase(target.toStdString(), UnitsCheck::Full),
                      UnitsDatabaseState::Usable)
                << c.what;
            EXPECT_EQ(unitRows(target.toStdString()), committed) << c.what;
        } else {
            ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui_.messages[0].text,
                      path_ +
                          "\r\nis in use by another program. Please try again when that program "
                          "has finished with it.")
                << c.what;
            EXPECT_EQ(ui_.messages[0].title, "Units Database Error") << c.what;
            EXPECT_EQ(state().UnitsDatabasePath, path_) << c.what;
            QFile kept(target);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("kept")) << c.what;
        }
        // No temporary file or half copy is left.
        EXPECT_TRUE(
            QDir(folder).entryList({QStringLiteral(".vx.*")}, QDir::Files | QDir::Hidden).isEmpty())
            << c.what;
        EXPECT_EQ(unitRows(path_), committed) << c.what;
        EXPECT_EQ(CheckUnitsDatabase(path_, UnitsCheck::Full), UnitsDatabaseState::Usable)
            << c.what;
        state().UnitsDatabasePath = path_;
    }
}

// ------------------------------------------------------------------ a busy database, as under a
// window manager

// Another program holds a write open on the database (its changes spilled to disk) while the
// editor is open. The messages take the editor's activation, as under a window manager, and
// closing one gives the focus back to the list that had it.
class UnitsEditorBusyTest : public UnitsEditorCommandsTest {
protected:
    void SetUp() override {
        UnitsEditorCommandsTest::SetUp();
        writer_.emplace(QString::fromStdString(path_));
        writer_->exec(QStringLiteral("PRAGMA cache_size=2")); // its changes spill to the file
        writer_->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        writer_->exec(QStringLiteral("UPDATE [Units] SET [Description] = 'uncommitted'"));
        writer_->exec(QStringLiteral("DELETE FROM [Areas] WHERE [Area Index] % 2 = 0"));
    }
    void TearDown() override {
        letGo();
        UnitsEditorCommandsTest::TearDown();
    }
    // The other program ends its write without committing it.
    void letGo() {
        if (writer_) {
            writer_->exec(QStringLiteral("ROLLBACK"));
            writer_.reset();
        }
    }
    // The messages one action gave, with the window active again afterwards and everything
    // the action left queued run (a re-read the focus coming back would start).
    std::vector<std::string> messagesOf(const std::function<void()>& action) {
        modal_.messages.clear();
        action();
        test::BackTo(w_);
        EXPECT_TRUE(test::RunQueuedEvents());
        test::BackTo(w_);
        std::vector<std::string> texts;
        for (const auto& m : modal_.messages) {
            texts.push_back(m.title + ": " + m.text);
        }
        return texts;
    }
    // Another control takes the focus, as Tab gives it.
    void leaveTheLists() { box("MeasAreaBox")->setFocus(Qt::TabFocusReason); }
    void clickRow(QListWidget* l, int row) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }

    std::optional<RawDatabase> writer_;
    test::ModalMessageUi modal_;
};

// Each action that reads the database tells once that it is in use: the focus the message
// gives back to the list reads nothing again. Between the messages the window is usable and
// shows what it last read, and it closes as it always does.
TEST_F(UnitsEditorBusyTest, EachActionSaysOnceThatTheDatabaseIsInUseAndTheWindowStaysUsable) {
    const std::string inUse = "Units Database Error: " + path_ +
                              "\r\nis in use by another program. Please try again when that "
                              "program has finished with it.";
    const std::vector<std::string> once = {inUse};
    QListWidget* areas = list(0);
    const QStringList shownAreas = column(0);
    const QString target = env_.root() + QStringLiteral("/copy.db");
    struct Case {
        const char* what;
        std::function<void()> action;
    };
    const Case cases[] = {
        {"the area list focused by Tab",
         [&] {
             leaveTheLists();
             areas->setFocus(Qt::TabFocusReason);
         }},
        {"the area list focused again",
         [&] {
             leaveTheLists();
             areas->setFocus(Qt::TabFocusReason);
         }},
        {"a click on the area shown",
         [&] {
             leaveTheLists();
             clickRow(areas, areas->currentRow());
         }},
        {"a click on a unit",
         [&] {
             leaveTheLists();
             clickRow(list(1), 0);
         }},
        {"a click on another area",
         [&] {
             leaveTheLists();
             clickRow(areas, areas->currentRow() + 1);
         }},
        {"Down in the area list", [&] { QTest::keyClick(areas, Qt::Key_Down); }},
        {"Save Database As from the menu, the area list focused",
         [&] {
             areas->setFocus(Qt::TabFocusReason);
             test::BackTo(w_);
             modal_.messages.clear();
             modal_.chooseFile(target.toStdString());
             test::PressKeyInFront(Qt::Key_D);
             test::PressKeyInFront(Qt::Key_A, Qt::NoModifier);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messagesOf(c.action), once) << c.what;
        ASSERT_FALSE(w_.isNull()) << c.what;
        EXPECT_EQ(column(0), shownAreas) << c.what;
    }
    EXPECT_EQ(modal_.fileDialogs.size(), 1u);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(state().UnitsDatabasePath, path_);

    // The window closes with its close box while the other program still writes.
    modal_.messages.clear();
    w_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w_.isNull());
    EXPECT_TRUE(modal_.messages.empty());
}

// A click on another area while the other program holds the database: its one message, and the
// clicked area shown without units (the area box naming it, the unit boxes and the primary unit
// emptied), never with the unit of the area shown before. A click on it again reads it again:
// once the other program has let go, its units come. At every step the highlighted area, the
// area box, the lists and the unit boxes show one area.
TEST_F(UnitsEditorBusyTest, AnAreaWhoseUnitsCouldNotBeReadIsReadAgainByTheNextClickOnIt) {
    const std::string inUse = "Units Database Error: " + path_ +
                              "\r\nis in use by another program. Please try again when that "
                              "program has finished with it.";
    QListWidget* areas = list(0);
    const int other = areas->currentRow() + 1;
    ASSERT_LT(other, areas->count());
    const QString area = areas->item(other)->text();
    // What the editor shows, and where it shows two areas at once.
    const auto disagreement = [&]() -> std::string {
        const QList<QListWidgetItem*> selected = areas->selectedItems();
        if (selected.size() != 1 || selected[0] != areas->currentItem() ||
            box("MeasAreaBox")->text() != selected[0]->text()) {
            return "the highlighted area is not the one the area box names";
        }
        for (int i = 2; i <= 4; ++i) {
            if (list(i)->count() != list(1)->count()) {
                return "the unit lists are not in step";
            }
        }
        const QString units[] = {box("UnitsBox")->text(), box("MultipliersBox")->text(),
                                 box("txt_UnitsGroup")->text(), box("txt_Description")->text()};
        if (list(1)->count() == 0) {
            for (const QString& t : units) {
                if (!t.isEmpty()) {
                    return "a unit box shows " + t.toStdString() + " with no units listed";
                }
            }
            return box("txt_PrimaryUnits")->text().isEmpty() ? "" : "a primary unit with no units";
        }
        for (int i = 1; i <= 4; ++i) {
            const QListWidgetItem* row = list(i)->currentItem();
            if (!row || row->text() != units[i - 1]) {
                return "the unit boxes do not show the unit selected";
            }
        }
        return "";
    };
    // The units of the area, as the other program's committed database holds them.
    const auto unitsOfArea = [&] {
        QStringList names;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "units-of-area");
        db.setDatabaseName(QString::fromStdString(path_));
        EXPECT_TRUE(db.open());
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT [Units] FROM [Units] WHERE [Measurement Area] = ?"));
            q.addBindValue(area);
            EXPECT_TRUE(q.exec());
            while (q.next()) {
                names << q.value(0).toString();
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("units-of-area"));
        return names;
    };
    const auto sorted = [](QStringList l) {
        l.sort();
        return l.join(QStringLiteral(", ")).toStdString();
    };
    const auto clickArea = [&] {
        leaveTheLists();
        clickRow(areas, other);
    };

    EXPECT_EQ(messagesOf(clickArea), std::vector<std::string>{inUse});
    EXPECT_EQ(areas->currentRow(), other);
    EXPECT_TRUE(column(1).isEmpty());
    EXPECT_EQ(disagreement(), "");
    // Still held: the click on it reads it again, and says so once again.
    EXPECT_EQ(messagesOf(clickArea), std::vector<std::string>{inUse});
    EXPECT_TRUE(column(1).isEmpty());
    EXPECT_EQ(disagreement(), "");

    letGo();
    const QStringList units = unitsOfArea();
    ASSERT_FALSE(units.isEmpty());
    const std::string listed = sorted(units);
    EXPECT_EQ(messagesOf(clickArea), std::vector<std::string>{});
    EXPECT_EQ(sorted(column(1)), listed);
    EXPECT_EQ(disagreement(), "");
    EXPECT_EQ(box("UnitsBox")->text().toStdString(), column(1).value(0).toStdString());
}

} // namespace
} // namespace vx
