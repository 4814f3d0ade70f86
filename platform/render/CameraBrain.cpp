/*
 * Rigs join the system's list when enabled and brains when they wake. After each LateUpdate the
 * system drops dead handles, steps the enabled rigs, picks one live rig and copies its pose and
 * lens to the enabled brains.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace cordon {

void CameraBrain::Awake() { world().System<CameraRigSystem>().AddBrain(*this); }

void CameraRigSystem::AddRig(CameraRig& r) {
    // A rig comes here on every enable, so without this check one switched off and on would be
    // stepped twice a frame.
    for (const auto& h : rigs_)
        if (h.Get() == &r) return;
    rigs_.emplace_back(&r);
}

CameraRig* CameraRigSystem::LiveRig() const {
    CameraRig* best = nullptr;
    for (const auto& h : rigs_) {
        CameraRig* r = h.Get();
        if (!r || !r->isActiveAndEnabled()) continue;
        // Priority 10 with serial 7 beats priority 10 with serial 4 but loses to priority 11 with
        // serial 1.
        if (!best || r->Priority > best->Priority ||
            (r->Priority == best->Priority && r->ActivationSerial() > best->ActivationSerial()))
            best = r;
    }
    return best;
}

void CameraRigSystem::AfterLateUpdate(World& world) {
    std::erase_if(rigs_, [](const Handle<CameraRig>& h) { return !h; });
    std::erase_if(brains_, [](const Handle<CameraBrain>& h) { return !h; });
    const float dt = world.time().deltaTime();
    for (const auto& h : rigs_)
        if (CameraRig* r = h.Get(); r && r->isActiveAndEnabled())
            world.SafeCall(*r, "rig update", [r, dt] { r->UpdateRig(dt); });
    CameraRig* live = LiveRig();
    for (const auto& h : brains_) {
        CameraBrain* b = h.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        // Set before the null check, so that ActiveVirtualCamera() turns null when no rig is live.
        b->active_.Reset(live);
        if (!live) continue;
        b->transform().SetPositionAndRotation(live->transform().position(), live->transform().rotation());
        if (Camera* cam = b->GetComponent<Camera>()) cam->fieldOfView = live->fieldOfView;
    }
}

}  // namespace cordon
