// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"
#include "host/app_icon.h"
#include "qt_printers.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace {

QImage drawing(int size) {
    return QImage(QStringLiteral(QUARVEL_RESOURCES_DIR "/icon-%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

// Each size shows its own drawing from resources/, not a scaling of another,
// pixel for pixel as drawn (the window icon is sent in that form), and the
// window system is offered every drawn size.
TEST(ApplicationIcon, HoldsTheDrawingOfEachSize) {
    const QIcon icon = host::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> drawnSizes;
    for (const int size : app::program::iconSizes) {
        SCOPED_TRACE(size);
        drawnSizes.append(QSize(size, size));
        const QImage drawn = drawing(size);
        ASSERT_FALSE(drawn.isNull());
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(shown.size(), QSize(size, size));
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), drawn);
    }
    EXPECT_EQ(icon.availableSizes(), drawnSizes);
}

// A size between drawings is the next larger drawing made smaller; one beyond
// the largest is the largest, never enlarged.
TEST(ApplicationIcon, OtherSizesComeFromTheNearestLargerDrawing) {
    const QIcon icon = host::applicationIcon();
    const QImage between = icon.pixmap(QSize(24, 24)).toImage();
    ASSERT_EQ(between.size(), QSize(24, 24));
    EXPECT_EQ(between.convertToFormat(QImage::Format_ARGB32),
              drawing(32)
                  .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(icon.actualSize(QSize(512, 512)), QSize(256, 256));
    EXPECT_EQ(icon.pixmap(QSize(512, 512)).toImage().convertToFormat(QImage::Format_ARGB32),
              drawing(256));
}

} // namespace
