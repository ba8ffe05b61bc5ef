// The decision risk plot window "GuardPlot": false accept and false reject risk against the
// variable its opener chose in RiskPlotVariable (guardband multiplier, k-factor multiplier, SU
// or MTE % in-tolerance, baseline accuracy ratio). Modal; every opening starts with empty range
// boxes and a hidden chart; Plot Graph (or Enter in a range box with both filled) sweeps the
// range in 31 points (plots/plain/RiskCurve.h) and charts the curve with Qt Charts
// (plots/plain/RiskChart.h). Close, the close box and unloading by name unload it; while a
// sweep runs they cancel it first and the window goes once the sweep has stopped.
#pragma once

#include "plots/plain/RiskChart.h"
#include "plots/plain/RiskCurve.h"
#include "plots/plain/RiskPlotText.h"

#include "frame/ui/EntryFilter.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

// The title of "<text> is not a valid number." in the range and % boxes.
inline constexpr const char* kNotANumberTitle = "Illegal Entry";

class GuardPlot : public QDialog {
    Q_OBJECT
public:
    GuardPlot(); // Form_Load
    ~GuardPlot() override;

    // ---- handlers
    void mnu_Exit_Click();
    void mnu_Help_Click();
    void CmdPlotGraph_Click(); // the sweep
    void CmdCancelPlot_Click();
    void Opt_Click(RiskCurveChoice option); // Opt_Both / Opt_FalseAccept / Opt_FalseReject
    void chk_IncludeGuardbands_Click();
    void chk_IncludeMTESigma_Click();
    void Chk3D_ThickLines_Click();
    void DrawRiskGraph();
    // The output commands; each does nothing while no curve is stored.
    void mnu_CopyData_Click();   // the points as tab-separated text
    void mnu_CopyGraph_Click();  // the chart as shown, as a picture
    void mnu_PrintGraph_Click(); // the chart on the printer the user chooses

    bool SweepRunning() const { return sweepRunning_; }
    // Cancel was pressed, or the window was asked to close, since the sweep started.
    bool StopRequested() const { return PlotCancelRequested || closeAfterSweep_; }

    // ---- controls, by their names
    QMenuBar* menuBar = nullptr;
    QAction* mnu_Exit = nullptr;
    QAction* mnu_CopyGraph = nullptr;
    QAction* mnu_CopyData = nullptr;
    QAction* mnu_PrintGraph = nullptr;
    QAction* mnu_Help = nullptr;
    QLabel* pnl_Header = nullptr;
    QChartView* Graph1 = nullptr;
    QLabel* pnl_ProcessUncertainty = nullptr;
    QFrame* SSPanel1 = nullptr;
    QLabel* pnl_OptionsHdr = nullptr;
    QRadioButton* Opt_FalseAccept = nullptr;
    QRadioButton* Opt_FalseReject = nullptr;
    QRadioButton* Opt_Both = nullptr;
    QLabel* pnl_SUPctLabel = nullptr;
    QLineEdit* txt_SUPctInTol = nullptr;
    QLabel* pnl_MTEPctLabel = nullptr;
    QLineEdit* txt_MTEPctInTol = nullptr;
    QFrame* pnl_Include = nullptr;
    QLabel* pnl_IncludeHdr = nullptr;
    QCheckBox* chk_IncludeGuardbands = nullptr;
    QCheckBox* chk_IncludeMTESigma = nullptr;
    QFrame* pnl_PlotPoints = nullptr;
    QLabel* pnl_PlotPointsHdr = nullptr;
    std::array<QLabel*, 2> Lbl_LowerLimit{};
    QLineEdit* LowerLimitBox = nullptr;
    QLineEdit* UpperLimitBox = nullptr;
    QPushButton* CmdPlotGraph = nullptr;
    QRadioButton* optShowPct = nullptr;
    QRadioButton* optShowSigma = nullptr;
    QFrame* MessagePanel = nullptr;
    QLabel* Panel3D3 = nullptr;
    QProgressBar* MessageBox1 = nullptr;
    QPushButton* CmdCancelPlot = nullptr;
    QLineEdit* NumberPointsBox = nullptr;  // hidden: the point count of the last sweep
    QCheckBox* Chk3D_ThickLines = nullptr; // hidden: the thick-line option

    // Form-level values.
    bool PlotCancelRequested = false;
    std::string SavedLimitText;
    std::string ProcessUncertaintyText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape closes nothing

private:
    void buildMenus();
    void buildChart();
    QFrame* buildOptionsPanel();
    QFrame* buildIncludePanel();
    QFrame* buildRangePanel();
    void buildMessagePanel();
    void buildHiddenControls();
    void layoutForVariable();
    void setTitles();
    void SetOutputCommandsEnabled(bool enabled);
    void SetProcessUncertaintyCaption(const std::string& text);
    void PressPlotGraph();
    void PutBackSavedLimit(QLineEdit* box);
    void LimitBoxKeyDown(QLineEdit* box, int key);
    bool ValidatePctInTol(QLineEdit* box);
    void RunSweep();
    void FinishSweep(const RiskSweepResult& result);
    void ApplyChart(const RiskChartModel& model);
    RiskCurveChoice CurveChoice() const;
    void Unload();

    RiskPlotTitles titles_;
    // What the range box whose text SavedLimitText holds stood for when it took the focus.
    std::optional<double> savedLimitFigure_;
    bool savedLimitUsers_ = false;
    entry::EnteredControl entered_; // the box of the four the user is in
    int pointsKept_ = 0; // the points of the last complete sweep, as NumberPointsBox shows them
    std::string processCaption_; // pnl_ProcessUncertainty's caption (CR LF between lines)
    QChart* chart_ = nullptr;
    bool sweepRunning_ = false;
    bool closeAfterSweep_ = false;
    bool loading_ = true;
    bool unloading_ = false;
};

// The window when it is loaded, else nullptr.
GuardPlot* GuardPlotIfLoaded();
// Loads the window and shows it modally; returns when it has unloaded.
void ShowGuardPlot();
// Unloads the window when it is loaded (after stopping a running sweep).
void UnloadGuardPlot();

} // namespace vx
