#pragma once
// CameraBrain and its system. After LateUpdate (WorldSystem::AfterLateUpdate)
// the system moves every rig's axes by the scaled frame time, then each
// enabled brain on an active object takes the live rig's pose: the rig with
// the highest Priority among the enabled rigs on active objects, the most
// recently enabled on a tie. A Camera on the brain's object gets the rig's
// field of view. With no live rig the camera stays where it is.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/CameraRigs.h"

namespace cordon {

class CameraBrain : public Component {
    CORDON_COMPONENT(CameraBrain)
public:
    void Awake() override;
    CameraRig* ActiveVirtualCamera() const { return active_.Get(); }

private:
    friend class CameraRigSystem;
    Handle<CameraRig> active_;
};

class CameraRigSystem : public WorldSystem {
public:
    explicit CameraRigSystem(World& world) : world_(world) {}

    // Reads a named input axis for rigs whose axes name one; unset, names are ignored.
    std::function<float(std::string_view)> inputAxis;

    CameraRig* LiveRig() const;
    uint64_t NextActivation() { return ++activation_; }
    void AddBrain(CameraBrain& b) { brains_.emplace_back(&b); }
    void AddRig(CameraRig& r);

    void AfterLateUpdate(World& world) override;

private:
    World& world_;
    uint64_t activation_ = 0;
    std::vector<Handle<CameraBrain>> brains_;
    std::vector<Handle<CameraRig>> rigs_;
};

}  // namespace cordon
