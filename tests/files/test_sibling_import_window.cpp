// The import of the sibling's exchange file in the running program: the real main window
// connects the engine's checks and the units exponents, so the import derives what it takes
// over without any routine put in by the test.
#include "engine/AnalysisState.h"
#include "files/core/SiblingImport.h"
#include "files/core/TextFile.h"
#include "mainwindow/ui/Veltrax.h"

#include "TempEnvironment.h"
#include "WindowRecordingUi.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

class ImportInTheProgramTest : public ::testing::Test {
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

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    QString kestriumHome;
};

TEST_F(ImportInTheProgramTest, UnitsExponentsFollowTheImportedScales) {
    // Measuring system in mV at 1000 per V, SU offsets in uV at 1e6 per V.
    test::KestriumData d;
    d.suUnits = "uV";
    d.suScale = 1e6;
    import(d, false);
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_EQ(state().MTEOffsetUnits, "mV");
    EXPECT_EQ(state().MTEUnitsExponent, 3); // log10(1000)
    EXPECT_EQ(state().SUUnitsExponent, 6);  // log10(1e6)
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

} // namespace
} // namespace vx
