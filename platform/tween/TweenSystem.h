#pragma once
// Tweens of a transform's position, rotation and scale.
//
//   TweenMove(icon->transform(), target, 0.6f).SetDelay(i * 0.05f).SetEase(Ease::OutCubic)
//       .OnComplete([this] { Land(); });
//
// TweenSystem steps every tween once per frame in the Animate phase (after
// Update, routines and delayed calls; before LateUpdate), by the scaled frame
// time unless SetUpdate(true) asks for unscaled time. A tween made before that
// phase moves in the same frame; one made later (in LateUpdate, or in an
// OnComplete) first moves in the next frame. The start value is read when the
// tween starts, after its delay; time left over from a delay or a loop is
// carried into what follows.
//
// A tween dies without calling back when its target object is destroyed
// (or marked for destruction). Kill by handle or by target; completing kills
// jump to the end value and call OnComplete.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"

namespace cordon {

enum class LoopType { Restart, Yoyo };
// Fast: the shortest turn to the target rotation. FastBeyond360: the Euler
// values are blended as numbers, so (0, 0, -360) makes one whole turn.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
struct TweenData;
}

// Keeps naming a tween after it ended (IsActive() then reads false).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenData> d) : d_(std::move(d)) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> fn);
    // The duration given becomes a speed: units (or degrees, or scale units)
    // per second over the distance measured when the tween starts.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    // loops: 1 plays once, -1 forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(bool unscaledTime);

    void Kill(bool complete = false);
    bool IsActive() const;
    // Seconds played in the current loop, after the delay.
    float Elapsed() const;

private:
    std::shared_ptr<detail::TweenData> d_;
};

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World&) {}
    ~TweenSystem() override;

    TweenHandle Move(Transform& target, const Vector3& to, float duration);
    TweenHandle Rotate(Transform& target, const Vector3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle Scale(Transform& target, const Vector3& to, float duration);
    // Shakes the scale out by `punch` and back to where it started; `vibrato`
    // is the number of swings, `elasticity` (0..1) how far a swing goes back
    // past the start.
    TweenHandle PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                           float elasticity = 1);

    // Kills every tween of that object; returns how many.
    int Kill(const GameObject& target, bool complete = false);
    size_t ActiveCount() const;

    void Animate(World& world, float dt) override;

private:
    TweenHandle Add(std::shared_ptr<detail::TweenData> d);
    std::vector<std::shared_ptr<detail::TweenData>> tweens_;
};

// The same through the target's world.
TweenHandle TweenMove(Transform& target, const Vector3& to, float duration);
TweenHandle TweenRotate(Transform& target, const Vector3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle TweenScale(Transform& target, const Vector3& to, float duration);
TweenHandle TweenPunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
int KillTweens(Transform& target, bool complete = false);

}  // namespace cordon
