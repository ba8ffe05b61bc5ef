// The analysis file reader on any bytes. What it accepts is saved, opened again and saved
// again: the file the program wrote opens without a message, and the second save gives the same
// file as the first.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    fuzz::Input run; // a window and messages of its own; the state is released at the end
    const QString input = run.root() + QStringLiteral("/input.qvz");
    const std::string first = (run.root() + QStringLiteral("/first.qvz")).toStdString();
    const std::string second = (run.root() + QStringLiteral("/second.qvz")).toStdString();
    fuzz::writeInput(input, data, size);

    // As the Open command reads a file: into a new analysis.
    AnalysisState& a = state();
    run.newAnalysis(a);
    a.OperationFailed = false;
    OpenAnalysisFile(a, input.toStdString());
    if (a.OperationFailed) {
        return 0;
    }
    SaveAnalysisFile(a, first);
    fuzz::require(!a.OperationFailed);

    run.newAnalysis(a);
    a.OperationFailed = false;
    const size_t messages = run.ui.messages.size();
    OpenAnalysisFile(a, first);
    fuzz::require(!a.OperationFailed);                 // what the program wrote, it reads
    fuzz::require(run.ui.messages.size() == messages); // whole, as it wrote it
    SaveAnalysisFile(a, second);
    fuzz::require(!a.OperationFailed);
    fuzz::require(fuzz::readAll(QString::fromStdString(first)) ==
                  fuzz::readAll(QString::fromStdString(second)));
    return 0;
}
