#pragma once
// The Shortland armoured vehicle's blue and red beacons: two groups of four
// lamps (front and rear, blue and red) that flash in turn while the flag is
// set. A cycle is yanipSonneSayisi blinks of group 1, as many of group 2,
// each blink waitTime lit and waitTime dark, then one more dark pause in all
// but every grupDegisimSayisi-th cycle. The waits run on game time. In the
// "MainMenu" and "Garage" scenes the beacons flash on their own.

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace cordon {
class Material;
class MeshRenderer;
namespace ui {
class Button;
}
}  // namespace cordon

namespace cordon::game {

// A renderer's own material instance, taken before the first frame; reads as
// missing once the renderer is gone.
struct V1MaterialInstance {
    Handle<MeshRenderer> renderer;
    void Take(GameObject* obj);
    Material* get() const;
};

class ShortlandFlashingLightsManager : public Component {
    CORDON_COMPONENT(ShortlandFlashingLightsManager)
public:
    Handle<ui::Button> Shortland_FlashingLightsControl_Button;
    std::vector<AssetRef> Shortland_FlashingLightsControl_Button_Icons;  // 0 on, 1 off
    bool Shortland_FlashingLightsControl_bool = false;
    Handle<GameObject> BlueObject_1, RedObject_1, BlueObject_1_R, RedObject_1_R;
    Handle<GameObject> BlueObject_2, RedObject_2, BlueObject_2_R, RedObject_2_R;
    Color BlueColor{0, 0, 1, 1};
    Color RedColor{1, 0, 0, 1};
    float emissionValue = 1;
    float waitTime = 0;
    int yanipSonneSayisi = 4;   // blinks of one group before the other takes over
    int grupDegisimSayisi = 4;  // cycles in a series

    V1MaterialInstance materialBlue_1, materialBlue_2, materialRed_1, materialRed_2;
    V1MaterialInstance materialBlue_1_R, materialBlue_2_R, materialRed_1_R, materialRed_2_R;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void ShortlandFlashingLightsControlFunction();
    void OnOpenFlashingLightsButtonClicked();
    void OnCloseFlashingLightsButtonClicked();
    void FlashingLightsDeactive();

    bool IsFlashing() const { return flashRoutine_.IsRunning(); }

private:
    Routine FlashingLightsActive();
    void LightGroup(int group);
    void DarkenGroup(int group);

    RoutineHandle flashRoutine_;
};

}  // namespace cordon::game
