// The About box as built: window settings, controls, fonts and the look of
// its panel and picture.

#include "app/program.h"
#include "host/about/about_box.h"
#include "qt_printers.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using app::AboutBox;

TEST(AboutBoxLayout, IsAFixedSizeModelessDialogWithACloseBoxOnly) {
    AboutBox box(nullptr);
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.size(), QSize(298, 213));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    // A window of its own, not one kept above the main window.
    EXPECT_TRUE(box.isWindow());
    EXPECT_EQ(box.parentWidget(), nullptr);
    EXPECT_FALSE(box.isModal());
    EXPECT_FALSE(box.isVisible());

    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

struct FixedControl {
    const char* name;
    std::function<QWidget*(AboutBox&)> control;
    std::function<QWidget*(AboutBox&)> parent;
    QRect rect;
};

TEST(AboutBoxLayout, PanelPictureAndButtonStandAtTheirPlaces) {
    AboutBox box(nullptr);
    const std::vector<FixedControl> controls = {
        {"panel",
         [](AboutBox& b) { return b.panel; },
         [](AboutBox& b) { return &b; },
         {8, 8, 281, 161}},
        {"programIcon",
         [](AboutBox& b) { return b.programIcon; },
         [](AboutBox& b) { return b.panel; },
         {8, 8, 65, 57}},
        {"okButton",
         [](AboutBox& b) { return b.okButton; },
         [](AboutBox& b) { return &b; },
         {111, 180, 75, 25}},
    };
    for (const FixedControl& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.control(box);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), c.parent(box));
        EXPECT_EQ(control->geometry(), c.rect);
    }
    EXPECT_EQ(box.okButton->text(), "OK");
    EXPECT_TRUE(box.okButton->isDefault());
}

struct LabelCase {
    const char* name;
    std::function<QLabel*(AboutBox&)> label;
    QString text;
    QPoint place;
    int fontPixels;
    bool bold;
};

TEST(AboutBoxLayout, LabelsShowTheirWholeTextInTheBoxFont) {
    AboutBox box(nullptr);
    const std::vector<LabelCase> labels = {
        {"productName",
         [](AboutBox& b) { return b.productName; },
         QString::fromUtf8(app::program::nameAndVersion),
         {88, 32},
         16,
         true},
        {"copyright",
         [](AboutBox& b) { return b.copyright; },
         box.copyright->text(),
         {8, 80},
         11,
         false},
        {"comments",
         [](AboutBox& b) { return b.comments; },
         "Your kids will love it!",
         {8, 112},
         11,
         false},
    };
    EXPECT_FALSE(box.copyright->text().isEmpty());
    EXPECT_EQ(box.font().pixelSize(), 11);
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.name);
        QLabel* label = c.label(box);
        EXPECT_EQ(label->parentWidget(), box.panel);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->pos(), c.place);
        EXPECT_EQ(label->font().pixelSize(), c.fontPixels);
        EXPECT_EQ(label->font().bold(), c.bold);
        EXPECT_EQ(label->font().family(), QApplication::font().family());
        // Nothing of the text is cut off, and it stays inside the panel's bevel.
        const int neededHeight =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), neededHeight);
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
        EXPECT_TRUE(box.panel->contentsRect().contains(label->geometry()));
    }
}

TEST(AboutBoxLayout, CommentsKeepTheirWidthAndWrap) {
    AboutBox box(nullptr);
    ASSERT_TRUE(box.comments->wordWrap());
    EXPECT_EQ(box.comments->width(), 95);
    const QFontMetrics metrics(box.comments->font());
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, 95, 1000), Qt::TextWordWrap, box.comments->text());
    EXPECT_GE(box.comments->height(), wrapped.height());
}

TEST(AboutBoxLayout, ControlsDoNotOverlap) {
    AboutBox box(nullptr);
    const std::vector<QWidget*> insidePanel = {box.programIcon, box.productName, box.copyright,
                                               box.comments};
    for (std::size_t i = 0; i < insidePanel.size(); ++i)
        for (std::size_t j = i + 1; j < insidePanel.size(); ++j)
            EXPECT_FALSE(insidePanel[i]->geometry().intersects(insidePanel[j]->geometry()))
                << i << " and " << j;
    EXPECT_FALSE(box.panel->geometry().intersects(box.okButton->geometry()));
}

