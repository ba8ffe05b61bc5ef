/*
 * Builds the program's data and settings paths from the user's standard folders, creating the
 * program's own subfolder on the way.
 */
#include "frame/core/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace vx {

namespace {
QString ensureFolder(QStandardPaths::StandardLocation base) {
    const QString folder = QStandardPaths::writableLocation(base) + QStringLiteral("/Veltrax");
    // Creates missing parent folders too; a folder that already exists counts as success.
    QDir().mkpath(folder);
    return folder;
}
} // namespace

QString DefaultHomeDirectory() {
    return ensureFolder(QStandardPaths::GenericDataLocation);
}

QString SettingsFilePath() {
    return ensureFolder(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Morvane16.ini");
}

} // namespace vx
