// The link over local sockets within one process: pokes and acknowledgements, "no
// application", serving incoming pokes while a poke waits, refused frames, time-outs, and the
// socket names.
#include "files/core/LocalLink.h"

#include "TempEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

struct Received {
    std::vector<std::pair<std::string, std::string>> pokes;
    LocalLinkServer::PokeHandler handler(bool accept = true) {
        return [this, accept](const std::string& item, const std::string& text) {
            pokes.emplace_back(item, text);
            return accept;
        };
    }
};

TEST(LocalLink, PokeIsDeliveredAndAcknowledged) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    ASSERT_TRUE(server.listen("KESTR2|DDE_Form"));
    EXPECT_EQ(server.socketPath(),
              env.root() + QStringLiteral("/runtime/dde-link/KESTR2|DDE_Form"));
    const QFileInfo folder(LinkSocketFolder());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);

    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Failed;
    auto conversation = transport.initiate("KESTR2|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(status, LinkStatus::Ok);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", ""), LinkStatus::Ok);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "/home/me/Veltrax µ"), LinkStatus::Ok);
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(got.pokes, (std::vector<P>{{"txt_ReceiveRequest", ""},
                                         {"txt_ReceiveRequest", "/home/me/Veltrax µ"}}));
    // Items are single words; texts are bounded.
    EXPECT_EQ(conversation->poke("two words", "x"), LinkStatus::Failed);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", std::string(kMaxLinkPayload + 1, 'x')),
              LinkStatus::Failed);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", std::string(kMaxLinkPayload, 'x')),
              LinkStatus::Ok);
}

TEST(LocalLink, RefusedPokeAndMissingProgramAreToldApart) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler(/*accept=*/false));
    ASSERT_TRUE(server.listen("KESTR3|DDE_Form"));
    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Ok;
    auto conversation = transport.initiate("KESTR3|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "x"), LinkStatus::Failed);

    EXPECT_FALSE(transport.initiate("KESTR2|DDE_Form", status));
    EXPECT_EQ(status, LinkStatus::NoApplication);
    // A socket left behind by a program that ended answers nobody either.
    server.close();
    QFile stale(LinkSocketPath("KESTR3|DDE_Form"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_FALSE(transport.initiate("KESTR3|DDE_Form", status));
    EXPECT_EQ(status, LinkStatus::NoApplication);
}

TEST(LocalLink, ListeningReplacesALeftOverSocketButNotARunningProgram) {
    test::TempEnvironment env;
    Received a, b;
    {
        QFile left(LinkSocketPath("Veltrax|DDE_Form"));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    LocalLinkServer first(a.handler());
    EXPECT_TRUE(first.listen("Veltrax|DDE_Form"));
    LocalLinkServer second(b.handler());
    EXPECT_FALSE(second.listen("Veltrax|DDE_Form"));
    EXPECT_TRUE(first.isListening());
    first.close();
    EXPECT_FALSE(QFile::exists(LinkSocketPath("Veltrax|DDE_Form")));
    EXPECT_TRUE(second.listen("Veltrax|DDE_Form"));
}

TEST(LocalLink, WaitingPokeServesThePokeBackThatComesBeforeTheAnswer) {
    test::TempEnvironment env;
    LocalLinkTransport transport;
    Received veltrax;
    LocalLinkServer veltraxServer(veltrax.handler());
    ASSERT_TRUE(veltraxServer.listen("Veltrax|DDE_Form"));
    // The sibling acknowledges a request by poking back first, then answering the poke.
    LocalLinkServer kestrium([&](const std::string&, const std::string& text) {
        if (text.empty()) {
            return true;
        }
        LinkStatus status = LinkStatus::Ok;
        auto back = transport.initiate("Veltrax|DDE_Form", status);
        return back && back->poke("txt_RequestAcknowledged", "/kestrium/home") == LinkStatus::Ok;
    });
    ASSERT_TRUE(kestrium.listen("KESTR2|DDE_Form"));

    LinkStatus status = LinkStatus::Ok;
    auto conversation = transport.initiate("KESTR2|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "/veltrax/home"), LinkStatus::Ok);
    // Arrived before the poke returned, with no further event processing.
    ASSERT_EQ(veltrax.pokes.size(), 1u);
    EXPECT_EQ(veltrax.pokes[0].second, "/kestrium/home");
}

TEST(LocalLink, SilentProgramTimesOut) {
    test::TempEnvironment env;
    QLocalServer mute; // accepts and never answers
    ASSERT_TRUE(mute.listen(LinkSocketPath("KESTR2|DDE_Form")));
    LocalLinkTransport transport(200);
    LinkStatus status = LinkStatus::Ok;
    auto conversation = transport.initiate("KESTR2|DDE_Form", status);
    ASSERT_TRUE(conversation);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "x"), LinkStatus::Failed);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(LocalLink, MalformedFramesAreRefusedAndTheConnectionClosed) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    for (const QByteArray& frame :
         {QByteArray("POKE txt_ReceiveRequest 99999\n"), QByteArray("PEEK txt_ReceiveRequest 1\nx"),
          QByteArray("POKE txt_ReceiveRequest -1\n"), QByteArray("POKE a b 1\n"),
          QByteArray(300, 'x')}) {
        QLocalSocket raw;
        raw.connectToServer(server.socketPath());
        ASSERT_TRUE(raw.waitForConnected(1000));
        raw.write(frame);
        raw.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return raw.canReadLine(); }, 2000)) << frame.constData();
        EXPECT_EQ(raw.readLine(), QByteArray("NAK bad-frame\n"));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 2000));
    }
    EXPECT_TRUE(got.pokes.empty());
    // A frame may arrive in pieces.
    QLocalSocket raw;
    raw.connectToServer(server.socketPath());
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write("POKE txt_Receive");
    raw.flush();
    QTest::qWait(20);
    raw.write("Request 3\nab");
    raw.flush();
    QTest::qWait(20);
    raw.write("c");
    raw.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.canReadLine(); }, 2000));
    EXPECT_EQ(raw.readLine(), QByteArray("ACK\n"));
    ASSERT_EQ(got.pokes.size(), 1u);
    EXPECT_EQ(got.pokes[0].second, "abc");
}

} // namespace
} // namespace vx
