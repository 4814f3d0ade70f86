#pragma once
// AnimatorSystem: the animation service of a world. It keeps the controller
// assets (loaded by name from <data>/animators/<name>.json, or registered in
// code) and steps the animators in the Animate phase, in scene order.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"

namespace cordon {

class Animator;

class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World& world);

    // Where controller files are looked up: $CORDON_DATA_DIR/animators, or
    // data/animators below the working directory.
    void SetDirectory(std::filesystem::path dir) { dir_ = std::move(dir); }
    const std::filesystem::path& Directory() const { return dir_; }
    void Register(std::shared_ptr<const AnimatorController> controller);
    // Loads on first use; logs an error naming the file and field, and returns
    // nullptr, when it is missing or broken (and does not try again).
    std::shared_ptr<const AnimatorController> Find(std::string_view name);

    void Animate(World& world, float dt) override;

    void Add(Animator& a);
    void Remove(Animator& a);

private:
    World& world_;
    std::filesystem::path dir_;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    // Scene order. Handles, because a silently destroyed object (a loader
    // backing out) never calls OnDestroy; empty ones are dropped when seen.
    std::vector<Handle<Animator>> animators_;
};

}  // namespace cordon
