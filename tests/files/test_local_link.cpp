// The link over local sockets within one process: pokes and acknowledgements, "no
// application", serving incoming pokes while a poke waits, refused frames, time-outs, the
// socket names, serving what has arrived on request, and a server that holds under floods,
// nested pokes, a want of descriptors, streams sent during a poke and trickling frames.
#include "files/core/LocalLink.h"

#include "EventQueue.h"
#include "TempEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <memory>
#include <vector>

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

// What the server answers on a connection, kept as it arrives: once the server has closed
// the connection, the socket can no longer be read.
class Answers {
public:
    explicit Answers(QLocalSocket& socket)
        : connection_(QObject::connect(&socket, &QLocalSocket::readyRead, &socket,
                                       [this, &socket] { bytes_ += socket.readAll(); })) {}
    ~Answers() { QObject::disconnect(connection_); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    QMetaObject::Connection connection_;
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
    test::RunQueuedEvents(); // the server has read the piece
    raw.write("Request 3\nab");
    raw.flush();
    test::RunQueuedEvents();
    raw.write("c");
    raw.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.canReadLine(); }, 2000));
    EXPECT_EQ(raw.readLine(), QByteArray("ACK\n"));
    ASSERT_EQ(got.pokes.size(), 1u);
    EXPECT_EQ(got.pokes[0].second, "abc");
}

TEST(LocalLink, IdleFloodDoesNotShutOutAWellBehavedPoke) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    server.setIdleTimeout(500);
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    // Fifty connections that never send anything.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 50; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(server.socketPath());
        ASSERT_TRUE(socket->waitForConnected(1000));
        idle.push_back(std::move(socket));
    }
    test::RunQueuedEvents(); // the server has taken in what it takes
    EXPECT_LE(server.connectionCount(), kMaxLinkConnections);
    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Failed;
    auto conversation = transport.initiate("Veltrax|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "/k"), LinkStatus::Ok);
    ASSERT_EQ(got.pokes.size(), 1u);
    EXPECT_LE(server.connectionCount(), kMaxLinkConnections);

    // Connections on which nothing arrives are closed after the idle time-out.
    conversation.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 0; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return idle.back()->state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_TRUE(server.isListening());
}

TEST(LocalLink, APokeWhileAnotherIsHandledIsAnsweredBusy) {
    test::TempEnvironment env;
    std::vector<std::string> handled;
    QByteArray nestedReply;
    LocalLinkServer* self = nullptr;
    LocalLinkServer server([&](const std::string& item, const std::string& text) {
        handled.push_back(text);
        if (text == "outer") {
            // While this poke is handled, another program pokes this one: no nesting.
            QLocalSocket other;
            other.connectToServer(self->socketPath());
            EXPECT_TRUE(other.waitForConnected(1000));
            other.write("POKE " + QByteArray::fromStdString(item) + " 5\ninner");
            other.flush();
            EXPECT_TRUE(QTest::qWaitFor([&] { return other.canReadLine(); }, 2000));
            nestedReply = other.readLine();
        }
        return true;
    });
    self = &server;
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Failed;
    auto conversation = transport.initiate("Veltrax|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "outer"), LinkStatus::Ok);
    EXPECT_EQ(nestedReply, QByteArray("NAK busy\n"));
    EXPECT_EQ(handled, std::vector<std::string>{"outer"});
    // Once the handler has returned, pokes are served again.
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "next"), LinkStatus::Ok);
    EXPECT_EQ(handled.back(), "next");
}

