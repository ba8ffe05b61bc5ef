// GoogleTest main for the tests of plain code (the engine): the test locale, then the tests, with
// the strict read check of the error-source table on (engine/ErrorSourceRows.h): a number read
// back from a text of the table that the program wrote without keeping its number fails the test.
#include "TableTextCheck.h"
#include "TestLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vx::test::UseTestLocale();
    ::testing::InitGoogleTest(&argc, argv);
    vx::test::CheckTableTextReads(true);
    const int rc = RUN_ALL_TESTS();
    vx::test::CheckTableTextReads(false);
    return rc;
}
