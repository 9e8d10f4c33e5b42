// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"

#include <benchmark/benchmark.h>

#include <vector>

// The freehand stroke of the stroke cases and its QPainter peer, shared by the
// cases that draw it with more work around the canvas.
namespace bench {

// 2,000 segments, some of them leaving the picture by up to 40 pixels.
const std::vector<graphics::Point>& strokePath();
// The stroke drawn with QPainter on a 32-bit QImage of the painting's size.
void strokeQPainter(benchmark::State& state, int width);

} // namespace bench
