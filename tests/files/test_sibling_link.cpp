// The link with the sibling program over a fake transport: which addresses a pull tries and in
// what order, the acknowledgement, "Link Failed", the push answer, the link window's checks on
// what is poked into it, a push whose VXTemp cannot be written, and the Import, Link and Locate
// commands.
#include "files/core/LinkTransport.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"
#include "files/core/VxTempFile.h"

#include "DiskRoom.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace vx {
namespace {

using test::DiskRoom;

// Programs that answer at some link addresses; every link operation is logged.
class FakeTransport final : public LinkTransport {
public:
    // Constructing the fake routes the program's link calls to it. The transport that was set
    // before is kept so that the destructor can put it back.
    FakeTransport() { previous_ = setLinkTransport(this); }
    ~FakeTransport() override { setLinkTransport(previous_); }

    // An address missing here makes initiate() return null with NoApplication, which is how a test
    // plays a sibling that is not running.
    std::set<std::string> running;                 // addresses that answer
    // A status other than Ok is returned before onPoke runs, so a refused poke has no effect
    // beyond its line in the log.
    std::map<std::string, LinkStatus> pokeResults; // per address; Ok when not listed
    std::vector<std::string> log; // "initiate <address>", "poke <address> <item> <text>"
    // Run for each poke that the address takes, before the poke returns.
    std::function<void(const std::string& address, const std::string& item,
                       const std::string& text)>
        onPoke;

    std::unique_ptr<LinkConversation> initiate(const std::string& address,
                                               LinkStatus& status) override {
        // Logged before the check on running, so attempts at addresses where nothing answers show
        // up too. The tests on the order of addresses depend on this.
        log.push_back("initiate " + address);
        if (!running.count(address)) {
            status = LinkStatus::NoApplication;
            return nullptr;
        }
        status = LinkStatus::Ok;
        return std::make_unique<Conversation>(*this, address);
    }

    // Picks the addresses out of the log in the order they were tried. The prefix "initiate " is 9
    // characters long, so "initiate X" gives "X", and poke lines are skipped.
    std::vector<std::string> initiated() const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            if (l.rfind("initiate ", 0) == 0) {
                out.push_back(l.substr(9));
            }
        }
        return out;
    }

private:
    class Conversation final : public LinkConversation {
    public:
        // The conversation refers to the fake's own log and settings, so it must not outlive the
        // fake.
        Conversation(FakeTransport& t, std::string address) : t_(t), address_(std::move(address)) {}
        LinkStatus poke(const std::string& item, const std::string& text) override {
            t_.log.push_back("poke " + address_ + " " + item + " " + text);
            const auto it = t_.pokeResults.find(address_);
            if (it != t_.pokeResults.end() && it->second != LinkStatus::Ok) {
                return it->second;
            }
            // The callback runs inside the poke. An acknowledgement sent from it therefore reaches
            // the link window while the pull that poked is still under way, and no thread or event
            // loop is needed.
            if (t_.onPoke) {
                t_.onPoke(address_, item, text);
            }
            return LinkStatus::Ok;
        }

    private:
        FakeTransport& t_;
        std::string address_;
    };
    // Filled by the constructor; it is what the destructor hands back to setLinkTransport.
    LinkTransport* previous_ = nullptr;
};

const std::string K2 = kKestrium2LinkAddress;
const std::string K3 = kKestrium3LinkAddress;

class SiblingLinkTest : public ::testing::Test {
protected:
    // The analysis state, the link form and the hooks are shared by the whole process, so they are
    // set up anew for each test. Both home folders are really created, because the link window
    // refuses an acknowledgement that names a missing folder and VXTemp is written to the Veltrax
    // home.
    void SetUp() override {
        state() = AnalysisState{};
        s().HomeDirectory = (env.root() + QStringLiteral("/veltrax")).toStdString();
        kestriumHome = (env.root() + QStringLiteral("/kestrium")).toStdString();
        QDir().mkpath(QString::fromStdString(s().HomeDirectory));
        QDir().mkpath(QString::fromStdString(kestriumHome));
        DDE_FormInstance().Form_Load();
        siblingLinkHooks() = SiblingLinkHooks{};
        // The hook captures this fixture, so TearDown has to drop it before the fixture is
        // destroyed.
        siblingLinkHooks().RefreshMainScreen = [this] { ++refreshes; };
    }
    void TearDown() override { siblingLinkHooks() = SiblingLinkHooks{}; }

