/*
 * Saves the variables that are set, points them at subfolders of the temporary folder and puts
 * them back on destruction, so overlapping instances must end in reverse order.
 */
#include "TempEnvironment.h"

#include <QDir>
#include <QStandardPaths>

namespace vx::test {

namespace {
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_RUNTIME_DIR"};
}

TempEnvironment::TempEnvironment() {
    for (const char* name : kVariables) {
        // A variable set to an empty text is saved too; only an unset one is left out.
        if (qEnvironmentVariableIsSet(name)) {
            saved_[name] = qgetenv(name);
        }
    }
    const QString base = dir_.path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub));
    }
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (base + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
    qputenv("XDG_CACHE_HOME", (base + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toUtf8());
}

TempEnvironment::~TempEnvironment() {
    for (const char* name : kVariables) {
        auto it = saved_.find(name);
        if (it != saved_.end()) {
            qputenv(name, it->second);
        } else {
            // No saved entry means it was unset before, which differs from empty.
            qunsetenv(name);
        }
    }
}

} // namespace vx::test
