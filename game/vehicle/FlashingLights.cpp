/*
 * Blinks beacons by switching emission on their materials and, in one rig, real lights along with
 * it. ToggledBeacons::Update compares the handler's toggle with _currentState and, on a change,
 * starts or stops one blink routine; the derived class supplies that routine and the darkening
 * that follows a stop. Start has to take the materials before the routine can light anything,
 * since a BeaconMaterial without a renderer yields null and is skipped. The animator-driven class
 * keeps no state and writes the toggle to its lights and animators each frame.
 */
#include "game/vehicle/FlashingLights.h"

#include <string>

#include "game/mission/GamePlayButtonActionHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

namespace {
constexpr const char* kEmissionColor = "_EmissionColor";
constexpr const char* kEmissionKeyword = "_EMISSION";
constexpr float kTestEmission = 30;

// Components may go above 1: (0, 0, 1, 1) times 30 gives (0, 0, 30, 30).
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// The vehicle models stand on show here and blink without the toggle.
bool InShowScene(World& world) {
    const SceneManager* scenes = world.FindSystem<SceneManager>();
    // Without a scene manager the scene counts as a mission scene, so the toggle stays in charge.
    if (!scenes) return false;
    const std::string& name = scenes->ActiveSceneName();
    return name == "MainMenu" || name == "Garage";
}

void SetLight(const Handle<Light>& light, bool on) {
    if (Light* l = light.Get()) l->SetEnabled(on);
}

// A blink count below 1 never waits: the sequence would spin inside one
// frame for ever. It is reported once and the sequence then idles a frame
// per round instead.
bool CheckBlinkCount(const Component& c, int count) {
    if (count >= 1) return true;
    Log::Error(c.gameObject().Path() + ": " + std::string(c.TypeName()) +
               "._yanipSonneSayisi: must be at least 1 (is " + std::to_string(count) + "); the beacons stay dark");
    return false;
}

void SetEmissionOn(Material* mat, Color color, float emissionValue) {
    if (!mat) return;
    mat->SetColor(kEmissionColor, Scaled(color, emissionValue));
    mat->EnableKeyword(kEmissionKeyword);
}

// Null entries are allowed, because callers pass BeaconMaterial::get() results unchecked and a rig
// may lack some of its beacons.
void SetEmissionOff(const std::vector<Material*>& mats) {
    for (Material* mat : mats) {
        if (!mat) continue;
        mat->SetColor(kEmissionColor, Color::Black());
        if (mat->IsKeywordEnabled(kEmissionKeyword)) mat->DisableKeyword(kEmissionKeyword);
    }
}

// The toggle, or nothing when the scene has no gameplay button handler.
const bool* FlashingToggle() {
    // A pointer rather than a bool keeps "no handler" apart from "switched off". It points into
    // the handler, so read it at once and look it up again each frame.
    const GamePlayButtonActionHandler* h = GamePlayButtonActionHandler::Instance();
    return h ? &h->bFlashingLightsControl : nullptr;
}
}  // namespace

void BeaconMaterial::Take(const Handle<GameObject>& beacon) {
    const GameObject* obj = beacon.Get();
    MeshRenderer* r = obj ? obj->GetComponent<MeshRenderer>() : nullptr;
    // A missing object or renderer stores a null handle; get() then returns null and the beacon is
    // passed over.
    renderer_.Reset(r);
    if (r) r->material();  // make the instance now, so the asset is never changed
}

// Resolves the renderer on every call, so callers fetch the material again for each blink instead
// of holding a pointer across a wait.
Material* BeaconMaterial::get() const {
    MeshRenderer* r = renderer_.Get();
    return r ? &r->material() : nullptr;
}

// ---- FlashingLights02_Manager

void FlashingLights02_Manager::Describe(FieldVisitor& v) {
    v.Field("_blueObject", _blueObject);
    v.Field("_redObject", _redObject);
    v.Field("_blueLight", _blueLight);
    v.Field("_redLight", _redLight);
    v.Field("_blueColor", _blueColor);
    v.Field("_redColor", _redColor);
    v.Field("_emissionValue", _emissionValue);
    v.Field("_waitTime", _waitTime);
    v.Field("_yanipSonneSayisi", _yanipSonneSayisi);
}

