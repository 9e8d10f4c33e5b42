// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace storage::files {

// A regular file open for reading parts of it, so that a large picture is read
// straight into place, never held twice. Failures name the path as given.
class ReadingFile {
public:
    // Throws graphics::Error: cannotOpenFile when it cannot be opened or is not a
    // regular file (a folder, a device, a pipe).
    explicit ReadingFile(const std::string& path);
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

    int descriptor() const { return fd_; }
    // The size when opened.
    std::uint64_t size() const { return size_; }
    // Reads into `bytes` from `offset`, fewer bytes only where the file ends;
    // returns how many. Throws graphics::Error(streamReadError) on a read error.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;

private:
    std::string path_;
    int fd_;
    std::uint64_t size_ = 0;
};

} // namespace storage::files
