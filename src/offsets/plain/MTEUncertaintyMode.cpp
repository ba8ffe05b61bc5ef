#include "offsets/plain/MTEUncertaintyMode.h"

#include "engine/ArithmeticFault.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/EntryDerivations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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

// The MTE unit factor and its exponent as the display switch takes them (no area or "ppm" mode
// units: 1 and 0), and for "ppm" MTE units the nominal value they are parts of.
struct DisplayFactor {
    double f = 1;
    int exponent = 0;
    std::optional<double> ppmOf;
};
DisplayFactor DisplayFactorOf(const AnalysisState& s, const UnitsView& units) {
    DisplayFactor d;
    if (!TrimBlanks(units.area).empty() && TrimBlanks(units.mode.text) != "ppm") {
        d.f = ConversionFactor(s, units);
        if (TrimBlanks(units.mte.text) == "ppm") {
            d.exponent = PpmUnitsExponent(s.SUMode);
            d.ppmOf = s.SUMode;
        } else {
            d.exponent = UnitsExponentOf(d.f);
        }
    }
    return d;
}

// One uncertainty re-expressed: value / f into mode units or x f into the MTE units, with the
// decimals of its text shifted by the exponent (for "ppm" of the nominal, every digit of its
// amount: decimals::PpmInNominalUnits, and back PpmOfNominalUnits); the text and the figure. No
// zero of that text is dropped: it stands for a digit of the figure, and the way back gives the
// figure its digits again.
std::pair<std::string, double> Reexpressed(const ShownNumber& shown, const DisplayFactor& d,
                                           bool toleranceUnits, const std::string& unitsText) {
    const double v = toleranceUnits ? shown.value * d.f : shown.value / d.f;
    const int typed = decimals::Typed(shown.text);
    int shownDecimals = decimals::Shifted(typed, toleranceUnits ? d.exponent : -d.exponent);
    if (d.ppmOf) {
        shownDecimals = toleranceUnits ? decimals::PpmOfNominalUnits(shown.value, typed, *d.ppmOf)
                                       : decimals::PpmInNominalUnits(shown.value, typed, *d.ppmOf);
    }
    return {FormatNumber(v, DecimalFormatMask(shownDecimals)) + " " + unitsText, v};
}

} // namespace

std::string DerivedUncertaintyText(double shown, const std::string& fromText,
                                   const std::string& unitsText) {
    return FormatNumber(shown, DecimalFormatMask(decimals::Derived(
                                   shown, CountDecimals(FormatMaskFromText(fromText))))) +
           " " + unitsText;
}

std::optional<std::string> ComputeConfidenceFromCoverage(AnalysisState& s,
                                                         const ShownNumber& coverage,
                                                         double degreesOfFreedom) {
    const std::string& coverageText = coverage.text;
    s.MTECoverageFactor = coverage.value;
    s.MTEDegreesOfFreedom = degreesOfFreedom;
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
    s.MTEPctInTolFormat = DecimalFormatMask(
        decimals::Derived(s.MTEPctInTol, std::max(CountTypedDecimals(coverageText) - 2, 2)));
    return FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat);
}

std::string CoverageFactorMask(double k, const std::string& confidenceText) {
    return DecimalFormatMask(decimals::Derived(k, CountTypedDecimals(confidenceText) + 2));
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
                        CoverageFactorMask(s.MTECoverageFactor, confidenceText));
}

UncertaintyText ExpandedFromStandardUncertainty(AnalysisState& s, const UnitsView& units,
                                                const ShownNumber& standard) {
    const double f = ConversionFactor(s, units);
    UncertaintyText r;
    r.displayExponent = UncertaintyDisplayExponent(s, units);
    s.MTEStandardUncertainty = standard.value / (units.toleranceUnits ? f : 1.0);
    if (!EnsureCoverageFactor(s)) {
        return r;
    }
    const double expanded = s.MTECoverageFactor * s.MTEStandardUncertainty;
    r.shownValue = units.toleranceUnits ? expanded * f : expanded;
    // The decimals of u, more for four significant digits of U (OK stores U itself and takes
    // its display decimals from this text).
    r.text = DerivedUncertaintyText(r.shownValue, standard.text, ShownUnits(units));
    return r;
}

StandardUncertaintyText StandardFromExpandedUncertainty(AnalysisState& s, const UnitsView& units,
                                                        const ShownNumber& expandedShown) {
    const std::string& expandedText = expandedShown.text;
    const double f = ConversionFactor(s, units);
    StandardUncertaintyText r;
    r.displayExponent = UncertaintyDisplayExponent(s, units);
    const double expanded = expandedShown.value / (units.toleranceUnits ? f : 1.0);
    if (!EnsureCoverageFactor(s)) {
        return r;
    }
    if (s.MTECoverageFactor > 0) {
        s.MTEStandardUncertainty = expanded / s.MTECoverageFactor;
    }
    const double shown =
        units.toleranceUnits ? s.MTEStandardUncertainty * f : s.MTEStandardUncertainty;
    r.shownValue = shown;
    // The decimals of U, more for four significant digits of u (OK stores u itself).
    r.text = DerivedUncertaintyText(shown, expandedText,
                                    units.toleranceUnits ? s.MTEOffsetUnits : s.ModeUnits);
    r.distribution = MTEDistributionCaption(s);
    return r;
}

int UncertaintyDisplayExponent(const AnalysisState& s, const UnitsView& units) {
    return units.toleranceUnits ? MTEMaskExponent(units, ConversionFactor(s, units)) : 0;
}

std::string MTEDistributionCaption(const AnalysisState& s) {
    return s.MTESpecMode == 1 && s.MTEDegreesOfFreedom > 0 ? "Student's t" : "Normal";
}

DisplayUnitsTexts ConvertMTEDisplayUnits(const AnalysisState& s, const UnitsView& units,
                                         const ShownNumber& expanded, const ShownNumber& standard) {
    const DisplayFactor d = DisplayFactorOf(s, units);
    const std::string unitsText = units.toleranceUnits ? units.mte.text : s.ModeUnits;
    // The one typed last keeps its digits; the other is derived from it again, as the units
    // shown derive it (re-expressed, its digits would be those of the other units).
    const bool standardTyped = s.MTEStandardUncertaintyEntered;
    const auto [typedText, typedValue] =
        Reexpressed(standardTyped ? standard : expanded, d, units.toleranceUnits, unitsText);
    const ShownNumber& derived = standardTyped ? expanded : standard;
    const double derivedValue = units.toleranceUnits ? derived.value * d.f : derived.value / d.f;
    const std::string derivedText = DerivedUncertaintyText(derivedValue, typedText, unitsText);
    if (standardTyped) {
        return {derivedText, typedText, d.exponent, derivedValue, typedValue};
    }
    return {typedText, derivedText, d.exponent, typedValue, derivedValue};
}

FixedPartText FixedPartFromExpanded(const AnalysisState& s, const UnitsView& units,
                                    const ShownNumber& expanded) {
    // U shown in tolerance units is in the MTE units already; in mode units it is U x f there.
    const double f = units.toleranceUnits ? 1.0 : ConversionFactor(s, units);
    const int exponent = units.toleranceUnits ? 0 : RoundedExponent(f);
    const double value = expanded.value * f;
    const std::string provisional =
        FormatNumber(value, FixedDecimalsMask(CountTypedDecimals(expanded.text) - exponent));
    return {FormatNumber(value, FixedDecimalsMask(CountSignificantDecimals(provisional))), value};
}

} // namespace vx::offsets
