// The link end to end over real local sockets: this program's link window and the substitute
// sibling program running as a second process (one pull with its import, and one push), and a
// sibling that pokes its acknowledgement back before it answers the request without waiting
// for it to be taken.
#include "files/core/LocalLink.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"

#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace vx {
namespace {

// The sibling's output lines as they arrive.
class SiblingProcess {
public:
    explicit SiblingProcess(const QStringList& arguments) {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            while (process_.canReadLine()) {
                lines.push_back(process_.readLine().trimmed().toStdString());
            }
        });
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(FAKE_KESTRIUM_PATH), arguments);
    }
    ~SiblingProcess() {
        process_.closeWriteChannel(); // it ends when its input closes
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(1000);
        }
    }
    // Waits (serving events) for a line that begins with prefix.
    std::string waitFor(const std::string& prefix) {
        std::string found;
        (void)QTest::qWaitFor(
            [&] {
                for (const auto& l : lines) {
                    if (l.rfind(prefix, 0) == 0) {
                        found = l;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return found;
    }
    void send(const char* command) { process_.write(command); }

    std::vector<std::string> lines;

private:
    QProcess process_;
};

// The two home folders, and this program's link window served.
class SiblingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        state() = AnalysisState{};
        state().HomeDirectory = (env.root() + QStringLiteral("/veltrax")).toStdString();
        kestriumHome = (env.root() + QStringLiteral("/kestrium")).toStdString();
        QDir().mkpath(QString::fromStdString(state().HomeDirectory));
        QDir().mkpath(QString::fromStdString(kestriumHome));
        ASSERT_TRUE(LoadLinkWindow());
    }
    void TearDown() override { UnloadLinkWindow(); }

    test::TempEnvironment env;
    test::RecordingUi ui;
    std::string kestriumHome;
};

TEST_F(SiblingEndToEnd, PullAndPushWithTheSiblingAsASecondProcess) {
    AnalysisState& s = state();

    // Version 3 only: the pull finds no KESTR2 and goes on to KESTR3 without a message.
    SiblingProcess sibling({QStringLiteral("--home"), QString::fromStdString(kestriumHome),
                            QStringLiteral("--version"), QStringLiteral("3")});
    ASSERT_EQ(sibling.waitFor("READY"), "READY");

    ui.answers({msg::Yes, msg::No, msg::No}); // import the uncertainty data only
    RequestSiblingData(s);
    EXPECT_EQ(s.KestriumHomeDirectory, kestriumHome);
    EXPECT_EQ(ui.titles(),
              (std::vector<std::string>{"Uncertainty Data Link", "Uncertainty Data Available",
                                        "New Analysis"}));
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(s.ErrorSourceTable[1][1], test::Local("0.015"));
    EXPECT_EQ(s.SampleSize[1], 3);
    EXPECT_EQ(s.ErrorSourceNames[5], "Environmental");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(kestriumHome + "/JZQTEMP")));
    EXPECT_EQ(sibling.waitFor("POKE txt_ReceiveRequest /"),
              "POKE txt_ReceiveRequest " + s.HomeDirectory);

    // The sibling asks for VXTemp; this program writes it and pokes its home folder back.
    sibling.send("push\n");
    const std::string answer = sibling.waitFor("VXTEMP");
    EXPECT_EQ(answer.substr(0, 7), "VXTEMP ");
    EXPECT_NE(answer.find("#TRUE#,1.512"), std::string::npos) << answer;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(s.HomeDirectory + "/VXTemp")));
    EXPECT_EQ(DDE_FormInstance().txt_ReceiveRequest, "");
    EXPECT_EQ(DDE_FormInstance().txt_Response, s.HomeDirectory);
    EXPECT_EQ(ui.messages.size(), 3u); // the push shows nothing
}

