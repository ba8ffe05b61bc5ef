// Text files as the program writes and reads them: Windows-1252 encoded, lines ended by CR LF,
// written atomically so that a failed write leaves the previous file intact. Readers accept
// lines ended by LF alone as well, and read only regular files of a bounded size.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Windows-1252 conversions. Characters the code page cannot hold are written as '?'; the five
// bytes the code page leaves undefined read as the control characters of the same value.
QByteArray EncodeWindows1252(const QString& text);
QString DecodeWindows1252(const QByteArray& bytes);

// How a file's text is encoded. Windows1252: always that code page (what it cannot hold is
// written '?'). Windows1252OrUtf8: that code page unless a character it lacks is written (a
// name in another script), then the whole file in UTF-8 after a byte order mark. Every file
// is read the same way: UTF-8 after a byte order mark, else Windows-1252, so a file reads
// back exactly as it was written.
enum class TextEncoding { Windows1252, Windows1252OrUtf8 };

// True when Windows-1252 has a code for every character of the text.
bool FitsWindows1252(const QString& text);

// Writes data as the whole new content of the file at path (created or replaced). Through a
// symbolic link, or a chain of them, the file at the chain's end is replaced and every link
// stays; a chain that loops or ends where no file is writes nothing and fails with a
// description that says so. The data goes to a new file of a short temporary name in the
// same folder, every write checked, synced to the disk and its size checked; only then is it
// renamed over the old file. On any failure the old file stays as it was, the temporary file
// is removed, and the result is false with, when error is given, a description.
bool WriteFileBytes(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes the content of a new temporary file: given its open descriptor and its path, it
// writes the whole content (through the descriptor, or through the path as a database engine
// does) and returns true, or returns false with a description in error.
using TemporaryFileWriter =
    std::function<bool(int descriptor, const QByteArray& temporaryPath, QString* error)>;

// Replaces the file at path as WriteFileBytes does, the new content written by write into the
// empty temporary file in the target's folder; the temporary is synced and renamed over the
// target only when write succeeded. On any failure the old file stays as it was, the
// temporary file is removed, and the result is false with, when error is given, a description.
bool ReplaceFileWith(const QString& path, const TemporaryFileWriter& write,
                     QString* error = nullptr);

// The bytes of a whole file's text in the encoding (with the byte order mark when UTF-8).
QByteArray EncodeTextFile(const QString& text, TextEncoding encoding);

// Writes the lines, each followed by CR LF, to the file at path through WriteFileBytes.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                    TextEncoding encoding = TextEncoding::Windows1252);

// Splits file contents into lines at CR LF or LF. A last line without a line end counts; the
// empty text after a final line end does not.
QStringList SplitTextLines(const QString& contents);

// Sizes beyond which a file is not one of its kind: analysis files, exchange files, and the
// settings file and lists.
inline constexpr qint64 kMaxAnalysisFileBytes = qint64(4) << 20;
inline constexpr qint64 kMaxExchangeFileBytes = qint64(1) << 20;
inline constexpr qint64 kMaxSmallFileBytes = qint64(1) << 20;

// Why a read gave nothing.
enum class ReadFailure {
    None,
    Missing,    // no such file
    CannotRead, // it exists but cannot be opened or read
    NotAFile,   // a folder, device, FIFO or socket
    TooLarge,   // larger than the bound for its kind
};

// The bytes of the file at path. Only a regular file is read, of at most maxBytes: the file is
// opened without waiting (a FIFO cannot block) and the opened descriptor is checked, so what is
// read is what was checked. On failure nothing, with why (failure) and a description (error).
std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 maxBytes,
                                        QString* error = nullptr, ReadFailure* failure = nullptr);

// The text of file contents: UTF-8 after a byte order mark (which is not part of the text),
// else Windows-1252.
QString DecodeTextFile(const QByteArray& bytes);

// Reads the lines of the file at path (ReadFileBytes, DecodeTextFile, SplitTextLines).
std::optional<QStringList> ReadTextLines(const QString& path, QString* error = nullptr,
                                         qint64 maxBytes = kMaxSmallFileBytes,
                                         ReadFailure* failure = nullptr);

// The same for a data file whose lines are held as UTF-8 texts (the record syntax of
// RecordText.h).
bool WriteRecordLines(const QString& path, const std::vector<std::string>& lines,
                      QString* error = nullptr, TextEncoding encoding = TextEncoding::Windows1252);
std::optional<std::vector<std::string>> ReadRecordLines(const QString& path,
                                                        QString* error = nullptr,
                                                        qint64 maxBytes = kMaxAnalysisFileBytes);
// The whole text of a data file as UTF-8, lines ended by LF or CR LF as in the file.
std::optional<std::string> ReadRecordText(const QString& path, qint64 maxBytes,
                                          QString* error = nullptr, ReadFailure* failure = nullptr);

} // namespace vx