// A peer on a plain socket that never blocks: it may go on sending after the server has
// closed the connection and still reads the answer that came before.
class RawPeer {
public:
    explicit RawPeer(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(),
                    std::min(size_t(name.size()), sizeof address.sun_path - 1));
        connected_ =
            fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return connected_; }
    // Sends what the socket takes at once; the number of bytes taken.
    qint64 send(const QByteArray& data) {
        const ssize_t n =
            ::send(fd_, data.constData(), size_t(data.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        return n > 0 ? qint64(n) : 0;
    }
    // Reads what has come; notes when the server has closed the connection.
    void receive() {
        char buffer[256];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                answers_.append(buffer, qsizetype(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                closed_ = true;
            }
            return;
        }
    }
    bool closed() const { return closed_; }
    const QByteArray& answers() const { return answers_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    QByteArray answers_;
};

TEST(LocalLink, WhatAPeerSendsWhileItsPokeIsHandledIsBounded) {
    test::TempEnvironment env;
    Received got;
    std::unique_ptr<RawPeer> peer;
    qint64 peak = 0;
    qint64 sent = 0;
    LocalLinkServer* self = nullptr;
    LocalLinkServer server([&](const std::string& item, const std::string& text) {
        got.pokes.emplace_back(item, text);
        if (text != "hold") {
            return true;
        }
        // The poke is held as a request is while it waits for the sibling's answer; meanwhile
        // the same peer streams on.
        const QByteArray chunk(4096, 'x');
        QElapsedTimer held;
        held.start();
        while (!peer->closed() && held.elapsed() < 10000) {
            sent += peer->send(chunk);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            peak = std::max(peak, self->bufferedBytes());
            peer->receive();
        }
        return true;
    });
    self = &server;
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    peer = std::make_unique<RawPeer>(server.socketPath());
    ASSERT_TRUE(peer->connected());
    peer->send("POKE txt_ReceiveRequest 4\nhold");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.pokes.empty(); }, 2000));
    // Closed at the bound while the poke was held, its memory given back.
    EXPECT_TRUE(peer->closed());
    EXPECT_GT(sent, kMaxLinkInput);
    EXPECT_EQ(peer->answers(), QByteArray("NAK overflow\n"));
    // The bound, and the one byte more that shows it passed.
    EXPECT_LE(peak, kMaxLinkInput + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 0; }, 2000));
    EXPECT_EQ(server.bufferedBytes(), 0);

    // A well-behaved poke is served as before.
    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Failed;
    auto conversation = transport.initiate("Veltrax|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "/k"), LinkStatus::Ok);
    EXPECT_EQ(got.pokes.size(), 2u);
}

// What reached the server is served on request, without a pass of the event loop: the
// connection accepted, the frame read, the handler run once and the poke acknowledged.
TEST(LocalLink, ServeArrivedServesWhatHasComeAtOnce) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    EXPECT_EQ(server.serveArrived(), 0);
    RawPeer peer(server.socketPath());
    ASSERT_TRUE(peer.connected());
    peer.send("POKE txt_RequestAcknowledged 5\n/home");
    EXPECT_EQ(server.serveArrived(), 1);
    ASSERT_EQ(got.pokes.size(), 1u);
    EXPECT_EQ(got.pokes[0].second, "/home");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            peer.receive();
            return !peer.answers().isEmpty();
        },
        2000));
    EXPECT_EQ(peer.answers(), QByteArray("ACK\n"));
    EXPECT_EQ(got.pokes.size(), 1u); // the pass that would have served it finds it done
}

TEST(LocalLink, AFewFramesSentTogetherAreAllServed) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    QLocalSocket peer;
    const Answers answers(peer);
    peer.connectToServer(server.socketPath());
    ASSERT_TRUE(peer.waitForConnected(1000));
    // Four frames of the largest text, in one write: within the bound.
    QByteArray frames;
    for (char c = 'a'; c < 'a' + 4; ++c) {
        frames += "POKE txt_ReceiveRequest 4096\n" + QByteArray(4096, c);
    }
    ASSERT_LE(frames.size(), kMaxLinkInput);
    peer.write(frames);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.bytes().count('\n') >= 4; }, 5000));
    EXPECT_EQ(answers.bytes(), QByteArray("ACK\n").repeated(4));
    ASSERT_EQ(got.pokes.size(), 4u);
    EXPECT_EQ(got.pokes[3].second, std::string(4096, 'd'));
}

