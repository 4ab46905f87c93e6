/*
 * Keeps preferences and named saves in one SQLite file and holds on to progress while that file
 * cannot be written. TryOpen's result sends OpenFile to the file itself, a restored backup, a
 * fresh file or a database in memory. Writes become Operations, which Execute commits together
 * with the running checksum in _checksum. A write that fails in Apply is remembered in the pending
 * maps, which ReadPreference and ReadSave look at before the tables and RetryPending drains before
 * newer writes. Backup builds on Flush and copies the file once it passes its checks.
 */
#include "engine/prefs/SqliteDatabase.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrivateFiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <set>
#include <span>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored in the file as user_version. CheckSchema turns away a file with a higher number, and
// CreateMissingTables stamps this one on a file that has another.
constexpr int SCHEMA_VERSION = 1;
// A dying disk must not flood the log with one line per Set.
constexpr int MAX_QUERY_ERRORS_LOGGED = 20;
// Names the single row of the checksum table that covers both prefs and saves.
constexpr const char* CHECKSUM_NAME = "values";

struct ColumnSchema {
    const char* name;
    const char* type;
    bool primaryKey;
};

// The create text and the columns describe the same table twice and must change together: a table
// made from create is held against columns at the next open.
struct TableSchema {
    const char* name;
    const char* create;
    std::array<ColumnSchema, 2> columns;
};

// prefs.value has no declared type on purpose: any affinity would convert ints and
// strings into each other, and typeof(value) is what tells the two kinds apart.
// The checksum table came later under the same version: older builds only look for their
// own tables, so they still read files that have it.
const std::array<TableSchema, 3> TABLES{{
    {"prefs",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)",
     {{{"key", "TEXT", true}, {"value", "", false}}}},
    {"saves",
     "CREATE TABLE saves (name TEXT PRIMARY KEY NOT NULL, data TEXT)",
     {{{"name", "TEXT", true}, {"data", "TEXT", false}}}},
    {"checksum",
     "CREATE TABLE checksum (name TEXT PRIMARY KEY NOT NULL, value INTEGER)",
     {{{"name", "TEXT", true}, {"value", "INTEGER", false}}}},
}};

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Appended to the whole file name, extension included, as SQLite does.
const char* const SIDECARS[] = {"-wal", "-shm", "-journal"};

// Codes that say the file itself is bad. Anything else (permissions, a lock, a full disk,
// a read error) may pass, and moving a good file aside for it would throw the player's data away.
bool MeansBrokenFile(int rc, const fs::path& path) {
    // The low byte is SQLite's primary code and the bits above it are the extended one.
    // SQLITE_IOERR_SHORT_READ, for example, is 522 = 10 + 2 * 256, so it arrives at the
    // SQLITE_IOERR case (10), where the full value is compared.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return true;
    case SQLITE_CANTOPEN: {
        // Something that is not a file sits where the database should be.
        std::error_code ec;
        return fs::exists(path, ec) && !fs::is_regular_file(path, ec);
    }
    case SQLITE_IOERR: return rc == SQLITE_IOERR_SHORT_READ;
    default: return false;
    }
}

// Looked at before SQLite touches the file, which would otherwise delete or rewrite
// the sidecar files of something that is not a database at all.
std::string HeaderProblem(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const auto size = fs::file_size(file, ec);
    // SQLite takes an empty file for a new database, so size 0 is no problem. That is also the
    // state Touch leaves behind when SQLite has not written yet.
    if (ec || size == 0) return {};
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {}; // the access check says why
    constexpr size_t HEADER_SIZE = 100;
    char header[HEADER_SIZE] = {};
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    // The array is 16 bytes long with its terminating zero, and SQLite's header has that zero too,
    // so comparing sizeof MAGIC bytes covers it.
    static constexpr char MAGIC[] = "SQLite format 3";
    if (got < static_cast<ssize_t>(sizeof MAGIC) || std::memcmp(header, MAGIC, sizeof MAGIC) != 0)
        return "file is not a database";
    if (got < static_cast<ssize_t>(HEADER_SIZE)) return "file is truncated";
    return {};
}

// Why the file or its sidecars cannot be used right now, or empty. These are never reasons
// to move anything aside.
std::string AccessProblem(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path = file.string() + suffix;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // A file that does not exist is fine: the database is about to be created, and the
            // sidecars come and go.
            if (errno == ENOENT) continue;
            return "cannot look at " + path.filename().string() + ": " + std::strerror(errno);
        }
        // The suffix is empty for the database itself, so this speaks of sidecars only. A
        // directory in the database's own place is passed over by the next line and shows up when
        // SQLite fails to open it, which MeansBrokenFile then counts as broken.
        if (*suffix && S_ISDIR(st.st_mode)) return path.filename().string() + " is a directory";
        if (!S_ISREG(st.st_mode)) continue;
        // AT_EACCESS asks for the effective user, the one the later open is judged by, where the
        // default would test the real user.
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
            return "cannot read and write " + path.filename().string() + ": " + std::strerror(errno);
    }
    return {};
}

// FNV-1a over length-prefixed fields, so ("ab","c") and ("a","bc") differ.
class RowHash {
public:
    RowHash& Add(std::string_view bytes) {
        uint64_t size = bytes.size();
        // The length goes in as eight bytes, lowest first. "ab" then "c" feeds 2, a, b, 1, c,
        // while "a" then "bc" feeds 1, a, 2, b, c, leaving out the zero bytes of each length.
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(size >> (8 * i)));
        for (char c : bytes) Byte(static_cast<unsigned char>(c));
        return *this;
    }
    uint64_t Value() const { return _hash; }

private:
    // Changing the order of these two steps or either constant changes each row's hash, and files
    // already sealed would then open as Suspect.
    void Byte(unsigned char b) {
        _hash ^= b;
        _hash *= 0x100000001b3ull;
    }
    uint64_t _hash = 0xcbf29ce484222325ull;
};

// One stored row as the checksum sees it: its table, key, SQLite type and value bytes.
uint64_t HashRow(std::string_view table, std::string_view key, std::string_view type, std::string_view bytes) {
    return RowHash().Add(table).Add(key).Add(type).Add(bytes).Value();
}

// Must give the same hash as HashColumns on the stored row, since Execute adds this one now and
// subtracts the other when the row changes. It works because typeof yields "integer" or "text" and
// casting an integer to BLOB yields its decimal digits: 42 is hashed as the two characters "42".
uint64_t HashPreference(const std::string& key, const PreferenceValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value))
        return HashRow("prefs", key, "integer", std::to_string(*number));
    return HashRow("prefs", key, "text", std::get<std::string>(value));
}

