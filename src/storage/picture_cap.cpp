// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/picture_cap.h"

#include "graphics/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace storage {

namespace {

constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return unlimited;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t limitOf(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return unlimited;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

// A small file's text, or "" when it cannot be read. Plain system calls: this runs
// first thing at every start, before any stream is set up.
std::string smallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

// The control group's memory.max (version 2), when the process runs in one that sets it.
std::uint64_t controlGroupLimit() {
    const std::string groups = smallFile("/proc/self/cgroup");
    const std::size_t at = groups.rfind("0::");
    if (at == std::string::npos || (at > 0 && groups[at - 1] != '\n'))
        return unlimited;
    const std::size_t end = groups.find('\n', at);
    const std::string group = groups.substr(at + 3, end == std::string::npos ? end : end - at - 3);
    const std::string max = smallFile("/sys/fs/cgroup" + group + "/memory.max");
    char* rest = nullptr;
    const unsigned long long value = std::strtoull(max.c_str(), &rest, 10);
    return rest != max.c_str() && value > 0 ? value : unlimited;
}

} // namespace

std::int64_t pixelCapFor(std::uint64_t memory) {
    const std::uint64_t pixels = memory / memoryPerPixel;
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(pixels, std::numeric_limits<std::int32_t>::max()));
}

std::uint64_t usableMemory() {
    return std::min(
        {physicalMemory(), limitOf(RLIMIT_AS), limitOf(RLIMIT_DATA), controlGroupLimit()});
}

void setPixelCapFromMemory() {
    graphics::Bitmap::setPixelCap(pixelCapFor(usableMemory()));
}

} // namespace storage
