// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures in and out: the File and Edit menus' print, copy and paste items
// in their places, Paste offered only while there is a picture to paste, and
// a pasted picture made the painting as one undo step.
#include "main_screen_fixture.h"

#include "graphics/bmp.h"
#include "storage/files.h"

#include <string>
#include <vector>

namespace apptest {
namespace {

using graphics::Bitmap;
using graphics::Rgb;

constexpr Rgb red{250, 10, 10};

std::vector<std::string> captions(const ui::MenuItem& menu) {
    std::vector<std::string> result;
    for (const ui::MenuItem& item : menu.items)
        result.push_back(item.separator ? "----" : item.caption);
    return result;
}

class PictureExchangeTest : public MainScreenTest {
protected:
    ui::MenuItem& item(const std::string& name) { return *mainScreen().window().menu.find(name); }
    // What the host would do: the exchange commands note that they ran.
    void connectCommands() {
        app::ExchangeCommands& c = mainScreen().exchange;
        c.print = [this] { ran.push_back("print"); };
        c.saveCopy = [this] { ran.push_back("saveCopy"); };
        c.copy = [this] { ran.push_back("copy"); };
        c.paste = [this] { ran.push_back("paste"); };
        c.showPicturesFolder = [this] { ran.push_back("showPicturesFolder"); };
    }
    std::vector<std::string> ran;
};

TEST_F(PictureExchangeTest, MenusHoldTheNewItemsInOrderWithTheirShortcuts) {
    start();
    EXPECT_EQ(captions(item("fileMenu")),
              (std::vector<std::string>{"&Clear Current Painting", "&Load Image", "", "&Print...",
                                        "&Save a Copy to Pictures", "Show Pictures &Folder", "----",
                                        "&Exit"}));
    EXPECT_EQ(captions(item("editMenu")),
              (std::vector<std::string>{"&Undo", "&Redo", "----", "&Copy", "&Paste"}));
    const struct {
        const char* item;
        std::vector<std::string> shortcuts;
    } keys[] = {{"printItem", {"Ctrl+P"}},
                {"saveCopyItem", {"Ctrl+S"}},
                {"showFolderItem", {}},
                {"copyItem", {"Ctrl+C"}},
                {"pasteItem", {"Ctrl+V"}}};
    for (const auto& k : keys)
        EXPECT_EQ(item(k.item).shortcuts, k.shortcuts) << k.item;
}

TEST_F(PictureExchangeTest, EachItemRunsItsCommandAndNoneFailsWhenUnconnected) {
    start();
    const char* const items[] = {"printItem", "saveCopyItem", "showFolderItem", "copyItem",
                                 "pasteItem"};
    for (const char* name : items)
        item(name).onChoose(); // no host: nothing happens
    connectCommands();
    for (const char* name : items)
        item(name).onChoose();
    EXPECT_EQ(ran, (std::vector<std::string>{"print", "saveCopy", "showPicturesFolder", "copy",
                                             "paste"}));
    EXPECT_TRUE(services.errors.empty());
}

TEST_F(PictureExchangeTest, PasteIsOfferedOnlyWhileTheClipboardHoldsAPicture) {
    start();
    EXPECT_FALSE(item("pasteItem").enabled);
    mainScreen().setPasteAvailable(true);
    EXPECT_TRUE(item("pasteItem").enabled);
    mainScreen().setPasteAvailable(false);
    EXPECT_FALSE(item("pasteItem").enabled);
    EXPECT_TRUE(item("copyItem").enabled);
}

TEST_F(PictureExchangeTest, APictureBroughtInIsFittedAndOneUndoBringsBackAPaintingOfAnotherSize) {
    // The painting kept from the last run is smaller, and 8 bits deep.
    Bitmap kept(200, 100, 8);
    kept.setPalette({white, black, red});
    kept.fillSpan(50, 0, 200, 2);
    const std::vector<std::uint8_t> keptFile = graphics::bmp::write(kept);
    storage::files::writeAtomically(folder.file("LastBMP.bmp"), keptFile);
    start();

    Bitmap tall(1, 2, 24); // red over black: fitted 256 wide, in the middle
    tall.setPixel(0, 0, red);
    tall.setPixel(0, 1, black);
    mainScreen().bringIn(tall);
    const Bitmap& now = *mainScreen().painting().picture();
    EXPECT_EQ(now.width(), 600);
    EXPECT_EQ(now.height(), 512);
    EXPECT_EQ(now.bitsPerPixel(), 8) << "in the painting's form";
    EXPECT_EQ(paintingPixel(171, 100), white);
    EXPECT_EQ(paintingPixel(172, 100), red);
    EXPECT_EQ(paintingPixel(427, 300), black);
    EXPECT_EQ(paintingPixel(428, 300), white);
    EXPECT_TRUE(item("undoItem").enabled);

    item("undoItem").onChoose();
    EXPECT_EQ(mainScreen().painting().picture()->width(), 200);
    EXPECT_EQ(paintingPixel(10, 50), red);
    EXPECT_FALSE(item("undoItem").enabled);
    EXPECT_TRUE(item("redoItem").enabled);
    // The painting shown is the former one again.
    EXPECT_EQ(screen().pixel(paintingOrigin.x + 300, paintingOrigin.y + 1), white);

    ASSERT_TRUE(close());
    EXPECT_EQ(storage::files::readAll(folder.file("LastBMP.bmp")), keptFile)
        << "the former painting, unchanged, is kept as it was read";
}

} // namespace
} // namespace apptest
