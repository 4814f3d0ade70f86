/*
 * Blinks two groups of four lamps in turn by changing the emission of their materials.
 * Shortland_FlashingLightsControl_bool is the lasting on/off state: Update compares it with the
 * routine every frame, starting the routine when it should run and stopping it and clearing the
 * lamps when it should not. The routine itself only decides timing and order; LightGroup and
 * DarkenGroup do the material work. Start has to collect the materials first, since a lamp without
 * one is silently passed over.
 */
#include "game/v1/gameplay/ShortlandFlashingLightsManager.h"

#include <array>

#include "game/v1/gameplay/V1PanelHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

namespace {
// The keyword switches emission on in the shader and the colour property says how much light there
// is. A lamp glows only with the keyword enabled and a colour other than black, so either one can
// put it out.
constexpr std::string_view kEmissionKeyword = "_EMISSION";
constexpr std::string_view kEmissionColor = "_EmissionColor";

// Nothing is clamped, and alpha is scaled as well: {0, 0, 1, 1} with k = 3 becomes {0, 0, 3, 3}.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
}  // namespace

// A null object or one without a MeshRenderer leaves the handle empty; get() then returns null and
// the callers skip that lamp.
void V1MaterialInstance::Take(GameObject* obj) {
    MeshRenderer* r = obj ? obj->GetComponent<MeshRenderer>() : nullptr;
    renderer.Reset(r);
    if (r) r->material();  // makes the instance now, as the renderer's own copy
}

// Goes through the renderer's handle on each call instead of keeping a material pointer, so a
// renderer that has been destroyed gives null and not a dangling pointer.
Material* V1MaterialInstance::get() const {
    MeshRenderer* r = renderer.Get();
    return r ? &r->material() : nullptr;
}

void ShortlandFlashingLightsManager::Describe(FieldVisitor& v) {
    v.Required("Shortland_FlashingLightsControl_Button", Shortland_FlashingLightsControl_Button);
    v.Field("Shortland_FlashingLightsControl_Button_Icons", Shortland_FlashingLightsControl_Button_Icons);
    v.Field("Shortland_FlashingLightsControl_bool", Shortland_FlashingLightsControl_bool);
    v.Required("BlueObject_1", BlueObject_1);
    v.Required("RedObject_1", RedObject_1);
    v.Required("BlueObject_1_R", BlueObject_1_R);
    v.Required("RedObject_1_R", RedObject_1_R);
    v.Required("BlueObject_2", BlueObject_2);
    v.Required("RedObject_2", RedObject_2);
    v.Required("BlueObject_2_R", BlueObject_2_R);
    v.Required("RedObject_2_R", RedObject_2_R);
    v.Field("BlueColor", BlueColor);
    v.Field("RedColor", RedColor);
    v.Field("emissionValue", emissionValue);
    v.Field("waitTime", waitTime);
    v.Field("yanipSonneSayisi", yanipSonneSayisi);
    v.Field("grupDegisimSayisi", grupDegisimSayisi);
    using C = ShortlandFlashingLightsManager;
    v.Method("ShortlandFlashingLightsControlFunction", this, &C::ShortlandFlashingLightsControlFunction);
    v.Method("OnOpenFlashingLightsButtonClicked", this, &C::OnOpenFlashingLightsButtonClicked);
    v.Method("OnCloseFlashingLightsButtonClicked", this, &C::OnCloseFlashingLightsButtonClicked);
    v.Method("FlashingLightsDeactive", this, &C::FlashingLightsDeactive);
}

void ShortlandFlashingLightsManager::Start() {
    LogUnsetReferences(*this);
    materialBlue_1.Take(BlueObject_1.Get());
    materialBlue_2.Take(BlueObject_2.Get());
    materialRed_1.Take(RedObject_1.Get());
    materialRed_2.Take(RedObject_2.Get());
    materialBlue_1_R.Take(BlueObject_1_R.Get());
    materialBlue_2_R.Take(BlueObject_2_R.Get());
    materialRed_1_R.Take(RedObject_1_R.Get());
    materialRed_2_R.Take(RedObject_2_R.Get());

    const std::string& scene = world().System<SceneManager>().ActiveSceneName();
    // In these two scenes the lights start switched on whatever the field was set to; elsewhere
    // the set value stands.
    if (scene == "MainMenu" || scene == "Garage") Shortland_FlashingLightsControl_bool = true;
}

void ShortlandFlashingLightsManager::Update() {
    if (Shortland_FlashingLightsControl_bool) {
        v1panel::SetButtonIcon(Shortland_FlashingLightsControl_Button, Shortland_FlashingLightsControl_Button_Icons, 0);
        // Without the running check each frame would start another routine, and their blinks would
        // overlap on the same materials.
        if (!flashRoutine_.IsRunning()) flashRoutine_ = StartRoutine(FlashingLightsActive());
        return;
    }
    v1panel::SetButtonIcon(Shortland_FlashingLightsControl_Button, Shortland_FlashingLightsControl_Button_Icons, 1);
    // The routine is stopped before the lamps are cleared, so it cannot light a group again
    // afterwards. Resetting the handle lets the next switch-on start a fresh routine, from group
    // 1.
    StopRoutine(flashRoutine_);
    flashRoutine_ = {};
    FlashingLightsDeactive();
}

