#pragma once
// The version-1 vehicles' simple lamp sets. Each is driven by one flag that
// its button toggles (the fog and siren lamps by open and close buttons);
// every frame the lamps, and the button's icon (entry 0 on, entry 1 off),
// are made to match the flag.

#include <vector>

#include "game/v1/gameplay/ShortlandFlashingLightsManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace cordon {
class Animator;
class Light;
namespace ui {
class Button;
}
}  // namespace cordon

namespace cordon::game {

// The Shortland's front and rear projector lamps (emissive materials).
class ShortlandProjectorLightsManager : public Component {
    CORDON_COMPONENT(ShortlandProjectorLightsManager)
public:
    bool Shortland_ProjectorLightsControl_bool = false;
    Handle<ui::Button> Shortland_ProjectorLights_Button;
    std::vector<AssetRef> Shortland_ProjectorLightsControl_Button_Icons;
    Handle<GameObject> ProjectorObject_Front;
    Handle<GameObject> ProjectorObject_Rear;
    Color EmissiveColor{1, 1, 1, 1};
    float EmissionValue = 1;
    V1MaterialInstance ProjectorObjectFront_M, ProjectorObjectRear_M;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void ShortlandProjectorLightsControlButtonClick() {
        Shortland_ProjectorLightsControl_bool = !Shortland_ProjectorLightsControl_bool;
    }

private:
    void ProjectorLightsActive();
    void ProjectorLightsDeactive();
};

// The Dragon vehicle's siren spot lights and their animators.
class DragonSirenLightsManager : public Component {
    CORDON_COMPONENT(DragonSirenLightsManager)
public:
    bool Dragon_SirenLightsControl_bool = false;
    Handle<ui::Button> Dragon_SirenLightsControl_Button;
    std::vector<AssetRef> Dragon_SirenLightsControl_Button_Icons;
    std::vector<Handle<Animator>> Dragon_SirenLightsControl_Animators;
    std::vector<Handle<Light>> Dragon_SirenSpotLights;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void DragonSirenLightsControlFunction() { Dragon_SirenLightsControl_bool = !Dragon_SirenLightsControl_bool; }

private:
    void StartAnimations();
    void TurnOnLights();
    void StopAnimations();
    void TurnOffLights();
};

// The water-cannon nozzle's spot light.
class NozzleLightManager : public Component {
    CORDON_COMPONENT(NozzleLightManager)
public:
    bool NozzleLightControl_bool = false;
    Handle<ui::Button> NozzleLightsControl_Button;
    std::vector<AssetRef> NozzleLightsControl_Button_Icons;
    Handle<Light> NozzleSpotLight;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void NozzleLightControlFunction() { NozzleLightControl_bool = !NozzleLightControl_bool; }
};

// The water-cannon vehicle's fog lamp and siren lamp, each with an open and
// a close button (one of the two shown) instead of an icon.
class rcvTomaLightsControls : public Component {
    CORDON_COMPONENT(rcvTomaLightsControls)
public:
    Handle<GameObject> rcv_Nozzle_FogLamp_Object;
    Handle<ui::Button> rcv_Nozzle_FogLamp_Open_Button;
    Handle<ui::Button> rcv_Nozzle_FogLamp_Close_Button;
    Handle<GameObject> rcv_SirenLamp_Object;
    Handle<ui::Button> rcv_SirenLamp_Open_Button;
    Handle<ui::Button> rcv_SirenLamp_Close_Button;
    bool rcvNozzleFogLampControls_bool = false;  // code-owned, start off
    bool rcvSirenLampControls_bool = false;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void rcvNozzlekFogLampOpenClick() { rcvNozzleFogLampControls_bool = true; }
    void rcvNozzleFogLampCloseClick() { rcvNozzleFogLampControls_bool = false; }
    void rcvSirenLampOpenClick() { rcvSirenLampControls_bool = true; }
    void rcvNSirenLampCloseClick() { rcvSirenLampControls_bool = false; }
};

}  // namespace cordon::game
