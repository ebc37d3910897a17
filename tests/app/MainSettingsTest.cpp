// SPDX-License-Identifier: MIT
#include "app/MainSettings.h"
#include "TempDir.h"
#include "platform/SecretBox.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace kalvor;

namespace {

// One run of the program's settings: defaults, load, start, end, save.
struct SettingsRun {
    // A reference, so that several runs in one test read and write the same folder.
    test::TempDir& dir;
    TConfig config;
    MainSettings settings;
    explicit SettingsRun(test::TempDir& d) : dir(d) {
        // Defaults go in first so that `load` replaces them with whatever the file holds; keys
        // that are missing from the file keep their defaults.
        putDefaults(config);
        EXPECT_TRUE(config.load(dir / "config.ini"));
        // The start settings are read only after the file is loaded, with a box over the folder's
        // key file.
        settings = readStartSettings(config, box());
    }
    // Each call builds a new box over the same "user.key" path, so a later run in the same folder
    // unseals what an earlier run sealed.
    SecretBox box() const { return SecretBox(dir / "user.key"); }
    void end() {
        // The end of a run is expected to report nothing, as an empty string, before the file is
        // saved.
        EXPECT_EQ(writeEndSettings(config, settings, box()), "");
        EXPECT_TRUE(config.save(dir / "config.ini"));
    }
};

// Splits text into lines and drops the trailing CR of each CRLF line ending, so the tests can
// compare bare text.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

} // namespace

TEST(MainSettings, FirstRunWritesEveryDefaultInOrder) {
    test::TempDir dir;
    SettingsRun run(dir);
    run.end();
    // Doubles are written with a comma as the decimal sign, as in "1,2" and "1,5".
    EXPECT_EQ(lines(test::readFile(dir / "config.ini")),
              (std::vector<std::string>{"[Config]",
                                        "Version=0.1.1",
                                        "SCROLL_INVERT=False",
                                        "SCROLL_SKIP=5",
                                        "MOUSE_ZOOM=1,2",
                                        "KEYBOARD_ZOOM=1,5",
                                        "START_COUNT=1",
                                        "3DVIEW_USE=True",
                                        "AA=0",
                                        "TRAY_ICON=False",
                                        "DETAIL_LEVEL=4",
                                        "SHOW_NUMBERS=True",
                                        "UPDATE_AUTO=False",
                                        "UPDATE_PROXY=2",
                                        "CityMap.XWind=0",
                                        "CityMap.YWind=0",
                                        "CityMap.Scale=0",
                                        "Theme=Office 2007 Silver",
                                        "Rubrics.Style=0",
                                        "Update.ProxyHost=",
                                        "Update.ProxyPort=",
                                        "Update.ProxyAuth=False",
                                        "Update.ProxyLogin=",
                                        "Update.ProxyPassword="}));
}

// The first run writes the file. The second run reads it back, counts a second start and changes
// one double before it writes the file again.
TEST(MainSettings, TwoRunsLeaveOneLinePerKeyAndCountStarts) {
    test::TempDir dir;
    SettingsRun(dir).end();
    SettingsRun second(dir);
    EXPECT_EQ(second.settings.startCount, 2);
    second.settings.xWind = 10.5;
    second.end();
    auto all = lines(test::readFile(dir / "config.ini"));
    // 24 lines are the header plus the same 23 keys as on a first run, so rewriting the file adds
    // no duplicate keys.
    EXPECT_EQ(all.size(), 24u);
    EXPECT_NE(std::find(all.begin(), all.end(), "START_COUNT=2"), all.end());
    // 10.5 is written back as "10,5".
    EXPECT_NE(std::find(all.begin(), all.end(), "CityMap.XWind=10,5"), all.end());
}

TEST(MainSettings, StoredValuesOverrideDefaultsAndOddValuesSurvive) {
    test::TempDir dir;
    // The lowercase key, the point decimal in MOUSE_ZOOM, the out-of-range proxy value, the
    // non-number detail level and the unknown key each test one edge case.
    dir.write("config.ini",
              "[Config]\r\nscroll_skip=3\r\nMOUSE_ZOOM=1.3\r\nKEYBOARD_ZOOM=1,3\r\n"
              "Rubrics.Style=7\r\nUPDATE_PROXY=5\r\nDETAIL_LEVEL=lots\r\nFuture=kept\r\n");
    SettingsRun run(dir);
    // Keys are matched without regard to letter case, so "scroll_skip" sets the scroll skip, and
    // the file later shows it as SCROLL_SKIP.
    EXPECT_EQ(run.settings.scrollSkip, 3);
    EXPECT_DOUBLE_EQ(mouseZoomFactor(run.config, true), 1.3);
    // Both "1.3" and "1,3" read as 1.3.
    EXPECT_DOUBLE_EQ(keyboardZoomFactor(run.config), 1.3);
    EXPECT_EQ(run.settings.rubricsStyle, 7);
    // UPDATE_PROXY=5 reads as 0 and DETAIL_LEVEL=lots reads as the default 4. The loop below shows
    // that both raw texts are still written back unchanged, along with the unknown "Future" key.
    EXPECT_EQ(run.settings.updateProxy, 0);
    EXPECT_EQ(run.settings.detailLevel, 4);
    run.end();
    auto text = test::readFile(dir / "config.ini");
    for (const char* expected :
         {"SCROLL_SKIP=3", "Rubrics.Style=7", "UPDATE_PROXY=5", "DETAIL_LEVEL=lots", "Future=kept"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST(MainSettings, UnparsableZoomFallsBackByDirection) {
    TConfig c;
    c.append("MOUSE_ZOOM", ConfigValue::text("fast"));
    // A zoom value that does not parse falls back to 1.2 when the flag is true and to 1.5 when it
    // is false.
    EXPECT_DOUBLE_EQ(mouseZoomFactor(c, true), 1.2);
    EXPECT_DOUBLE_EQ(mouseZoomFactor(c, false), 1.5);
}

TEST(MainSettings, ViewIsRestoredOnlyWhenAllThreeKeysAreNonZero) {
    struct Case {
        const char* file;
        bool restore;
    };
    // Only the first case restores the view: all three keys there are non-zero, with a comma
    // decimal in YWind. A zero Scale, a missing Scale and an unreadable XWind each turn the
    // restore off.
    const Case cases[] = {
        {"CityMap.XWind=100\r\nCityMap.YWind=200,5\r\nCityMap.Scale=2.5\r\n", true},
        {"CityMap.XWind=100\r\nCityMap.YWind=200\r\nCityMap.Scale=0\r\n", false},
        {"CityMap.XWind=100\r\nCityMap.YWind=200\r\n", false},
        {"CityMap.XWind=x\r\nCityMap.YWind=200\r\nCityMap.Scale=3\r\n", false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write("config.ini", std::string("[Config]\r\n") + c.file);
        EXPECT_EQ(SettingsRun(dir).settings.restoreView(), c.restore) << c.file;
    }
}

// A plain value is read as it stands on the first run. It is written back only with a "sealed:"
// prefix, and the next run unseals it to the same text.
TEST(MainSettings, ProxyPasswordIsNeverWrittenInClear) {
    test::TempDir dir;
    dir.write("config.ini", "[Config]\r\nUpdate.ProxyPassword=hunter2\r\n");
    SettingsRun first(dir);
    EXPECT_EQ(first.settings.proxyPassword, "hunter2"); // a plain value is accepted once
    first.end();
    auto text = test::readFile(dir / "config.ini");
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_NE(text.find("Update.ProxyPassword=sealed:"), std::string::npos);
    EXPECT_EQ(SettingsRun(dir).settings.proxyPassword, "hunter2");
}
