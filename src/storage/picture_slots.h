#pragma once

#include "storage/picture_files.h"
#include "toolkit/application.h"
#include "toolkit/bitmap.h"
#include "toolkit/control.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace storage {

struct SlotRow {
    const char* thumbnail; // the thumbnail control's name
    const char* caption;   // of its menu item
    const char* file;
};

inline constexpr std::array<SlotRow, 5> slotTable{{
    {"BMP1", "Bitmap &1", "BMP1.bmp"},
    {"BMP2", "Bitmap &2", "BMP2.bmp"},
    {"BMP3", "Bitmap &3", "BMP3.bmp"},
    {"BMP4", "Bitmap &4", "BMP4.bmp"},
    {"BMP5", "Bitmap &5", "BMP5.bmp"},
}};

inline constexpr int thumbnailSize = 64;

using Thumbnails = std::array<toolkit::Image*, slotTable.size()>;

// The picture slots: each is a file in the program folder with a thumbnail
// above the painting. A swap parks the painting in the slot and brings the
// slot's picture back, or leaves a white painting when the slot was empty.
class PictureSlots {
public:
    // Takes what the slot held, or nothing when it was empty (the painting then
    // turns white).
    using TakeBack = std::function<void(std::optional<toolkit::Bitmap>)>;

    PictureSlots(Thumbnails thumbnails, FolderSource folder, toolkit::ApplicationServices& services)
        : thumbnails_(thumbnails), folder_(std::move(folder)), services_(services) {}
    PictureSlots(const PictureSlots&) = delete;
    PictureSlots& operator=(const PictureSlots&) = delete;

    // Shows the slot's picture in its thumbnail, or white for an empty slot.
    void loadThumbnail(std::size_t slot);
    // Parks `painting` in the slot and hands the slot's former picture to
    // `takeBack`. A failure leaves both pictures in existence.
    void swap(std::size_t slot, const toolkit::Bitmap& painting, const TakeBack& takeBack);

private:
    std::string path(std::size_t slot) const { return pathOf(folder_, slotTable[slot].file); }
    void showThumbnail(std::size_t slot, toolkit::Bitmap picture);

    Thumbnails thumbnails_;
    std::array<toolkit::Bitmap, slotTable.size()> pictures_;
    FolderSource folder_;
    toolkit::ApplicationServices& services_;
};

} // namespace storage
