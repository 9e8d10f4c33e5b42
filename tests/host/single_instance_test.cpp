// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One program per program folder: a second start finds the first and asks it to
// come to the front; different folders, stale locks and a missing runtime folder.

#include "host/single_instance.h"

#include "environment_variable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::EnvironmentVariable;

// Points the runtime folder at a fresh private folder for one test.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            oldRuntime = old;
        ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (oldRuntime)
            ::setenv("XDG_RUNTIME_DIR", oldRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    QTemporaryDir runtime;
    QTemporaryDir folderA;
    QTemporaryDir folderB;
    std::optional<std::string> oldRuntime;
};

TEST_F(SingleInstanceTest, ASecondStartInTheSameFolderAsksTheFirstToComeToTheFront) {
    host::SingleInstance first(folderA.path());
    ASSERT_FALSE(first.anotherIsRunning());
    int activations = 0;
    first.onActivationRequest([&] { ++activations; });

    // The same folder spelled another way is the same folder.
    const host::SingleInstance second(folderA.path() + "/./");
    EXPECT_TRUE(second.anotherIsRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }));

    const host::SingleInstance other(folderB.path());
    EXPECT_FALSE(other.anotherIsRunning()) << "another folder is independent";
    QTest::qWait(50);
    EXPECT_EQ(activations, 1);
}

TEST_F(SingleInstanceTest, WhatAGoneProgramLeftBehindDoesNotBlockTheNextStart) {
    const QString name = host::SingleInstance::lockNameFor(folderA.path());
    ASSERT_FALSE(name.isEmpty());
    ASSERT_TRUE(name.startsWith(runtime.path()));
    // The lock file of a program that was killed at its start.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(name);
        ::_exit(lock.tryLock(0) ? 0 : 1); // gone without unlocking
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(name));
    {
        host::SingleInstance first(folderA.path());
        EXPECT_FALSE(first.anotherIsRunning());
        const host::SingleInstance second(folderA.path());
        EXPECT_TRUE(second.anotherIsRunning()) << "the first took the lock over";
    }
    const host::SingleInstance afterTheFirstEnded(folderA.path());
    EXPECT_FALSE(afterTheFirstEnded.anotherIsRunning());
}

// The lock is held, but the number in it is now another program's (its
// holder has just ended and the number was reused): that program must not get
// the signal, which would end it.
TEST_F(SingleInstanceTest, ANumberInTheLockThatIsAnotherProgramsGetsNoSignal) {
    // Until it runs the other program, the child is a copy of this one: the
    // pipe's end closes on exec, so its end of file says the exec is done.
    int execDone[2];
    ASSERT_EQ(::pipe2(execDone, O_CLOEXEC), 0);
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        ::close(execDone[0]);
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(stranger, 0);
    ::close(execDone[1]);
    char byte;
    EXPECT_EQ(::read(execDone[0], &byte, 1), 0);
    ::close(execDone[0]);
    const QString name = host::SingleInstance::lockNameFor(folderA.path());
    QFile lock(name);
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    lock.write(QByteArray::number(stranger) + "\n");
    lock.flush();

    // The folder stays the holder's: a second window would write over its pictures.
    const host::SingleInstance start(folderA.path());
    EXPECT_TRUE(start.anotherIsRunning());
    int status = 0;
    EXPECT_EQ(::waitpid(stranger, &status, WNOHANG), 0) << "the other program ended";
    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, &status, 0);
}

// The lock is held, but its holder has not written its number yet: a start
// tries again for a moment, with the event loop going on in between (here it
// is what writes the number). When no number comes, the folder stays the
// holder's all the same.
TEST_F(SingleInstanceTest, AHolderStillWritingItsNumberIsAskedOnceItIsThere) {
    struct Case {
        const char* what;
        bool numberComes;
        bool anotherIsRunning;
    };
    for (const Case& c :
         {Case{"the number comes", true, true}, Case{"no number comes", false, true}}) {
        SCOPED_TRACE(c.what);
        QFile lock(host::SingleInstance::lockNameFor(folderA.path()));
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
        if (c.numberComes)
            QTimer::singleShot(60, &lock, [&lock] {
                lock.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n");
                lock.flush();
            });

        const host::SingleInstance start(folderA.path());
        EXPECT_EQ(start.anotherIsRunning(), c.anotherIsRunning);
    }
}