    static AnalysisState& s() { return state(); }

    // The sibling as it should behave: on a non-empty request it writes JZQTEMP and pokes its
    // home folder back (acknowledging only from the given request on, counted from 1).
    void behaveAsKestrium(int acknowledgeFromRequest = 1) {
        // Stands in for the sibling's side of a pull and needs the fake's poke to succeed: an
        // address listed in pokeResults with a failure never gets here.
        fake.onPoke = [this, acknowledgeFromRequest](const std::string&, const std::string& item,
                                                     const std::string& text) {
            // A first pull pokes an empty text before the home folder. Skipping the empty one
            // keeps the count in requests equal to the number of real requests.
            if (item != kItemReceiveRequest || text.empty()) {
                return;
            }
            ++requests;
            // The data file is written before the acknowledgement, since the acknowledgement is
            // what lets the pull go on to import it.
            WriteRecordLines(QString::fromStdString(kestriumHome + "/JZQTEMP"),
                             test::KestriumExchangeLines(test::KestriumData()));
            // With acknowledgeFromRequest = 2, request 1 still writes JZQTEMP but pokes nothing
            // back, and request 2 does both.
            if (requests >= acknowledgeFromRequest) {
                DDE_FormInstance().Poke(kItemRequestAcknowledged, kestriumHome);
            }
        };
    }

    // Declared first because SetUp builds both home folders under its root, and members are
    // destroyed in reverse order, so the folders outlast the fake and the recording user
    // interface.
    test::TempEnvironment env;
    test::RecordingUi ui;
    FakeTransport fake;
    std::string kestriumHome;
    int requests = 0;
    int refreshes = 0;
};

std::string linkFailedText() {
    return "For the link to be successful, both Veltrax and\r\nKestrium need to be running on "
           "the same computer.";
}

// Follows a whole pull: K2 takes the request, the sibling writes its file and acknowledges within
// that poke, and the import then asks its question. K3 is running as well but must not be
// contacted.
TEST_F(SiblingLinkTest, PullAsksVersion2FirstAndImportsOnTheAcknowledgement) {
    fake.running = {K2, K3};
    behaveAsKestrium();
    ui.answer(msg::No); // "Uncertainty Data Link": nothing is imported
    RequestSiblingData(s());
    // The first poke carries an empty text, so its log line ends in the space after the item name.
    // The trailing space in the expected string is intended.
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "initiate " + K2, "poke " + K2 + " txt_ReceiveRequest ",
                            "poke " + K2 + " txt_ReceiveRequest " + s().HomeDirectory}));
    EXPECT_EQ(s().KestriumHomeDirectory, kestriumHome);
    ASSERT_EQ(ui.titles(), std::vector<std::string>{"Uncertainty Data Link"});
    EXPECT_EQ(DDE_FormInstance().txt_SendRequest, s().HomeDirectory);
    EXPECT_EQ(DDE_FormInstance().txt_RequestAcknowledged, ""); // cleared after the import
    EXPECT_TRUE(s().OperationFailed);                          // the user declined
    // Declining the import leaves the sibling's file in place.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(kestriumHome + "/JZQTEMP")));
}

