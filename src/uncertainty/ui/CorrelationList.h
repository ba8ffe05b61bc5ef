// The correlation coefficient worksheet: one grid row per correlatable error source (the MTE
// bias, the random rows and the six named sources); in each row the user picks at most one
// later source as its partner from a list and types their correlation coefficient. OK stores
// the pairs and makes the uncertainty worksheet recompute its totals; Cancel and the close box
// store nothing. Shown modally, by name, from the uncertainty worksheet.
#pragma once

#include "frame/ui/ModalWorksheet.h"
#include "uncertainty/plain/CorrelationRows.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace vx {

class CorrelationList final : public ModalWorksheet<CorrelationList> {
    Q_OBJECT
public:
    // The window it is shown over.
    static QWidget* Owner();
    explicit CorrelationList(QWidget* parent = nullptr);
    ~CorrelationList() override;

    void mnu_Click(int index);             // 0 OK, 1 Cancel
    void mnu_Edit_Action_Click(int index); // 1 Cut, 2 Copy, 3 Paste, 4 Delete, 6 Notes
    void mnu_Edit_Opening();

protected:
    void closeRequested() override;
    const QObject* closeCommand() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildGrid();
    void Form_Load();
    void CellChanged(int row, int column);
    void CurrentCellChanged(int row, int column);
    uncertainty::CorrelationRows GridRows() const;
    void SetPartner(int row, int item);
    void MarkTyped(int row);
    void OkCommand();

    uncertainty::CorrelationRows loaded_;
    bool loading_ = false;
    bool changed_ = false;          // the grid's change marker
    bool refused_ = false;          // a coefficient was refused: the next move returns to it
    int coefficientRow_ = -1;       // the coefficient cell being edited
    QString coefficientText_;       // its text when it became the active cell
    bool coefficientUsers_ = false; // ... and whether that text was the user's

    QLabel* pnl_Header = nullptr;
    QLineEdit* Text1 = nullptr;
    QTableWidget* ss = nullptr;
    QMenu* mnu_Edit = nullptr;
    QAction* mnu_Edit_Action[7] = {};
    QAction* cancel_ = nullptr; // the close box runs its command
};

CorrelationList* CorrelationListInstance();
bool CorrelationListLoaded();
// Shows the window modally, loading it first; returns when it has closed.
void ShowCorrelationList();
// Unloads the window when it is loaded, storing nothing.
void UnloadCorrelationList();

} // namespace vx
