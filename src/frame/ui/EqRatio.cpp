/*
 * Edits three options of the shared AnalysisState in a modal dialog. The constructor builds and
 * connects the controls and ends with Form_Load, which copies the options into them; from then on
 * the controls alone hold the user's choices. ChangesMade compares controls with state, and
 * mnu_Exit_Click uses it to decide whether the old ratio is cleared and whether Cancel has to ask.
 * Both exits end in unload, unless the user chooses to stay.
 */
#include "frame/ui/EqRatio.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// A panel with its header line; the controls go below the header.
QFrame* panel(QWidget* parent, int index, const char* header) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("pnl_Controls(%1)").arg(index));
    frame->setFrameShape(QFrame::StyledPanel);
    // option() and the constructor append to this layout, so the title, added first, stays on top.
    auto* layout = new QVBoxLayout(frame);
    auto* title = new QLabel(QLatin1String(header), frame);
    title->setObjectName(QStringLiteral("pnl_ControlsHdr(%1)").arg(index));
    title->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(title);
    return frame;
}

QRadioButton* option(QFrame* panel, const QString& name, const char* caption) {
    auto* button = new QRadioButton(QLatin1String(caption), panel);
    button->setObjectName(name);
    panel->layout()->addWidget(button);
    return button;
}

} // namespace

EqRatio::EqRatio()
    : ExitMenuDialog(QStringLiteral("EqRatio"),
                     QStringLiteral(" Equivalent Accuracy Ratio Options")) {
    QMenuBar* menu = BuildExitMenus();
    QAction* help = menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    ConnectCommand(help, this, [this] { mnu_Help_Click(); });

    // Radio buttons are exclusive among those with the same parent, so each pair needs its own
    // frame: in one frame, choosing Yes would uncheck the risk basis.
    QFrame* left = panel(this, 0, "  Compute Equivalent Accuracy Ratio");
    opt_Compute_[0] = option(left, QStringLiteral("opt_Compute(0)"), "  &Yes");
    opt_Compute_[1] = option(left, QStringLiteral("opt_Compute(1)"), "  &No (faster)");
    BeepOn_ = new QCheckBox(QStringLiteral("   &Beep when finished"), left);
    BeepOn_->setObjectName(QStringLiteral("BeepOn"));
    left->layout()->addWidget(BeepOn_);
    // A switch emits toggled from both buttons; only the one turning on acts. Connected before
    // Form_Load, so that its setChecked also enables or disables the basis options.
    for (int i = 0; i < 2; ++i) {
        connect(opt_Compute_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                opt_Compute_Click(i);
            }
        });
    }

    QFrame* right = panel(this, 1, "  Base Equivalent Accuracy Ratio On...");
    OptFalseAccept_ = option(right, QStringLiteral("OptFalseAccept"), "  False &accept risk");
    OptFalseReject_ = option(right, QStringLiteral("OptFalseReject"), "  False &reject risk");
    static_cast<QVBoxLayout*>(right->layout())->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setMenuBar(menu);
    row->addWidget(left, 1);
    row->addWidget(right, 1);

    Form_Load();
}

void EqRatio::Form_Load() {
    SetFormFontArial(this);
    const AnalysisState& s = state();
    (s.EqRatioBasisFalseAccept ? OptFalseAccept_ : OptFalseReject_)->setChecked(true);
    opt_Compute_[s.EqRatioCompute ? 0 : 1]->setChecked(true);
    BeepOn_->setChecked(s.EqRatioBeep);
    adjustSize();
    CentreOnScreen(this);
}

// Disabling leaves the checks as they are: a basis chosen before switching to No is still compared
// by ChangesMade and stored by OK.
void EqRatio::opt_Compute_Click(int index) {
    if (index == 0 || index == 1) {
        OptFalseAccept_->setEnabled(index == 0);
        OptFalseReject_->setEnabled(index == 0);
    }
}

// One button of each pair stands for both, since Form_Load checks one and the pair is exclusive.
bool EqRatio::ChangesMade() const {
    const AnalysisState& s = state();
    return OptFalseAccept_->isChecked() != s.EqRatioBasisFalseAccept ||
           BeepOn_->isChecked() != s.EqRatioBeep ||
           opt_Compute_[0]->isChecked() != s.EqRatioCompute;
}

void EqRatio::mnu_Exit_Click(int index) {
    AnalysisState& s = state();
    if (index == 0) {
        // Asked before the options are stored below; afterwards it would be false and the old
        // ratio would stay.
        if (ChangesMade()) {
            s.DataChanged = true;
            s.EquivalentRatio = 0;
            s.EquivalentRatioText.clear();
            if (opt_Compute_[0]->isChecked()) {
                s.LastBaselineMTEPctInTol = 0; // the next computation searches the ratio
            }
        }
        s.EqRatioBasisFalseAccept = OptFalseAccept_->isChecked();
        s.EqRatioCompute = opt_Compute_[0]->isChecked();
        s.EqRatioBeep = BeepOn_->isChecked();
        unload();
        return;
    }
    if (index != 1) {
        return;
    }
    if (!ChangesMade()) {
        unload();
        return;
    }
    switch (MsgBox("Do you want to retain changes?", msg::YesNoCancel + msg::Question,
                   "Changes Made")) {
    case msg::Yes:
        mnu_Exit_Click(0);
        CancelClose = false;
        break;
    case msg::No:
        CancelClose = false;
        unload();
        break;
    default:
        // Nothing is stored or unloaded, and closeEvent ignores the close.
        CancelClose = true;
        break;
    }
}

void EqRatio::mnu_Help_Click() {
    ShowWindowHelp("EqRatio");
}

void EqRatio::unload() {
    if (unloading()) {
        return;
    }
    // Released first, so that a later EqRatioInstance does not get the window that UnloadSelf is
    // about to delete.
    ReleaseWindowInstance(this);
    UnloadSelf();
}

EqRatio* EqRatioInstance() {
    return LoadWindowInstance<EqRatio>();
}

void ShowEqRatio() {
    EqRatioInstance()->exec();
}

void UnloadEqRatio() {
    UnloadWindowInstance<EqRatio>();
}

} // namespace vx
