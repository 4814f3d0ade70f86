/*
 * Runs tweens as shared records that a handle configures and the system steps. Animate passes each
 * live record to Step, which uses up the delay, lets Begin capture the start values once, counts
 * finished loops and has Apply write the transform. Finish marks the record dead and then runs its
 * callback. Ended or killed records stay in the list until the next Animate erases them, so code
 * that walks the list must check `alive`.
 */
#include "platform/tween/TweenSystem.h"

#include <cmath>
#include <exception>

#include "platform/core/Log.h"

namespace cordon {

namespace detail {

enum class TweenKind { Move, Rotate, Scale, Punch };

// One tween's whole state, owned jointly by the system's list and the handles. For a Punch, `to`
// is the offset added to the scale at full swing, not an end value.
struct TweenData {
    TweenKind kind = TweenKind::Move;
    Handle<GameObject> target;
    Vector3 to{0, 0, 0}, from{0, 0, 0};
    Quaternion fromRotation = math::Identity();
    float duration = 0;  // as given: seconds, or a speed when speedBased
    float playTime = 0;  // seconds per loop, fixed at start
    float delayLeft = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    // Negative repeats without end; 0 plays once, like 1.
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    RotateMode mode = RotateMode::Fast;
    int vibrato = 10;
    float elasticity = 1;
    bool speedBased = false;
    bool unscaled = false;
    // Set by Begin. From then on SetDelay and SetSpeedBased are ignored, because the delay is
    // spent and playTime is fixed.
    bool started = false;
    bool alive = true;
    std::function<void()> onComplete;
};

}  // namespace detail

using detail::TweenData;
using detail::TweenKind;

namespace {

constexpr float kPi = 3.14159265358979f;

Vector3 Blend(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Captures the start values and fixes playTime. It must run before the first Apply, which blends
// from these values.
void Begin(TweenData& d, GameObject& obj) {
    Transform& t = obj.transform();
    switch (d.kind) {
        case TweenKind::Move: d.from = t.position(); break;
        case TweenKind::Rotate:
            d.from = t.eulerAngles();
            d.fromRotation = t.rotation();
            break;
        case TweenKind::Scale:
        case TweenKind::Punch: d.from = t.localScale(); break;
    }
    d.playTime = d.duration;
    // With speedBased, `duration` is a speed: 10 units at 5 per second give a playTime of 2. A
    // speed or distance of 0 gives 0, which Step plays as a jump to the end. A Punch has no
    // distance to measure and keeps its duration in seconds.
    if (d.speedBased && d.kind != TweenKind::Punch) {
        float distance = 0;
        if (d.kind == TweenKind::Rotate)
            distance = d.mode == RotateMode::FastBeyond360 ? math::Magnitude(d.to - d.from)
                                                           : math::Angle(d.fromRotation, math::Euler(d.to));
        else
            distance = math::Magnitude(d.to - d.from);
        d.playTime = d.duration > 0 ? distance / d.duration : 0;
    }
    d.started = true;
}

// Sets the target at `t` (0..1) of the current loop.
void Apply(TweenData& d, GameObject& obj, float t) {
    // The parity of loopsDone picks the direction, so a Yoyo of two loops ends back at its start
    // value.
    const bool backwards = d.loopType == LoopType::Yoyo && d.loopsDone % 2 == 1;
    const float p = backwards ? 1 - t : t;
    Transform& tr = obj.transform();
    if (d.kind == TweenKind::Punch) {
        // A decaying swing that is 0 at both ends, so the scale comes back exactly.
        const int swings = d.vibrato > 0 ? d.vibrato : 1;
        // Each swing is half a sine wave, and the odd ones go back past the start, scaled by
        // elasticity. With vibrato 10, p = 0.05 gives 0.95 of the punch and p = 0.15 gives -0.85
        // times elasticity. The ease is not used for a Punch.
        float o = std::sin(kPi * static_cast<float>(swings) * p) * (1 - p);
        if (o < 0) o *= d.elasticity;
        tr.SetLocalScale(p >= 1 ? d.from : d.from + d.to * o);
        return;
    }
    const float e = Evaluate(d.ease, p);
    switch (d.kind) {
        case TweenKind::Move: tr.SetPosition(Blend(d.from, d.to, e)); break;
        case TweenKind::Scale: tr.SetLocalScale(Blend(d.from, d.to, e)); break;
        case TweenKind::Rotate:
            if (d.mode == RotateMode::FastBeyond360)
                tr.SetRotation(math::Euler(Blend(d.from, d.to, e)));
            else
                tr.SetRotation(math::Slerp(d.fromRotation, math::Euler(d.to), e));
            break;
        case TweenKind::Punch: break;
    }
}

// Null both when the handle no longer resolves and when the object is marked destroyed, so callers
// need one test.
GameObject* LiveTarget(const TweenData& d) {
    GameObject* obj = d.target.Get();
    return obj && !obj->IsDestroyed() ? obj : nullptr;
}

// `alive` is cleared before the callback, so a Kill made from inside it returns at once instead of
// completing twice. Moving the function out keeps it valid while it runs, even if it sets a new
// OnComplete. Exceptions are logged here so that the other tweens still get their step.
void Finish(TweenData& d, GameObject& obj) {
    d.alive = false;
    if (!d.onComplete) return;
    auto fn = std::move(d.onComplete);
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("exception in tween OnComplete for '" + obj.Path() + "': " + e.what());
    } catch (...) {
        Log::Error("exception in tween OnComplete for '" + obj.Path() + "': a value that is not a std::exception");
    }
}

// Advances one tween by dt seconds, which may cover the end of the delay and several loops.
void Step(TweenData& d, float dt) {
    GameObject* obj = LiveTarget(d);
    if (!obj) {
        d.alive = false;
        return;
    }
    if (d.delayLeft > 0) {
        if (dt < d.delayLeft) {
            d.delayLeft -= dt;
            return;
        }
        // Only the rest of the frame counts as play: a delay of 0.125 and a dt of 0.5 leave 0.375.
        dt -= d.delayLeft;
        d.delayLeft = 0;
    }
    if (!d.started) Begin(d, *obj);
    d.elapsed += dt;
    // A long frame can finish several loops. With playTime 0.25 and elapsed 0.625, two loops are
    // counted and 0.125 remains, so Apply gets 0.5.
    while (d.elapsed >= d.playTime) {
        const bool last = d.loops >= 0 && d.loopsDone + 1 >= std::max(1, d.loops);
        // A playTime of 0 would never reduce `elapsed`, so this branch leaves the loop after one
        // pass. A finite count also uses one frame per loop here: three zero-length loops end in
        // the third frame.
        if (last || d.playTime <= 0) {
            // Apply comes before the count goes up, because Yoyo's direction must be that of the
            // loop now ending.
            Apply(d, *obj, 1);
            ++d.loopsDone;
            if (last) {
                Finish(d, *obj);
                return;
            }
            d.elapsed = 0;  // an endless zero-length tween: once per frame
            return;
        }
        d.elapsed -= d.playTime;
        ++d.loopsDone;
    }
    Apply(d, *obj, d.elapsed / d.playTime);
}

}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetDelay(float s) {
    // The setters do nothing on an empty handle, so a chain needs no check.
    if (d_ && !d_->started) d_->delayLeft = s > 0 ? s : 0;
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (d_) d_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (d_) d_->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    if (d_ && !d_->started) d_->speedBased = speedBased;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (d_) {
        // Can change during play, since Step reads the count and type afresh each time.
        d_->loops = loops < 0 ? -1 : loops;
        d_->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (d_) d_->unscaled = unscaledTime;
    return *this;
}
// A plain kill leaves the target where it is and drops the callback. A completing kill skips the
// remaining loops and jumps to the end of the current one, which for a backward Yoyo loop is the
// start value. Without a live target it acts as a plain kill.
void TweenHandle::Kill(bool complete) {
    if (!d_ || !d_->alive) return;
    GameObject* obj = LiveTarget(*d_);
    if (!complete || !obj) {
        d_->alive = false;
        return;
    }
    // A tween still in its delay has no start values yet, and Apply would blend from the defaults.
    if (!d_->started) Begin(*d_, *obj);
    Apply(*d_, *obj, 1);
    Finish(*d_, *obj);
}
// Tests the target too, as `alive` stays true after the object is destroyed until the next Step
// notices.
bool TweenHandle::IsActive() const { return d_ && d_->alive && LiveTarget(*d_); }
float TweenHandle::Elapsed() const { return d_ ? d_->elapsed : 0; }

// ---------------------------------------------------------------- system

TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::Add(std::shared_ptr<TweenData> d) {
    tweens_.push_back(d);
    return TweenHandle(std::move(d));
}

static std::shared_ptr<TweenData> Make(TweenKind kind, Transform& target, const Vector3& to, float duration) {
    auto d = std::make_shared<TweenData>();
    d->kind = kind;
    d->target = &target.gameObject();
    d->to = to;
    // Negative and NaN durations become 0, so the tween jumps to its end in its first step after
    // the delay.
    d->duration = duration > 0 ? duration : 0;
    return d;
}

TweenHandle TweenSystem::Move(Transform& target, const Vector3& to, float duration) {
    return Add(Make(TweenKind::Move, target, to, duration));
}
TweenHandle TweenSystem::Rotate(Transform& target, const Vector3& eulerTo, float duration, RotateMode mode) {
    auto d = Make(TweenKind::Rotate, target, eulerTo, duration);
    d->mode = mode;
    return Add(std::move(d));
}
TweenHandle TweenSystem::Scale(Transform& target, const Vector3& to, float duration) {
    return Add(Make(TweenKind::Scale, target, to, duration));
}
TweenHandle TweenSystem::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato,
                                    float elasticity) {
    auto d = Make(TweenKind::Punch, target, punch, duration);
    d->vibrato = vibrato;
    d->elasticity = math::Clamp01(elasticity);
    return Add(std::move(d));
}

int TweenSystem::Kill(const GameObject& target, bool complete) {
    int n = 0;
    // A completing kill runs callbacks that may add tweens, and growing tweens_ would invalidate
    // the iteration. The copy also leaves those new tweens alive.
    const auto snapshot = tweens_;
    for (const auto& d : snapshot)
        if (d->alive && d->target.Get() == &target) {
            TweenHandle(d).Kill(complete);
            ++n;
        }
    return n;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const auto& d : tweens_)
        if (d->alive && LiveTarget(*d)) ++n;
    return n;
}

