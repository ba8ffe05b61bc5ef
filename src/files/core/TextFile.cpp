#include "files/core/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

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

namespace {

void setError(QString* error, const QString& what) {
    if (error) {
        *error = what;
    }
}

QString systemError(const char* step, int code) {
    return QString::fromLatin1(step) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(code));
}

// Links followed at most, as the system follows them when it opens a file.
constexpr int kMaxLinksFollowed = 40;

// The file a write replaces: the path itself, or, when it is a symbolic link, the file at the
// end of its chain of links, so that every link stays a link and the file that was opened
// through them is the one replaced. A relative target is taken from the link's own folder.
// A chain that loops, or ends at a name where no file is, gives nothing and why (error).
std::optional<QByteArray> replacedFile(const QString& path, QString* error) {
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (followed > 0 && ::stat(current.constData(), &st) != 0) {
                setError(error, QStringLiteral("The link leads to %1, where there is no file.")
                                    .arg(QFile::decodeName(current)));
                return std::nullopt;
            }
            return current;
        }
        if (followed == kMaxLinksFollowed) {
            setError(error, QStringLiteral("The links lead round in a loop and reach no file."));
            return std::nullopt;
        }
        std::array<char, 4096> target{};
        const ssize_t n = ::readlink(current.constData(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size()) {
            setError(error, systemError("Cannot follow the link", n < 0 ? errno : ENAMETOOLONG));
            return std::nullopt;
        }
        const QByteArray next(target.data(), qsizetype(n));
        current = next.startsWith('/')
                      ? next
                      : current.left(current.lastIndexOf('/') + 1) + next; // the link's folder
    }
}

// Writes all of data to fd; false (errno set) when any write fails or writes nothing.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The permissions a replaced file keeps; a new file gets those of a file the user creates.
mode_t modeFor(const QByteArray& target) {
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReplaceFileWith(const QString& path, const TemporaryFileWriter& write, QString* error) {
    const std::optional<QByteArray> replaced = replacedFile(path, error);
    if (!replaced) {
        return false;
    }
    const QByteArray& targetName = *replaced;
    const QByteArray folder = targetName.left(std::max<qsizetype>(targetName.lastIndexOf('/'), 1));
    // A short name in the same folder: the rename below is then atomic, and a target name of
    // any length the file system allows leaves room for it.
    QByteArray temporary = folder + "/.vx.XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError("Cannot create a file in the folder", errno));
        return false;
    }
    const auto fail = [&](const char* step, int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        if (step) {
            setError(error, systemError(step, code));
        }
        return false;
    };
    if (!write(fd, temporary, error)) {
        return fail(nullptr, 0);
    }
    if (::fsync(fd) != 0) {
        return fail("Write failed", errno);
    }
    if (::fchmod(fd, modeFor(targetName)) != 0) {
        return fail("Write failed", errno);
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        setError(error, systemError("Write failed", code));
        return false;
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        setError(error, systemError("Cannot replace the file", code));
        return false;
    }
    // The new name reaches the disk with the folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileBytes(const QString& path, const QByteArray& data, QString* error) {
    return ReplaceFileWith(
        path,
        [&data](int fd, const QByteArray&, QString* why) {
            if (!writeAll(fd, data.constData(), size_t(data.size()))) {
                setError(why, systemError("Write failed", errno));
                return false;
            }
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                setError(why, systemError("Write failed", errno));
                return false;
            }
            if (st.st_size != data.size()) {
                setError(why, systemError("Write failed", EIO));
                return false;
            }
            return true;
        },
        error);
}

QByteArray EncodeTextFile(const QString& text, TextEncoding encoding) {
    // A Windows-1252 text that begins "ï»¿" has the bytes of the byte order mark: such a file
    // is written in UTF-8 too, so that it reads back as written.
    const bool utf8 =
        encoding == TextEncoding::Windows1252OrUtf8 &&
        (!FitsWindows1252(text) || text.startsWith(QStringLiteral("\u00EF\u00BB\u00BF")));
    if (!utf8) {
        return EncodeWindows1252(text);
    }
    QByteArray data("\xEF\xBB\xBF"); // the byte order mark tells the reader
    data.append(text.toUtf8());
    return data;
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error,
                    TextEncoding encoding) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return WriteFileBytes(path, EncodeTextFile(text, encoding), error);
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

std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 maxBytes, QString* error,
                                        ReadFailure* failure) {
    const auto fail = [&](ReadFailure why, const QString& what) -> std::optional<QByteArray> {
        setError(error, what);
        if (failure) {
            *failure = why;
        }
        return std::nullopt;
    };
    if (failure) {
        *failure = ReadFailure::None;
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ENOENT || code == ENOTDIR ? ReadFailure::Missing
                                                      : ReadFailure::CannotRead,
                    systemError("Cannot open the file", code));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fail(ReadFailure::CannotRead, systemError("Cannot read the file", errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(ReadFailure::NotAFile,
                    QStringLiteral("It is not a file but a folder or a device."));
    }
    const QString tooLarge = QStringLiteral("The file is larger than %1 KB.").arg(maxBytes / 1024);
    if (st.st_size > maxBytes) {
        return fail(ReadFailure::TooLarge, tooLarge);
    }
    QByteArray data;
    data.resize(qsizetype(st.st_size) + 1); // one byte more tells a file that grew
    qsizetype have = 0;
    while (true) {
        if (have == data.size()) {
            if (have > maxBytes) {
                return fail(ReadFailure::TooLarge, tooLarge);
            }
            data.resize(std::min<qsizetype>(have * 2 + 4096, qsizetype(maxBytes) + 1));
        }
        const ssize_t n = ::read(fd, data.data() + have, size_t(data.size() - have));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail(ReadFailure::CannotRead, systemError("Cannot read the file", errno));
        }
        if (n == 0) {
            break;
        }
        have += n;
    }
    if (have > maxBytes) {
        return fail(ReadFailure::TooLarge, tooLarge);
    }
    data.truncate(have);
    return data;
}

QString DecodeTextFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Only the writer's mark is taken off: a text that itself begins with U+FEFF keeps it
        // (QString::fromUtf8 would drop it as a second mark).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8(QByteArrayView(bytes).sliced(3));
    }
    return DecodeWindows1252(bytes);
}

std::optional<QStringList> ReadTextLines(const QString& path, QString* error, qint64 maxBytes,
                                         ReadFailure* failure) {
    const auto data = ReadFileBytes(path, maxBytes, error, failure);
    if (!data) {
        return std::nullopt;
    }
    return SplitTextLines(DecodeTextFile(*data));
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
                                                        qint64 maxBytes) {
    const auto text = ReadTextLines(path, error, maxBytes);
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

std::optional<std::string> ReadRecordText(const QString& path, qint64 maxBytes, QString* error,
                                          ReadFailure* failure) {
    const auto data = ReadFileBytes(path, maxBytes, error, failure);
    if (!data) {
        return std::nullopt;
    }
    return DecodeTextFile(*data).toStdString();
}

} // namespace vx
