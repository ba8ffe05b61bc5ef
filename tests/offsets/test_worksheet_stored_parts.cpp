// The tolerance offset worksheet opened again over parts it did not type itself: an SU fixed part
// the main window derived from a typed limit (the nominal less the limit, whose binary remainder
// lies far below the limit's decimals), and a % of reading part read back from an analysis file.
// Opened, OK'd and opened again, saved and opened, under each sidedness: every box shows a figure
// with the digits it is made of, and a % of reading as it was typed.
#include "OffsetWindowTest.h"

#include "files/core/AnalysisFile.h"
#include "units/plain/UnitsConversion.h"

#include "EventQueue.h"
#include "LocalNumber.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <regex>
#include <string>

namespace vx {
namespace {

using test::Local;

// A box's text that shows more than its figure's digits: after the first significant digit, a run
// of six 9s, or of six 0s that a digit other than 0 ends (the binary remainder of a subtraction:
// 0.000999999999999446, -0.001049999999999450), or more significant digits than any figure of
// these analyses is typed or derived with (a bias uncertainty shown with the decimals of such a
// remainder: 0.000535724129770544).
bool ShowsARemainder(const QString& text) {
    std::string digits;
    bool significant = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            significant = significant || c != QLatin1Char('0');
            if (significant) {
                digits += char(c.toLatin1());
            }
        } else if (c == QLatin1Char(' ')) {
            break; // the units follow
        }
    }
    static const std::regex remainder("9{6,}|0{6,}[1-9]");
    const size_t lastDigit = digits.find_last_not_of('0');
    return std::regex_search(digits, remainder) ||
           (lastDigit != std::string::npos && lastDigit + 1 > 12);
}

TEST(StoredParts, ARemainderIsToldFromAFigure) {
    for (const char* text : {"0.000999999999999446", "-0.001049999999999450 V",
                             "0.000535724129770544", "20.0010000000001"}) {
        EXPECT_TRUE(ShowsARemainder(QString::fromLatin1(text))) << text;
    }
    for (const char* text : {"0.001", "0.0000001007 V", "1,000,000", "10.000033", "0.00100000"}) {
        EXPECT_FALSE(ShowsARemainder(QString::fromLatin1(text))) << text;
    }
}

// One tolerance typed as limits in the main window: its sidedness, nominal, limits, and the SU
// offset units.
struct TypedLimits {
    int sidedness; // opt_Tolerance's index
    double nominal;
    const char* upper; // upper limit, or none
    const char* lower; // lower limit, or none
    const char* units;
    const char* part = nullptr; // the upper fixed part shown, where not 0.001 V / 1 mV
};

class StoredPartsTest : public test::OffsetWindowTest {
protected:
    // Every box of the worksheet, each sidedness chosen in turn (then the one it had back).
    void expectDigitsOnly(const std::string& when) {
        SCOPED_TRACE(when);
        int shown = 0;
        while (shown < 2 && !o->opt_Tolerance[shown]->isChecked()) {
            ++shown;
        }
        for (const int side : {0, 1, 2, shown}) {
            o->opt_Tolerance[side]->click();
            for (const QLineEdit* box : o->findChildren<QLineEdit*>()) {
                EXPECT_FALSE(ShowsARemainder(box->text()))
                    << box->objectName().toStdString() << " shows \"" << box->text().toStdString()
                    << "\" (sidedness " << side << ")";
            }
        }
    }
    void typeLimits(const TypedLimits& t) {
        AnalysisState& s = state();
        s.SUMode = t.nominal;
        s.SUOffsetUnits = t.units;
        const std::string units = t.units;
        s.SUOffsetScale = units == "mV" ? 1000 : units == "ppm" ? 1e6 / std::fabs(t.nominal) : 1;
        s.SUUnitsExponent = units == "mV" ? 3 : units == "ppm" ? PpmUnitsExponent(t.nominal) : 0;
        activateMain();
        QRadioButton* options[] = {w->TwoSideOption, w->SingleUpperOption, w->SingleLowerOption};
        options[t.sidedness]->click();
        test::RunQueuedEvents();
        for (auto [box, limit] :
             {std::pair{w->UpperLimitBox, t.upper}, {w->LowerLimitBox, t.lower}}) {
            if (limit) {
                typeIn(box, limit);
                w->ParameterIDBox->setFocus(Qt::TabFocusReason);
                test::RunQueuedEvents();
            }
        }
    }
    void ok() {
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        test::RunQueuedEvents();
    }
};

