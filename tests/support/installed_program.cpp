// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "installed_program.h"

#include <stdexcept>
#include <string_view>

namespace testsupport {

std::string installedProgram(const char* foundPath, const char* name) {
    const std::string_view path(foundPath);
    // An empty path or one ending in "-NOTFOUND" counts as not installed and throws, naming the
    // install script.
    if (path.empty() || path.ends_with("-NOTFOUND"))
        throw std::runtime_error(std::string(name) + " is not installed (scripts/install-deps)");
    return std::string(path);
}

} // namespace testsupport