// Only the lights are switched off here; the emission stays as the material has it until the first
// blink or switch-off. Opening comes last, so the sequence starts with its materials taken and its
// lights dark.
void FlashingLights02_Manager::Start() {
    _materialBlue.Take(_blueObject);
    _materialRed.Take(_redObject);
    SetLight(_blueLight, false);
    SetLight(_redLight, false);
    // The result is not needed: a bad count is only reported here, and the routine itself copes
    // with it.
    CheckBlinkCount(*this, _yanipSonneSayisi);
    if (InShowScene(world())) OpenFlashingLights();
}

void ToggledBeacons::Update() {
    if (InShowScene(world())) return;
    const bool* toggle = FlashingToggle();
    // With no handler the beacons keep doing what they did. _currentState starts false, so a
    // toggle that is already on at the first Update counts as a change and starts the blinking.
    if (!toggle || *toggle == _currentState) return;
    _currentState = *toggle;
    if (_currentState)
        OpenFlashingLights();
    else
        CloseFlashingLights();
}

void ToggledBeacons::OpenFlashingLights() {
    // The running check keeps a second call from starting another sequence that would fight over
    // the same beacons.
    if (!_flashingLightsCoroutine.IsRunning()) _flashingLightsCoroutine = StartRoutine(FlashingLightsActive());
}

void ToggledBeacons::CloseFlashingLights() {
    // Stop before darkening: the routine may be suspended in an on phase with a beacon lit, and
    // nothing else would put that beacon out.
    StopRoutine(_flashingLightsCoroutine);
    _flashingLightsCoroutine = {};
    FlashingLightsDeactive();
}

void FlashingLights02_Manager::FlashingLightsDeactive() {
    DisableEmission({_materialBlue.get(), _materialRed.get()});
    SetLight(_blueLight, false);
    SetLight(_redLight, false);
}

void FlashingLights02_Manager::SetEmission(Material* mat, Color color) { SetEmissionOn(mat, color, _emissionValue); }

void FlashingLights02_Manager::DisableEmission(std::vector<Material*> mats) { SetEmissionOff(mats); }

// With 2 blinks and a wait of 0.1 s, blue lights at 0 and 0.2 s, red at 0.4 and 0.6 s, and the
// round repeats at 0.8 s, give or take frame timing.
Routine FlashingLights02_Manager::FlashingLightsActive() {
    // Material and light are references, resolved at each use; the colour is a copy, so a changed
    // colour shows from the next round.
    struct Beacon {
        BeaconMaterial& material;
        Handle<Light>& light;
        Color color;
    };
    while (true) {
        const Beacon blue{_materialBlue, _blueLight, _blueColor};
        const Beacon red{_materialRed, _redLight, _redColor};
        // The same blink code serves both colours: the second pair merely swaps which beacon is
        // lit and which is kept dark.
        for (const auto& [lit, dark] : {std::pair{blue, red}, std::pair{red, blue}}) {
            for (int i = 0; i < _yanipSonneSayisi; ++i) {
                SetEmission(lit.material.get(), lit.color);
                DisableEmission({dark.material.get()});
                SetLight(lit.light, true);
                SetLight(dark.light, false);
                co_await WaitForSeconds(_waitTime);
                DisableEmission({lit.material.get()});
                SetLight(lit.light, false);
                co_await WaitForSeconds(_waitTime);
            }
        }
        // The count is read afresh, so raising it to 1 or more while the routine idles starts the
        // blinking on the next frame.
        if (_yanipSonneSayisi < 1) co_await NextFrame();
    }
}

// ---- TTZPT_Old_FlashingLightsManager

void TTZPT_Old_FlashingLightsManager::Describe(FieldVisitor& v) {
    v.Field("_blueObject1", _blueObject1);
    v.Field("_blueObject2", _blueObject2);
    v.Field("_redObject1", _redObject1);
    v.Field("_redObject2", _redObject2);
    v.Field("_blueObject1R", _blueObject1R);
    v.Field("_blueObject2R", _blueObject2R);
    v.Field("_redObject1R", _redObject1R);
    v.Field("_redObject2R", _redObject2R);
    v.Field("_blueColor", _blueColor);
    v.Field("_redColor", _redColor);
    v.Field("_emissionValue", _emissionValue);
    v.Field("_waitTime", _waitTime);
    v.Field("_yanipSonneSayisi", _yanipSonneSayisi);
}

void TTZPT_Old_FlashingLightsManager::Start() {
    _materialBlue1.Take(_blueObject1);
    _materialBlue2.Take(_blueObject2);
    _materialRed1.Take(_redObject1);
    _materialRed2.Take(_redObject2);
    _materialBlue1R.Take(_blueObject1R);
    _materialBlue2R.Take(_blueObject2R);
    _materialRed1R.Take(_redObject1R);
    _materialRed2R.Take(_redObject2R);
    CheckBlinkCount(*this, _yanipSonneSayisi);
    if (InShowScene(world())) OpenFlashingLights();
}

