#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The one SQLite file in the data dir that holds preferences and save blobs.
//
// Opening never throws and never leaves the game without a database: a file that is
// not a database, is corrupt, has the wrong tables or cannot be read is renamed to
// "<file>.broken-<timestamp>" (with its -wal/-shm) and a fresh one is created; when
// even that fails the data lives in memory for this session. Each case logs one error.
//
// Durability: WAL with synchronous=NORMAL. Every write is its own transaction and is in
// the WAL file as soon as the call returns, so a killed process loses nothing; what a
// power cut could lose is the unsynced WAL tail. Flush runs a FULL checkpoint, which
// syncs the WAL, copies it into the database file and syncs that, so flushed writes also
// survive a machine crash.
class SqliteDatabase {
public:
    static constexpr const char* DefaultFileName = "deadmiles.db";

    // A database that lives in memory only.
    SqliteDatabase();
    // Opens or creates dataDir/fileName, creating dataDir when it is missing.
    explicit SqliteDatabase(const std::filesystem::path& dataDir, const std::string& fileName = DefaultFileName);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The file this database was meant to use; empty for a memory-only one.
    const std::filesystem::path& Path() const { return path_; }
    // True when nothing will reach the disk (asked for memory, or the file could not be used).
    bool InMemory() const { return inMemory_; }
    // Where a broken file was moved on open; empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

    // Named save blobs (the framework's inventory saves). Writes are immediate.
    bool ReadSave(const std::string& name, std::string& out);
    bool WriteSave(const std::string& name, const std::string& data);
    bool DeleteSave(const std::string& name);
    // Names starting with prefix, sorted.
    std::vector<std::string> SaveNames(const std::string& prefix = "");

    // Makes every write so far durable against a crash of the machine.
    void Checkpoint();
    void Flush() { Checkpoint(); }

    enum class ValueKind { Integer, Text, Other };

    // A prepared statement in use. It holds the database's lock, so keep one at a time per
    // thread and let it go out of scope when done. Errors are logged and make it inert.
    class Query {
    public:
        Query(Query&& other) noexcept;
        Query& operator=(Query&&) = delete;
        ~Query();

        // Binds the next '?' parameter.
        Query& Bind(int64_t value);
        Query& Bind(std::string_view value);

        // Advances to the next row; false at the end or on error.
        bool Step();
        // Runs a statement that returns no rows; false on error.
        bool Run();
        bool Failed() const { return failed_; }

        ValueKind Kind(int column) const;
        int64_t Int(int column) const;
        std::string Text(int column) const;

    private:
        friend class SqliteDatabase;
        Query(SqliteDatabase& db, std::string_view sql);
        void Fail(int rc);

        std::unique_lock<std::mutex> lock_;
        SqliteDatabase* db_ = nullptr;
        sqlite3_stmt* stmt_ = nullptr;
        std::string_view sql_;
        int nextParam_ = 1;
        bool failed_ = false;
        bool done_ = false;
    };

    // Statements are prepared once per SQL text and reused.
    Query Prepare(std::string_view sql);

private:
    enum class OpenResult { Ok, Broken, Unavailable };

    OpenResult TryOpen(const std::string& target, std::string& reason);
    // missing gets the tables still to be created.
    OpenResult CheckSchema(std::string& reason, std::vector<size_t>& missing);
    OpenResult CreateMissingTables(const std::vector<size_t>& missing, std::string& reason);
    void OpenMemory();
    void Close();
    bool MoveAside(const std::string& reason);
    void LogQueryError(std::string_view sql, int rc);
    sqlite3_stmt* Statement(std::string_view sql, int& rc);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    bool inMemory_ = true;
    bool dirSynced_ = false;
    int errorsLogged_ = 0;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

} // namespace engine
