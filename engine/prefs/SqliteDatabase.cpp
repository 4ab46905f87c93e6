#include "engine/prefs/SqliteDatabase.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int SCHEMA_VERSION = 1;
// Long enough to ride out another process's checkpoint, short enough not to hang startup.
constexpr int BUSY_TIMEOUT_MS = 2000;
// A dying disk must not flood the log with one line per Set.
constexpr int MAX_QUERY_ERRORS_LOGGED = 20;

struct ColumnSpec {
    const char* name;
    const char* type;
    bool primaryKey;
};

struct TableSpec {
    const char* name;
    const char* create;
    std::array<ColumnSpec, 2> columns;
};

// prefs.value has no declared type on purpose: any affinity would convert ints and
// strings into each other, and typeof(value) is what tells the two kinds apart.
const std::array<TableSpec, 2> TABLES{{
    {"prefs", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)", {{{"key", "TEXT", true}, {"value", "", false}}}},
    {"saves", "CREATE TABLE saves (name TEXT PRIMARY KEY NOT NULL, data TEXT)",
     {{{"name", "TEXT", true}, {"data", "TEXT", false}}}},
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

// Codes that say the file itself is bad; anything else (locked, disk full, read-only)
// may pass, and moving a good file aside for it would throw the player's data away.
bool MeansBrokenFile(int rc, const fs::path& path) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_PERM:
    case SQLITE_FORMAT: return true;
    case SQLITE_CANTOPEN: {
        std::error_code ec;
        return fs::exists(path, ec);
    }
    case SQLITE_IOERR: return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
    default: return false;
    }
}

// Looked at before SQLite touches the file, which would otherwise delete or rewrite
// the sidecar files of something that is not a database at all.
std::string HeaderProblem(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0) return {};
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {}; // SQLite reports why it cannot be opened
    constexpr size_t HEADER_SIZE = 100;
    char header[HEADER_SIZE] = {};
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    static constexpr char MAGIC[] = "SQLite format 3";
    if (got < static_cast<ssize_t>(sizeof MAGIC) || std::memcmp(header, MAGIC, sizeof MAGIC) != 0)
        return "file is not a database";
    if (got < static_cast<ssize_t>(HEADER_SIZE)) return "file is truncated";
    return {};
}

