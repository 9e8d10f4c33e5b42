// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "storage/picture_files.h"
#include "storage/slot_files.h"
#include "ui/application.h"
#include "ui/control.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace app {

struct SlotRow {
    const char* thumbnail; // the thumbnail control's name
    const char* menuItem;  // the name of its menu item
    const char* caption;   // of its menu item
};

// In the order of storage::slotFiles.
inline constexpr std::array<SlotRow, 5> slotTable{{
    {"thumbnail1", "slotItem1", "Bitmap &1"},
    {"thumbnail2", "slotItem2", "Bitmap &2"},
    {"thumbnail3", "slotItem3", "Bitmap &3"},
    {"thumbnail4", "slotItem4", "Bitmap &4"},
    {"thumbnail5", "slotItem5", "Bitmap &5"},
}};

inline constexpr int thumbnailSize = 64;

using Thumbnails = std::array<ui::Image*, slotTable.size()>;
// A slot's thumbnail as read: its picture, or the failure reading it.
struct ReadThumbnail {
    graphics::Bitmap picture;
    std::exception_ptr failure;
};
using ReadThumbnails = std::array<ReadThumbnail, slotTable.size()>;

// The picture slots: each is a file in the program folder with a thumbnail
// above the painting. A swap parks the painting in the slot and brings the
// slot's picture back, or leaves a white painting when the slot was empty.
class PictureSlots {
public:
    // Takes what the slot held, or nothing when it was empty (the painting then
    // turns white).
    using TakeBack = std::function<void(std::optional<storage::LoadedPicture>)>;

    PictureSlots(Thumbnails thumbnails, storage::FolderSource folder,
                 ui::ApplicationServices& services)
        : thumbnails_(thumbnails), folder_(std::move(folder)), services_(services) {}
    PictureSlots(const PictureSlots&) = delete;
    PictureSlots& operator=(const PictureSlots&) = delete;

    // Starts reading every slot's thumbnail on threads of their own, one for
    // each processor the machine is likely to have (two), at the lowest
    // priority: only the 64 x 64 picture is kept, the slot's picture is read again at a swap. An
    // empty slot's is white at once, with no thread for it. Waits for them as the result goes.
    class Reading {
    public:
        explicit Reading(const storage::FolderSource& folder);
        bool done() const;
        // Waits for the readers, and gives what they read.
        ReadThumbnails take();

    private:
        ReadThumbnails read_;
        // The slots the readers read, in order; the next one's place.
        std::array<std::size_t, slotTable.size()> toRead_{};
        std::atomic<std::size_t> next_{0};
        std::array<std::future<void>, 2> readers_;
    };
    std::unique_ptr<Reading> readThumbnails() const { return std::make_unique<Reading>(folder_); }
    // Shows a slot's thumbnail as read. A slot whose file failed shows white,
    // its file left as it is, and the failure is thrown.
    void showThumbnail(std::size_t slot, ReadThumbnail& read);
    // Parks `painting` (read from `original`) in the slot and hands the slot's
    // former picture to `takeBack`. A failure leaves both pictures in existence.
    void swap(std::size_t slot, const graphics::Bitmap& painting,
              const storage::OriginalFile& original, const TakeBack& takeBack,
              const storage::BeforeWriting& beforeWriting = {});

private:
    void showThumbnail(std::size_t slot, graphics::Bitmap thumbnail);

    Thumbnails thumbnails_;
    std::array<graphics::Bitmap, slotTable.size()> shown_;
    storage::FolderSource folder_;
    ui::ApplicationServices& services_;
};

} // namespace app
