// The import of the sibling's exchange file JZQTEMP on any bytes, with the tolerance takeover
// and the routines the program connects (engine checks, units exponents).
#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/SiblingImport.h"
#include "files/core/SiblingLink.h"
#include "units/plain/UnitsConversion.h"

#include "FuzzSupport.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    fuzz::Input run; // the state is released at the end
    static const bool wired = [] {
        siblingLinkHooks() = SiblingLinkHooks{nullptr, &vx::ValidateAndPrepare,
                                              &ComputeMTEUnitsExponent, &ComputeSUUnitsExponent};
        return true;
    }();
    (void)wired;
    const QString folder = run.root() + QStringLiteral("/kestrium");
    QDir().mkpath(folder);
    fuzz::writeInput(folder + QStringLiteral("/JZQTEMP"), data, size);

    AnalysisState& a = state();
    run.newAnalysis(a);
    a.KestriumHomeDirectory = folder.toStdString();
    // Yes to the import, Yes to the tolerance data, No to clearing the entries; an older
    // layout's questions: OK, Yes. (An input refused before the questions leaves its answers
    // unused: each input has a service of its own.)
    run.ui.answers({msg::Yes, msg::Yes, msg::No});
    ImportSiblingResults(a);
    return 0;
}
