// The strict read check of the error-source table for a test main (engine/ErrorSourceRows.h): a
// number read back from a text of the table that the program wrote without keeping its number
// fails the running test.
#pragma once

#include "engine/ErrorSourceRows.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::test {

inline void CheckTableTextReads(bool on) {
    if (!on) {
        SetProgramTableTextReadHandler({});
        return;
    }
    SetProgramTableTextReadHandler([](const std::string& text) {
        ADD_FAILURE() << "A number read back from a text of the error-source table the program "
                         "wrote: \""
                      << text << "\" without the number kept beside it";
    });
}

} // namespace vx::test
