// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/qt_picture.h"

#include <QPainter>
#include <cstring>

namespace host {

namespace {

constexpr int bytesPerPixel = 4;

} // namespace

QImage toQImage(const graphics::Bitmap& picture) {
    // Both lay a true-colour pixel out as blue, green, red and a spare byte.
    const graphics::Bitmap plain = graphics::trueColour(picture);
    QImage image(plain.width(), plain.height(), QImage::Format_RGB32);
    const auto rowBytes = static_cast<std::size_t>(plain.width()) * bytesPerPixel;
    for (int y = 0; y < plain.height(); ++y)
        std::memcpy(image.scanLine(y), plain.row(y), rowBytes);
    return image;
}

graphics::Bitmap fromQImage(const QImage& image) {
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    graphics::Bitmap picture(opaque.width(), opaque.height(), 32);
    const auto rowBytes = static_cast<std::size_t>(opaque.width()) * bytesPerPixel;
    for (int y = 0; y < opaque.height(); ++y)
        std::memcpy(picture.row(y), opaque.constScanLine(y), rowBytes);
    picture.markChanged();
    return picture;
}

} // namespace host
