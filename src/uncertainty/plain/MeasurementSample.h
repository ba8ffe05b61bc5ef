// The measurement samples behind the "MTE Random" (sample 1) and "SU Random" (sample 2) rows:
// statistics of the readings typed into the data entry grid, the panels that show them, the
// rewriting of the grid between measured values and deviations from the nominal value, the
// copy that Cancel puts back, and the commit that hands the sample to the uncertainty
// worksheet's row.
//
// Readings are stored as measured values in the mode units. In deviations mode a reading is
// shown as (value - SUMode) x c in the sample's deviation units, where c is the sample's unit
// scale and e its units exponent; a deviation has e fewer decimals than its value.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <array>
#include <string>
#include <vector>

namespace vx::uncertainty {

inline constexpr int kSampleGridRows = 200;

enum SampleEntryMode : int { MeasuredValues = 0, Deviations = 1 };

// The deviation units of a sample: scale c (0 counts as 1) and exponent e.
struct DeviationUnits {
    double scale = 1;
    int exponent = 0;
    std::string units; // MTEOffsetUnits or SUOffsetUnits
};
// Sample 1 takes the MTE offset units, sample 2 the SU offset units.
DeviationUnits SampleDeviationUnits(const AnalysisState& s, int k);

// Whether a cell text of the grid is a reading: not blank, and a number as typed
// (ReadTypedNumber: "10,5" is no reading in a point locale, "12.5 mV" is 12.5).
bool IsReadingText(const std::string& text, NumberSeparators seps);

// The statistics of sample k from the grid's cell texts (row 1 first; at most 200 are read),
// stored into the sample: readings and their typed decimals numbered without gaps, size, mean,
// standard deviation (of the mean when meanStdDev is set), coverage factor and limits. Blank
// cells and cells that hold no number are skipped. Returns the displayed decimals (the most
// typed in a reading, plus one when the sample holds readings) and the readings' standard
// deviation. An empty sample keeps its coverage factor.
struct SampleComputation {
    int maxDecimals = 0; // the displayed decimals (MaxDecimals)
    double sd = 0;       // the standard deviation of the readings, never divided by sqrt(n)
};
SampleComputation ComputeStatisticsFromTexts(AnalysisState& s, int k,
                                             const std::vector<std::string>& cells,
                                             SampleEntryMode mode, bool meanStdDev);

// A cell of the grid. A cell the worksheet wrote (a stored reading at load, a reading rewritten
// for the other entry mode) holds, while it still shows that text, the reading it stands for (a
// measured value in the mode units) and the decimals its text was written with: the statistics
// take that reading, never the number its text spells. Any other cell is read as typed.
struct SampleCell {
    std::string text;
    bool held = false;
    double reading = 0;
    int decimals = 0;
};
// The statistics as ComputeStatisticsFromTexts gives them, from the grid's cells.
SampleComputation ComputeStatisticsFromCells(AnalysisState& s, int k,
                                             const std::vector<SampleCell>& cells,
                                             SampleEntryMode mode, bool meanStdDev);

// The cell that shows stored reading j of sample k in an entry mode (ReadingText), with the mask
// used.
SampleCell StoredReadingCell(const AnalysisState& s, int k, int j, SampleEntryMode mode,
                             std::string& mask);
// A cell of one entry mode rewritten for the other mode (to), as ValueTextToDeviation and
// DeviationTextToValue rewrite its text; the rewritten cell holds the reading (a held cell's
// own, a typed cell's number as read). A blank cell, or one that holds no reading, stays as it
// is.
SampleCell CellInMode(const AnalysisState& s, const DeviationUnits& u, const SampleCell& cell,
                      SampleEntryMode to);

// The mean panel's figure (value, shown with decimals) rewritten for the other entry mode (to):
// its text (number only: the decimals the mode's units give, more for kDerivedDigits significant
// digits) and value.
struct ShownMean {
    std::string text;
    double value = 0;
};
ShownMean MeanInMode(const AnalysisState& s, const DeviationUnits& u, double value, int decimals,
                     SampleEntryMode to);

// The texts of the four result panels after a computation (the figures with maxDecimals, in
// deviation units the decimals those units give, more for kDerivedDigits significant digits),
// with the figures they show rounded.
struct SamplePanels {
    std::string MeanValuePanel;
    std::string SampleSizePanel;
    std::string StdDeviationPanel;
    std::string pnl_MeanSigma;
    double mean = 0;      // in the entry mode's units (a deviation in deviations mode)
    double stdDev = 0;    // in the deviation units
    double meanSigma = 0; // in the deviation units
};
// sd is the standard deviation of the readings (before any division by the square root of n).
SamplePanels SamplePanelTexts(const AnalysisState& s, int k, SampleEntryMode mode, double sd,
                              int maxDecimals, const std::string& meanUnits);

// One cell's text rewritten for the other entry mode; a blank text stays as it is.
std::string ValueTextToDeviation(const AnalysisState& s, const DeviationUnits& u,
                                 const std::string& text);
std::string DeviationTextToValue(const AnalysisState& s, const DeviationUnits& u,
                                 const std::string& text);

// The grid text of stored reading j of sample k in an entry mode, with the mask used.
std::string ReadingText(const AnalysisState& s, int k, int j, SampleEntryMode mode,
                        std::string& mask);

// The sample as it was when the data entry worksheet opened, with DataChanged.
struct SampleSnapshot {
    std::array<double, kMaxSampleReadings + 1> readings{};
    std::array<int, kMaxSampleReadings + 1> decimals{};
    int size = 0;
    double mean = 0, stdDev = 0, limits = 0, coverageFactor = 0;
    int entryMode = 0, useMeanStdDev = 0;
    bool dataChanged = false;
};
SampleSnapshot SaveSampleSnapshot(const AnalysisState& s, int k);
void RestoreSampleSnapshot(const SampleSnapshot& snapshot, AnalysisState& s, int k);

// The texts the commit writes into the row of the uncertainty worksheet: shown only when not
// empty, the degrees of freedom only when there are some (else the box keeps its text).
struct SampleRowTexts {
    std::string LimitsBox;
    std::string ConfidenceBox;
    std::string UncertaintyBox;
    std::string txt_DegreesFreedom; // empty: leave the box as it is
    // The figures the texts show rounded: the sample's limits, standard uncertainty, % confidence
    // and degrees of freedom.
    double limits = 0;
    double uncertainty = 0;
    double confidence = 0;
    double degreesFreedom = 0;
};
// OK's steps after the last computation: the limits and standard deviation into MTE offset
// units, SampleFormat, the readings' decimals back on the measured values in deviations mode,
// the row's ErrorSourceTable texts with the sample's figures kept beside the limits, the
// uncertainty and the confidence (ErrorSourceValues), the confidence (95 % when empty for a
// sample with spread) and RowUncertaintyEntered.
SampleRowTexts CommitSample(AnalysisState& s, int k, SampleEntryMode mode, int maxDecimals);

// After a change of units (the nominal's, the MTE offset units, or the nominal a "ppm" unit is
// relative to; MTEOffsetScale or MTEUnitsExponent moved): the readings keep their numbers in the
// nominal's units, as the nominal value does, so what they give in the MTE offset units is
// derived from them again, as the data entry's OK derives it: each sample's standard deviation
// (of the mean where "Use Std Deviation in the Mean" is on) and limits (its coverage factor kept)
// times MTEOffsetScale, SampleFormat, and the "MTE Random" / "SU Random" row it drives (its
// uncertainty not typed): its uncertainty, and its limits as the uncertainty worksheet derives
// them from it when the data entry hands the sample over (k u for the row's % confidence and n - 1
// degrees of freedom), the texts with the figures kept beside them. A sample without spread
// derives nothing. Returns the rows rewritten, with their texts.
struct RederivedSampleRow {
    int row = 0;
    SampleRowTexts texts;
};
std::vector<RederivedSampleRow> RederiveSamplesInOffsetUnits(AnalysisState& s);
// Whether the MTE offset units moved from those of scale and exponent (a scale of 0 counts as 1).
bool OffsetUnitsMoved(const AnalysisState& s, double scale, int exponent);

// The figures of each sample as an analysis file gives them back (to 15 significant digits),
// computed again from the readings where the computation agrees with them to those digits, so
// that they are whole again: the mean, the standard deviation (of the readings or of their mean,
// in MTE offset units, as OK left it), the coverage factor for the row's % confidence (95 %
// without one) and the limits. A figure the readings do not give back keeps the file's value.
void KeepSampleFiguresFromReadings(AnalysisState& s);

} // namespace vx::uncertainty
