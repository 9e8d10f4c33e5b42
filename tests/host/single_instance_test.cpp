// One program per program folder: a second start finds the first and asks it to
// come to the front; different folders, stale locks and a missing runtime folder.

#include "host/single_instance.h"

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

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

    const host::SingleInstance start(folderA.path());
    EXPECT_FALSE(start.anotherIsRunning());
    int status = 0;
    EXPECT_EQ(::waitpid(stranger, &status, WNOHANG), 0) << "the other program ended";
    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, &status, 0);
}

// The lock is held, but its holder has not written its number yet: a start
// tries again for a moment, with the event loop going on in between (here it
// is what writes the number), and goes on as usual when no number comes.
TEST_F(SingleInstanceTest, AHolderStillWritingItsNumberIsAskedOnceItIsThere) {
    struct Case {
        const char* what;
        bool numberComes;
        bool anotherIsRunning;
    };
    for (const Case& c :
         {Case{"the number comes", true, true}, Case{"no number comes", false, false}}) {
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

TEST_F(SingleInstanceTest, WithoutARuntimeFolderEveryStartGoesOn) {
    // Neither the runtime folder nor the temporary folder, Qt's fallback, can be used.
    ::setenv("XDG_RUNTIME_DIR", "/proc/no-such-folder", 1);
    const std::optional<std::string> oldTemp =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    ::setenv("TMPDIR", "/proc/version", 1); // a file: no folder can be made in it
    EXPECT_TRUE(host::SingleInstance::lockNameFor(folderA.path()).isEmpty());
    const host::SingleInstance first(folderA.path());
    const host::SingleInstance second(folderA.path());
    EXPECT_FALSE(first.anotherIsRunning());
    EXPECT_FALSE(second.anotherIsRunning());
    oldTemp ? ::setenv("TMPDIR", oldTemp->c_str(), 1) : ::unsetenv("TMPDIR");
}

} // namespace
