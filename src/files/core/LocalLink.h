// The link over local (Unix domain) sockets. Each program's link window listens on a socket
// named after its link address in the user's runtime folder:
//     $XDG_RUNTIME_DIR/dde-link/<application>|<topic>     e.g. .../dde-link/Veltrax|DDE_Form
// The folder is private to the user (0700), the sockets are user-only, and both ends check
// that the peer runs as the same user. The wire format is described in docs/ARCHITECTURE.md.
#pragma once

#include "files/core/LinkTransport.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace vx {

// Largest text a poke may carry, in bytes (a folder path).
inline constexpr int kMaxLinkPayload = 4096;
// How long a poke waits for its acknowledgement, in milliseconds.
inline constexpr int kDefaultLinkTimeoutMs = 5000;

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
// poke to the handler, which returns false to refuse it. The acknowledgement goes back once
// the handler has returned.
class LocalLinkServer final : public QObject {
    Q_OBJECT
public:
    using PokeHandler = std::function<bool(const std::string& item, const std::string& text)>;

    explicit LocalLinkServer(PokeHandler handler, QObject* parent = nullptr);
    ~LocalLinkServer() override;

    // Starts listening at the address. False when another running program already serves it
    // or the socket cannot be made. A socket left behind by a program that ended is replaced.
    bool listen(const std::string& address);
    void close();
    bool isListening() const;
    QString socketPath() const;

private:
    struct Connection;
    void accept();
    void serve(Connection* connection);

    PokeHandler handler_;
    QLocalServer* server_;
};

} // namespace vx
