#pragma once
// Wall clocks in ticks (DateTime.h). Code that stores or compares instants
// takes a Clock so tests can set and jump the time; the engine hands out a
// SystemClock.

#include <cstdint>

#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

namespace cordon::text {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t UtcNowTicks() const = 0;
    // The wall-clock time of the device's time zone, as ticks of that zone's
    // calendar (so it jumps with daylight saving changes).
    virtual std::int64_t LocalNowTicks() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t UtcNowTicks() const override;
    // From the system time zone (TZ, /etc/localtime) via localtime_r.
    std::int64_t LocalNowTicks() const override;
};

// A clock that moves only when told. Local time is UTC plus a fixed offset,
// which a test changes to model a time-zone or daylight-saving jump.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t utcTicks = kUnixEpochTicks, TimeSpan localOffset = {})
        : utcTicks_(utcTicks), localOffset_(localOffset) {}

    std::int64_t UtcNowTicks() const override { return utcTicks_; }
    std::int64_t LocalNowTicks() const override { return utcTicks_ + localOffset_.Ticks(); }

    void Set(std::int64_t utcTicks) { utcTicks_ = utcTicks; }
    // Negative moves back. Rounded to the nearest tick.
    void Advance(double seconds);
    void AdvanceTicks(std::int64_t ticks) { utcTicks_ += ticks; }
    void SetLocalOffset(TimeSpan offset) { localOffset_ = offset; }
    TimeSpan LocalOffset() const { return localOffset_; }

private:
    std::int64_t utcTicks_;
    TimeSpan localOffset_;
};

}  // namespace cordon::text
