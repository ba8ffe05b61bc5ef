/*
 * Keeps a copy of the main window's entries inside AnalysisState and later tests the live entries
 * against it. RecordSavedState fills the Saved... members, partly from control captions and values
 * read through ui() and partly from the state's own variables. AnalysisChangedSinceSave rereads
 * the same sources through differsFromSnapshot and raises DataChanged on a mismatch. The
 * comparison means something only after a snapshot has been taken, and a value takes part only if
 * it is both recorded and compared.
 */
#include "files/core/SavedState.h"

#include "engine/FigureTolerance.h"
#include "engine/UiService.h"

#include <cmath>

namespace vx {

// Call this once the controls and the variables both hold the opened or saved analysis, because
// anything filled in afterwards counts as a change. It overwrites the previous snapshot and leaves
// DataChanged alone, so a caller that wants the flag cleared does that itself.
void RecordSavedState(AnalysisState& s) {
    UiService& u = ui();
    s.SavedSystemID = u.caption("SystemIDBox");
    s.SavedParameterID = u.caption("ParameterIDBox");
    s.SavedQualifier1 = u.caption("Qualifier1Box");
    s.SavedQualifier2 = u.caption("Qualifier2Box");
    s.SavedSUModelNumber = u.caption("SUModelNumberBox");
    s.SavedSUDescription = u.caption("SUDescriptionBox");
    s.SavedModeUnits = s.ModeUnits;
    s.SavedNominal = s.SUMode;
    s.SavedUpperLimit = s.SUUpperLimit;
    s.SavedLowerLimit = s.SULowerLimit;
    s.SavedSUPctInTol = s.SUPctInTol;
    // Recorded whatever the tolerance type, so that a figure is there to compare with if
    // TwoSideOption is 0 at the time of the check.
    s.SavedPhysicalLimit = s.SUPhysLimit;
    s.SavedMTESystemID = u.caption("MTESystemIDBox");
    s.SavedMTEParameterID = u.caption("MTEParameterIDBox");
    s.SavedMTEQualifier1 = u.caption("MTEQualifier1Box");
    s.SavedMTEQualifier2 = u.caption("MTEQualifier2Box");
    s.SavedMTEModelNumber = u.caption("MTEModelNumberBox");
    s.SavedMTEDescription = u.caption("MTEDescriptionBox");
    s.SavedMTENominal = s.MTENominal;
    s.SavedMTEUpperLimit = s.MTEUpperLimit;
    s.SavedMTELowerLimit = s.MTELowerLimit;
    s.SavedMTEPctInTol = s.MTEPctInTol;
    s.SavedProcessUncertainty = s.ProcessUncertainty;
    // Both take the variable, so that a check box that disagrees with it counts as a change.
    s.SavedIncludeUncertainty = s.IncludeProcessUncertainty;
    s.SavedIncludeUncertaintyCheck = s.IncludeProcessUncertainty;
    s.SavedSymmetric = u.controlValue("chk_Symmetric");
    s.SavedBiasInclude = s.IncludeMTEBias;
    s.SavedBaselineFalseAcceptRisk = s.BaselineFalseAcceptRisk;
    s.SavedBaselineFalseRejectRisk = s.BaselineFalseRejectRisk;
    s.SavedBaselineRatioA = s.BaselineRatioNumerator;
    s.SavedBaselineRatioB = s.BaselineRatioDenominator;
    s.SavedFalseRejectRisk = s.FalseRejectRisk;
    s.SavedFalseAcceptRisk = s.FalseAcceptRisk;
    s.SavedEquivalentRatio = s.EquivalentRatio;
    s.SavedEquivalentRatioText = s.EquivalentRatioText;
    // Stored as -1 for on and 0 for off; the comparison has to use the same mapping. With
    // guardbands recorded on (-1) and since switched off (0), 0 != -1 reports a change.
    s.SavedIncludeGuardbands = s.IncludeGuardbands ? -1 : 0;
    s.SavedUpperGuardband = s.UpperGuardbandMultiplier;
    s.SavedUpperGuardbandFormat = s.UpperGuardbandFormat;
    s.SavedLowerGuardband = s.LowerGuardbandMultiplier;
    s.SavedLowerGuardbandFormat = s.LowerGuardbandFormat;
}

namespace {

// True at the first value that differs from the snapshot, in the order the program compares.
bool differsFromSnapshot(const AnalysisState& s) {
    UiService& u = ui();
    if (u.caption("SystemIDBox") != s.SavedSystemID ||
        u.caption("ParameterIDBox") != s.SavedParameterID ||
        u.caption("Qualifier1Box") != s.SavedQualifier1 ||
        u.caption("Qualifier2Box") != s.SavedQualifier2 ||
        u.caption("SUModelNumberBox") != s.SavedSUModelNumber ||
        u.caption("SUDescriptionBox") != s.SavedSUDescription) {
        return true;
    }
    if (s.ModeUnits != s.SavedModeUnits) {
        return true;
    }
    if (s.SUMode != s.SavedNominal || s.SUUpperLimit != s.SavedUpperLimit ||
        s.SULowerLimit != s.SavedLowerLimit || s.SUPctInTol != s.SavedSUPctInTol) {
        return true;
    }
    // The physical limit of a two-sided tolerance is not part of the analysis.
    if (u.controlValue("TwoSideOption") == 0 && s.SUPhysLimit != s.SavedPhysicalLimit) {
        return true;
    }
    if (u.caption("MTESystemIDBox") != s.SavedMTESystemID ||
        u.caption("MTEParameterIDBox") != s.SavedMTEParameterID ||
        u.caption("MTEQualifier1Box") != s.SavedMTEQualifier1 ||
        u.caption("MTEQualifier2Box") != s.SavedMTEQualifier2 ||
        u.caption("MTEModelNumberBox") != s.SavedMTEModelNumber ||
        u.caption("MTEDescriptionBox") != s.SavedMTEDescription) {
        return true;
    }
    if (s.MTENominal != s.SavedMTENominal || s.MTEUpperLimit != s.SavedMTEUpperLimit ||
        s.MTELowerLimit != s.SavedMTELowerLimit || s.MTEPctInTol != s.SavedMTEPctInTol) {
        return true;
    }
    // Goes through SameFigure with 1e-14, unlike the other figures here, which are compared
    // directly with !=.
    if (!SameFigure(s.ProcessUncertainty, s.SavedProcessUncertainty, 1e-14)) {
        return true;
    }
    // The variable and its check box are tested against copies of one recorded value, so this
    // passes only while both still hold it.
    if (s.IncludeProcessUncertainty != s.SavedIncludeUncertainty ||
        u.controlValue("chk_IncludeUncertainty") != s.SavedIncludeUncertaintyCheck ||
        u.controlValue("chk_Symmetric") != s.SavedSymmetric ||
        s.IncludeMTEBias != s.SavedBiasInclude) {
        return true;
    }
    if (s.FalseAcceptRisk != s.SavedFalseAcceptRisk ||
        s.FalseRejectRisk != s.SavedFalseRejectRisk) {
        return true;
    }
    // Text and number are tested separately, so a difference in either one is enough.
    if (s.EquivalentRatioText != s.SavedEquivalentRatioText ||
        s.EquivalentRatio != s.SavedEquivalentRatio) {
        return true;
    }
    if (s.BaselineFalseAcceptRisk != s.SavedBaselineFalseAcceptRisk ||
        s.BaselineFalseRejectRisk != s.SavedBaselineFalseRejectRisk ||
        s.BaselineRatioNumerator != s.SavedBaselineRatioA ||
        s.BaselineRatioDenominator != s.SavedBaselineRatioB) {
        return true;
    }
    if ((s.IncludeGuardbands ? -1 : 0) != s.SavedIncludeGuardbands) {
        return true;
    }
    // Reached only when all earlier groups match, so this result decides. A new format alone
    // counts as a change, even with the multiplier untouched.
    return s.UpperGuardbandMultiplier != s.SavedUpperGuardband ||
           s.UpperGuardbandFormat != s.SavedUpperGuardbandFormat ||
           s.LowerGuardbandMultiplier != s.SavedLowerGuardband ||
           s.LowerGuardbandFormat != s.SavedLowerGuardbandFormat;
}

} // namespace

// Only present values count: a percentage recorded as 95, edited to 90 and put back to 95 before
// this call raises nothing, whereas a call made while it was 90 leaves the flag set.
void AnalysisChangedSinceSave(AnalysisState& s) {
    if (differsFromSnapshot(s)) {
        s.DataChanged = true;
    }
}

} // namespace vx
