/*
 * Lets the user pick one of two false accept conventions in a modal dialog, apply it to the shared
 * AnalysisState and, if wished, save it as the default. Clicks only change SelectedConvention; OK
 * applies it after a question, clears the risks computed under the old one and flags them for
 * recomputation. OK can stop halfway, with the convention applied but the default refused, so
 * appliedChange_ remembers this for whichever exit follows. Cancel, Escape and the close box share
 * the Cancel branch of mnu_Exit_Click.
 */
#include "frame/ui/FAFORM.h"
#include "frame/ui/FocusedEdit.h"

#include "engine/AnalysisState.h"
#include "engine/BaselineRisks.h"
#include "engine/UiService.h"
#include "files/core/SettingsFile.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx {

FAFORM::FAFORM() {
    setObjectName(QStringLiteral("FAFORM"));
    setWindowTitle(QStringLiteral("False Accept Risk"));
    setModal(true);

    auto* menu = new QMenuBar(this);
    const auto addCommand = [&](const QString& name, const char* caption, auto handler) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(name);
        ConnectCommand(action, this, handler);
        return action;
    };
    addCommand(QStringLiteral("mnu_Exit(1)"), "&OK", [this] { mnu_Exit_Click(1); });
    MarkAsCancel(
        addCommand(QStringLiteral("mnu_Exit(2)"), "&Cancel", [this] { mnu_Exit_Click(2); }));
    addCommand(QStringLiteral("mnu_Help"), "&Help", [this] { mnu_Help_Click(); });

    auto* pnl_Controls = new QFrame(this);
    pnl_Controls->setObjectName(QStringLiteral("pnl_Controls"));
    pnl_Controls->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(pnl_Controls);
    auto* header =
        new QLabel(QStringLiteral("  Select the False Accept Risk Convention"), pnl_Controls);
    header->setObjectName(QStringLiteral("pnl_ControlsHdr"));
    header->setFrameShape(QFrame::StyledPanel);
    inside->addWidget(header);
    ConsumerRiskOption_ =
        new QRadioButton(QStringLiteral(" Consumer's false accept risk (Option &1)"), pnl_Controls);
    ConsumerRiskOption_->setObjectName(QStringLiteral("ConsumerRiskOption"));
    ProducerRiskOption_ =
        new QRadioButton(QStringLiteral(" Producer's false accept risk (Option &2)"), pnl_Controls);
    ProducerRiskOption_->setObjectName(QStringLiteral("ProducerRiskOption"));
    Chk_SetDefault_ = new QCheckBox(QStringLiteral(" &Set as default"), pnl_Controls);
    Chk_SetDefault_->setObjectName(QStringLiteral("Chk_SetDefault"));
    inside->addWidget(ConsumerRiskOption_);
    inside->addWidget(ProducerRiskOption_);
    inside->addWidget(Chk_SetDefault_);
    // A switch emits toggled from both buttons, so only the one turning on counts, and not while
    // Form_Load's LoadingDialog is set.
    connect(ConsumerRiskOption_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !LoadingDialog) {
            SelectedConvention = 0;
        }
    });
    connect(ProducerRiskOption_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !LoadingDialog) {
            SelectedConvention = 1;
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(pnl_Controls);

    Form_Load();
}

void FAFORM::Form_Load() {
    LoadingDialog = true; // selecting the option below is not the user's choice
    const int convention = state().FalseAcceptConvention;
    (convention == 0 ? ConsumerRiskOption_ : ProducerRiskOption_)->setChecked(true);
    // Set by hand, as the toggled handlers ignore the selection made above. InitialConvention
    // keeps this value for the whole opening, so Cancel still asks after OK has applied a change.
    SelectedConvention = InitialConvention = convention;
    adjustSize();
    CentreOnScreen(this);
}

void FAFORM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // From here on a toggle counts as the user's choice.
    LoadingDialog = false;
}

