// The external applications list on any bytes: what is loaded is saved and loads back the
// same.
#include "frame/core/ExternalApps.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    fuzz::Input run; // messages of its own
    const QString input = run.root() + QStringLiteral("/apps.txt");
    const QString saved = run.root() + QStringLiteral("/apps-saved.txt");
    fuzz::writeInput(input, data, size);

    ExternalAppList list;
    list.load(input);
    fuzz::require(list.save(saved));
    ExternalAppList again;
    again.load(saved);
    fuzz::require(again.rows() == list.rows());
    return 0;
}
