// GoogleTest main for the tests of plain code (the engine): the test locale, then the tests, with
// the strict read check of the error-source table on (engine/ErrorSourceRows.h): a number read
// back from a text of the table that the program wrote without keeping its number fails the test.
#include "TestLocale.h"

#include "engine/ErrorSourceRows.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vx::test::UseTestLocale();
    ::testing::InitGoogleTest(&argc, argv);
    vx::SetProgramTableTextReadHandler([](const std::string& text) {
        ADD_FAILURE() << "A number read back from a text of the error-source table the program "
                         "wrote: \""
                      << text << "\" without the number kept beside it";
    });
    const int rc = RUN_ALL_TESTS();
    vx::SetProgramTableTextReadHandler({});
    return rc;
}
