/*
 * Applies lamp flags to the scene by polling: a button click only changes a bool, and the next
 * Update pushes that state to materials, lights, animators or whole objects. Since the full state
 * is written every frame, a flag set from the scene or from other code takes effect the same way
 * as a click. The lamp sets share no state with one another. Start has to run before Update for
 * the projector lamps, whose material instances are taken there.
 */
#include "game/v1/gameplay/V1VehicleLamps.h"

#include "game/SceneHelpers.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace cordon::game {

namespace {
// These index the icon lists, so the lists must hold the lit picture first and the dark one
// second.
constexpr size_t kIconOn = 0;
constexpr size_t kIconOff = 1;

// Works for any component type with SetEnabled, here Animator and Light. Empty handles are
// skipped, so one missing entry does not keep the rest from switching.
template <class C>
void EnableAll(const std::vector<Handle<C>>& list, bool on) {
    for (const auto& h : list)
        if (C* c = h.Get()) c->SetEnabled(on);
}
}  // namespace

// ---- ShortlandProjectorLightsManager ----

void ShortlandProjectorLightsManager::Describe(FieldVisitor& v) {
    v.Field("Shortland_ProjectorLightsControl_bool", Shortland_ProjectorLightsControl_bool);
    v.Required("Shortland_ProjectorLights_Button", Shortland_ProjectorLights_Button);
    v.Field("Shortland_ProjectorLightsControl_Button_Icons", Shortland_ProjectorLightsControl_Button_Icons);
    v.Required("ProjectorObject_Front", ProjectorObject_Front);
    v.Required("ProjectorObject_Rear", ProjectorObject_Rear);
    v.Field("EmissiveColor", EmissiveColor);
    v.Field("EmissionValue", EmissionValue);
    v.Method("ShortlandProjectorLightsControlButtonClick", this,
             &ShortlandProjectorLightsManager::ShortlandProjectorLightsControlButtonClick);
}

void ShortlandProjectorLightsManager::Start() {
    LogUnsetReferences(*this);
    // Taken once: assigning another projector object later does not change which material is lit.
    ProjectorObjectFront_M.Take(ProjectorObject_Front.Get());
    ProjectorObjectRear_M.Take(ProjectorObject_Rear.Get());
}

// The icon and the lamps are set independently, so a missing button does not stop the lamps from
// following the flag.
void ShortlandProjectorLightsManager::Update() {
    if (Shortland_ProjectorLightsControl_bool) {
        v1panel::SetButtonIcon(Shortland_ProjectorLights_Button, Shortland_ProjectorLightsControl_Button_Icons,
                               kIconOn);
        ProjectorLightsActive();
    } else {
        v1panel::SetButtonIcon(Shortland_ProjectorLights_Button, Shortland_ProjectorLightsControl_Button_Icons,
                               kIconOff);
        ProjectorLightsDeactive();
    }
}

void ShortlandProjectorLightsManager::ProjectorLightsActive() {
    // Scales all four channels, alpha included: a colour of (1, 0.5, 0, 1) at EmissionValue 2
    // becomes (2, 1, 0, 2). It is recomputed every lit frame, so changes to either field show at
    // once.
    const Color c{EmissiveColor.r * EmissionValue, EmissiveColor.g * EmissionValue, EmissiveColor.b * EmissionValue,
                  EmissiveColor.a * EmissionValue};
    // Iterates over pointers so that the members themselves are used, not copies. A lamp whose
    // renderer is gone gives null and the other one is still lit.
    for (auto* m : {&ProjectorObjectFront_M, &ProjectorObjectRear_M}) {
        if (Material* mat = m->get()) {
            mat->SetColor("_EmissionColor", c);
            // The colour has no visible effect while this keyword is off, so both calls are needed
            // to light the lamp.
            mat->EnableKeyword("_EMISSION");
        }
    }
}

// Only the keyword is cleared. The emission colour stays on the material and is written again when
// the lamp is next lit.
void ShortlandProjectorLightsManager::ProjectorLightsDeactive() {
    for (auto* m : {&ProjectorObjectFront_M, &ProjectorObjectRear_M})
        if (Material* mat = m->get()) mat->DisableKeyword("_EMISSION");
}

// ---- DragonSirenLightsManager ----

void DragonSirenLightsManager::Describe(FieldVisitor& v) {
    v.Field("Dragon_SirenLightsControl_bool", Dragon_SirenLightsControl_bool);
    v.Required("Dragon_SirenLightsControl_Button", Dragon_SirenLightsControl_Button);
    v.Field("Dragon_SirenLightsControl_Button_Icons", Dragon_SirenLightsControl_Button_Icons);
    // The two lists are registered as plain fields and may differ in length; they are switched
    // separately and are not paired by index.
    v.Field("Dragon_SirenLightsControl_Animators", Dragon_SirenLightsControl_Animators);
    v.Field("Dragon_SirenSpotLights", Dragon_SirenSpotLights);
    v.Method("DragonSirenLightsControlFunction", this, &DragonSirenLightsManager::DragonSirenLightsControlFunction);
}

