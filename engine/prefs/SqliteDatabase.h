#pragma once
#include "engine/prefs/PreferenceCache.h"
#include "engine/prefs/PreferenceStore.h"

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SaveDatabaseSettings {
    std::string FileName = "deadmiles.db";
    // Long enough to ride out another process's checkpoint, short enough not to hang a frame.
    int BusyTimeoutMs = 2000;
};

// The one SQLite file in the data dir that holds preferences and save blobs.
//
// Opening never throws and never leaves the game without a database. A damaged file (not a
// database, corrupt, wrong tables) is renamed to "<file>.broken-<timestamp>" (with its
// -wal/-shm) and the backup generation "<file>.bak" is restored in its place when there is a
// good one, else a fresh file is made. A file that merely cannot be used now (permissions, a
// lock, a newer schema) is left exactly as it is and this session runs from memory. Each
// case logs one line.
//
// Durability: WAL with synchronous=NORMAL. Every write is its own transaction (values that
// belong together go through WritePreferences as one, synced at once) and is in
// the WAL file as soon as the call returns, so a killed process loses nothing; a power cut
// could lose the unsynced WAL tail. Flush runs a FULL checkpoint; between flushes the WAL is
// checkpointed every WAL_CHECKPOINT_PAGES pages, so it stays near 64 KiB and under WAL_SIZE_LIMIT
// unless one write alone is larger. A write that fails (lock,
// full disk) is kept and tried again at the next write and at every Flush.
//
// A checksum row over every stored value is updated in the same transaction as each write,
// so a value changed behind SQLite's back is noticed on open and never copied to the backup.
class SqliteDatabase {
public:
    static constexpr const char* DefaultFileName = "deadmiles.db";
    // The write-ahead log is folded into the file once it holds this many pages (4 KiB each)...
    static constexpr int WAL_CHECKPOINT_PAGES = 16;
    // ...and truncated to this size after a checkpoint, should one large write have grown it.
    static constexpr int64_t WAL_SIZE_LIMIT = 256 * 1024;

    using Settings = SaveDatabaseSettings;

    struct PreferenceRow {
        std::string Key;
        // Empty when the stored value is neither a 32-bit int nor a string (logged).
        std::optional<PreferenceValue> Value;
    };

    // A database that lives in memory only.
    SqliteDatabase();
    // Opens or creates dataDir/FileName, creating dataDir (0700) when it is missing.
    explicit SqliteDatabase(const std::filesystem::path& dataDir, Settings settings = {});
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The file this database was meant to use; empty for a memory-only one.
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path BackupPath() const;
    // True when nothing will reach the disk (asked for memory, or the file could not be used).
    bool InMemory() const { return _inMemory; }
    // Where a broken file was moved on open; empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return _movedAside; }
    bool RestoredFromBackup() const { return _restored; }
    // Writes that failed and wait for the next try.
    size_t PendingWrites() const;

    // Whether progress reaches the disk now, for the player to be told when it does not.
    enum class Storage { Saving, Full, Unavailable };
    // Full: the disk has no room (at open or at the last failed write); Unavailable: the file
    // cannot be used or a write was refused for another reason. A memory-only database asked
    // for as such is always Saving.
    Storage State() const;
    // The file could not be opened for lack of space and its content was read into memory; the
    // file is tried again at writes (every few seconds) and at every flush.
    bool WaitingForSpace() const { return _waitingForSpace; }

    // The "prefs" table, for the preference store to fill its cache: at most limit rows, the
    // first written first; total, when given, gets the number of rows in the table.
    std::vector<PreferenceRow> ReadPreferences(size_t limit = SIZE_MAX, size_t* total = nullptr);
    // One stored value (a pending write included); empty when absent or unreadable.
    std::optional<PreferenceValue> ReadPreference(const std::string& key);
    // False when the write did not reach the file now (it is kept and tried again).
    bool WritePreference(const std::string& key, const PreferenceValue& value);
    // All of them in one transaction, synced to disk before returning; on failure none is
    // written and none is kept for a retry.
    bool WritePreferences(const std::vector<PrefWrite>& writes);
    bool DeletePreference(const std::string& key);
    bool DeleteAllPreferences();

    // Named save blobs (the framework's inventory saves). Writes are immediate.
    bool ReadSave(const std::string& name, std::string& out);
    bool WriteSave(const std::string& name, const std::string& data);
    bool DeleteSave(const std::string& name);
    // Names starting with prefix, sorted.
    std::vector<std::string> SaveNames(const std::string& prefix = "");

    // Writes what is pending and makes every write so far durable against a crash of the
    // machine; false when something is still pending.
    bool Flush();
    // Copies the file to BackupPath() with SQLite's online backup, unless the file fails its
    // integrity check or its checksum (a damaged copy never replaces a good backup).
    bool Backup();

private:
    enum class OpenResult { Ok, Broken, Suspect, Newer, Unavailable };
    struct Operation;
    class Statement;

    OpenResult TryOpen(const std::string& target, std::string& reason);
    OpenResult CheckSchema(std::string& reason, std::vector<size_t>& missing);
    OpenResult CreateMissingTables(const std::vector<size_t>& missing, std::string& reason);
    OpenResult CheckChecksum(std::string& reason);
    void OpenFile();
    void OpenMemory();
    void Close();
    bool MoveAside(const std::string& reason, bool quiet);
    bool RestoreBackup(std::string& why);
    void LogQueryError(std::string_view what, int rc);
    sqlite3_stmt* Prepared(std::string_view sql, int& rc);
    bool StoredChecksum(uint64_t& out);
    bool ComputeChecksum(uint64_t& out);
    // Seals the values as found with a new checksum: better kept than thrown away.
    void SealAsFound();

    bool Apply(const Operation& op);
    bool Execute(const Operation& op);
    // kept: a failed write waits for a retry (and is reported as such).
    bool Execute(std::span<const Operation> ops, bool kept);
    bool RetryPending(bool force = false);
    bool OpenReadOnlyCopy(const std::string& why);
    // False while the disk is still full; force tries even if it tried a moment ago.
    bool ReopenWhenSpace(bool force);
    void Remember(const Operation& op);

    Settings _settings;
    sqlite3* _db = nullptr;
    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    bool _inMemory = true;
    bool _restored = false;
    bool _dirSynced = false;
    bool _writeFailing = false;
    bool _waitingForSpace = false;
    bool _lastFull = false;
    // A set of values written together was refused and nothing has been written since.
    bool _refused = false;
    std::chrono::steady_clock::time_point _lastReopen{};
    int _errorsLogged = 0;
    uint64_t _checksum = 0;
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
    // Failed writes, newest value per key; nullopt is a deletion.
    bool _pendingClearPreferences = false;
    std::map<std::string, std::optional<PreferenceValue>> _pendingPreferences;
    std::map<std::string, std::optional<std::string>> _pendingSaves;
};

} // namespace engine
