// The external applications list: its maintenance rules and messages, its file, and finding
// the program that opens a document or a program along the PATH.
#include "engine/AnalysisState.h"
#include "frame/core/ExternalApps.h"
#include "frame/core/ProgramLookup.h"

#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RecordingUi;

// The rows are not in name order (Calc comes last), yet the order check at the end of the table
// test also runs on lists that a refusal left unchanged, so the constructor has to sort them.
// Editor and Sheet hold the extensions that the duplicate cases collide with, and Calc is the row
// that goes without one.
const std::vector<ExternalApp> kStart = {
    {"Editor", "/usr/bin/editor", "txt"},
    {"Sheet", "/opt/sheet", "csv"},
    {"Calc", "/usr/bin/calc", ""},
};

// Selects the ExternalAppList method a table row calls. It is unscoped so that the rows can use
// the bare names.
enum Command { Add, UpdateName, UpdatePath, UpdateExtension, Delete };

// One call on a fresh copy of kStart and what must come of it: the returned outcome, the single
// message shown or none, and for a changed row its new content.
struct RuleCase {
    Command command;
    const char* name;
    const char* path;
    const char* extension;
    // Also decides the style expected of the message: a value other than 0 means a question, 0 a
    // plain notice. In the cases below 6 goes ahead and 7 declines.
    int answer; // for a question; 0 when none is expected
    ListOutcome outcome;
    const char* message; // nullptr: no message
    const char* title;
    // Read for an Add or update whose result is Changed. Such a case has to fill it in, because
    // its name is what the row is looked up by; the other cases leave it at the empty default.
    ExternalApp expectRow = {}; // a row that must be in the list afterwards (when name not empty)
};

constexpr int kInfo = 64; // information icon, OK button

