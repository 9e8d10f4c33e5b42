// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/about/see_through_picture.h"

#include <QPainter>
#include <utility>

namespace app {

namespace {

// Returns an ARGB32 copy in which each pixel exactly equal to `colour`, alpha 255 included,
// becomes fully transparent; all other pixels keep their values.
QImage withColourCleared(const QImage& picture, QColor colour) {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb cleared = colour.rgb();
    for (int y = 0; y < result.height(); ++y) {
        // In Format_ARGB32 each pixel is one QRgb, so a scan line can be walked as an array of
        // width() QRgb values.
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (line[x] == cleared)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return result;
}

} // namespace

// `picture_` is declared before `shown_`, so it is already filled when `shown_` copies it. The
// picture draws opaque until a see-through colour is set.
SeeThroughPicture::SeeThroughPicture(QImage picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), shown_(picture_) {}

void SeeThroughPicture::setSeeThroughColour(QColor colour) {
    // Always rebuilt from the untouched `picture_`, so a second call replaces the first colour
    // instead of adding to it.
    shown_ = withColourCleared(picture_, colour);
    update();
}

void SeeThroughPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without smooth transformation QPainter samples the nearest pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), shown_);
}

} // namespace app
