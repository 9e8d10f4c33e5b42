#include "storage/rescue.h"

#include "storage/files.h"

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

} // namespace

std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original,
                           const std::string& dataFolder, std::time_t when) {
    const std::string folder = rescueFolder(dataFolder);
    storage::files::makeFolders(folder, graphics::Message::cannotCreateDataFolder);
    const std::string base = "LastBMP-" + stamp(when);
    return storage::files::writeNewFile(
        folder,
        [&](int attempt) {
            return attempt == 1 ? base + ".bmp" : base + "-" + std::to_string(attempt) + ".bmp";
        },
        encodePicture(picture, original));
}

std::string rescueFolder(const std::string& dataFolder) {
    return dataFolder + "rescued/";
}

std::string rescueFolder() {
    return rescueFolder(storage::files::userDataFolder());
}

std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original) {
    return keepRescueCopy(picture, original, storage::files::userDataFolder(), std::time(nullptr));
}

} // namespace storage
