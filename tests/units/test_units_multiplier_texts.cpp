// A units database another program wrote may hold a multiplier as a text: it reads as its writer
// meant it on every desktop, or the database says which unit it cannot read.
#include "frame/plain/NumberFormat.h"
#include "units/core/UnitsDatabase.h"

#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "UnitsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vx {
namespace {

// Stores each text as the multiplier of "mV" and reads the area back under both separator
// settings, a point or a comma as the decimal sign. The expected result belongs to the text, not
// to the desktop: "1.234,5" gives 1234.5 under both, while "1,000" is refused under both with an
// error naming the text and the unit.
TEST(UnitsMultiplierTexts, AMultiplierHeldAsATextReadsAsItsWriterMeantIt) {
    test::TempEnvironment env;
    test::RecordingUi ui;
    const std::string path =
        test::buildDatabase(env.root() + QStringLiteral("/units.db"), test::sampleUnits());
    struct Case {
        const char* stored;
        std::optional<double> multiplier; // nothing: refused
    };
    const Case cases[] = {{"0,001", 0.001},
                          {"1.234,5", 1234.5},
                          {"1.000.000", 1e6},
                          {"1,000", std::nullopt},
                          {"0.001,5", std::nullopt}};
    const NumberSeparators before = LocaleSeparators();
    for (const Case& c : cases) {
        test::RawDatabase(QString::fromStdString(path))
            .exec(QStringLiteral("UPDATE [Units] SET [Multipliers] = '%1' WHERE [Units] = 'mV'")
                      .arg(QLatin1String(c.stored)));
        for (const NumberSeparators seps :
             {NumberSeparators{'.', ','}, NumberSeparators{',', '.'}}) {
            SCOPED_TRACE(std::string(c.stored) + " on a desktop of " + seps.decimal);
            state().DecimalSeparator = seps.decimal;
            state().ThousandSeparator = seps.thousands;
            if (!c.multiplier) {
                try {
                    ReadAreaUnits(path, "DC Voltage");
                    ADD_FAILURE() << "read";
                } catch (const UnitsDatabaseError& e) {
                    EXPECT_EQ(std::string(e.what()), std::string("The multiplier \"") + c.stored +
                                                         "\" of the unit \"mV\" does not read "
                                                         "as one number.");
                }
                continue;
            }
            // Starts at 0, which no case expects, so an area read back without its "mV" row fails
            // the comparison below.
            double read = 0;
            for (const UnitRecord& u : ReadAreaUnits(path, "DC Voltage")) {
                read = u.units == "mV" ? u.multiplier : read;
            }
            EXPECT_DOUBLE_EQ(read, *c.multiplier);
        }
    }
    // The separators live in the shared state, so later tests would inherit the last pair tried.
    // The checks in the loops are non-fatal, so a mismatch still reaches these lines.
    state().DecimalSeparator = before.decimal;
    state().ThousandSeparator = before.thousands;
}

} // namespace
} // namespace vx