void FAFORM::mnu_Exit_Click(int index) {
    AnalysisState& s = state();
    // A change this opening has already applied stays reported, whatever follows.
    s.RiskOptionChanged = appliedChange_;
    if (index == 1) {
        // Compared with the state, not with InitialConvention, so a second OK does not ask again.
        // Opened at 0 with 1 chosen: the first OK sets the state to 1; if the default question
        // below is refused, the dialog stays open, and the next OK finds 1 equal to 1 and goes
        // straight to the default.
        if (SelectedConvention != s.FalseAcceptConvention) {
            const std::string text =
                s.BaselineFormLoaded
                    ? JoinLines({"Changing the False Accept Risk option will cause a",
                                 "recalculation of the Baseline False Accept Risk.", "",
                                 "The Computed False Accept Risk, and the Equivalent",
                                 "Accuracy Ratio will automatically be updated when",
                                 "the Baseline Risk Analysis screen is closed."})
                    : JoinLines({"Changing the False Accept Risk option requires a",
                                 "recalculation of the Baseline False Accept Risk,",
                                 "the Computed False Accept Risk, and the Equivalent",
                                 "Accuracy Ratio.  This will proceed automatically if",
                                 "you choose OK here."});
            if (MsgBox(text, msg::OkCancel + msg::Information, "False Accept Risk Option Change") !=
                msg::Ok) {
                return;
            }
            s.FalseAcceptRisk = 0;
            s.FalseRejectRisk = 0;
            s.EquivalentRatio = 0;
            s.EquivalentRatioText.clear();
            s.RiskOptionChanged = true;
            s.BaselineComputed = true; // the baseline risks must be computed again
            s.RiskPlotStale = true;
            s.GuardbandResultsStale = true;
            s.FalseAcceptConvention = SelectedConvention;
            appliedChange_ = true;
        }
        if (Chk_SetDefault_->isChecked()) {
            // The state already holds the selected convention here, so the stored default is
            // compared with what is in force; when they agree there is nothing to write.
            if (ReadFalseAcceptConvention() != s.FalseAcceptConvention) {
                const std::string text =
                    JoinLines({"You have requested that the current False Accept",
                               "option be saved as the system default.  This may",
                               "also cause the default baseline false accept value to be",
                               "recomputed and saved.  Continue?"});
                if (MsgBox(text, msg::OkCancel + msg::Information, "Baseline Default Change") !=
                    msg::Ok) {
                    // The convention applied above stays in force and the box stays ticked; only
                    // the default is left unwritten.
                    return;
                }
                ui().setBusy(true);
                std::string why;
                bool written = WriteFalseAcceptConvention(s, &why);
                ConvertDefaultFalseAcceptRisk(s, [&](const AnalysisState& changed) {
                    // The call stands before && written, so the baseline defaults are written even
                    // when the first write failed. In that case it gets no text to fill, so why
                    // keeps the first reason, and written stays false.
                    written = WriteBaselineDefaults(changed, written ? &why : nullptr) && written;
                });
                Chk_SetDefault_->setChecked(false);
                ui().setBusy(false);
                if (!written) {
                    ShowSettingsWriteError(why);
                }
            } else {
                Chk_SetDefault_->setChecked(false);
            }
        }
        unload();
        return;
    }
    if (index != 2) {
        return;
    }
    if (InitialConvention != SelectedConvention) {
        switch (MsgBox("Do you want to keep the new risk option?", msg::YesNoCancel + msg::Question,
                       "Change Made")) {
        case msg::Yes:
            mnu_Exit_Click(1);
            CancelClose = false;
            return;
        case msg::No:
            CancelClose = false;
            break;
        default:
            CancelClose = true;
            return;
        }
    }
    Chk_SetDefault_->setChecked(false);
    // A convention this opening has already applied cannot be taken back (the risks shown were
    // cleared for the recomputation), so it is not reported as cancelled.
    if (!appliedChange_) {
        s.BaselineComputed = false;
        s.OperationFailed = true;
    }
    unload();
}

void FAFORM::mnu_Help_Click() {
    ShowWindowHelp("FAFORM");
}

void FAFORM::unload() {
    if (unloading_) {
        return;
    }
    unloading_ = true;
    // Released first, so that a later FAFORMInstance does not get a window on its way out.
    // deleteLater is needed below because mnu_Exit_Click and closeEvent may still be running on
    // this object, and closeEvent reads unloading_ afterwards.
    ReleaseWindowInstance(this);
    done(QDialog::Accepted);
    deleteLater();
}

// The close box: the Cancel command, which may keep the dialog open. As every close box, it first
// asks the command gate (the edit of a focused box ends, so that Cancel asks about what was
// typed).
void FAFORM::closeEvent(QCloseEvent* event) {
    // A close that arrives during the unload must not run Cancel and its question again.
    if (unloading_) {
        event->accept();
        return;
    }
    // Only a close from the window system is spontaneous; the close() that reject makes for Escape
    // skips the gate.
    if (event->spontaneous() && !CommandMayRun(this, objectName().toStdString())) {
        event->ignore();
        return;
    }
    CancelClose = false;
    mnu_Exit_Click(2);
    // CancelClose alone is not enough: after Yes to Cancel's question, the user may still refuse
    // OK's own message, which leaves CancelClose false but the dialog not unloaded.
    if (CancelClose || !unloading_) {
        event->ignore();
        return;
    }
    event->accept();
}

// QDialog's own reject would end the modal loop at once, without Cancel's question.
void FAFORM::reject() {
    close();
}

FAFORM* FAFORMInstance() {
    return LoadWindowInstance<FAFORM>();
}

// The result of exec tells nothing, as unload passes Accepted for OK and Cancel alike; the outcome
// is in the shared state.
void ShowFAFORM() {
    FAFORMInstance()->exec();
}

void UnloadFAFORM() {
    UnloadWindowInstance<FAFORM>();
}

} // namespace vx
