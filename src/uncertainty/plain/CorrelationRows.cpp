/*
 * Moves correlation coefficients between the upper triangle of CorrelationMatrix and worksheet
 * rows that each show one pair. LoadCorrelationRows picks the pairs, PartnerItems and
 * PartnerVariable translate between list positions and variables, and StoreCorrelationRows writes
 * the edited rows back. The loaded partner travels with the row, so that the store knows which old
 * pair to clear.
 */
#include "uncertainty/plain/CorrelationRows.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

namespace vx::uncertainty {

namespace {

constexpr const char* kCoefficientMask = "#,##0.000";

NumberSeparators Separators(const AnalysisState& s) {
    return {s.DecimalSeparator, s.ThousandSeparator};
}

} // namespace

CorrelationRows LoadCorrelationRows(const AnalysisState& s) {
    CorrelationRows rows;
    for (int r = 0; r < kCorrelationRows; ++r) {
        CorrelationRow& row = rows[size_t(r)];
        row.variable = r + kFirstCorrelationVariable;
        for (int j = row.variable + 1; j <= kLastCorrelationVariable; ++j) {
            const double value = s.CorrelationMatrix[row.variable][j];
            if (value != 0) {
                row.loadedPartner = row.partner = j;
                row.partnerName = s.CorrelationVariableNames[j];
                std::string mask = kCoefficientMask;
                // Under the plain mask 0.0004 would read 0.000 and look like no correlation.
                EnsureVisibleDecimals(value, kCoefficientMask, mask, Separators(s));
                row.coefficient = FormatNumber(value, mask, Separators(s));
                row.figure = KeptFigure{row.coefficient, value, true};
                // Later non-zero coefficients of this variable are not shown, and the store leaves
                // them alone unless the user picks that partner.
                break;
            }
        }
    }
    return rows;
}

std::vector<std::string> PartnerItems(const AnalysisState& s, int row) {
    std::vector<std::string> items{"Clear"};
    for (int j = row + kFirstCorrelationVariable + 1; j <= kLastCorrelationVariable; ++j) {
        items.push_back(s.CorrelationVariableNames[j]);
    }
    return items;
}

// Row 0, item 1 is variable 0 + 2 + 1 = 3. Row 8 belongs to variable 10, the last, so it has no
// partners and item 1 (11) gives 0.
int PartnerVariable(int row, int item) {
    const int j = row + kFirstCorrelationVariable + item;
    return item > 0 && j <= kLastCorrelationVariable ? j : 0;
}

namespace {

// The number of a coefficient text as typed (0 when empty); false when it is no number or lies
// outside -1..1.
bool ReadCoefficient(const std::string& text, double& value, NumberSeparators seps) {
    const std::string t = TrimBlanks(text);
    double read = 0;
    if (!t.empty() && !ReadTypedNumber(t, read, seps)) {
        return false;
    }
    if (!CoefficientInRange(read)) {
        return false;
    }
    // Set only on success, so a refused text leaves the caller's value as it was.
    value = read;
    return true;
}

} // namespace

bool CoefficientAccepted(const std::string& text, NumberSeparators seps) {
    double value = 0;
    return ReadCoefficient(text, value, seps);
}

bool StoreCorrelationRows(const CorrelationRows& rows, AnalysisState& s) {
    const auto before = s.CorrelationMatrix;
    for (const CorrelationRow& row : rows) {
        const int i = row.variable;
        // The old pair is cleared before the new one is written. In the other order, an unchanged
        // partner would end up as 0.
        if (row.loadedPartner > i && row.loadedPartner <= kLastCorrelationVariable) {
            s.CorrelationMatrix[i][row.loadedPartner] = 0;
        }
        if (row.partner > i && row.partner <= kLastCorrelationVariable) {
            double value = 0;
            // A coefficient of 0.12345 shows as 0.123. Taking the kept number avoids storing the
            // rounded one when the user changed nothing.
            if (const double* kept = row.figure.valueFor(row.coefficient)) {
                value = *kept;
            } else if (!ReadCoefficient(row.coefficient, value, Separators(s))) {
                value = 0;
            }
            s.CorrelationMatrix[i][row.partner] = value;
        }
    }
    return s.CorrelationMatrix != before;
}

} // namespace vx::uncertainty
