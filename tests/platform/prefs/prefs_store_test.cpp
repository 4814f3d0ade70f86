/*
 * Runs the preference stores against real files in a temporary folder. A typical test writes
 * through one store, closes it, may alter the files directly with RawDb or WriteAll, then opens a
 * store again and checks both the values and the log. Two orders matter: a store is released
 * before its file is edited, and a LogCapture exists before the open whose messages it has to
 * catch. The tests at the end work without the fixture and cover the default folder and the
 * spelling of numbered keys.
 */
#include "platform/prefs/PreferencesStore.h"

#include "game/mission/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace cordon {
namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened gives an empty
// string, not a failure.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content, so the file may end up shorter than before. The stream closes on
// return, so a store opened next sees the new bytes.
void WriteAll(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Direct access to a store's file, standing in for someone editing it by hand.
class RawDb {
public:
    // ASSERT_* cannot be used in a constructor, so a failed open is only recorded. sqlite3_open
    // normally yields a handle even then, which the destructor closes.
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    // Returns the column's bytes as stored, without going through the store's decryption. The
    // explicit length keeps embedded NUL bytes. A missing row gives an empty string, so a caller
    // who needs the row to exist must check the size as well.
    std::string Value(std::string_view key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW)
            out.assign(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
        // sqlite3_close refuses to close a connection that still has an unfinalized statement, so
        // this has to come before the destructor runs.
        sqlite3_finalize(s);
        return out;
    }
    // Only changes a row that exists. The check for exactly one changed row catches a misspelt
    // key, which would otherwise leave the file untouched and the test proving nothing.
    void SetValue(std::string_view key, std::string_view value) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "UPDATE prefs SET value = ?2 WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db_), 1) << key;
        sqlite3_finalize(s);
    }

private:
    sqlite3* db_ = nullptr;
};

// googletest builds a new fixture object for each test, so tests share no files. Within one test
// Config() names the same folder each time, so a second Open() finds what the first one stored.
class PrefsStoreTest : public ::testing::Test {
protected:
    PrefsConfig Config() const { return PrefsConfig{.folder = dir_.Path()}; }
    // ASSERT_* needs a function returning void, so a failed open is recorded here and the null
    // pointer is still handed to the caller.
    std::unique_ptr<PreferencesStore> Open() {
        auto store = PreferencesStore::Open(Config());
        EXPECT_TRUE(store);
        return store;
    }
    fs::path DbFile() const { return dir_.Path() / "prefs.db"; }
    // Matches the fragment anywhere in the file name. Directory order is unspecified, so callers
    // should rely on the count, not on positions.
    std::vector<fs::path> Named(std::string_view fragment) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_.Path()))
            if (e.path().filename().string().find(fragment) != std::string::npos) out.push_back(e.path());
        return out;
    }

    test::TempDir dir_;
};

// The inner block closes the first store, so the reads after it come from the file and not from
// memory held by the writer.
TEST_F(PrefsStoreTest, ValuesRoundTripAndSurviveReopen) {
    {
        auto store = Open();
        EXPECT_TRUE(store->SetInt(keys::kMoney, 1250));
        EXPECT_TRUE(store->SetInt("negative", -7));
        EXPECT_TRUE(store->SetFloat(keys::kSoundLevelSettings, 0.75f));
        // The quotes and the semicolon would break a statement glued together from strings, and
        // the non-ASCII letter has to come back byte for byte.
        EXPECT_TRUE(store->SetString(keys::kUserName, "Zoë \"PLAYER\" ' ; DROP TABLE prefs; --"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetInt("gone", 3));
        EXPECT_TRUE(store->DeleteKey("gone"));
        EXPECT_TRUE(store->SetInt(keys::kMoney, 1300));  // overwrite
        EXPECT_EQ(store->GetInt(keys::kMoney), 1300);
        EXPECT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt(keys::kMoney), 1300);
    EXPECT_EQ(store->GetInt("negative"), -7);
    EXPECT_EQ(store->GetFloat(keys::kSoundLevelSettings), 0.75f);
    EXPECT_EQ(store->GetString(keys::kUserName), "Zoë \"PLAYER\" ' ; DROP TABLE prefs; --");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("gone", 9), 9);
    // Deleting a key that was never stored counts as success, so callers need no HasKey check
    // first.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    // Values are not readable in the file.
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Value(keys::kMoney).find("1300"), std::string::npos);
    // Guards the check above: a missing row reads as an empty string, which does not contain
    // "1300" either.
    EXPECT_GT(raw.Value(keys::kMoney).size(), 4u);
}

