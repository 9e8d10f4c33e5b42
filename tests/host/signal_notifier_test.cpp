// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Signals reach the event loop: with the value they carry, from whichever
// thread they interrupted, to every notifier of the signal; after the last
// notifier the signal takes its default action again.

#include "host/signal_notifier.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One delivery as the listener saw it, with whether its callback ran on the application's thread,
// so the test can tell a delivery handed to the event loop from one run on the interrupted thread.
struct Heard {
    host::SignalArrival arrival;
    bool onTheApplicationThread;
};

// Keeps what its notifier is told.
class Listener {
public:
    // The notifier calls back into this object through the captured this; heard is declared before
    // notifier_, so it is constructed before any callback can come and destroyed only after the
    // notifier is gone.
    explicit Listener(std::initializer_list<int> signals)
        : notifier_(signals, [this](host::SignalArrival arrival) {
              heard.push_back({arrival, QThread::currentThread() == qApp->thread()});
          }) {}

    std::vector<Heard> heard;

private:
    host::SignalNotifier notifier_;
};

// A null new action only reads the current disposition, so asking changes nothing.
bool takesDefaultAction(int signal) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

void sendToThisProcess(int signal) {
    ::kill(::getpid(), signal);
}

// SIGUSR2 is sent three ways, each with a fresh listener, and each must arrive exactly once,
// carrying the sent value, on the application thread.
TEST(SignalNotifier, TellsTheEventLoopWhatArrivedWhateverThreadItInterrupted) {
    struct Sender {
        const char* how;
        std::function<void()> send;
        int value;
    };
    const Sender senders[] = {
        {"kill", [] { sendToThisProcess(SIGUSR2); }, 0},
        {"sigqueue with a value",
         [] {
             // Zero-initialised so that only sival_int is set, and the value the notifier reports
             // can be compared exactly with 4711.
             union sigval value {};
             value.sival_int = 4711;
             ::sigqueue(::getpid(), SIGUSR2, value);
         },
         4711},
        {"raised on another thread", [] { std::thread([] { ::raise(SIGUSR2); }).join(); }, 0},
    };
    for (const Sender& sender : senders) {
        SCOPED_TRACE(sender.how);
        Listener listener({SIGUSR2});
        sender.send();
        // Nothing is heard straight after sending: the callback waits for the event loop rather
        // than running inside the handler.
        EXPECT_TRUE(listener.heard.empty()) << "told inside the signal handler";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.heard.empty(); }));
        // One more pass of the event loop lets any second, duplicate delivery come in before the
        // count is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(listener.heard.size(), 1u);
        EXPECT_EQ(listener.heard[0].arrival.signal, SIGUSR2);
        EXPECT_EQ(listener.heard[0].arrival.value, sender.value);
        EXPECT_TRUE(listener.heard[0].onTheApplicationThread);
    }
}

// first watches SIGUSR2 alone and second watches SIGUSR2 and SIGURG; SIGURG's default action is to
// be ignored, so sending it is harmless even if no handler is installed.
TEST(SignalNotifier, EveryNotifierOfASignalHearsItAndTheLastGivesTheDefaultBack) {
    std::optional<Listener> first;
    std::optional<Listener> second;
    first.emplace(std::initializer_list<int>{SIGUSR2});
    second.emplace(std::initializer_list<int>{SIGUSR2, SIGURG});

    sendToThisProcess(SIGUSR2);
    sendToThisProcess(SIGURG);
    // Only second hears both signals, so the wait is on it; processEvents then lets first's
    // delivery arrive too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->heard.size() == 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(first->heard.size(), 1u) << "told of a signal it does not watch";
    EXPECT_EQ(first->heard[0].arrival.signal, SIGUSR2);
    EXPECT_EQ(second->heard[0].arrival.signal, SIGUSR2);
    EXPECT_EQ(second->heard[1].arrival.signal, SIGURG);

    first.reset();
    // Destroying one of two notifiers must leave the handler installed, and the signal sent next
    // must still reach second.
    EXPECT_FALSE(takesDefaultAction(SIGUSR2)) << "the second notifier still watches it";
    sendToThisProcess(SIGUSR2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->heard.size() == 3; }));

    second.reset();
    // With the last notifier gone, both signals have SIG_DFL again; SIGUSR2 is not sent after
    // this, since its default action would end the process.
    EXPECT_TRUE(takesDefaultAction(SIGUSR2));
    EXPECT_TRUE(takesDefaultAction(SIGURG));
}

} // namespace