void DragonSirenLightsManager::Start() { LogUnsetReferences(*this); }

void DragonSirenLightsManager::Update() {
    // Animators and lights are switched in the same frame, so the beacons do not turn dark or
    // shine while standing still.
    if (Dragon_SirenLightsControl_bool) {
        v1panel::SetButtonIcon(Dragon_SirenLightsControl_Button, Dragon_SirenLightsControl_Button_Icons, kIconOn);
        StartAnimations();
        TurnOnLights();
    } else {
        v1panel::SetButtonIcon(Dragon_SirenLightsControl_Button, Dragon_SirenLightsControl_Button_Icons, kIconOff);
        StopAnimations();
        TurnOffLights();
    }
}

// These four switch the components, not their objects, so the lamp models stay visible when the
// siren is off.
void DragonSirenLightsManager::StartAnimations() { EnableAll(Dragon_SirenLightsControl_Animators, true); }
void DragonSirenLightsManager::TurnOnLights() { EnableAll(Dragon_SirenSpotLights, true); }
void DragonSirenLightsManager::StopAnimations() { EnableAll(Dragon_SirenLightsControl_Animators, false); }
void DragonSirenLightsManager::TurnOffLights() { EnableAll(Dragon_SirenSpotLights, false); }

// ---- NozzleLightManager ----

void NozzleLightManager::Describe(FieldVisitor& v) {
    v.Field("NozzleLightControl_bool", NozzleLightControl_bool);
    v.Required("NozzleLightsControl_Button", NozzleLightsControl_Button);
    v.Field("NozzleLightsControl_Button_Icons", NozzleLightsControl_Button_Icons);
    v.Required("NozzleSpotLight", NozzleSpotLight);
    v.Method("NozzleLightControlFunction", this, &NozzleLightManager::NozzleLightControlFunction);
}

void NozzleLightManager::Start() { LogUnsetReferences(*this); }

void NozzleLightManager::Update() {
    v1panel::SetButtonIcon(NozzleLightsControl_Button, NozzleLightsControl_Button_Icons,
                           NozzleLightControl_bool ? kIconOn : kIconOff);
    // Follows the flag even when no button or icons are set.
    if (Light* l = NozzleSpotLight.Get()) l->SetEnabled(NozzleLightControl_bool);
}

// ---- rcvTomaLightsControls ----

void rcvTomaLightsControls::Describe(FieldVisitor& v) {
    v.Required("rcv_Nozzle_FogLamp_Object", rcv_Nozzle_FogLamp_Object);
    v.Required("rcv_Nozzle_FogLamp_Open_Button", rcv_Nozzle_FogLamp_Open_Button);
    v.Required("rcv_Nozzle_FogLamp_Close_Button", rcv_Nozzle_FogLamp_Close_Button);
    v.Required("rcv_SirenLamp_Object", rcv_SirenLamp_Object);
    v.Required("rcv_SirenLamp_Open_Button", rcv_SirenLamp_Open_Button);
    v.Required("rcv_SirenLamp_Close_Button", rcv_SirenLamp_Close_Button);
    using C = rcvTomaLightsControls;
    // The strings repeat the method names letter for letter, odd spellings included; anything
    // bound to these operations by name depends on that spelling.
    v.Method("rcvNozzlekFogLampOpenClick", this, &C::rcvNozzlekFogLampOpenClick);
    v.Method("rcvNozzleFogLampCloseClick", this, &C::rcvNozzleFogLampCloseClick);
    v.Method("rcvSirenLampOpenClick", this, &C::rcvSirenLampOpenClick);
    v.Method("rcvNSirenLampCloseClick", this, &C::rcvNSirenLampCloseClick);
}

// Puts the scene into the off state whatever was left visible in it. The open buttons are not
// touched here; the first Update shows them, as both flags start false.
void rcvTomaLightsControls::Start() {
    LogUnsetReferences(*this);
    SetShown(rcv_Nozzle_FogLamp_Object, false);
    SetShown(rcv_SirenLamp_Object, false);
    SetShown(rcv_Nozzle_FogLamp_Close_Button, false);
    SetShown(rcv_SirenLamp_Close_Button, false);
}

void rcvTomaLightsControls::Update() {
    // One flag decides three objects, which keeps exactly one of the two buttons requested as
    // shown. With the flag false the lamp and the close button are hidden and the open button is
    // shown; after an open click all three are reversed.
    const auto mirror = [](bool on, const Handle<GameObject>& lamp, const Handle<ui::Button>& open,
                           const Handle<ui::Button>& close) {
        SetShown(lamp, on);
        SetShown(open, !on);
        SetShown(close, on);
    };
    mirror(rcvNozzleFogLampControls_bool, rcv_Nozzle_FogLamp_Object, rcv_Nozzle_FogLamp_Open_Button,
           rcv_Nozzle_FogLamp_Close_Button);
    // The siren lamp has its own flag, so it can be lit with the fog lamp on or off.
    mirror(rcvSirenLampControls_bool, rcv_SirenLamp_Object, rcv_SirenLamp_Open_Button, rcv_SirenLamp_Close_Button);
}

}  // namespace cordon::game
