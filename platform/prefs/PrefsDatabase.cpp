#include "platform/prefs/PrefsDatabase.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace cordon::prefs {
namespace {

// The on-disk layout; PRAGMA user_version holds it so a newer layout is
// refused instead of being misread or rewritten.
constexpr int kSchemaVersion = 1;

// Corrupt lets Open move the file aside and start again; Failed, such as a lock or a newer layout,
// keeps it in place.
enum class SetupResult { Ok, Corrupt, Failed };

// SQLite's extended codes keep the primary code in the low byte, so the mask folds them: 267 (a
// corrupt virtual table) & 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

struct Setup {
    SetupResult result = SetupResult::Ok;
    std::string reason;
};

std::string CauseOfErrno(int err, const std::filesystem::path& folder) {
    if (err == ENOSPC) return std::string("the disk is full (") + std::strerror(err) + ")";
    if (err == EACCES || err == EROFS || err == EPERM)
        return "the folder " + folder.string() + " cannot be written (" + std::strerror(err) + ")";
    return std::strerror(err);
}

// Runs one statement and returns its first column of the first row as text.
int QueryText(sqlite3* db, const char* sql, std::optional<std::string>& out) {
    // A statement that yields no row still counts as success and leaves out as it was, so callers
    // that reuse a variable reset it first. A NULL column becomes an empty string, which is
    // distinct from no row.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(raw, 0);
        out = t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return rc;
}

// Why a file that is not damaged still could not be used: the folder that
// cannot be written or the disk that is full, as the file system reports it,
// else SQLite's own words. Asked only after a failure, so that a full disk is
// never reported as damage and never moves a good file aside.
std::string CauseOf(sqlite3* db, int rc, const std::filesystem::path& folder) {
    std::string cause = sqlite3_errmsg(db);
    if ((rc & 0xff) == SQLITE_FULL) return "the disk is full (" + cause + ")";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return "the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + "; " + cause + ")";
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0)
        return "the disk holding " + folder.string() + " is full (" + cause + ")";
    return cause;
}

Setup Prepare(sqlite3* db, const std::filesystem::path& folder) {
    auto fail = [db, &folder](int rc, const char* step) {
        Setup s;
        s.result = IsCorruption(rc) ? SetupResult::Corrupt : SetupResult::Failed;
        s.reason = std::string(step) + ": " +
                   (s.result == SetupResult::Corrupt ? sqlite3_errmsg(db) : CauseOf(db, rc, folder));
        return s;
    };
    std::optional<std::string> text;
    // Checked first: it is the step that reads every page, so damage shows here.
    // A failure that is not damage happened before any page was checked: the
    // journal beside the file (its -wal and -shm) could not be made or read.
    if (int rc = QueryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK)
        return fail(rc, IsCorruption(rc) ? "integrity check" : "opening the file and its journal");
    if (text && *text != "ok") {
        Setup s;
        s.result = SetupResult::Corrupt;
        s.reason = "integrity check: " + *text;
        return s;
    }
    text.reset();
    if (int rc = QueryText(db, "PRAGMA journal_mode=WAL", text); rc != SQLITE_OK) return fail(rc, "journal mode");
    if (!text || *text != "wal") {
        Setup s;
        s.result = SetupResult::Failed;
        s.reason = "journal mode: cannot switch to WAL (got " + text.value_or("nothing") + ")";
        return s;
    }
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return fail(rc, "synchronous");
    text.reset();
    if (int rc = QueryText(db, "PRAGMA user_version", text); rc != SQLITE_OK) return fail(rc, "schema version");
    int version = text ? std::atoi(text->c_str()) : 0;
    if (version > kSchemaVersion) {
        Setup s;
        s.result = SetupResult::Failed;
        s.reason = "written by a newer version (layout " + std::to_string(version) + ", this build reads " +
                   std::to_string(kSchemaVersion) + ")";
        return s;
    }
    const std::string create =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version=" +
        std::to_string(kSchemaVersion) + ";";
    if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return fail(rc, "create table");
    return {};
}

