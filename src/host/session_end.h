#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace host {

// Keeps the painting when the program is ended from outside: on SIGTERM,
// SIGHUP or SIGINT (Ctrl+C in a terminal), when the desktop session ends, or
// when the event loop is told to quit, `keepPainting` runs once, without
// waiting for anyone, and the program ends. One instance at a time; it owns
// the process's handlers of those signals while it lives.
class SessionEnd {
public:
    explicit SessionEnd(std::function<void()> keepPainting);
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void endProgram();

    std::function<void()> keepPainting_;
    // Ends the connections to the application's signals with this object.
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    bool ending_ = false;
};

} // namespace host
