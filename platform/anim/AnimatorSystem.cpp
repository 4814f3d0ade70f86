/*
 * Caches animator controllers by name and advances the enabled animators on each Animate call.
 * Controllers arrive through Register or are read from disk by Find, both into one map, so a
 * registered controller takes the place of a file of the same name. Add keeps the animator list
 * sorted, and Animate relies on that for its stepping order.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>
#include <cstdlib>

#include "platform/anim/Animator.h"
#include "platform/core/DataName.h"
#include "platform/core/Log.h"

namespace cordon {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    const char* data = std::getenv("CORDON_DATA_DIR");
    // An unset or empty variable falls back to "data".
    dir_ = std::filesystem::path(data && *data ? data : "data") / "animators";
}

void AnimatorSystem::Register(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    // Replaces an earlier entry of this name, even a failure remembered by Find.
    controllers_[controller->name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorSystem::Find(std::string_view name) {
    auto it = controllers_.find(std::string(name));
    if (it != controllers_.end()) return it->second;
    std::string error;
    std::shared_ptr<const AnimatorController> c;
    if (!IsPlainDataName(name))
        error = "'" + std::string(name) + "' is not an animator controller name (a plain file name under " +
                dir_.string() + ")";
    else
        c = AnimatorController::LoadFile(dir_ / (std::string(name) + ".json"), &error);
    if (!c) Log::Error(error);
    // A failure is remembered as nullptr so a missing file is reported once.
    controllers_.emplace(std::string(name), c);
    return c;
}

void AnimatorSystem::Animate(World&, float dt) {
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
    // Handlers run from events may add animators; walk a copy.
    const auto snapshot = animators_;
    for (const auto& h : snapshot) {
        Animator* a = h.Get();
        // A handler run earlier in this pass may have destroyed or disabled this animator.
        if (!a || !a->isActiveAndEnabled()) continue;
        world_.SafeCall(*a, "animation step", [a, dt] { a->Advance(dt); });
    }
}

void AnimatorSystem::Add(Animator& a) {
    // Equal orders go in behind: adding 5 to 3, 5, 8 gives 3, 5, 5, 8.
    auto pos = std::upper_bound(animators_.begin(), animators_.end(), a.SceneOrder(),
                                [](uint64_t order, const Handle<Animator>& h) { return h && order < h->SceneOrder(); });
    animators_.insert(pos, Handle<Animator>(&a));
}

void AnimatorSystem::Remove(Animator& a) {
    std::erase_if(animators_, [&a](const Handle<Animator>& h) { return h.Get() == &a; });
}

}  // namespace cordon
