/*
 * Feeds two text labels, the clock by formatting the local time anew each frame, the frame rate
 * through an endless routine that sleeps between samples.
 */
#include "game/v1/menus/ClockTexts.h"

#include <cmath>

#include "game/v1/menus/V1MenuSupport.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/text/ClockService.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void dateTimeManager::Describe(FieldVisitor& v) { v.Field("tarihSaatText", tarihSaatText); }

void dateTimeManager::Update() {
    ui::Text* t = tarihSaatText.Get();
    if (!t) return;
    t->text = v1menu::CurrentCulture(world()).FormatDateTime(world().System<ClockService>().LocalNowTicks(), kPattern);
}

void fpsLimitManager::Describe(FieldVisitor& v) {
    v.Field("fpsLimit", fpsLimit);
    v.Field("fpsText", fpsText);
}

void fpsLimitManager::Awake() { world().System<Application>().SetTargetFrameRate(fpsLimit); }

// Rounds up for display only: 0.016 s gives 62.5, shown as 63, while the optional rate receives
// 62.5.
std::string fpsLimitManager::Readout(float frameSeconds, float* rate) {
    const float r = 1.0f / frameSeconds;
    if (rate) *rate = r;
    return "FPS:" + text::FormatFloat(std::ceil(r));
}

Routine fpsLimitManager::SampleForEver() {
    for (;;) {
        if (world().time().timeScale() == 1.0f) {
            co_await WaitForSeconds(0.1f);
            const std::string readout = Readout(world().time().deltaTime(), &count);
            if (ui::Text* t = fpsText.Get()) t->text = readout;
        }
        // This wait sits outside the condition so that the loop still yields when the time scale
        // is not 1; without it the routine would spin without returning control.
        co_await WaitForSeconds(0.5f);
    }
}

}  // namespace cordon::game
