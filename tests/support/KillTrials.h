#pragma once
// Kills a copy of the test process at random moments of one act and checks
// what it left on disk, as a player's machine meets a crash or a power cut.
//
// Each trial forks the test process (the child inherits the scene as it
// stands), lets the child run `act` and SIGKILLs it at a moment drawn evenly
// over the act's own duration, measured by a first run that is not killed
// and shortened by every run that ends before its kill (sleeping and waking
// make the kill land a little later, so some acts end);
// `check` then reads the saves the child left and puts them back for the
// next trial. The caller closes its own store before each fork (`close`), so
// that the child opens and writes the store as the one game on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cordon::test {

struct KillTrialCounts {
    int killed = 0;    // the child died by the kill
    int finished = 0;  // the act ended before the kill came
};

// Runs trials until `kills` of them were killed (at most four times as
// many: an act that keeps finishing first fails the caller's count check).
inline KillTrialCounts KillAtRandomMoments(int kills, const std::function<void()>& close,
                                           const std::function<void()>& act, const std::function<void(int)>& check) {
    KillTrialCounts counts;
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(20270104);
    std::chrono::microseconds window{0};
    // Trial 0 is the measuring run: it is never killed.
    for (int trial = 0; trial <= 4 * kills && counts.killed < kills; ++trial) {
        close();
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return counts;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            const char go = 1;
            if (::write(fds[1], &go, 1) != 1) ::_exit(4);
            act();
            ::_exit(0);
        }
        ::close(fds[1]);
        if (child < 0) {
            ::close(fds[0]);
            ADD_FAILURE() << "fork failed";
            return counts;
        }
        char go = 0;
        const bool started = ::read(fds[0], &go, 1) == 1;
        ::close(fds[0]);
        const auto start = Clock::now();
        if (started && trial > 0) {
            std::uniform_int_distribution<long> at(0, static_cast<long>(window.count()));
            std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (trial == 0) {
            window = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unkilled act did not finish";
        } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++counts.killed;
        } else {
            ++counts.finished;
            // The act ended before the kill: the measuring run was slower
            // than the act runs now (a cold first run, a loaded machine), so
            // later kills are drawn over this shorter run.
            window = std::min(window, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
        }
        check(trial);
        if (::testing::Test::HasFailure()) return counts;
    }
    return counts;
}

}  // namespace cordon::test
