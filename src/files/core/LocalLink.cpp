#include "files/core/LocalLink.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vx {

namespace {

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
        return socket_->readLine(kMaxLinkHeaderLine) == "ACK\n" ? LinkStatus::Ok
                                                                : LinkStatus::Failed;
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

// Whether a peer waits on the listening socket to be taken in. An accept with no descriptor
// left fails before it looks, so only this tells a peer waiting from none.
bool PeerWaiting(int listenFd) {
    pollfd ready{listenFd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

// Whether a running program answers at the socket path (the connection is closed at once).
bool AnswersAt(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(kConnectTimeoutMs);
    probe.abort();
    return answered;
}

bool IsSocketFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The name a symbolic link at path leads to, as written; empty for anything else.
QString LinkTarget(const QString& path) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n > 0 && size_t(n) < sizeof target ? QFile::decodeName(QByteArray(target, n))
                                              : QString();
}

// The sockets of the other copies that share the address at sharedPath and answer there, in
// the order of their names. A copy's socket that answers nobody (a copy that ended without
// closing) is removed.
QStringList RunningCopies(const QString& sharedPath, const QString& ownName) {
    const QFileInfo shared(sharedPath);
    const QString prefix = shared.fileName() + QLatin1Char('#');
    QStringList running;
    QDirIterator it(shared.absolutePath(), QDir::System | QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (!name.startsWith(prefix) || name == ownName || !IsSocketFile(path)) {
            continue;
        }
        if (AnswersAt(path)) {
            running.append(name);
        } else {
            ::unlink(QFile::encodeName(path).constData());
        }
    }
    running.sort();
    return running;
}

} // namespace

struct LocalLinkServer::Connection {
    QLocalSocket* socket = nullptr;
    QTimer* deadline = nullptr; // the idle time-out between frames, the frame time-out in one
    QByteArray item;
    QByteArray payload;   // the text of the poke to be handled
    qint64 expected = -1; // payload bytes still to come for the frame read, -1 between frames
    bool busy = false;    // a poke is to be handled or being handled; further frames wait
    bool due = false;     // a poke is whole and its handler has not run yet
    bool inFrame = false; // part of a frame has come: the frame's deadline runs
    bool closing = false; // answered for the last time and closed
    quint64 since = 0;    // when the frame began, or when the connection fell idle (ticks_)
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

bool LocalLinkServer::listenAsCopy(const std::string& address) {
    static int servers = 0; // the servers of this process, for names of their own
    const std::string own =
        address + '#' + std::to_string(::getpid()) + '-' + std::to_string(++servers);
    if (!listen(own)) {
        return false;
    }
    sharedPath_ = LinkSocketPath(address);
    // Sockets left by copies that ended without closing go, and the address comes here when
    // no running copy answers at it (none runs, or the one it led to ended so).
    RunningCopies(sharedPath_, QFileInfo(path_).fileName());
    if (!AnswersAt(sharedPath_)) {
        leadAddressHere();
    }
    return true;
}

bool LocalLinkServer::addressLeadsHere() const {
    return !sharedPath_.isEmpty() && listenFd_ >= 0 &&
           LinkTarget(sharedPath_) == QFileInfo(path_).fileName();
}

bool LocalLinkServer::leadAddressHere() {
    if (sharedPath_.isEmpty() || listenFd_ < 0 || !IsSocketFile(path_)) {
        return false; // not a copy, or its socket is gone
    }
    return addressLeadsHere() || leadAddressTo(QFileInfo(path_).fileName());
}

// The address becomes a symbolic link to the socket of that name in the same folder: made under
// a temporary name and moved over the address, so a peer finds the address at every moment.
bool LocalLinkServer::leadAddressTo(const QString& socketName) {
    const QByteArray temporary = QFile::encodeName(QFileInfo(sharedPath_).absolutePath()) +
                                 "/.lead-" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    if (::symlink(QFile::encodeName(socketName).constData(), temporary.constData()) != 0) {
        return false;
    }
    if (::rename(temporary.constData(), QFile::encodeName(sharedPath_).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

// A copy that closes while the address leads to it, or to no running copy, leads it to another
// running copy; with none, the address is removed.
void LocalLinkServer::handOverAddress() {
    const bool ledHere = addressLeadsHere();
    if (!ledHere && AnswersAt(sharedPath_)) {
        RunningCopies(sharedPath_, QFileInfo(path_).fileName()); // only the leftovers go
        return;
    }
    const QStringList running = RunningCopies(sharedPath_, QFileInfo(path_).fileName());
    if (running.isEmpty() || !leadAddressTo(running.front())) {
        if (ledHere || QFileInfo(sharedPath_).isSymLink()) {
            ::unlink(QFile::encodeName(sharedPath_).constData());
        }
    }
}

void LocalLinkServer::close() {
    if (!sharedPath_.isEmpty() && listenFd_ >= 0) {
        handOverAddress();
    }
    sharedPath_.clear();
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
    notifier_->setEnabled(false);
    QTimer::singleShot(100, this, [this] {
        if (notifier_) {
            notifier_->setEnabled(true);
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
            if (!PeerWaiting(listenFd_)) {
                return; // no descriptor left, and no peer to take in
            }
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

qint64 LocalLinkServer::bufferedBytes() const {
    qint64 total = 0;
    for (const auto& [socket, connection] : connections_) {
        total += socket->bytesAvailable() + socket->bytesToWrite();
    }
    return total;
}

void LocalLinkServer::admit(int fd) {
    if (!PeerIsSameUser(fd)) {
        ::close(fd);
        return;
    }
    if (int(connections_.size()) >= kMaxLinkConnections) {
        // Room is made by a connection already closed, else by the one whose frame began the
        // longest ago (a stalled or trickling sender), else by the one idle the longest. The
        // connection whose poke is being handled stays; when that is every one, the newcomer
        // is turned away.
        const auto rank = [](const Connection* c) {
            return std::pair(c->closing ? 0 : c->inFrame ? 1 : 2, c->since);
        };
        Connection* victim = nullptr;
        for (auto& [socket, connection] : connections_) {
            if (!connection->busy && (!victim || rank(connection.get()) < rank(victim))) {
                victim = connection.get();
            }
        }
        if (!victim) {
            turnAway(fd);
            return;
        }
        if (victim->inFrame && !victim->closing) {
            victim->socket->write("NAK busy\n");
            victim->socket->flush();
        }
        discard(victim);
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(qintptr(fd))) {
        ::close(fd);
        delete socket;
        return;
    }
    // Reading stops once the connection's bound is passed (it is then closed).
    socket->setReadBufferSize(kMaxLinkInput + 1);
    auto owned = std::make_unique<Connection>();
    Connection* connection = owned.get();
    connection->socket = socket;
    connection->deadline = new QTimer(socket);
    connection->deadline->setSingleShot(true);
    connections_[socket] = std::move(owned);
    connect(connection->deadline, &QTimer::timeout, this,
            [this, connection] { expire(connection); });
    connect(socket, &QObject::destroyed, this, [this, socket] { connections_.erase(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, connection] { received(connection); });
    armDeadline(connection);
    if (socket->bytesAvailable() > 0) {
        received(connection);
    }
}

void LocalLinkServer::received(Connection* connection) {
    if (connection->closing) {
        return;
    }
    if (connection->busy) {
        // A poke of this connection is being handled: what it sends meanwhile waits for it,
        // up to the bound.
        if (connection->socket->bytesAvailable() > kMaxLinkInput) {
            closeWith(connection, "NAK overflow\n");
        }
        return;
    }
    serve(connection);
}

void LocalLinkServer::armDeadline(Connection* connection) {
    const bool partial = connection->expected >= 0 || connection->socket->bytesAvailable() > 0;
    if (partial && connection->inFrame) {
        return; // the frame's deadline runs on, however its bytes trickle in
    }
    connection->inFrame = partial;
    connection->since = ++ticks_;
    connection->deadline->start(partial ? frameTimeoutMs_ : idleTimeoutMs_);
}

void LocalLinkServer::expire(Connection* connection) {
    if (connection->busy || connection->closing) {
        return; // a poke in hand is never cut off; its deadline is set again when it returns
    }
    closeWith(connection, connection->inFrame ? "NAK timeout\n" : nullptr);
}

void LocalLinkServer::closeWith(Connection* connection, const char* reply) {
    connection->closing = true;
    connection->deadline->stop();
    QLocalSocket* socket = connection->socket;
    if (reply && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(reply);
        socket->flush();
    }
    socket->abort(); // disconnected: the socket and the connection go when control returns
}

void LocalLinkServer::discard(Connection* connection) {
    QLocalSocket* socket = connection->socket;
    QObject::disconnect(connection->deadline, nullptr, this, nullptr);
    QObject::disconnect(socket, nullptr, this, nullptr);
    connections_.erase(socket);
    socket->abort();
    socket->deleteLater();
}

void LocalLinkServer::serve(Connection* connection) {
    QLocalSocket* socket = connection->socket;
    while (!connection->closing && !connection->busy) {
        if (connection->expected < 0) {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLinkHeaderLine) {
                    closeWith(connection, "NAK bad-frame\n");
                }
                break;
            }
            QByteArray line = socket->readLine(kMaxLinkHeaderLine + 1);
            if (!line.endsWith('\n')) {
                closeWith(connection, "NAK bad-frame\n");
                break;
            }
            line.chop(1);
            const QList<QByteArray> parts = line.split(' ');
            bool numeric = false;
            const qint64 length = parts.size() == 3 ? parts[2].toLongLong(&numeric) : -1;
            if (parts.size() != 3 || parts[0] != "POKE" || !validItemName(parts[1]) || !numeric ||
                length < 0 || length > kMaxLinkPayload) {
                closeWith(connection, "NAK bad-frame\n");
                break;
            }
            connection->item = parts[1];
            connection->expected = length;
        }
        if (socket->bytesAvailable() < connection->expected) {
            break;
        }
        connection->payload = socket->read(connection->expected);
        connection->expected = -1;
        connection->inFrame = false; // the frame is whole
        if (serving_) {
            // Another poke's handler is running (and waiting): this one is not nested in it.
            answer(connection, "NAK busy\n");
            continue;
        }
        // The handler runs on the next pass of the event loop, outside this socket's signal,
        // so that what the peer sends while it runs is seen (and bounded).
        connection->busy = true;
        connection->due = true;
        QMetaObject::invokeMethod(
            this, [this, guard = QPointer<QLocalSocket>(socket)] { handle(guard); },
            Qt::QueuedConnection);
    }
    if (!connection->closing && !connection->busy) {
        armDeadline(connection);
    }
}

void LocalLinkServer::handle(const QPointer<QLocalSocket>& socket) {
    const auto find = [this, &socket]() -> Connection* {
        const auto it = socket ? connections_.find(socket.data()) : connections_.end();
        return it == connections_.end() ? nullptr : it->second.get();
    };
    Connection* connection = find();
    if (!connection || connection->closing || !connection->due) {
        return; // the peer went away, or was sent away, before its poke was handled; or the
                // poke was handled already (serveArrived)
    }
    connection->due = false;
    const char* reply = "NAK busy\n"; // another poke's handler runs: handlers never nest
    if (!serving_) {
        serving_ = true;
        const bool accepted =
            handler_(connection->item.toStdString(), connection->payload.toStdString());
        serving_ = false;
        connection = find();
        if (!connection || connection->closing) {
            return; // gone, or closed for what it sent while the poke was handled
        }
        reply = accepted ? "ACK\n" : "NAK refused\n";
    }
    connection->payload.clear();
    answer(connection, reply);
    connection->busy = false;
    if (!connection->closing) {
        serve(connection); // the frames that came meanwhile
    }
}

int LocalLinkServer::serveArrived() {
    if (listenFd_ < 0 || serving_) {
        return 0;
    }
    acceptPending();
    std::vector<QPointer<QLocalSocket>> sockets;
    for (const auto& [socket, connection] : connections_) {
        sockets.emplace_back(socket);
    }
    // What has come on each connection between frames is read now (its readyRead serves it);
    // a connection whose poke is in hand reads on when that poke has been answered.
    for (const QPointer<QLocalSocket>& socket : sockets) {
        const auto it = socket ? connections_.find(socket.data()) : connections_.end();
        if (it == connections_.end() || it->second->busy || it->second->closing) {
            continue;
        }
        int waiting = 0;
        if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &waiting) == 0 && waiting > 0) {
            socket->waitForReadyRead(0);
        }
    }
    int handled = 0;
    for (const QPointer<QLocalSocket>& socket : sockets) {
        const auto it = socket ? connections_.find(socket.data()) : connections_.end();
        if (it != connections_.end() && it->second->due) {
            handle(socket);
            ++handled;
        }
    }
    return handled;
}

void LocalLinkServer::answer(Connection* connection, const char* reply) {
    QLocalSocket* socket = connection->socket;
    socket->write(reply);
    socket->flush();
    if (socket->bytesToWrite() > kMaxLinkInput) {
        closeWith(connection, nullptr); // a peer that does not read its answers
    }
}

} // namespace vx
