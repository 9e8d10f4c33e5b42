// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include "storage/files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace host {

namespace {

// How long a second start keeps trying when the holder is still writing its
// lock or has just gone, and how long it waits for a holder that is closing.
constexpr int attempts = 20;
constexpr int closingAttempts = 200;
constexpr int pauseMs = 25;

constexpr QByteArrayView closingMark = " closing";

// A folder of the user's that no one else can add a file to: the lock in it can
// be neither made nor held by another user.
bool isPrivateFolder(const QByteArray& folder) {
    struct stat st {};
    return !folder.isEmpty() && folder.startsWith('/') && ::stat(folder.constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0 &&
           ::access(folder.constData(), W_OK) == 0;
}

// Where the locks live: the session's runtime folder when it is the user's own,
// else the user's data folder (made private when missing). Never a folder in the
// shared temporary folder, which another user may have made first.
QString lockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    try {
        const std::string data = storage::files::userDataFolder();
        storage::files::makeFolders(data);
        const QByteArray folder = QByteArray::fromStdString(data).chopped(1);
        if (isPrivateFolder(folder))
            return QFile::decodeName(folder);
    } catch (const std::exception&) {
    }
    return {};
}

// The executable a process runs, to tell a holder of ours from a process that
// took over a dead holder's number.
QString executableOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

// A copy of this program, wherever it is installed.
bool runsThisProgram(qint64 pid) {
    const QString theirs = executableOf(pid);
    return !theirs.isEmpty() &&
           QFileInfo(theirs).fileName() ==
               QFileInfo(executableOf(QCoreApplication::applicationPid())).fileName();
}

// The holder's process id and state as the first line of the lock file. Not
// synced to the disk: it means nothing beyond its holder's life, and a sync
// costs milliseconds at every start.
void writeHolder(int lockFile, bool closing) {
    QByteArray line = QByteArray::number(QCoreApplication::applicationPid());
    if (closing)
        line += closingMark;
    line += '\n';
    // A number that cannot be written leaves later starts going on as usual.
    if (::ftruncate(lockFile, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written =
        ::pwrite(lockFile, line.constData(), static_cast<size_t>(line.size()), 0);
}

struct Holder {
    qint64 pid = 0; // 0: not written yet
    bool closing = false;
};

Holder holderOf(int lockFile) {
    char text[48] = {};
    const ssize_t length = ::pread(lockFile, text, sizeof text - 1, 0);
    if (length <= 0)
        return {};
    const QByteArray firstLine = QByteArray(text, length).split('\n').value(0);
    const bool closing = firstLine.endsWith(closingMark);
    bool number = false;
    const qint64 pid =
        (closing ? firstLine.chopped(closingMark.size()) : firstLine).toLongLong(&number);
    return number ? Holder{pid, closing} : Holder{};
}

// Sends the request to the process only while it runs this program: through a
// process descriptor, so the number cannot go to another process in between.
bool signalOurProgram(qint64 pid, int key) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (process < 0)
        return false;
    bool sent = false;
    if (runsThisProgram(pid)) {
        siginfo_t info{};
        info.si_signo = SIGUSR1;
        info.si_code = SI_QUEUE;
        info.si_pid = ::getpid();
        info.si_uid = ::getuid();
        info.si_value.sival_int = key;
        sent = ::syscall(SYS_pidfd_send_signal, process, SIGUSR1, &info, 0) == 0;
    }
    ::close(process);
    return sent;
}

} // namespace

QString SingleInstance::lockNameFor(const QString& programFolder) {
    if (programFolder.isEmpty())
        return {};
    // The folder itself, not its name: a bind mount or a link to it is the same.
    struct stat st {};
    if (::stat(QFile::encodeName(programFolder).constData(), &st) != 0)
        return {};
    const QString folder = lockFolder();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/quarvel-%1-%2.lock")
                        .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
                        .arg(static_cast<qulonglong>(st.st_ino), 0, 16);
}

SingleInstance::SingleInstance(const QString& programFolder)
    : requests_({SIGUSR1}, [this](SignalArrival arrival) { activationRequested(arrival.value); }) {
    const QString name = lockNameFor(programFolder);
    if (name.isEmpty())
        return;
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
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

void SingleInstance::setClosing(bool closing) {
    if (lock_ >= 0)
        writeHolder(lock_, closing);
}

bool SingleInstance::tryLockOrAsk(const QByteArray& lockPath) {
    const int file =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (file < 0)
        return true; // the folder refuses the lock: go on as usual
    struct stat st {};
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(file);
        return true;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        lock_ = file;
        writeHolder(lock_, false);
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    if (held) {
        const Holder holder = holderOf(file);
        holderClosing_ = holder.closing;
        anotherIsRunning_ = !holder.closing && holder.pid > 0 && signalOurProgram(holder.pid, key_);
    }
    ::close(file);
    return !held || anotherIsRunning_;
}

void SingleInstance::tryAgainForAMoment(const QByteArray& lockPath) {
    QTimer pause;
    int attemptsLeft = attempts - 1;
    int closingAttemptsLeft = closingAttempts;
    bool decided = false;
    QObject::connect(&pause, &QTimer::timeout, [&] {
        decided = tryLockOrAsk(lockPath) ||
                  (holderClosing_ ? --closingAttemptsLeft == 0 : --attemptsLeft == 0);
    });
    pause.start(pauseMs);
    // Events, not an event loop of its own: one would not run at all after
    // the application was told to quit.
    while (!decided)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A holder that cannot be asked keeps the folder all the same: a second
    // window would write over its pictures.
    if (lock_ < 0 && !anotherIsRunning_) {
        anotherIsRunning_ = true;
        std::fprintf(stderr,
                     "Quarvel: %s is held by a program that cannot be asked to come "
                     "to the front.\n",
                     lockPath.constData());
    }
}

void SingleInstance::activationRequested(int key) {
    if (key == key_ && lock_ >= 0 && activate_)
        activate_();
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