void MoveCompanion(const std::filesystem::path& file, const std::filesystem::path& aside, const char* suffix) {
    std::filesystem::path from = file.string() + suffix;
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return;
    // Beside the moved database under the matching name, so opening the
    // aside copy with SQLite still sees its journal.
    std::filesystem::rename(from, aside.string() + suffix, ec);
    if (ec) Log::Error("prefs: could not move " + from.string() + " aside: " + ec.message());
}

}  // namespace

void PrefsDatabase::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
void PrefsDatabase::DbDeleter::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

PrefsDatabase::Lock::~Lock() {
    if (fd >= 0) ::close(fd);
}

bool PrefsDatabase::TakeLock() {
    const std::string path = file_.string() + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("prefs: cannot use " + file_.string() + ": making its lock file " + path + ": " +
                   CauseOfErrno(errno, file_.parent_path()));
        return false;
    }
    lock_.fd = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        const std::string who = n > 0 ? "process " + std::string(holder, static_cast<size_t>(n)) : "another process";
        if (err == EWOULDBLOCK)
            Log::Error("prefs: cannot use " + file_.string() + ": another copy of the game (" + who +
                       ") has it open; one game per save folder");
        else
            Log::Error("prefs: cannot use " + file_.string() + ": locking " + path + ": " + std::strerror(err));
        return false;
    }
    // The holder's id, for the message a second copy logs; the lock itself is
    // the flock, so a stale id left by a killed process misleads nobody.
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("prefs: cannot write the holder's id into " + path + ": " + std::strerror(errno));
    return true;
}

bool PrefsDatabase::InUseElsewhere(const std::filesystem::path& file) {
    const std::string path = file.string() + ".lock";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::filesystem::path& file) {
    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase());
    self->file_ = file;
    if (!self->TakeLock()) return nullptr;
    // The second pass only runs after a damaged file was moved aside.
    for (int pass = 0; pass < 2; ++pass) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) {
            Log::Error("prefs: cannot open " + file.string() + ": " +
                       (raw ? CauseOf(raw, rc, file.parent_path()) : sqlite3_errstr(rc)));
            return nullptr;
        }
        // A second copy's read-only view may hold a read lock briefly.
        sqlite3_busy_timeout(raw, 2000);
        Setup setup = Prepare(raw, file.parent_path());
        if (setup.result == SetupResult::Failed || (setup.result == SetupResult::Corrupt && pass == 1)) {
            Log::Error("prefs: cannot use " + file.string() + ": " + setup.reason);
            return nullptr;
        }
        if (setup.result == SetupResult::Corrupt) {
            db.reset();
            auto aside = MoveAside(file, "corrupt");
            if (!aside) {
                Log::Error("prefs: " + file.string() + " is damaged (" + setup.reason +
                           ") and could not be moved aside; leaving it untouched");
                return nullptr;
            }
            MoveCompanion(file, *aside, "-wal");
            MoveCompanion(file, *aside, "-shm");
            Log::Error("prefs: " + file.string() + " is damaged (" + setup.reason + "); moved it to " +
                       aside->string() + " and started a new one");
            continue;
        }
        self->db_ = std::move(db);
        break;
    }

    auto prepare = [&](const char* sql, Stmt& out) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(self->db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            Log::Error("prefs: cannot use " + file.string() + ": " + sqlite3_errmsg(self->db_.get()));
            return false;
        }
        out.reset(s);
        return true;
    };
    if (!prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", self->put_) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", self->remove_) ||
        !prepare("SELECT key, value FROM prefs", self->all_))
        return nullptr;
    return self;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::OpenReadOnly(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    // A WAL database opened read-only needs its -shm; where that cannot be
    // made, the immutable form reads the main file as it stands.
    for (const bool immutable : {false, true}) {
        const std::string uri = "file:" + file.string() + (immutable ? "?immutable=1" : "");
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) continue;
        std::optional<std::string> version;
        if (QueryText(raw, "PRAGMA user_version", version) != SQLITE_OK) continue;
        if (version && std::atoi(version->c_str()) > kSchemaVersion)
            return nullptr;  // a newer layout: not ours to read
        std::unique_ptr<PrefsDatabase> self(new PrefsDatabase());
        self->file_ = file;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) continue;
        self->all_.reset(st);
        self->db_ = std::move(db);
        return self;
    }
    return nullptr;
}

