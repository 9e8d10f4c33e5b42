// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/print/picture_printing.h"

#include <QPainter>

namespace host {

QPageLayout::Orientation orientationFor(const QSize& picture) {
    return picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool printPicture(QPrinter& printer, const QImage& picture) {
    printer.setPageOrientation(orientationFor(picture.size()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's window is the printable area, in the printer's pixels.
    const QRect area = painter.viewport();
    QRect target(QPoint(), picture.size().scaled(area.size(), Qt::KeepAspectRatio));
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    return painter.end();
}

} // namespace host
