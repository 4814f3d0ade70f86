#pragma once
// The vehicles' blue and red beacons. A beacon is a mesh whose own material
// glows: lit, it has an emission colour and the "_EMISSION" keyword; dark,
// black emission and no keyword. In a mission the beacons follow the
// flashing-lights toggle of GamePlayButtonActionHandler, acting only when it
// changed since the last frame (two presses in one frame cancel out); in the
// show scenes "MainMenu" and "Garage" the two blinking members blink from the
// start and ignore the toggle.
//
// A blink sequence is N blinks of the first colour (or group), then N of the
// second, each T on and T off, for ever; a full cycle lasts 4 N T. Switching
// off stops it at once and darkens everything; switching on starts again
// with the first colour. Nothing resets the toggle at the end of a mission.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace cordon {
class Animator;
class Light;
class Material;
class MeshRenderer;
}  // namespace cordon

namespace cordon::game {

// A beacon's own material instance, taken from its mesh renderer before the
// first frame; reads as missing once the renderer is gone.
class BeaconMaterial {
public:
    void Take(const Handle<GameObject>& beacon);
    Material* get() const;

private:
    Handle<MeshRenderer> renderer_;
};

// What the two beacon rigs share: they follow the gameplay button's
// flashing-lights toggle every frame (outside the show scenes, where they
// flash from the start) and run their blink routine while it is on.
class ToggledBeacons : public Component {
public:
    bool _currentState = false;

    void Update() override;
    void OpenFlashingLights();
    void CloseFlashingLights();
    virtual void FlashingLightsDeactive() = 0;

    bool IsFlashing() const { return _flashingLightsCoroutine.IsRunning(); }

protected:
    virtual Routine FlashingLightsActive() = 0;

private:
    RoutineHandle _flashingLightsCoroutine;
};

class FlashingLights02_Manager : public ToggledBeacons {
    CORDON_COMPONENT(FlashingLights02_Manager)
public:
    Handle<GameObject> _blueObject, _redObject;
    Handle<Light> _blueLight, _redLight;
    Color _blueColor{0, 0, 1, 1};
    Color _redColor{1, 0, 0, 1};
    BeaconMaterial _materialBlue, _materialRed;
    float _emissionValue = 1;   // multiplies the colour, alpha included
    float _waitTime = 0;        // seconds of each on and each off phase
    int _yanipSonneSayisi = 0;  // blinks per colour; must be at least 1

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void FlashingLightsDeactive() override;
    void SetEmission(Material* mat, Color color);
    void DisableEmission(std::vector<Material*> mats);

protected:
    Routine FlashingLightsActive() override;
};

class TTZPT_Old_FlashingLightsManager : public ToggledBeacons {
    CORDON_COMPONENT(TTZPT_Old_FlashingLightsManager)
public:
    Handle<GameObject> _blueObject1, _blueObject2, _redObject1, _redObject2;      // front
    Handle<GameObject> _blueObject1R, _blueObject2R, _redObject1R, _redObject2R;  // rear
    Color _blueColor{0, 0, 1, 1};
    Color _redColor{1, 0, 0, 1};
    BeaconMaterial _materialBlue1, _materialBlue2, _materialRed1, _materialRed2;
    BeaconMaterial _materialBlue1R, _materialBlue2R, _materialRed1R, _materialRed2R;
    float _emissionValue = 1;
    float _waitTime = 0;
    int _yanipSonneSayisi = 4;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void FlashingLightsDeactive() override;
    void SetEmission(Material* mat, Color color);
    void DisableEmission(std::vector<Material*> mats);

protected:
    Routine FlashingLightsActive() override;

private:
    // Group 1 is every beacon numbered 1, front and rear; group 2 those numbered 2.
    void LightGroup(int group);
    std::vector<Material*> Group(int group) const;
};

// Switches real lights and their blinking animators with the toggle, every
// frame; the blinking is the animators' work. Needs the gameplay button
// handler in its scene; without one it leaves everything as it is.
class TTRCV_Old_FlashingLightsManager : public Component {
    CORDON_COMPONENT(TTRCV_Old_FlashingLightsManager)
public:
    std::vector<Handle<Light>> FlashingLights;
    std::vector<Handle<Animator>> FlashingLightsAnimator;

    void Describe(FieldVisitor& v) override;
    void Update() override;

    void TurnOnLights();
    void StartAnimations();
    void TurnOffLights();
    void StopAnimations();
};

// An emission test fixture: its mesh glows with `color` times 30 every frame.
class denemeEmis : public Component {
    CORDON_COMPONENT(denemeEmis)
public:
    Color color{1, 1, 1, 1};
    BeaconMaterial material;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace cordon::game
