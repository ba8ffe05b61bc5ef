// GoogleTest main for tests of Qt code: the test locale (TestLocale.h), then a QApplication on
// the offscreen platform. The tests keep the program's main window from one test to the next; it
// is deleted at the end as the program's own main deletes it, before the application goes.
// Every test runs with the strict read check on: a number read back from a control whose text the
// program wrote without keeping the number beside it (frame/ui/NumberControls.h), or from such a
// text of the error-source table (engine/ErrorSourceRows.h), fails the test.
#include "TableTextCheck.h"
#include "TestLocale.h"

#include "frame/core/LocaleInfo.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/VeltraxEnd.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vx::test::UseTestLocale(); // before QApplication reads it
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltrax"));
    // A run in a locale of its own (VELTRAX_TEST_LOCALE, de_DE.UTF-8 say) takes its separators as
    // the program's start-up takes the system's, for every analysis state the tests build.
    if (vx::test::ChosenTestLocale()) {
        vx::ReadLocaleSeparators(vx::state());
        vx::StartingSeparators() = {vx::state().ThousandSeparator, vx::state().DecimalSeparator};
    }
    ::testing::InitGoogleTest(&argc, argv);
    vx::SetProgramTextReadHandler([](const QWidget* control, const QString& text) {
        ADD_FAILURE() << "A number read back from the text the program wrote: "
                      << vx::ControlPath(control).toStdString() << " shows \"" << text.toStdString()
                      << "\" without the number kept beside it";
    });
    // The same for the texts of the error-source table (engine/ErrorSourceRows.h).
    vx::test::CheckTableTextReads(true);
    const int rc = RUN_ALL_TESTS();
    vx::test::CheckTableTextReads(false);
    vx::SetProgramTextReadHandler({});
    vx::EndVeltrax();
    return rc;
}
