#pragma once
// The version-1 officer's damage receiver: health, armour and gas mask
// (0..100), shown as bars and "n/100" texts. Thrown stones, fireworks and
// molotovs hit once on entry (armour first, a whole hit while it lasts);
// standing in fire drains armour then health, standing in gas drains the
// mask then health. At exactly 0 health it reports the death to the mission
// manager every frame and nothing drains any more. Nothing restores a meter.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Image;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class PlayerDamageReceiverManager : public Component {
    CORDON_COMPONENT(PlayerDamageReceiverManager)
public:
    float Health = 100;
    float Armor = 100;
    float GasMask = 100;
    // Seconds to drain a full meter of 100 (named rates, but durations).
    float FireHealthDamageRate = 0;
    float GasHealthDamageRate = 0;
    float ArmorDamageRate = 0;
    float GasMaskDamageRate = 0;
    // Points per second, computed at each new fire or gas contact.
    float FireConctactHealthDamageRate = 0;
    float FireConctactArmorDamageRate = 0;
    float GasConctactHealthDamageRate = 0;
    float GasConctactGasMaskDamageRate = 0;
    float StoneHealthDamage = 0;
    float StoneArmorDamage = 0;
    float FireworkHealthDamage = 0;
    float FireworkArmorDamage = 0;
    float MolotovHealthDamage = 0;
    float MolotovArmorDamage = 0;
    Handle<ui::Image> HealthBarImage, ArmorBarImage, GasMaskBarImage;
    Handle<ui::Text> HealthBarText, ArmorBarText, GasMaskBarText;
    // The fire volumes and gas clouds touched now, each once. A destroyed one
    // sends no leave event: it still counts until the next frame step drops it.
    std::vector<Handle<GameObject>> activeFires;
    std::vector<Handle<GameObject>> activeGasBombs;

    void Describe(FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Hit(float armorDamage, float healthDamage);
};

}  // namespace cordon::game
