// When the user's saves cannot be opened for writing: nothing of theirs is
// replaced or changed, the game shows what it can read, and its scratch copy
// goes away with it.
#include "platform/prefs/PreferencesStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsService.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace cordon {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class PrefsFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = PreferencesStore::Open({.folder = dir.Path()});
        ASSERT_TRUE(store);
        store->SetInt("money", 10);
        key = ReadAll(KeyFile());
        ASSERT_EQ(key.size(), 32u);
    }
    fs::path KeyFile() const { return dir.Path() / "prefs.key"; }
    fs::path KeptKey() const { return dir.Path() / "key.keep"; }
    // The key's path turns into something that cannot be read as a file.
    void BlockKey() {
        fs::rename(KeyFile(), KeptKey());
        fs::create_directory(KeyFile());
    }
    void UnblockKey() {
        fs::remove(KeyFile());
        fs::rename(KeptKey(), KeyFile());
    }
    // One game session on the test folder: runs `play` on its store, returns
    // the folder the store lived in.
    template <class F>
    fs::path Session(F&& play) {
        World world;
        auto& prefs = world.System<PrefsService>();
        prefs.UseFolder(dir.Path());
        PreferencesStore& store = prefs.Store();
        EXPECT_TRUE(prefs.UsingScratch());
        play(store);
        return store.File().parent_path();
    }

    test::TempDir dir;
    std::string key;
};

// Stands in for a read that fails at the moment: the key's path cannot be
// read as a file (EISDIR), or cannot be opened (EACCES, not as root).
TEST_F(PrefsFallbackTest, AKeyFileThatCannotBeReadIsRefusedAndNeverReplaced) {
    BlockKey();
    {
        LogCapture log;
        EXPECT_EQ(PreferencesStore::Open({.folder = dir.Path()}), nullptr);
        EXPECT_TRUE(log.Contains(KeyFile().string() + " cannot be read"));
        EXPECT_TRUE(fs::is_directory(KeyFile()));
        // The lock beside the store is the one made when SetUp wrote it.
        EXPECT_EQ(Listing(dir.Path()),
                  (std::vector<std::string>{"key.keep", "prefs.db", "prefs.db.lock", "prefs.key"}));
    }
    UnblockKey();

    if (geteuid() != 0) {
        ::chmod(KeyFile().c_str(), 0);
        EXPECT_EQ(PreferencesStore::Open({.folder = dir.Path()}), nullptr);
        ::chmod(KeyFile().c_str(), 0600);
        EXPECT_EQ(ReadAll(KeyFile()), key);
    }
    auto store = PreferencesStore::Open({.folder = dir.Path()});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("money"), 10);  // every save still opens
}

TEST_F(PrefsFallbackTest, UnreadableKeyRunsTheGameOnAScratchStoreThatTouchesNothingAndIsRemoved) {
    BlockKey();
    const auto before = Listing(dir.Path());
    LogCapture log;
    const fs::path scratch = Session([&](PreferencesStore& store) {
        EXPECT_NE(store.File().parent_path(), dir.Path());
        EXPECT_TRUE(store.SetInt("money", 99));
    });
    EXPECT_EQ(log.Count("cannot be opened for writing"), 1u);
    EXPECT_TRUE(log.Contains(scratch.string()));
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(Listing(dir.Path()), before);
}

// Another copy of the game holds the write lock: the saved progress is still
// shown, this session's changes stay out of it.
TEST_F(PrefsFallbackTest, AStoreThatCannotBeWrittenIsShownFromAReadOnlyView) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    const fs::path scratch = Session([&](PreferencesStore& store) {
        EXPECT_EQ(store.GetInt("money"), 10);
        store.SetInt("money", 99);
        EXPECT_EQ(store.GetInt("money"), 99);
    });
    EXPECT_TRUE(log.Contains("shows the 1 saved values it could read"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(scratch));
    auto store = PreferencesStore::Open({.folder = dir.Path()});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("money"), 10);
}

// Saves on a disk that filled up while the game was closed: the open says it
// is the disk, not damage, moves nothing aside, and the game shows them from
// a read-only view; they open again once there is room.
TEST(PrefsFullDisk, AnOpenOnAFullDiskNamesTheDiskAndKeepsTheFile) {
    test::FullDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small disk";
    {
        auto store = PreferencesStore::Open({.folder = disk.Folder()});
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("money", 10));
    }
    disk.Fill();
    LogCapture log;
    World world;
    auto& prefs = world.System<PrefsService>();
    prefs.UseFolder(disk.Folder());
    EXPECT_EQ(prefs.Store().GetInt("money"), 10);
    EXPECT_TRUE(prefs.UsingScratch());
    EXPECT_EQ(prefs.TakeNotice(), PrefsService::Notice::ScratchUnavailable);
    EXPECT_TRUE(log.Contains("opening the file and its journal: the disk")) << "the step and cause are not named";
    EXPECT_FALSE(log.Contains("integrity check"));
    EXPECT_FALSE(log.Contains("damaged"));
    prefs.Close();
    for (const auto& e : fs::directory_iterator(disk.Folder()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    fs::remove(disk.Folder().parent_path() / "filler");
    auto store = PreferencesStore::Open({.folder = disk.Folder()});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("money"), 10);
}

}  // namespace
}  // namespace cordon
