#include "files/core/IniFile.h"

#include "files/core/TextFile.h"
#include "frame/core/AppPaths.h"
#include "frame/core/QtText.h"

#include <QStringList>

namespace vx {

namespace {

// The lines of the file without their line ends; empty when the file cannot be read.
QStringList loadLines(const QString& path) {
    return ReadTextLines(path).value_or(QStringList());
}

bool saveLines(const QString& path, const QStringList& lines, std::string* error) {
    QString why;
    if (WriteTextLines(path, lines, &why, TextEncoding::Windows1252OrUtf8)) {
        return true;
    }
    if (error) {
        *error = why.toStdString();
    }
    return false;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

// The key and value of a "key=value" line, or nullopt for a comment or a line without "=".
std::optional<KeyLine> keyLine(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) {
        return std::nullopt;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        return std::nullopt;
    }
    return KeyLine{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

bool sameName(const QString& a, std::string_view b) {
    return a.compare(qs(b).trimmed(), Qt::CaseInsensitive) == 0;
}

// Index of the first line of the first matching section's header, or -1.
qsizetype findSection(const QStringList& lines, std::string_view section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (name && sameName(*name, section)) {
            return i;
        }
    }
    return -1;
}

std::string cut(const QString& text, int bufferSize) {
    const qsizetype limit = bufferSize > 0 ? bufferSize - 1 : 0;
    if (text.size() <= limit) {
        return text.toStdString();
    }
    qsizetype n = limit;
    if (n > 0 && text[n - 1].isHighSurrogate()) {
        --n; // never split a character in two
    }
    return text.left(n).toStdString();
}

} // namespace

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key,
                                          int bufferSize) const {
    const QStringList lines = loadLines(path_);
    const qsizetype start = findSection(lines, section);
    if (start < 0) {
        return std::nullopt;
    }
    for (qsizetype i = start + 1; i < lines.size() && !sectionName(lines[i]); ++i) {
        const auto kv = keyLine(lines[i]);
        if (kv && sameName(kv->key, key)) {
            return cut(kv->value, bufferSize);
        }
    }
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue, int bufferSize) const {
    if (auto v = value(section, key, bufferSize)) {
        return *v;
    }
    return cut(qs(defaultValue), bufferSize);
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* error) {
    QString text = qs(value);
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString keyText = qs(key).trimmed();

    // A file that exists but cannot be read (no permission, not a file, far too large) is left
    // alone: writing one key would replace every setting it holds.
    ReadFailure failure = ReadFailure::None;
    QString readError;
    std::optional<QStringList> read =
        ReadTextLines(path_, &readError, kMaxSmallFileBytes, &failure);
    if (!read && failure != ReadFailure::Missing) {
        if (error) {
            *error = readError.toStdString();
        }
        return false;
    }
    QStringList lines = read.value_or(QStringList());
    const qsizetype start = findSection(lines, section);
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
            lines.append(QString()); // a blank line between sections
        }
        lines.append(QLatin1Char('[') + qs(section).trimmed() + QLatin1Char(']'));
        lines.append(keyText + QLatin1Char('=') + text);
        return saveLines(path_, lines, error);
    }
    qsizetype lastContent = start;
    for (qsizetype i = start + 1; i < lines.size() && !sectionName(lines[i]); ++i) {
        const auto kv = keyLine(lines[i]);
        if (kv && sameName(kv->key, key)) {
            lines[i] = kv->key + QLatin1Char('=') + text; // the key keeps its spelling
            return saveLines(path_, lines, error);
        }
        if (!lines[i].trimmed().isEmpty()) {
            lastContent = i;
        }
    }
    lines.insert(lastContent + 1, keyText + QLatin1Char('=') + text);
    return saveLines(path_, lines, error);
}

IniFile SettingsFile() {
    return IniFile(SettingsFilePath());
}

} // namespace vx