TEST_F(StoredPartsTest, NoBoxShowsTheRemainderOfTheLimitLessTheNominal) {
    const TypedLimits cases[] = {
        {0, 10, "10.001", "9.999", "V"},
        {0, 10, "10.001", "9.999", "mV"}, // the part in mV: 0.999999999999446
        {1, 20, "20.001", nullptr, "V"},
        {2, 20, nullptr, "19.999", "V"},
        // In ppm of 2 V: 1.500000247 V is 750,000.1235 ppm, four decimals where the limits' nine
        // less the power of ten of 5E5 ppm per V (5.7, rounded to 6) count three.
        {0, 2, "3.500000247", "0.499999753", "ppm", "750000.1235"},
    };
    for (const TypedLimits& t : cases) {
        SCOPED_TRACE(std::to_string(t.sidedness) + " " + t.units);
        SetUp();
        typeLimits(t);
        openFromMain();
        ASSERT_NE(o, nullptr);
        // % of reading parts on each side the tolerance has, the MTE 0.05 + 0.0005 %.
        type(o->SUUpperPctBox, "0.0005");
        if (t.sidedness == 0) {
            type(o->SULowerPctBox, "0.0005");
        }
        type(o->MTEFixedBox, "0.05");
        type(o->MTEPctBox, "0.0005");
        expectDigitsOnly("typed");
        ok();
        openFromMain();
        expectDigitsOnly("opened again");
        ok();
        const std::string file =
            QDir(env.root()).filePath(QStringLiteral("parts.qvz")).toStdString();
        SaveAnalysisFile(state(), file);
        ASSERT_FALSE(state().OperationFailed);
        OpenAnalysisFile(state(), file);
        ASSERT_FALSE(state().OperationFailed);
        openFromMain();
        expectDigitsOnly("saved and opened");
        // The fixed part shows the figure its digits make (in its units: 0.001 V, 1 mV); the
        // analysis keeps the figure it holds, so an OK with nothing typed stores nothing new.
        const std::string part = t.part ? t.part : std::string(t.units) == "mV" ? "1" : "0.001";
        EXPECT_EQ(o->SUUpperFixedBox->text().toStdString(), Local(part));
        const AnalysisState before = state();
        ok();
        EXPECT_EQ(state().SUUpperFixedOffset, before.SUUpperFixedOffset);
        EXPECT_EQ(state().SULowerFixedOffset, before.SULowerFixedOffset);
        EXPECT_EQ(state().SUUpperOffset, before.SUUpperOffset);
        EXPECT_EQ(state().SULowerOffset, before.SULowerOffset);
        TearDown();
    }
}

// A % of reading typed in the worksheet (0.3 + p % of 100, symmetric), saved and opened in a
// program whose masks are a new analysis's ("##0", which shows 0.5 as 1): every sidedness shows
// it as typed, the trailing zero of 0.50 too.
TEST_F(StoredPartsTest, APercentOfReadingOpensAsTypedUnderEverySidedness) {
    for (const char* pct : {"0.5", "0.05", "0.031", "0.0005", "0.50"}) {
        SCOPED_TRACE(pct);
        SetUp();
        state().SUMode = 100;
        openFromMain();
        ASSERT_NE(o, nullptr);
        o->chk_Symmetric->setChecked(true);
        type(o->SUUpperFixedBox, "0.3");
        type(o->SUUpperPctBox, pct);
        ok();
        const std::string file = QDir(env.root()).filePath(QStringLiteral("pct.qvz")).toStdString();
        SaveAnalysisFile(state(), file);
        state().SUUpperPctFormat = state().SULowerPctFormat = AnalysisState{}.SUUpperPctFormat;
        OpenAnalysisFile(state(), file);
        ASSERT_FALSE(state().OperationFailed);
        openFromMain();
        for (const int side : {0, 1, 2, 0}) {
            o->opt_Tolerance[side]->click();
            EXPECT_EQ(o->SUUpperPctBox->text().toStdString(), Local(pct)) << side;
            if (side == 0) {
                EXPECT_EQ(o->SULowerPctBox->text().toStdString(), Local(pct));
            }
        }
        TearDown();
    }
}

} // namespace
} // namespace vx