TEST_F(SingleInstanceTest, WithoutAPrivateFolderForTheLockEveryStartGoesOn) {
    // Neither the runtime folder nor the user's data folder can be used.
    ::setenv("XDG_RUNTIME_DIR", "/proc/no-such-folder", 1);
    const EnvironmentVariable data("XDG_DATA_HOME", "/proc/version"); // a file
    EXPECT_TRUE(host::SingleInstance::lockNameFor(folderA.path()).isEmpty());
    const host::SingleInstance first(folderA.path());
    const host::SingleInstance second(folderA.path());
    EXPECT_FALSE(first.anotherIsRunning());
    EXPECT_FALSE(second.anotherIsRunning());
}

// A runtime folder another user made, or could add files to, never holds the lock:
// it goes to the user's data folder, and the guard holds.
TEST_F(SingleInstanceTest, ARuntimeFolderOthersCanWriteIsNotUsed) {
    struct Case {
        const char* what;
        bool otherOwner; // else writable by all
        bool unsetRuntime;
    };
    const Case cases[] = {
        {"the runtime folder writable by all", false, false},
        {"the runtime folder made by another user", true, false},
        {"no runtime folder, Qt's fallback made by another user first", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && ::geteuid() != 0) {
            std::cout << "skipped (giving a folder to another user needs root): " << c.what << "\n";
            continue;
        }
        QTemporaryDir temporary;
        QTemporaryDir data;
        const EnvironmentVariable dataHome("XDG_DATA_HOME", data.path().toStdString());
        const EnvironmentVariable tmp("TMPDIR", temporary.path().toStdString());
        const QString unsafe = temporary.path() + "/runtime-" + qgetenv("USER");
        ASSERT_TRUE(QDir().mkpath(unsafe));
        if (c.otherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(unsafe).constData(), 65534, 65534), 0);
        }
        ::chmod(QFile::encodeName(unsafe).constData(), c.otherOwner ? 0700 : 0777);
        if (c.unsetRuntime)
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(unsafe).constData(), 1);
        EXPECT_TRUE(host::SingleInstance::lockNameFor(folderA.path()).startsWith(data.path()))
            << host::SingleInstance::lockNameFor(folderA.path()).toStdString();
        const host::SingleInstance first(folderA.path());
        const host::SingleInstance second(folderA.path());
        EXPECT_FALSE(first.anotherIsRunning());
        EXPECT_TRUE(second.anotherIsRunning());
    }
}

// The same folder reached through a bind mount is the same folder.
TEST_F(SingleInstanceTest, TheSameFolderThroughABindMountIsFound) {
    const QString mounted = folderB.path() + "/mounted";
    ASSERT_TRUE(QDir().mkpath(mounted));
    if (::mount(QFile::encodeName(folderA.path()).constData(),
                QFile::encodeName(mounted).constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a bind mount needs root and a system that permits it: "
                     << std::strerror(errno);
    {
        const host::SingleInstance first(folderA.path());
        const host::SingleInstance second(mounted);
        EXPECT_FALSE(first.anotherIsRunning());
        EXPECT_TRUE(second.anotherIsRunning());
    }
    ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
}

// A start while the holder closes waits for it to end, sends it nothing, and then
// holds the folder itself; a close that was called off makes the holder one to
// ask again.
TEST_F(SingleInstanceTest, AStartWhileTheHolderClosesWaitsAndThenTakesTheFolder) {
    std::optional<host::SingleInstance> first(std::in_place, folderA.path());
    int activations = 0;
    first->onActivationRequest([&] { ++activations; });
    first->setClosing(true);
    first->setClosing(false);
    EXPECT_TRUE(host::SingleInstance(folderA.path()).anotherIsRunning()) << "it runs on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }));

    first->setClosing(true);
    QTimer::singleShot(300, [&] { first.reset(); });
    const host::SingleInstance second(folderA.path());
    EXPECT_FALSE(second.anotherIsRunning());
    EXPECT_FALSE(first.has_value()) << "it waited for the first to end";
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(host::SingleInstance(folderA.path()).anotherIsRunning()) << "the second holds it";
}

} // namespace