bool FsyncPath(const fs::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// ---- Query ----

SqliteDatabase::Query::Query(SqliteDatabase& db, std::string_view sql) : lock_(db.mutex_), db_(&db), sql_(sql) {
    int rc = SQLITE_OK;
    stmt_ = db.Statement(sql, rc);
    if (!stmt_) Fail(rc);
}

SqliteDatabase::Query::Query(Query&& other) noexcept
    : lock_(std::move(other.lock_)), db_(other.db_), stmt_(other.stmt_), sql_(other.sql_),
      nextParam_(other.nextParam_), failed_(other.failed_), done_(other.done_) {
    other.stmt_ = nullptr;
}

SqliteDatabase::Query::~Query() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void SqliteDatabase::Query::Fail(int rc) {
    if (!failed_) db_->LogQueryError(sql_, rc);
    failed_ = true;
}

SqliteDatabase::Query& SqliteDatabase::Query::Bind(int64_t value) {
    if (failed_) return *this;
    int rc = sqlite3_bind_int64(stmt_, nextParam_++, value);
    if (rc != SQLITE_OK) Fail(rc);
    return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::Bind(std::string_view value) {
    if (failed_) return *this;
    int rc = sqlite3_bind_text64(stmt_, nextParam_++, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) Fail(rc);
    return *this;
}

bool SqliteDatabase::Query::Step() {
    if (failed_ || done_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc != SQLITE_DONE) Fail(rc);
    return false;
}

bool SqliteDatabase::Query::Run() {
    while (Step()) {
    }
    return !failed_;
}

SqliteDatabase::ValueKind SqliteDatabase::Query::Kind(int column) const {
    if (failed_ || done_) return ValueKind::Other;
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return ValueKind::Integer;
    case SQLITE_TEXT: return ValueKind::Text;
    default: return ValueKind::Other;
    }
}

int64_t SqliteDatabase::Query::Int(int column) const {
    if (failed_ || done_) return 0;
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteDatabase::Query::Text(int column) const {
    if (failed_ || done_) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// ---- SqliteDatabase ----

SqliteDatabase::SqliteDatabase() { OpenMemory(); }

SqliteDatabase::SqliteDatabase(const fs::path& dataDir, const std::string& fileName) {
    try {
        path_ = dataDir / fileName;
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (ec) {
            Log::Error("[prefs] cannot create data dir " + Quote(dataDir) + " (" + ec.message() +
                       "); settings and saves are kept in memory only");
            OpenMemory();
            return;
        }

        std::string reason;
        OpenResult result = TryOpen(path_.string(), reason);
        if (result == OpenResult::Broken) {
            if (!MoveAside(reason)) {
                OpenMemory();
                return;
            }
            result = TryOpen(path_.string(), reason);
            if (result != OpenResult::Ok) {
                Log::Error("[prefs] cannot create a fresh database " + Quote(path_) + " (" + reason +
                           "); settings and saves are kept in memory only");
                OpenMemory();
                return;
            }
        } else if (result == OpenResult::Unavailable) {
            Log::Error("[prefs] cannot open database " + Quote(path_) + " (" + reason +
                       "); settings and saves are kept in memory only");
            OpenMemory();
            return;
        }
        inMemory_ = false;
    } catch (const std::exception& e) {
        Close();
        Log::Error("[prefs] cannot open database " + Quote(path_) + " (" + e.what() +
                   "); settings and saves are kept in memory only");
        OpenMemory();
    }
}

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Close() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteDatabase::OpenMemory() {
    Close();
    inMemory_ = true;
    std::string reason;
    if (TryOpen(":memory:", reason) != OpenResult::Ok) {
        // Only out of memory gets here; every call then does nothing.
        Log::Error("[prefs] cannot create even an in-memory database (" + reason + ")");
        Close();
    }
}

SqliteDatabase::OpenResult SqliteDatabase::TryOpen(const std::string& target, std::string& reason) {
    Close();
    const fs::path file(target);
    auto fail = [&](int rc, const std::string& what) {
        reason = what;
        Close();
        return MeansBrokenFile(rc, file) ? OpenResult::Broken : OpenResult::Unavailable;
    };

    if (target != ":memory:") {
        if (std::string problem = HeaderProblem(file); !problem.empty()) {
            reason = problem;
            return OpenResult::Broken;
        }
    }

    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(rc, message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);

    auto exec = [&](const char* sql) {
        int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) reason = sqlite3_errmsg(db_);
        return code;
    };

    // Until the file has passed the checks it must stay as found: closing would
    // otherwise fold a WAL into a file that is about to be moved aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<size_t> missing;
    OpenResult schema = CheckSchema(reason, missing);
    if (schema != OpenResult::Ok) {
        Close();
        return schema;
    }

    {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        std::string mode;
        if (rc == SQLITE_ROW) {
            mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rc = SQLITE_OK;
        }
        std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return fail(rc, message);
        if (target != ":memory:" && mode != "wal") {
            // The file is fine; the filesystem is what cannot do WAL.
            fail(SQLITE_OK, "cannot use WAL journal (got '" + mode + "')");
            return OpenResult::Unavailable;
        }
    }
    if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, reason);
    if (OpenResult created = CreateMissingTables(missing, reason); created != OpenResult::Ok) {
        Close();
        return created;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::CheckSchema(std::string& reason, std::vector<size_t>& missing) {
    const fs::path file = path_;
    auto fromCode = [&](int rc) {
        reason = sqlite3_errmsg(db_);
        return MeansBrokenFile(rc, file) ? OpenResult::Broken : OpenResult::Unavailable;
    };
    auto firstText = [&](const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out = text ? text : "";
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) reason = sqlite3_errmsg(db_);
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
    if (version > SCHEMA_VERSION) {
        reason = "schema version " + versionText + " is newer than this build's " + std::to_string(SCHEMA_VERSION);
        return OpenResult::Broken;
    }

    missing.clear();
    for (size_t index = 0; index < TABLES.size(); ++index) {
        const TableSpec& table = TABLES[index];
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info(?1)", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return fromCode(rc);
        }
        sqlite3_bind_text(stmt, 1, table.name, -1, SQLITE_STATIC);
        size_t count = 0;
        bool matches = true;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            bool pk = sqlite3_column_int(stmt, 2) != 0;
            if (count >= table.columns.size() || std::string_view(name ? name : "") != table.columns[count].name ||
                std::string_view(type ? type : "") != table.columns[count].type || pk != table.columns[count].primaryKey)
                matches = false;
            ++count;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return fromCode(rc);
        if (count == 0) {
            missing.push_back(index);
        } else if (!matches || count != table.columns.size()) {
            reason = std::string("table '") + table.name + "' has unexpected columns";
            return OpenResult::Broken;
        }
    }

    return OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::CreateMissingTables(const std::vector<size_t>& missing, std::string& reason) {
    const fs::path file = path_;
    std::string versionText;
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            versionText = std::to_string(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
    }
    if (missing.empty() && versionText == std::to_string(SCHEMA_VERSION)) return OpenResult::Ok;

    std::string sql = "BEGIN IMMEDIATE;";
    for (size_t index : missing) sql += std::string(TABLES[index].create) + ";";
    sql += "PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";COMMIT;";
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        OpenResult result = MeansBrokenFile(rc, file) ? OpenResult::Broken : OpenResult::Unavailable;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    return OpenResult::Ok;
}

bool SqliteDatabase::MoveAside(const std::string& reason) {
    std::error_code ec;
    const std::string base = path_.string() + ".broken-" + Timestamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

    fs::rename(path_, target, ec);
    if (ec) {
        Log::Error("[prefs] database " + Quote(path_) + " is unusable (" + reason + ") and could not be moved aside (" +
                   ec.message() + "); settings and saves are kept in memory only");
        return false;
    }
    // The sidecars belong to the broken file; left behind they would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = path_.string() + suffix;
        if (fs::exists(side, ec)) {
            fs::rename(side, target.string() + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
    }
    movedAside_ = target;
    Log::Error("[prefs] database " + Quote(path_) + " is unusable (" + reason + "); moved it to " + Quote(target) +
               " and starting from defaults");
    return true;
}

void SqliteDatabase::LogQueryError(std::string_view sql, int rc) {
    if (errorsLogged_ > MAX_QUERY_ERRORS_LOGGED) return;
    if (++errorsLogged_ > MAX_QUERY_ERRORS_LOGGED) {
        Log::Error("[prefs] too many database errors; not logging more");
        return;
    }
    std::string message = db_ ? sqlite3_errmsg(db_) : "no database";
    if (db_ == nullptr || sqlite3_errcode(db_) != rc) message = sqlite3_errstr(rc);
    Log::Error("[prefs] database error in \"" + std::string(sql) + "\": " + message + " (" +
               (inMemory_ ? std::string("memory") : path_.string()) + ")");
}

sqlite3_stmt* SqliteDatabase::Statement(std::string_view sql, int& rc) {
    if (!db_) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
}

SqliteDatabase::Query SqliteDatabase::Prepare(std::string_view sql) { return Query(*this, sql); }

bool SqliteDatabase::ReadSave(const std::string& name, std::string& out) {
    auto query = Prepare("SELECT data FROM saves WHERE name = ?");
    query.Bind(name);
    if (!query.Step()) return false;
    out = query.Text(0);
    return true;
}

bool SqliteDatabase::WriteSave(const std::string& name, const std::string& data) {
    return Prepare("INSERT OR REPLACE INTO saves (name, data) VALUES (?, ?)").Bind(name).Bind(data).Run();
}

bool SqliteDatabase::DeleteSave(const std::string& name) {
    return Prepare("DELETE FROM saves WHERE name = ?").Bind(name).Run();
}

std::vector<std::string> SqliteDatabase::SaveNames(const std::string& prefix) {
    // substr rather than LIKE: save names may contain '%' and '_'.
    auto query = Prepare("SELECT name FROM saves WHERE substr(name, 1, length(?1)) = ?1 ORDER BY name");
    query.Bind(prefix);
    std::vector<std::string> names;
    while (query.Step()) names.push_back(query.Text(0));
    return names;
}

void SqliteDatabase::Checkpoint() {
    std::lock_guard lock(mutex_);
    if (!db_ || inMemory_) return;

    int logFrames = -1;
    int checkpointed = -1;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
    if (rc != SQLITE_OK || checkpointed < logFrames) {
        // Another connection kept the checkpoint from finishing; the writes are still
        // all in the WAL, so syncing that file makes them just as durable.
        const fs::path wal = path_.string() + "-wal";
        if (!FsyncPath(wal, O_RDONLY))
            LogQueryError("wal checkpoint", rc == SQLITE_OK ? SQLITE_BUSY : rc);
    }
    if (!dirSynced_) {
        // A new file's directory entry is only durable once the directory is synced.
        dirSynced_ = FsyncPath(path_.parent_path().empty() ? fs::path(".") : path_.parent_path(), O_RDONLY | O_DIRECTORY);
    }
}

} // namespace engine
