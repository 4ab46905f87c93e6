#pragma once
// Faults a file system shows a running game, made so that root cannot bypass them.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dmtest {

// Another process holding a database's write lock.
class DatabaseLock {
public:
    explicit DatabaseLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~DatabaseLock() {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    sqlite3* _db = nullptr;
};

// No file may grow while this lives: a full disk as far as this process can tell.
class FullDisk {
public:
    FullDisk() {
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit tight = _old;
        tight.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// A real file system of a few hundred KiB mounted on dir (needs root, as CI runs); Fill takes
// every free byte, Free gives it back. Why mounting failed is in Error().
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& dir, const std::string& size) : _dir(dir) {
        const std::string options = "size=" + size + ",mode=0700";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0) _mounted = true;
        else _error = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
    }
    ~SmallDisk() {
        if (_mounted) ::umount2(_dir.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return _mounted; }
    const std::string& Error() const { return _error; }
    void Fill() {
        std::ofstream out(_dir / "filler", std::ios::binary | std::ios::app);
        const std::vector<char> block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {}
        // Small writes too, so not even a page is left.
        out.clear();
        while (out.put('f') && out.flush()) {}
    }
    void Free() {
        std::error_code ec;
        std::filesystem::remove(_dir / "filler", ec);
    }

private:
    std::filesystem::path _dir;
    bool _mounted = false;
    std::string _error;
};

} // namespace dmtest
