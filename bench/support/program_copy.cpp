// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_copy.h"

#include <cstdlib>
#include <stdexcept>

namespace bench::support {

namespace fs = std::filesystem;

namespace {

// Each folder and the variable that names it. Qt wants the runtime folder
// private (mode 0700), as mkdtemp makes the top folder; the others follow.
constexpr const char* privateFolders[][2] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_RUNTIME_DIR", "runtime"},
};

} // namespace

ProgramCopy::ProgramCopy(const fs::path& program) {
    std::string pattern = (fs::temp_directory_path() / "quarvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    copy_ = folder_ / program.filename();
    fs::copy_file(program, copy_);
    for (const auto& [variable, name] : privateFolders) {
        fs::create_directory(folder_ / name);
        fs::permissions(folder_ / name, fs::perms::owner_all);
    }
}

ProgramCopy::~ProgramCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::map<std::string, std::string> ProgramCopy::variables() const {
    std::map<std::string, std::string> result;
    for (const auto& [variable, name] : privateFolders)
        result[variable] = (folder_ / name).string();
    return result;
}

} // namespace bench::support
