// The main screen refresh: every value, unit text, result and dependent caption of the main
// window written from the analysis state.
#include "mainwindow/ui/Veltrax.h"

#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"
#include "engine/ChangeDetection.h"
#include "engine/KFactorLimits.h"
#include "engine/MTEStatistics.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/plain/BaselineCopies.h"
#include "mainwindow/plain/MainScreenText.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "units/plain/GuardbandOffsets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <exception>

namespace vx {

using entry::q;
using entry::step;

void Veltrax::RefreshMainScreen() {
    AnalysisState& s = state();

    // 1. The loading state ends; the pending-entry flags are cleared.
    s.FormLoading = false;
    s.ModeChanged = false;
    s.MTEOffsetBoxTyped = false;

    refreshSubjectUnitValues();
    refreshMeasuringSystemValues();
    refreshGuardbands();
    refreshProcessUncertainty();
    refreshRisks();

    // 18. Whether the shown risks belong to the current inputs.
    step([&] { CheckInputsChanged(s); });

    // 19. The include-uncertainty check box shows the stored flag, whatever its click handling
    // does to the flag.
    {
        const int include = s.IncludeProcessUncertainty;
        chk_IncludeUncertainty->setChecked(include != 0);
        s.IncludeProcessUncertainty = include;
    }

    // 20. Only the first refresh after start-up moves the focus.
    if (s.StartupPending) {
        s.StartupPending = false;
        s.OffsetsInUse = false;
        SystemIDBox->setFocus(Qt::OtherFocusReason);
    }

    // A value box refuses a mistyped entry by putting back what it shows now.
    for (QLineEdit* box : {ModeBox, UpperLimitBox, LowerLimitBox, PctInTolBox, MTEOffsetBox,
                           MTEFixedOffsetBox, MTEPctOfReadingBox, MTEPctInTolBox,
                           txt_GuardbandMultiplier[0], txt_GuardbandMultiplier[1]}) {
        keepEntryText(box);
    }
}

// Steps 2 to 4: the SU values and limits by the selected sidedness.
void Veltrax::refreshSubjectUnitValues() {
    AnalysisState& s = state();

    // 2. Nominal value with its units.
    step([&] {
        showNominal();
        ModeBoxOldText = ModeBox->text().toStdString();
    });

    // 3. SU % in-tolerance.
    step([&] { showPctInTol(PctInTolBox, s.SUPctInTol, s.SUPctInTolFormat); });

    // 4. SU limit boxes by the selected sidedness.
    showLimitDisplay();
    const bool physLimitShown = PhysLimitRequired->isChecked() && s.PhysLimitEntered;
    const auto upperSide = [&] {
        step([&] {
            showUpperSide();
            UpperLimitBoxOldText = UpperLimitBox->text().toStdString();
        });
    };
    const auto lowerSide = [&] {
        step([&] {
            showLowerSide();
            LowerLimitBoxOldText = LowerLimitBox->text().toStdString();
        });
    };
    const auto physicalLimit = [&](QLineEdit* box) {
        step([&] {
            if (physLimitShown) {
                showPhysicalLimit(box);
            } else {
                box->clear();
            }
        });
    };
    if (TwoSideOption->isChecked()) {
        upperSide();
        lowerSide();
    } else if (SingleUpperOption->isChecked()) {
        upperSide();
        physicalLimit(LowerLimitBox);
    } else {
        lowerSide();
        physicalLimit(UpperLimitBox);
    }
}

// The display option and the captions over the limit boxes show how the boxes are read
// (`ShowLimitsNotOffsets`). A new or opened analysis sets it to "Limits" without a click of
// the option, and an option already selected is not clicked again, so the refresh selects the
// option and names the sides that hold a tolerance; the side of a physical limit keeps its caption.
void Veltrax::showLimitDisplay() {
    const AnalysisState& s = state();
    const int index = s.ShowLimitsNotOffsets != 0 ? 1 : 0;
    optOffsets[size_t(index)]->setChecked(true); // the switch does nothing: the value is stored
    if (!SingleLowerOption->isChecked()) {
        pnl_SUUpper->setText(q(UpperSideCaption(index)));
    }
    if (!SingleUpperOption->isChecked()) {
        pnl_SULower->setText(q(LowerSideCaption(index)));
    }
}

// Steps 5 to 8: the MTE units, values and captions by the entry mode.
void Veltrax::refreshMeasuringSystemValues() {
    AnalysisState& s = state();

    // 5. MTE units and nominal value.
    step([&] { MTEParameterUnitsBox->setText(q(s.MTEOffsetUnits)); });
    s.MTENominal = s.SUMode;
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }

