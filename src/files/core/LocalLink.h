// The link over local (Unix domain) sockets. Each program's link window listens on a socket
// named after its link address in the user's runtime folder:
//     $XDG_RUNTIME_DIR/dde-link/<application>|<topic>     e.g. .../dde-link/Veltrax|DDE_Form
// The folder is private to the user (0700), the sockets are user-only, and both ends check
// that the peer runs as the same user. The wire format is described in docs/ARCHITECTURE.md.
//
// A program of which several copies may run serves each copy's link window at a name of its
// own, the address followed by "#" and the copy's process and server numbers
// ("Veltrax|DDE_Form#4711-1"); the address itself is then a symbolic link to one copy's socket,
// through which a peer that knows only the address (the sibling program) reaches that copy. A
// copy takes the address when it starts and no running copy answers there, and whenever it
// asks the sibling for data (the sibling answers at the address); a copy that ends hands the
// address to another running copy, and removes the sockets that copies which ended without
// closing left behind.
#pragma once

#include "files/core/LinkTransport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QLocalSocket;
class QSocketNotifier;

namespace vx {

// Largest text a poke may carry, in bytes (a folder path), and the longest header line.
inline constexpr int kMaxLinkPayload = 4096;
inline constexpr int kMaxLinkHeaderLine = 256;
// The most a server holds of what a connection sent and it has not yet read: a few frames.
// More arriving while a poke of the connection is handled closes the connection.
inline constexpr int kMaxLinkInput = 4 * (kMaxLinkHeaderLine + kMaxLinkPayload);
// How long a poke waits for its acknowledgement, in milliseconds.
inline constexpr int kDefaultLinkTimeoutMs = 5000;
// How long a server keeps a connection on which nothing arrives, in milliseconds.
inline constexpr int kDefaultLinkIdleTimeoutMs = 30000;
// How long a server waits for the rest of a frame once its first byte has come, however the
// rest trickles in, in milliseconds.
inline constexpr int kDefaultLinkFrameTimeoutMs = 5000;
// How many connections a server keeps open at once.
inline constexpr int kMaxLinkConnections = 8;

// The folder of the link sockets, created (private to the user) when missing; empty when the
// system has no runtime folder.
QString LinkSocketFolder();
// The socket path of a link address ("KESTR2|DDE_Form").
QString LinkSocketPath(const std::string& address);

// True when the process at the other end of the connected local socket runs as this user.
bool PeerIsSameUser(qintptr socketDescriptor);

class LocalLinkTransport final : public LinkTransport {
public:
    explicit LocalLinkTransport(int timeoutMs = kDefaultLinkTimeoutMs) : timeoutMs_(timeoutMs) {}
    std::unique_ptr<LinkConversation> initiate(const std::string& address,
                                               LinkStatus& status) override;

private:
    int timeoutMs_;
};

// Serves a link window: accepts connections from programs of the same user and hands each
// poke to the handler, which returns false to refuse it. The handler runs on the next pass of
// the event loop once the poke is whole, or sooner when serveArrived() is called (never inside
// a socket's signal, so that what comes while it runs is seen), and the acknowledgement goes
// back once it has returned.
//
// A peer cannot wear the server down: a connection on which nothing arrives for the idle
// time-out is closed, and so is one whose frame is not whole within the frame time-out of its
// first byte ("NAK timeout"); at most kMaxLinkConnections are kept, a newcomer replacing the
// one whose frame began the longest ago ("NAK busy"), else the one idle the longest (turned
// away with "NAK busy" only when every one is in a poke); what a connection sends while its
// poke is handled is held up to kMaxLinkInput bytes, beyond which the connection is closed
// ("NAK overflow"); a poke that arrives while another poke's handler runs is answered
// "NAK busy" at once, so handlers never nest; and a failed accept (no descriptor left) turns
// that peer away but never stops the listening.
class LocalLinkServer final : public QObject {
    Q_OBJECT
public:
    using PokeHandler = std::function<bool(const std::string& item, const std::string& text)>;

    explicit LocalLinkServer(PokeHandler handler, QObject* parent = nullptr);
    ~LocalLinkServer() override;

    // Starts listening at the address. False when another running program already serves it
    // or the socket cannot be made. A socket left behind by a program that ended is replaced.
    bool listen(const std::string& address);
    // Starts listening as one of the running copies that share the address: at a name of its
    // own, the address leading here when no other running copy answers at it. False when the
    // socket cannot be made.
    bool listenAsCopy(const std::string& address);
    // Makes the shared address lead to this copy, whatever copy it led to. False when it cannot
    // (not listening as a copy, its socket gone, or the link cannot be made).
    bool leadAddressHere();
    // Whether the shared address leads to this copy.
    bool addressLeadsHere() const;
    // Stops listening; a copy whose address led here hands it to another running copy, or
    // removes it when none runs.
    void close();
    bool isListening() const;
    QString socketPath() const;

    // Serves at once what has arrived: takes in the connections waiting to be accepted, reads
    // what each has sent and runs the handlers of the pokes that are whole, which would
    // otherwise run on a later pass of the event loop. Nothing while a handler runs (handlers
    // never nest). The number of pokes handled. A pull calls it after its pass of the message
    // loop, so that the acknowledgement the sibling sent before it answered is taken in that
    // pass, however many passes the sockets would need.
    int serveArrived();

    void setIdleTimeout(int milliseconds) { idleTimeoutMs_ = milliseconds; }
    void setFrameTimeout(int milliseconds) { frameTimeoutMs_ = milliseconds; }
    int connectionCount() const { return int(connections_.size()); }
    // The bytes received on all connections and not yet read.
    qint64 bufferedBytes() const;

private:
    struct Connection;
    void acceptPending();
    void admit(int descriptor);
    void serve(Connection* connection);
    void handle(const QPointer<QLocalSocket>& socket);
    void answer(Connection* connection, const char* reply);
    void received(Connection* connection);
    void armDeadline(Connection* connection);
    void expire(Connection* connection);
    void closeWith(Connection* connection, const char* reply);
    void discard(Connection* connection);
    void pauseAccepting();
    bool leadAddressTo(const QString& socketName);
    void handOverAddress();

    PokeHandler handler_;
    int listenFd_ = -1;
    int spareFd_ = -1; // kept free to turn a peer away when the process has no descriptor left
    QSocketNotifier* notifier_ = nullptr;
    QString path_;
    QString sharedPath_; // the address copies share (listenAsCopy), else empty
    std::map<QLocalSocket*, std::unique_ptr<Connection>> connections_;
    int idleTimeoutMs_ = kDefaultLinkIdleTimeoutMs;
    int frameTimeoutMs_ = kDefaultLinkFrameTimeoutMs;
    quint64 ticks_ = 0;    // orders the connections' changes of state
    bool serving_ = false; // a poke's handler runs
};

} // namespace vx
