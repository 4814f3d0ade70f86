// Saves that cannot be opened for writing: the game starts on what it can
// read of them and tells the player once, on screen and in their language,
// that this session's progress is not kept.
#include <gtest/gtest.h>

#include <fcntl.h>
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
}

}  // namespace
}  // namespace cordon
