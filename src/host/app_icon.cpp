// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/app_icon.h"
#include "app/program.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace host {

namespace {

// The drawing made for `size`: the smallest at least as large, else the largest.
int drawingFor(const QSize& size) {
    const auto& sizes = app::program::iconSizes;
    const auto larger = std::ranges::find_if(
        sizes, [&](int drawn) { return drawn >= size.width() && drawn >= size.height(); });
    return larger != sizes.end() ? *larger : *std::ranges::max_element(sizes);
}

// The PNG drawing of one size. Read as PNG and nothing else: Qt's reader would
// otherwise ask every image-format plugin first, loading them all.
QImage drawing(int size) {
    QImageReader reader(QStringLiteral(":/quarvel/icon-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Reads each size's drawing when it is asked for and keeps none: the window
// system takes every size once, as the window icon is set, and pixmaps kept of
// them all would stay for the whole run. The pixels stay as drawn, not
// premultiplied, the form the X11 window icon is sent in, so no converted copy
// of the largest drawing is made either.
class DrawnIconEngine final : public QIconEngine {
public:
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int drawn = drawingFor(size);
        return QSize(drawn, drawn).scaled(size.boundedTo(QSize(drawn, drawn)), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QImage image = drawing(drawingFor(size));
        const QSize shown = actualSize(size, mode, state);
        if (image.size() != shown)
            image = image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
        QPixmap picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return picture;
        // A greyed or selected icon looks as the desktop's style draws them.
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : app::program::iconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine; }
    QString key() const override { return QStringLiteral("QuarvelDrawnIcon"); }
};

} // namespace

QIcon applicationIcon() {
    return QIcon(new DrawnIconEngine);
}

} // namespace host
