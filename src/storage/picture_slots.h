#pragma once

#include "painting/drawing_board.h"
#include "storage/picture_files.h"
#include "toolkit/application.h"

#include <array>
#include <cstddef>

namespace storage {

struct SlotSpec {
    const char* menuItem;
    const char* caption;
    const char* swapHandler;
    const char* thumbnail;
    int left; // inside the top strip
    const char* file;
};

inline constexpr std::array<SlotSpec, 5> slotTable{{
    {"MenuBMP1", "Bitmap &1", "BMP1Swap", "BMP1", 124, "BMP1.bmp"},
    {"MenuBMP2", "Bitmap &2", "BMP2Swap", "BMP2", 196, "BMP2.bmp"},
    {"MenuBMP3", "Bitmap &3", "BMP3Swap", "BMP3", 268, "BMP3.bmp"},
    {"MenuBMP4", "Bitmap &4", "BMP4Swap", "BMP4", 340, "BMP4.bmp"},
    {"MenuBMP5", "Bitmap &5", "BMP5Swap", "BMP5", 412, "BMP5.bmp"},
}};

inline constexpr int thumbnailSize = 64;

// The five picture slots: each is a file in the program folder with a thumbnail
// above the painting. A swap parks the painting in the slot and brings the
// slot's picture back, or starts a white painting when the slot was empty.
class PictureSlots {
public:
    PictureSlots(std::array<toolkit::Image*, 5> thumbnails, painting::DrawingBoard& board,
                 FolderSource folder, toolkit::ApplicationServices& services)
        : thumbnails_(thumbnails), board_(board), folder_(std::move(folder)), services_(services) {}

    // Shows the slot's picture in its thumbnail, or white for an empty slot.
    void loadThumbnail(std::size_t slot);
    void swap(std::size_t slot);

private:
    std::string path(std::size_t slot) const { return pathOf(folder_, slotTable[slot].file); }
    void swapFilled(std::size_t slot);
    void swapEmpty(std::size_t slot);

    std::array<toolkit::Image*, 5> thumbnails_;
    painting::DrawingBoard& board_;
    FolderSource folder_;
    toolkit::ApplicationServices& services_;
};

} // namespace storage
