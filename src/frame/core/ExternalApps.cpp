/*
 * Maintains a sorted table of programs in memory and moves it to and from a tab-separated text
 * file. Each command trims or takes its texts, looks for clashing rows with FindAppRow, reports a
 * refusal in a message box, and only then changes rows_. The commands never write the file: the
 * ListOutcome they return tells the caller whether save is due. Changes to the rows end in a sort
 * or keep the order, so row numbers hold only until the next change.
 */
#include "frame/core/ExternalApps.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/TextFile.h"
#include "frame/core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace vx {

namespace {

constexpr const char* kNoAction = "No Action";
constexpr const char* kNoApplicationName = "No Application Name";

void inform(const char* text, const char* title) {
    MsgBox(text, msg::Information, title);
}

// Comparing a second time with case gives names such as "Pump" and "pump" a fixed order, instead
// of one that depends on which was entered first.
bool nameLess(const ExternalApp& a, const ExternalApp& b) {
    const int folded = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    if (folded != 0) {
        return folded < 0;
    }
    return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
}

// The backslash has to be escaped along with the control characters. Otherwise a path such as
// C:\temp would be read back with a tab in place of "\t".
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes escaped in one pass from left to right. Separate replacements for each escape could take
// the second half of an escaped backslash for the start of another escape.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has no partner, so it is kept as it stands; the length test
        // also guards the read of text[i + 1].
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
        } else if (next == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
        } else {
            out += c;
            continue; // not an escape: keep the backslash and read the next character as is
        }
        // Steps over the second character of the pair. For C:\\temp in the file, both backslashes
        // are used up as one, and the t that follows stays a letter.
        ++i;
    }
    return out;
}

} // namespace

ExternalAppList::ExternalAppList(std::vector<ExternalApp> rows) : rows_(std::move(rows)) {
    sort();
}

void ExternalAppList::sort() {
    // Rows with identical names compare as equal and keep their relative order.
    std::stable_sort(rows_.begin(), rows_.end(), nameLess);
}

// A row without a path counts as absent, so its name and extension do not block another entry. The
// result is a 1-based row number, which leaves 0 free to mean not found.
int ExternalAppList::FindAppRow(const QString& value, int column) const {
    for (int r = 1; r <= rowCount(); ++r) {
        const ExternalApp& app = row(r);
        if (app.path.isEmpty()) {
            continue;
        }
        // Column values other than 1 and 2 select the extension.
        const QString& cell = column == 1 ? app.name : column == 2 ? app.path : app.extension;
        if (cell == value) {
            return r;
        }
    }
    return 0;
}

// Searches rows without a path too, unlike FindAppRow.
QString ExternalAppList::GetAppExtension(const QString& name) const {
    for (const ExternalApp& app : rows_) {
        if (app.name == name) {
            return app.extension;
        }
    }
    return {};
}

// r must be a row number just obtained from FindAppRow and not 0, since it is used as an index
// unchecked. The sort may move the row when its name changes, so r must not be used afterwards.
void ExternalAppList::writeRow(int r, const QString& name, const QString& path,
                               const QString& extension) {
    rows_[size_t(r - 1)] = {name, path, extension};
    sort();
}

