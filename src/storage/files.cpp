// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/files.h"

#include "graphics/error.h"
#include "storage/reading_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace storage::files {

namespace {

WriteFunction& writeFunction() {
    static WriteFunction function;
    return function;
}

long writeSome(int fd, const void* data, std::size_t size) {
    const WriteFunction& function = writeFunction();
    if (function)
        return function(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
}

// Closes a descriptor once, at the end of its scope unless released earlier.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// The process's umask, read without changing it (umask() cannot be read alone).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
            } catch (const std::exception&) {
                break;
            }
        }
    }
    return 022;
}

// The name template of a temporary for `name` in the folder, with the mark that no
// file of the user's carries, so that the clean-up can never take one of theirs.
std::string temporaryTemplate(const std::string& folderPrefix, const std::string& name) {
    return folderPrefix + "." + name + temporaryMark + "XXXXXX";
}

void syncFolder(const std::string& folderPrefix) {
    // Makes a rename durable. Some file systems cannot sync a folder; the new
    // content is in place either way, so a failure here is not reported.
    const std::string folder = folderPrefix.empty() ? std::string(".") : folderPrefix;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The folder part of a path, ending with '/', or "" for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int renameNoReplaceSyscall(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

} // namespace

void setWriteFunctionForTesting(WriteFunction write) {
    writeFunction() = std::move(write);
}

std::string programFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            throw graphics::Error(graphics::Message::cannotOpenFile, "/proc/self/exe", errno);
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind('/');
    return slash == std::string::npos ? std::string("/") : buffer.substr(0, slash + 1);
}

std::string userDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/quarvel/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/quarvel/";
    throw graphics::Error(graphics::Message::noDataFolder);
}

void makeFolders(const std::string& path, graphics::Message failure) {
    std::error_code error;
    const std::filesystem::path folder(path);
    // Named as a folder, without the closing '/'.
    const std::string name = folder.has_filename() ? path : folder.parent_path().string();
    if (std::filesystem::is_directory(folder, error))
        return;
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (part.empty() || std::filesystem::is_directory(made, error))
            continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw graphics::Error(failure, name, errno);
    }
    if (!std::filesystem::is_directory(folder, error))
        throw graphics::Error(failure, name, ENOTDIR);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (renameNoReplaceSyscall(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // The file system cannot rename without replacing: link() never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool isPlainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exchange(const std::string& first, const std::string& second) {
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    syncFolder(folderOf(first));
    if (folderOf(second) != folderOf(first))
        syncFolder(folderOf(second));
    return true;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    const ReadingFile file(path);
    const int fd = file.descriptor();
    const graphics::Error tooLarge(graphics::Message::outOfResources, path);
    if (file.size() > maxFileSize)
        throw tooLarge;

    std::vector<std::uint8_t> bytes;
    std::size_t got = 0;
    try {
        // One read more than the size told, so a file that grew since is noticed.
        bytes.resize(static_cast<std::size_t>(file.size()) + 1);
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > maxFileSize)
                    throw tooLarge;
                bytes.resize(static_cast<std::size_t>(
                    std::min<std::uint64_t>(maxFileSize + 1, bytes.size() * 2)));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw graphics::Error(graphics::Message::streamReadError, path, errno);
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        throw tooLarge;
    }
    if (got > maxFileSize)
        throw tooLarge;
    bytes.resize(got);
    return bytes;
}

namespace {

// Where a write through `path` lands: the path itself, or for a symbolic link the
// file at the end of its chain (which need not exist yet). Relative links count
// from the link's own folder.
std::string finalTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            return current;
        link.resize(static_cast<std::size_t>(n));
        if (link.empty() || link[0] != '/') {
            const std::size_t slash = current.rfind('/');
            link =
                (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + link;
        }
        current = link;
    }
    return current; // a loop: writing fails on it below
}

