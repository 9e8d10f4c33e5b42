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

std::future<ReadThumbnails> PictureSlots::readThumbnails() const {
    return std::async(std::launch::async, [folder = folder_] {
        ReadThumbnails read;
        for (std::size_t slot = 0; slot < slotTable.size(); ++slot) {
            try {
                std::optional<graphics::Bitmap> thumbnail =
                    storage::readSlotThumbnail(folder, slot, thumbnailSize);
                read[slot].picture = thumbnail ? std::move(*thumbnail) : white();
            } catch (...) {
                read[slot].failure = std::current_exception();
            }
        }
        return read;
    });
}

void PictureSlots::showThumbnail(std::size_t slot, ReadThumbnail& read) {
    if (read.failure) {
        showThumbnail(slot, white());
        std::rethrow_exception(read.failure);
    }
    showThumbnail(slot, std::move(read.picture));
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
