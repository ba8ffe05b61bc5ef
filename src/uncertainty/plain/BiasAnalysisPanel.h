// The parameter bias analysis of the measurement process uncertainty worksheet: the run that
// prepares the engine's estimation (ComputeSampleStatistics) from the analysis state and the
// worksheet's table, and the texts of its panel. The data summary builds the same texts from
// the analysis state without loading the window.
#pragma once

#include "engine/AnalysisState.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "uncertainty/plain/WorksheetSnapshot.h"

#include <array>
#include <string>

namespace vx::uncertainty {

// The captions of the panel's result boxes; pnl_InTolProbability elements 1 (MTE), 2 (SU).
struct BiasPanelTexts {
    std::string MTEBiasBox;
    std::string MTEUncertaintyBox;
    std::string MTEUncertaintyLimitsBox;
    std::string TrueValueBox;
    std::string SUBiasBox;
    std::string SUUncertaintyBox;
    std::string SUUncertaintyLimitsBox;
    std::array<std::string, 3> pnl_InTolProbability{};
};

// The two entry boxes of the panel. confidenceRefused: the stored % confidence is outside 0 to
// 100 % (a file can hold 100 %) while the coverage factor follows from it, so there is no
// finite coverage factor: both boxes are empty, as after a refused entry.
struct BiasEntryTexts {
    std::string PctConfidenceBox;
    std::string CoverageFactorBox;
    bool confidenceRefused = false;
};

// The mask of the results: as many decimals as typed in the coverage factor, at least 4.
std::string BiasResultMask(const AnalysisState& s, const std::string& coverageFactorText);

// The results multiplied by MTEOffsetScale with the mask; the in-tolerance probabilities as
// fractions with "##0.0000", not scaled; each with more decimals where it needs them for
// kDerivedDigits significant digits.
BiasPanelTexts BiasResultTexts(const AnalysisState& s, const std::string& mask);

// Sets the estimates, their uncertainties, limits and in-tolerance probabilities and the
// estimated true offset to 0.
void ClearBiasResults(AnalysisState& s);

// The panel's entry texts from the analysis state: empty formats take their defaults, and a
// coverage factor of 0 or less is derived from the confidence by the normal distribution. A
// stored confidence of 0 or less, or of 100 % or more, that the coverage factor follows (not
// an entered, positive coverage factor) is refused like a typed one: empty boxes, and the
// stored confidence and coverage factor stay as they are until the user enters one.
BiasEntryTexts LoadBiasEntries(AnalysisState& s);

// The whole panel as the worksheet shows it right after loading: the units (an empty
// MTEOffsetUnits takes the SU offset units and scale; a scale of 0 becomes 1), the entries,
// and the stored results, or empty captions with the results cleared when both samples are
// empty.
struct BiasPanelAtLoad {
    std::string UncerUnitsBox;
    BiasEntryTexts entries;
    BiasPanelTexts results;
};
BiasPanelAtLoad LoadBiasPanel(AnalysisState& s);

// What a run leaves on the panel.
enum class BiasPanelUpdate {
    Show,     // show texts (results, or zeros after a failure)
    Unchanged // the panel keeps what it showed (a % in-tolerance is missing)
};
struct BiasRun {
    BiasPanelUpdate update = BiasPanelUpdate::Unchanged;
    BiasPanelTexts texts;
};

// The bias analysis over the analysis state: validation of both parameters (the busy pointer
// around it), the samples prepared (an empty one borrows from the other; standard deviations to
// mode units and to single readings), the a-priori limits, BiasProcessRSS from the table, the
// estimation. It lets no other event run (it runs inside the leaves and commands that read the
// worksheet's boxes: a key queued meanwhile would change a box before it is read). A failed
// validation or estimation (an arithmetic fault, such as a zero prior spread, or a non-finite prior
// limit) clears the results and shows zeros with BiasAnalysisDone false; both samples empty show
// empty captions; a missing % in-tolerance shows its message and leaves the panel. The samples'
// sizes and standard deviations are put back through saved at every end after the copy.
BiasRun RunBiasAnalysis(AnalysisState& s, ProcessUncertaintyTable& table,
                        const std::string& coverageFactorText, SavedSampleStatistics& saved);

} // namespace vx::uncertainty
