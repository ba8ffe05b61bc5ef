// The external applications list on any bytes: what is loaded is saved and loads back the
// same.
#include "frame/core/ExternalApps.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    fuzz::Session& s = fuzz::session();
    s.ui.messages.clear(); // what one input showed says nothing about the next
    const QString input = s.env.root() + QStringLiteral("/apps.txt");
    const QString saved = s.env.root() + QStringLiteral("/apps-saved.txt");
    fuzz::writeInput(input, data, size);

    ExternalAppList list;
    list.load(input);
    fuzz::require(list.save(saved));
    ExternalAppList again;
    again.load(saved);
    fuzz::require(again.rows() == list.rows());
    return 0;
}
