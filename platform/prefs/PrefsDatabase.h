#pragma once
// The SQLite file under a preferences store: one table of key -> bytes.
//
// Durability: WAL journal with synchronous=FULL, and every write is its own
// transaction, so a write has reached the disk (WAL fsynced) when Put returns.
// That survives a killed process and a power cut alike; NORMAL would survive
// only the former, and preference writes are rare enough that the fsync is
// affordable.
//
// A file that SQLite reports as not a database, or that fails the quick
// integrity check on open, is renamed aside (with its -wal and -shm) and a new
// one is started. Other failures (locked, no permission, a full disk) leave
// the file alone, and the log names the step and the cause.
//
// One writer per file: Open takes an exclusive lock on "<file>.lock" (held
// until the database is closed, released by the system when the process
// dies) and refuses a file whose lock another process holds, naming that
// process. Every process caches the values it opened, so two writers would
// silently put back each other's old values.
//
// One connection, one thread. Not thread-safe.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cordon::prefs {

class PrefsDatabase {
public:
    enum class ValueKind { Text, Blob };

    // Creates the file when missing. Null (after a Log::Error naming the file)
    // when it cannot be opened or replaced.
    static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& file);
    // Reading only, for a folder the game cannot write: nothing is created,
    // repaired or moved. Null (quietly) when there is no usable file; Put and
    // Remove then fail.
    static std::unique_ptr<PrefsDatabase> OpenReadOnly(const std::filesystem::path& file);
    // True when another process has `file` open for writing now.
    static bool InUseElsewhere(const std::filesystem::path& file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Calls visit for every row. False (logged) if reading failed part-way.
    bool ForEach(const std::function<void(std::string_view key, std::string_view value)>& visit);
    // Insert or replace, committed before returning. False (logged) on failure.
    bool Put(std::string_view key, std::string_view value, ValueKind kind);
    bool Remove(std::string_view key);
    // A transaction: the Puts and Removes between Begin and Commit reach the
    // file all together or (Rollback, or a process that dies first) not at all.
    bool Begin();
    bool Commit();
    void Rollback();

    const std::filesystem::path& File() const { return file_; }

private:
    struct StmtDeleter {
        void operator()(sqlite3_stmt* s) const;
    };
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;
    struct DbDeleter {
        void operator()(sqlite3* db) const;
    };
    using Db = std::unique_ptr<sqlite3, DbDeleter>;

    PrefsDatabase() = default;
    bool Exec(const char* sql, std::string_view what);
    // Steps a bound write, logs a failure naming the key, and readies s for reuse.
    bool Finish(sqlite3_stmt* s, std::string_view what, std::string_view key);

    // Declared before db_ so that the lock outlives the connection.
    struct Lock {
        int fd = -1;
        Lock() = default;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();
    };
    // False (logged, naming the file and the holder) when another process
    // holds the lock or the lock file cannot be made.
    bool TakeLock();

    std::filesystem::path file_;
    Lock lock_;
    Db db_;
    Stmt put_;
    Stmt remove_;
    Stmt all_;
};

}  // namespace cordon::prefs