// Two running copies of the program: this one started second, while the address the sibling
// answers at leads to the first. This copy imports what it asked for (the sibling's
// acknowledgement reaches it, and JZQTEMP is taken); and when the first copy, having taken the
// address back, closes, the sibling's push reaches this copy still running.
TEST_F(SiblingEndToEnd, ASecondCopyImportsWhatItAskedForAndKeepsTheLinkWhenTheFirstCloses) {
    AnalysisState& s = state();
    UnloadLinkWindow();
    std::vector<std::string> firstCopyPokes;
    LocalLinkServer firstCopy([&](const std::string& item, const std::string& text) {
        firstCopyPokes.push_back(item + " " + text);
        return true;
    });
    ASSERT_TRUE(firstCopy.listenAsCopy(kVeltraxLinkAddress));
    ASSERT_TRUE(LoadLinkWindow());
    ASSERT_TRUE(firstCopy.addressLeadsHere());

    SiblingProcess sibling({QStringLiteral("--home"), QString::fromStdString(kestriumHome)});
    ASSERT_EQ(sibling.waitFor("READY"), "READY");
    ui.answers({msg::Yes, msg::No, msg::No}); // import the uncertainty data only
    EXPECT_TRUE(RequestSiblingData(s));
    EXPECT_EQ(s.KestriumHomeDirectory, kestriumHome);
    EXPECT_EQ(ui.titles(),
              (std::vector<std::string>{"Uncertainty Data Link", "Uncertainty Data Available",
                                        "New Analysis"}));
    EXPECT_EQ(s.ErrorSourceTable[1][1], test::Local("0.015"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(kestriumHome + "/JZQTEMP")));
    EXPECT_TRUE(firstCopyPokes.empty());

    ASSERT_TRUE(firstCopy.leadAddressHere());
    firstCopy.close();
    sibling.send("push\n");
    EXPECT_EQ(sibling.waitFor("VXTEMP").substr(0, 7), "VXTEMP ");
    EXPECT_EQ(DDE_FormInstance().txt_Response, s.HomeDirectory);
    EXPECT_TRUE(firstCopyPokes.empty());
    EXPECT_EQ(ui.messages.size(), 3u);
}

// The sibling's acknowledgement reaches this program's link window just before the answer to
// the request poke: the pull's one pass of the message loop takes it in, so the pull imports at
// the first request and leaves the acknowledgement box empty.
TEST_F(SiblingEndToEnd, AnAcknowledgementPokedJustBeforeTheAnswerIsReadInThePullsPass) {
    AnalysisState& s = state();
    ui.onYield = [] { QCoreApplication::processEvents(); }; // one pass, as the program's own

    int requests = 0;
    std::vector<std::unique_ptr<QLocalSocket>> acknowledgements;
    LocalLinkServer sibling([&](const std::string& item, const std::string& text) {
        if (item != kItemReceiveRequest || text.empty()) {
            return item == kItemReceiveRequest;
        }
        ++requests;
        WriteRecordLines(QString::fromStdString(kestriumHome + "/JZQTEMP"),
                         test::KestriumExchangeLines(test::KestriumData()));
        // The acknowledgement is sent, and the request answered without waiting for its ACK.
        auto back = std::make_unique<QLocalSocket>();
        back->connectToServer(LinkSocketPath(kVeltraxLinkAddress));
        EXPECT_TRUE(back->waitForConnected(1000));
        back->write("POKE txt_RequestAcknowledged " +
                    QByteArray::number(qsizetype(kestriumHome.size())) + "\n" +
                    QByteArray::fromStdString(kestriumHome));
        back->flush();
        acknowledgements.push_back(std::move(back));
        return true;
    });
    ASSERT_TRUE(sibling.listen(kKestrium2LinkAddress));

    for (int round = 1; round <= 10; ++round) {
        requests = 0;
        s.KestriumHomeDirectory.clear();
        ui.messages.clear();
        ui.answers({msg::No}); // the import is offered: the acknowledgement was read
        RequestSiblingData(s);
        EXPECT_EQ(requests, 1) << "round " << round;
        EXPECT_EQ(s.KestriumHomeDirectory, kestriumHome) << "round " << round;
        EXPECT_EQ(ui.titles(), std::vector<std::string>{"Uncertainty Data Link"})
            << "round " << round;
        EXPECT_EQ(DDE_FormInstance().txt_RequestAcknowledged, "") << "round " << round;
        acknowledgements.clear();
    }
}

} // namespace
} // namespace vx
