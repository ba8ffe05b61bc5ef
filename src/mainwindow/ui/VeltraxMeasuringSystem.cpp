// The measuring system (MTE) block: the entries of its total error limit, fixed part, % of
// reading and % in-tolerance boxes, and their meaning when the measuring system is given as an
// uncertainty (expanded uncertainty U, standard uncertainty u, degrees of freedom v and
// confidence level p, tied by the coverage factor k: U = k x u).
//
// Values are held in the nominal value's units; a box shows the stored value times
// MTEOffsetScale, and a stored mask counts decimals in nominal units (a box is written with the
// mask's decimals less MTEUnitsExponent). The entries let the engine re-derive the MTE
// statistics with its messages hidden; the compute request shows them.
#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/HelpWindow.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "mainwindow/plain/MainScreenText.h"
#include "mainwindow/ui/Veltrax.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include <cmath>

namespace vx {

using entry::q;
using entry::step;
using entry::text;

namespace {

// The title of the boxes' own range checks; the boxes without one use it as well.
inline constexpr const char* kIllegalEntryTitle = "Illegal Entry";

void scaleGuard(AnalysisState& s) {
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
}

} // namespace

void Veltrax::connectMeasuringSystemHandlers() {
    // Fixed part (standard uncertainty): offers the help key; an edit ends the protection of
    // the SU offsets' parts after a nominal change.
    const auto partEdited = [] { state().ModeChanged = false; };
    SetEntryHandlers(MTEFixedOffsetBox,
                     {[this] { entry::selectAllText(MTEFixedOffsetBox); },
                      [this] { MTEFixedLimitEntry(); },
                      entry::valueBoxKey([this] { MTEFixedLimitEntry(); },
                                         [](QKeyEvent* e) { HelpKeyPressed(e); }),
                      partEdited});
    // Total error limit (expanded uncertainty): an edit marks the box as typed in.
    SetEntryHandlers(MTEOffsetBox, {[this] { entry::selectAllText(MTEOffsetBox); },
                                    [this] { MTETotalLimitEntry(); },
                                    entry::valueBoxKey([this] { MTETotalLimitEntry(); }),
                                    [] { state().MTEOffsetBoxTyped = true; }});
    // % of reading (degrees of freedom).
    SetEntryHandlers(MTEPctOfReadingBox,
                     {[this] { entry::selectAllText(MTEPctOfReadingBox); },
                      [this] { MTEPctOfReadingEntry(); },
                      entry::valueBoxKey([this] { MTEPctOfReadingEntry(); }), partEdited});
    // % in-tolerance (confidence level).
    SetEntryHandlers(MTEPctInTolBox, {[this] {
                                          SavedPctInTolText = text(MTEPctInTolBox);
                                          entry::selectAllText(MTEPctInTolBox);
                                      },
                                      [this] { MTEPctInTolEntry(); },
                                      entry::valueBoxKey([this] { MTEPctInTolEntry(); })});
    for (QLineEdit* box : {MTEFixedOffsetBox, MTEOffsetBox, MTEPctOfReadingBox, MTEPctInTolBox}) {
        connect(box, &QLineEdit::textChanged, this, [] { state().InputsChanged = true; });
    }

    // The units are chosen in the tolerance offset worksheet: the box refuses typing.
    MTEParameterUnitsBox->setReadOnly(true);
    SetEntryHandlers(MTEParameterUnitsBox, {[this] {
                                                entry::selectAllText(MTEParameterUnitsBox);
                                                ui().setBusy(false);
                                            },
                                            {},
                                            {}});
}

// ------------------------------------------------------------------------------ fixed part

void Veltrax::MTEFixedLimitEntry() {
    AnalysisState& s = state();
    if (typedNumberRefused(MTEFixedOffsetBox, kIllegalEntryTitle)) {
        return;
    }
    // Left without an edit, the value and format shown stay the analysis's.
    const bool typed = edited(MTEFixedOffsetBox);
    const auto kept = qScopeGuard([this] { keepEntryText(MTEFixedOffsetBox); });
    if (typed) {
        ReformatControlText(MTEFixedOffsetBox);
    }
    scaleGuard(s);

    if (typed && text(MTEFixedOffsetBox) != MTEFixedOffsetBoxOldText) {
        s.ResultsStale = true;
        s.SilentValidation = true;
        MTEFixedOffsetBoxOldText = text(MTEFixedOffsetBox);
        int F = 0;
        double x = 0;
        step([&] { F = CountTypedDecimals(text(MTEFixedOffsetBox)) + s.MTEUnitsExponent; });
        step([&] { x = GetControlValue(MTEFixedOffsetBox); });

        if (s.MTESpecMode != 0) {
            // The standard uncertainty: it now drives the expanded uncertainty.
            s.MTEStandardUncertaintyEntered = true;
            step([&] { ExpandedFromStandardUncertainty(); });
            s.MTEStandardUncertaintyFormat = DecimalFormatMask(F);
            deriveMTEStatistics();
        } else {
            s.MTEFixedFormat = DecimalFormatMask(F);
            step([&] { s.MTEFixedErrorLimit = CheckedDivide(x, s.MTEOffsetScale); });
            step([&] { DeriveMTETotalFromParts(s); });
            step([&] { s.ModeDecimals = CountTypedDecimals(text(ModeBox)); });
            step([&] { GetControlDecimals(ModeBox, s.ModeControlDecimals); });
            int P = 0;
            step([&] {
                // The % of reading part as stored: the box shows it.
                if (s.MTEPctOfReading != 0) {
                    s.ModeMagnitude = ModeMagnitudeOf(s.SUMode);
                    P = decimals::PctOfReading(s.MTEPctOfReading,
                                               CountTypedDecimals(text(MTEPctOfReadingBox)),
                                               s.SUMode, s.ModeDecimals);
                }
            });
            const int T = decimals::Sum({F, P, s.ModeDecimals});
            s.MTETotalFormat = DecimalFormatMask(T);
            deriveMTEStatistics();
            showMTETotal(T);
        }
        rememberMTEBoxTexts();
    }

    MTEParameterUnitsBox->setText(q(s.MTEOffsetUnits));
    s.SilentValidation = false;
    if (s.OffsetsInUse) {
        ShowOffsetWorksheet();
    }
    if (s.ResultsStale) {
        update();
    }
}

// ------------------------------------------------------------------------------ total

void Veltrax::MTETotalLimitEntry() {
    AnalysisState& s = state();
    if (typedNumberRefused(MTEOffsetBox, kIllegalEntryTitle)) {
        return;
    }
    // Left without an edit, the value and format shown stay the analysis's.
    const bool typed = edited(MTEOffsetBox);
    const auto kept = qScopeGuard([this] { keepEntryText(MTEOffsetBox); });
    if (typed) {
        ReformatControlText(MTEOffsetBox);
    }

    bool derived = true;
    if (typed && text(MTEOffsetBox) != MTEOffsetBoxOldText) {
        scaleGuard(s);
        s.ResultsStale = true;
        s.SilentValidation = true;
        MTEOffsetBoxOldText = text(MTEOffsetBox);
        step([&] {
            s.MTETotalErrorLimit = CheckedDivide(GetControlValue(MTEOffsetBox), s.MTEOffsetScale);
        });
        int T = 0;
        step([&] { T = CountTypedDecimals(text(MTEOffsetBox)) + s.MTEUnitsExponent; });
        s.MTETotalFormat = DecimalFormatMask(T);
        step([&] { s.ModeDecimals = CountTypedDecimals(text(ModeBox)); });

        // Only a total the user typed, pasted or otherwise edited replaces the parts.
        if (s.MTEOffsetBoxTyped) {
            if (s.MTESpecMode != 0) {
                s.MTEStandardUncertaintyEntered = false;
                step([&] { StandardFromExpandedUncertainty(); });
            } else {
                s.MTEPctOfReadingFormat = "##0";
                s.MTEPctOfReading = 0;
                ShowFigure(MTEPctOfReadingBox, 0, QStringLiteral("0"));
                s.MTEFixedErrorLimit = s.MTETotalErrorLimit;
                s.MTEFixedFormat = s.MTETotalFormat;
                step([&] {
                    const double shown = RequireFinite(s.MTEFixedErrorLimit * s.MTEOffsetScale);
                    ShowFigure(MTEFixedOffsetBox, shown,
                               q(FormatFinite(shown, DecimalFormatMask(decimals::MTEFixed(s)))));
                });
                s.MTEOffsetBoxTyped = false;
                step([&] { GetControlDecimals(ModeBox, s.ModeControlDecimals); });
                s.MTETotalFormat = DecimalFormatMask(iMax(iMax(T, 0), s.ModeDecimals));
            }
        }
        step([&] { DeriveMTELimits(s); });
        derived = deriveMTEStatistics();
        rememberMTEBoxTexts();
    }

    MTEParameterUnitsBox->setText(q(s.MTEOffsetUnits));
    s.SilentValidation = false;
    if (s.ResultsStale && derived) {
        update();
    }
}

// ------------------------------------------------------------------------------ % of reading

void Veltrax::MTEPctOfReadingEntry() {
    AnalysisState& s = state();
    if (typedNumberRefused(MTEPctOfReadingBox, kIllegalEntryTitle)) {
        return;
    }
    // Left without an edit, the value and format shown stay the analysis's.
    const bool typed = edited(MTEPctOfReadingBox);
    const auto kept = qScopeGuard([this] { keepEntryText(MTEPctOfReadingBox); });
    if (typed) {
        ReformatControlText(MTEPctOfReadingBox);
    }
    scaleGuard(s);

    if (typed && text(MTEPctOfReadingBox) != MTEPctOfReadingBoxOldText) {
        s.ResultsStale = true;
        s.SilentValidation = true;
        MTEPctOfReadingBoxOldText = text(MTEPctOfReadingBox);

        if (s.MTESpecMode != 0) {
            // Degrees of freedom: a whole number; the coverage factor or the confidence level
            // follows, then the uncertainty that the other one drives.
            step([&] {
                s.MTEDegreesOfFreedom =
                    RequireFinite(RoundHalfEven(GetControlValue(MTEPctOfReadingBox)));
            });
            step([&] {
                ShowFigure(MTEPctOfReadingBox, s.MTEDegreesOfFreedom,
                           q(GeneralNumberText(s.MTEDegreesOfFreedom)));
            });
            if (s.MTECoverageFactorEntered) {
                step([&] { ComputeConfidenceFromCoverage(); });
            } else {
                step([&] { ComputeCoverageFactor(); });
            }
            if (s.MTEStandardUncertaintyEntered) {
                step([&] { ExpandedFromStandardUncertainty(); });
            } else {
                step([&] { StandardFromExpandedUncertainty(); });
            }
            deriveMTEStatistics();
        } else {
            step([&] { s.MTEPctOfReading = GetControlValue(MTEPctOfReadingBox); });
            // The decimals as typed: 1.30 keeps its zero in every place that shows it.
            int pctDecimals = 0;
            step([&] { pctDecimals = decimals::Typed(text(MTEPctOfReadingBox)); });
            s.MTEPctOfReadingFormat = DecimalFormatMask(pctDecimals);
            step([&] { DeriveMTETotalFromParts(s); });
            int F = 0;
            step([&] { F = CountTypedDecimals(text(MTEFixedOffsetBox)) + s.MTEUnitsExponent; });
            step([&] { s.ModeDecimals = CountTypedDecimals(text(ModeBox)); });
            step([&] { GetControlDecimals(ModeBox, s.ModeControlDecimals); });
            int P = 0;
            step([&] {
                if (s.MTEPctOfReading != 0) {
                    s.ModeMagnitude = ModeMagnitudeOf(s.SUMode);
                    P = decimals::PctOfReading(s.MTEPctOfReading, pctDecimals, s.SUMode,
                                               s.ModeDecimals);
                }
            });
            const int T = decimals::Sum({F, P, s.ModeDecimals});
            s.MTETotalFormat = DecimalFormatMask(T);
            showMTETotal(T);
            deriveMTEStatistics();
        }
        rememberMTEBoxTexts();
        ui().setBusy(false);
    }

    MTEParameterUnitsBox->setText(q(s.MTEOffsetUnits));
    // The window painted before the hand-over; no event loop pass runs inside a leave (a
    // command's gate may be ending this edit, and a key queued meanwhile must wait).
    repaint();
    if (s.OffsetsInUse) {
        ShowOffsetWorksheet();
    }
    if (s.ResultsStale) {
        update();
    }
    s.SilentValidation = false;
}

// ------------------------------------------------------------------------------ % in-tolerance

void Veltrax::MTEPctInTolEntry() {
    AnalysisState& s = state();
    if (typedNumberRefused(MTEPctInTolBox, kIllegalEntryTitle)) {
        return;
    }
    // Left without an edit: the value shown is the analysis's, nothing is stored or derived.
    if (!edited(MTEPctInTolBox)) {
        if (s.OffsetsInUse) {
            ShowOffsetWorksheet();
        }
        return;
    }
    const auto kept = qScopeGuard([this] { keepEntryText(MTEPctInTolBox); });
    double x = GetControlValue(MTEPctInTolBox);
    if (!(x >= 0 && x < 100)) {
        MsgBox("The Measuring Parameter % In-Tolerance must be greater than 0 and less than 100.",
               msg::Information, kIllegalEntryTitle);
        MTEPctInTolBox->setText(q(SavedPctInTolText));
        RestoreShownFigure(MTEPctInTolBox); // the figure it showed, when it showed one
        return;
    }
    // Stored as typed, and shown so everywhere with at least four decimals (as the SU %).
    s.MTEPctInTolFormat = TypedFigureFormat(text(MTEPctInTolBox));
    step([&] { showPctInTol(MTEPctInTolBox, x, s.MTEPctInTolFormat); });
    if (s.MTEPctInTol != x) {
        s.ResultsStale = true;
    }
    s.MTEPctInTol = x;
    s.SilentValidation = true;
    if (s.MTESpecMode == 1) {
        // The confidence level: k from the new p, then the uncertainty the other one drives.
        step([&] { ComputeCoverageFactor(); });
        if (s.MTEStandardUncertaintyEntered) {
            step([&] { ExpandedFromStandardUncertainty(); });
        } else {
            step([&] { StandardFromExpandedUncertainty(); });
        }
    } else {
        s.InputsChanged = false;
    }
    deriveMTEStatistics();
    rememberMTEBoxTexts();
    if (s.OffsetsInUse) {
        ShowOffsetWorksheet();
    }
    s.SilentValidation = false;
    if (s.ResultsStale) {
        RefreshMainScreen();
    }
}

// An entry that stored a figure may have rewritten the other MTE boxes (a total from its parts,
// the parts from a total, u from U): a later entry compares what is typed with what the box
// shows now, so that typing again the text a box showed before the rewrite is a change.
void Veltrax::rememberMTEBoxTexts() {
    MTEOffsetBoxOldText = text(MTEOffsetBox);
    MTEFixedOffsetBoxOldText = text(MTEFixedOffsetBox);
    MTEPctOfReadingBoxOldText = text(MTEPctOfReadingBox);
}

// Every MTE entry, in both modes, ends with the MTE statistics derived from what it stored
// through the one quiet derivation (no check, no message, the entry's flags kept; a failure
// empties the ratio panels it leaves unknown), and the ratio panels rewritten; the SU
// statistics follow once both sides are known, so that a new analysis typed through shows both
// ratios. Returns whether the MTE statistics were derived.
bool Veltrax::deriveMTEStatistics() {
    AnalysisState& s = state();
    bool derived = false;
    step([&] { derived = RederiveStatisticsQuietly(s, "MTE"); });
    if (derived) {
        step([&] { DeriveSUStatisticsOnceKnown(s); });
    }
    return derived;
}

// ------------------------------------------------------------------------------ conversions

void Veltrax::ComputeCoverageFactor() {
    AnalysisState& s = state();
    if (s.MTEPctInTol <= 0) {
        return;
    }
    s.MTECoverageFactor = CoverageFactorRule(s.MTEPctInTol, s.MTEDegreesOfFreedom);
}

void Veltrax::ComputeConfidenceFromCoverage() {
    AnalysisState& s = state();
    s.MTEDegreesOfFreedom = GetControlValue(MTEPctOfReadingBox);
    if (s.MTECoverageFactor <= 0) {
        return;
    }
    s.MTEPctInTol = ConfidenceFromCoverage(s.MTECoverageFactor, s.MTEDegreesOfFreedom);
    // A computed confidence level shows four decimals, here and wherever it is shown again.
    s.MTEPctInTolFormat = DecimalFormatMask(decimals::kPctInTolDecimals);
    showPctInTol(MTEPctInTolBox, s.MTEPctInTol, s.MTEPctInTolFormat);
}

void Veltrax::ExpandedFromStandardUncertainty() {
    AnalysisState& s = state();
    scaleGuard(s);
    s.MTEStandardUncertainty = CheckedDivide(GetControlValue(MTEFixedOffsetBox), s.MTEOffsetScale);
    if (s.MTECoverageFactor <= 0) {
        if (s.MTEPctInTol <= 0) {
            return;
        }
        s.MTECoverageFactor = CoverageFactorRule(s.MTEPctInTol, s.MTEDegreesOfFreedom);
    }
    // A known k is used as it stands.
    const double U = RequireFinite(s.MTECoverageFactor * s.MTEStandardUncertainty);
    s.MTETotalErrorLimit = U;
    // U shows the decimals u was typed with, more for four significant digits (as a limit
    // derived from a typed uncertainty does), and keeps them: a refresh, the report and the data
    // summary show U as the box does. The box keeps U itself beside its text.
    const double shownU = RequireFinite(U * s.MTEOffsetScale);
    const std::string mask =
        DecimalFormatMask(decimals::Derived(shownU, CountTypedDecimals(text(MTEFixedOffsetBox))));
    const std::string shown = FormatFinite(shownU, mask);
    MTEOffsetBoxOldText = shown;
    ShowFigure(MTEOffsetBox, shownU, q(shown));
    s.MTETotalFormat = DecimalFormatMask(s.MTEUnitsExponent + CountDecimals(mask));
}

void Veltrax::StandardFromExpandedUncertainty() {
    AnalysisState& s = state();
    scaleGuard(s);
    if (s.MTEPctInTol <= 0) {
        return;
    }
    const QString kept = MTEOffsetBox->text();
    const double shownU = GetControlValue(MTEOffsetBox);
    s.MTETotalErrorLimit = CheckedDivide(shownU, s.MTEOffsetScale);
    // k is always recomputed here, also when it had been entered.
    s.MTECoverageFactor = CoverageFactorRule(s.MTEPctInTol, s.MTEDegreesOfFreedom);
    if (s.MTECoverageFactor > 0) {
        step([&] {
            const double shownu = CheckedDivide(shownU, s.MTECoverageFactor);
            s.MTEStandardUncertainty = CheckedDivide(shownu, s.MTEOffsetScale);
            s.MTETotalFormat =
                DecimalFormatMask(CountTypedDecimals(kept.toStdString()) + s.MTEUnitsExponent);
            // u shows the decimals U was typed with, more for four significant digits, and
            // keeps them (a refresh, the report and the file show u as the box does).
            const std::string mask = DecimalFormatMask(
                decimals::Derived(shownu, CountDecimals(FormatMaskFromText(kept.toStdString()))));
            s.MTEStandardUncertaintyFormat =
                DecimalFormatMask(CountDecimals(mask) + s.MTEUnitsExponent);
            ShowFigure(MTEFixedOffsetBox, shownu, q(FormatFinite(shownu, mask)));
        });
    }
    // The box keeps its text, and the U read from it beside that text.
    if (MTEOffsetBox->text() != kept) {
        MTEOffsetBox->setText(kept);
    }
    KeepFigure(MTEOffsetBox, shownU);
}

void Veltrax::showMTETotal(int T) {
    AnalysisState& s = state();
    step([&] {
        const double shown = RequireFinite(s.MTETotalErrorLimit * s.MTEOffsetScale);
        // The decimals the entries give, or four significant digits where they round the total
        // (0.12 + 0.01 % of 150 shows 0.1350, not 0.14).
        const int d = decimals::DerivedUnlessExact(shown, T - s.MTEUnitsExponent);
        s.MTETotalFormat = DecimalFormatMask(d + s.MTEUnitsExponent);
        ShowFigure(MTEOffsetBox, shown, q(FormatFinite(shown, DecimalFormatMask(d))));
    });
}

} // namespace vx
