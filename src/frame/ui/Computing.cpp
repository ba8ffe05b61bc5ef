/*
 * Runs the pending computation inside a modal dialog and shows its messages and percentage.
 * Showing or activating the window leads to Form_Activate, which passes the analysis state and the
 * window itself to ActivateComputing; the ComputeProgress overrides below are what a run writes
 * its progress through. While running_ is set, Escape and the close box ask for a cancel instead
 * of closing. The override close(ProgressEnd) ends the modal display and, for Unload, also gives
 * up the instance and schedules its deletion.
 */
#include "frame/ui/Computing.h"

#include "engine/AnalysisState.h"
#include "engine/ComputationRun.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/WindowInstance.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vx {

namespace {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

Computing::Computing() {
    setObjectName(QStringLiteral("Computing"));
    setWindowTitle(QStringLiteral("Computing"));
    setModal(true);

    auto* Label1 = namedLabel(this, "Label1", QStringLiteral("Please Wait"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Lbl_Message1_ = namedLabel(this, "Lbl_Message1", QString());
    // Both message labels are still empty when adjustSize measures the window, so room for two
    // lines is reserved here.
    Lbl_Message1_->setMinimumHeight(2 * fontMetrics().height());
    Lbl_Message2_ = namedLabel(this, "Lbl_Message2", QString());
    Lbl_Message2_->setMinimumHeight(2 * fontMetrics().height());
    Lbl_MeterTitle_ = namedLabel(this, "Lbl_MeterTitle", QStringLiteral("Precision of Solution:"));
    Meter_ = new QProgressBar(this);
    Meter_->setObjectName(QStringLiteral("Meter"));
    Meter_->setRange(0, 100);
    Meter_->setValue(0);
    Cmd_Cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    Cmd_Cancel_->setObjectName(QStringLiteral("Cmd_Cancel"));
    Cmd_Cancel_->setAutoDefault(false);
    MarkAsCancel(Cmd_Cancel_);
    ConnectCommand(Cmd_Cancel_, this, [this] { Cmd_Cancel_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Lbl_Message1_);
    layout->addWidget(Lbl_Message2_);
    layout->addWidget(Lbl_MeterTitle_);
    layout->addWidget(Meter_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Cmd_Cancel_);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    setMinimumWidth(360);
    adjustSize();
    placeWindow();
}

// Centred across the screen, its top edge on the screen's middle line.
void Computing::placeWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at the origin, a window 360 wide goes to x = (1920 - 360) / 2 = 780
    // and y = 540.
    move(area.x() + (area.width() - width()) / 2, area.y() + area.height() / 2);
}

void Computing::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run starts once the window is up and its modal loop is running.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Computing::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange arrives both when the window gains and when it loses activation; the second
    // test keeps the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
    }
}

void Computing::Form_Activate() {
    // The timer of showEvent and an activation change can both arrive for one showing. Whichever
    // comes second, even from events handled during the run, stops here.
    if (running_ || !state().ComputePending) {
        return;
    }
    running_ = true;
    // close(Unload) schedules deletion, so the window may be gone when the run returns; running_
    // may be written only if it still exists.
    QPointer<Computing> self(this);
    ActivateComputing(state(), *this);
    if (self) {
        running_ = false;
    }
}

void Computing::Cmd_Cancel_Click() {
    CancelComputation(state(), *this);
}

void Computing::reject() {
    // Escape arrives here. During a run the dialog stays open and a cancel is requested; the
    // window goes when close(ProgressEnd) calls done.
    if (running_) {
        Cmd_Cancel_Click();
        return;
    }
    QDialog::reject();
}

// The close box of a running computation is its Cancel (through the command gate, as every close
// box).
void Computing::closeEvent(QCloseEvent* event) {
    if (running_) {
        // Ignoring the event keeps the window up. The return below also skips QDialog::closeEvent,
        // which would call reject and so request the cancel a second time.
        event->ignore();
        if (CommandMayRun(this, "Cmd_Cancel", true)) {
            Cmd_Cancel_Click();
        }
        return;
    }
    QDialog::closeEvent(event);
}

QLabel* Computing::label(ProgressLabel which) const {
    return which == ProgressLabel::Message1 ? Lbl_Message1_ : Lbl_Message2_;
}

void Computing::setText(ProgressLabel which, const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label(which)->setText(t);
}

void Computing::setTextColor(ProgressLabel which, ColorValue color) {
    QLabel* l = label(which);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toQColor(color));
    l->setPalette(pal);
}

void Computing::setMeterTitleVisible(bool visible) {
    Lbl_MeterTitle_->setVisible(visible);
}

void Computing::setMeter(double percent) {
    // Rounded first, then held to the bar's range: 41.6 shows 42, -3 shows 0 and 130 shows 100.
    Meter_->setValue(qBound(0, qRound(percent), 100));
}

void Computing::setCancelEnabled(bool enabled) {
    Cmd_Cancel_->setEnabled(enabled);
}

void Computing::repaint() {
    QWidget::repaint();
}

void Computing::close(ProgressEnd how) {
    // Ends exec in ShowComputing. Without Unload the object stays loaded, and Form_Activate clears
    // running_ when the run returns.
    done(QDialog::Accepted);
    if (how == ProgressEnd::Unload) {
        ReleaseWindowInstance(this);
        running_ = false;
        // Deferred because the run that called this may still be inside a member function of the
        // window.
        deleteLater();
    }
}

Computing* ComputingInstance() {
    return LoadWindowInstance<Computing>();
}

void ShowComputing() {
    ComputingInstance()->exec();
}

void UnloadComputing() {
    UnloadWindowInstance<Computing>();
}

} // namespace vx
