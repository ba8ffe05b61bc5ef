#include "frame/core/ProgramLookup.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace vx {

namespace {

// An executable binary or script (its execute permission alone is not enough: some file
// systems mark every file executable).
bool isProgram(const QFileInfo& info) {
    if (!info.isFile() || !info.isExecutable()) {
        return false;
    }
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = f.read(4);
    return head.startsWith("\x7F"
                           "ELF") ||
           head.startsWith("#!");
}

// The desktop's default application (a desktop entry id such as "org.gnome.gedit.desktop")
// for a file type; empty when none is set or xdg-mime is not installed.
QString defaultApplication(const QString& mimeType) {
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!xdg.waitForStarted(5000) || !xdg.waitForFinished(10000) ||
        xdg.exitStatus() != QProcess::NormalExit || xdg.exitCode() != 0) {
        xdg.kill();
        return {};
    }
    const QString out = QString::fromUtf8(xdg.readAllStandardOutput()).trimmed();
    return out.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The desktop entry file of an id; "kde-foo.desktop" may also live at "kde/foo.desktop".
QString desktopEntryFile(const QString& id) {
    if (id.isEmpty() || id.contains(QLatin1Char('/'))) {
        return {};
    }
    QString candidate = id;
    for (;;) {
        const QString found =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, candidate);
        if (!found.isEmpty()) {
            return found;
        }
        const qsizetype dash = candidate.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            return {};
        }
        candidate[dash] = QLatin1Char('/');
    }
}

// The first word of an Exec line, with its quotes and escapes undone.
QString firstExecWord(const QString& exec) {
    QString word;
    bool quoted = false;
    qsizetype i = 0;
    while (i < exec.size() && exec[i].isSpace()) {
        ++i;
    }
    for (; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c.isSpace()) {
            break;
        } else {
            word += c;
        }
    }
    return word;
}

// The program a desktop entry runs, as a full path; empty when it cannot be found.
QString programOfDesktopEntry(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(QLatin1String("Exec"))) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("Exec")) {
            continue;
        }
        const QString program = firstExecWord(line.mid(eq + 1));
        if (program.isEmpty()) {
            return {};
        }
        if (program.startsWith(QLatin1Char('/'))) {
            const QFileInfo info(program);
            return info.isFile() && info.isExecutable() ? program : QString();
        }
        return QStandardPaths::findExecutable(program);
    }
    return {};
}

} // namespace

QString FindProgramForFile(const QString& file) {
    const QFileInfo info(file);
    if (file.trimmed().isEmpty() || !info.exists()) {
        return {};
    }
    if (isProgram(info)) {
        return info.absoluteFilePath();
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QStringList types{type.name()};
    types += type.allAncestors();
    for (const QString& t : types) {
        const QString program = programOfDesktopEntry(desktopEntryFile(defaultApplication(t)));
        if (!program.isEmpty()) {
            return program;
        }
    }
    return {};
}

QString FindFirstProgram(const QStringList& names) {
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

} // namespace vx
