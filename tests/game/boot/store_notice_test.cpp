// Saves that cannot be opened for writing: the game starts on what it can
// read of them and tells the player once, on screen and in their language,
// that this session's progress is not kept.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/l10n/Localization.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon {
namespace {

namespace fs = std::filesystem;

// Makes a folder's permission bits bind this thread even when it runs as
// root (as CI does): the override capability is dropped from the effective
// set while this lives and raised again after.
class PermissionBitsBind {
public:
    PermissionBitsBind() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionBitsBind() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

class StoreNoticeTest : public test::SceneFixture {
protected:
    // Progress saved by an earlier run, in a folder that is then made read-only.
    void SetUp() override {
        {
            auto store = PreferencesStore::Open({.folder = saves_.Path()});
            ASSERT_TRUE(store);
            store->SetInt("money", 750);
            store->SetString("SelectedLanguageCode", "tr");
        }
        for (const auto& e : fs::directory_iterator(saves_.Path())) ::chmod(e.path().c_str(), 0444);
        ::chmod(saves_.Path().c_str(), 0555);
        bits_.emplace();
        ASSERT_NE(::faccessat(AT_FDCWD, saves_.Path().c_str(), W_OK, AT_EACCESS), 0) << "the folder is still writable";
        world().System<PrefsService>().UseFolder(saves_.Path());
    }
    void TearDown() override {
        bits_.reset();
        ::chmod(saves_.Path().c_str(), 0755);
    }
    bool NoticeShown() { return world().Find("StoreNotice/Panel/Message") != nullptr; }

    test::TempDir saves_;
    std::optional<PermissionBitsBind> bits_;
};

TEST_F(StoreNoticeTest, ReadOnlySavesAreShownAndTheFirstSceneSaysSoOnceInTheSavedLanguage) {
    const auto before = fs::last_write_time(saves_.Path() / "prefs.db");
    ASSERT_TRUE(LoadSceneByName("Splash"));
    StepSeconds(0.5f);
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(world().System<SceneManager>().ActiveSceneName(), "Splash");
    auto& l10n = world().System<l10n::Localization>();
    ASSERT_NE(l10n.SelectedLocale(), nullptr);
    EXPECT_EQ(l10n.SelectedLocale()->code, "tr");  // the saved choice, read from the read-only saves
    const std::string shown = Get<ui::Text>("StoreNotice/Panel/Message")->text;
    EXPECT_EQ(shown, l10n.GetString("Common", "SavingUnavailable"));
    EXPECT_NE(shown.find("Kayıt"), std::string::npos) << shown;
    EXPECT_EQ(prefs().GetInt("money"), 750);

    // It outlasts the splash's hand-over to the menu, then goes.
    StepSeconds(3);
    EXPECT_EQ(world().System<SceneManager>().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(NoticeShown());
    StepSeconds(6);
    EXPECT_FALSE(NoticeShown());

    // Said once: later scenes and later writes bring it back no more.
    prefs().SetInt("money", 900);
    ASSERT_TRUE(LoadSceneByName("Garage"));
    StepSeconds(1);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(fs::last_write_time(saves_.Path() / "prefs.db"), before);
    EXPECT_TRUE(log().Contains("cannot be opened for writing"));
    // The step and its cause, not damage.
    EXPECT_TRUE(log().Contains("the folder " + saves_.Path().string() + " cannot be written"));
    EXPECT_FALSE(log().Contains("integrity check"));
}

// Two copies of the game on one save folder: the second runs on a scratch
// copy and says so, and the first one's later writes are what stays.
// This fixture's world is the second copy.
class OneGamePerStoreTest : public test::SceneFixture {};

TEST_F(OneGamePerStoreTest, ASecondCopyRunsOnScratchSaysSoAndOverwritesNothing) {
    test::TempDir saves;
    {
        auto store = PreferencesStore::Open({.folder = saves.Path()});
        ASSERT_TRUE(store);
        store->SetInt("money", 100);
    }
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        // The first copy: holds the saves, then buys something once told.
        // It ends by itself if the test fails before telling it.
        ::close(toParent[0]);
        ::close(toChild[1]);
        ::alarm(20);
        auto store = PreferencesStore::Open({.folder = saves.Path()});
        char c = store ? 1 : 0;
        if (::write(toParent[1], &c, 1) != 1 || !store || ::read(toChild[0], &c, 1) != 1) ::_exit(2);
        ::_exit(store->SetInt("money", store->GetInt("money") - 60) ? 0 : 3);
    }
    ASSERT_GT(first, 0);
    ::close(toParent[1]);
    ::close(toChild[0]);
    char ready = 0;
    ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
    ASSERT_EQ(ready, 1);

    {
        World& w = world();
        w.System<PrefsService>().UseFolder(saves.Path());
        ASSERT_TRUE(LoadSceneByName("Splash"));
        StepSeconds(0.5f);
        EXPECT_TRUE(w.System<PrefsService>().UsingScratch());
        EXPECT_EQ(Prefs(w).GetInt("money"), 100);  // shown from the saves
        GameObject* message = w.Find("StoreNotice/Panel/Message");
        ASSERT_NE(message, nullptr) << "nothing on screen";
        EXPECT_EQ(message->GetComponent<ui::Text>()->text,
                  w.System<l10n::Localization>().GetString("Common", "SavingInUse"));
        EXPECT_TRUE(log().Contains("another copy of the game (process " + std::to_string(first) + ")"));

        // Both play on: the first buys, the second earns.
        const char go = 1;
        ASSERT_EQ(::write(toChild[1], &go, 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, 0), first);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(Prefs(w).SetInt("money", Prefs(w).GetInt("money") + 250));
        w.System<PrefsService>().Close();
    }
    auto store = PreferencesStore::Open({.folder = saves.Path()});
    ASSERT_TRUE(store) << "the first copy's lock outlived it";
    EXPECT_EQ(store->GetInt("money"), 40);
    for (int fd : {toParent[0], toChild[1]}) ::close(fd);
}

}  // namespace
}  // namespace cordon
