#pragma once
// Two version-1 display components. dateTimeManager writes the local date and
// time ("dd/MM/yyyy HH:mm:ss" with the device culture's separators) every
// frame. fpsLimitManager asks for its target frame rate when created and,
// while the time scale is exactly 1, samples the frame rate about every 0.6 s
// of game time into "FPS:" and the rate rounded up.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Text;
}

namespace cordon::game {

class dateTimeManager : public Component {
    CORDON_COMPONENT(dateTimeManager)
public:
    static constexpr const char* kPattern = "dd/MM/yyyy HH:mm:ss";
    Handle<ui::Text> tarihSaatText;

    void Describe(FieldVisitor& v) override;
    void Update() override;
};

class fpsLimitManager : public Component {
    CORDON_COMPONENT(fpsLimitManager)
public:
    int fpsLimit = 0;
    Handle<ui::Text> fpsText;
    float count = 0;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override { StartRoutine(SampleForEver()); }

    // "FPS:" and 1 / frameSeconds rounded up.
    static std::string Readout(float frameSeconds, float* rate = nullptr);

private:
    Routine SampleForEver();
};

}  // namespace cordon::game
