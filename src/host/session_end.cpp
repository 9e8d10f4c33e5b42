#include "host/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

constexpr std::array endingSignals{SIGTERM, SIGHUP, SIGINT};

// A signal handler may do almost nothing, so it writes one byte into a pipe
// whose other end the event loop watches.
int signalPipe[2] = {-1, -1};

extern "C" void onEndingSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

void drainPipe() {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> keepPainting)
    : keepPainting_(std::move(keepPainting)), context_(std::make_unique<QObject>()) {
    QObject* context = context_.get();
    // Without the pipe the signals keep their default action; everything else
    // still works.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, context, [this] {
            drainPipe();
            endProgram();
        });
        for (int signal : endingSignals)
            setHandler(signal, onEndingSignal);
    }

    // The desktop session is ending: keep the painting now, while we are still
    // asked; no message box may hold the session up.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, context,
                     [this](QSessionManager&) { endProgram(); });
    // Whatever else ends the event loop, the painting is kept on the way out.
    QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, context, [this] {
        if (!ending_) {
            ending_ = true;
            keepPainting_();
        }
    });
}

SessionEnd::~SessionEnd() {
    if (!signalNotifier_)
        return;
    for (int signal : endingSignals)
        setHandler(signal, SIG_DFL);
    signalNotifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SessionEnd::endProgram() {
    if (!ending_) {
        ending_ = true;
        keepPainting_();
    }
    // The process is being ended: it goes whatever became of the painting, and
    // a repeated signal ends a close that still waits on its message box.
    QCoreApplication::exit(0);
}

} // namespace host