// Values are text: reading one as another type parses that text, and text
// that does not parse gives the caller's default.
TEST_F(PrefsStoreTest, UnparsableTextReadsAsTheCallersDefault) {
    auto store = Open();
    store->SetString(keys::kMoney, "lots");
    store->SetString(keys::kSelectedLevel, "2.5");
    store->SetString(keys::kDailyRewardWaiting, "");
    store->SetString(keys::kSoundLevelSettings, "0,5");
    EXPECT_EQ(store->GetInt(keys::kMoney, keys::kMoneyDefault), 0);
    // "2.5" is not cut down to 2. The expected default is 1, so the two outcomes can be told
    // apart.
    EXPECT_EQ(store->GetInt(keys::kSelectedLevel, keys::kSelectedLevelDefault), 1);
    EXPECT_EQ(store->GetInt(keys::kDailyRewardWaiting, keys::kDailyRewardWaitingDefault), -1);
    EXPECT_EQ(store->GetFloat(keys::kSoundLevelSettings, 0.25f), 0.25f);
    EXPECT_EQ(store->GetInt("absent", keys::kDailyRewardWaitingDefault), -1);

    store->SetInt(keys::kMoney, 40);
    store->SetFloat("f", 2.5f);
    EXPECT_EQ(store->GetString(keys::kMoney), "40");
    EXPECT_EQ(store->GetString("f"), "2.5");
    EXPECT_EQ(store->GetFloat(keys::kMoney), 40.0f);
    // The float was stored as "2.5", which is no whole number, so the default -3 comes back. The
    // int 40 above reads as 40.0f because "40" is valid text for both types.
    EXPECT_EQ(store->GetInt("f", -3), -3);
}

TEST_F(PrefsStoreTest, AlteredValueReadsAsAbsentAndIsNamed) {
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // RawDb opens it.
    Open()->SetInt(keys::kMoney, 500);
    {
        RawDb raw(DbFile());
        std::string sealed = raw.Value(keys::kMoney);
        // Flips one bit in the middle and keeps the length, so the damage can only be noticed from
        // the content.
        sealed[sealed.size() / 2] ^= 0x01;
        raw.SetValue(keys::kMoney, sealed);
    }
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetInt(keys::kMoney, 7), 7);
    EXPECT_FALSE(store->HasKey(keys::kMoney));
    // One message, although the key has been asked for twice by now, through GetInt and HasKey.
    ASSERT_EQ(log.Count("'money'"), 1u);
    EXPECT_TRUE(log.Contains(DbFile().string()));
    // Writing the key again replaces the damaged row.
    EXPECT_TRUE(store->SetInt(keys::kMoney, 8));
    // Close first, then clear the log: the last open must read the new row from the file, and an
    // empty log shows that it no longer counts as damaged.
    store.reset();
    log.Clear();
    EXPECT_EQ(Open()->GetInt(keys::kMoney), 8);
    EXPECT_TRUE(log.Lines().empty());
}

// Both rows keep values the store itself sealed; only their places are swapped. Were a value not
// tied to its key, money would read 999999 here instead of falling back to 0.
TEST_F(PrefsStoreTest, ValueMovedToAnotherKeyFailsToDecrypt) {
    {
        auto store = Open();
        store->SetInt(keys::kMoney, 5);
        store->SetInt(keys::kPlayerToken, 999999);
    }
    {
        RawDb raw(DbFile());
        std::string money = raw.Value(keys::kMoney);
        std::string tokens = raw.Value(keys::kPlayerToken);
        raw.SetValue(keys::kMoney, tokens);
        raw.SetValue(keys::kPlayerToken, money);
    }
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetInt(keys::kMoney), 0);
    EXPECT_EQ(store->GetInt(keys::kPlayerToken), 0);
    EXPECT_TRUE(log.Contains("'money'"));
    EXPECT_TRUE(log.Contains("'PlayerToken'"));
    // Deleting a key whose row is damaged removes the row, so it is not reported again.
    EXPECT_TRUE(store->DeleteKey(keys::kMoney));
    store.reset();
    log.Clear();
    // Nothing is read from this store, yet PlayerToken is reported: damaged rows are found while
    // opening.
    Open();
    EXPECT_FALSE(log.Contains("'money'"));
    EXPECT_TRUE(log.Contains("'PlayerToken'"));
}

