// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The low-level file operations of storage::files.

#include "storage/files.h"

#include "graphics/error.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace files = storage::files;
using Bytes = std::vector<std::uint8_t>;

using testsupport::TempFolder;

void writeFile(const std::string& path, const std::string& text) {
    // Replaces the file's content with text. Binary mode writes the bytes unaltered.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readFile(const std::string& path) {
    // Returns the whole content as a string; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes pattern(std::size_t n) {
    // Deterministic bytes that do not repeat every 256: byte 1 is 31, and byte 256 is 256 * 31 + 1
    // = 7937, which wraps to 1 rather than 0.
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 31 + (i >> 8));
    return b;
}

// The failure f ends with, if any.
std::optional<graphics::Error> failureOf(const std::function<void()>& f) {
    // Only graphics::Error is caught and returned; any other exception goes on to the caller.
    try {
        f();
        return std::nullopt;
    } catch (const graphics::Error& e) {
        return e;
    }
}

// The text the failure is reported with, or "" when f succeeds.
std::string messageOf(const std::function<void()>& f) {
    const std::optional<graphics::Error> failure = failureOf(f);
    return failure ? graphics::failureText(*failure) : "";
}

// Runs f in a forked child; returns the child's exit code (f's return value), or -1 when
// the child did not exit normally.
int inChild(const std::function<int()>& f) {
    // Flushing before the fork keeps buffered output from being written once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A thrown exception ends the child with 98. _exit skips the exit handlers and the test
        // framework's teardown in the child, so only the parent reports results.
        int code = 99;
        try {
            code = f();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Drops root privileges in a forked child (to the "nobody" ids); true when that worked.
bool becomeNobody() {
    // The order matters: supplementary groups and the group id can only be given up while still
    // root, so setuid comes last. The final check confirms that the effective id really changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
           ::geteuid() == 65534;
}

// A child returns this exit code when it could not give up root; the parent turns it into a skip.
constexpr int childSkipped = 77;

// Restores ::write as the low-level writer at the end of a test.
struct WriteSeam {
    // Installs f as the writer for storage::files while the object lives. The destructor passes
    // nullptr even when an assertion ends the test early.
    explicit WriteSeam(files::WriteFunction f) { files::setWriteFunctionForTesting(std::move(f)); }
    ~WriteSeam() { files::setWriteFunctionForTesting(nullptr); }
};

// ---------------------------------------------------------------------------

TEST(Files, ProgramFolderIsTheExecutablesFolder) {
    // The folder must end with a slash and be the folder of the running executable as
    // /proc/self/exe names it.
    const std::string folder = files::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    char exe[4096] = {};
    // readlink writes no terminator, so the buffer is zeroed and one byte is held back to end the
    // string.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath = exe;
    EXPECT_EQ(folder, exePath.substr(0, exePath.rfind('/') + 1));
    EXPECT_TRUE(files::exists(folder + exePath.substr(exePath.rfind('/') + 1)));
}

TEST(Files, ProgramFolderIgnoresTheCurrentFolder) {
    const std::string expected = files::programFolder();
    TempFolder t;
    // Runs in a child so that the chdir does not move the current folder of the whole test
    // process.
    EXPECT_EQ(inChild([&] {
                  if (::chdir(t.path().c_str()) != 0)
                      return 2;
                  return files::programFolder() == expected ? 0 : 1;
              }),
              0);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied at once because a later setenv may invalidate the pointer that
    // getenv returned. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Puts back the copied value, or unsets the variable when it had none before.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Files, UserDataFolderFollowsXdgThenHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected; // nullptr: refused
    };
    // XDG_DATA_HOME is used when it is an absolute path. When it is unset, empty or relative, the
    // folder falls back to HOME plus .local/share. With neither usable, including a relative HOME,
    // the call fails.
    const Case cases[] = {
        {"/data", "/home/kid", "/data/quarvel/"},
        {nullptr, "/home/kid", "/home/kid/.local/share/quarvel/"},
        {"", "/home/kid", "/home/kid/.local/share/quarvel/"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/quarvel/"},
        {nullptr, nullptr, nullptr},
        {"relative", "also-relative", nullptr},
    };
    for (const Case& c : cases) {
        // The scoped objects end with each iteration and restore both variables, so cases do not
        // leak into each other.
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(files::userDataFolder(), c.expected);
            continue;
        }
        try {
            files::userDataFolder();
            ADD_FAILURE() << "no failure";
        } catch (const graphics::Error& e) {
            EXPECT_EQ(graphics::failureText(e),
                      "Cannot tell where to keep the pictures. Set HOME or XDG_DATA_HOME to a "
                      "folder given from the root, such as /home/name");
        }
    }
}

TEST(Files, MakeFoldersCreatesPrivateParents) {
    TempFolder t;
    const std::string deep = t / "a/b/c/";
    files::makeFolders(deep);
    // The second call finds every folder present and must succeed without changing anything.
    files::makeFolders(deep); // present already: nothing to do
    struct stat st {};
    ASSERT_EQ(::stat((t / "a/b").c_str(), &st), 0);
    // A parent made on the way gets mode 0700, private to its owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    writeFile(t / "file", "x");
    // A folder that cannot be made is named as a folder, with the reason; the
    // program's own data folder also says what to do.
    const std::string failed = "Cannot create folder " + t / "file/sub" + ": Not a directory";
    const std::string dataAdvice = ". Quarvel keeps its pictures there: make sure you may write "
                                   "to it, or set XDG_DATA_HOME to a folder you may write to";
    // With or without a trailing slash, the message names the path without it.
    for (const std::string& path : {t / "file/sub/", t / "file/sub"}) {
        for (const auto& [message, text] :
             {std::pair{graphics::Message::cannotCreateFolder, failed},
              std::pair{graphics::Message::cannotCreateDataFolder, failed + dataAdvice}}) {
            try {
                files::makeFolders(path, message);
                ADD_FAILURE() << "no failure";
            } catch (const graphics::Error& e) {
                EXPECT_EQ(graphics::failureText(e), text);
            }
        }
    }
}

TEST(Files, ExistsOnlyForRegularFiles) {
    TempFolder t;
    // exists is true for regular files and for links that end at one. It is false for folders,
    // dangling links and the empty path.
    EXPECT_FALSE(files::exists(t / "missing.bmp"));
    writeFile(t / "file.bmp", "x");
    EXPECT_TRUE(files::exists(t / "file.bmp"));
    writeFile(t / "empty.bmp", "");
    EXPECT_TRUE(files::exists(t / "empty.bmp"));
    ASSERT_EQ(::mkdir((t / "LastBMP.bmp").c_str(), 0755), 0);
    EXPECT_FALSE(files::exists(t / "LastBMP.bmp")) << "a folder of that name counts as absent";
    ASSERT_EQ(::symlink((t / "file.bmp").c_str(), (t / "link.bmp").c_str()), 0);
    EXPECT_TRUE(files::exists(t / "link.bmp"));
    ASSERT_EQ(::symlink((t / "gone.bmp").c_str(), (t / "dangling.bmp").c_str()), 0);
    EXPECT_FALSE(files::exists(t / "dangling.bmp"));
    EXPECT_FALSE(files::exists(""));
}

TEST(Files, NamesAreCaseSensitive) {
    TempFolder t;
    writeFile(t / "BMP1.bmp", "x");
    EXPECT_TRUE(files::exists(t / "BMP1.bmp"));
    EXPECT_FALSE(files::exists(t / "bmp1.bmp"));
}

TEST(Files, RemoveDeletesFilesOnly) {
    TempFolder t;
    writeFile(t / "a.bmp", "x");
    // remove reports whether it deleted a file: true once, then false when the file is already
    // gone. A folder gives false and stays.
    EXPECT_TRUE(files::remove(t / "a.bmp"));
    EXPECT_FALSE(files::exists(t / "a.bmp"));
    EXPECT_FALSE(files::remove(t / "a.bmp"));
    ASSERT_EQ(::mkdir((t / "dir.bmp").c_str(), 0755), 0);
    EXPECT_FALSE(files::remove(t / "dir.bmp"));
    struct stat st {};
    EXPECT_EQ(::stat((t / "dir.bmp").c_str(), &st), 0);
}

TEST(Files, RenameNoReplaceMoves) {
    TempFolder t;
    writeFile(t / "TempBMP.bmp", "painting");
    EXPECT_TRUE(files::renameNoReplace(t / "TempBMP.bmp", t / "BMP2.bmp"));
    EXPECT_FALSE(files::exists(t / "TempBMP.bmp"));
    EXPECT_EQ(readFile(t / "BMP2.bmp"), "painting");
}

TEST(Files, RenameNoReplaceRefusesToReplace) {
    TempFolder t;
    writeFile(t / "a.bmp", "new");
    writeFile(t / "b.bmp", "old");
    // A refused rename leaves both files as they were.
    EXPECT_FALSE(files::renameNoReplace(t / "a.bmp", t / "b.bmp"));
    EXPECT_EQ(readFile(t / "a.bmp"), "new");
    EXPECT_EQ(readFile(t / "b.bmp"), "old");
    // Nor over a folder.
    ASSERT_EQ(::mkdir((t / "d.bmp").c_str(), 0755), 0);
    EXPECT_FALSE(files::renameNoReplace(t / "a.bmp", t / "d.bmp"));
    EXPECT_EQ(readFile(t / "a.bmp"), "new");
}

TEST(Files, RenameNoReplaceFailures) {
    TempFolder t;
    // Each of these fails with false and loses nothing: a missing source, a destination folder
    // that does not exist, and a rename onto the file itself.
    EXPECT_FALSE(files::renameNoReplace(t / "missing.bmp", t / "b.bmp"));
    EXPECT_FALSE(files::exists(t / "b.bmp"));
    writeFile(t / "a.bmp", "x");
    EXPECT_FALSE(files::renameNoReplace(t / "a.bmp", t / "no/such/folder.bmp"));
    EXPECT_TRUE(files::exists(t / "a.bmp"));
    EXPECT_FALSE(files::renameNoReplace(t / "a.bmp", t / "a.bmp"));
    EXPECT_TRUE(files::exists(t / "a.bmp"));
}

TEST(Files, ReplaceRenamesOverTheTarget) {
    TempFolder t;
    writeFile(t / "a.bmp", "new");
    writeFile(t / "b.bmp", "old");
    // replace overwrites the target and removes the source. Once the source is gone, a second call
    // fails and leaves the target alone.
    EXPECT_TRUE(files::replace(t / "a.bmp", t / "b.bmp"));
    EXPECT_EQ(readFile(t / "b.bmp"), "new");
    EXPECT_FALSE(files::exists(t / "a.bmp"));
    EXPECT_FALSE(files::replace(t / "a.bmp", t / "b.bmp"));
    EXPECT_EQ(readFile(t / "b.bmp"), "new");
}

// ---------------------------------------------------------------------------

TEST(FilesReadAll, ReadsTheWholeFile) {
    TempFolder t;
    const Bytes content = pattern(1228854);
    std::ofstream(t / "big.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
    // Both a large file and a two-byte one must come back byte for byte.
    EXPECT_EQ(files::readAll(t / "big.bmp"), content);
    writeFile(t / "small.bmp", "BM");
    EXPECT_EQ(files::readAll(t / "small.bmp"), bytesOf("BM"));
}

TEST(FilesReadAll, EmptyFileGivesNoBytes) {
    TempFolder t;
    writeFile(t / "empty.bmp", "");
    EXPECT_TRUE(files::readAll(t / "empty.bmp").empty());
}

TEST(FilesReadAll, MissingFileOrFolderCannotBeOpened) {
    TempFolder t;
    const std::string missing = t / "missing.bmp";
    EXPECT_EQ(messageOf([&] { files::readAll(missing); }), "Cannot open file " + missing);
    const std::string folder = t / "LastBMP.bmp";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(messageOf([&] { files::readAll(folder); }), "Cannot open file " + folder);
}

TEST(FilesReadAll, PipeIsRefusedWithoutWaiting) {
    TempFolder t;
    const std::string fifo = t / "fifo.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a fifo for reading normally blocks until a writer appears, so this test would hang
    // if readAll waited. It must fail with the open message instead.
    EXPECT_EQ(messageOf([&] { files::readAll(fifo); }), "Cannot open file " + fifo);
}

TEST(FilesReadAll, FileLargerThanTheCapIsRefused) {
    TempFolder t;
    const std::string path = t / "huge.bmp";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Sparse: takes no disk space.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(files::maxFileSize + 1)), 0);
    ::close(fd);
    // A size above files::maxFileSize is reported as a lack of system resources.
    EXPECT_EQ(messageOf([&] { files::readAll(path); }), "Out of system resources");
}