// The name and extension are checked before the path, so the user may have answered the question
// about a missing extension before learning that the path is empty.
ListOutcome ExternalAppList::Add(const QString& nameText, const QString& pathText,
                                 const QString& extensionText) {
    const QString name = nameText.trimmed();
    const QString path = pathText.trimmed();
    const QString extension = extensionText.trimmed();
    if (name.isEmpty()) {
        inform("Please enter an Application Name.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    if (FindAppRow(name, 1) > 0) {
        inform("The Application is already in the list.", kNoAction);
        return ListOutcome::Refused;
    }
    // A given extension must be new to the list; a missing one is accepted only when the user
    // confirms it, and No ends the command.
    if (!extension.isEmpty()) {
        if (FindAppRow(extension, 3) > 0) {
            inform("The File Extension is already in the list", kNoAction);
            return ListOutcome::Refused;
        }
    } else if (MsgBox(std::string("No File Extension has been entered.") + kCrLf +
                          "This is appropriate if no files are associated with the "
                          "application." +
                          kCrLf + "Is this the case?",
                      msg::YesNo + msg::Question, "No File Extension") == msg::No) {
        return ListOutcome::Refused;
    }
    if (path.isEmpty()) {
        inform("There is no Application Path.", kNoAction);
        // No row is added here, yet the caller is still told to save.
        return ListOutcome::SaveOnly;
    }
    rows_.push_back({name, path, extension});
    sort();
    return ListOutcome::Changed;
}

// The path identifies the row, and the name and extension are replaced together. The box must
// therefore hold the path exactly as listed, apart from outer blanks.
ListOutcome ExternalAppList::UpdateName(const QString& nameText, const QString& pathText,
                                        const QString& extensionText) {
    const QString name = nameText.trimmed();
    const QString path = pathText.trimmed();
    const QString extension = extensionText.trimmed();
    if (path.isEmpty()) {
        inform("Please enter an Application Path.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    const int key = FindAppRow(path, 2);
    if (key == 0) {
        inform("There is no current Application Path for the application.", kNoAction);
        return ListOutcome::Refused;
    }
    if (name.isEmpty()) {
        inform("Please enter an Application Name.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    const int named = FindAppRow(name, 1);
    // Finding the row itself is no clash: if the path is in row 2 and the name is also found in
    // row 2, only the extension changes.
    if (named > 0 && named != key) {
        inform("The application is already in the list with a different Application Path.",
               kNoAction);
        return ListOutcome::Refused;
    }
    if (!extension.isEmpty()) {
        const int other = FindAppRow(extension, 3);
        if (other > 0 && other != key) {
            inform("The File Extension for the application is already in the list for a "
                   "different Application Path.",
                   kNoAction);
            return ListOutcome::Refused;
        }
    }
    writeRow(key, name, path, extension);
    return ListOutcome::Changed;
}

// The name identifies the row, and the path and extension are replaced together.
ListOutcome ExternalAppList::UpdatePath(const QString& nameText, const QString& pathText,
                                        const QString& extensionText) {
    const QString name = nameText.trimmed();
    const QString path = pathText.trimmed();
    const QString extension = extensionText.trimmed();
    if (name.isEmpty()) {
        inform("Please enter an application name.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    const int key = FindAppRow(name, 1);
    if (key == 0) {
        inform("There is currently no application associated with the Application Name.",
               kNoAction);
        return ListOutcome::Refused;
    }
    if (path.isEmpty()) {
        inform("Please enter an Application Path.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    if (FindAppRow(path, 2) > 0) { // any row: the path must change
        inform("The Application Path is currently associated with another Application.", kNoAction);
        return ListOutcome::Refused;
    }
    // An extension is required here, whereas UpdateName and UpdateExtension accept an empty one.
    if (extension.isEmpty()) {
        inform("Please enter a file extension.", "No File Extension");
        return ListOutcome::Refused;
    }
    const int other = FindAppRow(extension, 3);
    if (other > 0 && other != key) {
        inform("The File Extension is already in the list for another Application.", kNoAction);
        return ListOutcome::Refused;
    }
    writeRow(key, name, path, extension);
    return ListOutcome::Changed;
}

// The name identifies the row. An empty extension clears the stored one, and a path not yet in the
// list is written along with it.
ListOutcome ExternalAppList::UpdateExtension(const QString& nameText, const QString& pathText,
                                             const QString& extensionText) {
    const QString name = nameText.trimmed();
    const QString path = pathText.trimmed();
    const QString extension = extensionText.trimmed();
    if (name.isEmpty()) {
        inform("Please enter an application name.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    const int key = FindAppRow(name, 1);
    if (key == 0) {
        inform("There is no Application in the list that matches the Application Name.", kNoAction);
        return ListOutcome::Refused;
    }
    if (path.isEmpty()) {
        inform("Please enter an Application Path.", kNoApplicationName);
        return ListOutcome::Refused;
    }
    const int pathRow = FindAppRow(path, 2);
    // The path may be the row's own or a new one (0), but not that of a different row.
    if (pathRow > 0 && pathRow != key) {
        inform("The Application Path is currently associated with another Application Name.",
               kNoAction);
        return ListOutcome::Refused;
    }
    if (!extension.isEmpty()) {
        const int other = FindAppRow(extension, 3);
        if (other > 0 && other != key) {
            inform("The File Extension is already in use by another Application.", kNoAction);
            return ListOutcome::Refused;
        }
    }
    writeRow(key, name, path, extension);
    return ListOutcome::Changed;
}

// The name is compared as passed, without trimming, so it should come from the list itself. Rows
// without a path can be deleted too, because the search does not go through FindAppRow.
ListOutcome ExternalAppList::Delete(const QString& name) {
    if (name.isEmpty()) {
        return ListOutcome::SaveOnly;
    }
    // Any answer but Yes leaves the rows as they are.
    if (MsgBox("Are you sure you want to remove the selected application from the list?",
               msg::YesNo + msg::Question, "Remove Application") != msg::Yes) {
        return ListOutcome::SaveOnly;
    }
    auto it = std::find_if(rows_.begin(), rows_.end(),
                           [&](const ExternalApp& app) { return app.name == name; });
    if (it != rows_.end()) {
        rows_.erase(it);
    }
    return ListOutcome::Changed;
}

void ExternalAppList::load(const QString& file) {
    // Cleared before reading, so that a failed read does not leave the rows of an earlier file.
    rows_.clear();
    const std::optional<QStringList> lines = ReadTextLines(file);
    if (!lines) {
        return;
    }
    for (const QString& line : *lines) {
        if (line.isEmpty()) {
            continue;
        }
        // Splitting comes before unescaping: tabs inside a text are still written as \t here, so
        // the real tabs are just the separators.
        const QStringList cells = line.split(QLatin1Char('\t'));
        // value() gives an empty text for a missing cell, so a line with fewer than three cells
        // still makes a row; further cells are ignored.
        rows_.push_back(
            {unescaped(cells.value(0)), unescaped(cells.value(1)), unescaped(cells.value(2))});
    }
    // The file's order is not relied on; sorting restores the order that row numbers refer to.
    sort();
}

bool ExternalAppList::save(const QString& file) const {
    QStringList lines;
    for (const ExternalApp& app : rows_) {
        lines << escaped(app.name) + QLatin1Char('\t') + escaped(app.path) + QLatin1Char('\t') +
                     escaped(app.extension);
    }
    // The list lies in a subfolder that may not exist before the first save.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return WriteTextLines(file, lines, nullptr, TextEncoding::Windows1252OrUtf8);
}

QString ExternalAppListPath() {
    QString home = QString::fromStdString(state().HomeDirectory);
    if (home.trimmed().isEmpty()) {
        home = DefaultHomeDirectory();
    }
    // Avoids a doubled slash in the result: "/data//" becomes "/data" and gives
    // "/data/Include/Selected Apps.ss3". The size test keeps a lone "/" from being emptied.
    while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) {
        home.chop(1);
    }
    return home + QStringLiteral("/Include/Selected Apps.ss3");
}

} // namespace vx
