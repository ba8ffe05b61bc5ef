// The exchange file VXTemp, from which the sibling program Kestrium takes this program's
// current analysis: the uncertainty table, the samples, the units, the tolerance and
// measuring-system values, the sidedness and the identification texts.
//
// It is written in the home folder (no extension) when Kestrium asks for it over the link and
// at every confirmed exit, in the record syntax of the data files (RecordText.h), Windows-1252
// with CR LF line ends. Line by line (N1, N2 the sizes of samples 1 = MTE and 2 = SU):
//   1         #TRUE#, 1.512 (the format version)
//   2..10     uncertainty rows 0..8: "limits","% confidence","uncertainty",include,"dof"
//   11        "name of correlation variable 10" (an empty line when it holds nothing)
//   12, 13    N1; the standard-deviation-of-the-mean flag of sample 1
//   N1 lines  "reading","deviation from the nominal"
//   2 lines   N2; the flag of sample 2;  then N2 reading lines
//   then      "measurement area"
//             mean, standard deviation / MTE scale, coverage factor (sample 1, then 2)
//             SU mode,"mode format","mode units","MTE units",MTE scale,"SU units",SU scale
//             SU physical limit, SU upper, SU lower, SU % in-tol, MTE upper, MTE lower,
//               MTE % in-tol
//             two-sided, single lower, single upper, physical limit required, entered
//             six SU identification texts; six MTE identification texts
//             SU units exponent, MTE units exponent
//             symmetric tolerances flag
//             MTE entry mode (0 error limits, 1 uncertainty), MTE degrees of freedom
//             MTE standard uncertainty,"format";  MTE total error limit,"format"
//             standard-uncertainty-entered flag
//             MTE coverage factor,"MTE % in-tol format",coverage-factor-entered flag
// Flags are written as -1 (True) and 0.
#pragma once

#include "engine/AnalysisState.h"

#include <string>
#include <vector>

namespace vx {

// The lines of VXTemp for the analysis (UTF-8). Sets a zero SUOffsetScale or MTEOffsetScale to
// 1 and keeps the reading texts in LinkReadingText1/2, as the write does.
std::vector<std::string> VxTempLines(AnalysisState& s);

// Writes HomeDirectory/VXTemp and returns true; shows nothing. When the file cannot be
// written (no home folder known, a full disk) the result is false with the reason in error,
// and no VXTemp is left: an earlier one is removed, so that the sibling cannot take an older
// analysis for this one.
bool WriteVxTempFile(AnalysisState& s, std::string* error = nullptr);

} // namespace vx