void TweenSystem::Animate(World& world, float dt) {
    const float unscaled = world.time().unscaledDeltaTime();
    // Tweens made by a callback wait for the next frame.
    const auto snapshot = tweens_;
    // `alive` is read just before each step, since an earlier callback in this pass may have
    // killed a later tween.
    for (const auto& d : snapshot)
        if (d->alive) Step(*d, d->unscaled ? unscaled : dt);
    // Erasing waits until the pass is over. Handles keep their own reference, so they can still be
    // queried afterwards.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenData>& d) { return !d->alive; });
}

// ---------------------------------------------------------------- helpers

static TweenSystem& SystemOf(Transform& t) { return t.gameObject().world().System<TweenSystem>(); }

TweenHandle TweenMove(Transform& target, const Vector3& to, float duration) {
    return SystemOf(target).Move(target, to, duration);
}
TweenHandle TweenRotate(Transform& target, const Vector3& eulerTo, float duration, RotateMode mode) {
    return SystemOf(target).Rotate(target, eulerTo, duration, mode);
}
TweenHandle TweenScale(Transform& target, const Vector3& to, float duration) {
    return SystemOf(target).Scale(target, to, duration);
}
TweenHandle TweenPunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return SystemOf(target).PunchScale(target, punch, duration, vibrato, elasticity);
}
int KillTweens(Transform& target, bool complete) {
    // The system may be absent here, in which case there is nothing to kill and the count is 0.
    auto* sys = target.gameObject().world().FindSystem<TweenSystem>();
    return sys ? sys->Kill(target.gameObject(), complete) : 0;
}

}  // namespace cordon