    // 6. MTE total error limit (or expanded uncertainty), without units; the box keeps the
    // figure beside its text (a derived U shows rounded).
    step([&] {
        ShowFigure(MTEOffsetBox, RequireFinite(s.MTETotalErrorLimit * s.MTEOffsetScale),
                   q(MTETotalNumber(s)));
        MTEOffsetBoxOldText = MTEOffsetBox->text().toStdString();
    });

    // 7. MTE captions and parts by the entry mode (error limits or uncertainty).
    const MTECaptions captions = MTECaptionsForMode(s.MTESpecMode);
    pnl_MTELimit->setText(q(captions.limit));
    pnl_MTEFixed->setText(q(captions.fixed));
    pnl_PctReading->setText(q(captions.pctReading));
    LbL_MTEPctInTol->setText(q(captions.pctInTol));
    Lbl_Equals->setText(q(captions.equals));
    Lbl_Plus->setText(q(captions.plus));
    if (s.MTESpecMode == 0) {
        step([&] {
            const std::string mask = DecimalFormatMask(decimals::MTEFixed(s));
            const double shown = s.MTEFixedErrorLimit * s.MTEOffsetScale;
            ShowFigure(MTEFixedOffsetBox, shown, q(FormatFinite(shown, mask)));
        });
        step([&] {
            ShowFigure(MTEPctOfReadingBox, s.MTEPctOfReading,
                       q(FormatFinite(s.MTEPctOfReading, s.MTEPctOfReadingFormat)));
        });
    } else {
        step([&] {
            ShowFigure(MTEFixedOffsetBox, s.MTEStandardUncertainty * s.MTEOffsetScale,
                       q(MTEStandardNumber(s)));
        });
        step([&] {
            const double df = RoundHalfEven(s.MTEDegreesOfFreedom);
            if (!std::isfinite(df)) {
                return;
            }
            s.MTEDegreesOfFreedom = df;
            ShowFigure(MTEPctOfReadingBox, df, q(GeneralNumberText(df)));
        });
    }
    MTEFixedOffsetBoxOldText = MTEFixedOffsetBox->text().toStdString();
    MTEPctOfReadingBoxOldText = MTEPctOfReadingBox->text().toStdString();

    // 8. MTE % in-tolerance (the confidence level in the uncertainty mode).
    step([&] { showPctInTol(MTEPctInTolBox, s.MTEPctInTol, s.MTEPctInTolFormat); });
}

// Steps 9 to 11: the guardband option and boxes.
void Veltrax::refreshGuardbands() {
    AnalysisState& s = state();

    // 9. Include guardbands.
    chk_IncludeGuardbands->setChecked(s.IncludeGuardbands);

    // 10. Guardbands and k-factors made invalid by changed inputs are re-derived first.
    if (s.ResultsStale) {
        step([&] { RevalidateKFactors(s); });
    }

    // 11. Guardband boxes: multipliers, or guardband limits in the offset units.
    if (optGuardbands[0]->isChecked()) {
        showGuardbandMultipliers();
        txt_GuardbandMultiplier[1]->setEnabled(!s.SymmetricGuardbandLimits);
    } else {
        showGuardbandLimits(false);
        chk_SymmetricGBands->setChecked(s.SymmetricGuardbandMultipliers);
        txt_GuardbandMultiplier[1]->setEnabled(!s.SymmetricGuardbandMultipliers);
    }
}

// Step 12: the process uncertainty.
void Veltrax::refreshProcessUncertainty() {
    AnalysisState& s = state();

    // 12. Process uncertainty, recomputed from the uncertainty data, in the MTE units. The
    // recomputation shows no message here and leaves the failure flag as it was.
    step([&] {
        const bool silent = s.SilentValidation;
        const bool failed = s.OperationFailed;
        s.SilentValidation = true;
        double processUncertainty = 0, combined = 0;
        CombineUncertainties(s, processUncertainty, combined);
        s.SilentValidation = silent;
        s.OperationFailed = failed;
    });
    step([&] {
        // A derived figure: at least four decimals, and four significant digits (0.00012346
        // shows 0.0001235, not a rounded 0.0001).
        const double shown = s.ProcessUncertainty * s.MTEOffsetScale;
        const std::string mask = DecimalFormatMask(decimals::Derived(shown, 4));
        pnl_ProcessUncertainty->setText(q(ValueWithUnits(shown, mask, s.MTEOffsetUnits)));
    });
}

