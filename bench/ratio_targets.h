// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

namespace bench {

// What each case must achieve: our median time over the peer's, at most `limit`.
// The benchmarks are named CASE/quarvel and CASE/PEER.
struct RatioTarget {
    const char* caseName;
    const char* peer;
    double limit;
};

inline constexpr std::array<RatioTarget, 20> ratioTargets{{
    {"stroke_w1", "qpainter", 0.25},
    {"stroke_w4", "qpainter", 0.25},
    {"stroke_w16", "qpainter", 0.25},
    {"bmp_read_32", "qimage", 0.5},
    {"bmp_write_32", "qimage", 0.5},
    {"bmp_read_32", "memcpy", 3.0},
    {"bmp_write_32", "memcpy", 3.0},
    {"bmp_read_rle8", "qimage", 0.7},
    {"bmp_read_8", "qimage", 0.7},
    {"pointer_move_w16", "full_repaint", 0.05},
    {"pointer_move_w16_dwelling", "full_repaint", 0.05},
    {"stroke_history_w1", "qpainter", 0.25},
    {"stroke_history_w4", "qpainter", 0.25},
    {"stroke_history_w16", "qpainter", 0.25},
    {"child_strokes_history_w1", "qpainter", 0.25},
    {"child_strokes_history_w4", "qpainter", 0.25},
    {"child_strokes_history_w16", "qpainter", 0.25},
    {"undo_clear", "memcpy", 2.0},
    {"thumbnail_600x512", "qimage_smooth", 1.0},
    {"journal_child_strokes", "unrecorded", 1.15},
}};

} // namespace bench
