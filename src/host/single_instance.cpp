#include "host/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace host {

namespace {

// How long a second start keeps trying when the holder is still writing its
// lock or has just gone.
constexpr int attempts = 20;
constexpr int pauseMs = 25;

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

// The holder's process id, as the first line of the lock file. Not synced to
// the disk: it means nothing beyond its holder's life, and a sync costs
// milliseconds at every start.
void writeHolder(int lockFile) {
    const QByteArray line = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // A number that cannot be written leaves later starts going on as usual.
    if (::ftruncate(lockFile, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written =
        ::pwrite(lockFile, line.constData(), static_cast<size_t>(line.size()), 0);
}

qint64 holderOf(int lockFile) {
    char text[32] = {};
    const ssize_t length = ::pread(lockFile, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    const QByteArray firstLine = QByteArray(text, length).split('\n').value(0);
    bool number = false;
    const qint64 pid = firstLine.toLongLong(&number);
    return number ? pid : 0;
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

SingleInstance::SingleInstance(const QString& programFolder)
    : requests_({SIGUSR1}, [this](SignalArrival arrival) { activationRequested(arrival.value); }) {
    const QString name = lockNameFor(programFolder);
    if (name.isEmpty())
        return;
    const QByteArray hash = folderHash(programFolder);
    std::memcpy(&key_, hash.constData(), sizeof key_);
    const QByteArray path = QFile::encodeName(name);
    if (!tryLockOrAsk(path))
        tryAgainForAMoment(path);
}

SingleInstance::~SingleInstance() {
    // The file stays: removing it while a later start opens it would let
    // that start lock a file nobody else finds.
    if (lock_ >= 0)
        ::close(lock_);
}

bool SingleInstance::tryLockOrAsk(const QByteArray& lockPath) {
    const int file = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return true; // the runtime folder refuses the lock: go on as usual
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        lock_ = file;
        writeHolder(lock_);
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    anotherIsRunning_ = held && askHolder(file);
    ::close(file);
    return !held || anotherIsRunning_;
}

void SingleInstance::tryAgainForAMoment(const QByteArray& lockPath) {
    QTimer pause;
    int attemptsLeft = attempts - 1;
    bool decided = false;
    QObject::connect(&pause, &QTimer::timeout,
                     [&] { decided = tryLockOrAsk(lockPath) || --attemptsLeft == 0; });
    pause.start(pauseMs);
    // Events, not an event loop of its own: one would not run at all after
    // the application was told to quit.
    while (!decided)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void SingleInstance::activationRequested(int key) {
    if (key == key_ && lock_ >= 0 && activate_)
        activate_();
}

bool SingleInstance::askHolder(int lockFile) {
    const qint64 pid = holderOf(lockFile);
    if (pid <= 0)
        return false; // still being written: try again
    // The number of a holder that has just ended may be another program's
    // by now.
    if (executableOf(pid) != executableOf(QCoreApplication::applicationPid()))
        return false;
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
