// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/rescue.h"

#include "graphics/error.h"
#include "storage/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace storage {

namespace {

// Local time to the second as eight digits, a dash and six digits; two rescues in the same second
// share a stamp and fall back on the numbered names.
std::string stamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The rescue folder in the data folder, made when missing.
std::string madeRescueFolder(const std::string& dataFolder) {
    const std::string folder = rescueFolder(dataFolder);
    storage::files::makeFolders(folder, graphics::Message::cannotCreateDataFolder);
    return folder;
}

// The names for a file that stood for `path`: its name with the moment before the
// extension, then "-2", "-3", ...
storage::files::NameFor namesAfter(const std::string& path, std::time_t when) {
    // With no '/', rfind gives npos, and npos + 1 wraps to 0, so a bare name is taken whole.
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot is no extension: ".hidden" stays whole as the base. "BMP1.bmp" at stamp S
    // gives "BMP1-S.bmp", then "BMP1-S-2.bmp", "BMP1-S-3.bmp".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string base = (hasExtension ? name.substr(0, dot) : name) + "-" + stamp(when);
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    // base and extension are captured by value, so the names outlive this call.
    return [base, extension](int attempt) {
        return attempt == 1 ? base + extension : base + "-" + std::to_string(attempt) + extension;
    };
}

// Where a rescue copy goes when the rescue folder cannot hold it: the home folder,
// then the system's temporary folder.
std::vector<std::string> lastResortFolders() {
    // An absolute folder from the environment, ending with one '/'.
    const auto folderIn = [](const char* variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable);
        if (!value || value[0] != '/')
            return std::nullopt;
        std::string folder(value);
        // Trailing slashes collapse, so "/home/x//" becomes "/home/x/" while "/" stays "/".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder == "/" ? folder : folder + "/";
    };
    std::vector<std::string> folders;
    if (const std::optional<std::string> home = folderIn("HOME"))
        folders.push_back(*home);
    // The temporary folder is always the last choice; a missing or relative TMPDIR means "/tmp/".
    folders.push_back(folderIn("TMPDIR").value_or("/tmp/"));
    return folders;
}

} // namespace

std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original,
                           const std::string& dataFolder, std::time_t when) {
    // The copy is named after the last-picture file with the stamp of `when`, whatever the picture
    // was read from.
    return storage::files::writeNewFile(madeRescueFolder(dataFolder),
                                        namesAfter("LastBMP.bmp", when),
                                        encodePicture(picture, original));
}

std::string rescueFolder(const std::string& dataFolder) {
    return dataFolder + "rescued/";
}

std::string rescueFolder() {
    return rescueFolder(storage::files::userDataFolder());
}

std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original) {
    const std::time_t now = std::time(nullptr);
    try {
        return keepRescueCopy(picture, original, storage::files::userDataFolder(), now);
    } catch (const std::exception&) {
        const std::vector<std::uint8_t> bytes = encodePicture(picture, original);
        for (const std::string& folder : lastResortFolders()) {
            try {
                return storage::files::writeNewFile(folder, namesAfter("LastBMP.bmp", now), bytes);
            } catch (const std::exception&) {
            }
        }
        throw;
    }
}

std::string keepWholeCopy(std::span<const std::uint8_t> bytes, const std::string& path) {
    // Named after the file it stands in for, and kept only in the data folder's rescue folder,
    // with no fallback folders.
    return storage::files::writeNewFile(madeRescueFolder(storage::files::userDataFolder()),
                                        namesAfter(path, std::time(nullptr)), bytes);
}

std::string moveToRescueFolder(const std::string& path, const std::string& dataFolder,
                               std::time_t when) {
    const std::string folder = madeRescueFolder(dataFolder);
    const storage::files::NameFor names = namesAfter(path, when);
    if (const std::optional<std::string> moved =
            storage::files::renameToFreeName(path, folder, names))
        return *moved;
    // EXDEV means the file and the rescue folder are on different file systems, so the file is
    // copied and then removed instead. Any other failure is reported against the first name tried.
    if (errno != EXDEV)
        throw graphics::Error(graphics::Message::cannotCreateFile, folder + names(1), errno);
    const std::string copy =
        storage::files::writeNewFile(folder, names, storage::files::readAll(path));
    // If the original cannot be removed, the copy is removed again so the picture is not left in
    // two places; the first removal's errno is saved before that second remove.
    if (!storage::files::remove(path)) {
        const int error = errno;
        storage::files::remove(copy);
        throw graphics::Error(graphics::Message::cannotCreateFile, path, error);
    }
    return copy;
}

std::string moveToRescueFolder(const std::string& path) {
    return moveToRescueFolder(path, storage::files::userDataFolder(), std::time(nullptr));
}

} // namespace storage
