// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"
#include "host/app_icon.h"
#include "qt_printers.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Each size shows its own drawing from resources/, not a scaling of another.
TEST(ApplicationIcon, HoldsTheDrawingOfEachSize) {
    const QIcon icon = host::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : app::program::iconSizes) {
        SCOPED_TRACE(size);
        const QImage drawn(QStringLiteral(QUARVEL_RESOURCES_DIR "/icon-%1.png").arg(size));
        ASSERT_FALSE(drawn.isNull());
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(shown.size(), QSize(size, size));
        // Compared premultiplied: the icon keeps its pixmaps that way, which
        // rounds the colour of half-transparent edge pixels.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

} // namespace
