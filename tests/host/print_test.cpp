// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Printing: the code the print dialog's OK runs, printing into a PDF file,
// which poppler's pdftoppm renders back to compare with the painting.
#include "host/print/picture_printing.h"
#include "temp_folder.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testsupport::TempFolder;

// The painting as shown, 600 x 512: a colour in each quarter.
const QColor quarterColours[2][2] = {{QColor(250, 10, 10), QColor(0, 0, 200)},
                                     {QColor(0, 160, 0), QColor(0, 0, 0)}};

QImage quarteredPainting() {
    QImage painting(600, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 600; ++x)
            painting.setPixelColor(x, y, quarterColours[y >= 256][x >= 300]);
    return painting;
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           60;
}

// The rectangle of the page's pixels that are not white.
QRect printedArea(const QImage& page) {
    QRect area;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!near(page.pixelColor(x, y), Qt::white))
                area |= QRect(x, y, 1, 1);
    return area;
}

// Prints into a PDF file and renders its first page at `dpi`.
QImage printAndRender(const QImage& painting, const TempFolder& folder, int dpi) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.file("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!host::printPicture(printer, painting))
        return {};
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), QString::fromStdString(folder.file("printed.pdf")),
                  QString::fromStdString(folder.file("page"))});
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    return QImage(QString::fromStdString(folder.file("page.png")));
}

TEST(Printing, ThePaintingFillsTheTurnedPageCentredInItsProportions) {
    TempFolder folder;
    const QImage page = printAndRender(quarteredPainting(), folder, 50);
    ASSERT_FALSE(page.isNull()) << "printing into a PDF file and rendering it back with pdftoppm";
    EXPECT_GT(page.width(), page.height()) << "a wide painting turns the page";

    const QRect area = printedArea(page);
    ASSERT_FALSE(area.isEmpty());
    // As large as fits: the height fills the page but its margins.
    EXPECT_GT(area.height(), page.height() * 85 / 100);
    EXPECT_NEAR(static_cast<double>(area.width()) / area.height(), 600.0 / 512.0, 0.02);
    // Centred.
    EXPECT_NEAR(area.left(), page.width() - 1 - area.right(), 2);
    EXPECT_NEAR(area.top(), page.height() - 1 - area.bottom(), 2);
    // Each quarter in its place.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const QPoint middle(area.left() + area.width() * (1 + 2 * column) / 4,
                                area.top() + area.height() * (1 + 2 * row) / 4);
            EXPECT_TRUE(near(page.pixelColor(middle), quarterColours[row][column]))
                << "quarter " << row << ", " << column << ": "
                << page.pixelColor(middle).name().toStdString();
        }
}

TEST(Printing, APictureTallerThanWideKeepsThePageUpright) {
    TempFolder folder;
    QImage tall(200, 500, QImage::Format_RGB32);
    tall.fill(QColor(0, 0, 200));
    const QImage page = printAndRender(tall, folder, 30);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height());
    const QRect area = printedArea(page);
    EXPECT_NEAR(static_cast<double>(area.width()) / area.height(), 200.0 / 500.0, 0.02);
}

} // namespace
