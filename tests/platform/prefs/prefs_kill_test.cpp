#include "platform/prefs/PreferencesStore.h"

#include "game/mission/PrefsKeys.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cordon {
namespace {

// Forks a child that opens the store and runs `writes`, reporting through
// the pipe's write end fds[1]; the parent keeps the read end fds[0]. The
// child's pid, or -1.
pid_t ForkWriter(const PrefsConfig& config, int fds[2], const std::function<void(PreferencesStore&)>& writes) {
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        auto store = PreferencesStore::Open(config);
        if (!store) ::_exit(2);
        writes(*store);
        ::_exit(0);
    }
    ::close(fds[1]);
    return child;
}

// A process killed in the middle of a burst of writes loses none of the
// writes that had returned before the kill.
TEST(PrefsKill, EveryReturnedWriteSurvivesSigkill) {
    test::TempDir dir;
    const PrefsConfig config{.folder = dir.Path()};
    int fds[2];
    const pid_t child = ForkWriter(config, fds, [&](PreferencesStore& store) {
        // Bounded so an orphaned child cannot run for ever.
        for (int i = 0; i < 200000; ++i) {
            if (!store.SetInt(game::keys::WithNumber("burst_", i), i) || !store.SetInt("counter", i)) ::_exit(3);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    });
    ASSERT_GE(child, 0);

    std::vector<int> reported;
    auto readOne = [&] {
        int i = 0;
        size_t got = 0;
        while (got < sizeof i) {
            ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&i) + got, sizeof i - got);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        reported.push_back(i);
        return true;
    };
    while (reported.size() < 40 && readOne()) {}
    ASSERT_EQ(reported.size(), 40u) << "the writer stopped early";
    ::kill(child, SIGKILL);
    // Reports already in the pipe were written before the kill, too.
    while (readOne()) {}
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer finished before the kill";

    auto store = PreferencesStore::Open(config);
    ASSERT_TRUE(store);
    for (int i : reported) EXPECT_EQ(store->GetInt(game::keys::WithNumber("burst_", i), -1), i);
    // The write after the last report may have landed too, but nothing older is missing.
    EXPECT_GE(store->GetInt("counter", -1), reported.back());
    EXPECT_LE(store->GetInt("counter", -1), reported.back() + 1);
}

// A process killed between the writes of one commit leaves the file as it
// was before the commit: a step is never stored without its cooldown.
TEST(PrefsKill, AKillInsideOneCommitKeepsNoneOfItsWrites) {
    test::TempDir dir;
    const PrefsConfig config{.folder = dir.Path()};
    {
        auto store = PreferencesStore::Open(config);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Atomically([&] {
            store->SetInt("DailyReward_Step", 1);
            store->SetInt("DailyReward_Waiting", -1);
        }));
    }
    int fds[2];
    const pid_t child = ForkWriter(config, fds, [&](PreferencesStore& store) {
        store.Atomically([&] {
            store.SetInt("DailyReward_Step", 2);
            store.SetInt("DailyReward_Waiting", 2);
            const char ready = 1;
            if (::write(fds[1], &ready, 1) != 1) ::_exit(4);
            ::pause();  // killed here, before the cooldown's end is written
            store.SetString("DailyReward_WaitTime", "639040752000000000");
        });
    });
    ASSERT_GE(child, 0);
    char ready = 0;
    ASSERT_EQ(::read(fds[0], &ready, 1), 1);
    ::kill(child, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = PreferencesStore::Open(config);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("DailyReward_Step", -9), 1);
    EXPECT_EQ(store->GetInt("DailyReward_Waiting", -9), -1);
    EXPECT_FALSE(store->HasKey("DailyReward_WaitTime"));
    // The store is usable at once; a nested commit joins the outer one.
    EXPECT_TRUE(store->Atomically([&] {
        store->SetInt("DailyReward_Step", 2);
        EXPECT_TRUE(store->Atomically([&] { store->SetInt("DailyReward_Waiting", 2); }));
    }));
    EXPECT_EQ(store->GetInt("DailyReward_Waiting", -9), 2);
}

}  // namespace
}  // namespace cordon
