// GoogleTest main for the tests of plain code (the engine): the test locale, then the tests.
#include "TestLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vx::test::UseTestLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
