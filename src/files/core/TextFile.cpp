#include "files/core/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace vx {

namespace {

// Bytes 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes (read as U+0080 + n).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return char(c);
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        const char16_t mapped = kHighControls[i] ? kHighControls[i] : char16_t(0x80 + i);
        if (mapped == c) {
            return char(0x80 + i);
        }
    }
    return '?';
}

} // namespace

QByteArray EncodeWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the code page
            out.append('?');
            continue;
        }
        out.append(encodeChar(c.unicode()));
    }
    return out;
}

bool FitsWindows1252(const QString& text) {
    for (const QChar c : text) {
        if (c != QLatin1Char('?') && encodeChar(c.unicode()) == '?') {
            return false;
        }
    }
    return true;
}

QString DecodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0 && kHighControls[u - 0x80] != 0) {
            out.append(QChar(kHighControls[u - 0x80]));
        } else {
            out.append(QChar(char16_t(u)));
        }
    }
    return out;
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error,
                    TextEncoding encoding) {
    const bool utf8 = encoding == TextEncoding::Windows1252OrUtf8 &&
                      !std::all_of(lines.begin(), lines.end(), FitsWindows1252);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    QByteArray data;
    for (const QString& line : lines) {
        data.append(utf8 ? line.toUtf8() : EncodeWindows1252(line));
        data.append("\r\n", 2);
    }
    if (file.write(data) != data.size()) {
        if (error) {
            *error = file.errorString();
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

QStringList SplitTextLines(const QString& contents) {
    QStringList lines;
    qsizetype start = 0;
    while (start < contents.size()) {
        qsizetype end = contents.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            lines.append(contents.mid(start));
            break;
        }
        qsizetype stop = end;
        if (stop > start && contents.at(stop - 1) == QLatin1Char('\r')) {
            --stop;
        }
        lines.append(contents.mid(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::optional<QStringList> ReadTextLines(const QString& path, QString* error,
                                         TextEncoding encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFile::NoError) {
        if (error) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    if (encoding == TextEncoding::Windows1252OrUtf8) {
        const QByteArray text = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(text);
        if (!decoder.hasError()) {
            return SplitTextLines(decoded);
        }
    }
    return SplitTextLines(DecodeWindows1252(data));
}

bool WriteRecordLines(const QString& path, const std::vector<std::string>& lines, QString* error,
                      TextEncoding encoding) {
    QStringList text;
    text.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines) {
        text.append(QString::fromStdString(line));
    }
    return WriteTextLines(path, text, error, encoding);
}

std::optional<std::vector<std::string>> ReadRecordLines(const QString& path, QString* error,
                                                        TextEncoding encoding) {
    const auto text = ReadTextLines(path, error, encoding);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    lines.reserve(size_t(text->size()));
    for (const QString& line : *text) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

} // namespace vx