// Members go in reverse order of declaration, so the three statements are finalized before the
// connection closes.
PrefsDatabase::~PrefsDatabase() = default;

bool PrefsDatabase::Finish(sqlite3_stmt* s, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(s);
    bool ok = rc == SQLITE_DONE;
    // The message is read before reset, which may replace it.
    if (!ok)
        Log::Error("prefs: cannot " + std::string(what) + " key '" + std::string(key) + "' in " + file_.string() +
                   ": " + sqlite3_errmsg(db_.get()));
    // Without the reset the next bind on this statement would fail as misuse; clearing drops the
    // pointers into the caller's buffers, which may be gone after return.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool PrefsDatabase::ForEach(const std::function<void(std::string_view, std::string_view)>& visit) {
    sqlite3_stmt* s = all_.get();
    sqlite3_reset(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // Blob access works for both column types and does not stop at a NUL.
        const void* k = sqlite3_column_blob(s, 0);
        int klen = sqlite3_column_bytes(s, 0);
        std::string key(k ? static_cast<const char*>(k) : "", static_cast<std::size_t>(klen));
        const void* v = sqlite3_column_blob(s, 1);
        int vlen = sqlite3_column_bytes(s, 1);
        // The value view points into SQLite's own row memory and dies at the next step, so visit
        // must copy what it keeps. An empty blob comes back as a null pointer, shown as "" with
        // length 0.
        visit(key, std::string_view(v ? static_cast<const char*>(v) : "", static_cast<std::size_t>(vlen)));
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        Log::Error("prefs: cannot read " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
        return false;
    }
    return true;
}

bool PrefsDatabase::Put(std::string_view key, std::string_view value, ValueKind kind) {
    sqlite3_stmt* s = put_.get();
    if (!s) return false;  // opened for reading only
    // SQLITE_STATIC: the views outlive the step, which finishes before return.
    // A null data pointer would bind SQL NULL; an empty value is "" instead.
    sqlite3_bind_text(s, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    const char* data = value.data() ? value.data() : "";
    if (kind == ValueKind::Text)
        sqlite3_bind_text(s, 2, data, static_cast<int>(value.size()), SQLITE_STATIC);
    else
        sqlite3_bind_blob(s, 2, data, static_cast<int>(value.size()), SQLITE_STATIC);
    return Finish(s, "write", key);
}

// Deleting a key that is not there changes no row and still returns true.
bool PrefsDatabase::Remove(std::string_view key) {
    sqlite3_stmt* s = remove_.get();
    if (!s) return false;  // opened for reading only
    sqlite3_bind_text(s, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    return Finish(s, "delete", key);
}

bool PrefsDatabase::Exec(const char* sql, std::string_view what) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("prefs: cannot " + std::string(what) + " in " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
    return false;
}

// IMMEDIATE takes the write lock now, waiting up to the 2000 ms set in Open, so another writer is
// met here and not at the first Put. SQLite refuses a BEGIN inside an open transaction, so these
// do not nest.
bool PrefsDatabase::Begin() { return Exec("BEGIN IMMEDIATE", "begin a transaction"); }

bool PrefsDatabase::Commit() { return Exec("COMMIT", "commit a transaction"); }

void PrefsDatabase::Rollback() {
    // SQLite rolls back by itself after some errors, and autocommit is then on again; a ROLLBACK
    // at that point, or after a finished commit, would only log a needless error.
    if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK", "roll a transaction back");
}

}  // namespace cordon::prefs
