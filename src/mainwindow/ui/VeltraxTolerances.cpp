// The subject unit's nominal value and tolerance limits: the entries of ModeBox, UpperLimitBox
// and LowerLimitBox, and the "Display" option that shows the limits as absolute values or as
// offsets from the nominal value.
//
// None of these entries runs the risk engine: a changed entry stores its value, re-derives what
// depends on it, keeps the boxes consistent and marks the shown results as stale. A typed text
// that is not a number is refused with a message; an empty box reads as 0.
#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "mainwindow/plain/MainScreenText.h"
#include "mainwindow/ui/Veltrax.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "uncertainty/plain/MeasurementSample.h"
#include "units/plain/UnitsConversion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>

namespace vx {

using entry::q;
using entry::step;
using entry::text;

void Veltrax::connectToleranceHandlers() {
    // Nominal value: an edit lets the SU checks ask their questions again; Enter runs the entry
    // at once with the focus left in the box.
    SetEntryHandlers(ModeBox, {[this] {
                                   entry::selectAllText(ModeBox);
                                   ModeBoxOldText = text(ModeBox);
                               },
                               [this] { ModeEntry(); }, entry::valueBoxKey([this] { ModeEntry(); }),
                               [] {
                                   state().WarnedPctInTol100 = false;
                                   state().WarnedUpperPhysLimit = false;
                               }});

    // The limit boxes. An edit ends the protection of the offsets' parts after a nominal change;
    // in the box of the unused side of a single-sided tolerance it marks the physical limit as
    // entered.
    const auto limitEdited = [this](bool upper) {
        AnalysisState& s = state();
        s.ModeChanged = false;
        if ((upper ? SingleLowerOption : SingleUpperOption)->isChecked()) {
            s.PhysLimitEntered = true;
            s.WarnedPhysLimitAtMode = false;
        }
        s.WarnedPctInTol100 = false;
        s.WarnedUpperPhysLimit = false;
    };
    SetEntryHandlers(UpperLimitBox, {[this] {
                                         entry::selectAllText(UpperLimitBox);
                                         UpperLimitBoxOldText = text(UpperLimitBox);
                                     },
                                     [this] { UpperLimitEntry(); },
                                     entry::valueBoxKey([this] { UpperLimitEntry(); }),
                                     [limitEdited] { limitEdited(true); }});
    SetEntryHandlers(LowerLimitBox, {[this] {
                                         entry::selectAllText(LowerLimitBox);
                                         LowerLimitBoxOldText = text(LowerLimitBox);
                                     },
                                     [this] { LowerLimitEntry(); },
                                     entry::valueBoxKey([this] { LowerLimitEntry(); }),
                                     [limitEdited] { limitEdited(false); }});

    for (QLineEdit* box : {ModeBox, UpperLimitBox, LowerLimitBox}) {
        connect(box, &QLineEdit::textChanged, this, [] { state().InputsChanged = true; });
    }

    for (int i = 0; i < 2; ++i) {
        connect(optOffsets[size_t(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { OffsetsDisplayClick(i, on); });
    }
}

void Veltrax::ShowOffsetWorksheet() {
    ShowFormModal("OffsetCalc");
}

// ------------------------------------------------------------------------------ nominal value

void Veltrax::ModeEntry() {
    AnalysisState& s = state();
    if (typedNumberRefused(ModeBox, "Illegal Mode Value")) {
        return;
    }
    // Left without an edit: the value and format shown stay the analysis's; the closing steps
    // run.
    if (!edited(ModeBox)) {
        if (s.OffsetsInUse) {
            ShowOffsetWorksheet();
        } else if (s.ResultsStale) {
            update();
        }
        return;
    }
    const auto kept = qScopeGuard([this] { keepEntryText(ModeBox); });

    // The value with the decimals that were typed, without units.
    ReformatControlText(ModeBox);
    s.ModeChanged = false;
    ui().setBusy(false);

    const NominalBefore before = storeTypedNominal();
    if (text(ModeBox) != ModeBoxOldText) {
        if (nominalRefusedInPpm(before)) {
            return;
        }
        nominalMovesTheAnalysis(before.mode);
    }

    s.SilentValidation = false;
    if (s.OffsetsInUse) {
        ShowOffsetWorksheet();
        return;
    }
    if (s.ResultsStale) {
        update();
    }
}

// Stores the nominal value typed with its decimals and magnitude, and shows it with its units;
// returns what they were before.
Veltrax::NominalBefore Veltrax::storeTypedNominal() {
    AnalysisState& s = state();
    const NominalBefore before{s.SUMode, s.ModeDecimals, s.ModeControlDecimals, s.SUModeFormat,
                               s.ModeMagnitude};
    step([&] {
        s.SUMode = GetControlValue(ModeBox);
        if (s.SUMode != before.mode) {
            s.ResultsStale = true;
        }
    });
    step([&] { s.ModeDecimals = CountTypedDecimals(text(ModeBox)); });
    step([&] { GetControlDecimals(ModeBox, s.ModeControlDecimals); });
    step([&] { s.SUModeFormat = DecimalFormatMask(s.ModeDecimals); });
    step([&] { showNominal(); });
    step([&] { s.ModeMagnitude = ModeMagnitudeOf(s.SUMode); });
    return before;
}

// A ppm unit is a share of the nominal value: it cannot be zero then. A zero refused puts back
// the nominal value as it was; true when refused.
bool Veltrax::nominalRefusedInPpm(const NominalBefore& before) {
    AnalysisState& s = state();
    if (s.SUMode != 0 ||
        (s.ModeUnits != "ppm" && s.SUOffsetUnits != "ppm" && s.MTEOffsetUnits != "ppm")) {
        return false;
    }
    MsgBox(std::string("The mode value cannot be zero when units are expressed in ppm.") + kCrLf +
               kCrLf +
               "You may need to change the units on the Veltrax screen or on the Tolerance "
               "Offset Worksheet.",
           msg::Critical, "Illegal Mode Value");
    s.SUMode = before.mode;
    s.ModeDecimals = before.decimals;
    s.ModeControlDecimals = before.controlDecimals;
    s.SUModeFormat = before.format;
    s.ModeMagnitude = before.magnitude;
    step([&] { showNominal(); });
    s.OperationFailed = true;
    return true;
}

// A new nominal value moves the measuring system and the tolerance sides built from parts of
// it, and both statistics follow quietly.
void Veltrax::nominalMovesTheAnalysis(double oldMode) {
    AnalysisState& s = state();
    ModeBoxOldText = text(ModeBox);
    s.ModeChanged = true;
    s.SilentValidation = true;
    s.MTENominal = s.SUMode;
    const double mteScale = s.MTEOffsetScale;
    const int mteExponent = s.MTEUnitsExponent;
    // A figure in ppm of the nominal keeps its decimals: the masks count with the new nominal's
    // power of ten from here on.
    step([&] { BringPpmUnitsExponentsToNominal(s); });
    nominalMovesMeasuringSystem(oldMode);
    // The readings stay: what they give in MTE units of "ppm" of the nominal follows it.
    if (uncertainty::OffsetUnitsMoved(s, mteScale, mteExponent)) {
        step([&] { uncertainty::RederiveSamplesInOffsetUnits(s); });
    }
    showMTETotalForNominal();
    rememberMTEBoxTexts();
    step([&] { UpdateSUOffsetScale(s); });

    // The tolerance sides from the parts of their offsets; a physical limit stays.
    const auto upperSide = [&] {
        RederiveToleranceSide(s, true);
        step([&] { showUpperSide(); });
    };
    const auto lowerSide = [&] {
        RederiveToleranceSide(s, false);
        step([&] { showLowerSide(); });
    };
    if (TwoSideOption->isChecked()) {
        upperSide();
        lowerSide();
    } else if (SingleLowerOption->isChecked()) {
        lowerSide();
    } else {
        upperSide();
    }

    // The MTE limit (ppm or % of reading parts) and the tolerance sides have moved: both
    // statistics and the ratio panels follow quietly, and so do guardband limits shown.
    step([&] { RederiveStatisticsQuietly(s); });
    showGuardbandLimits(false);
}

// The MTE total's display after a nominal change: the largest of the decimals of the fixed part,
// of the % of reading part and of the nominal value, in the units shown. An expanded uncertainty
// keeps the decimals it was given or derived with (its box holds no total of parts, and the % of
// reading box holds degrees of freedom).
void Veltrax::showMTETotalForNominal() {
    AnalysisState& s = state();
    int d = 0;
    step([&] {
        const int f = CountTypedDecimals(text(MTEFixedOffsetBox)) + s.MTEUnitsExponent;
        int p = 0;
        if (s.MTESpecMode == 0 && s.MTEPctOfReading != 0) {
            int pctDecimals = 0;
            GetControlDecimals(MTEPctOfReadingBox, pctDecimals);
            p = decimals::PctOfReading(s.MTEPctOfReading, pctDecimals, s.SUMode, s.ModeDecimals);
        }
        d = decimals::Sum({f, p, s.ModeDecimals});
    });
    if (s.MTESpecMode == 0) {
        showMTETotal(d);
    } else {
        step([&] {
            ShowFigure(MTEOffsetBox, RequireFinite(s.MTETotalErrorLimit * s.MTEOffsetScale),
                       q(MTETotalNumber(s)));
        });
    }
}

// The measuring system follows a new nominal value. Its parts are held in nominal units, so a
// part given in ppm of the nominal value keeps its ppm value and changes in nominal units.
void Veltrax::nominalMovesMeasuringSystem(double oldMode) {
    AnalysisState& s = state();
    const bool ppmParts = s.ModeUnits != "ppm" && s.MTEOffsetUnits == "ppm";
    if (s.ModeUnits == "ppm") {
        s.MTEOffsetScale = 1;
    }
    if (s.MTESpecMode == 0) {
        // Error limits: a fixed part plus a % of the nominal value.
        if (ppmParts) {
            step([&] { s.MTEOffsetScale = CheckedDivide(1000000.0, std::fabs(s.SUMode)); });
            step([&] {
                const double ratio = std::fabs(CheckedDivide(s.SUMode, oldMode));
                s.MTEFixedErrorLimit = RequireFinite(s.MTEFixedErrorLimit * ratio);
            });
            step([&] {
                const double shown = RequireFinite(s.MTEFixedErrorLimit * s.MTEOffsetScale);
                ShowFigure(MTEFixedOffsetBox, shown,
                           q(FormatFinite(shown, FormatMaskFromText(text(MTEFixedOffsetBox)))));
            });
            step([&] {
                s.MTEFixedFormat = DecimalFormatMask(CountTypedDecimals(text(MTEFixedOffsetBox)) +
                                                     s.MTEUnitsExponent);
            });
        }
        step([&] { DeriveMTETotalFromParts(s); });
        return;
    }
    // An uncertainty: the standard and expanded uncertainties keep their ppm values when they
    // are given in ppm; the limits move with the nominal value.
    if (ppmParts) {
        step([&] { s.MTEOffsetScale = CheckedDivide(1000000.0, std::fabs(s.SUMode)); });
        step([&] {
            const double ratio = std::fabs(CheckedDivide(s.SUMode, oldMode));
            const double u = RequireFinite(s.MTEStandardUncertainty * ratio);
            const double U = RequireFinite(s.MTETotalErrorLimit * ratio);
            s.MTEStandardUncertainty = u;
            s.MTETotalErrorLimit = U;
        });
        step([&] {
            const double shown = RequireFinite(s.MTEStandardUncertainty * s.MTEOffsetScale);
            ShowFigure(MTEFixedOffsetBox, shown,
                       q(FormatFinite(shown, FormatMaskFromText(text(MTEFixedOffsetBox)))));
        });
        step([&] {
            s.MTEStandardUncertaintyFormat =
                DecimalFormatMask(CountTypedDecimals(text(MTEFixedOffsetBox)) + s.MTEUnitsExponent);
        });
    }
    step([&] { DeriveMTELimits(s); });
}

// ------------------------------------------------------------------------------ limits

void Veltrax::UpperLimitEntry() {
    limitEntry(true);
}

void Veltrax::LowerLimitEntry() {
    limitEntry(false);
}

void Veltrax::limitEntry(bool upper) {
    AnalysisState& s = state();
    QLineEdit* box = upper ? UpperLimitBox : LowerLimitBox;
    if (typedNumberRefused(box, upper ? "Upper Tolerance Offset" : "Lower Tolerance Offset")) {
        return;
    }
    // Left without an edit, the value and format shown stay the analysis's; the symmetric copy
    // and the closing steps still run.
    const bool typed = edited(box);
    const auto kept = qScopeGuard([this, box] { keepEntryText(box); });

    if (typed) {
        ReformatControlText(box);
    }
    s.SilentValidation = true;
    ui().setBusy(false);

    double x = 0;
    std::string mask;
    if (typed) {
        step([&] {
            x = GetControlValue(box);
            mask = FormatMaskFromText(text(box));
        });
    }
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }

    if (!typed) {
        // Nothing typed: nothing is stored.
    } else if ((upper ? SingleLowerOption : SingleUpperOption)->isChecked()) {
        storeTypedPhysicalLimit(box);
    } else if (text(box) != (upper ? UpperLimitBoxOldText : LowerLimitBoxOldText)) {
        storeTypedLimit(upper, x, mask);
    }

    const bool mirrored = upper && TwoSideOption->isChecked() && s.SymmetricTolerances;
    if (mirrored) {
        showMirroredLowerSide();
    }

    // The SU statistics follow the limits stored, and the ratio panels with them (the TUR
    // reads the upper offset), quietly.
    if (typed || mirrored) {
        step([&] { RederiveStatisticsQuietly(s, "SU"); });
        showGuardbandLimits(false);
    }

    if (s.OffsetsInUse) {
        ShowOffsetWorksheet();
    }
    s.SilentValidation = false;
    if (s.ResultsStale) {
        update();
    }
}

// The box of the unused side of a single-sided tolerance holds the physical limit, once one has
// been typed.
void Veltrax::storeTypedPhysicalLimit(QLineEdit* box) {
    AnalysisState& s = state();
    if (!PhysLimitRequired->isChecked() || !s.PhysLimitEntered) {
        return;
    }
    step([&] {
        const double old = s.SUPhysLimit;
        s.SUPhysLimit = GetControlValue(box);
        if (s.SUPhysLimit != old) {
            s.ResultsStale = true;
        }
    });
    step([&] { s.PhysicalLimitFormat = DecimalFormatMask(CountTypedDecimals(text(box))); });
    step([&] { showPhysicalLimit(box); });
}

// A limit typed on a used side, x read from the box with its mask: stored as the display shows
// it (an absolute limit or an offset), the results marked stale when the limit moved; unless
// the nominal value has just changed, the offset replaces the worksheet's fixed and % of
// reading parts by one fixed part.
void Veltrax::storeTypedLimit(bool upper, double x, const std::string& mask) {
    AnalysisState& s = state();
    QLineEdit* box = upper ? UpperLimitBox : LowerLimitBox;
    const double oldLimit = upper ? s.SUUpperLimit : s.SULowerLimit;
    int n = 0;
    step([&] { n = CountTypedDecimals(text(box)); });
    const int fixedDecimals = s.ShowLimitsNotOffsets == 0 ? storeAbsoluteLimit(upper, x, mask, n)
                                                          : storeLimitOffset(upper, x, mask, n);
    if ((upper ? s.SUUpperLimit : s.SULowerLimit) != oldLimit) {
        s.ResultsStale = true;
    }
    (upper ? UpperLimitBoxOldText : LowerLimitBoxOldText) = text(box);
    step([&] { UpdateSUOffsetScale(s); });
    if (!s.ModeChanged) {
        step([&] { offsetBecomesFixedPart(upper, fixedDecimals); });
    }
}

// An absolute limit in the nominal value's units, typed with n decimals; returns the decimals
// of the offset in the offset units.
int Veltrax::storeAbsoluteLimit(bool upper, double x, const std::string& mask, int n) {
    AnalysisState& s = state();
    QLineEdit* box = upper ? UpperLimitBox : LowerLimitBox;
    double& limit = upper ? s.SUUpperLimit : s.SULowerLimit;
    double& offset = upper ? s.SUUpperOffset : s.SULowerOffset;
    // Stored as shown: the number typed at the decimals of its mask.
    step([&] {
        const double shown = RoundedToDecimals(RequireFinite(x), CountDecimals(mask));
        ShowFigure(box, shown, q(TrimBlanks(ValueWithUnits(shown, mask, s.ModeUnits))));
        limit = shown;
    });
    // The limit shows at least the nominal's decimals: its offset is the difference of the two.
    (upper ? s.UpperLimitFormat : s.LowerLimitFormat) = DecimalFormatMask(iMax(n, s.ModeDecimals));
    step([&] { offset = RequireFinite(upper ? limit - s.SUMode : s.SUMode - limit); });
    return n - s.SUUnitsExponent;
}

// An offset from the nominal value in the offset units, typed with n decimals (a negative one
// is refused and the side kept); returns n, the decimals of the offset in those units.
int Veltrax::storeLimitOffset(bool upper, double x, const std::string& mask, int n) {
    AnalysisState& s = state();
    QLineEdit* box = upper ? UpperLimitBox : LowerLimitBox;
    double& limit = upper ? s.SUUpperLimit : s.SULowerLimit;
    double& offset = upper ? s.SUUpperOffset : s.SULowerOffset;
    std::string& format = upper ? s.UpperLimitFormat : s.LowerLimitFormat;
    const double oldLimit = limit;
    const double oldOffset = offset;
    const std::string oldFormat = format;
    // The limit is the nominal plus the offset: it shows the decimals of both, those of the
    // offset converted into the nominal's units (0.5 °F is 0.2778 °C; of the amount of an offset
    // in ppm of the nominal).
    int decimals = iMax(n + s.SUUnitsExponent, s.ModeDecimals);
    if (s.SUOffsetUnits == "ppm" && s.ModeUnits != "ppm") {
        decimals = iMax(decimals, decimals::PartsPerMillion(x, n, s.SUMode, s.ModeDecimals));
    }
    step([&] {
        const double shown = RoundedToDecimals(RequireFinite(x), CountDecimals(mask));
        ShowFigure(box, shown, q(TrimBlanks(ValueWithUnits(shown, mask, s.SUOffsetUnits))));
        offset = CheckedDivide(shown, s.SUOffsetScale);
        decimals = iMax(decimals, decimals::Converted(offset, n + s.SUUnitsExponent));
    });
    format = DecimalFormatMask(decimals);
    if (offset < 0) {
        MsgBox("Must be greater than or equal to zero.", msg::Critical,
               upper ? "Upper Tolerance Offset" : "Lower Tolerance Offset");
        offset = oldOffset;
        limit = oldLimit;
        format = oldFormat;
        // The remembered text stands for the offset kept.
        box->setText(q(upper ? UpperLimitBoxOldText : LowerLimitBoxOldText));
        step([&] { KeepFigure(box, RequireFinite(offset * s.SUOffsetScale)); });
    }
    step([&] { limit = RequireFinite(upper ? s.SUMode + offset : s.SUMode - offset); });
    return n;
}

// The side's offset becomes the worksheet's one fixed part (fixedDecimals in the offset units),
// its % of reading part 0.
void Veltrax::offsetBecomesFixedPart(bool upper, int fixedDecimals) {
    AnalysisState& s = state();
    const double offset = upper ? s.SUUpperOffset : s.SULowerOffset;
    double& fixed = upper ? s.SUUpperFixedOffset : s.SULowerFixedOffset;
    (upper ? s.SUUpperPctOfReading : s.SULowerPctOfReading) = 0;
    fixed = RequireFinite(offset * s.SUOffsetScale);
    (upper ? s.SUUpperFixedFormat : s.SULowerFixedFormat) = DecimalFormatMask(fixedDecimals);
    if (s.MeasurementArea.empty()) {
        (upper ? s.SUUpperFixedText : s.SULowerFixedText) =
            FormatFinite(fixed, upper ? s.UpperLimitFormat : s.LowerLimitFormat);
        (upper ? s.SUUpperPctText : s.SULowerPctText) = "0";
    }
}

// A symmetric two-sided tolerance: the lower side follows the upper on every visit. The greyed
// lower box shows the lower side as the display option shows sides: its absolute limit (the
// nominal value less the offset) or the offset itself.
void Veltrax::showMirroredLowerSide() {
    AnalysisState& s = state();
    MirrorUpperTolerance(s);
    step([&] {
        showLowerSide();
        LowerLimitBoxOldText = text(LowerLimitBox);
    });
    LowerLimitBox->setEnabled(false);
    keepEntryText(LowerLimitBox);
}

// ------------------------------------------------------------------------------ display option

void Veltrax::OffsetsDisplayClick(int index, bool value) {
    AnalysisState& s = state();
    if (s.FormLoading || !value || s.ShowLimitsNotOffsets == index) {
        return;
    }
    s.ShowLimitsNotOffsets = index;
    if (TwoSideOption->isChecked() || SingleUpperOption->isChecked()) {
        pnl_SUUpper->setText(q(UpperSideCaption(index)));
        step([&] { showUpperSide(); });
    }
    if (TwoSideOption->isChecked() || SingleLowerOption->isChecked()) {
        pnl_SULower->setText(q(LowerSideCaption(index)));
        step([&] { showLowerSide(); });
    }
}

} // namespace vx
