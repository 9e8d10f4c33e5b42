// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "host/signal_notifier.h"

#include <QObject>
#include <functional>

namespace host {

// Keeps the painting when the program is ended from outside: on SIGTERM,
// SIGHUP or SIGINT (Ctrl+C in a terminal), when the desktop session ends, or
// when the event loop is told to quit, `keepPainting` runs once, without
// waiting for anyone, and the program ends. It owns the process's handlers of
// those signals while it lives.
class SessionEnd {
public:
    explicit SessionEnd(std::function<void()> keepPainting);
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void keepPaintingOnce();
    void endProgram();

    std::function<void()> keepPainting_;
    bool kept_ = false;
    // Ends the connections to the application's signals with this object.
    QObject context_;
    SignalNotifier endingSignals_;
};

} // namespace host
