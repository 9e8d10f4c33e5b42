#pragma once

#include <array>
#include <cstddef>

namespace app {

// The seven pictures that act when pressed and released, each with the flag
// that remembers its press.
struct PictureButtonSpec {
    const char* control;
    const char* flag;
    const char* pressHandler;
    const char* moveHandler;
    const char* releaseHandler;
    const char* action;
};

inline constexpr std::array<PictureButtonSpec, 7> pictureButtonTable{{
    {"Clear", "ClearArmed", "ClearMouseDown", "ClearMouseMove", "ClearMouseUp",
     "ClearBitmap1Click"},
    {"BMP1", "BMP1Armed", "BMP1MouseDown", "BMP1MouseMove", "BMP1MouseUp", "BMP1Swap"},
    {"BMP2", "BMP2Armed", "BMP2MouseDown", "BMP2MouseMove", "BMP2MouseUp", "BMP2Swap"},
    {"BMP3", "BMP3Armed", "BMP3MouseDown", "BMP3MouseMove", "BMP3MouseUp", "BMP3Swap"},
    {"BMP4", "BMP4Armed", "BMP4MouseDown", "BMP4MouseMove", "BMP4MouseUp", "BMP4Swap"},
    {"BMP5", "BMP5Armed", "BMP5MouseDown", "BMP5MouseMove", "BMP5MouseUp", "BMP5Swap"},
    {"Stop", "StopArmed", "StopMouseDown", "StopMouseMove", "StopMouseUp", "ExitClick"},
}};

inline constexpr std::size_t clearButton = 0;
inline constexpr std::size_t firstSlotButton = 1;
inline constexpr std::size_t stopButton = 6;

// The click flags, one per picture button, in the table's order. All start clear.
using ClickFlags = std::array<bool, pictureButtonTable.size()>;

} // namespace app
