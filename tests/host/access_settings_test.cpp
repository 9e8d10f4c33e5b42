// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Access settings file: the user's keys over the system-wide ones, key by
// key; a damaged file passed over and replaced only when written.
#include "host/access_settings.h"

#include "graphics/error.h"
#include "temp_folder.h"

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using app::AccessModes;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

// Settings in a temporary user folder and two system-wide ones, the first of
// which overrides the second.
class AccessSettingsTest : public ::testing::Test {
protected:
    // Points the XDG configuration lookup at the temporary folder. The user folder comes first,
    // then the colon-separated system folders, where an earlier folder overrides a later one.
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder / "user"));
        qputenv("XDG_CONFIG_DIRS",
                QByteArray::fromStdString(folder / "system" + ":" + folder / "vendor"));
    }
    // Unset so that tests run later do not read configuration from this fixture's temporary
    // folder.
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    fs::path userFile() const { return folder / "user/quarvel/quarvel.conf"; }
    fs::path systemFile() const { return folder / "system/quarvel/quarvel.conf"; }
    fs::path vendorFile() const { return folder / "vendor/quarvel/quarvel.conf"; }
    // Written in binary mode, so the text reaches the file byte for byte with no newline
    // translation.
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testsupport::TempFolder folder;
};

TEST_F(AccessSettingsTest, TheUsersKeysOverrideTheSystemsKeyByKey) {
    struct Case {
        const char* name;
        std::optional<std::string> vendor;
        std::optional<std::string> system;
        std::optional<std::string> user;
        AccessModes expected;
        bool problem;
    };
    // dwellTime is in seconds: 2 reads as 2000 ms.
    const std::string systemWide = "[access]\ndwell=true\ndwellTime=2\nclickToDraw=true\n";
    // Each case lists the contents of the vendor, system and user files (nullopt means no file),
    // then the modes expected and whether a problem is reported. In "the first system folder over
    // the next", dwellTime comes from the system file while keysMovePointer still comes from the
    // vendor file, because keys merge one by one.
    const Case cases[] = {
        {"no files", std::nullopt, std::nullopt, std::nullopt, {}, false},
        {"system-wide only",
         std::nullopt,
         systemWide,
         std::nullopt,
         {.dwell = true, .dwellTime = milliseconds(2000), .clickToDraw = true},
         false},
        {"the first system folder over the next",
         "[access]\ndwellTime=3\nkeysMovePointer=true\n",
         "[access]\ndwellTime=2\n",
         std::nullopt,
         {.dwellTime = milliseconds(2000), .keysMovePointer = true},
         false},
        {"the user's file overrides one key",
         std::nullopt,
         systemWide,
         "[access]\ndwell=false\nkeysMovePointer=true\n",
         {.dwell = false,
          .dwellTime = milliseconds(2000),
          .clickToDraw = true,
          .keysMovePointer = true},
         false},
        {"a time between the menu's",
         std::nullopt,
         std::nullopt,
         "[access]\ndwellTime=2.5\n",
         {.dwellTime = milliseconds(2500)},
         false},
        {"other sections are left alone",
         std::nullopt,
         std::nullopt,
         "[rescue]\nkeep=3\n[access]\ndwell=1\n",
         {.dwell = true},
         false},
        {"a damaged user's file: the system-wide keys alone",
         std::nullopt,
         systemWide,
         "[access]\ndwell=maybe\n",
         {.dwell = true, .dwellTime = milliseconds(2000), .clickToDraw = true},
         true},
        {"a time too short", std::nullopt, std::nullopt, "[access]\ndwellTime=0.01\n", {}, true},
        {"a time that is no number",
         std::nullopt,
         std::nullopt,
         "[access]\ndwellTime=soon\n",
         {},
         true},
    };
    // Every case starts from an empty folder, so no file from an earlier case leaks into it.
    for (const Case& c : cases) {
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        if (c.vendor)
            write(vendorFile(), *c.vendor);
        if (c.system)
            write(systemFile(), *c.system);
        if (c.user)
            write(userFile(), *c.user);
        const host::AccessSettings read = host::readAccessSettings();
        EXPECT_EQ(read.modes, c.expected) << c.name;
        EXPECT_EQ(read.problem.has_value(), c.problem) << c.name;
        // Every damaged case in the table is the user's file, so the message must name that path.
        if (read.problem) {
            EXPECT_NE(read.problem->find(userFile().string()), std::string::npos)
                << "the message names the file: " << *read.problem;
        }
    }
}

TEST_F(AccessSettingsTest, WritingKeepsAllFourKeysAndReadsBack) {
    const AccessModes modes{.dwell = true,
                            .dwellTime = milliseconds(1500),
                            .clickToDraw = false,
                            .keysMovePointer = true};
    host::writeAccessSettings(modes);
    const std::string text = read(userFile());
    // 1500 ms must be written as 1.5 seconds, and false values must be written out as well.
    for (const char* line :
         {"[access]", "dwell=true", "dwellTime=1.5", "clickToDraw=false", "keysMovePointer=true"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(host::readAccessSettings().modes, modes);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(userFile().parent_path()), {}), 1);
}

// The damaged file also holds clickToDraw=true; after writing, that key must be gone, since only
// the written modes remain.
TEST_F(AccessSettingsTest, ADamagedFileIsReplacedWholeWhenWritten) {
    write(userFile(), "[access]\ndwell=maybe\nclickToDraw=true\n");
    ASSERT_TRUE(host::readAccessSettings().problem);
    const AccessModes modes{.dwell = true};
    host::writeAccessSettings(modes);
    const host::AccessSettings again = host::readAccessSettings();
    EXPECT_FALSE(again.problem);
    EXPECT_EQ(again.modes, modes) << "nothing of the damaged file is kept";
}

TEST_F(AccessSettingsTest, AFolderThatRefusesTheFileIsReported) {
    fs::create_directories(userFile().parent_path());
    // A directory at the file's path makes writing fail; the failure must arrive as
    // graphics::Error.
    fs::create_directory(userFile()); // a folder where the file should be
    EXPECT_THROW(host::writeAccessSettings({.dwell = true}), graphics::Error);
}

} // namespace
