// Saves through symbolic links: the file at the end of a chain of links is the one replaced
// and every link stays as it was; a chain that loops or ends where no file is is refused with
// its reason and nothing is written anywhere.
#include "engine/AnalysisState.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "files/core/TextFile.h"

#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace vx {
namespace {

using test::fileBytes;
using test::putBytes;

// A link at `at` holding exactly `target` (relative targets are kept relative).
void makeLink(const QString& at, const QByteArray& target) {
    QDir().mkpath(QFileInfo(at).absolutePath());
    ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(at).constData()), 0)
        << at.toStdString();
}

QByteArray linkText(const QString& at) {
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(at).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, qsizetype(n));
}

// Every entry of a folder, hidden ones too, so that a temporary file left behind shows.
QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

class LinkSaveTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // The folder of the files, emptied.
    QString folder() const { return env.root() + QStringLiteral("/links"); }
    void fresh() const {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
    QString at(const char* name) const { return folder() + QLatin1Char('/') + name; }

    test::TempEnvironment env;
    test::RecordingUi ui;
};

TEST_F(LinkSaveTest, AChainOfLinksIsFollowedToTheFileItEndsAt) {
    struct Link {
        const char* at;
        const char* target; // relative ones from the link's own folder
    };
    struct Case {
        const char* what;
        std::vector<Link> links; // the first is the name saved to
        const char* real;
    };
    const std::string root = folder().toStdString();
    const std::string absReal = root + "/a/real.qvz";
    const std::string absLink2 = root + "/a/link2.qvz";
    const Case cases[] = {
        {"two absolute links",
         {{"a/link1.qvz", absLink2.c_str()}, {"a/link2.qvz", absReal.c_str()}},
         "a/real.qvz"},
        {"relative links across folders",
         {{"b/link1.qvz", "../c/link2.qvz"}, {"c/link2.qvz", "../a/real.qvz"}},
         "a/real.qvz"},
        {"one link", {{"d/link1.qvz", "real.qvz"}}, "d/real.qvz"},
    };
    for (const Case& c : cases) {
        fresh();
        putBytes(at(c.real), "old\r\n");
        for (const Link& l : c.links) {
            makeLink(at(l.at), l.target);
        }
        QString error;
        ASSERT_TRUE(WriteTextLines(at(c.links[0].at), {QStringLiteral("new")}, &error))
            << c.what << ": " << error.toStdString();
        EXPECT_EQ(fileBytes(at(c.real)), QByteArray("new\r\n")) << c.what;
        for (const Link& l : c.links) {
            EXPECT_TRUE(QFileInfo(at(l.at)).isSymLink()) << c.what << ": " << l.at;
            EXPECT_EQ(linkText(at(l.at)), QByteArray(l.target)) << c.what << ": " << l.at;
        }
        // No temporary file is left in any of the folders.
        for (const char* folder : {"a", "b", "c", "d"}) {
            for (const QString& name : entries(at(folder))) {
                EXPECT_FALSE(name.startsWith(QLatin1String(".vx."))) << c.what << ": " << folder;
            }
        }
    }
}

TEST_F(LinkSaveTest, SavingAnAnalysisOpenedThroughTwoLinksReplacesTheRealFile) {
    putBytes(at("real.qvz"), "old\r\n");
    makeLink(at("link2.qvz"), "real.qvz");
    makeLink(at("link1.qvz"), "link2.qvz");
    AnalysisState& s = state();
    s = AnalysisState{};
    NewAnalysis(s);
    s.AnalysisFileName = at("link1.qvz").toStdString();
    s.SUMode = 12.5;
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(fileBytes(at("real.qvz")).startsWith("\"KTZDRF\",1.512\r\n"));
    EXPECT_EQ(linkText(at("link1.qvz")), QByteArray("link2.qvz"));
    EXPECT_EQ(linkText(at("link2.qvz")), QByteArray("real.qvz"));
    EXPECT_EQ(entries(folder()),
              (QStringList{QStringLiteral("link1.qvz"), QStringLiteral("link2.qvz"),
                           QStringLiteral("real.qvz")}));
    s = AnalysisState{};
}

TEST_F(LinkSaveTest, ALoopOrADanglingChainIsRefusedAndNothingIsWritten) {
    const std::string root = folder().toStdString();
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // the first is saved to
        std::string reason;
    };
    const Case cases[] = {
        {"a link to itself",
         {{"self.qvz", "self.qvz"}},
         "The links lead round in a loop and reach no file."},
        {"two links in a loop",
         {{"one.qvz", "two.qvz"}, {"two.qvz", "one.qvz"}},
         "The links lead round in a loop and reach no file."},
        {"a chain ending where no file is",
         {{"first.qvz", "second.qvz"}, {"second.qvz", "gone.qvz"}},
         "The link leads to " + root + "/gone.qvz, where there is no file."},
    };
    for (const Case& c : cases) {
        fresh();
        for (const auto& [name, target] : c.links) {
            makeLink(at(name), target);
        }
        const QStringList before = entries(folder());
        QString error;
        EXPECT_FALSE(WriteTextLines(at(c.links[0].first), {QStringLiteral("new")}, &error))
            << c.what;
        EXPECT_EQ(error.toStdString(), c.reason) << c.what;
        EXPECT_EQ(entries(folder()), before) << c.what << ": nothing created";
        for (const auto& [name, target] : c.links) {
            EXPECT_EQ(linkText(at(name)), QByteArray(target)) << c.what << ": " << name;
        }
    }

    // The analysis save names the reason under its message and keeps the change.
    AnalysisState& s = state();
    s = AnalysisState{};
    NewAnalysis(s);
    s.AnalysisFileName = at("one.qvz").toStdString();
    fresh();
    makeLink(at("one.qvz"), "two.qvz");
    makeLink(at("two.qvz"), "one.qvz");
    s.DataChanged = true;
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error Writing Analysis Data\r\nThe links lead round in a loop "
                                   "and reach no file.");
    EXPECT_EQ(ui.messages[0].title, s.AnalysisFileName);
    EXPECT_TRUE(s.DataChanged);
    EXPECT_EQ(entries(folder()),
              (QStringList{QStringLiteral("one.qvz"), QStringLiteral("two.qvz")}));
    s = AnalysisState{};
}

} // namespace
} // namespace vx
