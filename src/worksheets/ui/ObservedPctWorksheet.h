// The % in-tolerance worksheet "ObservedPctWorksheet": relates the true % in-tolerance of the SU
// parameter to the % the observing parameter (the current MTE or another instrument) would
// observe, with or without guardbands, and solves the guardbands at which both are equal.
//
// Modal; loaded when shown, unloaded by OK, Cancel or the close box (which runs Cancel). While
// it is open WorksheetActive is set and its computations work on the analysis; Load keeps a
// copy that Cancel puts back, and however the window goes the MTE's limit and % in-tolerance are
// those it found at Load. Its computations and texts are worksheets/plain/ObservedPct.h.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "worksheets/plain/ObservedPct.h"

#include "worksheets/ui/WorksheetDialog.h"

#include <array>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx {

class ObservedPctWorksheet : public WorksheetDialog {
    Q_OBJECT
public:
    ObservedPctWorksheet();
    ~ObservedPctWorksheet() override;

    void CmdCompute_Click();
    void cmd_Update_Click();
    void ObservingUnitOption_Click(int index);
    void opt_UseGuardbands_Click(int index, bool value);
    void opt_Limits_Click(int index);
    void mnu_Exit_Click(int index) override; // 0 OK, 1 Cancel
    void mnu_Help_Click() override;

    // The action text of CmdCompute (shown as its tooltip).
    QString actionText() const;

    // ---- controls ([0] upper, [1] lower where there are two sides)
    QLineEdit* TruePctBox = nullptr;
    QLineEdit* ObservedPctBox = nullptr;
    std::array<QRadioButton*, 2> ObservingUnitOption{};
    std::array<QLineEdit*, 4> ObsID{};
    std::array<QLabel*, 4> ObsIDPanel{};
    std::array<QLineEdit*, 2> StatsData{};
    std::array<QLabel*, 2> StatsPanel{};
    QLabel* OffsetUnitsBox = nullptr;
    std::array<QRadioButton*, 3> opt_UseGuardbands{};
    std::array<QRadioButton*, 2> opt_Limits{};
    std::array<QLabel*, 2> pnl_Multiplier{};
    std::array<QLabel*, 2> pnl_kFactor{};
    std::array<QLabel*, 2> pnl_Limit{};
    QLabel* UpperGuardbandLabel = nullptr;
    QLabel* LowerGuardbandLabel = nullptr;
    QPushButton* CmdCompute = nullptr;
    QPushButton* cmd_Update = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- building
    void buildMenus();
    QWidget* buildPctPanel();
    QWidget* buildObservingPanel();
    QWidget* buildGuardbandPanel();
    void connectHandlers();

    // ---- load and texts
    void Form_Load();
    void ShowGuardbandTexts();
    void ShowCurrentMTE();
    void ShowOtherObserving();
    void SetBoxShown(QLineEdit* box, QLabel* panel, bool shown, bool white);

    // ---- computations
    ObservedGuardbands GuardbandOption() const;
    ObservingValues Observing() const;
    bool EntryMissing();
    // The true % in-tolerance the analysis takes from TruePctBox, with the mask it was typed with.
    void StoreTruePct();
    void ComputeFromTruePct();
    void ComputeTruePct();
    // Shows ObservedPctInTol in its format when it is the observed % of the true % shown with
    // the inputs as they stand (belongs), else an empty box; observedCurrent_ follows.
    void ShowObserved(bool belongs);
    // An input of the observed % changed in the window other than by typing in a % box (the
    // observing parameter, the guardband option or multipliers): Compute computes again.
    void InputsEdited();
    void PutBackAfterInfeasible();
    void PctBoxKey(bool observed); // an edit of a % box (its text changed by the user)
    void StatsDataChange();
    // The strict number check of a value box that the user leaves (or that has the focus when
    // OK or Cancel acts, entries_): a refused text puts back the box and what its typing
    // changed, as KeepEntry kept it when the user entered the box.
    void KeepEntry(QLineEdit* box);
    void PutBackEntry(QLineEdit* box, const QString& text);
    bool FocusedEntryRefused();

    // The held observed % was computed (by the load or a Compute that gave one) for the true %
    // and observing values shown and the guardband multipliers as they stand.
    void ObservedComputedForShown();
    // OK: unless the held observed % was computed for the true % committed and the inputs as
    // they stand, the observed % of those inputs (as the load computes it) or none (0).
    void CommitObservedPct();

    // ---- OK and Cancel
    bool AnalysisValuesChanged() const;
    void RestoreAnalysisValues();
    void OkCommand();
    void CancelCommand();
    void Unload();

    bool Loading = false;
    bool StatsKeyTyped = false;
    bool GuardbandsSolved = false;
    bool EnterNewObsID = false;
    bool ObservedBoxEdited = false;
    bool NoChange = true;
    // The observed % box shows the observed % of the true % box with the inputs as they stand,
    // as the load or the last Compute found it; Compute computes while it does not.
    bool observedCurrent_ = false;
    double LoadMTETotalErrorLimit = 0;
    double LoadMTEPctInTol = 0;
    double LoadSUPctInTol = 0;
    double FocusObservedPct = 0;
    std::string FocusObservedFormat; // the format the observed box showed it in
    double FocusMTELimit = 0;
    double FocusMTEPctInTol = 0;
    std::string FocusBoxName;
    // The analysis at the end of the load: what a change is told from.
    AnalysisState snapshot_;
    // The analysis before the load showed the current MTE as the observing parameter (which
    // writes its record): what Cancel puts back, so an opening and Cancel change nothing.
    AnalysisState opening_;
    // The observed % and its format held before the load computed the observed % of the true %
    // shown: what Cancel gives back.
    double HeldObservedPct = 0;
    std::string HeldObservedFormat;
    // What the held observed % was computed for (none after a Compute that gave none).
    struct ObservedBasis {
        double truePct = 0;
        ObservingValues observing;
        double upperMultiplier = 1;
        double lowerMultiplier = 1;
        bool operator==(const ObservedBasis&) const = default;
    };
    std::optional<ObservedBasis> observedBasis_;
    ObservedBasis BasisNow(double truePct) const;
    // What a value box's typing may change, as it was when the box took the focus.
    struct EntryKept {
        QString actionText;
        bool observedBoxEdited = false;
        bool noChange = true;
        bool obsPctFromMain = false;
        bool dataChanged = false;
        std::string analysisScope;
        double obsToleranceOffset = 0;
        double obsAOPInTol = 0;
        double mteTotalErrorLimit = 0;
        double mtePctInTol = 0;
        bool statsStored = false; // a keystroke stored the statistics since
    };
    EntryKept entryKept_;
    ValueBoxEntries entries_{
        "Illegal Entry", [this](QLineEdit* box) { KeepEntry(box); },
        [this](QLineEdit* box, const QString& text) { PutBackEntry(box, text); }};
    bool prepared_ = false; // a computation or a statistics entry re-derived the statistics
    bool closedByCommand_ = false;
};

// The window's instance, created (and loaded, not shown) on first use.
ObservedPctWorksheet* ObservedPctWorksheetInstance();
// Shows the window modally (loading it first); returns when it has unloaded.
void ShowObservedPctWorksheet();
// Unloads the window when it is loaded, storing nothing.
void UnloadObservedPctWorksheet();

} // namespace vx
