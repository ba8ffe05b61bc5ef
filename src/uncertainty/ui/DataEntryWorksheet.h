// The measurement data entry worksheet: up to 200 repeated readings of the MTE (sample 1,
// behind the uncertainty worksheet's "MTE Random" row) or of the SU (sample 2, "SU Random"),
// typed as measured values or as deviations from the nominal value, with their count, mean,
// standard deviation and standard deviation of the mean. OK commits the sample into its row of
// the uncertainty worksheet and asks that worksheet to recompute; Cancel and the close box put
// the sample back as it was when the window opened. Shown modally, by name, from the
// uncertainty worksheet after it has set DataEntryTarget.
#pragma once

#include "frame/ui/ModalWorksheet.h"
#include "uncertainty/plain/MeasurementSample.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QRadioButton;
class QTableWidget;

namespace vx {

class DataEntryWorksheet final : public ModalWorksheet<DataEntryWorksheet> {
    Q_OBJECT
public:
    // The window it is shown over.
    static QWidget* Owner();
    explicit DataEntryWorksheet(QWidget* parent = nullptr);
    ~DataEntryWorksheet() override;

    // The routines of the sample over the grid.
    void ComputeSampleStatistics();
    void ConvertReadingsToDeviations();
    void ConvertReadingsToValues();

    // Commands.
    void mnu_Exit_Click(int index); // 0 OK, 1 Cancel
    void measOption_Click(int index);
    void EditCommand(const std::string& command); // "Cut", "Copy", "Paste", "Delete",
                                                  // "DeleteRow", "Insert", "FillDown"

    bool cellEdited() const { return CellEdited; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeRequested() override;
    const QObject* closeCommand() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- building (DataEntryWorksheetLayout.cpp)
    void buildControls();
    void buildMenus(QMenuBar* bar);
    QWidget* buildPanels();
    void buildGrid();
    void ApplyRowColors();

    // ---- load, grid events, OK and Cancel
    void Form_Load();
    void LoadGrid();
    std::vector<uncertainty::SampleCell> Cells() const;
    void ShowHeader();
    void ConvertGrid(bool toDeviations);
    void CellChanged(int row);
    void CellLeft();
    bool GridKeyDown(QKeyEvent* key);
    void RefuseInvalidCells(bool oneMessage);
    void RunGridEdit(const std::function<void()>& edit);
    void FillDown();
    void OkCommand();
    void CancelCommand();

    uncertainty::SampleEntryMode mode() const;

    int k_ = 1;   // DataEntryTarget
    int row_ = 1; // the uncertainty worksheet's row of the sample
    uncertainty::SampleSnapshot SampleSnapshot;
    uncertainty::DeviationUnits units_;
    bool Loading = false;
    bool CellEdited = false;
    bool gridWriting_ = false; // the window itself is writing cells
    bool loaded_ = false;
    int CurrentRow = 0;
    int editedRow_ = -1; // the row whose editor last committed
    int MaxDecimals = 0;
    std::string MeanUnits;
    std::string DeviationUnits;
    // Each cell's last text taken as a reading, and whether it was the user's: a refused cell
    // gets it back as it was.
    struct AcceptedText {
        QString text;
        bool users = false;
    };
    std::vector<AcceptedText> acceptedTexts_;

    QMenuBar* menuBar_ = nullptr;
    QAction* cancel_ = nullptr; // the close box runs its command
    QGroupBox* Frame3D1 = nullptr;
    std::array<QRadioButton*, 2> measOption{};
    QCheckBox* chk_SamplingDistribution = nullptr;
    QTableWidget* ss = nullptr;
    QLabel* NominalValueBox = nullptr;
    QLabel* MeanValuePanel = nullptr;
    QLabel* SampleSizePanel = nullptr;
    QLabel* StdDeviationPanel = nullptr;
    QLabel* pnl_MeanSigma = nullptr;
    QLabel* Label2 = nullptr;
};

// The window's instance, created (loaded) on first use.
DataEntryWorksheet* DataEntryWorksheetInstance();
bool DataEntryWorksheetLoaded();
// Shows the window modally, loading it first; returns when it has closed.
void ShowDataEntryWorksheet();
// Unloads the window when it is loaded, storing nothing.
void UnloadDataEntryWorksheet();

} // namespace vx