// Valid until the statement steps again.
std::string_view ColumnView(sqlite3_stmt* stmt, int column, bool blob) {
    // The data is fetched before its size, because fetching may convert the value and so change
    // its length. A NULL column gives an empty view.
    const void* data = blob ? sqlite3_column_blob(stmt, column) : sqlite3_column_text(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string_view();
}

// Relies on the column order of the checksum queries: table name, key, typeof, value as BLOB. A
// query passed here has to select these four in that order.
uint64_t HashColumns(sqlite3_stmt* stmt) {
    return HashRow(ColumnView(stmt, 0, false), ColumnView(stmt, 1, false), ColumnView(stmt, 2, false),
                   ColumnView(stmt, 3, true));
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    // Built with the explicit size, so a value with zero bytes inside is not cut at the first one.
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Below this much free space a failed open or write is taken for a full disk.
constexpr uint64_t LOW_SPACE_BYTES = 64 * 1024;
// While the disk is full, the file is tried again at most this often (and at every flush).
constexpr auto REOPEN_INTERVAL = std::chrono::seconds(2);

bool LowOnSpace(const fs::path& dir) {
    struct statvfs st {};
    // A failed statvfs counts as enough space, so callers fall back on their other error handling.
    // With 4096-byte blocks, 15 free ones (61440 bytes) are low and 16 (65536) are not.
    if (::statvfs((dir.empty() ? fs::path(".") : dir).c_str(), &st) != 0) return false;
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize < LOW_SPACE_BYTES;
}

bool MeansFull(int rc) { return (rc & 0xff) == SQLITE_FULL; }

void RemoveWithSidecars(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : SIDECARS) fs::remove(file.string() + suffix, ec);
}

} // namespace

// ---- statements ----

struct SqliteDatabase::Operation {
    // One change to the tables. Key holds the preference key or the save name; Value matters to
    // SetPreference and Data to SetSave, and the clear uses none of the three.
    enum class Kind { SetPreference, DeletePreference, ClearPreferences, SetSave, DeleteSave };
    Kind What;
    std::string Key;
    PreferenceValue Value;
    std::string Data;
};

