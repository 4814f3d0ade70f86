/*
 * Applies damage to three meters in two ways. Single hits change Armor or Health at once inside
 * the enter event. Lasting contacts only put their object on a list and set the drain rates in the
 * stay event; Update then spends those rates by frame time. Fire and gas each have their own
 * shield meter but share Health, and once that is 0 Update only draws the meters and reports the
 * death.
 */
#include "game/v1/gameplay/PlayerDamageReceiverManager.h"

#include <algorithm>

#include "game/Tags.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
constexpr float kFullMeter = 100;

void ShowMeter(float value, const Handle<ui::Image>& bar, const Handle<ui::Text>& label) {
    if (ui::Image* b = bar.Get()) b->SetFillAmount(value / kFullMeter);
    if (ui::Text* t = label.Get()) t->text = v1panel::WholeNumber(value) + "/" + "100";
}

// Drains `first` while it lasts, else `second`; both stop at 0.
void Drain(float& first, float firstRate, float& second, float secondRate, float dt) {
    // One call changes one meter, and the remainder is not carried over. With first at 1, a rate
    // of 50 and dt 0.1, the loss of 5 brings first to 0 and leaves second untouched; second starts
    // to fall on the next call.
    if (first > 0)
        first = std::max(first - firstRate * dt, 0.0f);
    else
        second = std::max(second - secondRate * dt, 0.0f);
}

bool Contains(const std::vector<Handle<GameObject>>& list, const GameObject& obj) {
    // A destroyed object's handle yields null, so it can never match the live object asked about.
    return std::any_of(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
}

void Remove(std::vector<Handle<GameObject>>& list, const GameObject& obj) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    // Erasing the first match is enough, because OnTriggerStay checks Contains before adding and
    // so keeps entries unique.
    if (it != list.end()) list.erase(it);
}
}  // namespace

void PlayerDamageReceiverManager::Describe(FieldVisitor& v) {
    v.Field("Health", Health);
    v.Field("Armor", Armor);
    v.Field("GasMask", GasMask);
    v.Field("FireHealthDamageRate", FireHealthDamageRate);
    v.Field("GasHealthDamageRate", GasHealthDamageRate);
    v.Field("ArmorDamageRate", ArmorDamageRate);
    v.Field("GasMaskDamageRate", GasMaskDamageRate);
    v.Field("StoneHealthDamage", StoneHealthDamage);
    v.Field("StoneArmorDamage", StoneArmorDamage);
    v.Field("FireworkHealthDamage", FireworkHealthDamage);
    v.Field("FireworkArmorDamage", FireworkArmorDamage);
    v.Field("MolotovHealthDamage", MolotovHealthDamage);
    v.Field("MolotovArmorDamage", MolotovArmorDamage);
    v.Field("HealthBarImage", HealthBarImage);
    v.Field("ArmorBarImage", ArmorBarImage);
    v.Field("GasMaskBarImage", GasMaskBarImage);
    v.Field("HealthBarText", HealthBarText);
    v.Field("ArmorBarText", ArmorBarText);
    v.Field("GasMaskBarText", GasMaskBarText);
}

void PlayerDamageReceiverManager::Update() {
    // Drawn before the death check, so the final 0 still reaches the bar although the rest of the
    // method is then skipped.
    ShowMeter(Health, HealthBarImage, HealthBarText);
    ShowMeter(Armor, ArmorBarImage, ArmorBarText);
    ShowMeter(GasMask, GasMaskBarImage, GasMaskBarText);

    // The clamps make every lethal damage land on exactly 0.
    if (Health == 0) {
        if (levelManager* lm = levelManager::Instance()) lm->bPlayerCharacterDied_OLD = true;
        return;
    }
    const float dt = world().time().deltaTime();
    // The lists are only tested for being empty, so three fires drain no faster than one. Fire and
    // gas are separate, however: with Armor and GasMask both at 0, each takes its share from
    // Health in the same frame.
    if (!activeFires.empty()) Drain(Armor, FireConctactArmorDamageRate, Health, FireConctactHealthDamageRate, dt);
    if (!activeGasBombs.empty()) Drain(GasMask, GasConctactGasMaskDamageRate, Health, GasConctactHealthDamageRate, dt);

    const auto gone = [](const Handle<GameObject>& h) { return h.Get() == nullptr; };
    std::erase_if(activeFires, gone);
    std::erase_if(activeGasBombs, gone);
}

// What exceeds the armour is lost, not passed on to health.
void PlayerDamageReceiverManager::Hit(float armorDamage, float healthDamage) {
    // With Armor at 5, a hit of 20 armour and 10 health damage leaves Armor 0 and Health as it
    // was; the next such hit takes the 10 from Health.
    if (Armor > 0)
        Armor = std::max(Armor - armorDamage, 0.0f);
    else
        Health = std::max(Health - healthDamage, 0.0f);
}

void PlayerDamageReceiverManager::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(tags::kStone)) Hit(StoneArmorDamage, StoneHealthDamage);
    if (other.CompareTag(tags::kFirework)) Hit(FireworkArmorDamage, FireworkHealthDamage);
    if (other.CompareTag(tags::kMolotov)) Hit(MolotovArmorDamage, MolotovHealthDamage);
}

void PlayerDamageReceiverManager::OnTriggerStay(Collider& other) {
    GameObject& obj = other.gameObject();
    // Stay events repeat every physics step; the Contains test lets the body run once per contact.
    if (other.CompareTag(tags::kFire) && !Contains(activeFires, obj)) {
        activeFires.emplace_back(&obj);
        // Turns a duration into points per second: 20 s for a full meter gives 100 / 20 = 5. The
        // durations are divisors and must be above 0.
        FireConctactHealthDamageRate = kFullMeter / FireHealthDamageRate;
        FireConctactArmorDamageRate = kFullMeter / ArmorDamageRate;
    }
    if (other.CompareTag(tags::kGasGrenadeContact) && !Contains(activeGasBombs, obj)) {
        activeGasBombs.emplace_back(&obj);
        GasConctactHealthDamageRate = kFullMeter / GasHealthDamageRate;
        GasConctactGasMaskDamageRate = kFullMeter / GasMaskDamageRate;
    }
}

// Entries are per object, not per collider: if an object touches with two colliders and one
// leaves, the entry goes, and the next stay event of the other puts it back.
void PlayerDamageReceiverManager::OnTriggerExit(Collider& other) {
    if (other.CompareTag(tags::kFire)) Remove(activeFires, other.gameObject());
    if (other.CompareTag(tags::kGasGrenadeContact)) Remove(activeGasBombs, other.gameObject());
}

}  // namespace cordon::game