TEST(LocalLink, AFrameMustBeWholeWithinItsDeadlineHoweverItsBytesTrickle) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    server.setFrameTimeout(200);
    server.setIdleTimeout(60000); // never reached: each byte would put it off
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    RawPeer peer(server.socketPath());
    ASSERT_TRUE(peer.connected());
    // A byte on each pass of the wait (some ten milliseconds): whole, the frame would take
    // some ten seconds.
    const QByteArray frame = "POKE txt_ReceiveRequest 1000\n" + QByteArray(1000, 'x');
    qsizetype next = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            peer.receive();
            if (!peer.closed() && next < frame.size()) {
                next += qsizetype(peer.send(frame.mid(next, 1)));
            }
            return peer.closed();
        },
        30000));
    EXPECT_EQ(peer.answers(), QByteArray("NAK timeout\n"));
    EXPECT_LT(next, frame.size());
    EXPECT_TRUE(got.pokes.empty());
}

TEST(LocalLink, TricklingConnectionsDoNotShutOutACompletePoke) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    // As many connections as the server keeps, each begun a frame after the one before.
    std::vector<std::unique_ptr<QLocalSocket>> slow;
    std::vector<std::unique_ptr<Answers>> answers;
    for (int i = 0; i < kMaxLinkConnections; ++i) {
        auto peer = std::make_unique<QLocalSocket>();
        answers.push_back(std::make_unique<Answers>(*peer));
        peer->connectToServer(server.socketPath());
        ASSERT_TRUE(peer->waitForConnected(1000));
        peer->write("POKE txt_ReceiveRequest 100\nx");
        peer->flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.bufferedBytes() == i + 1; }, 2000)) << i;
        slow.push_back(std::move(peer));
    }
    EXPECT_EQ(server.connectionCount(), kMaxLinkConnections);
    // They trickle on, the last first.
    for (auto it = slow.rbegin(); it != slow.rend(); ++it) {
        (*it)->write("y");
        (*it)->flush();
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.bufferedBytes() == 2 * kMaxLinkConnections; }, 2000));

    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Failed;
    auto conversation = transport.initiate("Veltrax|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "/k"), LinkStatus::Ok);
    ASSERT_EQ(got.pokes.size(), 1u);
    // The connection whose frame began first made room; the others are kept.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return slow[0]->state() == QLocalSocket::UnconnectedState; }, 2000));
    EXPECT_EQ(answers[0]->bytes(), QByteArray("NAK busy\n"));
    for (size_t i = 1; i < slow.size(); ++i) {
        EXPECT_EQ(slow[i]->state(), QLocalSocket::ConnectedState) << i;
        EXPECT_TRUE(answers[i]->bytes().isEmpty()) << i;
    }
    answers.clear();
    EXPECT_LE(server.connectionCount(), kMaxLinkConnections);
}

// A peer that arrives when every descriptor of the process is in use is turned away, told why,
// and the server goes on listening. The descriptors are held only while the server takes the
// peer (serveArrived, no pass of the event loop): the process can do nothing else meanwhile (the
// sanitizers' own checks need descriptors too, for a pipe through which the undefined-behaviour
// sanitizer reads an object's type).
TEST(LocalLink, KeepsListeningWhenNoDescriptorIsLeft) {
    test::TempEnvironment env;
    Received got;
    LocalLinkServer server(got.handler());
    ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
    QLocalSocket peer;
    peer.connectToServer(server.socketPath());
    ASSERT_TRUE(peer.waitForConnected(1000));
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit low = previous;
    low.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
        taken.push_back(fd);
    }
    const int noDescriptor = errno;
    server.serveArrived();
    for (const int fd : taken) {
        ::close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &previous);
    ASSERT_EQ(noDescriptor, EMFILE);
    ASSERT_FALSE(taken.empty());
    ASSERT_TRUE(peer.waitForReadyRead(2000));
    EXPECT_EQ(peer.readAll(), QByteArray("NAK busy\n"));
    EXPECT_TRUE(peer.state() == QLocalSocket::UnconnectedState || peer.waitForDisconnected(2000));
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(server.isListening());
    EXPECT_TRUE(QFileInfo::exists(server.socketPath()));
    LocalLinkTransport transport;
    LinkStatus status = LinkStatus::Failed;
    auto conversation = transport.initiate("Veltrax|DDE_Form", status);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->poke("txt_ReceiveRequest", "/k"), LinkStatus::Ok);
}

