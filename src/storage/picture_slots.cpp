#include "storage/picture_slots.h"

#include "toolkit/error.h"
#include "toolkit/files.h"

namespace storage {

namespace {

// Puts back the pointer shape and the canvas pen however a swap ends.
class SwapScope {
public:
    SwapScope(toolkit::ApplicationServices& services, painting::DrawingBoard& board)
        : services_(services), board_(board), pen_(board.canvas().pen) {
        services_.setApplicationCursor(toolkit::Cursor::HourGlass);
    }
    ~SwapScope() {
        board_.canvas().pen = pen_;
        services_.setApplicationCursor(toolkit::Cursor::Default);
    }
    SwapScope(const SwapScope&) = delete;
    SwapScope& operator=(const SwapScope&) = delete;

private:
    toolkit::ApplicationServices& services_;
    painting::DrawingBoard& board_;
    toolkit::Pen pen_;
};

} // namespace

void PictureSlots::loadThumbnail(std::size_t slot) {
    toolkit::Image& thumbnail = *thumbnails_[slot];
    if (holdsPicture(path(slot))) {
        loadPicture(thumbnail, path(slot));
        return;
    }
    toolkit::Canvas& c = thumbnail.canvas();
    c.pen.colour = toolkit::clWhite;
    c.brush.colour = toolkit::clWhite;
    c.rectangle(0, 0, thumbnailSize, thumbnailSize);
}

void PictureSlots::swap(std::size_t slot) {
    SwapScope scope(services_, board_);
    if (holdsPicture(path(slot)))
        swapFilled(slot);
    else
        swapEmpty(slot);
    loadPicture(*thumbnails_[slot], path(slot));
}

void PictureSlots::swapFilled(std::size_t slot) {
    const std::string parked = pathOf(folder_, swapFile);
    savePicture(board_.image(), parked);
    // Read the slot's picture before anything is replaced, so a bad file leaves
    // both pictures where they were.
    toolkit::Bitmap fromSlot = readPicture(path(slot));
    // One atomic rename parks the painting: the slot file is never missing.
    if (!toolkit::files::replace(parked, path(slot)))
        throw toolkit::Error("Cannot create file " + path(slot));
    board_.image().setPicture(std::move(fromSlot));
}

void PictureSlots::swapEmpty(std::size_t slot) {
    savePicture(board_.image(), path(slot));
    board_.whiten();
}

} // namespace storage
