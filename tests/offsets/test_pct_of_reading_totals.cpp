// Tolerances and error limits built from a fixed part and a % of reading show exactly the decimals
// of their exact sum, no fewer and no zero the sum does not need: in the worksheet in both
// displays, in the main window after OK (limits, offsets, the MTE total), on the printed summary
// and in the data summary. The parts are typed with 0 to 4 decimals each at nominals 1, 10, 250,
// 260 and 1,000,010; the expected texts are worked out in the test with whole numbers (the sum
// of the fixed part and pct / 100 x nominal as an exact decimal fraction), never with the
// program's arithmetic or formatter.
#include "OffsetWindowTest.h"

#include "reports/core/SummaryFile.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <cstdint>
#include <string>

namespace vx {
namespace {

using test::Local;
using test::OffsetWindowTest;

std::string str(const QString& text) {
    return text.toStdString();
}

// An exact decimal: mantissa x 10^-decimals.
struct Exact {
    std::int64_t mantissa = 0;
    int decimals = 0;
};

std::int64_t Power10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

// Trailing zeros dropped: the decimals the figure truly has.
Exact Trimmed(Exact x) {
    while (x.decimals > 0 && x.mantissa % 10 == 0) {
        x.mantissa /= 10;
        --x.decimals;
    }
    return x;
}

// a + b written with the most decimals of the two.
Exact Plus(Exact a, Exact b) {
    const int d = std::max(a.decimals, b.decimals);
    return {a.mantissa * Power10(d - a.decimals) + b.mantissa * Power10(d - b.decimals), d};
}

// x moved into units 10^shift times smaller (a V figure in mV: shift 3), shown with no fewer than
// 0 decimals.
Exact InSmallerUnits(Exact x, int shift) {
    if (x.decimals >= shift) {
        return {x.mantissa, x.decimals - shift};
    }
    return {x.mantissa * Power10(shift - x.decimals), 0};
}

// The point text with grouping commas (the worksheet's offset boxes group none), as a point desktop
// shows it (Local turns it into the run's separators); negative with a leading minus.
std::string Text(Exact x, bool negative = false, bool grouped = true) {
    const std::int64_t whole = x.mantissa / Power10(x.decimals);
    std::string digits = std::to_string(whole);
    for (int i = static_cast<int>(digits.size()) - 3; grouped && i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    std::string t = (negative ? "-" : "") + digits;
    if (x.decimals > 0) {
        std::string fraction = std::to_string(x.mantissa % Power10(x.decimals));
        fraction.insert(0, static_cast<std::size_t>(x.decimals) - fraction.size(), '0');
        t += "." + fraction;
    }
    return Local(t);
}

// A typed text of d decimals whose last digit is not 0.
struct Typed {
    const char* text;
    Exact value;
};
const Typed kFixed[] = {
    {"2", {2, 0}}, {"0.5", {5, 1}}, {"0.25", {25, 2}}, {"0.125", {125, 3}}, {"0.0625", {625, 4}}};
const Typed kPct[] = {
    {"1", {1, 0}}, {"0.2", {2, 1}}, {"0.05", {5, 2}}, {"0.025", {25, 3}}, {"0.0235", {235, 4}}};
// The same figures typed with a zero more: the % part's amount needs no more decimals for it.
const char* const kPctWithZero[] = {"1.0", "0.20", "0.050", "0.0250", "0.02350"};
const std::int64_t kNominals[] = {1, 10, 250, 260, 1000010};

class PctOfReadingTotalsTest : public OffsetWindowTest {
protected:
    // The value a label of the data summary has.
    static std::string SummaryValue(const std::string& summary, const std::string& label,
                                    std::size_t from = 0) {
        const std::size_t at = summary.find(label + "\t", from);
        if (at == std::string::npos) {
            return "(none)";
        }
        const std::size_t start = at + label.size() + 1;
        return summary.substr(start, summary.find('\r', start) - start);
    }
};

// SU parts typed in mV of a nominal in V (the worksheet's two displays differ by three decimals),
// the MTE's in V; symmetric two-sided limits. Every pair of decimals (fixed 0 to 4, % 0 to 4) at
// every nominal; then the next nominal typed in the main window (each side and the MTE total
// built again from their parts), and other MTE parts typed there.
TEST_F(PctOfReadingTotalsTest, TotalsShowTheDecimalsOfTheirExactSum) {
    for (int n = 0; n < 5; ++n) {
        const std::int64_t nominal = kNominals[n];
        const std::int64_t next = kNominals[(n + 1) % 5];
        for (int f = 0; f < 5; ++f) {
            const Typed& fixed = kFixed[f];
            for (int p = 0; p < 5; ++p) {
                const Typed& pct = kPct[p];
                SCOPED_TRACE(::testing::Message()
                             << fixed.text << " + " << pct.text << " % of " << nominal);
                SetUp();
                AnalysisState& s = state();
                s.SUMode = static_cast<double>(nominal);
                s.MTENominal = s.SUMode;
                s.SymmetricTolerances = true;
                openFromMain();
                ASSERT_NE(o, nullptr);
                o->SUOffsetUnitsBox->setFocus(Qt::TabFocusReason);
                o->SUOffsetUnitsBox->setCurrentIndex(o->SUOffsetUnitsBox->findText("mV"));
                leave();
                test::RunQueuedEvents();
                o->chk_Symmetric->setChecked(true);
                type(o->SUUpperFixedBox, fixed.text);
                type(o->SUUpperPctBox, pct.text);
                type(o->MTEFixedBox, fixed.text);
                type(o->MTEPctBox, pct.text);

                // The exact sums: pct / 100 x nominal is pct's mantissa x nominal at d + 2.
                const Exact amount =
                    Trimmed({pct.value.mantissa * nominal, pct.value.decimals + 2});
                const Exact suVolts = Plus(InSmallerUnits(fixed.value, -3), amount);
                const Exact suMillivolts = Plus(fixed.value, InSmallerUnits(amount, 3));
                const Exact mte = Plus(fixed.value, amount);
                const Exact upper = Plus({nominal, 0}, suVolts);
                const Exact lower = {nominal * Power10(suVolts.decimals) - suVolts.mantissa,
                                     suVolts.decimals};

                o->ModeUnitsButton->click();
                EXPECT_EQ(str(o->SUUpperOffsetBox->text()), Text(suVolts, false, false) + " V");
                EXPECT_EQ(str(o->SULowerOffsetBox->text()), Text(suVolts, true, false) + " V");
                EXPECT_EQ(str(o->MTEOffsetBox->text()), Text(mte, false, false) + " V");
                o->OffsetUnitsButton->click();
                EXPECT_EQ(str(o->SUUpperOffsetBox->text()),
                          Text(suMillivolts, false, false) + " mV");
                EXPECT_EQ(str(o->SULowerOffsetBox->text()),
                          Text(suMillivolts, true, false) + " mV");
                EXPECT_EQ(str(o->MTEOffsetBox->text()), Text(mte, false, false) + " V");
                o->mnu_OK_Click();
                ASSERT_FALSE(OffsetCalcLoaded());
                test::RunQueuedEvents();
                activateMain();

                EXPECT_EQ(str(w->UpperLimitBox->text()), Text(upper) + " V");
                EXPECT_EQ(str(w->LowerLimitBox->text()), Text(lower) + " V");
                EXPECT_EQ(str(w->MTEOffsetBox->text()), Text(mte));
                const auto rows = printedRows();
                EXPECT_TRUE(printed(rows, "Upper Tolerance Limit:", Text(upper) + " V"));
                EXPECT_TRUE(printed(rows, "Lower Tolerance Limit:", Text(lower) + " V"));
                EXPECT_TRUE(printed(rows, "Tolerance Limit:", Text(mte) + " V"));
                const std::string summary = BuildSummaryText(s, DateTimeFields{});
                EXPECT_EQ(SummaryValue(summary, "Upper Tolerance Offset"), Text(suMillivolts));
                EXPECT_EQ(SummaryValue(summary, "Lower Tolerance Offset"), Text(suMillivolts));
                EXPECT_EQ(SummaryValue(summary, "Tolerance Offset",
                                       summary.find("Measuring System Data")),
                          Text(mte));
                // The main window's offsets display: the offsets in mV.
                w->optOffsets[1]->click();
                EXPECT_EQ(str(w->UpperLimitBox->text()), Text(suMillivolts) + " mV");
                EXPECT_EQ(str(w->LowerLimitBox->text()), Text(suMillivolts) + " mV");
                w->optOffsets[0]->click();

                test::EnterInMainWindow(w, w->ModeBox, QString::number(next));
                const Exact amountNext =
                    Trimmed({pct.value.mantissa * next, pct.value.decimals + 2});
                const Exact suNext = Plus(InSmallerUnits(fixed.value, -3), amountNext);
                EXPECT_EQ(str(w->UpperLimitBox->text()), Text(Plus({next, 0}, suNext)) + " V");
                EXPECT_EQ(
                    str(w->LowerLimitBox->text()),
                    Text({next * Power10(suNext.decimals) - suNext.mantissa, suNext.decimals}) +
                        " V");
                EXPECT_EQ(str(w->MTEOffsetBox->text()), Text(Plus(fixed.value, amountNext)));
                const Typed& mteFixed = kFixed[(f + 2) % 5];
                const Typed& mtePct = kPct[(p + 3) % 5];
                test::EnterInMainWindow(w, w->MTEFixedOffsetBox, QString::fromUtf8(mteFixed.text));
                test::EnterInMainWindow(w, w->MTEPctOfReadingBox,
                                        QString::fromUtf8(kPctWithZero[(p + 3) % 5]));
                EXPECT_EQ(str(w->MTEOffsetBox->text()),
                          Text(Plus(mteFixed.value, Trimmed({mtePct.value.mantissa * next,
                                                             mtePct.value.decimals + 2}))));
                TearDown();
            }
        }
    }
}

} // namespace
} // namespace vx
