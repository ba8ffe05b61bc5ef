// A settings file of sections and key=value lines, read and written the way the program has
// always kept its preferences:
//
// - section and key names compare without regard to letter case; the first matching section
//   and the first matching key count;
// - blanks around a key and around a value are dropped on reading; a line without "=" is no
//   key, and lines starting with ";" are comments;
// - a read fills a buffer of a given size, so a value (or the default) is cut to one character
//   less than the buffer; a missing file, section or key gives the default, and a read never
//   creates the file;
// - a write replaces the key's line in place, or adds the key at the end of its section, or
//   adds the section at the end of the file; every other line of the file stays as it was.
//
// The file is written atomically (a failed write leaves the previous file intact) with CR LF
// line ends, encoded Windows-1252; a value that Windows-1252 cannot hold (a path with letters
// of another script) makes the whole file UTF-8 after a byte order mark instead, so that
// nothing is lost. Reading takes a file with the mark as UTF-8, any other as Windows-1252, and
// accepts LF line ends. Texts handed in and out are UTF-8.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vx {

class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The value of the key, cut to bufferSize - 1 characters; nullopt when the file, the
    // section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key,
                                     int bufferSize) const;

    // The value of the key or, when it is missing, the default; either cut to
    // bufferSize - 1 characters.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, int bufferSize) const;

    // Stores key=value in the section. Line breaks in the value become blanks (a value is one
    // line). Returns false when the file could not be written, and without writing when the
    // file exists but cannot be read; the previous file then stands, and error (when given)
    // receives the reason.
    bool writeString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* error = nullptr);

private:
    QString path_;
};

// The program's settings file "Morvane16.ini" in the user's configuration folder.
IniFile SettingsFile();

} // namespace vx