// Covers two kinds of damage: a file that was never a database, and a real one with overwritten
// pages. Either way the store must open empty and usable, with the old bytes kept under another
// name.
TEST_F(PrefsStoreTest, DamagedDatabaseIsMovedAsideNotDeleted) {
    struct Case {
        const char* name;
        bool realDatabase;
    };
    for (Case c : {Case{"garbage", false}, Case{"damaged pages", true}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        PrefsConfig config{.folder = dir.Path()};
        const fs::path file = dir.Path() / "prefs.db";
        if (c.realDatabase) {
            auto store = PreferencesStore::Open(config);
            // 200 values of 100 characters make the file larger than three blocks of 4096 bytes,
            // which the overwrite below relies on.
            for (int i = 0; i < 200; ++i) store->SetString(keys::WithNumber("k", i), std::string(100, 'x'));
            store.reset();  // the last close checkpoints the WAL into the file
            std::string bytes = ReadAll(file);
            ASSERT_GT(bytes.size(), 3 * 4096u);
            // Overwrites bytes 4196 to 12287. The first 4096 bytes stay intact, including SQLite's
            // file header, so the file still looks like a database and the damage lies deeper.
            for (size_t i = 4096 + 100; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
            WriteAll(file, bytes);
        } else {
            WriteAll(file, std::string(5000, 'z'));
        }
        // Taken before the open, which moves the file, so that the copy set aside can be compared
        // byte for byte.
        const std::string damaged = ReadAll(file);

        LogCapture log;
        auto store = PreferencesStore::Open(config);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("k5"));
        EXPECT_TRUE(store->SetInt(keys::kMoney, 3));

        std::vector<fs::path> aside;
        // Counts only the main database file. Companion files ending in -wal or -shm may have been
        // moved along with it and would spoil the count of one.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
                e.path().filename().string().find("-wal") == std::string::npos &&
                e.path().filename().string().find("-shm") == std::string::npos)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), damaged);
        ASSERT_EQ(log.Count("is damaged"), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(aside[0].string()));
        store.reset();
        EXPECT_EQ(PreferencesStore::Open(config)->GetInt(keys::kMoney), 3);
    }
}

TEST_F(PrefsStoreTest, KeyFileIsMadeOnceWithOwnerOnlyAccess) {
    Open()->SetInt(keys::kMoney, 10);
    const fs::path keyFile = dir_.Path() / "prefs.key";
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    const std::string key = ReadAll(keyFile);
    // The second open has to reuse the key file. A newly made key could not decrypt the stored 10.
    EXPECT_EQ(Open()->GetInt(keys::kMoney), 10);
    EXPECT_EQ(ReadAll(keyFile), key);
}

// A key file of 5 bytes instead of 32 is replaced by a new key. The store opens, but the value
// sealed with the old key is lost to it and reads as the default.
TEST_F(PrefsStoreTest, BadKeyFileIsMovedAsideAndOldValuesReadAsAbsent) {
    Open()->SetInt(keys::kMoney, 10);
    const fs::path keyFile = dir_.Path() / "prefs.key";
    WriteAll(keyFile, "short");

    LogCapture log;
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(keys::kMoney), 0);
    auto aside = Named("prefs.key.bad-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), "short");
    EXPECT_EQ(ReadAll(keyFile).size(), 32u);
    EXPECT_TRUE(log.Contains(keyFile.string()));
    EXPECT_TRUE(log.Contains(aside[0].string()));
    EXPECT_TRUE(log.Contains("'money'"));
}