// Darkens both groups, since a stop can fall in either group's on phase.
void TTZPT_Old_FlashingLightsManager::FlashingLightsDeactive() {
    std::vector<Material*> all = Group(1);
    for (Material* m : Group(2)) all.push_back(m);
    DisableEmission(all);
}

void TTZPT_Old_FlashingLightsManager::SetEmission(Material* mat, Color color) {
    SetEmissionOn(mat, color, _emissionValue);
}

void TTZPT_Old_FlashingLightsManager::DisableEmission(std::vector<Material*> mats) { SetEmissionOff(mats); }

// Any number other than 1 selects group 2. Entries are null for beacons that are absent.
std::vector<Material*> TTZPT_Old_FlashingLightsManager::Group(int group) const {
    if (group == 1) return {_materialBlue1.get(), _materialBlue1R.get(), _materialRed1.get(), _materialRed1R.get()};
    return {_materialBlue2.get(), _materialBlue2R.get(), _materialRed2.get(), _materialRed2R.get()};
}

// Lights one group and darkens the other with no wait between, so both changes land in the same
// frame.
void TTZPT_Old_FlashingLightsManager::LightGroup(int group) {
    const bool first = group == 1;
    SetEmission((first ? _materialBlue1 : _materialBlue2).get(), _blueColor);
    SetEmission((first ? _materialBlue1R : _materialBlue2R).get(), _blueColor);
    SetEmission((first ? _materialRed1 : _materialRed2).get(), _redColor);
    SetEmission((first ? _materialRed1R : _materialRed2R).get(), _redColor);
    DisableEmission(Group(first ? 2 : 1));
}

// With the default 4 blinks and a wait of 0.25 s, each group blinks for 2 s and a full round takes
// 4 s.
Routine TTZPT_Old_FlashingLightsManager::FlashingLightsActive() {
    while (true) {
        for (int group : {1, 2}) {
            for (int i = 0; i < _yanipSonneSayisi; ++i) {
                LightGroup(group);
                co_await WaitForSeconds(_waitTime);
                DisableEmission(Group(group));
                co_await WaitForSeconds(_waitTime);
            }
        }
        if (_yanipSonneSayisi < 1) co_await NextFrame();
    }
}

// ---- TTRCV_Old_FlashingLightsManager

void TTRCV_Old_FlashingLightsManager::Describe(FieldVisitor& v) {
    v.Field("FlashingLights", FlashingLights);
    v.Field("FlashingLightsAnimator", FlashingLightsAnimator);
}

// Writes the state every frame, not only on a change, so a light or animator switched elsewhere is
// put back at the next Update. The show scenes get no special treatment here.
void TTRCV_Old_FlashingLightsManager::Update() {
    const bool* toggle = FlashingToggle();
    if (!toggle) return;
    if (*toggle) {
        TurnOnLights();
        StartAnimations();
    } else {
        TurnOffLights();
        StopAnimations();
    }
}

void TTRCV_Old_FlashingLightsManager::TurnOnLights() {
    // An empty or dead handle is skipped and the rest of the list is still switched.
    for (auto& l : FlashingLights) SetLight(l, true);
}

void TTRCV_Old_FlashingLightsManager::TurnOffLights() {
    for (auto& l : FlashingLights) SetLight(l, false);
}

void TTRCV_Old_FlashingLightsManager::StartAnimations() {
    for (auto& a : FlashingLightsAnimator)
        if (Animator* anim = a.Get()) anim->SetEnabled(true);
}

void TTRCV_Old_FlashingLightsManager::StopAnimations() {
    for (auto& a : FlashingLightsAnimator)
        if (Animator* anim = a.Get()) anim->SetEnabled(false);
}

// ---- denemeEmis

void denemeEmis::Describe(FieldVisitor& v) { v.Field("color", color); }

void denemeEmis::Start() {
    Handle<GameObject> self(&gameObject());
    material.Take(self);
}

// Reads the colour each frame, so an edit shows at once; the default white becomes (30, 30, 30,
// 30).
void denemeEmis::Update() {
    if (Material* m = material.get()) {
        m->SetColor(kEmissionColor, Scaled(color, kTestEmission));
        m->EnableKeyword(kEmissionKeyword);
    }
}

}  // namespace cordon::game
