#include "app/picture_slots.h"

#include "app/busy_scope.h"
#include "app/unreadable_picture.h"
#include "storage/slot_files.h"

namespace app {

void PictureSlots::showThumbnail(std::size_t slot, graphics::Bitmap picture) {
    pictures_[slot] = std::move(picture);
    thumbnails_[slot]->show(&pictures_[slot]);
}

void PictureSlots::loadThumbnail(std::size_t slot) {
    std::optional<graphics::Bitmap> picture = readAtStart(
        storage::slotPath(folder_, slot), [&] { return storage::readSlot(folder_, slot); });
    showThumbnail(slot, picture ? std::move(*picture)
                                : graphics::Bitmap::filled(thumbnailSize, thumbnailSize,
                                                           graphics::colours::white.resolve()));
}

void PictureSlots::swap(std::size_t slot, const graphics::Bitmap& painting,
                        const storage::OriginalFile& original, const TakeBack& takeBack) {
    BusyScope busy(services_);
    takeBack(storage::swapSlot(folder_, slot, painting, original));
    showThumbnail(slot, storage::readPicture(storage::slotPath(folder_, slot)).picture);
}

} // namespace app