// A cached prepared statement, reset when done with.
class SqliteDatabase::Statement {
public:
    // Two live Statements with the same SQL text would share one sqlite3_stmt and disturb each
    // other's bindings and position, so one has to be destroyed before the next is made.
    Statement(SqliteDatabase& db, std::string_view sql) { _stmt = db.Prepared(sql, _rc); }
    ~Statement() {
        if (_stmt) {
            // An unreset statement would keep its read transaction open and could hold up
            // checkpoints. Clearing the bindings keeps old values out of the next use.
            sqlite3_reset(_stmt);
            sqlite3_clear_bindings(_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int64_t value) {
        // Parameters fill from 1 upwards in call order. After a failure further binds are skipped,
        // so _rc still holds the first error when Step looks at it.
        if (_stmt && _rc == SQLITE_OK) _rc = sqlite3_bind_int64(_stmt, _next++, value);
        return *this;
    }
    Statement& Bind(std::string_view value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may be a
        // temporary.
        if (_stmt && _rc == SQLITE_OK)
            _rc = sqlite3_bind_text64(_stmt, _next++, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step() {
        if (!_stmt) return _rc;
        // Once done or failed, the statement is not stepped again: SQLite would restart it from
        // the beginning, and an insert would run twice.
        if (_rc != SQLITE_OK && _rc != SQLITE_ROW) return _rc;
        _rc = sqlite3_step(_stmt);
        return _rc;
    }
    bool Run() {
        // Rows are thrown away; this is for statements whose effect matters, and success means
        // reaching SQLITE_DONE.
        while (Step() == SQLITE_ROW) {}
        return _rc == SQLITE_DONE;
    }
    int Code() const { return _rc; }
    sqlite3_stmt* Raw() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
    int _next = 1;
};

// ---- opening ----

SqliteDatabase::SqliteDatabase() { OpenMemory(); }

SqliteDatabase::SqliteDatabase(const fs::path& dataDir, Settings settings) : _settings(std::move(settings)) {
    try {
        _path = dataDir / _settings.FileName;
        std::error_code ec;
        if (!PrivateFiles::CreateDir(dataDir, ec)) {
            Log::Error("[prefs] cannot create data dir " + Quote(dataDir) + " (" + ec.message() +
                       "); settings and saves are kept in memory only");
            OpenMemory();
            return;
        }
        OpenFile();
    } catch (const std::exception& e) {
        // The exception may have come from the middle of TryOpen with a handle still open. _path
        // stays set, so State does not take this session for one meant to live in memory.
        Close();
        Log::Error("[prefs] cannot open database " + Quote(_path) + " (" + e.what() +
                   "); settings and saves are kept in memory only");
        OpenMemory();
    }
}

SqliteDatabase::~SqliteDatabase() { Close(); }

fs::path SqliteDatabase::BackupPath() const { return _path.empty() ? fs::path() : fs::path(_path.string() + ".bak"); }

void SqliteDatabase::OpenFile() {
    std::string reason;
    // Ok and Suspect leave the connection open, while the other results have closed it. Broken,
    // and Suspect with a backup present, go on below the switch: move the file aside, try the
    // backup, then a fresh file.
    OpenResult result = TryOpen(_path.string(), reason);
    switch (result) {
    case OpenResult::Ok: _inMemory = false; return;
    case OpenResult::Newer:
        Log::Error("[prefs] database " + Quote(_path) + " comes from a newer version of the game (" + reason +
                   "); it is left as it is and settings and saves are kept in memory only");
        OpenMemory();
        return;
    case OpenResult::Unavailable:
        // Only a shortage of space leads to the read-only copy. Any other passing trouble, such as
        // a lock or permissions, gives an empty database in memory and leaves the file alone.
        if (LowOnSpace(_path.parent_path()) && OpenReadOnlyCopy(reason)) return;
        Log::Error("[prefs] cannot use database " + Quote(_path) + " now (" + reason +
                   "); it is left as it is and settings and saves are kept in memory only");
        OpenMemory();
        return;
    case OpenResult::Suspect: {
        std::error_code ec;
        if (!fs::is_regular_file(BackupPath(), ec)) {
            // Without a backup the values as found are the best there is: keep them and seal them anew.
            SealAsFound();
            Log::Warning("[prefs] database " + Quote(_path) + ": " + reason +
                         "; there is no backup, so carrying on with the values as they are");
            _inMemory = false;
            return;
        }
        break;
    }
    case OpenResult::Broken: break;
    }

    // A Suspect database is still open here and must be closed before its files are renamed. Its
    // write-ahead log survives the close, because TryOpen turned the checkpoint on close off.
    Close();
    // Quiet, as the outcome is logged below in one line together with what replaced the file. When
    // the move fails, MoveAside logs that itself.
    if (!MoveAside(reason, true)) {
        OpenMemory();
        return;
    }
    const std::string moved = "; moved it to " + Quote(_movedAside);
    std::string why;
    if (RestoreBackup(why)) {
        std::string backupReason;
        // Anything but Ok rejects the backup, a checksum mismatch included. The copy is then
        // removed so that the next TryOpen starts from nothing; the backup file itself stays.
        if (TryOpen(_path.string(), backupReason) == OpenResult::Ok) {
            _inMemory = false;
            _restored = true;
            Log::Error("[prefs] database " + Quote(_path) + " is unusable (" + reason + ")" + moved +
                       " and restored the backup " + Quote(BackupPath()));
            return;
        }
        Close();
        RemoveWithSidecars(_path);
        why = "the backup is unusable too (" + backupReason + ")";
    }
    std::string freshReason;
    if (TryOpen(_path.string(), freshReason) != OpenResult::Ok) {
        Log::Error("[prefs] database " + Quote(_path) + " is unusable (" + reason + ")" + moved +
                   " but cannot create a fresh one (" + freshReason + "); settings and saves are kept in memory only");
        OpenMemory();
        return;
    }
    _inMemory = false;
    Log::Error("[prefs] database " + Quote(_path) + " is unusable (" + reason + ")" + moved +
               (why.empty() ? std::string() : "; " + why) + " and starting from defaults");
}

// Serves a session from memory when the disk is too full to open the file for writing. Returning
// true leaves _waitingForSpace set, which makes RetryPending fail until ReopenWhenSpace succeeds,
// so new writes gather in the pending maps and the copy in memory stays as it was read. On false
// no connection is left open.
bool SqliteDatabase::OpenReadOnlyCopy(const std::string& why) {
    // Without room for its sidecars SQLite cannot open the file for writing, but the progress in
    // it can still be read: a copy in memory serves the session, and every write waits for space.
    Close();
    sqlite3* source = nullptr;
    bool walSkipped = false;
    auto readable = [&](const std::string& uri) {
        // Closes the handle of an earlier attempt; closing null does nothing. Counting both tables
        // proves that the file can be read, which opening alone does not, as SQLite puts off
        // reading.
        sqlite3_close_v2(source);
        source = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            return false;
        return sqlite3_exec(source, "SELECT count(*) FROM prefs; SELECT count(*) FROM saves", nullptr, nullptr,
                            nullptr) == SQLITE_OK;
    };
    char* escaped = sqlite3_mprintf("%s", _path.c_str());
    std::string uri = "file:";
    for (const char* c = escaped; c && *c; ++c) {
        // These characters have a meaning in a URI: unescaped, a '?' in the directory name would
        // start the parameters. It becomes %3F, '#' becomes %23 and '%' becomes %25.
        if (*c == '?' || *c == '#' || *c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(*c));
            uri += hex;
        } else {
            uri += *c;
        }
    }
    sqlite3_free(escaped);
    if (!readable(uri + "?mode=ro")) {
        // The write-ahead log needs its index, which may not fit either: the file itself still reads.
        std::error_code ec;
        // On failure file_size returns the largest value, so the error code must be tested too.
        // Otherwise a missing log would be reported as skipped changes.
        walSkipped = fs::file_size(_path.string() + "-wal", ec) > 0 && !ec;
        // With immutable=1 SQLite opens the database without locks and ignores the write-ahead
        // log, so it needs no room for an index. What is only in the log is absent from this copy.
        if (!readable(uri + "?immutable=1")) {
            sqlite3_close_v2(source);
            return false;
        }
    }
    std::string reason;
    if (TryOpen(":memory:", reason) != OpenResult::Ok) {
        sqlite3_close_v2(source);
        return false;
    }
    sqlite3_backup* copy = sqlite3_backup_init(_db, "main", source, "main");
    // -1 copies the whole database in one step, so SQLITE_DONE is the one result that means a
    // complete copy.
    int rc = copy ? sqlite3_backup_step(copy, -1) : SQLITE_ERROR;
    if (copy) sqlite3_backup_finish(copy);
    sqlite3_close_v2(source);
    if (rc != SQLITE_DONE) {
        Close();
        return false;
    }
    uint64_t stored = 0;
    // TryOpen sealed an empty memory database, so _checksum describes that one until it is
    // replaced by the value that came with the copied tables.
    if (StoredChecksum(stored)) _checksum = stored;
    _inMemory = true;
    _waitingForSpace = true;
    _lastFull = true;
    _lastReopen = std::chrono::steady_clock::now();
    Log::Error("[prefs] database " + Quote(_path) + " cannot be written: the disk is full (" + why +
               "); its progress is read, kept in memory and written once there is space" +
               (walSkipped ? "; the newest changes in its write-ahead log cannot be read until then" : ""));
    return true;
}

bool SqliteDatabase::ReopenWhenSpace(bool force) {
    if (!_waitingForSpace) return true;
    const auto now = std::chrono::steady_clock::now();
    // After an attempt at second 0, a write at 1.5 is turned away without touching the disk and
    // one at 2.0 tries again. Flush and WritePreferences pass force and skip the wait.
    if (!force && now - _lastReopen < REOPEN_INTERVAL) return false;
    _lastReopen = now;
    // TryOpen begins with Close, which would destroy the copy in memory that reads depend on. The
    // connection and its statements are set aside first and put back if the file still cannot be
    // opened.
    sqlite3* copy = _db;
    auto statements = std::move(_statements);
    // A moved-from container has no promised content, so it is emptied before TryOpen fills it
    // with statements of the new connection.
    _statements.clear();
    _db = nullptr;
    const uint64_t checksum = _checksum;
    std::string reason;
    OpenResult result = TryOpen(_path.string(), reason);
    if (result == OpenResult::Suspect) {
        // The values read at start came from this file; seal it as found rather than lose them.
        SealAsFound();
        result = OpenResult::Ok;
    }
    if (result != OpenResult::Ok) {
        // Drops what the failed attempt left in _db and _statements before the old pair goes back.
        // _checksum is restored as well, because CheckChecksum may have changed it.
        Close();
        _db = copy;
        _statements = std::move(statements);
        _checksum = checksum;
        return false;
    }
    // The old statements belong to the copy, so they are finalized before it is closed. The
    // pending maps are left alone, and RetryPending goes on to write them into the file.
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    sqlite3_close_v2(copy);
    _waitingForSpace = false;
    _inMemory = false;
    Log::Info("[prefs] there is space again: database " + Quote(_path) + " is open for writing");
    return true;
}

SqliteDatabase::Storage SqliteDatabase::State() const {
    // An empty path means a database that was meant to live in memory, so nothing is going wrong.
    // With a path set, _inMemory means a fallback and is reported as trouble.
    if (_path.empty()) return Storage::Saving;
    if (_waitingForSpace) return Storage::Full;
    // The || binds before the ?:, so either sign of a full disk gives Full and any other trouble
    // gives Unavailable.
    if (_inMemory || _writeFailing || _refused || PendingWrites() > 0)
        return _lastFull || LowOnSpace(_path.parent_path()) ? Storage::Full : Storage::Unavailable;
    return Storage::Saving;
}

void SqliteDatabase::Close() {
    // Statements go first: sqlite3_close_v2 keeps a connection alive while it still has
    // unfinalized statements. The pending maps are not touched, so unwritten progress survives a
    // close.
    for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
    _statements.clear();
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void SqliteDatabase::OpenMemory() {
    Close();
    _inMemory = true;
    std::string reason;
    if (TryOpen(":memory:", reason) != OpenResult::Ok) {
        // Only out of memory gets here; every call then does nothing.
        Log::Error("[prefs] cannot create even an in-memory database (" + reason + ")");
        Close();
    }
}

SqliteDatabase::OpenResult SqliteDatabase::TryOpen(const std::string& target, std::string& reason) {
    // The order of the steps below matters. Checks that do not need SQLite come first, then the
    // schema is checked, then the journal is set up, missing tables are made and the checksum is
    // compared. Nothing is written to an existing database's tables before its schema has passed.
    Close();
    const bool onDisk = target != ":memory:";
    const fs::path file(target);
    // The reason has to be complete before Close, as sqlite3_errmsg needs the open connection.
    // Call sites meet this because their argument becomes a string before the call.
    auto fail = [&](int rc, const std::string& what) {
        reason = what;
        Close();
        return MeansBrokenFile(rc, file) ? OpenResult::Broken : OpenResult::Unavailable;
    };

    if (onDisk) {
        if (std::string problem = HeaderProblem(file); !problem.empty()) {
            reason = problem;
            return OpenResult::Broken;
        }
        if (std::string problem = AccessProblem(file); !problem.empty()) {
            reason = problem;
            return OpenResult::Unavailable;
        }
        // Made here so that SQLite, which gives its sidecars the file's mode, starts from 0600.
        std::error_code ec;
        if (!fs::exists(file, ec)) PrivateFiles::Touch(file);
    }

    int rc = sqlite3_open_v2(target.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message and must
        // still be closed, which fail does. The handle is null only when there was no memory for
        // it.
        std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return fail(rc, message);
    }
    // MeansBrokenFile tells a short read from other read errors by its extended code, so these
    // must be on before the first query.
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, _settings.BusyTimeoutMs);

    // Until the file has passed the checks it must stay as found: closing would
    // otherwise fold a WAL into a file that is about to be moved aside.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<size_t> missing;
    OpenResult schema = CheckSchema(reason, missing);
    if (schema != OpenResult::Ok) {
        Close();
        return schema;
    }

    {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        std::string mode;
        if (rc == SQLITE_ROW) {
            mode = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        }
        std::string message = sqlite3_errmsg(_db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return fail(rc, message);
        if (onDisk && mode != "wal") {
            // The file is fine; the filesystem is what cannot do WAL.
            fail(SQLITE_OK, "cannot use WAL journal (got '" + mode + "')");
            return OpenResult::Unavailable;
        }
    }
    // In WAL mode NORMAL does not sync at each commit: a commit survives a crash of the program
    // but may be lost with the power. Flush and WritePreferences do the syncing that makes writes
    // durable.
    if ((rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(_db));
    // Every kill's pay is its own write: without a tight checkpoint the log would grow to
    // megabytes over a day and fill a nearly full disk. Checkpointed past WAL_CHECKPOINT_PAGES,
    // and cut back to WAL_SIZE_LIMIT when it had to grow for one large write.
    const std::string walPolicy = "PRAGMA wal_autocheckpoint=" + std::to_string(WAL_CHECKPOINT_PAGES) +
                                  "; PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT);
    if ((rc = sqlite3_exec(_db, walPolicy.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(_db));
    if (OpenResult created = CreateMissingTables(missing, reason); created != OpenResult::Ok) {
        Close();
        return created;
    }
    OpenResult sealed = CheckChecksum(reason);
    // Suspect passes through with the connection open, because the caller decides whether to seal
    // the values as found or to go for the backup.
    if (sealed != OpenResult::Ok && sealed != OpenResult::Suspect) {
        Close();
        return sealed;
    }
    if (onDisk)
        for (const char* suffix : {"", "-wal", "-shm"}) PrivateFiles::Restrict(target + suffix);
    // A file that passed may be checkpointed on close again. A Suspect one keeps its log apart
    // until SealAsFound accepts it.
    if (sealed == OpenResult::Ok) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return sealed;
}

SqliteDatabase::OpenResult SqliteDatabase::CheckSchema(std::string& reason, std::vector<size_t>& missing) {
    const fs::path file = _path;
    auto fromCode = [&](int rc) {
        reason = sqlite3_errmsg(_db);
        return MeansBrokenFile(rc, file) ? OpenResult::Broken : OpenResult::Unavailable;
    };
    // Runs a query for its first column and turns SQLITE_ROW into SQLITE_OK. No row at all comes
    // back as SQLITE_DONE, which the callers treat as a failure.
    auto firstText = [&](const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    };

    // quick_check reads every page, so a truncated or scribbled file is caught now
    // rather than as a failed read in the middle of a session.
    std::string check;
    if (int rc = firstText("PRAGMA quick_check", check); rc != SQLITE_OK) return fromCode(rc);
    if (check != "ok") {
        // The report spans lines; the log wants one.
        std::replace(check.begin(), check.end(), '\n', ' ');
        constexpr size_t MAX_REASON = 200;
        if (check.size() > MAX_REASON) check = check.substr(0, MAX_REASON) + "...";
        reason = "integrity check failed: " + check;
        return OpenResult::Broken;
    }

    std::string versionText;
    if (int rc = firstText("PRAGMA user_version", versionText); rc != SQLITE_OK) return fromCode(rc);
    int version = std::atoi(versionText.c_str());
    // A new file reports version 0 and passes; its tables are then found missing. This comes
    // before the column check, so a newer layout is reported as Newer and not as Broken.
    if (version > SCHEMA_VERSION) {
        reason = "schema version " + versionText + ", this build reads up to " + std::to_string(SCHEMA_VERSION);
        return OpenResult::Newer;
    }

    missing.clear();
    for (size_t index = 0; index < TABLES.size(); ++index) {
        const TableSchema& table = TABLES[index];
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(_db, "SELECT name, type, pk FROM pragma_table_info(?1)", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return fromCode(rc);
        }
        sqlite3_bind_text(stmt, 1, table.name, -1, SQLITE_STATIC);
        // count is the number of columns the table has and found how many of the expected ones are
        // among them. prefs with one extra column gives 3 and 2 and is accepted; a renamed value
        // column gives 2 and 1 and is Broken.
        size_t count = 0;
        size_t found = 0;
        bool matches = true;
        // Columns a later version added are fine; the ones this build uses must be as it wrote them.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++count;
            const std::string name = ColumnText(stmt, 0);
            const std::string type = ColumnText(stmt, 1);
            const bool pk = sqlite3_column_int(stmt, 2) != 0;
            for (const ColumnSchema& column : table.columns) {
                if (name != column.name) continue;
                ++found;
                if (type != column.type || pk != column.primaryKey) matches = false;
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return fromCode(rc);
        if (count == 0) {
            missing.push_back(index);
        } else if (!matches || found != table.columns.size()) {
            reason = std::string("table '") + table.name + "' has unexpected columns";
            return OpenResult::Broken;
        }
    }
    return OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::CreateMissingTables(const std::vector<size_t>& missing,
                                                               std::string& reason) {
    const fs::path file = _path;
    std::string versionText;
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            versionText = std::to_string(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Both parts are needed: a file may have its tables and lack the version, or carry the version
    // and lack a table. With only checksum missing, TABLES[2] alone is created.
    if (missing.empty() && versionText == std::to_string(SCHEMA_VERSION)) return OpenResult::Ok;

    // Tables and version go into one transaction, so an interrupted start leaves neither.
    // IMMEDIATE takes the write lock at once, so another writer is met before anything is created.
    std::string sql = "BEGIN IMMEDIATE;";
    for (size_t index : missing) sql += std::string(TABLES[index].create) + ";";
    sql += "PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";COMMIT;";
    int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Read before the ROLLBACK, which replaces the connection's last error with its own
        // outcome. The rollback ends the transaction when a statement after BEGIN failed, since
        // sqlite3_exec stops there.
        reason = sqlite3_errmsg(_db);
        OpenResult result = MeansBrokenFile(rc, file) ? OpenResult::Broken : OpenResult::Unavailable;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    return OpenResult::Ok;
}

bool SqliteDatabase::StoredChecksum(uint64_t& out) {
    Statement query(*this, "SELECT value FROM checksum WHERE name = ?");
    query.Bind(CHECKSUM_NAME);
    // A missing row and a value of another type both count as no checksum, and CheckChecksum then
    // seals the file with the sum it computed.
    if (query.Step() != SQLITE_ROW || sqlite3_column_type(query.Raw(), 0) != SQLITE_INTEGER) return false;
    // SQLite integers are signed, so the sum is stored as int64_t. The casts keep the bits: a sum
    // of 2^64 - 1 is stored as -1 and comes back unchanged.
    out = static_cast<uint64_t>(sqlite3_column_int64(query.Raw(), 0));
    return true;
}

// Expects the connection that TryOpen left open with Suspect. _checksum moves to the new sum only
// when the row was written. Checkpoints on close are allowed again either way, since the file is
// now going to be used.
void SqliteDatabase::SealAsFound() {
    uint64_t sum = 0;
    if (ComputeChecksum(sum) && Statement(*this, "INSERT OR REPLACE INTO checksum (name, value) VALUES (?, ?)")
                                    .Bind(CHECKSUM_NAME)
                                    .Bind(static_cast<int64_t>(sum))
                                    .Run())
        _checksum = sum;
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

bool SqliteDatabase::ComputeChecksum(uint64_t& out) {
    // Row hashes are added modulo 2^64, so the order of the rows does not matter and one row can
    // be taken out or put in without reading the others. Execute depends on that.
    uint64_t sum = 0;
    for (const char* sql : {"SELECT 'prefs', key, typeof(value), CAST(value AS BLOB) FROM prefs",
                            "SELECT 'saves', name, typeof(data), CAST(data AS BLOB) FROM saves"}) {
        Statement query(*this, sql);
        int rc;
        while ((rc = query.Step()) == SQLITE_ROW) sum += HashColumns(query.Raw());
        // A scan that stops early would yield the sum of some rows only, so out is left alone.
        if (rc != SQLITE_DONE) return false;
    }
    out = sum;
    return true;
}

SqliteDatabase::OpenResult SqliteDatabase::CheckChecksum(std::string& reason) {
    uint64_t computed = 0;
    if (!ComputeChecksum(computed)) {
        int rc = sqlite3_extended_errcode(_db);
        reason = sqlite3_errmsg(_db);
        return MeansBrokenFile(rc, _path) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    uint64_t stored = 0;
    if (StoredChecksum(stored)) {
        // Taken over even when it does not match; the caller either replaces it through
        // SealAsFound or closes this database.
        _checksum = stored;
        if (stored == computed) return OpenResult::Ok;
        reason = "the stored values do not match their checksum";
        return OpenResult::Suspect;
    }
    // A file from before the checksum, or a fresh one: seal what is there.
    Statement insert(*this, "INSERT OR REPLACE INTO checksum (name, value) VALUES (?, ?)");
    // The row is written on its own here, outside Execute, because no stored value changes with
    // it.
    if (!insert.Bind(CHECKSUM_NAME).Bind(static_cast<int64_t>(computed)).Run()) {
        reason = sqlite3_errmsg(_db);
        return MeansBrokenFile(insert.Code(), _path) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    _checksum = computed;
    return OpenResult::Ok;
}

bool SqliteDatabase::MoveAside(const std::string& reason, bool quiet) {
    std::error_code ec;
    const std::string base = _path.string() + ".broken-" + Timestamp();
    fs::path target = base;
    // Two moves within one second would get the same name, so the second becomes
    // ".broken-<time>-2" and the next "-3". rename would otherwise replace the earlier file.
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

    fs::rename(_path, target, ec);
    if (ec) {
        Log::Error("[prefs] database " + Quote(_path) + " is unusable (" + reason + ") and could not be moved aside (" +
                   ec.message() + "); settings and saves are kept in memory only");
        return false;
    }
    // The sidecars belong to the broken file; left behind they would be replayed into the fresh one.
    for (const char* suffix : SIDECARS) {
        fs::path side = _path.string() + suffix;
        if (fs::exists(side, ec)) {
            // The sidecars take the new base name, so the moved database can still be opened with
            // its log. One that cannot be renamed is deleted instead.
            fs::rename(side, target.string() + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
    }
    _movedAside = target;
    if (!quiet)
        Log::Error("[prefs] database " + Quote(_path) + " is unusable (" + reason + "); moved it to " + Quote(target) +
                   " and starting from defaults");
    return true;
}

bool SqliteDatabase::RestoreBackup(std::string& why) {
    const fs::path backup = BackupPath();
    std::error_code ec;
    // why stays empty here, so OpenFile's message does not mention a backup that never existed.
    if (!fs::is_regular_file(backup, ec)) return false;
    if (std::string problem = HeaderProblem(backup); !problem.empty()) {
        why = "the backup is unusable too (" + problem + ")";
        return false;
    }
    RemoveWithSidecars(_path);
    // The file is made with mode 0600 before any data goes in, so the copied values are not
    // readable by others in the meantime.
    PrivateFiles::Touch(_path);
    fs::copy_file(backup, _path, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        // A partly copied database would fail the next open, while with nothing there a fresh one
        // can be made.
        RemoveWithSidecars(_path);
        why = "the backup cannot be copied (" + ec.message() + ")";
        return false;
    }
    PrivateFiles::Restrict(_path);
    PrivateFiles::Sync(_path);
    return true;
}

void SqliteDatabase::LogQueryError(std::string_view what, int rc) {
    // Calls 1 to 20 are logged, the 21st logs that no more will follow, and later ones return
    // here.
    if (_errorsLogged > MAX_QUERY_ERRORS_LOGGED) return;
    if (++_errorsLogged > MAX_QUERY_ERRORS_LOGGED) {
        Log::Error("[prefs] too many database errors; not logging more");
        return;
    }
    std::string message = _db ? sqlite3_errmsg(_db) : "no database";
    // The connection's message belongs to its most recent call, which may be another one or, for a
    // failed file sync, no SQLite call at all. When the codes differ, the text comes from rc
    // itself.
    if (_db == nullptr || sqlite3_errcode(_db) != rc) message = sqlite3_errstr(rc);
    Log::Error("[prefs] database error in " + std::string(what) + ": " + message + " (" +
               (_inMemory ? std::string("memory") : _path.string()) + ")");
}

sqlite3_stmt* SqliteDatabase::Prepared(std::string_view sql, int& rc) {
    if (!_db) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    // rc is not touched on a hit and keeps the SQLITE_OK the Statement started with. Statements
    // stay cached until Close, so SQL text should be fixed, with values bound; text with values in
    // it would add an entry for each one.
    if (auto it = _statements.find(sql); it != _statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    _statements.emplace(std::string(sql), stmt);
    return stmt;
}

// ---- writes ----

bool SqliteDatabase::Execute(std::span<const Operation> ops, bool kept) {
    // Runs the operations as one transaction, so either all of them are stored or none. kept says
    // whether the caller remembers a failed write for a retry, which decides how the failure is
    // logged and whether _writeFailing is set.
    if (!_db) return false;
    // Prepared once and kept: sqlite3_exec would compile the text again for every write.
    auto exec = [&](const char* sql) { return Statement(*this, sql).Run(); };
    // IMMEDIATE asks for the write lock here, so a busy database is noticed before a row is read
    // and no read transaction has to be upgraded later.
    const bool began = exec("BEGIN IMMEDIATE");

    // A local copy, because the transaction may still be rolled back. With rows a = 1 and b = 2,
    // setting a to 5 subtracts the hash of (a, 1) and adds that of (a, 5), and b is never read.
    uint64_t sum = _checksum;
    // Takes the rows a statement selects out of the running sum.
    auto subtract = [&](const char* sql, const std::string* key) {
        Statement query(*this, sql);
        if (key) query.Bind(*key);
        int rc;
        while ((rc = query.Step()) == SQLITE_ROW) sum -= HashColumns(query.Raw());
        return rc == SQLITE_DONE;
    };
    static constexpr const char* OLD_PREF =
        "SELECT 'prefs', key, typeof(value), CAST(value AS BLOB) FROM prefs WHERE key = ?";
    static constexpr const char* OLD_SAVE =
        "SELECT 'saves', name, typeof(data), CAST(data AS BLOB) FROM saves WHERE name = ?";

    bool ok = began;
    for (const Operation& op : ops) {
        if (!ok) break;
        switch (op.What) {
        case Operation::Kind::SetPreference: {
            // An upsert rather than a replace keeps the columns a later version may have added.
            Statement write(*this, "INSERT INTO prefs (key, value) VALUES (?, ?) "
                                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
            write.Bind(op.Key);
            if (const auto* number = std::get_if<int32_t>(&op.Value)) write.Bind(int64_t{*number});
            else write.Bind(std::get<std::string>(op.Value));
            // The old row has to be read before the write; afterwards the query would find the new
            // value and subtract that. For a new key it finds nothing and subtracts nothing.
            ok = subtract(OLD_PREF, &op.Key) && write.Run();
            sum += HashPreference(op.Key, op.Value);
            break;
        }
        case Operation::Kind::DeletePreference:
            ok = subtract(OLD_PREF, &op.Key) && Statement(*this, "DELETE FROM prefs WHERE key = ?").Bind(op.Key).Run();
            break;
        case Operation::Kind::ClearPreferences:
            // Without a key this takes out each preference row, leaving the share of the saves in
            // the sum.
            ok = subtract("SELECT 'prefs', key, typeof(value), CAST(value AS BLOB) FROM prefs", nullptr) &&
                 Statement(*this, "DELETE FROM prefs").Run();
            break;
        case Operation::Kind::SetSave:
            ok =
                subtract(OLD_SAVE, &op.Key) && Statement(*this, "INSERT INTO saves (name, data) VALUES (?, ?) "
                                                                "ON CONFLICT (name) DO UPDATE SET data = excluded.data")
                                                   .Bind(op.Key)
                                                   .Bind(op.Data)
                                                   .Run();
            // "text" is what typeof reports for the string bound above. Another word here would
            // make the next open find a mismatch.
            sum += HashRow("saves", op.Key, "text", op.Data);
            break;
        case Operation::Kind::DeleteSave:
            ok = subtract(OLD_SAVE, &op.Key) && Statement(*this, "DELETE FROM saves WHERE name = ?").Bind(op.Key).Run();
            break;
        }
    }
    // The checksum row belongs to the same transaction as the values, so a crash cannot leave one
    // without the other.
    if (ok)
        ok = Statement(*this, "INSERT OR REPLACE INTO checksum (name, value) VALUES (?, ?)")
                 .Bind(CHECKSUM_NAME)
                 .Bind(static_cast<int64_t>(sum))
                 .Run();
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        // Code and message are taken before the ROLLBACK statement runs, as that overwrites them.
        const int rc = sqlite3_extended_errcode(_db);
        const std::string message = sqlite3_errmsg(_db);
        _lastFull = MeansFull(rc) || LowOnSpace(_path.parent_path());
        if (began) exec("ROLLBACK");
        if (!kept) {
            // The caller hears of it and nothing waits for a retry, so this does not count as failing writes.
            LogQueryError("writing " + std::to_string(ops.size()) + " values together (none was written)", rc);
        } else if (!_writeFailing) {
            // The first failure is announced once and the flag holds until RetryPending has
            // written everything. Repeats are expected while the file is busy or the disk is full,
            // so only other errors are logged again, up to the limit in LogQueryError.
            _writeFailing = true;
            Log::Error("[prefs] cannot write progress to " + (_inMemory ? std::string("memory") : Quote(_path)) +
                       " now (" + message + "); it is kept and written at the next save");
        } else if (rc != SQLITE_BUSY && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_FULL) {
            LogQueryError("a write", rc);
        }
        return false;
    }
    // Moves on only after COMMIT, so it always describes rows that are stored.
    _checksum = sum;
    return true;
}

// Keeps the last wish per key, with nullopt standing for a delete. A clear drops the preference
// writes before it and sets a flag, so a = 1, clear, b = 2 leaves the flag and b = 2.
void SqliteDatabase::Remember(const Operation& op) {
    switch (op.What) {
    case Operation::Kind::SetPreference: _pendingPreferences[op.Key] = op.Value; break;
    case Operation::Kind::DeletePreference: _pendingPreferences[op.Key] = std::nullopt; break;
    case Operation::Kind::ClearPreferences:
        _pendingPreferences.clear();
        _pendingClearPreferences = true;
        break;
    case Operation::Kind::SetSave: _pendingSaves[op.Key] = op.Data; break;
    case Operation::Kind::DeleteSave: _pendingSaves[op.Key] = std::nullopt; break;
    }
}

bool SqliteDatabase::RetryPending(bool force) {
    if (!ReopenWhenSpace(force)) return false;
    if (PendingWrites() == 0) return true;
    // The clear goes first: whatever is in _pendingPreferences was set after it and would be wiped
    // if the order were reversed.
    if (_pendingClearPreferences) {
        if (!Execute({Operation::Kind::ClearPreferences, {}, {}, {}})) return false;
        _pendingClearPreferences = false;
    }
    while (!_pendingPreferences.empty()) {
        auto it = _pendingPreferences.begin();
        Operation op{it->second ? Operation::Kind::SetPreference : Operation::Kind::DeletePreference,
                     it->first,
                     it->second.value_or(PreferenceValue{}),
                     {}};
        // Each entry is its own transaction and is erased only once stored. A failure halfway
        // keeps the rest, this one included, for the next try.
        if (!Execute(op)) return false;
        _pendingPreferences.erase(it);
    }
    while (!_pendingSaves.empty()) {
        auto it = _pendingSaves.begin();
        Operation op{it->second ? Operation::Kind::SetSave : Operation::Kind::DeleteSave,
                     it->first,
                     {},
                     it->second.value_or(std::string())};
        if (!Execute(op)) return false;
        _pendingSaves.erase(it);
    }
    if (_writeFailing) {
        _writeFailing = false;
        Log::Info("[prefs] progress kept in memory is written to " + Quote(_path) + " now");
    }
    return true;
}

bool SqliteDatabase::Execute(const Operation& op) { return Execute(std::span<const Operation>(&op, 1), true); }

bool SqliteDatabase::Apply(const Operation& op) {
    // Pending writes go first so that order is kept; while they still fail, this one waits
    // with them rather than meeting the same lock again.
    if (!RetryPending() || !Execute(op)) {
        // While waiting for space RetryPending fails before Execute is reached, so the failure has
        // to be announced here instead.
        if (_waitingForSpace && !_writeFailing) {
            _writeFailing = true;
            Log::Error("[prefs] cannot write progress to " + Quote(_path) +
                       " now (the disk is full); it is kept and written once there is space");
        }
        // False therefore means not stored yet, not lost: the value can be read from the pending
        // maps and is written by a later retry.
        Remember(op);
        return false;
    }
    _refused = false;
    return true;
}

size_t SqliteDatabase::PendingWrites() const {
    // Counts keys, not calls: setting the same preference ten times while the file is locked
    // counts as one.
    return _pendingPreferences.size() + _pendingSaves.size() + (_pendingClearPreferences ? 1 : 0);
}

namespace {
// A stored value as the store reads it; empty when it is neither a 32-bit int nor a string.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* stmt, int column, const std::string& key) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        int64_t raw = sqlite3_column_int64(stmt, column);
        // The file may have been written by a tool that stores 64-bit values.
        auto value = static_cast<int32_t>(
            std::clamp<int64_t>(raw, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        // A stored 3000000000 is read as 2147483647, with a warning. The row itself is left as it
        // is.
        if (value != raw)
            Log::Warning("[prefs] '" + key + "' holds " + std::to_string(raw) +
                         ", out of 32-bit range; reading it as " + std::to_string(value));
        return value;
    }
    case SQLITE_TEXT: return ColumnText(stmt, column);
    default:
        Log::Warning("[prefs] '" + key + "' holds neither an integer nor a string; ignoring it");
        return std::nullopt;
    }
}
} // namespace

std::vector<SqliteDatabase::PreferenceRow> SqliteDatabase::ReadPreferences(size_t limit, size_t* total) {
    std::vector<PreferenceRow> rows;
    // In the order they were first written: the game's own keys come first in any file it made.
    Statement query(*this, "SELECT key, value FROM prefs ORDER BY rowid LIMIT ?");
    // The limit is bound as a signed 64-bit number, so a larger size_t is capped; it would turn
    // negative otherwise, which SQLite takes for no limit.
    query.Bind(static_cast<int64_t>(std::min<size_t>(limit, std::numeric_limits<int64_t>::max())));
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
        PreferenceRow row{ColumnText(query.Raw(), 0), std::nullopt};
        // A value of an unusable type still gives a row, with an empty Value, so the caller sees
        // that the key exists.
        row.Value = ReadValue(query.Raw(), 1, row.Key);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) LogQueryError("reading preferences", rc);
    if (total) {
        *total = rows.size();
        // Fewer rows than the limit means the table ended, so their number is the total. The extra
        // count query is needed only when the limit may have cut rows off.
        if (rows.size() >= limit) {
            Statement count(*this, "SELECT count(*) FROM prefs");
            if (count.Step() == SQLITE_ROW) *total = static_cast<size_t>(sqlite3_column_int64(count.Raw(), 0));
        }
    }
    return rows;
}

std::optional<PreferenceValue> SqliteDatabase::ReadPreference(const std::string& key) {
    // The newest information wins: first a pending value, where nullopt means deleted, then a
    // pending clear, which hides the rows still in the table, and only then the table.
    if (auto it = _pendingPreferences.find(key); it != _pendingPreferences.end()) return it->second;
    if (_pendingClearPreferences) return std::nullopt;
    Statement query(*this, "SELECT value FROM prefs WHERE key = ?");
    query.Bind(key);
    int rc = query.Step();
    if (rc == SQLITE_ROW) return ReadValue(query.Raw(), 0, key);
    if (rc != SQLITE_DONE) LogQueryError("reading a preference", rc);
    return std::nullopt;
}

bool SqliteDatabase::WritePreference(const std::string& key, const PreferenceValue& value) {
    return Apply({Operation::Kind::SetPreference, key, value, {}});
}

bool SqliteDatabase::WritePreferences(const std::vector<PrefWrite>& writes) {
    if (writes.empty()) return true;
    std::vector<Operation> ops;
    ops.reserve(writes.size());
    for (const auto& write : writes) ops.push_back({Operation::Kind::SetPreference, write.Key, write.Value, {}});
    // Not kept for a retry: the caller goes on only once all of them are stored, so a purchase
    // that did not reach the file is one that did not happen.
    // A day's end or a purchase is worth a fresh look at the disk, however recent the last one.
    if (!RetryPending(true) || !Execute(ops, false)) {
        // Nothing is pending after a refused group, so without this flag State would report that
        // saving works. The next successful write clears it.
        _refused = true;
        return false;
    }
    _refused = false;
    if (_inMemory) return true;
    // Synced now rather than at the next Flush: money taken and what it bought must not be
    // lost together with the machine's power either.
    if (!PrivateFiles::Sync(_path.string() + "-wal")) LogQueryError("syncing a transaction", SQLITE_IOERR_FSYNC);
    return true;
}

bool SqliteDatabase::DeletePreference(const std::string& key) {
    return Apply({Operation::Kind::DeletePreference, key, {}, {}});
}

bool SqliteDatabase::DeleteAllPreferences() { return Apply({Operation::Kind::ClearPreferences, {}, {}, {}}); }

bool SqliteDatabase::ReadSave(const std::string& name, std::string& out) {
    if (auto it = _pendingSaves.find(name); it != _pendingSaves.end()) {
        // A pending delete hides the row that is still in the table. out keeps its old content
        // whenever this returns false.
        if (!it->second) return false;
        out = *it->second;
        return true;
    }
    Statement query(*this, "SELECT data FROM saves WHERE name = ?");
    query.Bind(name);
    int rc = query.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) LogQueryError("reading a save", rc);
        return false;
    }
    out = ColumnText(query.Raw(), 0);
    return true;
}

bool SqliteDatabase::WriteSave(const std::string& name, const std::string& data) {
    return Apply({Operation::Kind::SetSave, name, {}, data});
}

bool SqliteDatabase::DeleteSave(const std::string& name) { return Apply({Operation::Kind::DeleteSave, name, {}, {}}); }

std::vector<std::string> SqliteDatabase::SaveNames(const std::string& prefix) {
    std::set<std::string> names;
    {
        // substr rather than LIKE: save names may contain '%' and '_'.
        Statement query(*this, "SELECT name FROM saves WHERE substr(name, 1, length(?1)) = ?1");
        // ?1 appears twice in the query but is one parameter, so a single bind fills both places.
        query.Bind(prefix);
        while (query.Step() == SQLITE_ROW) names.insert(ColumnText(query.Raw(), 0));
    }
    // Unwritten changes are laid over the stored names: a pending save adds its name and a pending
    // delete removes it. The set also drops duplicates and returns the names in sorted order.
    for (auto& [name, data] : _pendingSaves) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        if (data) names.insert(name);
        else names.erase(name);
    }
    return {names.begin(), names.end()};
}

// ---- durability ----

bool SqliteDatabase::Flush() {
    // The result tells whether pending writes reached the database; trouble with the checkpoint
    // below is logged and does not change it.
    const bool written = RetryPending(true);
    if (!_db || _inMemory) return written;

    int logFrames = -1;
    int checkpointed = -1;
    // A full checkpoint syncs the log, copies it into the database file and syncs that. With 120
    // frames in the log and 80 copied, a reader held up the rest, and the log itself is synced
    // instead.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
    if (rc != SQLITE_OK || checkpointed < logFrames) {
        // Another connection kept the checkpoint from finishing; the writes are still
        // all in the WAL, so syncing that file makes them just as durable.
        if (!PrivateFiles::Sync(_path.string() + "-wal"))
            LogQueryError("wal checkpoint", rc == SQLITE_OK ? SQLITE_BUSY : rc);
    }
    // Needed once per object, since the entry does not change while the file keeps its name. A
    // failed sync leaves the flag false and is tried again at the next Flush.
    if (!_dirSynced) {
        // A new file's directory entry is only durable once the directory is synced.
        _dirSynced = PrivateFiles::Sync(_path.parent_path().empty() ? fs::path(".") : _path.parent_path(), true);
    }
    return written;
}

bool SqliteDatabase::Backup() {
    const bool written = Flush();
    if (!_db || _inMemory) return false;
    if (!written) {
        Log::Warning("[prefs] no backup made: some progress is not written yet");
        return false;
    }
    std::string check;
    {
        sqlite3_stmt* stmt = nullptr;
        // The argument stops the check at its first problem, as any result other than "ok" is
        // enough to refuse.
        if (sqlite3_prepare_v2(_db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            check = ColumnText(stmt, 0);
        sqlite3_finalize(stmt);
    }
    uint64_t computed = 0, stored = 0;
    // Summed afresh from the rows rather than taken from _checksum, so values changed on disk
    // since opening are noticed. Copying them would replace a good backup with damaged data.
    const bool sealed = ComputeChecksum(computed) && StoredChecksum(stored) && computed == stored;
    if (check != "ok" || !sealed) {
        Log::Error("[prefs] database " + Quote(_path) + " fails its " +
                   (check != "ok" ? "integrity check" : "checksum") + "; the backup " + Quote(BackupPath()) +
                   " is kept as it is");
        return false;
    }

    const fs::path backup = BackupPath();
    const fs::path partial = backup.string() + ".partial";
    // An earlier attempt may have left a partial file or its sidecars, and a stale log could be
    // replayed into the new copy.
    RemoveWithSidecars(partial);
    PrivateFiles::Touch(partial);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // The copy goes through SQLite's backup interface, which includes what is still in the
        // write-ahead log; a plain file copy would miss that.
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", _db, "main");
        if (copy) {
            rc = sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    // Read before the close, while the handle still exists; it is null only when the open ran out
    // of memory.
    std::string message = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
    sqlite3_close_v2(target);
    std::error_code ec;
    // The copy replaces the old backup only once it is whole and on disk.
    if (rc == SQLITE_OK && PrivateFiles::Sync(partial)) fs::rename(partial, backup, ec);
    if (rc != SQLITE_OK || ec) {
        RemoveWithSidecars(partial);
        Log::Error("[prefs] cannot write the backup " + Quote(backup) + " (" + (ec ? ec.message() : message) + ")");
        return false;
    }
    PrivateFiles::Restrict(backup);
    PrivateFiles::Sync(_path.parent_path().empty() ? fs::path(".") : _path.parent_path(), true);
    return true;
}

} // namespace engine
