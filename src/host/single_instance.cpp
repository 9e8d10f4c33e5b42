#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

namespace host {

namespace {

constexpr int connectTimeoutMs = 500;
constexpr int lockTimeoutMs = 3000;
const QByteArray activateMessage = QByteArrayLiteral("activate\n");

QString runtimeFolder() {
    // Qt gives $XDG_RUNTIME_DIR, or a private folder of its own in the temporary
    // folder when that is not set.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        return {};
    return folder;
}

} // namespace

QString SingleInstance::serverNameFor(const QString& programFolder) {
    if (programFolder.isEmpty())
        return {};
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return {};
    QString canonical = QFileInfo(programFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(programFolder);
    // A hash keeps the socket's path short (a local socket's path is limited)
    // and is the same for every spelling of the folder.
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return runtime + QStringLiteral("/quarvel-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const QString& programFolder) {
    const QString name = serverNameFor(programFolder);
    if (name.isEmpty())
        return;
    // Two starts at the same moment take turns here. The lock of a killed program
    // is found stale (its process is gone) and taken over.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(lockTimeoutMs))
        return;
    if (askRunningProgram(name)) {
        anotherIsRunning_ = true;
        return;
    }
    // No one answers: a socket file left behind is stale.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name))
        return;
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (activate_)
                activate_();
        }
    });
    server_ = std::move(server);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningProgram(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(activateMessage);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onActivationRequest(std::function<void()> activate) {
    activate_ = std::move(activate);
}

void bringToFront(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace host
