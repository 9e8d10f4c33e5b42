// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // mkdtemp creates the folder and overwrites the six X's in this buffer with the suffix it
    // chose, so the pattern string holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "quarvel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    ::chmod(pattern.c_str(), 0755);
    // The trailing slash lets file() and operator/ join a name by plain concatenation.
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    // A test may have made parts read-only: open them up again first.
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each directory is opened before the iterator steps into it, so a read-only folder can still
    // be listed; symlinks are skipped so that no target they point to has its permissions changed.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::set<std::string> TempFolder::names() const {
    std::set<std::string> out;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path_, ignored))
        out.insert(entry.path().filename().string());
    return out;
}

} // namespace testsupport
