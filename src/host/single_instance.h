#pragma once

#include <QLocalServer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace host {

// One running program per program folder: the pictures there are shared, and two
// programs swapping through the same files lose paintings. The first program of a
// folder listens on a local socket named after the folder (in the user's runtime
// folder); a later start finds it there, asks it to come to the front and ends.
// A socket or lock left behind by a killed program is cleared at the next start.
// Where no runtime folder can be used, every start goes on as usual.
class SingleInstance {
public:
    // Needs the application object. Decides at once: see anotherIsRunning().
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a program of this folder runs already and has been asked to come
    // to the front: this one should end without opening a window.
    bool anotherIsRunning() const { return anotherIsRunning_; }

    // What to do when a later start asks this program to come to the front.
    void onActivationRequest(std::function<void()> activate);

    // The socket's name (a full path) for a folder, or empty where there is no
    // usable runtime folder (or no folder).
    static QString serverNameFor(const QString& programFolder);

private:
    bool askRunningProgram(const QString& name);

    bool anotherIsRunning_ = false;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> activate_;
};

// Brings a window to the front: shown, not minimized, raised and active.
void bringToFront(QWidget& window);

} // namespace host
