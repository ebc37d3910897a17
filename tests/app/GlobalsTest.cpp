// SPDX-License-Identifier: MIT
#include "app/Globals.h"
#include "TempDir.h"
#include "app/RequiredFiles.h"

#include <gtest/gtest.h>

using namespace kalvor;

namespace {

// Records each call as one string in call order and answers yes to every question, so a test can
// compare the full sequence shown.
struct RecordingReporter : MessageReporter {
    std::vector<std::string> shown; // "warning|caption|text" or "message|text"
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    void warning(const std::string& caption, const std::string& text) override {
        shown.push_back("warning|" + caption + "|" + text);
    }
    void message(const std::string& text) override { shown.push_back("message|" + text); }
};

// A program folder holding all sixteen required files.
void writeEdition(const test::TempDir& dir) {
    // Data-set files go under the edition's data-set folder, program files at the root; empty
    // files are enough for globalInit to continue.
    for (const auto& f : kRequiredFiles) {
        std::string base =
            f.folder == RequiredFolder::Program ? "" : std::string(editionInfo().dataSetFolderName);
        dir.write(base + std::string(f.relative), "");
    }
}

// The crash handler stays off so the test process keeps its own signal handling; settings sit in
// the temp dir so their creation can be checked.
InitOptions options(const test::TempDir& dir) {
    InitOptions o;
    o.programFolder = dir.path();
    o.settingsFolder = dir / "settings";
    o.installCrashHandler = false;
    return o;
}

} // namespace

TEST(GlobalInit, CompleteEditionStartsWithDefaultsAndFolders) {
    test::TempDir dir;
    writeEdition(dir);
    RecordingReporter r;
    MemoryUserValues values;
    Globals g;
    // Continue with nothing shown means every required file was found and no warning was raised.
    ASSERT_EQ(globalInit(g, r, values, options(dir)), InitOutcome::Continue);
    EXPECT_TRUE(r.shown.empty());
    // The database folder is the program folder, then the data-set folder, then Database.
    EXPECT_EQ(g.folders.database, dir.path() / "Zarechinsk" / "Database");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "settings"));
    // Defaults are put into the config with Version as its first pair.
    EXPECT_EQ(g.config.pairs().front().first, "Version");
    EXPECT_EQ(g.config.get("SCROLL_SKIP").toInt(), 5);
}

TEST(GlobalInit, EachMissingRequiredFileStopsWithItsMessages) {
    // The integrity text is compared in full, so its wording and line breaks are fixed by this
    // test.
    const std::string integrity = integrityMessage(editionInfo());
    EXPECT_EQ(integrity, "Внимание! Нарушена целостность справочника, рекомендуется\n"
                         "переустановить \"Калвор\". Последнюю версию вы всегда можете\n"
                         "взять на официальном сайте проекта http://www.kalvor.example.");
    for (const auto& missing : kRequiredFiles) {
        test::TempDir dir;
        writeEdition(dir);
        // The folder name here is written out, while writeEdition takes it from editionInfo, so
        // both must name the same folder.
        std::string base = missing.folder == RequiredFolder::Program ? "" : "Zarechinsk/";
        auto path = dir / (base + std::string(missing.relative));
        std::filesystem::remove(path);
        RecordingReporter r;
        MemoryUserValues values;
        Globals g;
        EXPECT_EQ(globalInit(g, r, values, options(dir)), InitOutcome::Exit) << missing.relative;
        // Each missing file gives the integrity warning; a data-set file adds a message with its
        // full path, a program file gives the warning alone.
        std::vector<std::string> expected{"warning|Калвор|" + integrity};
        if (missing.folder == RequiredFolder::DataSet)
            expected.push_back("message|" + path.string());
        EXPECT_EQ(r.shown, expected) << missing.relative;
        // On Exit the settings folder is not created and no user value is written.
        EXPECT_FALSE(std::filesystem::exists(dir / "settings")) << "nothing is written on exit";
        EXPECT_TRUE(values.values.empty());
    }
}

TEST(GlobalInit, RequiredFilesMatchWithoutRegardToCase) {
    test::TempDir dir;
    writeEdition(dir);
    // Only the case of the name changes, so init must still find the file and continue.
    std::filesystem::rename(dir / "Zarechinsk/Database/RTree.ktv",
                            dir / "Zarechinsk/Database/rtree.KTV");
    RecordingReporter r;
    MemoryUserValues values;
    Globals g;
    EXPECT_EQ(globalInit(g, r, values, options(dir)), InitOutcome::Continue);
}

TEST(Identity, UniqueIdIsReplacedOnlyWhenMissingOrInvalid) {
    struct Case {
        std::optional<std::string> stored;
        bool replaced;
    };
    // Absent, empty, "none" and "Error" are all replaced; a well-formed braced id is kept as
    // stored.
    const Case cases[] = {{std::nullopt, true},
                          {"", true},
                          {"none", true},
                          {"Error", true},
                          {"{0A1B2C3D-0000-4000-8000-000000000001}", false}};
    for (const auto& c : cases) {
        MemoryUserValues values;
        if (c.stored) values.values["UniqueID"] = *c.stored;
        Globals g;
        applyIdentity(g, values);
        // The id is always written back to the user values and mirrored in g.uniqueId.
        const auto id = values.values.at("UniqueID");
        EXPECT_EQ(g.uniqueId, id);
        if (c.replaced) {
            // A new id has the same braced 38-character form as the kept one.
            ASSERT_EQ(id.size(), 38u) << id;
            EXPECT_EQ(id.front(), '{');
            EXPECT_EQ(id.back(), '}');
        } else {
            EXPECT_EQ(id, *c.stored);
        }
    }
}

// The first start stores Feedback=1 but reports false; the next start reads the stored 1 as true,
// and a stored 0 turns it off.
TEST(Identity, FeedbackIsWrittenAtFirstStartButCountsFromTheNext) {
    MemoryUserValues values;
    Globals first;
    applyIdentity(first, values);
    EXPECT_FALSE(first.feedback);
    EXPECT_EQ(values.values.at("Feedback"), "1");
    Globals second;
    applyIdentity(second, values);
    EXPECT_TRUE(second.feedback);
    values.values["Feedback"] = "0";
    Globals third;
    applyIdentity(third, values);
    EXPECT_FALSE(third.feedback);
}

// The value is read as a number, then reset to "0", so only the first start after installing sees
// it.
TEST(Identity, AfterInstallIsReadThenReset) {
    MemoryUserValues values;
    values.values["AfterInstall"] = "1";
    Globals g;
    applyIdentity(g, values);
    EXPECT_EQ(g.afterInstall, 1);
    EXPECT_EQ(values.values.at("AfterInstall"), "0");
}

// config.ini and User.kmap go to the same folder, with a settings folder or without one.
TEST(Folders, PerUserFilesShareTheirFolderAlsoWithoutASettingsFolder) {
    test::TempDir dir;
    // Both an empty settings path and a real folder are checked; the absolute settings file must
    // lie in perUserFolder either way.
    for (const auto& settings : {std::filesystem::path(), dir.path()}) {
        Folders f;
        f.settings = settings;
        EXPECT_EQ(std::filesystem::absolute(f.settingsFile("config.ini")),
                  f.perUserFolder() / "config.ini");
    }
}
