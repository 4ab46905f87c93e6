#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path HelperBinary(const std::string& name) {
    if (const char* dir = std::getenv("DM_BIN_DIR")) return fs::path(dir) / name;
    // Run by hand rather than by CTest: the helpers are built next to the test program.
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// The writer as a child process whose stdout we read line by line.
class Writer {
public:
    Writer(const fs::path& binary, const fs::path& dataDir, int flushEvery) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string bin = binary.string(), dir = dataDir.string(), every = std::to_string(flushEvery);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(bin.c_str(), bin.c_str(), dir.c_str(), every.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Writer() {
        if (pid_ > 0) KillAndReap();
        if (out_ >= 0) close(out_);
    }

    bool Started() const { return pid_ > 0 && out_ >= 0; }

    // The next full line, or false on end of output or timeout.
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[256];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Returns the wait status.
    int KillAndReap() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Kills the writer several times, each at a different point of its stream, and checks
// that everything it had reported flushed is there and the store opens cleanly.
TEST(SqlitePrefsCrash, FlushedValuesSurviveSigkill) {
    const fs::path binary = HelperBinary("prefs_writer");
    ASSERT_TRUE(fs::exists(binary)) << binary;
    dmtest::TempDir dir{"prefs-crash"};
    constexpr int FLUSH_EVERY = 7;
    int32_t previousCounter = 0;

    for (int round = 0; round < 4; ++round) {
        int32_t lastFlushed = 0;
        {
            Writer writer(binary, dir.Path(), FLUSH_EVERY);
            ASSERT_TRUE(writer.Started());
            // A different number of flushes each round so the kill lands at varied points.
            const int flushesToSee = 3 + round * 4;
            std::string line;
            for (int seen = 0; seen < flushesToSee; ++seen) {
                ASSERT_TRUE(writer.ReadLine(line, std::chrono::seconds(20))) << "writer stopped in round " << round;
                lastFlushed = std::stoi(line);
            }
            int status = writer.KillAndReap();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "writer exited on its own with status " << status;
        }
        ASSERT_GT(lastFlushed, previousCounter) << "writer did not carry on from the stored counter";

        engine::Log::ClearRecent();
        auto db = std::make_shared<engine::SqliteDatabase>(dir.Path());
        ASSERT_FALSE(db->InMemory());
        EXPECT_TRUE(db->MovedAsidePath().empty()) << "a killed writer must not leave a broken file";
        EXPECT_FALSE(engine::Log::Contains("[prefs]"));
        engine::SqlitePreferenceStore store(db);

        const int32_t counter = store.GetInt("counter");
        ASSERT_GE(counter, lastFlushed) << "round " << round;
        // Writes are sequential, so everything up to the stored counter must be there too.
        std::vector<int32_t> missing;
        for (int32_t i = 1; i <= counter; ++i) {
            const std::string key = (i % 2 != 0 ? "int." : "str.") + std::to_string(i);
            bool ok = i % 2 != 0 ? store.GetInt(key, -1) == i : store.GetString(key) == "value " + std::to_string(i);
            if (!ok) missing.push_back(i);
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " values lost, first " << missing.front();
        previousCounter = counter;
    }
}

} // namespace
