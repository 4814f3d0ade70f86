// Cost of the preferences store against bare SQLite.
//
// SetIntVsRawSqlite times, in one run, a committed SetInt through the
// encrypted store and a bare INSERT OR REPLACE on a second file with the same
// journal and sync settings (WAL, synchronous=FULL). The "ratio" counter is
// store time over bare time; the store should stay within 1.2x, its extra
// work (formatting, sealing, cache update) being small beside the commit.
// The folder is $CORDON_BENCH_DIR or the system temporary folder: put it on
// the disk you care about, since the fsync dominates.

#include "platform/prefs/PreferencesStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("CORDON_BENCH_DIR");
        std::string tmpl = (base && *base ? fs::path(base) : fs::temp_directory_path()) / "cordon-prefs-bench-XXXXXX";
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

class RawSqlite {
public:
    explicit RawSqlite(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return;
        sqlite3_exec(
            db_,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;",
            nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &put_, nullptr);
    }
    ~RawSqlite() {
        sqlite3_finalize(put_);
        sqlite3_close(db_);
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;
    bool Ok() const { return put_ != nullptr; }
    bool Put(const char* key, const std::string& value) {
        sqlite3_bind_text(put_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        bool ok = sqlite3_step(put_) == SQLITE_DONE;
        sqlite3_reset(put_);
        return ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

void SetIntVsRawSqlite(benchmark::State& state) {
    BenchDir dir;
    auto store = cordon::PreferencesStore::Open({.folder = dir.Path()});
    RawSqlite raw(dir.Path() / "raw.db");
    if (dir.Path().empty() || !store || !raw.Ok()) {
        state.SkipWithError("cannot open the stores");
        return;
    }
    Clock::duration storeTime{}, rawTime{};
    int i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = store->SetInt("money", i);
        auto t1 = Clock::now();
        bool b = raw.Put("money", std::to_string(i));
        auto t2 = Clock::now();
        if (!a || !b) {
            state.SkipWithError("write failed");
            break;
        }
        storeTime += t1 - t0;
        rawTime += t2 - t1;
        ++i;
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0) return;
    const double storeUs = std::chrono::duration<double, std::micro>(storeTime).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["store_us"] = storeUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0 ? storeUs / rawUs : 0;
}
BENCHMARK(SetIntVsRawSqlite)->UseRealTime()->MinTime(2.0);

void GetIntFromCache(benchmark::State& state) {
    BenchDir dir;
    auto store = cordon::PreferencesStore::Open({.folder = dir.Path()});
    if (dir.Path().empty() || !store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // A cache about the size the game fills.
    for (int k = 0; k < 60; ++k) store->SetInt("LevelCompleted_" + std::to_string(k), 1);
    store->SetInt("money", 123456);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("money"));
}
BENCHMARK(GetIntFromCache);

}  // namespace

BENCHMARK_MAIN();