TEST(FilesReadAll, ReadErrorIsAStreamReadError) {
    // /proc/self/mem opens as a regular file, but reading at offset 0 (nothing is
    // mapped there) fails with EIO.
    struct stat st {};
    // Skipped where /proc/self/mem is missing or is not a regular file.
    if (::stat("/proc/self/mem", &st) != 0 || !S_ISREG(st.st_mode))
        GTEST_SKIP() << "no regular file whose read fails on this system";
    const std::string message = messageOf([] { files::readAll("/proc/self/mem"); });
    EXPECT_EQ(message, "Stream read error");
}

// ---------------------------------------------------------------------------

mode_t currentUmask() {
    // The umask can only be read by setting it, so it is set to 022 and the old mask is put
    // straight back.
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

TEST(FilesWrite, CreatesTheFile) {
    TempFolder t;
    const Bytes content = pattern(1228854);
    files::writeAtomically(t / "LastBMP.bmp", content);
    EXPECT_EQ(files::readAll(t / "LastBMP.bmp"), content);
    struct stat st {};
    ASSERT_EQ(::stat((t / "LastBMP.bmp").c_str(), &st), 0);
    // A new file gets 0666 masked by the umask, as a plain create does; with umask 022 that is
    // 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~currentUmask());
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"}) << "no temporary file is left";
}

TEST(FilesWrite, ReplacesTheFileAndKeepsItsMode) {
    TempFolder t;
    // The old content is longer than the new, so the test checks that no tail of it survives.
    writeFile(t / "LastBMP.bmp", "the old content, longer than the new one");
    ASSERT_EQ(::chmod((t / "LastBMP.bmp").c_str(), 0640), 0);
    files::writeAtomically(t / "LastBMP.bmp", bytesOf("new"));
    EXPECT_EQ(readFile(t / "LastBMP.bmp"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((t / "LastBMP.bmp").c_str(), &st), 0);
    // The replaced file's 0640 mode carries over instead of the umask default.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

TEST(FilesWrite, EmptyContent) {
    TempFolder t;
    files::writeAtomically(t / "e.bmp", {});
    EXPECT_TRUE(files::exists(t / "e.bmp"));
    EXPECT_EQ(readFile(t / "e.bmp"), "");
}

TEST(FilesWrite, RelativePathUsesTheCurrentFolder) {
    TempFolder t;
    // Runs in a child so the chdir stays there. The temporary must be made in that same folder,
    // since only rel.bmp is left afterwards.
    EXPECT_EQ(inChild([&] {
                  if (::chdir(t.path().c_str()) != 0)
                      return 2;
                  files::writeAtomically("rel.bmp", bytesOf("r"));
                  return 0;
              }),
              0);
    EXPECT_EQ(readFile(t / "rel.bmp"), "r");
    EXPECT_EQ(t.names(), std::set<std::string>{"rel.bmp"});
}

TEST(FilesWrite, TargetIsAFolder) {
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    writeFile(path + "/inside", "kept");
    // A folder in the target's place is refused, and its content is kept.
    EXPECT_EQ(messageOf([&] { files::writeAtomically(path, bytesOf("x")); }),
              "Cannot create file " + path);
    EXPECT_EQ(readFile(path + "/inside"), "kept");
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

TEST(FilesWrite, FolderMissing) {
    TempFolder t;
    const std::string path = t / "no-such-folder/LastBMP.bmp";
    EXPECT_EQ(messageOf([&] { files::writeAtomically(path, bytesOf("x")); }),
              "Cannot create file " + path);
    // Not even a temporary is left behind.
    EXPECT_TRUE(t.names().empty());
}

TEST(FilesWrite, UnwritableSystemFolderAlsoForRoot) {
    // /proc refuses new files even to root.
    const std::string path = "/proc/LastBMP.bmp";
    EXPECT_EQ(messageOf([&] { files::writeAtomically(path, bytesOf("x")); }),
              "Cannot create file " + path);
}

// A read-only folder. Root ignores permission bits, so as root the check runs in a child
// that has given up root ("nobody"); where that is not possible the test is skipped.
TEST(FilesWrite, ReadOnlyFolderLeavesTheOldFileWhole) {
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    writeFile(path, "old picture");
    // The folder is made read-only before the child runs and writable again afterwards, so that
    // TempFolder can remove its content.
    ASSERT_EQ(::chmod(t.path().c_str(), 0555), 0);
    const int code = inChild([&] {
        if (::geteuid() == 0 && !becomeNobody())
            return childSkipped;
        const std::string m = messageOf([&] { files::writeAtomically(path, bytesOf("new")); });
        // The child reports by exit code: 0 for the expected message, 1 for any other.
        return m == "Cannot create file " + path ? 0 : 1;
    });
    ::chmod(t.path().c_str(), 0755);
    if (code == childSkipped)
        GTEST_SKIP() << "running as root and cannot drop privileges: root ignores a folder's "
                        "read-only bits (the failure seam tests cover a failing save)";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(path), "old picture");
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

TEST(FilesWrite, ReadOnlyFileIsNotReplaced) {
    TempFolder t;
    // The folder is writable by everyone, so only the file's own 0444 mode stands in the child's
    // way.
    ASSERT_EQ(::chmod(t.path().c_str(), 0777), 0);
    const std::string path = t / "LastBMP.bmp";
    writeFile(path, "old picture");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const int code = inChild([&] {
        if (::geteuid() == 0 && !becomeNobody())
            return childSkipped;
        const std::string m = messageOf([&] { files::writeAtomically(path, bytesOf("new")); });
        return m == "Cannot create file " + path ? 0 : 1;
    });
    if (code == childSkipped)
        GTEST_SKIP() << "running as root and cannot drop privileges";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(path), "old picture");
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

TEST(FilesWrite, WriteFailingMidwayLeavesTheOldFileWhole) {
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    writeFile(path, "old picture");
    std::size_t written = 0;
    // Lets through the first 5000 bytes in total and cuts short the call that crosses that limit.
    // Every call after that fails with ENOSPC.
    WriteSeam seam([&](int fd, const void* data, std::size_t size) -> long {
        if (written >= 5000) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min<std::size_t>(size, 5000 - written);
        const long r = static_cast<long>(::write(fd, data, n));
        written += n;
        return r;
    });
    EXPECT_EQ(messageOf([&] { files::writeAtomically(path, pattern(100000)); }),
              "Stream write error");
    // Exactly 5000 bytes passed through the seam before the save gave up.
    EXPECT_EQ(written, 5000u);
    EXPECT_EQ(readFile(path), "old picture");
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

TEST(FilesWrite, WriteReturningZeroIsAStreamWriteError) {
    TempFolder t;
    const std::string path = t / "new.bmp";
    // A write that reports zero bytes must end the save with an error instead of being retried
    // without end.
    WriteSeam seam([](int, const void*, std::size_t) -> long { return 0; });
    EXPECT_EQ(messageOf([&] { files::writeAtomically(path, pattern(10)); }), "Stream write error");
    EXPECT_TRUE(t.names().empty());
}

TEST(FilesWrite, ShortWritesAndInterruptionsAreContinued) {
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    int calls = 0;
    // Every third call is interrupted with EINTR and the others write at most 777 bytes, so the
    // writer must retry and continue.
    WriteSeam seam([&](int fd, const void* data, std::size_t size) -> long {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return static_cast<long>(::write(fd, data, std::min<std::size_t>(size, 777)));
    });
    const Bytes content = pattern(20000);
    files::writeAtomically(path, content);
    EXPECT_EQ(files::readAll(path), content);
    // 20000 bytes in pieces of at most 777 take at least 26 writes, which is more than 20000 / 777
    // = 25, and the interrupted calls come on top.
    EXPECT_GT(calls, 20000 / 777);
}

TEST(FilesWrite, RealFileSizeLimitLeavesTheOldFileWhole) {
    // A real "disk full": the file-size limit makes write() fail with EFBIG partway.
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    writeFile(path, "old picture");
    const int code = inChild([&] {
        // With SIGXFSZ ignored, writing past the limit fails with EFBIG instead of killing the
        // child. The limit is set only in the child, so the test process keeps its own.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        const std::string m = messageOf([&] { files::writeAtomically(path, pattern(100000)); });
        return m == "Stream write error" ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(path), "old picture");
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

TEST(FilesWrite, TemporaryNameIsHiddenAndNamedAfterTheTarget) {
    TempFolder t;
    const std::string path = t / "BMP3.bmp";
    std::string seen;
    // The seam records the folder's names at each write. At the first write the target does not
    // exist yet, so the record starts with the temporary's name; rfind at position 0 tests for
    // that prefix.
    WriteSeam seam([&](int fd, const void* data, std::size_t size) -> long {
        for (const std::string& n : t.names())
            seen += n + ";";
        return static_cast<long>(::write(fd, data, size));
    });
    files::writeAtomically(path, bytesOf("x"));
    EXPECT_EQ(seen.rfind(".BMP3.bmp.quarvel-save-", 0), 0u) << seen;
    EXPECT_EQ(t.names(), std::set<std::string>{"BMP3.bmp"});
}

TEST(FilesWrite, LongFileName) {
    TempFolder t;
    // The name is 254 characters long. A temporary of the usual shape, at 1 + 254 + 14 + 6 = 275
    // characters, would exceed the 255-byte name limit common on Linux file systems.
    const std::string path = t / std::string(250, 'n').append(".bmp");
    files::writeAtomically(path, bytesOf("long"));
    EXPECT_EQ(readFile(path), "long");
    EXPECT_EQ(t.names().size(), 1u);
}

} // namespace

// ---------------------------------------------------------------------------
// Saves that find a way around a folder that refuses a second copy.

// The name of the file behind a descriptor, as the system tells it.
std::string nameBehind(int fd) {
    // Reads the /proc/self/fd link for fd and keeps only the last component, so a seam can tell
    // the temporary from the target. The result is empty when the link cannot be read.
    char target[4096] = {};
    const ssize_t n =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    const std::string path = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
    return path.substr(path.rfind('/') + 1);
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    // Returns 0 when the path cannot be stat'ed. Equal inodes before and after a save show that
    // the file was rewritten in place, not renamed over.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(FilesWriteFallback, NoRoomForTheTemporaryRewritesInPlace) {
    struct Case {
        const char* what;
        int temporaryErrno;     // the write of the temporary file fails with it
        const char* oldContent; // nullptr: no target yet
        std::size_t newSize;
        const char* expected; // "" success, else the message
    };
    // Only ENOSPC and EDQUOT on the temporary lead to rewriting the existing file. EIO and EFBIG
    // end the save with an error and leave the old content. With no old file there is nothing to
    // rewrite, so even a full disk fails.
    const Case cases[] = {
        {"disk full, same size", ENOSPC, "0123456789", 10, ""},
        {"quota, shorter content", EDQUOT, "0123456789abcdef", 5, ""},
        {"disk full, longer content", ENOSPC, "0123", 20000, ""},
        {"disk full, nothing to rewrite", ENOSPC, nullptr, 10, "Stream write error"},
        {"device error is not a refusal", EIO, "0123456789", 10, "Stream write error"},
        {"file size limit is not a refusal", EFBIG, "0123456789", 10, "Stream write error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string path = t / "LastBMP.bmp";
        if (c.oldContent)
            writeFile(path, c.oldContent);
        const ino_t inode = inodeOf(path);
        WriteSeam seam([&](int fd, const void* data, std::size_t size) -> long {
            // Fails every write to a file whose name starts with the temporary's hidden prefix;
            // writes to the target itself go through.
            if (nameBehind(fd).rfind(".LastBMP.bmp.", 0) == 0) {
                errno = c.temporaryErrno;
                return -1;
            }
            return static_cast<long>(::write(fd, data, size));
        });
        const Bytes content = pattern(c.newSize);
        EXPECT_EQ(messageOf([&] { files::writeAtomically(path, content); }), c.expected);
        // On success the file holds exactly the new bytes, so a shorter save also shortened it,
        // and its inode is unchanged.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(files::readAll(path), content);
            EXPECT_EQ(inodeOf(path), inode) << "rewritten in place";
        } else if (c.oldContent) {
            EXPECT_EQ(readFile(path), c.oldContent);
        }
        // In every case only the target, or nothing, remains: no temporary is left.
        EXPECT_EQ(t.names(),
                  c.oldContent ? std::set<std::string>{"LastBMP.bmp"} : std::set<std::string>{});
    }
}

// Rewriting in place keeps the new content whole elsewhere first: a kill midway
// leaves that copy, a finished rewrite removes it, and where no copy can be made
// the rewrite is still the way to save.
TEST(FilesWriteFallback, InPlaceRewriteKeepsAWholeCopyUntilItIsOnDisk) {
    enum class Copy { kept, refused };
    struct Case {
        const char* what;
        Copy copy;
        bool killMidway;
    };
    const Case cases[] = {
        {"the rewrite finishes", Copy::kept, false},
        {"killed midway", Copy::kept, true},
        {"no room for a copy either", Copy::refused, false},
    };
    // The old content is 40000 bytes and the new 50000, so the rewrite also lengthens the file.
    const Bytes old = pattern(40000);
    const Bytes content = pattern(50000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        TempFolder copies;
        const std::string path = t / "LastBMP.bmp";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(old.data()),
                   static_cast<std::streamsize>(old.size()));
        std::fflush(nullptr);
        // Forked by hand rather than through inChild, because the parent must tell whether the
        // child died of SIGKILL.
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::set<std::string> copiesSeen;
            // Every write to the temporary fails with ENOSPC, which forces the rewrite in place.
            // On a write to the target, the seam records what the copies folder holds at that
            // moment. In the kill case it then writes half of the bytes and kills the process.
            WriteSeam seam([&](int fd, const void* data, std::size_t size) -> long {
                if (nameBehind(fd).rfind(".LastBMP.bmp.", 0) == 0) {
                    errno = ENOSPC;
                    return -1;
                }
                if (nameBehind(fd) == "LastBMP.bmp") {
                    copiesSeen = copies.names();
                    if (c.killMidway) {
                        [[maybe_unused]] const long n = ::write(fd, data, size / 2);
                        ::kill(::getpid(), SIGKILL);
                    }
                }
                return static_cast<long>(::write(fd, data, size));
            });
            // The WholeCopy callback writes the new bytes as LastBMP-copy.bmp in the copies
            // folder. When the case refuses a copy, it throws a write failure with ENOSPC instead.
            const files::WholeCopy keep = [&](std::span<const std::uint8_t> bytes) {
                if (c.copy == Copy::refused)
                    throw graphics::Error(graphics::Message::streamWriteError, "copy", ENOSPC);
                return files::writeNewFile(
                    copies.path(), [](int) { return std::string("LastBMP-copy.bmp"); }, bytes);
            };
            files::writeAtomically(path, content, keep);
            // The child exits with 0 when the copy was present during the rewrite exactly when the
            // case keeps one.
            const bool copyWasThere = copiesSeen == std::set<std::string>{"LastBMP-copy.bmp"};
            ::_exit(copyWasThere == (c.copy == Copy::kept) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // After a kill during the rewrite, the copy holds the full new content.
        if (c.killMidway) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ASSERT_EQ(copies.names(), std::set<std::string>{"LastBMP-copy.bmp"});
            EXPECT_EQ(files::readAll(copies / "LastBMP-copy.bmp"), content);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy was there during the rewrite";
            // A finished save, with or without a copy, leaves the new content in place and no copy
            // behind.
            EXPECT_EQ(files::readAll(path), content);
            EXPECT_TRUE(copies.names().empty());
        }
    }
}

// A failure keeps what it is about beside its message: the path as given, and the
// system's error number where a system call failed.
TEST(FilesFailures, NameThePathAndTheSystemsError) {
    struct Case {
        const char* what;
        // act runs on t / LastBMP.bmp; the two folder cases first make a folder under that name.
        std::function<void(const std::string& path)> act; // on t / "LastBMP.bmp"
        graphics::Message message;
        int systemError;
    };
    const Case cases[] = {
        {"reading a missing file", [](const std::string& p) { files::readAll(p); },
         graphics::Message::cannotOpenFile, ENOENT},
        {"reading a folder",
         [](const std::string& p) {
             ::mkdir(p.c_str(), 0755);
             files::readAll(p);
         },
         graphics::Message::cannotOpenFile, 0},
        {"writing into a missing folder",
         [](const std::string& p) { files::writeAtomically(p + "/x.bmp", bytesOf("x")); },
         graphics::Message::cannotCreateFile, ENOENT},
        {"writing over a folder",
         [](const std::string& p) {
             ::mkdir(p.c_str(), 0755);
             files::writeAtomically(p, bytesOf("x"));
         },
         graphics::Message::cannotCreateFile, 0},
        {"writing on a full disk",
         [](const std::string& p) {
             // The seam ends with the lambda and is restored even while the failure unwinds
             // through it.
             WriteSeam seam([](int, const void*, std::size_t) -> long {
                 errno = ENOSPC;
                 return -1;
             });
             files::writeAtomically(p, bytesOf("x"));
         },
         graphics::Message::streamWriteError, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string path = t / "LastBMP.bmp";
        const std::optional<graphics::Error> failure = failureOf([&] { c.act(path); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message(), c.message);
        // The failure's path only has to begin with the path given. A system error of 0 is
        // expected for the two folder cases, and strerror prints a readable name when the number
        // differs.
        EXPECT_TRUE(failure->path().starts_with(path)) << failure->path();
        EXPECT_EQ(failure->systemError(), c.systemError) << std::strerror(failure->systemError());
    }
}

TEST(FilesWriteFallback, InPlaceWriteFailingMidwayPutsTheOldContentBack) {
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    const Bytes old = pattern(30000);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    bool failedOnce = false;
    // Writes to the temporary fail with ENOSPC, which forces the rewrite in place. Traced for
    // these 30000 bytes: the first call asking for more than 1000 writes only 1000. A later call
    // asking for exactly the remaining 29000 then fails. The writes that put the old bytes back go
    // through, as long as none of them asks for 29000.
    WriteSeam seam([&](int fd, const void* data, std::size_t size) -> long {
        if (nameBehind(fd).rfind(".LastBMP.bmp.", 0) == 0) {
            errno = ENOSPC;
            return -1;
        }
        // The rewrite in place stops after 1000 bytes; the way back then succeeds.
        if (!failedOnce && size > 1000) {
            failedOnce = true;
            return static_cast<long>(::write(fd, data, 1000));
        }
        if (failedOnce && size == 29000) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(fd, data, size));
    });
    Bytes content(30000, 0xAB);
    EXPECT_EQ(messageOf([&] { files::writeAtomically(path, content); }), "Stream write error");
    // The file holds its old bytes again and no temporary remains.
    EXPECT_EQ(files::readAll(path), old);
    EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
}

// Real refusals by the system: a folder that the user may not write into, and a
// sticky folder whose file belongs to someone else. The save runs as "nobody".
TEST(FilesWriteFallback, FolderThatRefusesNewNamesButHoldsAWritableFile) {
    struct Case {
        const char* what;
        mode_t folderMode;
        std::size_t newSize;
    };
    // Mode 0555 forbids new names in the folder. Mode 01777 is writable by everyone but sticky, so
    // a user may not rename or remove another user's file there. The file itself is 0666, so it
    // can be rewritten in place at the same size, shorter or longer.
    const Case cases[] = {
        {"read-only folder, same size", 0555, 4000},
        {"read-only folder, shorter", 0555, 100},
        {"read-only folder, longer", 0555, 9000},
        {"sticky shared folder", 01777, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string path = t / "LastBMP.bmp";
        writeFile(path, std::string(4000, 'o'));
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(t.path().c_str(), c.folderMode), 0);
        const ino_t inode = inodeOf(path);
        const Bytes content = pattern(c.newSize);
        const int code = inChild([&] {
            // The second check skips when root was not left behind, since root would not meet
            // these refusals.
            if (::geteuid() == 0 && !becomeNobody())
                return childSkipped;
            if (::geteuid() == 0 || ::getuid() == 0)
                return childSkipped;
            files::writeAtomically(path, content);
            return 0;
        });
        ::chmod(t.path().c_str(), 0755);
        // GTEST_SKIP returns from the whole test, so the remaining cases are skipped too.
        if (code == childSkipped)
            GTEST_SKIP() << "needs root to set up the folder and a second user to save as";
        EXPECT_EQ(code, 0) << "the save succeeds";
        EXPECT_EQ(files::readAll(path), content);
        EXPECT_EQ(inodeOf(path), inode);
        EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
    }
}

TEST(FilesWrite, RootKeepsTheOwnerAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    writeFile(path, "the child's painting");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // Root saves over a file owned by uid and gid 65534. The replacement keeps that owner and the
    // full mode, special bits included, which the 07777 mask checks.
    files::writeAtomically(path, bytesOf("saved by root"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(path), "saved by root");
    // A new file stays root's own.
    files::writeAtomically(t / "BMP1.bmp", bytesOf("new"));
    ASSERT_EQ(::stat((t / "BMP1.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

TEST(FilesWrite, SymbolicLinksAreWrittenThroughAndStayLinks) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // link name -> what it names
        const char* finalFile;                                  // in the "pictures" folder
        bool targetExists;
    };
    // A target starting with @ is made absolute under the test folder. Other targets are stored as
    // written and resolve from the link's own folder. The dangling case saves to a file that does
    // not exist yet.
    const Case cases[] = {
        {"absolute link", {{"LastBMP.bmp", "@pictures/art.bmp"}}, "art.bmp", true},
        {"relative link", {{"LastBMP.bmp", "pictures/art.bmp"}}, "art.bmp", true},
        {"chain of links",
         {{"LastBMP.bmp", "middle.bmp"}, {"middle.bmp", "@pictures/art.bmp"}},
         "art.bmp",
         true},
        {"dangling link", {{"LastBMP.bmp", "@pictures/new.bmp"}}, "new.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        ASSERT_EQ(::mkdir((t / "pictures").c_str(), 0755), 0);
        const std::string final = t / ("pictures/" + std::string(c.finalFile));
        if (c.targetExists) {
            writeFile(final, "old");
            ASSERT_EQ(::chmod(final.c_str(), 0604), 0);
        }
        for (const auto& [name, target] : c.links) {
            const std::string to = target[0] == '@' ? t / target.substr(1) : target;
            ASSERT_EQ(::symlink(to.c_str(), (t / name).c_str()), 0);
        }
        files::writeAtomically(t / "LastBMP.bmp", bytesOf("through the link"));
        EXPECT_EQ(readFile(final), "through the link");
        struct stat st {};
        ASSERT_EQ(::lstat((t / "LastBMP.bmp").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        ASSERT_EQ(::stat(final.c_str(), &st), 0);
        if (c.targetExists) {
            EXPECT_EQ(st.st_mode & 0777, 0604u) << "the target keeps its mode";
        }
        // Temporaries have hidden names, so no entry in the test folder may start with a dot, and
        // the pictures folder must hold only the final file.
        for (const std::string& name : t.names())
            EXPECT_NE(name[0], '.') << "no temporary left: " << name;
        std::set<std::string> inPictures;
        for (const auto& entry : std::filesystem::directory_iterator(t / "pictures"))
            inPictures.insert(entry.path().filename().string());
        EXPECT_EQ(inPictures, std::set<std::string>{c.finalFile});
    }
}

// ---------------------------------------------------------------------------

const std::vector<std::string> ourNames{"LastBMP.bmp", "BMP1.bmp", "BMP5.bmp", "TempBMP.bmp"};

TEST(FilesStaleTemporaries, OnlyOursAreRemoved) {
    struct Case {
        const char* name;
        bool removed;
    };
    // Only a hidden name made of one of the given names, then .quarvel-save-, then exactly six
    // letters or digits counts as one of ours.
    const Case cases[] = {
        {".LastBMP.bmp.quarvel-save-a1B2c3", true},
        {".BMP5.bmp.quarvel-save-XXXXXX", true},
        {".TempBMP.bmp.quarvel-save-000000", true},
        {"LastBMP.bmp", false},
        {"BMP1.bmp", false},
        {".LastBMP.bmp.backup", false}, // the user's own hidden files, shaped
        {".BMP1.bmp.copy01", false},    // like the temporaries of old
        {".LastBMP.bmp.a1B2c3", false},
        {".LastBMP.bmp.quarvel-save-a1B2c", false},   // five characters
        {".LastBMP.bmp.quarvel-save-a1B2c3d", false}, // seven
        {".LastBMP.bmp.quarvel-save-a1-2c3", false},  // not a letter or digit
        {".LastBMP.bmp.quarvel-copy-a1B2c3", false},  // another mark
        {".BMP2.bmp.quarvel-save-a1B2c3", false},     // not one of the names given
        {".other.bmp.quarvel-save-a1B2c3", false},
        {"LastBMP.bmp.quarvel-save-a1B2c3", false},  // not hidden
        {".lastbmp.bmp.quarvel-save-a1B2c3", false}, // names are case-sensitive
        {".bashrc", false},
    };
    TempFolder t;
    for (const Case& c : cases)
        writeFile(t / c.name, "x");
    // A folder with a matching name is kept: only files are removed.
    ASSERT_EQ(::mkdir((t / ".BMP1.bmp.quarvel-save-abcdef").c_str(), 0755), 0); // a folder: kept
    files::removeStaleTemporaries(t.path(), ourNames);
    const std::set<std::string> left = t.names();
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.name), c.removed ? 0u : 1u) << c.name;
    EXPECT_EQ(left.count(".BMP1.bmp.quarvel-save-abcdef"), 1u);
    files::removeStaleTemporaries(t / "missing/", ourNames); // no folder: nothing happens
}

// A folder shared with another user may hold their save in progress.
TEST(FilesStaleTemporaries, AnotherUsersTemporaryIsKept) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempFolder t;
    // Both temporaries have the same shape and only their owners differ; only ours is removed.
    const std::string theirs = t / ".BMP1.bmp.quarvel-save-Ab12Cd";
    writeFile(theirs, "their half-saved slot");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    writeFile(t / ".LastBMP.bmp.quarvel-save-Ab12Cd", "ours");
    files::removeStaleTemporaries(t.path(), ourNames);
    EXPECT_EQ(t.names(), std::set<std::string>{".BMP1.bmp.quarvel-save-Ab12Cd"});
}

// A save killed at any moment leaves the old file whole; the temporary it leaves
// behind is one that removeStaleTemporaries recognises.
TEST(FilesStaleTemporaries, KillDuringASaveLeavesTheOldFileWholeAndATemporaryOfOurs) {
    TempFolder t;
    const std::string path = t / "LastBMP.bmp";
    const Bytes old = pattern(50000);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    // The save is killed before its first byte, after one byte, and after 25000 bytes.
    for (const std::size_t killAfter : {std::size_t{0}, std::size_t{1}, std::size_t{25000}}) {
        SCOPED_TRACE(killAfter);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::size_t written = 0;
            // Set directly instead of through WriteSeam, since the child never returns normally.
            // Each call writes only what is left of the budget, and the first call after the
            // budget is spent kills the process. The kill comes before the subtraction, so
            // killAfter - written never goes below zero.
            files::setWriteFunctionForTesting([&](int fd, const void* data, std::size_t size) {
                if (written >= killAfter)
                    ::kill(::getpid(), SIGKILL);
                const std::size_t n = std::min(size, killAfter - written);
                written += n;
                return static_cast<long>(::write(fd, data, n));
            });
            files::writeAtomically(path, pattern(60000));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(files::readAll(path), old) << "the old file is whole";
        // Two names remain: the untouched target and the temporary that the killed save left.
        EXPECT_EQ(t.names().size(), 2u) << "the killed save left its temporary";
        files::removeStaleTemporaries(t.path(), ourNames);
        EXPECT_EQ(t.names(), std::set<std::string>{"LastBMP.bmp"});
    }
}
