// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/picture_reading.h"

#include "graphics/error.h"
#include "host/qt_picture.h"

#include <QImageReader>
#include <cmath>

namespace host {

namespace {

using graphics::Error;
using graphics::Message;

std::int64_t pixelsOf(const QSize& size) {
    return static_cast<std::int64_t>(size.width()) * size.height();
}

// Room for the largest picture taken, four bytes a pixel, in MiB.
constexpr int allocationLimitMiB = static_cast<int>(maxPicturePixels * 4 / (1 << 20)) + 1;

// A picture with more pixels than a Bitmap holds is read shrunk to fit them:
// the painting shows far fewer anyway.
QSize sizeToRead(const QSize& size) {
    const std::int64_t pixels = pixelsOf(size);
    if (pixels <= graphics::Bitmap::maxPixels)
        return size;
    const double scale = std::sqrt(static_cast<double>(graphics::Bitmap::maxPixels) / pixels);
    return {std::max(1, static_cast<int>(size.width() * scale)),
            std::max(1, static_cast<int>(size.height() * scale))};
}

} // namespace

graphics::Bitmap readPicture(QIODevice& device, const QString& name) {
    QImageReader reader(&device);
    reader.setAllocationLimit(allocationLimitMiB);
    reader.setAutoTransform(true);
    // A reader that cannot tell the size beforehand still keeps to the
    // allocation limit.
    if (const QSize size = reader.size(); size.isValid()) {
        if (pixelsOf(size) > maxPicturePixels)
            throw Error(Message::pictureTooLarge, name.toStdString());
        if (const QSize wanted = sizeToRead(size); wanted != size)
            reader.setScaledSize(wanted);
    }
    return takePicture(reader.read(), name);
}

graphics::Bitmap takePicture(const QImage& image, const QString& name) {
    if (image.isNull())
        throw Error(Message::pictureNotReadable, name.toStdString());
    if (pixelsOf(image.size()) > maxPicturePixels)
        throw Error(Message::pictureTooLarge, name.toStdString());
    const QSize wanted = sizeToRead(image.size());
    return fromQImage(wanted == image.size() ? image : image.scaled(wanted));
}

} // namespace host
