// The analysis file reader on any bytes. What it accepts is saved, opened again and saved
// again: the second save must read back and give the same file as the first.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    fuzz::Session& s = fuzz::session();
    s.ui.messages.clear(); // what one input showed says nothing about the next
    s.ui.captions.clear();
    const QString input = s.env.root() + QStringLiteral("/input.qvz");
    const std::string first = (s.env.root() + QStringLiteral("/first.qvz")).toStdString();
    const std::string second = (s.env.root() + QStringLiteral("/second.qvz")).toStdString();
    fuzz::writeInput(input, data, size);

    AnalysisState& a = state();
    a = AnalysisState{};
    NewAnalysis(a);
    a.OperationFailed = false;
    OpenAnalysisFile(a, input.toStdString());
    if (a.OperationFailed) {
        return 0;
    }
    SaveAnalysisFile(a, first);
    fuzz::require(!a.OperationFailed);

    a = AnalysisState{};
    NewAnalysis(a);
    a.OperationFailed = false;
    OpenAnalysisFile(a, first);
    fuzz::require(!a.OperationFailed); // what the program wrote, it reads
    SaveAnalysisFile(a, second);
    fuzz::require(!a.OperationFailed);
    fuzz::require(fuzz::readAll(QString::fromStdString(first)) ==
                  fuzz::readAll(QString::fromStdString(second)));
    return 0;
}