TEST_F(SiblingLinkTest, OnlyVersion3RunningGetsThroughWithoutMessage) {
    fake.running = {K3};
    behaveAsKestrium();
    ui.answer(msg::No);
    RequestSiblingData(s());
    // K2 is tried first even though nothing answers there, and that failure must not show a
    // message once K3 has taken the request.
    EXPECT_EQ(fake.initiated(), (std::vector<std::string>{K2, K3}));
    EXPECT_EQ(ui.titles(), std::vector<std::string>{"Uncertainty Data Link"});
    EXPECT_EQ(s().KestriumHomeDirectory, kestriumHome);
}

TEST_F(SiblingLinkTest, RefusedPokeAtVersion2TriesVersion3) {
    fake.running = {K2, K3};
    // K2 accepts the conversation but refuses the poke, so onPoke does not run for it. The
    // acknowledged folder checked below can only have come through K3.
    fake.pokeResults[K2] = LinkStatus::Failed;
    behaveAsKestrium();
    ui.answer(msg::No);
    RequestSiblingData(s());
    EXPECT_EQ(fake.initiated(), (std::vector<std::string>{K2, K3}));
    EXPECT_EQ(s().KestriumHomeDirectory, kestriumHome);
}

TEST_F(SiblingLinkTest, NoSiblingRunningShowsLinkFailedExceptAtStartUp) {
    // A known folder has to survive a pull that reached nobody; compare the pull that is taken but
    // never acknowledged, which clears it.
    s().KestriumHomeDirectory = "/known/earlier";
    RequestSiblingData(s());
    EXPECT_EQ(fake.initiated(), (std::vector<std::string>{K2, K3}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, linkFailedText());
    EXPECT_EQ(ui.messages[0].title, "Link Failed");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    EXPECT_EQ(s().KestriumHomeDirectory, "/known/earlier");

    ui.messages.clear();
    // The same failure again, this time with StartupPending set: the message is suppressed.
    s().StartupPending = true;
    RequestSiblingData(s());
    EXPECT_TRUE(ui.messages.empty());
}

// A copy of the program whose link window cannot be served (here a runtime folder whose path
// leaves no room for a socket's name) cannot take the sibling's answer: a pull says so and asks
// the sibling nothing (at start-up it says nothing).
TEST_F(SiblingLinkTest, ACopyThatCannotServeItsLinkWindowSaysSoAndAsksNothing) {
    // A Unix socket's path has to fit in 108 bytes on Linux, so a folder name of 120 characters is
    // too long by itself, whatever the temporary root is.
    const QString runtime = env.root() + QStringLiteral("/") + QString(120, QLatin1Char('r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Access for the owner alone is what a runtime folder is expected to have, so the length of
    // the path remains the reason for the failure.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    EXPECT_FALSE(LoadLinkWindow());
    fake.running = {K2, K3};
    behaveAsKestrium();
    EXPECT_FALSE(RequestSiblingData(s()));
    // Both siblings are running and would answer, so an empty log shows that the pull stopped
    // before its first initiate.
    EXPECT_TRUE(fake.log.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Veltrax could not open its link window, so Kestrium's "
                                   "answer\r\ncannot reach this copy of Veltrax.");
    EXPECT_EQ(ui.messages[0].title, "Link Failed");
    s().StartupPending = true;
    EXPECT_FALSE(RequestSiblingData(s()));
    // Still the one message from the first pull; the pull at start-up added none.
    EXPECT_EQ(ui.messages.size(), 1u);
    UnloadLinkWindow();
}

// Differs from the case where no sibling runs: here both addresses open a conversation and then
// refuse the poke. That gives no "Link Failed", and the known folder is kept.
TEST_F(SiblingLinkTest, FailedPokeWithASiblingRunningIsSilent) {
    fake.running = {K2, K3};
    fake.pokeResults[K2] = LinkStatus::Failed;
    fake.pokeResults[K3] = LinkStatus::Failed;
    s().KestriumHomeDirectory = "/known/earlier";
    RequestSiblingData(s());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s().KestriumHomeDirectory, "/known/earlier");
}

TEST_F(SiblingLinkTest, EmptyAcknowledgementIsAskedForOnceMore) {
    fake.running = {K2};
    // Request 1 is taken without an acknowledgement, so the pull opens a second conversation.
    // Request 2 brings the count to 2 and is acknowledged.
    behaveAsKestrium(/*acknowledgeFromRequest=*/2);
    ui.answer(msg::No);
    RequestSiblingData(s());
    // The second request pokes the home folder alone.
    EXPECT_EQ(fake.log,
              (std::vector<std::string>{
                  "initiate " + K2, "poke " + K2 + " txt_ReceiveRequest ",
                  "poke " + K2 + " txt_ReceiveRequest " + s().HomeDirectory, "initiate " + K2,
                  "poke " + K2 + " txt_ReceiveRequest " + s().HomeDirectory}));
    EXPECT_EQ(s().KestriumHomeDirectory, kestriumHome);
    EXPECT_EQ(ui.titles(), std::vector<std::string>{"Uncertainty Data Link"});
    EXPECT_EQ(DDE_FormInstance().txt_RequestAcknowledged, ""); // used up on this path too
}

// A sibling that acknowledges a repeated request once more after the import: that late
// acknowledgement does not stand for the next pull, which the sibling leaves unanswered.
TEST_F(SiblingLinkTest, ALateAcknowledgementNeverStandsForTheNextPull) {
    fake.running = {K2};
    behaveAsKestrium(/*acknowledgeFromRequest=*/2);
    ui.answer(msg::No);
    RequestSiblingData(s());
    ASSERT_EQ(ui.titles(), std::vector<std::string>{"Uncertainty Data Link"});
    // Arrives after the import has emptied the box, so the link window takes it and it lies there
    // when the next pull begins.
    EXPECT_TRUE(DDE_FormInstance().Poke(kItemRequestAcknowledged, kestriumHome));

    // Without a callback the fake still returns Ok for the poke, so the request counts as
    // delivered and merely stays unanswered.
    fake.onPoke = nullptr; // the next request is taken and never acknowledged
    ui.messages.clear();
    RequestSiblingData(s());
    // Had the leftover acknowledgement been used, this would be kestriumHome and the import would
    // have asked its question again.
    EXPECT_EQ(s().KestriumHomeDirectory, "");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(DDE_FormInstance().txt_RequestAcknowledged, "");
}

TEST_F(SiblingLinkTest, NoAcknowledgementAtAllForgetsTheSiblingFolder) {
    fake.running = {K2};
    s().KestriumHomeDirectory = "/known/earlier";
    RequestSiblingData(s());
    // The request was delivered but not answered, even when repeated, so the earlier folder is
    // dropped rather than kept as it is when no poke gets through.
    EXPECT_EQ(s().KestriumHomeDirectory, "");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.yields, 2);
}

TEST_F(SiblingLinkTest, PushesAreAnsweredEachTime) {
    fake.running = {K2};
    // The second round pokes exactly the same text. It must be answered like the first, so the
    // answer may not depend on the text having changed; the request box is emptied after each
    // push.
    for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(DDE_FormInstance().Poke(kItemReceiveRequest, kestriumHome)); // same text twice
        EXPECT_EQ(DDE_FormInstance().txt_ReceiveRequest, "");
    }
    const std::string ack = "poke " + K2 + " txt_RequestAcknowledged " + s().HomeDirectory;
    // Each answer opens its own conversation; none is kept from one push to the next.
    EXPECT_EQ(fake.log, (std::vector<std::string>{"initiate " + K2, ack, "initiate " + K2, ack}));
    EXPECT_EQ(DDE_FormInstance().txt_Response, s().HomeDirectory);
    const auto lines = ReadTextLines(QString::fromStdString(s().HomeDirectory + "/VXTemp"));
    ASSERT_TRUE(lines.has_value());
    // value(0) gives an empty string when the list is empty, so an empty VXTemp fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(lines->value(0), QStringLiteral("#TRUE#,1.512"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SiblingLinkTest, PushAnswerFallsBackToVersion3AndFailsSilently) {
    fake.running = {K3};
    // The text of a push need not name a folder, unlike that of an acknowledgement: any non-empty
    // text asks for the data.
    DDE_FormInstance().Poke(kItemReceiveRequest, "anything");
    EXPECT_EQ(fake.initiated(), (std::vector<std::string>{K2, K3}));

    fake.running.clear();
    // Removed so that the check for the file below proves that this push wrote it, not the one
    // before. VXTemp is written even when no sibling can then be told about it.
    QFile::remove(QString::fromStdString(s().HomeDirectory + "/VXTemp"));
    DDE_FormInstance().Poke(kItemReceiveRequest, "again");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(s().HomeDirectory + "/VXTemp")));
    // Clearing the request box answers nothing.
    fake.log.clear();
    DDE_FormInstance().setReceiveRequest("");
    EXPECT_TRUE(fake.log.empty());
}

