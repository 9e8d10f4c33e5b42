#include "storage/picture_slots.h"

#include "toolkit/error.h"
#include "toolkit/files.h"

namespace storage {

namespace {

// Shows the busy pointer for as long as a swap runs, however it ends.
class BusyScope {
public:
    explicit BusyScope(toolkit::ApplicationServices& services) : services_(services) {
        services_.setApplicationCursor(toolkit::Cursor::Busy);
    }
    ~BusyScope() { services_.setApplicationCursor(toolkit::Cursor::Default); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    toolkit::ApplicationServices& services_;
};

} // namespace

void PictureSlots::showThumbnail(std::size_t slot, toolkit::Bitmap picture) {
    pictures_[slot] = std::move(picture);
    thumbnails_[slot]->show(&pictures_[slot]);
}

void PictureSlots::loadThumbnail(std::size_t slot) {
    if (holdsPicture(path(slot)))
        showThumbnail(slot, readPicture(path(slot)));
    else
        showThumbnail(slot, toolkit::Bitmap::filled(thumbnailSize, thumbnailSize,
                                                    toolkit::colours::white.resolve()));
}

void PictureSlots::swap(std::size_t slot, const toolkit::Bitmap& painting,
                        const TakeBack& takeBack) {
    BusyScope busy(services_);
    if (holdsPicture(path(slot))) {
        const std::string parked = pathOf(folder_, swapFile);
        savePicture(painting, parked);
        // Read the slot's picture before anything is replaced, so a bad file
        // leaves both pictures where they were.
        toolkit::Bitmap fromSlot = readPicture(path(slot));
        // One atomic rename parks the painting: the slot file is never missing.
        if (!toolkit::files::replace(parked, path(slot)))
            throw toolkit::Error("Cannot create file " + path(slot));
        takeBack(std::move(fromSlot));
    } else {
        savePicture(painting, path(slot));
        takeBack(std::nullopt);
    }
    showThumbnail(slot, readPicture(path(slot)));
}

} // namespace storage