TEST(LocalLink, DestroyingTheServerClosesItsConnections) {
    test::TempEnvironment env;
    Received got;
    QLocalSocket peer;
    {
        LocalLinkServer server(got.handler());
        ASSERT_TRUE(server.listen("Veltrax|DDE_Form"));
        peer.connectToServer(server.socketPath());
        ASSERT_TRUE(peer.waitForConnected(1000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 1; }, 2000));
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 2000));
}

// A socket that a program which ended without closing left behind: bound, and answering nobody.
void LeaveSocketBehind(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// Copies of a program share its address, each serving a socket of its own: the address leads to
// the copy that started first, to a copy that asks for it, and, when the copy it leads to closes,
// to a copy still running; with none left it is removed. A copy that ended without closing (its
// socket left, the address leading to it) answers nobody until the next copy starts, which takes
// the address and removes the socket left behind.
TEST(LocalLink, CopiesOfAProgramShareItsAddress) {
    test::TempEnvironment env;
    const std::string address = "Veltrax|DDE_Form";
    Received a, b, c;
    LocalLinkTransport transport;
    const auto poke = [&](const std::string& text) {
        LinkStatus status = LinkStatus::Failed;
        auto conversation = transport.initiate(address, status);
        return conversation ? conversation->poke("txt_ReceiveRequest", text) : status;
    };
    using P = std::pair<std::string, std::string>;
    const auto got = [](const Received& r) {
        std::vector<std::string> texts;
        for (const P& p : r.pokes) {
            texts.push_back(p.second);
        }
        return texts;
    };
    using Texts = std::vector<std::string>;

    LocalLinkServer first(a.handler());
    LocalLinkServer second(b.handler());
    ASSERT_TRUE(first.listenAsCopy(address));
    ASSERT_TRUE(second.listenAsCopy(address));
    EXPECT_NE(first.socketPath(), second.socketPath());
    EXPECT_TRUE(first.addressLeadsHere());
    EXPECT_FALSE(second.addressLeadsHere());
    EXPECT_EQ(poke("1"), LinkStatus::Ok);
    EXPECT_TRUE(second.leadAddressHere());
    EXPECT_FALSE(first.addressLeadsHere());
    EXPECT_EQ(poke("2"), LinkStatus::Ok);
    second.close();
    EXPECT_TRUE(first.addressLeadsHere());
    EXPECT_EQ(poke("3"), LinkStatus::Ok);
    EXPECT_EQ(got(a), (Texts{"1", "3"}));
    EXPECT_EQ(got(b), (Texts{"2"}));

    // The first copy ends without closing: its socket stays and the address leads to it.
    const QString left = LinkSocketPath(address + "#999999-1");
    first.close();
    LeaveSocketBehind(left);
    ASSERT_EQ(::symlink("Veltrax|DDE_Form#999999-1",
                        QFile::encodeName(LinkSocketPath(address)).constData()),
              0);
    EXPECT_EQ(poke("4"), LinkStatus::NoApplication);
    LocalLinkServer third(c.handler());
    ASSERT_TRUE(third.listenAsCopy(address));
    EXPECT_TRUE(third.addressLeadsHere());
    EXPECT_FALSE(QFileInfo(left).exists() || QFileInfo(left).isSymLink());
    EXPECT_EQ(poke("5"), LinkStatus::Ok);
    EXPECT_EQ(got(c), (Texts{"5"}));
    third.close();
    EXPECT_FALSE(QFileInfo(LinkSocketPath(address)).isSymLink());
    EXPECT_EQ(poke("6"), LinkStatus::NoApplication);
    EXPECT_EQ(QDir(LinkSocketFolder())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
} // namespace vx
