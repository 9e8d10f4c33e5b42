#include "storage/rescue.h"

#include "toolkit/bmp.h"
#include "toolkit/files.h"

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

std::string keepRescueCopy(const toolkit::Bitmap& picture, const std::string& dataFolder,
                           std::time_t when) {
    const std::string folder = dataFolder + "rescued/";
    toolkit::files::makeFolders(folder);
    const std::string base = "LastBMP-" + stamp(when);
    return toolkit::files::writeNewFile(
        folder,
        [&](int attempt) {
            return attempt == 1 ? base + ".bmp" : base + "-" + std::to_string(attempt) + ".bmp";
        },
        toolkit::bmp::write(picture));
}

std::string keepRescueCopy(const toolkit::Bitmap& picture) {
    return keepRescueCopy(picture, toolkit::files::userDataFolder(), std::time(nullptr));
}

} // namespace storage