TEST_F(SiblingLinkTest, PushWhoseVXTempCannotBeWrittenIsNotAcknowledged) {
    fake.running = {K2, K3};
    const QString home = QString::fromStdString(s().HomeDirectory);
    const std::string older = "#TRUE#,1.512\r\n\"another analysis\"\r\n";
    struct Case {
        const char* what;
        std::string home;
        std::string reason;
    };
    // The reasons as the system words them; "Write failed" and "Cannot create a file in the
    // folder" are the steps of the safe write that failed.
    const Case cases[] = {
        {"disk full", s().HomeDirectory, "Write failed: " + std::string(std::strerror(EFBIG))},
        {"no home folder", s().HomeDirectory + "/gone",
         "Cannot create a file in the folder: " + std::string(std::strerror(ENOENT))},
    };
    for (const auto& c : cases) {
        // VXTemp holds an earlier analysis, as it does after an exit.
        ASSERT_TRUE(
            WriteFileBytes(home + QStringLiteral("/VXTemp"), QByteArray::fromStdString(older)));
        // Changed only after the older file has been put in the real home folder. The end of the
        // loop sets it back, so that the next case and the final request start from that folder.
        s().HomeDirectory = c.home;
        test::RecordingUi local;
        fake.log.clear();
        DDE_FormInstance().txt_Response.clear();
        bool taken = false;
        {
            // The limit holds for this inner block alone. The result is carried out in taken and
            // checked afterwards, so the test's own output is not written under the limit.
            DiskRoom room(std::string(c.what) == "disk full" ? 16 : RLIM_INFINITY);
            ASSERT_TRUE(room.ok());
            taken = DDE_FormInstance().Poke(kItemReceiveRequest, kestriumHome); // checked below
        }
        // Poke reports that the link window took the request, not that it was answered, so it is
        // true even though writing the data failed.
        EXPECT_TRUE(taken) << c.what;
        EXPECT_TRUE(fake.log.empty()) << c.what; // nothing poked back: no "ready"
        EXPECT_EQ(DDE_FormInstance().txt_Response, "") << c.what;
        EXPECT_EQ(DDE_FormInstance().txt_ReceiveRequest, "") << c.what;
        ASSERT_EQ(local.messages.size(), 1u) << c.what;
        EXPECT_EQ(local.messages[0].text, "Error Writing Data for Kestrium\r\n" + c.reason);
        EXPECT_EQ(local.messages[0].title, "VXTemp");
        EXPECT_EQ(local.messages[0].style, msg::Exclamation);
        // No VXTemp (the earlier analysis is gone) that a later request could take for this
        // one, and no temporary file.
        const QString folder = QString::fromStdString(c.home);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/VXTemp"))) << c.what;
        // Hidden files are listed too, so that a temporary file with a leading dot would be
        // noticed. For the folder that does not exist the list is simply empty.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << c.what;
        s().HomeDirectory = home.toStdString();
    }
    // With room again the next request is answered.
    test::RecordingUi local;
    EXPECT_TRUE(DDE_FormInstance().Poke(kItemReceiveRequest, kestriumHome));
    EXPECT_TRUE(local.messages.empty());
    EXPECT_EQ(fake.log, (std::vector<std::string>{"initiate " + K2,
                                                  "poke " + K2 + " txt_RequestAcknowledged " +
                                                      s().HomeDirectory}));
    const auto lines = ReadTextLines(home + QStringLiteral("/VXTemp"));
    ASSERT_TRUE(lines.has_value());
    // Comparing the line count with freshly built lines shows that the file is complete, not cut
    // short as under the limit.
    EXPECT_EQ(lines->size(), qsizetype(VxTempLines(s()).size()));
}

