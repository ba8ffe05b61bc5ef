// The import of the sibling program's exchange file JZQTEMP, which Kestrium writes in its home
// folder when this program asks for its data over the link (SiblingLink.h).
//
// The file is in the record syntax of the data files (RecordText.h). It begins with a layout
// flag and a version text: #TRUE# marks the current layout; anything else an older Kestrium's
// shorter layout (no symmetric flag line, no include flags). The version decides whether the
// lines of the MTE entry mode (error limits or uncertainty) are present (from versions above
// 1.18).
//
// The import is all or nothing: the whole file is read and checked before the user is asked
// anything, and a file that cannot be read, ends early or holds a wrong item changes nothing
// and is left in place; a message tells what is wrong. A file taken over is deleted.
#pragma once

#include "engine/AnalysisState.h"
#include "files/core/RecordText.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vx {

// Everything JZQTEMP holds that the import uses, in the file's order.
struct SiblingExchangeFile {
    bool current = false; // the layout flag
    std::string version;
    bool symmetric = false; // current layout only
    // Rows 1..8: error limits, % confidence, standard uncertainty, include flag (current
    // layout only) as texts.
    std::array<std::array<std::string, 4>, kErrorSourceRows> rows{};
    // Samples 1 (MTE) and 2 (SU): per reading line the reading and the deviation texts.
    std::array<std::vector<std::pair<std::string, std::string>>, 3> readings{};
    std::string measurementArea;
    std::array<double, 3> sampleMean{}, sampleStdDev{}, sampleCoverageFactor{};
    double suMode = 0;
    std::string suModeFormat, modeUnits, mteOffsetUnits;
    double mteOffsetScale = 0;
    std::string suOffsetUnits;
    double suOffsetScale = 0;
    std::array<std::string, 6> suIdentification{}, mteIdentification{};
    // The eight-item line.
    std::string physLimitText, suUpperText, suLowerText, suPctInTolText;
    double mteNominal = 0;
    std::string mteUpperText, mteLowerText, mtePctInTolText;
    // The five-integer line.
    int twoSided = 0, singleLower = 0, singleUpper = 0, physLimitRequired = 0, physLimitEntered = 0;
    int suUnitsExponent = 0;
    double suUpperFixed = 0, suUpperPct = 0, suLowerFixed = 0, suLowerPct = 0;
    std::string suUpperFixedFormat, suUpperPctFormat, suLowerFixedFormat, suLowerPctFormat;
    double symmetricTolerance = 0; // t
    std::string symmetricToleranceFormat;
    double mteCoverageFactor = 0, mteStandardUncertainty = 0;
    std::string mteStandardUncertaintyFormat;
    double symmetricMTELimit = 0; // m
    std::string symmetricMTELimitFormat;
    int suSymmetric = 0, mteSymmetric = 0;
    bool hasSpecMode = false; // version above 1.18
    int mteSpecMode = 0;
    double mteDegreesOfFreedom = 0;
    bool coverageFactorEntered = false, standardUncertaintyEntered = false;
    std::array<std::string, kErrorSourceRows> degreesOfFreedom{}; // rows 1..8
    std::array<std::array<double, kCorrelationSize>, kCorrelationSize> correlation{};
};

// The path of JZQTEMP in a Kestrium home folder ('/' or '\' at its end removed once).
std::string SiblingFilePath(const std::string& kestriumHome);

// Reads and checks the whole file. Throws RecordError (with a description for the user)
// when it cannot be read (not a plain file, larger than an exchange file can be), ends early,
// holds an item of the wrong kind, a text taken as a number that does not read as a finite
// number ("1e999999"), a sample of more than 200 readings, unusable unit scales, a units
// exponent or a number with more decimals than a double can show, or a row's limit or uncertainty
// that no cell can show in the MTE units ("Overflow": a figure whose square is no double, as
// 1e305 is; or one that needs more decimals there than a mask holds). So nothing the user is
// asked afterwards, "clear the current entries" included, is followed by a refusal.
SiblingExchangeFile ReadSiblingFile(const std::string& path);

// Asks the user whether and what to import (available: the file is of the current layout).
// Yes to "clear the current entries" starts a new analysis; an older file's import, once
// confirmed, resets the uncertainty data first. withTolerances is only ever set to true.
void ConfirmSiblingImport(AnalysisState& s, bool available, bool& doImport, bool& withTolerances);

// Imports JZQTEMP from KestriumHomeDirectory after asking the user; takes over the tolerance
// and measuring-system data too when the user asks for them (the MTE's uncertainty, coverage
// factor, degrees of freedom, entry mode and nominal, and the SU tolerance's symmetric flag, parts
// and their units only then: without them the measuring system and the SU tolerance keep their
// own entries whole). Every text it writes into the uncertainty table (the analysis's or
// the open worksheet's boxes, row 0 included) and into the main window keeps the number it shows
// beside it: a converted limit or uncertainty the exact conversion, never its rounded text. Sets
// OperationFailed when the user declines or the file cannot be imported; true when the data were
// taken over (the analysis is then changed: DataChanged, InputsChanged).
bool ImportSiblingResults(AnalysisState& s);

} // namespace vx