TEST(AboutBoxLayout, ProgramIconHoldsTheProgramPicture) {
    AboutBox box(nullptr);
    const QImage drawn(QStringLiteral(QUARVEL_RESOURCES_DIR "/about.bmp"));
    ASSERT_EQ(drawn.size(), QSize(32, 32));
    EXPECT_EQ(box.programIcon->picture().convertToFormat(QImage::Format_RGB32),
              drawn.convertToFormat(QImage::Format_RGB32));
}

// The box as it appears on screen, in the box's client coordinates.
QImage screenImage(AboutBox& box) {
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int lightness(QRgb pixel) {
    return QColor(pixel).lightness();
}

// A groove: a lowered outer line (dark above and left, light below and right)
// around a raised inner one (the other way round).
TEST(AboutBoxLook, PanelIsFramedByAGroove) {
    AboutBox box(nullptr);
    const QImage image = screenImage(box);
    const QRect outer = box.panel->geometry();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    EXPECT_LT(lightness(image.pixel(outer.topLeft())), lightness(image.pixel(outer.bottomRight())));
    EXPECT_LT(lightness(image.pixel(outer.left(), outer.center().y())),
              lightness(image.pixel(outer.right(), outer.center().y())));
    EXPECT_GT(lightness(image.pixel(inner.topLeft())), lightness(image.pixel(inner.bottomRight())));
    EXPECT_GT(lightness(image.pixel(inner.center().x(), inner.top())),
              lightness(image.pixel(inner.center().x(), inner.bottom())));
    // Inside the groove the panel shows the box's own colour.
    EXPECT_EQ(QColor(image.pixel(outer.topLeft() + QPoint(200, 140))),
              box.palette().color(QPalette::Window));
}

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb yellow = qRgb(255, 255, 0);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb maroon = qRgb(128, 0, 0);
constexpr QRgb green = qRgb(0, 128, 0);

// Where the middle of a pixel of the 32 by 32 picture lands on the box once
// stretched to 65 by 57.
QPoint onBox(const AboutBox& box, int pictureX, int pictureY) {
    const QPoint origin = box.panel->pos() + box.programIcon->pos();
    return origin + QPoint((2 * pictureX + 1) * 65 / 64, (2 * pictureY + 1) * 57 / 64);
}

struct PicturePixel {
    const char* what;
    QPoint inPicture;
    // Empty: the panel's colour, seen through the picture.
    std::optional<QRgb> expected;
};

TEST(AboutBoxLook, PictureWhiteIsSeeThroughAndItsLinesStay) {
    AboutBox box(nullptr);
    const QImage image = screenImage(box);
    const QRgb panel = box.palette().color(QPalette::Window).rgb();
    ASSERT_NE(panel, qRgb(255, 255, 255)) << "the panel must differ from white to tell";
    const PicturePixel pixels[] = {
        {"white sky", {20, 4}, std::nullopt},
        {"white ground under the house", {15, 31}, std::nullopt},
        {"black door", {15, 27}, black},
        {"black gable window", {15, 13}, black},
        {"stick figure's foot in the bottom-left corner", {0, 31}, black},
        {"yellow sun", {3, 3}, yellow},
        {"red dot", {9, 1}, red},
        {"maroon wall", {11, 22}, maroon},
        {"green crown", {27, 12}, green},
    };
    for (const PicturePixel& p : pixels) {
        SCOPED_TRACE(p.what);
        const QPoint at = onBox(box, p.inPicture.x(), p.inPicture.y());
        EXPECT_EQ(QColor(image.pixel(at)), QColor(p.expected.value_or(panel)));
    }
}

// Nearest-neighbour stretching: every pixel shown is one of the picture's own
// colours or the panel's; a smoothed picture would show blends.
TEST(AboutBoxLook, PictureIsStretchedWithoutBlending) {
    AboutBox box(nullptr);
    const QImage image = screenImage(box);
    const QRgb panel = box.palette().color(QPalette::Window).rgb();
    const QRect area(box.panel->pos() + box.programIcon->pos(), QSize(65, 57));
    const std::vector<QRgb> allowed = {panel, black, yellow, red, maroon, green};
    int unexpected = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::find(allowed.begin(), allowed.end(), image.pixel(x, y)) == allowed.end())
                ++unexpected;
    EXPECT_EQ(unexpected, 0);
}

} // namespace
