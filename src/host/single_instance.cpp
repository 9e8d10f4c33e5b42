#include "host/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host {

namespace {

// How long a second start keeps trying when the holder is still writing its
// lock or has just gone.
constexpr int attempts = 20;
constexpr int pauseMs = 25;

// The handler may do almost nothing: it passes the folder key the signal
// carries into a pipe that the event loop watches.
int requestPipe[2] = {-1, -1};
// The programs' instances of this process that listen (one, but for tests),
// and the one watcher of the pipe they share while any of them lives.
std::vector<SingleInstance*> listeners;
QSocketNotifier* requests = nullptr;

extern "C" void onActivationSignal(int, siginfo_t* info, void*) {
    const int savedErrno = errno;
    const int key = info->si_value.sival_int;
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &key, sizeof key);
    errno = savedErrno;
}

QString runtimeFolder() {
    // Qt gives $XDG_RUNTIME_DIR, or a private folder of its own in the temporary
    // folder when that is not set.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        return {};
    return folder;
}

QString canonicalFolder(const QString& programFolder) {
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(programFolder) : canonical;
}

QByteArray folderHash(const QString& programFolder) {
    return QCryptographicHash::hash(canonicalFolder(programFolder).toUtf8(),
                                    QCryptographicHash::Sha256);
}

// The executable a process runs, to tell a holder of ours from a process that
// took over a dead holder's number.
QString executableOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

} // namespace

QString SingleInstance::lockNameFor(const QString& programFolder) {
    if (programFolder.isEmpty())
        return {};
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return {};
    // The same name for every spelling of the folder.
    return runtime + QStringLiteral("/quarvel-") +
           QString::fromLatin1(folderHash(programFolder).toHex().left(32)) +
           QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& programFolder) {
    const QString name = lockNameFor(programFolder);
    if (name.isEmpty())
        return;
    const QByteArray hash = folderHash(programFolder);
    std::memcpy(&key_, hash.constData(), sizeof key_);
    // Ready for requests before the lock is taken: a later start may ask at once.
    listen();
    lock_ = std::make_unique<QLockFile>(name);
    lock_->setStaleLockTime(0); // stale only when its process is gone
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (lock_->tryLock(0))
            return;
        if (lock_->error() != QLockFile::LockFailedError)
            break; // the runtime folder refuses the lock: go on as usual
        if (askHolder()) {
            anotherIsRunning_ = true;
            break;
        }
        QThread::msleep(pauseMs);
    }
    lock_.reset();
}

SingleInstance::~SingleInstance() {
    lock_.reset();
    const auto me = std::find(listeners.begin(), listeners.end(), this);
    if (me == listeners.end())
        return;
    listeners.erase(me);
    if (!listeners.empty())
        return;
    ::signal(SIGUSR1, SIG_DFL);
    delete std::exchange(requests, nullptr);
    ::close(requestPipe[0]);
    ::close(requestPipe[1]);
    requestPipe[0] = requestPipe[1] = -1;
}

void SingleInstance::activationRequested(int key) {
    for (SingleInstance* instance : listeners)
        if (instance->key_ == key && instance->lock_ && instance->activate_)
            instance->activate_();
}

void SingleInstance::listen() {
    if (listeners.empty()) {
        if (::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        requests = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read);
        QObject::connect(requests, &QSocketNotifier::activated, requests, [] {
            int key = 0;
            while (::read(requestPipe[0], &key, sizeof key) == sizeof key)
                activationRequested(key);
        });
        struct sigaction action {};
        action.sa_sigaction = onActivationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        ::sigaction(SIGUSR1, &action, nullptr);
    }
    listeners.push_back(this);
}

bool SingleInstance::askHolder() {
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!lock_->getLockInfo(&pid, &hostName, &appName) || pid <= 0)
        return false; // still being written, or gone: try again
    if (executableOf(pid) != executableOf(QCoreApplication::applicationPid())) {
        lock_->removeStaleLockFile();
        return false;
    }
    union sigval value {};
    value.sival_int = key_;
    return ::sigqueue(static_cast<pid_t>(pid), SIGUSR1, value) == 0;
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