TEST_F(SiblingLinkTest, LinkWindowTakesOnlyAnExistingAbsoluteFolderAsAcknowledgement) {
    DDE_Form& form = DDE_FormInstance();
    const std::string file = kestriumHome + "/plain.txt";
    WriteTextLines(QString::fromStdString(file), {QStringLiteral("x")});
    // One value for each way to fail: a relative path, a drive path that is not absolute on this
    // system, a folder that does not exist, and a path that exists but is a plain file.
    for (const std::string& refused :
         {std::string("relative/folder"), std::string("C:\\Kestrium\\"), kestriumHome + "/missing",
          file}) {
        EXPECT_FALSE(form.Poke(kItemRequestAcknowledged, refused)) << refused;
        EXPECT_EQ(form.txt_RequestAcknowledged, "");
    }
    // The form has a box of this name, but it is not one that can be poked from outside; an empty
    // item name is refused as well.
    EXPECT_FALSE(form.Poke("txt_SendRequest", kestriumHome));
    EXPECT_FALSE(form.Poke("", kestriumHome));
    // The folder is stored as it was sent, with its trailing slash.
    EXPECT_TRUE(form.Poke(kItemRequestAcknowledged, kestriumHome + "/"));
    EXPECT_EQ(form.txt_RequestAcknowledged, kestriumHome + "/");
    // Empty text is exempt from the folder check.
    EXPECT_TRUE(form.Poke(kItemRequestAcknowledged, ""));
}

