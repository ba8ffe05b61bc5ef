#include "files/core/LocalLink.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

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

struct LocalLinkServer::Connection {
    QLocalSocket* socket = nullptr;
    QByteArray item;
    qint64 expected = -1; // payload bytes still to come for the frame read, -1 between frames
    bool busy = false;    // a poke is being handled; further frames wait until it returns
};

LocalLinkServer::LocalLinkServer(PokeHandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LocalLinkServer::accept);
}

LocalLinkServer::~LocalLinkServer() {
    close();
}

bool LocalLinkServer::listen(const std::string& address) {
    close();
    const QString path = LinkSocketPath(address);
    if (path.isEmpty()) {
        return false;
    }
    // The name may be taken: by a running program (leave it alone) or by a socket that a
    // program which ended left behind (replace it). Listening with user-only access binds a
    // new socket and moves it over the name, so the check must come first.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            probe.abort();
            return false;
        }
        QLocalServer::removeServer(path);
    }
    return server_->listen(path);
}

void LocalLinkServer::close() {
    if (server_->isListening()) {
        server_->close(); // removes the socket file
    }
}

bool LocalLinkServer::isListening() const {
    return server_->isListening();
}

QString LocalLinkServer::socketPath() const {
    return server_->fullServerName();
}

void LocalLinkServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new Connection;
        connection->socket = socket;
        connect(socket, &QObject::destroyed, this, [connection] { delete connection; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, connection] { serve(connection); });
        if (socket->bytesAvailable() > 0) {
            serve(connection);
        }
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
        const bool accepted = handler_(connection->item.toStdString(), payload.toStdString());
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
