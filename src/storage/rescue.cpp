#include "storage/rescue.h"

#include "graphics/error.h"
#include "storage/files.h"

#include <cerrno>
#include <cstdio>

namespace storage {

namespace {

std::string stamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The rescue folder in the data folder, made when missing.
std::string rescueFolder(const std::string& dataFolder) {
    const std::string folder = dataFolder + "rescued/";
    storage::files::makeFolders(folder);
    return folder;
}

// The names for a file that stood for `path`: its name with the moment before the
// extension, then "-2", "-3", ...
storage::files::NameFor namesAfter(const std::string& path, std::time_t when) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string base = (hasExtension ? name.substr(0, dot) : name) + "-" + stamp(when);
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return [base, extension](int attempt) {
        return attempt == 1 ? base + extension : base + "-" + std::to_string(attempt) + extension;
    };
}

} // namespace

std::string rescueFolderPath() {
    return storage::files::userDataFolder() + "rescued/";
}

std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original,
                           const std::string& dataFolder, std::time_t when) {
    return storage::files::writeNewFile(rescueFolder(dataFolder), namesAfter("LastBMP.bmp", when),
                                        encodePicture(picture, original));
}

std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original) {
    return keepRescueCopy(picture, original, storage::files::userDataFolder(), std::time(nullptr));
}

std::string keepWholeCopy(std::span<const std::uint8_t> bytes, const std::string& path) {
    return storage::files::writeNewFile(rescueFolder(storage::files::userDataFolder()),
                                        namesAfter(path, std::time(nullptr)), bytes);
}

std::string moveToRescueFolder(const std::string& path, const std::string& dataFolder,
                               std::time_t when) {
    const std::string folder = rescueFolder(dataFolder);
    const storage::files::NameFor names = namesAfter(path, when);
    if (const std::optional<std::string> moved =
            storage::files::renameToFreeName(path, folder, names))
        return *moved;
    if (errno != EXDEV)
        throw graphics::Error(graphics::Message::cannotCreateFile, folder + names(1), errno);
    const std::string copy =
        storage::files::writeNewFile(folder, names, storage::files::readAll(path));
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
