/*
 * Keeps the bookkeeping for meters that fall under contact and recover without it. Contact lists
 * hold handles to the touching objects, MeterRatesFor turns durations into points per second,
 * LowerMeter and RaiseMeter step a value by one frame, and ShowMeter displays it. The helpers hold
 * no state between calls: lists and values belong to the caller. Turning a bar from the camera and
 * delayed destruction stand apart from the meters.
 */
#include "game/v1/gameplay/V1Support.h"

#include <algorithm>

#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRigs.h"
#include "platform/text/Culture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game::v1 {

// A linear search keeps entries unique, which is why RemoveObject can stop at its first match.
void AddOnce(std::vector<Handle<GameObject>>& list, GameObject& obj) {
    for (const auto& h : list)
        if (h.Get() == &obj) return;
    list.emplace_back(&obj);
}

bool RemoveObject(std::vector<Handle<GameObject>>& list, const GameObject& obj) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void RemoveDestroyed(std::vector<Handle<GameObject>>& list) {
    std::erase_if(list, [](const Handle<GameObject>& h) { return h.Get() == nullptr; });
}

// With no tank instance the water list is kept, and only its destroyed entries go.
void PruneContacts(std::vector<Handle<GameObject>>& water, std::vector<Handle<GameObject>>& gas) {
    if (const rcvTomaItemsControls* tank = rcvTomaItemsControls::Instance();
        tank && !tank->waterContactControlObjectActive_bool)
        water.clear();
    RemoveDestroyed(water);
    RemoveDestroyed(gas);
}

// The durations are divisors and must be above zero. A duration of 4 seconds gives 100 / 4 = 25
// points per second.
MeterRates MeterRatesFor(const VehicleMovementControl* vmc, float waterDuration, float waterIncreaseDuration,
                         float gasDuration, float gasIncreaseDuration) {
    if (vmc && vmc->bZptDriveActive) return {100 / gasDuration, 100 / gasIncreaseDuration};
    return {100 / waterDuration, 100 / waterIncreaseDuration};
}

float LowerMeter(World& world, float value, float rate) {
    return std::max(0.0f, value - rate * world.time().deltaTime());
}

float RaiseMeter(World& world, float value, float rate) {
    // Tested before the step, so a meter that has reached 0 cannot recover. Otherwise 90 at 25
    // points per second over 0.5 s gives 102.5, cut to 100.
    if (value <= 0 || value >= 100) return value;
    return std::min(100.0f, value + rate * world.time().deltaTime());
}

void ShowMeter(World& world, ui::Image* fill, ui::Text* text, float value) {
    if (fill) fill->SetFillAmount(value / 100);
    if (text) text->text = PercentText(world, value);
}

void FaceAwayFromViewer(Transform& bar, const VehicleMovementControl* vmc) {
    if (!vmc) return;
    const Transform* viewer = nullptr;
    // If the officer drives but mainCam is empty, the free-look rig serves as the viewer instead.
    if (vmc->bVehicleControlActive && vmc->mainCam.Get())
        viewer = &vmc->mainCam.Get()->transform();
    else if (FreeLookCamera* rig = vmc->characterCam.Get())
        viewer = &rig->transform();
    if (!viewer) return;
    Vector3 dir = bar.position() - viewer->position();
    // Dropping the height difference keeps the bar vertical when the camera looks down on it.
    dir.y = 0;
    // A camera straight above the bar gives no heading; keep the last one.
    if (math::Dot(dir, dir) < 1e-10f) return;
    bar.SetRotation(math::LookRotation(dir, math::Up()));
}

std::string PercentText(World& world, float value) {
    const auto culture = text::Culture::FromName(CultureNameOf(world.System<Application>().systemLanguage()));
    return "%" + culture.Format(value, "N2");
}

// Each call adds its own component with its own pending call; an earlier schedule on the same
// object is neither looked up nor replaced.
void V1DelayedDestroy::Schedule(GameObject& obj, float seconds) {
    V1DelayedDestroy* d = obj.AddComponent<V1DelayedDestroy>();
    GameObject* target = &obj;
    d->Invoke("destroy", seconds, [target, d] { d->world().Destroy(target); });
}

}  // namespace cordon::game::v1
