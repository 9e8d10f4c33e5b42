/*
 * Wraps the POSIX calls the program uses on Linux: locating the program's and the user's data
 * folders, making folders, renaming with or without replacing, reading a whole regular file within
 * maxFileSize, and writing a file atomically through a synced temporary renamed over the target.
 * Failures come back as false or as a thrown Error naming the path. Writes pass through writeSome,
 * which a test can redirect with setWriteFunctionForTesting, and the Descriptor guard closes each
 * descriptor once, even when an exception leaves its scope.
 */
#include "toolkit/files.h"

#include "toolkit/error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// The flag of renameat2's no-replace mode, for C libraries whose headers lack it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace toolkit::files {

namespace {

// A function-local static, so the hook starts empty and exists before its first use.
WriteFunction& writeFunction() {
    static WriteFunction function;
    return function;
}

long writeSome(int fd, const void* data, std::size_t size) {
    const WriteFunction& function = writeFunction();
    // An installed test function takes write(2)'s arguments and must follow its return convention.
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
    // A value of -1 marks a descriptor already closed or never opened.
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
    // Reads the kernel's status text for this process; without a readable Umask line, 022 is
    // assumed.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                // Example: "Umask:\t0027" gives octal 027; stoul skips the leading tab.
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
            } catch (const std::exception&) {
                break;
            }
        }
    }
    return 022;
}

int renameNoReplaceSyscall(const char* from, const char* to) {
    // The kernel or file system may lack the no-replace mode; renameNoReplace falls back on the
    // errors that say so.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

} // namespace

void setWriteFunctionForTesting(WriteFunction write) {
    writeFunction() = std::move(write);
}

std::string programFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        // readlink neither terminates nor reports truncation, so a result filling the whole buffer
        // may be cut: the buffer is doubled and the call repeated.
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            throw Error("Cannot open file /proc/self/exe");
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind('/');
    // Example: "/opt/q/bin/quarvel" gives "/opt/q/bin/", keeping the trailing slash.
    return slash == std::string::npos ? std::string("/") : buffer.substr(0, slash + 1);
}

std::string userDataFolder() {
    // Only absolute values count; a relative or empty XDG_DATA_HOME falls through to HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/quarvel/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/quarvel/";
    throw Error("Cannot create file quarvel");
}

void makeFolders(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder(path);
    if (std::filesystem::is_directory(folder, error))
        return;
    std::filesystem::path made;
    // Walks the path one component at a time, creating each missing level with mode 0700, private
    // to the user.
    for (const auto& part : folder) {
        made /= part;
        if (part.empty() || std::filesystem::is_directory(made, error))
            continue;
        // EEXIST is tolerated since another process may make the same level between check and
        // mkdir; the final check catches a non-folder in the way.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw Error("Cannot create file " + path);
    }
    if (!std::filesystem::is_directory(folder, error))
        throw Error("Cannot create file " + path);
}

bool exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts too; folders and devices do not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (renameNoReplaceSyscall(from.c_str(), to.c_str()) == 0)
        return true;
    // Other errors, such as EEXIST for an existing target, are real failures.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // The file system cannot rename without replacing: link() never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    // If the old name cannot be dropped, the new link is removed again so the file keeps its
    // single name.
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool replace(const std::string& from, const std::string& to) {
    // rename replaces an existing target in one step.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    // O_NONBLOCK: opening a pipe must not wait for a writer (it is refused below).
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        throw Error("Cannot open file " + path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Error("Cannot open file " + path);
    // A file larger than maxFileSize is refused before any memory is taken.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxFileSize)
        throw Error(outOfResources);

    std::vector<std::uint8_t> bytes;
    std::size_t got = 0;
    try {
        // One read more than the size told, so a file that grew since is noticed.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > maxFileSize)
                    throw Error(outOfResources);
                // Doubling is capped at maxFileSize + 1, enough to tell that a file grew past the
                // limit.
                bytes.resize(static_cast<std::size_t>(
                    std::min<std::uint64_t>(maxFileSize + 1, bytes.size() * 2)));
            }
            const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw Error("Stream read error");
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation reports the same error as an oversized file.
        throw Error(outOfResources);
    }
    if (got > maxFileSize)
        throw Error(outOfResources);
    bytes.resize(got);
    return bytes;
}

void writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string cannotCreate = "Cannot create file " + path;

    // A new file gets the permissions open() would give it; an existing one keeps its own mode
    // bits.
    mode_t mode = 0666 & ~currentUmask();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw Error(cannotCreate); // a folder (or device) of that name
        if (::access(path.c_str(), W_OK) != 0)
            throw Error(cannotCreate); // a read-only file is not replaced
        mode = st.st_mode & 07777;
    }

    // The temporary file: same folder, hidden, named after the target.
    const std::size_t slash = path.rfind('/');
    const std::string folderPrefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Example: a 250-character name is cut to 200, giving "." + 200 + ".XXXXXX", 208 characters.
    if (name.size() > 200)
        name.resize(200); // leave room for ".", ".XXXXXX" within NAME_MAX
    std::string temporary = folderPrefix + "." + name + ".XXXXXX";
    // mkostemp fills in the XXXXXX and creates the file exclusively, so two writers never share a
    // temporary.
    const int raw = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (raw < 0)
        throw Error(cannotCreate);
    Descriptor fd(raw);

    // Each failure once the temporary exists closes and removes it before throwing, so no partial
    // file stays beside the target.
    const auto failWith = [&](const std::string& message) {
        if (fd.get() >= 0)
            fd.close();
        ::unlink(temporary.c_str());
        throw Error(message);
    };

    // The temporary takes the chosen mode before it takes the target's place.
    if (::fchmod(fd.get(), mode) != 0)
        failWith(cannotCreate);

    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // At most 1 GiB per call; a short write just advances the pointer and loops.
        const std::size_t chunk = std::min<std::size_t>(left, std::size_t{1} << 30);
        const long n = writeSome(fd.get(), data, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero or an impossible count means no progress, so the loop stops instead of spinning.
        if (n <= 0 || static_cast<std::size_t>(n) > chunk)
            failWith("Stream write error");
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target naming an
    // empty or partial file.
    if (::fsync(fd.get()) != 0)
        failWith("Stream write error");
    // A close can report a deferred write error, so its result is checked.
    if (!fd.close())
        failWith("Stream write error");

    // The complete new file takes the target's name at once: readers see either the old content or
    // the new.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        failWith(cannotCreate);

    // Make the rename itself durable. Some file systems cannot sync a folder; the new
    // content is in place either way, so a failure here is not reported.
    const std::string folder = folderPrefix.empty() ? std::string(".") : folderPrefix;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace toolkit::files
