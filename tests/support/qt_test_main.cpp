// GoogleTest main for tests of Qt code: the test locale (TestLocale.h), then a QApplication on
// the offscreen platform. The tests keep the program's main window from one test to the next; it
// is deleted at the end as the program's own main deletes it, before the application goes.
#include "TestLocale.h"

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
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    vx::EndVeltrax();
    return rc;
}
