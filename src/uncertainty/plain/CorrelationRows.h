// The rows of the correlation coefficient worksheet and their exchange with CorrelationMatrix.
// Row r (0..8) belongs to variable i = r + 2 (the MTE bias, the SU and MTE random rows, then
// the six named error sources); each row shows at most one partner, a later variable, with its
// coefficient. The SU bias (variable 1) and the matrix on and below the diagonal are never
// touched.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <array>
#include <string>
#include <vector>

namespace vx::uncertainty {

inline constexpr int kCorrelationRows = 9;
inline constexpr int kFirstCorrelationVariable = 2;
inline constexpr int kLastCorrelationVariable = 10;

struct CorrelationRow {
    int variable = 0;        // i
    int loadedPartner = 0;   // the partner shown at load (0: none)
    int partner = 0;         // the partner picked now (0: none, "Clear" or emptied)
    std::string partnerName; // the partner's name as shown
    std::string coefficient; // the coefficient as shown or typed (empty: 0)
    // The coefficient behind the text the worksheet showed at load (the matrix's own value,
    // shown rounded), while the cell still shows that text and the user has not typed in it.
    KeptFigure figure;
};
using CorrelationRows = std::array<CorrelationRow, kCorrelationRows>;

// Each row with its first later variable of non-zero coefficient, the coefficient shown with
// "#,##0.000" or as many decimals as it needs to show.
CorrelationRows LoadCorrelationRows(const AnalysisState& s);

// The partner list of a row: "Clear", then the names of the later variables.
std::vector<std::string> PartnerItems(const AnalysisState& s, int row);
// The variable of a partner list item (0 for "Clear" or an index outside the list).
int PartnerVariable(int row, int item);

// A coefficient from -1 to 1 is accepted.
inline bool CoefficientInRange(double value) {
    return value >= -1 && value <= 1;
}
// A coefficient text is accepted when it is empty or a number as typed from -1 to 1.
bool CoefficientAccepted(const std::string& text, NumberSeparators seps);

// OK: the pair each row showed at load is replaced by the row's current partner and value (the
// value kept beside the text the cell still shows, else the number typed; 0 for an empty
// cell); other coefficients keep theirs. Returns whether any coefficient changed.
bool StoreCorrelationRows(const CorrelationRows& rows, AnalysisState& s);

} // namespace vx::uncertainty