// Runs the table below. The cases do not build on one another, since each gets its own list and
// its own message recorder, so they can be reordered or added to freely.
TEST(ExternalAppList, MaintenanceRules) {
    const auto R = ListOutcome::Refused;
    const auto S = ListOutcome::SaveOnly;
    const auto C = ListOutcome::Changed;
    const char* askExtension = "No File Extension has been entered.\r\n"
                               "This is appropriate if no files are associated with the "
                               "application.\r\nIs this the case?";
    // UpdateName finds its row by the path, while UpdatePath and UpdateExtension find theirs by
    // the name. The entries are trimmed first, so a path of three blanks counts as none and "
    // /x/new " is stored as "/x/new". UpdateExtension stores an unused path as well: Calc moves to
    // /usr/bin/calc2, and its empty extension raises no question, whereas UpdatePath refuses an
    // empty one.
    const RuleCase cases[] = {
        {Add, "", "/x", "doc", 0, R, "Please enter an Application Name.", "No Application Name"},
        {Add, "Editor", "/x", "doc", 0, R, "The Application is already in the list.", "No Action"},
        {Add, "New", "/x", "txt", 0, R, "The File Extension is already in the list", "No Action"},
        {Add, "New", "/x", "", 7, R, askExtension, "No File Extension"},
        // Two applications may both go without an extension.
        {Add, "New", "/x", "", 6, C, askExtension, "No File Extension", {"New", "/x", ""}},
        {Add, "New", "   ", "doc", 0, S, "There is no Application Path.", "No Action"},
        {Add, "  New ", " /x/new ", " doc ", 0, C, nullptr, "", {"New", "/x/new", "doc"}},

        {UpdateName, "Writer", "", "txt", 0, R, "Please enter an Application Path.",
         "No Application Name"},
        {UpdateName, "Writer", "/nope", "txt", 0, R,
         "There is no current Application Path for the application.", "No Action"},
        {UpdateName, "", "/usr/bin/editor", "txt", 0, R, "Please enter an Application Name.",
         "No Application Name"},
        {UpdateName, "Sheet", "/usr/bin/editor", "txt", 0, R,
         "The application is already in the list with a different Application Path.", "No Action"},
        {UpdateName, "Writer", "/usr/bin/editor", "csv", 0, R,
         "The File Extension for the application is already in the list for a different "
         "Application Path.",
         "No Action"},
        {UpdateName,
         "Writer",
         "/usr/bin/editor",
         "txt",
         0,
         C,
         nullptr,
         "",
         {"Writer", "/usr/bin/editor", "txt"}},

        {UpdatePath, "", "/new", "txt", 0, R, "Please enter an application name.",
         "No Application Name"},
        {UpdatePath, "Nope", "/new", "txt", 0, R,
         "There is currently no application associated with the Application Name.", "No Action"},
        {UpdatePath, "Editor", "", "txt", 0, R, "Please enter an Application Path.",
         "No Application Name"},
        // An update to the path it already has is refused.
        {UpdatePath, "Editor", "/usr/bin/editor", "txt", 0, R,
         "The Application Path is currently associated with another Application.", "No Action"},
        {UpdatePath, "Editor", "/new", "", 0, R, "Please enter a file extension.",
         "No File Extension"},
        {UpdatePath, "Editor", "/new", "csv", 0, R,
         "The File Extension is already in the list for another Application.", "No Action"},
        {UpdatePath, "Editor", " /new ", "txt", 0, C, nullptr, "", {"Editor", "/new", "txt"}},

        {UpdateExtension, "", "/x", "md", 0, R, "Please enter an application name.",
         "No Application Name"},
        {UpdateExtension, "Nope", "/x", "md", 0, R,
         "There is no Application in the list that matches the Application Name.", "No Action"},
        {UpdateExtension, "Editor", "", "md", 0, R, "Please enter an Application Path.",
         "No Application Name"},
        {UpdateExtension, "Editor", "/opt/sheet", "md", 0, R,
         "The Application Path is currently associated with another Application Name.",
         "No Action"},
        {UpdateExtension, "Editor", "/usr/bin/editor", "csv", 0, R,
         "The File Extension is already in use by another Application.", "No Action"},
        {UpdateExtension,
         "Editor",
         "/usr/bin/editor",
         "md",
         0,
         C,
         nullptr,
         "",
         {"Editor", "/usr/bin/editor", "md"}},
        {UpdateExtension,
         "Calc",
         "/usr/bin/calc2",
         "",
         0,
         C,
         nullptr,
         "",
         {"Calc", "/usr/bin/calc2", ""}},

        {Delete, "", "", "", 0, S, nullptr, ""}, // nothing selected: nothing asked
        {Delete, "Sheet", "", "", 7, S,
         "Are you sure you want to remove the selected application from the list?",
         "Remove Application"},
        {Delete, "Sheet", "", "", 6, C,
         "Are you sure you want to remove the selected application from the list?",
         "Remove Application"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RuleCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        RecordingUi ui;
        // The reply must be in place before the list method runs, because the question is asked
        // and answered inside that call.
        if (c.answer) {
            ui.answer(c.answer);
        }
        ExternalAppList list(kStart);
        const QString name = QString::fromUtf8(c.name);
        const QString path = QString::fromUtf8(c.path);
        const QString ext = QString::fromUtf8(c.extension);
        ListOutcome got = ListOutcome::Refused;
        switch (c.command) {
        case Add:
            got = list.Add(name, path, ext);
            break;
        case UpdateName:
            got = list.UpdateName(name, path, ext);
            break;
        case UpdatePath:
            got = list.UpdatePath(name, path, ext);
            break;
        case UpdateExtension:
            got = list.UpdateExtension(name, path, ext);
            break;
        case Delete:
            // Delete goes by the name alone; the path and extension of its cases are not used.
            got = list.Delete(name);
            break;
        }
        EXPECT_EQ(got, c.outcome);
        if (c.message) {
            // Guards the indexing of messages[0]. A failure here leaves the whole test, so the
            // cases after it do not run.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.message);
            EXPECT_EQ(ui.messages[0].title, c.title);
            // A question is expected with style 4 + 32 = 36, a notice with 64.
            EXPECT_EQ(ui.messages[0].style, c.answer ? 4 + 32 : kInfo);
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
        // Refused and SaveOnly both leave the rows untouched and differ only in the returned
        // value. The comparison is with a newly built list and not with kStart itself, whose order
        // differs from the sorted rows.
        if (got != ListOutcome::Changed) {
            EXPECT_EQ(list.rows(), ExternalAppList(kStart).rows());
        } else if (c.command == Delete) {
            // Sheet is the one successful removal in the table, so 3 rows become 2 and looking the
            // name up in column 1 gives 0, which means not found.
            EXPECT_EQ(list.rowCount(), 2);
            EXPECT_EQ(list.FindAppRow(QStringLiteral("Sheet"), 1), 0);
        } else {
            // An Add makes 3 + 1 = 4 rows; an update changes a row in place and keeps 3.
            EXPECT_EQ(list.rowCount(), c.command == Add ? 4 : 3);
            const int r = list.FindAppRow(c.expectRow.name, 1);
            // Rows count from 1 and 0 means not found, so this has to stop the test before row(r)
            // is called with 0.
            ASSERT_GT(r, 0);
            EXPECT_EQ(list.row(r), c.expectRow);
        }
        // The rows stay in name order, which is the window's list order.
        for (int r = 2; r <= list.rowCount(); ++r) {
            // Strictly less, so two names that differ only in case fail as well. After adding New
            // the order is Calc, Editor, New, Sheet.
            EXPECT_LT(list.row(r - 1).name.compare(list.row(r).name, Qt::CaseInsensitive), 0);
        }
    }
}

TEST(ExternalAppList, LookUpsSkipRowsWithoutAPath) {
    // The second argument of FindAppRow picks the column: 1 the name, 2 the path, 3 the extension.
    // Row B has a name and an extension but no path, so neither of them finds it, while "/c" in
    // column 2 gives row 3.
    ExternalAppList list({{"A", "/a", "x"}, {"B", "", "y"}, {"c", "/c", ""}});
    EXPECT_EQ(list.FindAppRow(QStringLiteral("B"), 1), 0);
    EXPECT_EQ(list.FindAppRow(QStringLiteral("y"), 3), 0);
    EXPECT_EQ(list.FindAppRow(QStringLiteral("/c"), 2), 3);
    EXPECT_EQ(list.FindAppRow(QStringLiteral("a"), 1), 0); // case-sensitive
    EXPECT_EQ(list.GetAppExtension(QStringLiteral("A")), QStringLiteral("x"));
    // Qt compares a null and an empty string as equal, so this accepts either for an unknown name.
    EXPECT_EQ(list.GetAppExtension(QStringLiteral("Z")), QString());
}

TEST(ExternalAppList, FileKeepsEveryTextAndIsReplacedWhole) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Include/Selected Apps.ss3"));
    // The tab and the backslash are characters the file format itself uses, and the Cyrillic and
    // accented names need an encoding beyond ASCII. All of them must come back unchanged.
    const ExternalAppList list({{"Tab\tName", "/opt/a\\b/prog", "txt"},
                                {QString::fromUtf8("Программа"), "/opt/p", ""},
                                {QString::fromUtf8("Café"), "/opt/c", "doc"}});
    ASSERT_TRUE(list.save(file)); // creates the Include folder
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Fields are separated by tabs and rows end in CR LF. A tab inside a text is therefore written
    // as a backslash and a t, or it would split the field, and a backslash is doubled so that a\b
    // is not taken for an escape when read back.
    EXPECT_TRUE(bytes.contains("Tab\\tName\t/opt/a\\\\b/prog\ttxt\r\n"));
    ExternalAppList back;
    back.load(file);
    EXPECT_EQ(back.rows(), list.rows());

    // A Windows-1252 file with LF line ends reads too.
    const QString ansi = dir.filePath(QStringLiteral("ansi.ss3"));
    QFile f(ansi);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte E9 followed by a tab is not valid UTF-8, so the reader has to fall back to
    // Windows-1252 to get the é. The second line has two fields only, and its extension reads as
    // empty.
    f.write("Caf\xE9\t/opt/c\tdoc\nEditor\t/usr/bin/ed\n");
    // Closing writes out the buffered bytes; the load below opens the file on its own and would
    // otherwise miss them.
    f.close();
    back.load(ansi);
    // The list held three rows from the load before, so a count of 2 also shows that load replaces
    // the rows instead of adding to them.
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.row(1), (ExternalApp{QString::fromUtf8("Café"), "/opt/c", "doc"}));
    EXPECT_EQ(back.row(2), (ExternalApp{"Editor", "/usr/bin/ed", ""}));

    // A missing file empties the list; the two rows just read do not stay.
    back.load(dir.filePath(QStringLiteral("missing.ss3")));
    EXPECT_EQ(back.rowCount(), 0);

    // A file that cannot be written leaves the previous one as it was.
    QFile::setPermissions(dir.filePath(QStringLiteral("Include")),
                          QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(dir.filePath(QStringLiteral("Include"))).isWritable()) { // not as root
        // Tries to replace the three saved rows with an empty list. Since back is empty at this
        // point, the rows compared below can only come from reading the file again.
        EXPECT_FALSE(ExternalAppList().save(file));
        back.load(file);
        EXPECT_EQ(back.rows(), list.rows());
    }
    // Write permission has to return before the test ends, or the temporary folder could not
    // remove what is inside Include.
    QFile::setPermissions(dir.filePath(QStringLiteral("Include")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // ansi.ss3 is a regular file, so no folder can be made at that path. Unlike the permission
    // check, this failure also occurs for root.
    EXPECT_FALSE(ExternalAppList().save(dir.filePath(QStringLiteral("ansi.ss3/x"))));
}

TEST(ExternalAppList, FileLivesInTheHomeFoldersIncludeFolder) {
    // The home folder is state shared by the whole program, so it is put back at the end for the
    // tests that follow. EXPECT_EQ carries on after a mismatch, so the restoring line is still
    // reached.
    const std::string saved = state().HomeDirectory;
    state().HomeDirectory = "/data/veltrax/";
    EXPECT_EQ(ExternalAppListPath(), QStringLiteral("/data/veltrax/Include/Selected Apps.ss3"));
    state().HomeDirectory = saved;
}

// Creates the parent folders and replaces any earlier content. The ASSERT needs a function
// returning void and leaves this helper only, so the calling test carries on after a failed open.
void writeFile(const QString& path, const QByteArray& text, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (executable) {
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
}

TEST(ProgramLookup, TheDesktopsApplicationForADocument) {
    test::TempEnvironment env;
    // The blank in the program's name is why Exec quotes the path below. The lookup has to take
    // off the quotes and drop "--new %F" to arrive at this exact path.
    const QString editor = env.root() + QStringLiteral("/bin/fake edit");
    writeFile(editor, "#!/bin/sh\n", true);
    // The action group comes first and has an Exec of its own, so a reader that took the first
    // Exec line would return /bin/false. Only the one under [Desktop Entry] counts.
    writeFile(env.dataDir() + QStringLiteral("/applications/veltrax-test-edit.desktop"),
              "[Desktop Action New]\nExec=/bin/false\n\n[Desktop Entry]\nType=Application\n"
              "Name=Fake Edit\nExec=\"" +
                  editor.toUtf8() + "\" --new %F\nMimeType=text/plain;\n");
    // Links the type to the entry: my notes.txt is text/plain, which names
    // veltrax-test-edit.desktop, whose Exec gives the editor.
    writeFile(env.configDir() + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\ntext/plain=veltrax-test-edit.desktop\n");

    const QString notes = env.root() + QStringLiteral("/docs/my notes.txt");
    writeFile(notes, "plain words\n");
    EXPECT_EQ(FindProgramForFile(notes), editor);

    // A program stands for itself; a data file marked executable does not.
    EXPECT_EQ(FindProgramForFile(editor), editor);
    const QString marked = env.root() + QStringLiteral("/docs/marked.txt");
    // Has the same execute permission as the editor but plain text as content, so the permission
    // alone must not make it a program; it resolves through text/plain like the notes.
    writeFile(marked, "plain words\n", true);
    EXPECT_EQ(FindProgramForFile(marked), editor);

    // The .txt ending would be enough to name a type, but a document that does not exist gives an
    // empty result.
    EXPECT_EQ(FindProgramForFile(env.root() + QStringLiteral("/docs/missing.txt")), QString());
    EXPECT_EQ(FindProgramForFile(QString()), QString());
}

TEST(ProgramLookup, FirstProgramFoundAlongThePath) {
    QTemporaryDir dir;
    // PATH belongs to the whole process, so its bytes are kept and put back at the end for later
    // tests.
    const QByteArray savedPath = qgetenv("PATH");
    for (const char* name : {"kcalc", "xcalc"}) {
        writeFile(dir.filePath(QLatin1String(name)), "#!/bin/sh\n", true);
    }
    writeFile(dir.filePath(QStringLiteral("gnome-calculator")),
              "not a program\n"); // not executable
    // Replaces PATH instead of extending it, so that calculators installed on the machine cannot
    // be found.
    qputenv("PATH", dir.path().toUtf8());
    const QStringList calculators = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk",
                                     "xcalc"};
    // The order of the names decides: gnome-calculator is there but not executable and is passed
    // over, kcalc is the next match, and xcalc, though present, comes later.
    EXPECT_EQ(FindFirstProgram(calculators), dir.filePath(QStringLiteral("kcalc")));
    EXPECT_EQ(FindFirstProgram({"galculator"}), QString());
    qputenv("PATH", savedPath);
}

} // namespace
} // namespace vx
