#include "storage/picture_folder.h"

#include "toolkit/files.h"

namespace storage {

namespace {
// Set by the build: 1 for the Debian package.
constexpr bool packagedBuild = QUARVEL_PACKAGED;
} // namespace

std::string userPictureFolder() {
    std::string folder = toolkit::files::userDataFolder();
    toolkit::files::makeFolders(folder);
    return folder;
}

FolderSource pictureFolder() {
    if (packagedBuild)
        return &userPictureFolder;
    return &toolkit::files::programFolder;
}

} // namespace storage
