// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

namespace host {

// What one signal brought: its number, and the value its sender gave with
// sigqueue (0 when it was sent otherwise).
struct SignalArrival {
    int signal;
    int value;
};

// Turns the process's signals into calls on the event loop. A signal handler
// may do almost nothing safely, so it writes what arrived into a pipe whose
// other end the event loop watches; `received` runs there, on the thread of
// the application object, whichever thread the signal interrupted.
//
// While any notifier of a signal lives, the process handles that signal so;
// after the last one ends, the signal takes its default action again. Several
// notifiers may watch one signal: each is told of every arrival. Make and end
// notifiers on the application object's thread, while that object exists.
class SignalNotifier {
public:
    SignalNotifier(std::initializer_list<int> signals, std::function<void(SignalArrival)> received);
    ~SignalNotifier();
    SignalNotifier(const SignalNotifier&) = delete;
    SignalNotifier& operator=(const SignalNotifier&) = delete;

    // False when the system gave no pipe: the signals keep their default
    // action.
    bool watching() const { return watching_; }
    bool watches(int signal) const;

private:
    static void dispatch();

    std::vector<int> signals_;
    std::function<void(SignalArrival)> received_;
    bool watching_ = false;
};

} // namespace host
