#pragma once
// The world's clock: real time by default; tests install a FakeClock.
//   auto& clock = world.System<ClockService>();  clock.Now().UtcNowTicks();

#include <memory>

#include "platform/core/World.h"
#include "platform/text/Clock.h"

namespace cordon {

class ClockService : public WorldSystem {
public:
    explicit ClockService(World&) : clock_(std::make_unique<text::SystemClock>()) {}

    const text::Clock& Now() const { return *clock_; }
    std::int64_t UtcNowTicks() const { return clock_->UtcNowTicks(); }
    std::int64_t LocalNowTicks() const { return clock_->LocalNowTicks(); }

    // Replaces the clock; returns the fake for the test to drive.
    text::FakeClock& UseFakeClock(std::int64_t utcTicks = text::kUnixEpochTicks) {
        auto fake = std::make_unique<text::FakeClock>(utcTicks);
        text::FakeClock& ref = *fake;
        clock_ = std::move(fake);
        return ref;
    }
    void SetClock(std::unique_ptr<text::Clock> clock) { clock_ = std::move(clock); }

private:
    std::unique_ptr<text::Clock> clock_;
};

}  // namespace cordon
