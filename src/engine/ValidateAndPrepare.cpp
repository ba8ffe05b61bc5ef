#include "engine/ValidateAndPrepare.h"

#include "engine/ArithmeticFault.h"
#include "engine/InputValidation.h"
#include "engine/MTEStatistics.h"
#include "engine/SUStatistics.h"
#include "engine/UiService.h"

namespace vx {

std::string IllegalInputCombinationText(const std::exception& fault) {
    return std::string(fault.what()) + kCrLf + kCrLf +
           "The combination of input values has resulted in a fatal execution error.  Please "
           "check inputs for validity.";
}

void ValidateAndPrepare(AnalysisState& s) {
    const std::string& scope = s.AnalysisScope;
    const bool both = scope == "Both";
    const bool su = both || scope == "SU";
    const bool mte = both || scope == "MTE";

    // A caller that asks for the checks runs a command of its own (a computation, a plot, a
    // report); a caller that clears InputsChanged only refreshes the statistics quietly.
    const bool checking = s.InputsChanged;
    s.OperationFailed = false;
    if (checking) {
        if (both) {
            CheckDataEntered(s);
            if (s.OperationFailed) {
                return;
            }
        }
        if (su) {
            ValidateSUData(s);
            if (s.OperationFailed) {
                return;
            }
        }
        if (mte) {
            ValidateMTEData(s);
            if (s.OperationFailed) {
                return;
            }
        }
    }
    s.InputsChanged = false;

    try {
        bool derivationFailed = false;
        if (mte) {
            ComputeMTEStatistics(s, s.MTEPctInTol, s.TestUncertainty);
            derivationFailed = s.OperationFailed;
        }
        if (su) {
            // The SU derivation starts by clearing the failure flag; a failed MTE derivation
            // must still reach the caller, or it would go on with a stale test uncertainty.
            ComputeSUStatistics(s, s.SUPctInTol, s.SUBiasStdDev);
            s.OperationFailed = s.OperationFailed || derivationFailed;
        }
        FormatUncertaintyRatio(s);
    } catch (const ArithmeticFault& fault) {
        ui().setBusy(false);
        if (checking && !s.SilentValidation) {
            MsgBox(IllegalInputCombinationText(fault), msg::OkOnly + msg::Critical,
                   kIllegalInputCombinationTitle);
        }
        s.OperationFailed = true;
    }
}

namespace {

// After a failed quiet derivation the figure of the side that failed is unknown: its ratio
// panels are emptied rather than left showing the analysis before. A failed SU derivation
// leaves the TUR (the upper offset over the test uncertainty) to be shown as it stands.
void EmptyUnknownRatios(AnalysisState& s, const std::string& scope) {
    bool turKnown = scope == "SU";
    if (turKnown) {
        try {
            FormatUncertaintyRatio(s);
        } catch (const ArithmeticFault&) {
            turKnown = false;
        }
    }
    ui().setCaption("pnl_UncRatio", "");
    if (!turKnown) {
        ui().setCaption("pnlTUR", "");
    }
}

} // namespace

bool RederiveStatisticsQuietly(AnalysisState& s, const char* scope) {
    const std::string callerScope = s.AnalysisScope;
    const bool inputsChanged = s.InputsChanged;
    const bool silent = s.SilentValidation;
    const bool callerFailed = s.OperationFailed;
    // The MTE side has nothing to derive from without a % in-tolerance (or confidence level)
    // inside 0 to 100 and an error limit (or expanded uncertainty) above 0: its derivation
    // would keep, or rebuild from nothing, the figures of other inputs.
    const std::string side = scope;
    const bool mteSide = side == "MTE" || side == "Both";
    const bool suSide = side == "SU" || side == "Both";
    const bool mteUnknown =
        mteSide && !(s.MTEPctInTol > 0 && s.MTEPctInTol <= 100 && s.MTETotalErrorLimit > 0);
    // Nor is a ratio shown that stands on SU entries COMPUTE RISKS would refuse (an upper limit
    // below the nominal value gave an uncertainty ratio of dozens of digits): the SU side is
    // then not derived, and whichever side was, the panels that read the SU figures are
    // emptied. A refused % in-tolerance leaves the TUR, which does not read it.
    const SURefusal suRefusal = SUEntriesRefused(s);
    const bool suUnknown = suSide && suRefusal != SURefusal::None;
    const bool mteDerived = mteSide && !mteUnknown;
    const bool suDerived = suSide && !suUnknown;
    s.AnalysisScope = mteDerived && suDerived ? "Both" : mteDerived ? "MTE" : suDerived ? "SU" : "";
    const std::string run = s.AnalysisScope;
    s.InputsChanged = false;
    s.SilentValidation = true;
    ValidateAndPrepare(s);
    const bool failed = s.OperationFailed;
    const bool derived = !failed && !mteUnknown && !suUnknown;
    if (failed || mteUnknown || suRefusal != SURefusal::None) {
        // Both panels after the MTE side or a refused tolerance, the uncertainty ratio alone
        // after the SU side.
        const bool both =
            mteUnknown || suRefusal == SURefusal::Tolerance || (failed && run != "SU");
        EmptyUnknownRatios(s, both ? "MTE" : "SU");
    }
    s.AnalysisScope = callerScope;
    s.InputsChanged = inputsChanged;
    s.SilentValidation = silent;
    s.OperationFailed = callerFailed;
    return derived;
}

void DeriveSUStatisticsOnceKnown(AnalysisState& s) {
    if (s.SUBiasStdDev <= 0 && s.TestUncertainty > 0 && s.SUPctInTol > 0) {
        RederiveStatisticsQuietly(s, "SU");
    }
}

} // namespace vx
