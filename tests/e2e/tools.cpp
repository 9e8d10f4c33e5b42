/*
 * Checks a program path found at build configuration: returns it, or throws naming the program
 * when it is empty or ends in -NOTFOUND.
 */
#include "tools.h"

#include <stdexcept>
#include <string_view>

namespace e2e {

std::string tool(const char* foundPath, const char* name) {
    const std::string_view path(foundPath);
    if (path.empty() || path.ends_with("-NOTFOUND"))
        throw std::runtime_error(std::string(name) + " is not installed (scripts/install-deps)");
    return std::string(path);
}

} // namespace e2e