TEST_F(SiblingLinkTest, LocateKestrium) {
    struct Case {
        // No value stands for a cancelled dialog, which is neither accepted nor reported.
        std::optional<std::string> choice;
        bool accepted;
        std::string message;
        std::string folder;
    };
    // The choice is judged by its file name, without regard to case or to the .EXE ending, and the
    // folder is what precedes that name: "/opt/kestrium/KESTRIUM.EXE" gives "/opt/kestrium". A
    // refused choice leaves "/before" untouched.
    const Case cases[] = {
        {"/opt/k1/KESTR1.EXE", false, "Please locate Version 2 or 3 of Kestrium", "/before"},
        {"/opt/k1/kestr1", false, "Please locate Version 2 or 3 of Kestrium", "/before"},
        {"/opt/kestrium/KESTRIUM.EXE", true, "", "/opt/kestrium"},
        {"/usr/local/bin/kestrium", true, "", "/usr/local/bin"},
        {"/usr/bin/notepad", false, "The application you located is not Kestrium", "/before"},
        {std::nullopt, false, "", "/before"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so the counts of dialogs and messages start from zero.
        test::RecordingUi local;
        s().KestriumHomeDirectory = "/before";
        local.chooseFile(c.choice);
        EXPECT_EQ(LocateSiblingProgram(s()), c.accepted) << c.choice.value_or("cancel");
        EXPECT_EQ(s().KestriumHomeDirectory, c.folder);
        ASSERT_EQ(local.fileDialogs.size(), 1u);
        EXPECT_EQ(local.fileDialogs[0].title, "Locate Kestrium");
        if (c.message.empty()) {
            EXPECT_TRUE(local.messages.empty());
        } else {
            ASSERT_EQ(local.messages.size(), 1u);
            EXPECT_EQ(local.messages[0].text, c.message);
            EXPECT_EQ(local.messages[0].title, "File Not Found");
            EXPECT_EQ(local.messages[0].style, msg::Information);
        }
    }
}

TEST_F(SiblingLinkTest, ImportWithoutSiblingFallsBackToAKestriumFile) {
    // The import tries the link first. When that fails and no sibling folder is known, it asks for
    // a file, takes the folder from its path and opens the file. The space in the name checks that
    // the path is passed on whole.
    ui.chooseFile(std::string("/data/runs/cal 12.jzq"));
    ImportKestriumData(s());
    EXPECT_EQ(ui.titles(), std::vector<std::string>{"Link Failed"});
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].title, "Open Kestrium File");
    EXPECT_EQ(ui.fileDialogs[0].filter, "Kestrium Files (*.jzq)|*.jzq");
    EXPECT_EQ(s().KestriumHomeDirectory, "/data/runs");
    // The file goes to the desktop's program for its type, never run itself.
    EXPECT_TRUE(ui.programsStarted.empty());
    ASSERT_EQ(ui.documentsOpened.size(), 1u);
    EXPECT_EQ(ui.documentsOpened[0].path, "/data/runs/cal 12.jzq");
    EXPECT_EQ(ui.documentsOpened[0].workingFolder, "/data/runs");
    EXPECT_EQ(refreshes, 1);
    // The busy state has to enclose everything else, the failed link and the dialog included.
    EXPECT_EQ(ui.events.front(), "busy on");
    EXPECT_EQ(ui.events.back(), "busy off");
}

