// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <csignal>

namespace host {

SessionEnd::SessionEnd(std::function<void()> keepPainting)
    : keepPainting_(std::move(keepPainting)),
      endingSignals_({SIGTERM, SIGHUP, SIGINT}, [this](SignalArrival) { endProgram(); }) {
    // The desktop session is ending: keep the painting now, while we are still
    // asked; no message box may hold the session up.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &context_,
                     [this](QSessionManager&) { endProgram(); });
    // Whatever else ends the event loop, the painting is kept on the way out.
    QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, &context_,
                     [this] { keepPaintingOnce(); });
}

void SessionEnd::keepPaintingOnce() {
    if (!kept_) {
        kept_ = true;
        keepPainting_();
    }
}

void SessionEnd::endProgram() {
    keepPaintingOnce();
    // The process is being ended: it goes whatever became of the painting, and
    // a repeated signal ends a close that still waits on its message box.
    QCoreApplication::exit(0);
}

} // namespace host