// Steps 13 to 17: the baseline and computed risks, the equivalent ratio and the risk
// headings and captions.
void Veltrax::refreshRisks() {
    AnalysisState& s = state();

    // 13. Baseline risks.
    step([&] { ShowBaselineRisksPanel(); });

    // 14. Computed risks; both 0 means none were computed. Each panel keeps its risk beside its
    // text (" < 1" for a risk below 1 ppm, four decimals of a percentage), which the guardband
    // worksheet takes over after a computation.
    if (s.FalseAcceptRisk != 0 || s.FalseRejectRisk != 0) {
        s.FalseAcceptFormat = RiskDisplayFormat(s.FalseAcceptUnits);
        s.FalseRejectFormat = RiskDisplayFormat(s.FalseRejectUnits);
        step([&] {
            ShowFigure(AcceptRisk, s.FalseAcceptRisk,
                       q(ComputedFalseAcceptText(s.FalseAcceptRisk, s.FalseAcceptUnits)));
        });
        AcceptUnits->setText(q(s.FalseAcceptUnits));
        step([&] {
            ShowFigure(RejectRisk, s.FalseRejectRisk,
                       q(ComputedFalseRejectText(s.FalseRejectRisk, s.FalseRejectUnits)));
        });
        RejectUnits->setText(q(s.FalseRejectUnits));
    } else {
        AcceptRisk->clear();
        AcceptUnits->clear();
        RejectRisk->clear();
        RejectUnits->clear();
    }

    // 15. Equivalent accuracy ratio.
    if (s.EquivalentRatio == 0) {
        AccRatEquivalent1Box->clear();
        AccRatEquivalent2Box->clear();
    } else {
        step([&] {
            ShowFigure(AccRatEquivalent1Box, s.EquivalentRatio,
                       q(FormatFinite(s.EquivalentRatio, "#,##0.00")));
        });
        // The right-hand side is kept in the file's number form ("1.00"), shown in the user's.
        std::string side = s.EquivalentRatioText;
        std::replace(side.begin(), side.end(), '.', s.DecimalSeparator);
        AccRatEquivalent2Box->setText(q(side));
    }

    // 16. Headings name the false accept convention.
    Heading[0]->setText(q(BaselineHeading(s.FalseAcceptConvention)));
    Heading[1]->setText(q(ComputedHeading(s.FalseAcceptConvention)));

    // 17. The label of the risk that is not the equivalent ratio's basis is greyed.
    const RiskLabelStates labels =
        ComputedRiskLabelStates(s.EqRatioCompute, s.EqRatioBasisFalseAccept);
    pnl_RiskLabel[3]->setEnabled(labels.falseAccept);
    pnl_RiskLabel[4]->setEnabled(labels.falseReject);
    pnl_RiskLabel[5]->setEnabled(labels.equivalentRatio);
}

void Veltrax::ShowBaselineRisksPanel() {
    AnalysisState& s = state();
    s.BaselineFalseAcceptFormat = RiskDisplayFormat(s.BaselineFalseAcceptUnits);
    s.BaselineFalseRejectFormat = RiskDisplayFormat(s.BaselineFalseRejectUnits);
    BaseAcceptRisk->setText(
        q(FormatFinite(s.BaselineFalseAcceptRisk, s.BaselineFalseAcceptFormat)));
    BaseAcceptUnits->setText(q(s.BaselineFalseAcceptUnits));
    BaseRejectRisk->setText(
        q(FormatFinite(s.BaselineFalseRejectRisk, s.BaselineFalseRejectFormat)));
    BaseRejectUnits->setText(q(s.BaselineFalseRejectUnits));
    // The ratio with at least the decimals it was typed with.
    BaselineAccRat1Box->setText(q(
        FormatFinite(s.BaselineRatioNumerator, BaselineEntryMask(s.BaselineRatioNumerator, "##0.00",
                                                                 s.BaselineRatioNumeratorFormat))));
    BaselineAccRat2Box->setText(q(FormatFinite(
        s.BaselineRatioDenominator, BaselineEntryMask(s.BaselineRatioDenominator, "##0.00",
                                                      s.BaselineRatioDenominatorFormat))));
}

} // namespace vx