void ShortlandFlashingLightsManager::ShortlandFlashingLightsControlFunction() {
    // Only flips the state; the routine, the lamps and the button icon follow in the next Update.
    Shortland_FlashingLightsControl_bool = !Shortland_FlashingLightsControl_bool;
}

void ShortlandFlashingLightsManager::OnOpenFlashingLightsButtonClicked() {
    if (!flashRoutine_.IsRunning()) flashRoutine_ = StartRoutine(FlashingLightsActive());
}

void ShortlandFlashingLightsManager::OnCloseFlashingLightsButtonClicked() {
    StopRoutine(flashRoutine_);
    flashRoutine_ = {};
    FlashingLightsDeactive();
}

// Leaves the emission colours as they were. That does no harm to a later start, because LightGroup
// writes the colours again whenever it enables the keyword.
void ShortlandFlashingLightsManager::FlashingLightsDeactive() {
    for (auto* m : {&materialBlue_1, &materialBlue_2, &materialRed_1, &materialRed_2, &materialBlue_1_R,
                    &materialBlue_2_R, &materialRed_1_R, &materialRed_2_R})
        if (Material* mat = m->get()) mat->DisableKeyword(kEmissionKeyword);
}

// Any value other than 1 means the second group. The colours are worked out anew on each blink, so
// a change to BlueColor, RedColor or emissionValue shows at the next one.
void ShortlandFlashingLightsManager::LightGroup(int group) {
    const bool first = group == 1;
    const Color blue = Scaled(BlueColor, emissionValue);
    const Color red = Scaled(RedColor, emissionValue);
    for (auto* m :
         first ? std::array{&materialBlue_1, &materialBlue_1_R} : std::array{&materialBlue_2, &materialBlue_2_R})
        if (Material* mat = m->get()) mat->SetColor(kEmissionColor, blue);
    for (auto* m : first ? std::array{&materialRed_1, &materialRed_1_R} : std::array{&materialRed_2, &materialRed_2_R})
        if (Material* mat = m->get()) mat->SetColor(kEmissionColor, red);
    // The two lists together cover all eight lamps, so after this call only the chosen group has
    // its keyword on. A new lamp has to be added to both lists, to DarkenGroup and to
    // FlashingLightsDeactive.
    const auto lit = first ? std::array{&materialBlue_1, &materialBlue_1_R, &materialRed_1, &materialRed_1_R}
                           : std::array{&materialBlue_2, &materialBlue_2_R, &materialRed_2, &materialRed_2_R};
    const auto dark = first ? std::array{&materialBlue_2, &materialBlue_2_R, &materialRed_2, &materialRed_2_R}
                            : std::array{&materialBlue_1, &materialBlue_1_R, &materialRed_1, &materialRed_1_R};
    for (auto* m : lit)
        if (Material* mat = m->get()) mat->EnableKeyword(kEmissionKeyword);
    for (auto* m : dark)
        if (Material* mat = m->get()) mat->DisableKeyword(kEmissionKeyword);
}

// Black emission only; the keywords stay as they are until the other group lights.
void ShortlandFlashingLightsManager::DarkenGroup(int group) {
    const auto lamps = group == 1 ? std::array{&materialBlue_1, &materialBlue_1_R, &materialRed_1, &materialRed_1_R}
                                  : std::array{&materialBlue_2, &materialBlue_2_R, &materialRed_2, &materialRed_2_R};
    for (auto* m : lamps)
        if (Material* mat = m->get()) mat->SetColor(kEmissionColor, Color::Black());
}

Routine ShortlandFlashingLightsManager::FlashingLightsActive() {
    int series = 0;
    while (true) {
        // Records whether this pass has waited at all, for the check at the end of the loop.
        bool waited = false;
        for (int group : {1, 2}) {
            // With 3 blinks and a waitTime of 0.1, each group takes 3 * (0.1 + 0.1) = 0.6 s and a
            // pass over both takes 1.2 s.
            for (int i = 0; i < yanipSonneSayisi; ++i) {
                LightGroup(group);
                co_await WaitForSeconds(waitTime);
                DarkenGroup(group);
                co_await WaitForSeconds(waitTime);
                waited = true;
            }
        }
        // Adds one more dark pause after every pass but the last of a series. With
        // grupDegisimSayisi at 2, the first pass makes series 1 and pauses; the second makes it 2,
        // which resets it to 0 and goes on without a pause. At 1 or less there is never an extra
        // pause.
        if (++series < grupDegisimSayisi) {
            co_await WaitForSeconds(waitTime);
            waited = true;
        } else {
            series = 0;
        }
        // No blinks and no pause would spin for ever inside one frame.
        if (!waited) co_await NextFrame();
    }
}

}  // namespace cordon::game