// Writes all bytes at the descriptor's position; false with errno set on failure.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::size_t chunk = std::min<std::size_t>(left, std::size_t{1} << 30);
        const long n = writeSome(fd, data, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || static_cast<std::size_t>(n) > chunk) {
            if (n >= 0)
                errno = EIO;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A refusal of the folder (no permission to add or replace a name, no room or quota
// for a second copy) that rewriting the existing file in place may get around.
bool folderRefused(int error) {
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

// What stopped the atomic replace, and whether rewriting in place may still succeed.
struct Refusal {
    graphics::Error failure;
    bool tryInPlace;
};

// The atomic replace of `target` (what `path` leads to); returns nothing on success,
// else why it failed. The temporary file is removed on every failure.
std::optional<Refusal> replaceWholeFile(const std::string& target, const struct stat* old,
                                        std::span<const std::uint8_t> bytes,
                                        const std::string& path) {
    using graphics::Message;
    const std::string folderPrefix = folderOf(target);
    std::string name = target.substr(folderPrefix.size());
    if (name.size() > 200)
        name.resize(200); // leave room for ".", the mark and "XXXXXX" within NAME_MAX
    std::string temporary = temporaryTemplate(folderPrefix, name);
    const int raw = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (raw < 0) {
        const int error = errno;
        return Refusal{graphics::Error(Message::cannotCreateFile, path, error),
                       folderRefused(error)};
    }
    Descriptor fd(raw);

    const auto fail = [&](Message message, bool tryInPlace) {
        const int error = errno;
        if (fd.get() >= 0)
            fd.close();
        ::unlink(temporary.c_str());
        return Refusal{graphics::Error(message, path, error), tryInPlace};
    };
    const auto noRoom = [] { return errno == ENOSPC || errno == EDQUOT; };

    // The owner first: changing it clears set-id bits that the mode then restores.
    // Only root can give a file away; a file it replaces keeps its owner, so the
    // user's next save still may write it.
    if (old && ::geteuid() == 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
    }
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd.get(), mode) != 0)
        return fail(Message::cannotCreateFile, false);

    if (!writeAll(fd.get(), bytes))
        return fail(Message::streamWriteError, noRoom());
    if (::fsync(fd.get()) != 0 || !fd.close())
        return fail(Message::streamWriteError, noRoom());
    // A sticky folder may let us add a name but not replace another user's file.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(Message::cannotCreateFile, folderRefused(errno));
    syncFolder(folderPrefix);
    return std::nullopt;
}

// Rewrites an existing regular file in place: the content without truncating first,
// then cut to the new length, then flushed to disk. Room for a longer content is
// reserved first; should the write fail anyway, the old content is put back as far
// as the system lets us.
void rewriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes,
                    const std::string& path) {
    using graphics::Message;
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        throw graphics::Error(Message::cannotCreateFile, path, errno);
    if (!S_ISREG(st.st_mode))
        throw graphics::Error(Message::cannotCreateFile, path);
    std::vector<std::uint8_t> old;
    try {
        old = readAll(target);
    } catch (const std::exception&) {
        // Unreadable (a write-only file): written without a way back.
    }
    const off_t newSize = static_cast<off_t>(bytes.size());
    if (newSize > st.st_size) {
        const int error = ::posix_fallocate(fd.get(), 0, newSize);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), st.st_size);
            throw graphics::Error(Message::streamWriteError, path, error);
        }
    }
    if (writeAll(fd.get(), bytes) && ::ftruncate(fd.get(), newSize) == 0 &&
        ::fsync(fd.get()) == 0 && fd.close())
        return;
    const int error = errno;
    if (fd.get() >= 0) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), st.st_size);
        if (static_cast<off_t>(old.size()) == st.st_size && ::lseek(fd.get(), 0, SEEK_SET) == 0)
            writeAll(fd.get(), old);
        ::fsync(fd.get());
    }
    throw graphics::Error(Message::streamWriteError, path, error);
}

} // namespace

void writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                     const WholeCopy& keepWholeCopy) {
    using graphics::Message;
    const std::string target = finalTarget(path);

    struct stat st {};
    const bool present = ::stat(target.c_str(), &st) == 0;
    if (present) {
        // A folder (or device, or pipe) of that name is not replaced.
        if (!S_ISREG(st.st_mode))
            throw graphics::Error(Message::cannotCreateFile, path);
        // Nor is a read-only file.
        if (::access(target.c_str(), W_OK) != 0)
            throw graphics::Error(Message::cannotCreateFile, path, errno);
    }

    const std::optional<Refusal> refusal =
        replaceWholeFile(target, present ? &st : nullptr, bytes, path);
    if (!refusal)
        return;
    if (!present || !refusal->tryInPlace)
        throw refusal->failure;
    std::optional<std::string> copy;
    if (keepWholeCopy) {
        try {
            copy = keepWholeCopy(bytes);
        } catch (const std::exception&) {
            // No room elsewhere either: rewriting in place is the only way left.
        }
    }
    rewriteInPlace(target, bytes, path);
    if (copy)
        ::unlink(copy->c_str());
}

std::optional<std::string> renameToFreeName(const std::string& from, const std::string& folder,
                                            const NameFor& nameFor) {
    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt) {
        const std::string path = folder + nameFor(attempt);
        if (renameNoReplace(from, path)) {
            syncFolder(folder);
            return path;
        }
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

std::string writeNewFile(const std::string& folder, const NameFor& nameFor,
                         std::span<const std::uint8_t> bytes) {
    using graphics::Message;
    const std::string first = folder + nameFor(1);
    std::string temporary = temporaryTemplate(folder, nameFor(1));
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC)); // mode 0600
    if (fd.get() < 0)
        throw graphics::Error(Message::cannotCreateFile, first, errno);
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.close();
    if (!written) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw graphics::Error(Message::streamWriteError, first, error);
    }
    if (std::optional<std::string> path = renameToFreeName(temporary, folder, nameFor))
        return *path;
    const int error = errno;
    ::unlink(temporary.c_str());
    throw graphics::Error(Message::cannotCreateFile, first, error);
}

void removeStaleTemporaries(const std::string& folder, std::span<const std::string> names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string mark = temporaryMark;
    const auto ours = [&](const std::string& entry) {
        constexpr std::size_t random = 6; // the characters mkostemp chose
        const std::size_t suffix = mark.size() + random;
        if (entry.size() < 2 + suffix || entry[0] != '.' ||
            entry.compare(entry.size() - suffix, mark.size(), mark) != 0)
            return false;
        const std::string name = entry.substr(1, entry.size() - 1 - suffix);
        if (std::find(names.begin(), names.end(), name) == names.end())
            return false;
        return std::all_of(entry.end() - random, entry.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (ours(entry->d_name))
            stale.emplace_back(entry->d_name);
    ::closedir(dir);
    // Another user's file is theirs, whatever its name: a shared folder may hold
    // their save in progress.
    const uid_t user = ::geteuid();
    for (const std::string& name : stale) {
        const std::string path = folder + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == user)
            ::unlink(path.c_str());
    }
}

} // namespace storage::files
