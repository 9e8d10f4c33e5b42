#include "storage/picture_cap.h"

#include "graphics/bitmap.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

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

// The control group's memory.max (version 2), when the process runs in one that sets it.
std::uint64_t controlGroupLimit() {
    std::ifstream cgroup("/proc/self/cgroup");
    std::string line;
    while (std::getline(cgroup, line)) {
        if (line.rfind("0::", 0) != 0)
            continue;
        std::ifstream max("/sys/fs/cgroup" + line.substr(3) + "/memory.max");
        std::string value;
        if (max >> value && !value.empty() && value != "max") {
            try {
                return std::stoull(value);
            } catch (const std::exception&) {
            }
        }
    }
    return unlimited;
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
