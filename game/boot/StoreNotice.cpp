#include "game/boot/StoreNotice.h"

#include "platform/core/GameObject.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"

#include <utility>

namespace cordon::game {

void StoreNotice::Describe(FieldVisitor& v) { v.Field("_seconds", _seconds); }

void StoreNotice::Awake() { gameObject().SetSurvivesLoads(true); }

void StoreNotice::Update() {
    shown_ += world().time().unscaledDeltaTime();
    if (shown_ >= _seconds) world().Destroy(&gameObject());
}

const char* StoreNoticeSystem::EntryOf(PrefsService::Notice notice) {
    switch (notice) {
        case PrefsService::Notice::ScratchInUse: return "SavingInUse";
        case PrefsService::Notice::SaveFailed: return "SaveFailed";
        default: return "SavingUnavailable";
    }
}

void StoreNoticeSystem::BeginFrame(World& world) {
    // Looked up, never made: a world that never opens its preferences owes nothing.
    if (auto* prefs = world.FindSystem<PrefsService>())
        if (const PrefsService::Notice n = prefs->TakeNotice(); n != PrefsService::Notice::None) pending_ = n;
    if (pending_ == PrefsService::Notice::None) return;
    auto* scenes = world.FindSystem<SceneManager>();
    if (!scenes || scenes->ActiveSceneName().empty()) return;
    const PrefsService::Notice notice = std::exchange(pending_, PrefsService::Notice::None);
    // A newer notice replaces one still showing rather than stacking on it.
    if (GameObject* shown = world.Find(kTemplate)) world.Destroy(shown);
    GameObject* root = world.Instantiate(TemplateRef{kTemplate});
    Transform* message = root ? root->transform().Find("Panel/Message") : nullptr;
    auto* text = message ? message->gameObject().GetComponent<l10n::LocalizeStringEvent>() : nullptr;
    if (!text) return;  // reported by cordon check; the template's own text stands
    text->TableEntryReference = EntryOf(notice);
    text->StringReference().SetReference(text->TableReference, text->TableEntryReference);
}

}  // namespace cordon::game
