// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/picture_slots.h"

#include "app/busy_scope.h"
#include "app/unreadable_picture.h"
#include "storage/slot_files.h"

#include <algorithm>
#include <chrono>

#include <sys/resource.h>

namespace app {

namespace {

constexpr int readerNiceness = 19;

graphics::Bitmap white() {
    return graphics::Bitmap::filled(thumbnailSize, thumbnailSize,
                                    graphics::colours::white.resolve());
}

// Whether the slot has a file to read: false only when it surely has none.
bool mayHoldPicture(const storage::FolderSource& folder, std::size_t slot) {
    try {
        return storage::holdsPicture(storage::slotPath(folder, slot));
    } catch (...) {
        return true;
    }
}

} // namespace

void PictureSlots::showThumbnail(std::size_t slot, graphics::Bitmap thumbnail) {
    shown_[slot] = std::move(thumbnail);
    thumbnails_[slot]->show(&shown_[slot]);
}

PictureSlots::Reading::Reading(const storage::FolderSource& folder) {
    // An empty slot is white at once; only the slots with a file (or whose
    // folder cannot be told, which the reader reports) get readers, so an
    // empty folder starts no thread.
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < slotTable.size(); ++slot) {
        if (mayHoldPicture(folder, slot))
            toRead_[count++] = slot;
        else
            read_[slot].picture = white();
    }
    // Each reader takes the next slot no one has taken; each slot's result is
    // written by one reader alone, and read once the readers are done.
    for (std::size_t r = 0; r < std::min(readers_.size(), count); ++r)
        readers_[r] = std::async(std::launch::async, [this, folder, count] {
            // Thumbnails give way to the window's start: they take the time
            // the processors have left. (On Linux this thread's own.)
            ::setpriority(PRIO_PROCESS, 0, readerNiceness);
            for (std::size_t taken = next_++; taken < count; taken = next_++) {
                const std::size_t slot = toRead_[taken];
                try {
                    std::optional<graphics::Bitmap> thumbnail =
                        readAtStart(storage::slotPath(folder, slot), [&] {
                            return storage::readSlotThumbnail(folder, slot, thumbnailSize);
                        });
                    read_[slot].picture = thumbnail ? std::move(*thumbnail) : white();
                } catch (...) {
                    read_[slot].failure = std::current_exception();
                }
            }
        });
}

bool PictureSlots::Reading::done() const {
    for (const std::future<void>& reader : readers_)
        if (reader.valid() && reader.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    return true;
}

ReadThumbnails PictureSlots::Reading::take() {
    for (std::future<void>& reader : readers_)
        if (reader.valid())
            reader.wait();
    return std::move(read_);
}

void PictureSlots::showThumbnail(std::size_t slot, ReadThumbnail& read) {
    if (read.failure) {
        showThumbnail(slot, white());
        std::rethrow_exception(read.failure);
    }
    showThumbnail(slot, std::move(read.picture));
}

void PictureSlots::swap(std::size_t slot, const graphics::Bitmap& painting,
                        const storage::OriginalFile& original, const TakeBack& takeBack,
                        const storage::BeforeWriting& beforeWriting) {
    BusyScope busy(services_);
    // The painting goes into the slot as it is: its thumbnail is made now,
    // before the slot's picture takes its place.
    graphics::Bitmap parked = graphics::scaledTo(painting, thumbnailSize, thumbnailSize);
    takeBack(storage::swapSlot(folder_, slot, painting, original, beforeWriting));
    showThumbnail(slot, std::move(parked));
}

} // namespace app
