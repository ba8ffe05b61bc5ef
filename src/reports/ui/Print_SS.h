// The report preview window "Print Preview" (Print_SS). It owns the report document vs_Print:
// every report job builds its document here, the window loaded and hidden; only a preview
// shows it, modally and maximised. The pages are shown in Qt's print preview view, painted by
// ReportPainter; its zoom and page navigation are the window's toolbar, and printing goes
// through the report commands, not from here. Its Export command writes the report on show as
// a rich-text ".doc" file (ExportFromPreview).
#pragma once

#include "reports/core/ReportDocument.h"

#include <QDialog>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace vx {

class Print_SS : public QDialog {
    Q_OBJECT
public:
    explicit Print_SS(QWidget* parent = nullptr);
    ~Print_SS() override;

    // The report document (page margins left 1260, right 1080, top 1080, bottom 770 twips, until
    // a job gives it the report's, TakeReportMargins).
    ReportDocument& vs_Print() { return *document_; }
    // Shows the document as it now is, from its first page.
    void RefreshPreview();
    // The page shown (1-based) and the number of pages.
    int currentPage() const;
    int pageCount() const;
    // Turns the preview to a page, shown from its top-left corner.
    void ShowPage(int page);

    // Menu commands. Close (also the close box) unloads the external applications window and
    // this window.
    void mnu_Exit_Click();
    void mnu_Copy_Click();
    // Export in word-processor format: the chosen ".doc" file written, the preview rebuilt and
    // the file opened in its program.
    void mnu_Export_Click();
    // Builds the export document of the report on show into the export file set on vs_Print.
    void ExportReport();
    // Activation: centres the status panel and restores the normal pointer.
    void Form_Activate();
    // Sets the view's scroll steps from its height and width (nothing while loading or
    // closing).
    void ApplyScrollSteps();

    QFrame* pnl_Status() const { return pnl_Status_; }

    // Unloads the window (the report drivers do so before each job): released, hidden and
    // deleted once control returns to the event loop.
    void UnloadSelf();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* buildMenus();
    QToolBar* buildViewBar();
    void buildStatusPanel();
    // The status panel in place of the document while an export runs (true), the rebuilt
    // document back (false).
    void ShowExportStatus(bool exporting);
    void paintDocument(QPrinter* printer);
    void updatePageLabel();

    std::shared_ptr<ReportDocument> document_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QFrame* pnl_Status_ = nullptr;
    QLabel* pnl_Message_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    bool busy_ = false; // loading or closing
    bool closing_ = false;
};

// The window's instance, created (loaded, hidden) on first use.
Print_SS* Print_SSInstance();
// The instance when the window is loaded, else nullptr.
Print_SS* Print_SSIfLoaded();
// Shows the preview modally and maximised; returns when the user has closed it.
void ShowPrint_SS();
// Unloads the window when it is loaded.
void UnloadPrint_SS();

} // namespace vx
