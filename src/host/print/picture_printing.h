// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPageLayout>
#include <QPrinter>

namespace host {

// The page's orientation that gives a picture of this size the most room.
QPageLayout::Orientation orientationFor(const QSize& picture);

// Prints the picture on one page of the printer: as large as fits the
// printable area keeping its proportions, centred, the page turned to fit it.
// Pixels stay crisp, as the painting is shown. Returns false when the printer
// could not start (the file or the print queue refused).
bool printPicture(QPrinter& printer, const QImage& picture);

} // namespace host
