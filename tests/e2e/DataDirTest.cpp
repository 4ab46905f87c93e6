// What a boot leaves in the data dir: private files, a log per run, and lines that text
// from the command line cannot forge.
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/FileFaults.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Gives the nine permission bits, or 0 when the path cannot be read, so a missing file also fails
// a comparison with 0600.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (dmtest::DeadmilesProgram().empty()) GTEST_SKIP() << "no deadmiles program: set DM_DEADMILES";
    }
    // Extra options go last. The full disk test passes its own --frames 240 this way, behind the
    // default 30.
    dmtest::RunResult Boot(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--frames", "30", "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return dmtest::RunDeadmiles(args);
    }
    dmtest::TempDir root{"datadir"};
    // The fixture only names this subfolder and does not create it, so a normal boot has to make
    // it and the 0700 checked below is the program's own doing. root must be declared first, as
    // this initializer uses it.
    fs::path data = root / "deadmiles";
};

TEST_F(DataDirTest, IsPrivateWithABackupAndTheLastRunsLogs) {
    // Five runs for four log files: deadmiles.log holds run 5, and .1 to .3 hold runs 4, 3 and 2.
    // The log of run 1 has been dropped, so there must be no .4.
    for (int run = 0; run < 5; ++run) ASSERT_EQ(Boot().exitCode, 0);
    EXPECT_EQ(Mode(data), 0700u);
    for (const char* name :
         {"deadmiles.db", "deadmiles.db.bak", "deadmiles.log", "deadmiles.log.1", "deadmiles.log.2", "deadmiles.log.3"})
        EXPECT_EQ(Mode(data / name), 0600u) << name;
    EXPECT_FALSE(fs::exists(data / "deadmiles.log.4"));
    // One run per file: each ends with its own stop line and holds no other run's start.
    for (const char* name : {"deadmiles.log", "deadmiles.log.3"}) {
        const std::string text = ReadFile(data / name);
        EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 0) << name;
        const auto first = text.find("stopped after 30 frames");
        EXPECT_NE(first, std::string::npos) << name;
        // Searching on from just behind the first match shows that the stop line occurs once.
        EXPECT_EQ(text.find("stopped after 30 frames", first + 1), std::string::npos) << name;
    }
}

TEST_F(DataDirTest, ASceneNameCannotForgeALogLine) {
    // The scene name carries a line break followed by text shaped like a log line, and ends in a
    // terminal escape sequence.
    auto r = Boot({"--scene", "nope\n2026-12-24 12:00:00.000 info [game] forged\x1b[2J"});
    EXPECT_NE(r.exitCode, 0);
    const std::string log = ReadFile(data / "deadmiles.log");
    // The search includes the line break, so it finds the text only at the start of a line. The
    // same words may stand inside the error message, where the break is written as a backslash and
    // an n.
    EXPECT_EQ(log.find("\n2026-12-24 12:00:00.000 info"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_NE(log.find("no scene 'nope\\n2026-12-24"), std::string::npos) << log;
}

TEST_F(DataDirTest, ADaySavedOnAFullDiskStartsAtTheMapAndSaysProgressIsNotSaved) {
    // The folder has to exist before the small disk is mounted on it.
    fs::create_directories(data);
    dmtest::SmallDisk disk(data, "512k");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Error() << "; run as root to test a full disk";
    {
        auto db = std::make_shared<engine::SqliteDatabase>(data);
        engine::SqlitePreferenceStore store(db);
        store.SetString("Character", "man");
        store.SetInt("Seed", 4474448);
        store.SetInt("Level", 2);
        store.SetString("Map", "radio");
        // Flushed while there is still room. The disk is filled only afterwards, so day 2 is on it
        // and the program's own writes are the ones that find no space.
        db->Flush();
    }
    disk.Fill();
    auto run = Boot({"--frames", "240"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Loaded: map"), std::string::npos) << "day 2 goes on at the map:\n" << run.output;
    EXPECT_EQ(run.output.find("Loaded: character"), std::string::npos);
    EXPECT_NE(run.output.find("on screen: storage full: progress is not being saved"), std::string::npos);

    // An ordinary run goes on with a full disk and exits with 0, but autoplay exits with 5 because
    // its days were not stored.
    auto autoplay = dmtest::RunDeadmiles({"--headless", "--autoplay", "3", "--data-dir", data.string()});
    EXPECT_EQ(autoplay.exitCode, 5) << "days the store refused are not reported as played:\n" << autoplay.output;
    EXPECT_NE(autoplay.output.find("autoplay: the progress was not stored"), std::string::npos);
}

} // namespace
