// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The About box as the user sees it: every text whole in its control, no
// control over another or out of its parent, the panel and the button centred
// across the box; its window settings; the look of its panel and picture.

#include "app/program.h"
#include "host/about/about_box.h"
#include "qt_printers.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::AboutBox;

TEST(AboutBoxLayout, IsAFixedSizeModelessDialogWithACloseBoxOnly) {
    AboutBox box(nullptr);
    EXPECT_EQ(box.windowTitle(), "About");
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

// The box on the screen, its controls polished by the style as the user gets
// them.
class AboutBoxOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    AboutBox box{nullptr};
};

// What a control shows and where inside it the text goes.
struct TextArea {
    QString text;
    QRect area;
    bool wraps;
};

TextArea textAreaOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const int margin = label->margin();
        return {label->text(), label->contentsRect().adjusted(margin, margin, -margin, -margin),
                label->wordWrap()};
    }
    auto* button = qobject_cast<QPushButton*>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return {button->text(),
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button), false};
}

struct ShownText {
    const char* name;
    std::function<QWidget*(AboutBox&)> control;
    // How the text begins.
    QString opening;
};

TEST_F(AboutBoxOnScreen, EveryTextFitsWholeInItsControl) {
    const ShownText texts[] = {
        {"product name", [](AboutBox& b) -> QWidget* { return b.productName; },
         QString::fromUtf8(app::program::nameAndVersion)},
        {"copyright", [](AboutBox& b) -> QWidget* { return b.copyright; }, "Copyright ©"},
        {"licence", [](AboutBox& b) -> QWidget* { return b.licence; },
         "Licence: GNU GPL version 3 or later"},
        {"comments", [](AboutBox& b) -> QWidget* { return b.comments; }, "Your kids will love it!"},
        {"OK button", [](AboutBox& b) -> QWidget* { return b.okButton; }, "OK"},
    };
    for (const ShownText& t : texts) {
        SCOPED_TRACE(t.name);
        QWidget* control = t.control(box);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        const TextArea shown = textAreaOf(control);
        EXPECT_TRUE(shown.text.startsWith(t.opening)) << shown.text.toStdString();
        // Laid out as the control lays it out: on one line, or wrapped at
        // the area's width.
        constexpr int unbounded = 100000;
        const QRect room(0, 0, shown.wraps ? shown.area.width() : unbounded, unbounded);
        const QSize needed =
            QFontMetrics(control->font())
                .boundingRect(room, shown.wraps ? Qt::TextWordWrap : Qt::TextSingleLine, shown.text)
                .size();
        EXPECT_LE(needed.width(), shown.area.width());
        EXPECT_LE(needed.height(), shown.area.height());
    }
}

// A control's rectangle in the box's coordinates.
QRect inBox(const QWidget* control, const AboutBox& box) {
    return QRect(control->mapTo(&box, QPoint(0, 0)), control->size());
}

std::string described(const QWidget* control, const AboutBox& box) {
    const QRect r = inBox(control, box);
    return std::string(control->metaObject()->className()) + " at (" + std::to_string(r.x()) +
           ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

TEST_F(AboutBoxOnScreen, NoControlCoversAnotherOrStandsOutOfItsParent) {
    std::vector<QWidget*> shown;
    for (QWidget* control : box.findChildren<QWidget*>())
        if (control->isVisible())
            shown.push_back(control);
    ASSERT_GE(shown.size(), 7u) << "panel, picture, four labels and the button";
    for (const QWidget* control : shown) {
        // Inside the parent's frame: the panel's bevel cuts nothing off.
        EXPECT_TRUE(control->parentWidget()->contentsRect().contains(control->geometry()))
            << described(control, box);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget* a = shown[i];
            const QWidget* b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            EXPECT_FALSE(inBox(a, box).intersects(inBox(b, box)))
                << described(a, box) << " and " << described(b, box);
        }
}

TEST_F(AboutBoxOnScreen, PanelAndButtonStandCentredAcrossTheBox) {
    for (const QWidget* control : std::vector<const QWidget*>{box.panel, box.okButton}) {
        SCOPED_TRACE(described(control, box));
        // Twice the distance between the centres: at most one pixel apart.
        const QRect r = inBox(control, box);
        EXPECT_LE(std::abs(2 * r.x() + r.width() - box.width()), 1);
    }
    EXPECT_LT(box.panel->geometry().bottom(), box.okButton->geometry().top());
}

TEST_F(AboutBoxOnScreen, TextsAreInTheDesktopFamilyAndTheNameStandsOut) {
    for (const QLabel* label : {box.productName, box.copyright, box.licence, box.comments})
        EXPECT_EQ(label->font().family(), QApplication::font().family());
    const QFont name = box.productName->font();
    EXPECT_TRUE(name.bold());
    for (const QLabel* label : {box.copyright, box.licence, box.comments}) {
        EXPECT_FALSE(label->font().bold());
        EXPECT_GT(QFontMetrics(name).height(), QFontMetrics(label->font()).height());
    }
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
