/*
 * Supplies five pieces of process-wide state for a check to compare. Each piece pairs a label with
 * a function that reads names and values as text when it is called; the locale and environment
 * pieces add a function that captures the present state and returns a restorer. QtSharedState only
 * builds the table, so reading and capturing happen when its holder calls the functions. Files are
 * opened read-only, so reading them creates none.
 */
#include "QtSharedState.h"

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "mainwindow/ui/Veltrax.h"

#include <QAbstractButton>
#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

#include <optional>

namespace vx::test {

namespace {

StateEntries QtLocaleEntries() {
    const QLocale locale;
    return {{"QLocale()", locale.name().toStdString()},
            {"QLocale().decimalPoint()", locale.decimalPoint().toStdString()},
            {"QLocale().groupSeparator()", locale.groupSeparator().toStdString()}};
}

std::function<void()> KeepQtLocale() {
    // The locale is copied when KeepQtLocale runs, not when the returned function does, so the
    // capture has to come before the test changes the default.
    return [locale = QLocale()] { QLocale::setDefault(locale); };
}

// EnvironmentEntries and KeepEnvironment both walk this list, so a name added here is compared and
// put back alike. The names are string literals, which is why the restorer can hold bare pointers
// to them.
const char* const kEnvironment[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                    "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "LC_ALL",
                                    "LANG",           "LANGUAGE",        "TZ"};

StateEntries EnvironmentEntries() {
    StateEntries out;
    for (const char* name : kEnvironment) {
        // qgetenv gives an empty array for an unset variable and for an empty one; the separate
        // test keeps the two apart.
        out.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name).toStdString()
                                                               : std::string("(unset)"));
    }
    return out;
}

std::function<void()> KeepEnvironment() {
    std::vector<std::pair<const char*, std::optional<QByteArray>>> kept;
    for (const char* name : kEnvironment) {
        kept.emplace_back(name, qEnvironmentVariableIsSet(name)
                                    ? std::optional<QByteArray>(qgetenv(name))
                                    : std::nullopt);
    }
    return [kept] {
        for (const auto& [name, value] : kept) {
            if (value) {
                qputenv(name, *value);
            } else {
                // A variable absent at the capture is removed, so one added since does not outlive
                // the restore.
                qunsetenv(name);
            }
        }
    };
}

// A file's presence and bytes (their digest), read without creating anything.
std::string FileText(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return "(no file)";
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return "(unreadable)";
    }
    const QByteArray bytes = file.readAll();
    // The size and the first 12 hex digits of the digest stand for the contents. An empty file
    // reads as 0 bytes and so still differs from "(no file)".
    return QString::number(bytes.size()).toStdString() + " bytes, sha1 " +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12).toStdString();
}

StateEntries SettingsFileEntries() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Veltrax/Morvane16.ini");
    return {{path.toStdString(), FileText(path)}};
}

StateEntries UnitsDatabaseEntries() {
    StateEntries out;
    const QString standard = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Veltrax/") +
                             QString::fromUtf8(kDefaultUnitsDatabaseName);
    out.emplace_back(standard.toStdString(), FileText(standard));
    const QString open = QString::fromStdString(state().UnitsDatabasePath);
    // The analysis may have the standard database open, which is already listed; a second entry
    // appears only for a different, non-empty path.
    if (!open.isEmpty() && open != standard) {
        out.emplace_back("the analysis's units database", FileText(open));
    }
    return out;
}

// The main window's checkable buttons and menu items by object name (or text), checked or not;
// none while it is not loaded (a test may load it for the tests after it, or delete it).
StateEntries MainWindowOptionEntries() {
    Veltrax* window = VeltraxIfLoaded();
    if (!window) {
        return {}; // nothing to compare
    }
    StateEntries out;
    const auto name = [](const QObject* o, const QString& text) {
        return (o->objectName().isEmpty() ? text : o->objectName()).toStdString();
    };
    // findChildren searches the whole object tree, so buttons nested in frames or pages are found
    // too.
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            out.emplace_back(name(button, button->text()), button->isChecked() ? "on" : "off");
        }
    }
    for (const QAction* action : window->findChildren<QAction*>()) {
        if (action->isCheckable()) {
            out.emplace_back(name(action, action->text()), action->isChecked() ? "on" : "off");
        }
    }
    return out;
}

} // namespace

std::vector<SharedStatePiece> QtSharedState() {
    return {{"Qt's default locale", QtLocaleEntries, KeepQtLocale},
            {"the environment", EnvironmentEntries, KeepEnvironment},
            {"the settings file", SettingsFileEntries},
            {"the units database", UnitsDatabaseEntries},
            {"the main window's options", MainWindowOptionEntries}};
}

} // namespace vx::test
