/*
 * Each frame the system checks the preferences for a report and holds it until a named scene is
 * active, then spawns the notice, which counts unscaled time and destroys its own object.
 */
#include "game/boot/StoreNotice.h"

#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

void StoreNotice::Describe(FieldVisitor& v) { v.Field("_seconds", _seconds); }

void StoreNotice::Awake() { gameObject().SetSurvivesLoads(true); }

void StoreNotice::Update() {
    shown_ += world().time().unscaledDeltaTime();
    if (shown_ >= _seconds) world().Destroy(&gameObject());
}

void StoreNoticeSystem::BeginFrame(World& world) {
    // Looked up, never made: a world that never opens its preferences owes nothing.
    if (auto* prefs = world.FindSystem<PrefsService>(); prefs && prefs->TakeScratchNotice()) pending_ = true;
    // pending_ carries the report across frames, since it can arrive before a scene is active.
    if (!pending_) return;
    auto* scenes = world.FindSystem<SceneManager>();
    if (!scenes || scenes->ActiveSceneName().empty()) return;
    pending_ = false;
    world.Instantiate(TemplateRef{kTemplate});
}

}  // namespace cordon::game
