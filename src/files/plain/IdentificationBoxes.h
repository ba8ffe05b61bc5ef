// The main window's identification boxes in the order the data files keep them: manufacturer,
// model number, description, parameter and the two qualifiers, of the subject unit and of the
// measuring equipment. (The analysis file keeps the MTE parameter units box after the MTE's.)
#pragma once

#include <array>

namespace vx {

using IdentificationBoxes = std::array<const char*, 6>;

inline constexpr IdentificationBoxes kSUIdentificationBoxes{"SystemIDBox",      "SUModelNumberBox",
                                                            "SUDescriptionBox", "ParameterIDBox",
                                                            "Qualifier1Box",    "Qualifier2Box"};

inline constexpr IdentificationBoxes kMTEIdentificationBoxes{
    "MTESystemIDBox",    "MTEModelNumberBox", "MTEDescriptionBox",
    "MTEParameterIDBox", "MTEQualifier1Box",  "MTEQualifier2Box"};

} // namespace vx
