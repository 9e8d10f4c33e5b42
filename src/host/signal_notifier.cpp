// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/signal_notifier.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

// Made with the first notifier and open for the rest of the process: a handler
// still running on another thread as the last notifier ends never writes into
// a closed descriptor, or into one whose number went to another file.
int readEnd = -1;
std::atomic<int> writeEnd{-1};

// The notifiers alive, on the application object's thread only.
std::vector<SignalNotifier*> notifiers;
// The watcher of the read end; it goes with the application object.
QPointer<QSocketNotifier> readable;

extern "C" void onSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    const SignalArrival arrival{signal, info->si_code == SI_QUEUE ? info->si_value.sival_int : 0};
    // Shorter than PIPE_BUF: arrivals written on several threads never mix.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &arrival, sizeof arrival);
    errno = savedErrno;
}

bool openPipe() {
    if (readEnd >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

bool watched(int signal) {
    return std::any_of(notifiers.begin(), notifiers.end(),
                       [signal](const SignalNotifier* n) { return n->watches(signal); });
}

void handle(int signal) {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

SignalNotifier::SignalNotifier(std::initializer_list<int> signals,
                               std::function<void(SignalArrival)> received)
    : signals_(signals), received_(std::move(received)) {
    if (!openPipe())
        return;
    if (!readable) {
        readable =
            new QSocketNotifier(readEnd, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(readable, &QSocketNotifier::activated, readable, &dispatch);
    }
    for (int signal : signals_)
        if (!watched(signal))
            handle(signal);
    notifiers.push_back(this);
    watching_ = true;
}

SignalNotifier::~SignalNotifier() {
    if (!watching_)
        return;
    notifiers.erase(std::find(notifiers.begin(), notifiers.end(), this));
    for (int signal : signals_)
        if (!watched(signal))
            ::signal(signal, SIG_DFL);
}

bool SignalNotifier::watches(int signal) const {
    return std::find(signals_.begin(), signals_.end(), signal) != signals_.end();
}

void SignalNotifier::dispatch() {
    SignalArrival arrival{};
    while (::read(readEnd, &arrival, sizeof arrival) == sizeof arrival) {
        // Whoever is told may end notifiers, itself among them.
        const std::vector<SignalNotifier*> alive = notifiers;
        for (SignalNotifier* notifier : alive) {
            const bool stillAlive =
                std::find(notifiers.begin(), notifiers.end(), notifier) != notifiers.end();
            if (stillAlive && notifier->watches(arrival.signal)) {
                const auto received = notifier->received_;
                received(arrival);
            }
        }
    }
}

} // namespace host