TEST_F(SiblingLinkTest, ImportFallbackCancelledOrUnassociated) {
    ImportKestriumData(s()); // no file chosen: cancelled
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui.documentsOpened.empty());
    EXPECT_EQ(s().KestriumHomeDirectory, "");
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(ui.busy);

    test::RecordingUi local;
    local.openSucceeds = false;
    local.chooseFile(std::string("/data/a.jzq"));
    ImportKestriumData(s());
    // Message 0 is "Link Failed" from the pull that comes first; message 1 is the one about the
    // file that could not be opened.
    ASSERT_EQ(local.messages.size(), 2u);
    EXPECT_EQ(local.messages[1].text,
              "Please associate the 'jzq' file extension with Kestrium.exe");
    EXPECT_EQ(local.messages[1].style, msg::OkOnly);
    EXPECT_EQ(local.messages[1].title, "");
    EXPECT_EQ(refreshes, 0);
    // The busy state has to be ended on the failing path too, or the program would go on looking
    // busy.
    EXPECT_FALSE(local.busy);
}

TEST_F(SiblingLinkTest, ImportAfterLocateNeedsNoDialog) {
    // A folder that is already known replaces the file dialog: the link still fails with its
    // message, but the import carries on and refreshes the main window.
    s().KestriumHomeDirectory = "/opt/kestrium";
    ImportKestriumData(s());
    EXPECT_EQ(ui.titles(), std::vector<std::string>{"Link Failed"});
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_EQ(refreshes, 1);

    // The uncertainty worksheet's Import does not refresh the main window.
    ImportKestriumData(s(), /*refreshMainScreen=*/false);
    // The count stays at 1 from the first import, so the second one did not call the hook.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(SiblingLinkTest, LinkAndLocateCommands) {
    fake.running = {K2};
    behaveAsKestrium();
    ui.answer(msg::No);
    LinkToKestrium(s());
    // The folder comes from the acknowledgement, so the command ran a full pull and did not merely
    // open a conversation.
    EXPECT_EQ(s().KestriumHomeDirectory, kestriumHome);

    // Locating replaces the folder that the link has just supplied, and the mixed case of the file
    // name is accepted.
    ui.chooseFile(std::string("/opt/x/Kestrium.exe"));
    LocateKestrium(s());
    EXPECT_EQ(s().KestriumHomeDirectory, "/opt/x");
}

} // namespace
} // namespace vx
