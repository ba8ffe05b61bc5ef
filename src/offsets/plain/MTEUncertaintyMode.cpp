#include "offsets/plain/MTEUncertaintyMode.h"

#include "engine/ArithmeticFault.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/EntryDerivations.h"

#include <algorithm>
#include <cmath>

namespace vx::offsets {

namespace {

// The MTE unit factor for the conversions: a factor of 0 counts as 1.
double ConversionFactor(const AnalysisState& s, const UnitsView& units) {
    const double f = UnitFactor(s, units, false);
    return f == 0 ? 1 : f;
}

// k as it stands, or derived from p when it is not positive; false when neither is known.
bool EnsureCoverageFactor(AnalysisState& s) {
    if (s.MTECoverageFactor <= 0) {
        if (s.MTEPctInTol <= 0) {
            return false;
        }
        try {
            s.MTECoverageFactor = CoverageFactorRule(s.MTEPctInTol, s.MTEDegreesOfFreedom);
        } catch (const ArithmeticFault&) {
            return false;
        }
    }
    return true;
}

std::string ShownUnits(const UnitsView& units) {
    return units.toleranceUnits ? units.mte.text : units.mode.text;
}

// One uncertainty text re-expressed: value / f into mode units or x f into the MTE units,
// the typed decimals shifted by the exponent, trailing zeros of that text then dropped.
std::string Reexpressed(const std::string& text, double f, int exponent, bool toleranceUnits,
                        const std::string& unitsText) {
    const double v = toleranceUnits ? ParseNumber(text) * f : ParseNumber(text) / f;
    const int typed = CountTypedDecimals(text);
    const std::string provisional =
        FormatNumber(v, DecimalFormatMask(toleranceUnits ? typed - exponent : typed + exponent));
    return FormatNumber(v, DecimalFormatMask(CountSignificantDecimals(provisional))) + " " +
           unitsText;
}

} // namespace

std::optional<std::string> ComputeConfidenceFromCoverage(AnalysisState& s,
                                                         const std::string& coverageText,
                                                         const std::string& dofText) {
    s.MTECoverageFactor = ParseNumber(coverageText);
    s.MTEDegreesOfFreedom = ParseNumber(dofText);
    const double k = s.MTECoverageFactor;
    const double nu = s.MTEDegreesOfFreedom;
    if (k <= 0) {
        return std::nullopt;
    }
    try {
        s.MTEPctInTol = ConfidenceFromCoverage(k, nu);
    } catch (const ArithmeticFault&) {
        return std::nullopt;
    }
    s.MTEPctInTolFormat = DecimalFormatMask(std::max(CountTypedDecimals(coverageText) - 2, 2));
    return FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat);
}

std::optional<std::string> ComputeCoverageFactor(AnalysisState& s,
                                                 const std::string& confidenceText) {
    if (s.MTEPctInTol <= 0) {
        return std::nullopt;
    }
    try {
        s.MTECoverageFactor = CoverageFactorRule(s.MTEPctInTol, s.MTEDegreesOfFreedom);
    } catch (const ArithmeticFault&) {
        return std::nullopt;
    }
    return FormatNumber(s.MTECoverageFactor,
                        DecimalFormatMask(CountTypedDecimals(confidenceText) + 2));
}

UncertaintyText ExpandedFromStandardUncertainty(AnalysisState& s, const UnitsView& units,
                                                const std::string& standardText) {
    const double f = ConversionFactor(s, units);
    UncertaintyText r;
    r.displayExponent = UncertaintyDisplayExponent(s, units);
    s.MTEStandardUncertainty = ParseNumber(standardText) / (units.toleranceUnits ? f : 1.0);
    if (!EnsureCoverageFactor(s)) {
        return r;
    }
    const double expanded = s.MTECoverageFactor * s.MTEStandardUncertainty;
    const double shown = units.toleranceUnits ? expanded * f : expanded;
    r.text = FormatNumber(shown, FormatMaskFromText(standardText)) + " " + ShownUnits(units);
    return r;
}

StandardUncertaintyText StandardFromExpandedUncertainty(AnalysisState& s, const UnitsView& units,
                                                        const std::string& expandedText) {
    const double f = ConversionFactor(s, units);
    StandardUncertaintyText r;
    r.displayExponent = UncertaintyDisplayExponent(s, units);
    const double expanded = ParseNumber(expandedText) / (units.toleranceUnits ? f : 1.0);
    if (!EnsureCoverageFactor(s)) {
        return r;
    }
    if (s.MTECoverageFactor > 0) {
        s.MTEStandardUncertainty = expanded / s.MTECoverageFactor;
    }
    const double shown =
        units.toleranceUnits ? s.MTEStandardUncertainty * f : s.MTEStandardUncertainty;
    r.text = FormatNumber(shown, FormatMaskFromText(expandedText)) + " " +
             (units.toleranceUnits ? s.MTEOffsetUnits : s.ModeUnits);
    r.distribution = MTEDistributionCaption(s);
    return r;
}

int UncertaintyDisplayExponent(const AnalysisState& s, const UnitsView& units) {
    return units.toleranceUnits ? RoundedExponent(ConversionFactor(s, units)) : 0;
}

std::string MTEDistributionCaption(const AnalysisState& s) {
    return s.MTESpecMode == 1 && s.MTEDegreesOfFreedom > 0 ? "Student's t" : "Normal";
}

DisplayUnitsTexts ConvertMTEDisplayUnits(const AnalysisState& s, const UnitsView& units,
                                         const std::string& expandedText,
                                         const std::string& standardText) {
    double f = 1;
    int exponent = 0;
    if (!TrimBlanks(units.area).empty() && TrimBlanks(units.mode.text) != "ppm") {
        f = ConversionFactor(s, units);
        if (TrimBlanks(units.mte.text) == "ppm") {
            exponent = 6;
        } else {
            exponent = UnitsExponentOf(f);
        }
    }
    const std::string unitsText = units.toleranceUnits ? units.mte.text : s.ModeUnits;
    return {Reexpressed(expandedText, f, exponent, units.toleranceUnits, unitsText),
            Reexpressed(standardText, f, exponent, units.toleranceUnits, unitsText), exponent};
}

} // namespace vx::offsets
