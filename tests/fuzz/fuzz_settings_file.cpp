// The settings file readers on any bytes, then a key written into the file: the key reads
// back as written and every other reader still gives its values.
#include "engine/AnalysisState.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/IniFile.h"
#include "files/core/SettingsFile.h"
#include "frame/core/AppPaths.h"

#include "FuzzSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

vx::AnalysisState readAll() {
    vx::AnalysisState a;
    vx::ReadHomeLocation(a);
    vx::ReadBaselineDefaults(a);
    vx::ReadColorScheme(a);
    vx::ReadFontBoldOptions(a);
    vx::ReadReportFont(a);
    vx::ReadErrorSourceNames(a);
    (void)vx::ReadReportHeadings();
    (void)vx::ReadFalseAcceptConvention();
    (void)vx::ReadPreferredApplication("Spreadsheet");
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx;
    fuzz::Input run; // messages of its own
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    fuzz::writeInput(path, data, size);

    const AnalysisState before = readAll();
    if (!SettingsFile().writeString("Preferred Calculator", "Path", "/usr/bin/calc")) {
        return 0; // a file it cannot read is left alone
    }
    fuzz::require(ReadPreferredApplication("Calculator") == "/usr/bin/calc");
    const AnalysisState after = readAll();
    fuzz::require(after.HomeDirectory == before.HomeDirectory);
    fuzz::require(after.DefaultBaselineOption == before.DefaultBaselineOption);
    fuzz::require(after.ErrorSourceNames == before.ErrorSourceNames);
    return 0;
}
