#include "app/picture_slots.h"

#include "app/busy_scope.h"
#include "storage/slot_files.h"

namespace app {

namespace {

graphics::Bitmap white() {
    return graphics::Bitmap::filled(thumbnailSize, thumbnailSize,
                                    graphics::colours::white.resolve());
}

} // namespace

void PictureSlots::showThumbnail(std::size_t slot, graphics::Bitmap thumbnail) {
    shown_[slot] = std::move(thumbnail);
    thumbnails_[slot]->show(&shown_[slot]);
}

PendingThumbnails PictureSlots::readThumbnails() const {
    PendingThumbnails pending;
    for (std::size_t slot = 0; slot < slotTable.size(); ++slot)
        pending[slot] = std::async(std::launch::async, [folder = folder_, slot] {
            std::optional<graphics::Bitmap> thumbnail =
                storage::readSlotThumbnail(folder, slot, thumbnailSize);
            return thumbnail ? std::move(*thumbnail) : white();
        });
    return pending;
}

void PictureSlots::showThumbnail(std::size_t slot, std::future<graphics::Bitmap>& pending) {
    try {
        showThumbnail(slot, pending.get());
    } catch (...) {
        showThumbnail(slot, white());
        throw;
    }
}

void PictureSlots::swap(std::size_t slot, const graphics::Bitmap& painting,
                        const storage::OriginalFile& original, const TakeBack& takeBack) {
    BusyScope busy(services_);
    // The painting goes into the slot as it is: its thumbnail is made now,
    // before the slot's picture takes its place.
    graphics::Bitmap parked = graphics::scaledTo(painting, thumbnailSize, thumbnailSize);
    takeBack(storage::swapSlot(folder_, slot, painting, original));
    showThumbnail(slot, std::move(parked));
}

} // namespace app
