#include "files/core/LocalLink.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx {

namespace {

constexpr int kMaxHeaderLine = 256;
constexpr int kConnectTimeoutMs = 1000;

QByteArray pokeFrame(const std::string& item, const std::string& text) {
    QByteArray frame("POKE ");
    frame.append(item.data(), qsizetype(item.size()));
    frame.append(' ');
    frame.append(QByteArray::number(qsizetype(text.size())));
    frame.append('\n');
    frame.append(text.data(), qsizetype(text.size()));
    return frame;
}

// An item name is one word of printable ASCII.
bool validItemName(const QByteArray& item) {
    if (item.isEmpty() || item.size() > 64) {
        return false;
    }
    for (const char c : item) {
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

class LocalConversation final : public LinkConversation {
public:
    LocalConversation(std::unique_ptr<QLocalSocket> socket, int timeoutMs)
        : socket_(std::move(socket)), timeoutMs_(timeoutMs) {}
    ~LocalConversation() override { socket_->disconnectFromServer(); }

    LinkStatus poke(const std::string& item, const std::string& text) override {
        if (socket_->state() != QLocalSocket::ConnectedState ||
            !validItemName(QByteArray::fromStdString(item)) ||
            text.size() > size_t(kMaxLinkPayload)) {
            return LinkStatus::Failed;
        }
        socket_->write(pokeFrame(item, text));
        socket_->flush();
        if (!waitForReply()) {
            return LinkStatus::Failed;
        }
        return socket_->readLine(kMaxHeaderLine) == "ACK\n" ? LinkStatus::Ok : LinkStatus::Failed;
    }

private:
    // Waits for the reply line while the event loop serves everything but user input, so that
    // the other program can poke this one's link window before it acknowledges.
    bool waitForReply() {
        if (socket_->canReadLine()) {
            return true;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(socket_.get(), &QLocalSocket::readyRead, &loop, [this, &loop] {
            if (socket_->canReadLine()) {
                loop.quit();
            }
        });
        QObject::connect(socket_.get(), &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(socket_.get(), &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
        timer.start(timeoutMs_);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return socket_->canReadLine();
    }

    std::unique_ptr<QLocalSocket> socket_;
    int timeoutMs_;
};

LocalLinkTransport& defaultTransport() {
    static LocalLinkTransport transport;
    return transport;
}

LinkTransport* installed = nullptr;

} // namespace

LinkTransport& linkTransport() {
    return installed ? *installed : defaultTransport();
}

LinkTransport* setLinkTransport(LinkTransport* transport) {
    LinkTransport* previous = installed;
    installed = transport;
    return previous;
}

QString LinkSocketFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        return {};
    }
    const QString folder = runtime + QStringLiteral("/dde-link");
    QDir dir(folder);
    if (!dir.exists()) {
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QString LinkSocketPath(const std::string& address) {
    const QString folder = LinkSocketFolder();
    if (folder.isEmpty()) {
        return {};
    }
    return folder + QLatin1Char('/') + QString::fromStdString(address);
}

bool PeerIsSameUser(qintptr socketDescriptor) {
    if (socketDescriptor < 0) {
        return false;
    }
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == getuid();
}

std::unique_ptr<LinkConversation> LocalLinkTransport::initiate(const std::string& address,
                                                               LinkStatus& status) {
    const QString path = LinkSocketPath(address);
    if (path.isEmpty() || !QFile::exists(path)) {
        status = LinkStatus::NoApplication;
        return nullptr;
    }
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (!socket->waitForConnected(kConnectTimeoutMs)) {
        const auto error = socket->error();
        status = (error == QLocalSocket::ServerNotFoundError ||
                  error == QLocalSocket::ConnectionRefusedError)
                     ? LinkStatus::NoApplication
                     : LinkStatus::Failed;
        return nullptr;
    }
    if (!PeerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        status = LinkStatus::Failed;
        return nullptr;
    }
    status = LinkStatus::Ok;
    return std::make_unique<LocalConversation>(std::move(socket), timeoutMs_);
}

// ------------------------------------------------------------------------------------- server

namespace {

int openSpare() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Tells a peer that is turned away why, without waiting, and closes its descriptor.
void turnAway(int descriptor) {
    static const char reply[] = "NAK busy\n";
    [[maybe_unused]] const ssize_t sent =
        ::send(descriptor, reply, sizeof reply - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(descriptor);
}

// Switches the listening socket's watch. It runs when no descriptor is left, where the
// undefined-behaviour sanitizer cannot read a vtable (it needs a pipe for that) and would take
// the notifier for a bad object: its dynamic type check is left out of this one call.
__attribute__((no_sanitize("vptr"))) void setWatching(QSocketNotifier* notifier, bool on) {
    notifier->setEnabled(on);
}

} // namespace

struct LocalLinkServer::Connection {
    QLocalSocket* socket = nullptr;
    QTimer* idle = nullptr;
    QByteArray item;
    qint64 expected = -1; // payload bytes still to come for the frame read, -1 between frames
    bool busy = false;    // a poke is being handled; further frames wait until it returns
    qint64 lastActive = 0;
};

LocalLinkServer::LocalLinkServer(PokeHandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

LocalLinkServer::~LocalLinkServer() {
    close();
}

bool LocalLinkServer::listen(const std::string& address) {
    close();
    const QString path = LinkSocketPath(address);
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    if (path.isEmpty() || size_t(name.size()) >= sizeof addr.sun_path) {
        return false;
    }
    // The name may be taken: by a running program (leave it alone) or by a socket that a
    // program which ended left behind (replace it).
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            probe.abort();
            return false;
        }
        ::unlink(name.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Bound under a temporary name, made user-only, then moved over the name: the socket is
    // never reachable with wider access.
    const QByteArray temporary = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.link-" +
                                 QByteArray::number(::getpid());
    addr.sun_family = AF_UNIX;
    if (size_t(temporary.size()) >= sizeof addr.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(addr.sun_path, temporary.constData(), size_t(temporary.size()));
    ::unlink(temporary.constData());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(temporary.constData(), 0600) != 0 || ::listen(fd, 64) != 0 ||
        ::rename(temporary.constData(), name.constData()) != 0) {
        ::unlink(temporary.constData());
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    path_ = path;
    spareFd_ = openSpare();
    notifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalLinkServer::acceptPending);
    return true;
}

void LocalLinkServer::close() {
    // Every open connection goes with the server.
    for (auto& [socket, connection] : connections_) {
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        delete socket;
    }
    connections_.clear();
    if (listenFd_ < 0) {
        return;
    }
    delete notifier_;
    notifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    if (spareFd_ >= 0) {
        ::close(spareFd_);
        spareFd_ = -1;
    }
    ::unlink(QFile::encodeName(path_).constData());
    path_.clear();
}

bool LocalLinkServer::isListening() const {
    return listenFd_ >= 0;
}

QString LocalLinkServer::socketPath() const {
    return path_;
}

void LocalLinkServer::pauseAccepting() {
    // A failure that does not go away (no descriptor even with the spare given back): try
    // again shortly instead of spinning on the ready socket.
    setWatching(notifier_, false);
    QTimer::singleShot(100, this, [this] {
        if (notifier_) {
            setWatching(notifier_, true);
        }
    });
}

void LocalLinkServer::acceptPending() {
    while (listenFd_ >= 0) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            admit(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) {
            continue;
        }
        if (errno == EMFILE || errno == ENFILE) {
            // No descriptor left: the spare one takes the peer in to turn it away, so that it
            // does not wait in the queue, and the server goes on listening.
            if (spareFd_ >= 0) {
                ::close(spareFd_);
                const int peer = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (peer >= 0) {
                    turnAway(peer);
                }
                spareFd_ = openSpare();
                if (peer >= 0) {
                    continue;
                }
            }
            pauseAccepting();
        }
        return; // nothing more pending (EAGAIN), or a failure that passes
    }
}

void LocalLinkServer::admit(int fd) {
    if (!PeerIsSameUser(fd)) {
        ::close(fd);
        return;
    }
    if (int(connections_.size()) >= kMaxLinkConnections) {
        // The connection idle the longest makes room; when every one is in a poke, the
        // newcomer is turned away.
        Connection* oldest = nullptr;
        for (auto& [socket, connection] : connections_) {
            if (!connection->busy && connection->expected < 0 &&
                (!oldest || connection->lastActive < oldest->lastActive)) {
                oldest = connection.get();
            }
        }
        if (!oldest) {
            turnAway(fd);
            return;
        }
        QLocalSocket* socket = oldest->socket;
        oldest->idle->stop();
        QObject::disconnect(oldest->idle, nullptr, this, nullptr);
        QObject::disconnect(socket, nullptr, this, nullptr);
        connections_.erase(socket);
        socket->abort();
        socket->deleteLater();
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(qintptr(fd))) {
        ::close(fd);
        delete socket;
        return;
    }
    auto owned = std::make_unique<Connection>();
    Connection* connection = owned.get();
    connection->socket = socket;
    connection->lastActive = QDateTime::currentMSecsSinceEpoch();
    connection->idle = new QTimer(socket);
    connection->idle->setSingleShot(true);
    connections_[socket] = std::move(owned);
    connect(connection->idle, &QTimer::timeout, this, [connection] {
        if (connection->busy) {
            connection->idle->start(); // a poke in hand is never cut off
        } else {
            connection->socket->abort();
        }
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { connections_.erase(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, connection] {
        connection->lastActive = QDateTime::currentMSecsSinceEpoch();
        connection->idle->start(idleTimeoutMs_);
        serve(connection);
    });
    connection->idle->start(idleTimeoutMs_);
    if (socket->bytesAvailable() > 0) {
        serve(connection);
    }
}

void LocalLinkServer::serve(Connection* connection) {
    if (connection->busy) {
        return; // read when the poke being handled returns
    }
    QPointer<QLocalSocket> socket = connection->socket;
    connection->busy = true;
    auto drop = [&socket](const char* reply) {
        socket->write(reply);
        socket->flush();
        socket->disconnectFromServer();
    };
    while (socket) {
        if (connection->expected < 0) {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxHeaderLine) {
                    drop("NAK bad-frame\n");
                }
                break;
            }
            QByteArray line = socket->readLine(kMaxHeaderLine + 1);
            if (!line.endsWith('\n')) {
                drop("NAK bad-frame\n");
                break;
            }
            line.chop(1);
            const QList<QByteArray> parts = line.split(' ');
            bool numeric = false;
            const qint64 length = parts.size() == 3 ? parts[2].toLongLong(&numeric) : -1;
            if (parts.size() != 3 || parts[0] != "POKE" || !validItemName(parts[1]) || !numeric ||
                length < 0 || length > kMaxLinkPayload) {
                drop("NAK bad-frame\n");
                break;
            }
            connection->item = parts[1];
            connection->expected = length;
        }
        if (socket->bytesAvailable() < connection->expected) {
            break;
        }
        const QByteArray payload = socket->read(connection->expected);
        connection->expected = -1;
        if (serving_) {
            // Another poke's handler is running (and waiting): this one is not nested in it.
            socket->write("NAK busy\n");
            socket->flush();
            continue;
        }
        serving_ = true;
        const bool accepted = handler_(connection->item.toStdString(), payload.toStdString());
        serving_ = false;
        if (!socket) {
            return; // the peer went away while the poke was handled; its state is gone
        }
        socket->write(accepted ? "ACK\n" : "NAK refused\n");
        socket->flush();
    }
    if (socket) {
        connection->busy = false;
    }
}

} // namespace vx
