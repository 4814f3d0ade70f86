/*
 * Sets up a level scene in two phases. Awake spawns the map and vehicle and places the navigation
 * data; Start then reads what those spawns created, such as the sound manager singleton and the
 * object looked up by name. After that only the HUD anchor does work every frame. Moving a spawn
 * from Awake to Start would let the readers run before their sources exist.
 */
#include "game/v1/gameplay/V1LevelScene.h"

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Camera.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void levelInstantiateManager::Describe(FieldVisitor& v) {
    v.Field("map", map);
    v.Field("panzer", panzer);
    v.Field("toma", toma);
    v.Field("akrep", akrep);
}

void levelInstantiateManager::Awake() {
    world().Instantiate(map, Vector3{0, 0, 0}, math::Identity());
    // The key is shared with the current garage, which stores its own
    // carousel positions; a position this list does not have gets the
    // default vehicle rather than a level the player cannot play.
    const int selected = Prefs(world()).GetInt(keys::kVehicleSelectionPointer);
    // The initial values double as the default case, so template and position must be changed
    // together. A stored 2 gives akrep at x -319.0, while 0 or 7 keeps panzer at x -319.8.
    const TemplateRef* vehicle = &panzer;
    Vector3 at{-319.8f, 2.09f, -39.07f};
    switch (selected) {
        case 1:
            vehicle = &toma;
            at = {-320.0f, 2.04f, -43.77f};
            break;
        case 2:
            vehicle = &akrep;
            at = {-319.0f, 1.75f, -48.45f};
            break;
        default: break;
    }
    // All three vehicles share the 90 degree yaw; only the template and the position depend on the
    // choice.
    world().Instantiate(*vehicle, at, math::Euler(0, 90, 0));
}

void InformationTextManager::Describe(FieldVisitor& v) {
    v.Field("Information3RCV_Text", Information3RCV_Text);
    v.Field("Information3ZPT_Text", Information3ZPT_Text);
    v.Field("Information4RCV_Text", Information4RCV_Text);
    v.Field("Information4ZPT_Text", Information4ZPT_Text);
}

void InformationTextManager::Start() {
    const ShortlandSoundsControlManager* sh = ShortlandSoundsControlManager::Instance();
    // Read once, so a later change of the flag does not switch the texts. With no Shortland
    // manager in the scene this is false and the RCV pair is shown.
    const bool gas = sh && sh->ShortlandDriving_bool;
    SetShown(Information3ZPT_Text, gas);
    SetShown(Information4ZPT_Text, gas);
    SetShown(Information3RCV_Text, !gas);
    SetShown(Information4RCV_Text, !gas);
}

void NavMeshLoader::Describe(FieldVisitor& v) { v.Field("navMeshData", navMeshData); }

void NavMeshLoader::Awake() {
    NavMeshSurface* surface = navMeshData.Get();
    if (!surface) return;
    if (!surface->navMeshData()) {
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() +
                   "': navMeshData: the surface has no data (is it created after this loader?)");
        return;
    }
    // The pose is taken once, here; moving this object later does not move the placed data. The
    // returned instance is the key OnDestroy needs to remove it.
    instance = world().System<NavSystem>().AddNavMeshData(surface->navMeshData(), transform().position(),
                                                          transform().rotation());
}

void NavMeshLoader::OnDestroy() {
    // Stays invalid when Awake returned early, so there is nothing to remove.
    if (!instance.valid()) return;
    // Looked up with FindSystem and tested, because the navigation system may already be gone when
    // the world is torn down.
    if (NavSystem* nav = world().FindSystem<NavSystem>()) nav->RemoveNavMeshData(instance);
    instance = {};
}

void HudSystemTarget::Describe(FieldVisitor& v) { v.Field("targetObjectName", targetObjectName); }

// The name is resolved once. If nothing matches, target stays empty and Update leaves this object
// where it is.
void HudSystemTarget::Start() { target.Reset(world().Find(targetObjectName)); }

void HudSystemTarget::Update() {
    if (GameObject* t = target.Get())
        transform().SetPositionAndRotation(t->transform().position(), t->transform().rotation());
}

void garageManager::Describe(FieldVisitor& v) {
    v.Field("left_Button", left_Button);
    v.Field("right_Button", right_Button);
    v.Field("movement_Camera", movement_Camera);
    v.Field("targets", targets);
    v.Field("currentTargetIndex", currentTargetIndex);
    v.Field("transitionDuration", transitionDuration);
    v.Field("elapsedTime", elapsedTime);
    v.Field("Dragon", Dragon);
    v.Field("Toma", Toma);
    v.Method("deneme", this, &garageManager::deneme);
}

void garageManager::deneme() {
    SetShown(Dragon, false);
    world().Instantiate(Toma, Vector3{0, 2.1f, 0}, math::Identity());
}

}  // namespace cordon::game
