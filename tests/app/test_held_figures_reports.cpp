// The reports' scenario for the held-figures test (HeldFigures.h): the uncertainty report's
// measuring parameter limit is the analysis's figure, not the number the main window's MTE box
// shows it as.
#include "HeldFigures.h"

#include "FreshMainWindow.h"
#include "MainWindowEntry.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace vx::test {
namespace {

// SU 150 within 149 and 151 at 95 %; the MTE 0.12 plus 0.01 % of reading (0.135) at 95 %; the
// uncertainty report laid out. Held: the limit the report prints for the measuring parameter
// (0.1350: four decimals show it whole, however many further decimals a mask writes).
HeldFigures UncertaintyReportMteLimit() {
    WindowRecordingUi ui;
    AnalysisState& s = state();
    s = AnalysisState{};
    SetRunDefaults(s);
    Veltrax* w = FreshMainWindow();
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        ADD_FAILURE() << "the main window does not show";
        return {};
    }
    NewAnalysisOverUnsaved(w);
    w->TwoSideOption->setChecked(true);
    w->optOffsets[0]->click(); // limits
    EnterInMainWindow(w, w->ModeBox, QStringLiteral("150"));
    EnterInMainWindow(w, w->UpperLimitBox, QStringLiteral("151"));
    EnterInMainWindow(w, w->LowerLimitBox, QStringLiteral("149"));
    EnterInMainWindow(w, w->PctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(w, w->MTEFixedOffsetBox, QStringLiteral("0.12"));
    EnterInMainWindow(w, w->MTEPctOfReadingBox, QStringLiteral("0.01"));
    EnterInMainWindow(w, w->MTEPctInTolBox, QStringLiteral("95"));
    for (const MessageRecord& m : ui.messages) {
        ADD_FAILURE() << m.title << ": " << m.text;
    }

    ReportDocument doc;
    doc.StartDoc();
    PrintUncertaintyReport(doc, s);
    doc.EndDoc();
    HeldFigures held;
    for (const ReportOperation& op : doc.Operations()) {
        if (op.op != ReportOp::Table || !op.table) {
            continue;
        }
        for (const std::vector<std::string>& row : op.table->rows) {
            if (row.size() > 1 && row[0] == "Measuring Parameter") {
                held["uncertainty report MTE limit"] = ParseNumber(row[1]);
            }
        }
    }
    if (held.empty()) {
        ADD_FAILURE() << "no measuring parameter row";
    }
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return held;
}

const bool kRegistered =
    AddHeldFigureScenario("Reports: the uncertainty report's MTE limit of 0.12 plus 0.01 % of 150",
                          UncertaintyReportMteLimit);

} // namespace
} // namespace vx::test
