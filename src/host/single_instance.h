// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "host/signal_notifier.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

namespace host {

// One running program per program folder: the pictures there are shared, and two
// programs swapping through the same files lose paintings. The first program of
// a folder holds a lock file named after the folder's identity (device and
// inode, so a bind mount or a link finds the same lock) for as long as it runs,
// in a folder only the user can add files to (the runtime folder when it is the
// user's own, else the user's data folder): no other user can make or hold it.
// A later start finds the holder through the lock, asks it with a signal
// (SIGUSR1, carrying the folder's key, sent only to a process that runs this
// program) to come to the front, and ends; while the holder is closing, it
// waits for it to end (a few seconds at most) and then opens its own window.
// A holder that cannot be asked keeps the folder: the start ends. The lock is
// the kernel's (flock), which goes with its program however that ends: the file
// a killed program left is taken over. Where no such folder can be used, every
// start goes on as usual.
//
// A lock file and a signal need nothing beyond Qt Core: a local socket would
// load Qt's network library, which costs start-up time and memory.
class SingleInstance {
public:
    // Needs the application object. Decides before it returns (see
    // anotherIsRunning()); while the holder cannot be asked yet, it tries again
    // for a moment, the event loop going on in between.
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a program of this folder runs already and has been asked to come
    // to the front: this one should end without opening a window.
    bool anotherIsRunning() const { return anotherIsRunning_; }

    // Tells later starts that this program is closing (they wait for it to end and
    // then open their own window), or that it runs on after all.
    void setClosing(bool closing);

    // What to do when a later start asks this program to come to the front.
    void onActivationRequest(std::function<void()> activate);

    // The lock file's name (a full path) for a folder, or empty where there is no
    // usable runtime folder (or no folder).
    static QString lockNameFor(const QString& programFolder);

private:
    // One try at the lock, or at asking its holder. True when that decides the
    // start (the lock is ours, its holder was asked, or no lock can be had);
    // false when a later try may do better.
    bool tryLockOrAsk(const QByteArray& lockPath);
    void tryAgainForAMoment(const QByteArray& lockPath);
    void activationRequested(int key);

    int key_ = 0;
    bool anotherIsRunning_ = false;
    // The holder found at the last try was closing.
    bool holderClosing_ = false;
    // The open lock file while this program holds the lock, else -1.
    int lock_ = -1;
    std::function<void()> activate_;
    // Ready for requests before the lock is taken: a later start may ask at once.
    SignalNotifier requests_;
};

// Brings a window to the front: shown, not minimized, raised and active.
void bringToFront(QWidget& window);

} // namespace host
