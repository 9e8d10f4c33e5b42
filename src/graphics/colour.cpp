// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/colour.h"

namespace graphics {

namespace {
// A neutral light grey until the host tells us the desktop's own value.
Rgb buttonFaceRgb{239, 239, 239};
} // namespace

void setButtonFace(Rgb rgb) {
    buttonFaceRgb = rgb;
}

Rgb buttonFace() {
    return buttonFaceRgb;
}

} // namespace graphics
