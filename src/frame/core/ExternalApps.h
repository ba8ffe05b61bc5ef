// The user's list of outside programs: rows of application name, application path and file
// extension, kept in the home folder's "Include/Selected Apps.ss3", and the rules of its
// maintenance (add, update by name, path or extension, delete) with their messages.
//
// Names and paths are unique, extensions unique among non-empty ones; all comparisons are
// exact and case-sensitive. Rows are kept in ascending name order (letter case ignored first,
// then respected), which is also the order of the window's list, so list entry i is row i + 1.
//
// The file is ours: one row per line, the three texts separated by tabs (a tab, a line break
// or a backslash inside a text is written as \t, \n, \r or \\). It is written atomically with
// CR LF line ends, in Windows-1252 unless a text needs letters outside it (then UTF-8);
// reading accepts either encoding and LF line ends.
#pragma once

#include <QString>

#include <vector>

namespace vx {

struct ExternalApp {
    QString name;
    QString path;
    QString extension;
    bool operator==(const ExternalApp&) const = default;
};

// What a maintenance command did: refused (nothing changed, nothing to save), nothing changed
// but the list is saved as the command always does, or the list changed and is saved.
enum class ListOutcome { Refused, SaveOnly, Changed };

class ExternalAppList {
public:
    ExternalAppList() = default;
    explicit ExternalAppList(std::vector<ExternalApp> rows);

    int rowCount() const { return int(rows_.size()); }
    // Row r, 1 to rowCount().
    const ExternalApp& row(int r) const { return rows_[size_t(r - 1)]; }
    const std::vector<ExternalApp>& rows() const { return rows_; }

    // The first row whose cell in column 1 (name), 2 (path) or 3 (extension) equals value and
    // whose path is not empty; 0 when there is none.
    int FindAppRow(const QString& value, int column) const;
    // The extension of the named application; empty when it is not in the list.
    QString GetAppExtension(const QString& name) const;

    // Maintenance from the window's entry boxes. Refusals and questions go through the user
    // interface service with the window's messages.
    ListOutcome Add(const QString& name, const QString& path, const QString& extension);
    ListOutcome UpdateName(const QString& name, const QString& path, const QString& extension);
    ListOutcome UpdatePath(const QString& name, const QString& path, const QString& extension);
    ListOutcome UpdateExtension(const QString& name, const QString& path, const QString& extension);
    // Asks before removing the named application; an empty name (nothing selected) asks
    // nothing and only saves.
    ListOutcome Delete(const QString& name);

    // A file that is missing or cannot be read gives an empty list.
    void load(const QString& file);
    // Creates the file's folder when missing. False when the file could not be written; the
    // previous file then stands.
    bool save(const QString& file) const;

private:
    void sort();
    void writeRow(int r, const QString& name, const QString& path, const QString& extension);

    std::vector<ExternalApp> rows_;
};

// The list file: the home folder followed by "/Include/Selected Apps.ss3" (the user's data
// folder when no home folder is set).
QString ExternalAppListPath();

} // namespace vx