TEST_F(PrefsStoreTest, KeyFromSettingReplacesTheKeyFile) {
    const std::string hexA(64, 'a');
    PrefsConfig config = Config();
    config.keyHex = hexA;
    PreferencesStore::Open(config)->SetInt(keys::kMoney, 77);
    EXPECT_FALSE(fs::exists(dir_.Path() / "prefs.key"));
    EXPECT_EQ(PreferencesStore::Open(config)->GetInt(keys::kMoney), 77);

    // A well-formed but different key: the store still opens, and only the values sealed with the
    // first key read as absent.
    config.keyHex = std::string(64, 'b');
    {
        LogCapture log;
        EXPECT_EQ(PreferencesStore::Open(config)->GetInt(keys::kMoney), 0);
        EXPECT_TRUE(log.Contains("'money'"));
    }
    // A malformed key makes the open fail instead of falling back to a key file. 64 hex digits are
    // wanted: 63 is one short, 66 is two over, and 62 plus "zz" has the right length but not the
    // right digits.
    for (std::string bad : {std::string(63, 'a'), std::string(66, 'a'), std::string(62, 'a') + "zz", std::string()}) {
        config.keyHex = bad;
        LogCapture log;
        EXPECT_FALSE(PreferencesStore::Open(config)) << bad;
        EXPECT_TRUE(log.Contains("PrefsConfig.keyHex"));
        if (!bad.empty()) { EXPECT_FALSE(log.Contains(bad)) << "the key must not be logged"; }
    }
}

TEST_F(PrefsStoreTest, PlainStoreKeepsReadableTextBesideTheEncryptedOne) {
    auto secret = Open();
    auto plain = PlainPreferencesStore::Open(Config());
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->File(), secret->File());
    const std::string stamp = "638500000000000000";
    EXPECT_TRUE(plain->SetString(keys::kDailyRewardsActionKeyDefault, stamp));
    EXPECT_TRUE(plain->SetInt("n", 4));
    EXPECT_FALSE(secret->HasKey(keys::kDailyRewardsActionKeyDefault));
    plain.reset();
    {
        RawDb raw(dir_.Path() / "prefs-plain.db");
        EXPECT_EQ(raw.Value(keys::kDailyRewardsActionKeyDefault), stamp);
        // The plain file carries no seal, so an edited value is accepted as text. Reading it gives
        // 12 below only because the text does not parse as a number.
        raw.SetValue("n", "not a number");
    }
    plain = PlainPreferencesStore::Open(Config());
    EXPECT_EQ(plain->GetString(keys::kDailyRewardsActionKeyDefault), stamp);
    EXPECT_EQ(plain->GetInt("n", 12), 12);
    EXPECT_TRUE(plain->DeleteKey(keys::kDailyRewardsActionKeyDefault));
    EXPECT_FALSE(plain->HasKey(keys::kDailyRewardsActionKeyDefault));
}

TEST_F(PrefsStoreTest, UnusableFolderFailsWithItsName) {
    // A regular file stands where a parent folder is needed, so the folder below it cannot be
    // created, whatever rights the test runs with.
    const fs::path blocker = dir_.Path() / "file";
    WriteAll(blocker, "x");
    LogCapture log;
    EXPECT_FALSE(PreferencesStore::Open({.folder = blocker / "sub"}));
    EXPECT_TRUE(log.Contains((blocker / "sub").string()));
}

// The order is CORDON_DATA_HOME as it stands, then XDG_DATA_HOME plus "cordon", then a path below
// HOME. A relative XDG_DATA_HOME is skipped: with "relative" and "/home/u" the result is
// /home/u/.local/share/cordon.
TEST(PrefsFiles, DefaultDataFolderFollowsTheEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/own", "/xdg", "/home/u", "/own"},
        {"", "/xdg", "/home/u", "/xdg/cordon"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/cordon"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/cordon"},
        {nullptr, nullptr, nullptr, ""},
    };
    const char* names[] = {"CORDON_DATA_HOME", "XDG_DATA_HOME", "HOME"};
    // Copies are kept because a later setenv may invalidate the pointer from getenv. An empty
    // optional records that the variable was not set, so it can be unset again at the end.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const auto& c : cases) {
        const char* values[] = {c.own, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(prefs::DefaultDataFolder(), fs::path(c.expected)) << c.expected;
    }
    for (int i = 0; i < 3; ++i) saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

// These strings are the names under which progress is stored, so a changed spelling would make
// saved values read as absent. ButtonTime puts its number in the middle, not at the end.
TEST(PrefsKeys, NumberedKeys) {
    EXPECT_EQ(keys::LevelCompleted(3), "LevelCompleted_3");
    EXPECT_EQ(keys::LevelPurchased(10), "LevelPurchased_10");
    EXPECT_EQ(keys::LevelPointDeducted(0), "levelPointDeducted_0");
    EXPECT_EQ(keys::ButtonTime(2), "Button2_Time");
}

}  // namespace
}  // namespace cordon
