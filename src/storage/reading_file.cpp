// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/reading_file.h"

#include "graphics/error.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage::files {

ReadingFile::ReadingFile(const std::string& path)
    // O_NONBLOCK: opening a pipe must not wait for a writer (it is refused below).
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {
    if (fd_ < 0)
        throw graphics::Error(graphics::Message::cannotOpenFile, path, errno);
    // Opening succeeds for folders and devices too, so fstat checks the kind; errno is saved at
    // once because close may change it, and a file that opened but is not regular reports no
    // system error (0).
    struct stat st {};
    const bool opened = ::fstat(fd_, &st) == 0;
    const int error = errno;
    if (!opened || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw graphics::Error(graphics::Message::cannotOpenFile, path, opened ? 0 : error);
    }
    // A size that is not positive is kept as zero.
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

ReadingFile::~ReadingFile() {
    ::close(fd_);
}

// pread uses no shared file offset, so no seeking is needed. The loop carries on after short reads
// and EINTR, and stops early only when pread returns 0 at the file's end: 100 bytes asked at
// offset 950 of a 1000-byte file give 50.
std::size_t ReadingFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw graphics::Error(graphics::Message::streamReadError, path_, errno);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace storage::files
