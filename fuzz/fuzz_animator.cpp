// Animator controllers: parse, then drive an animator through the result.
#include "fuzz/FuzzSupport.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace cordon;

// Silences the log once, then reads each input as a controller and, if it parses, runs it for
// eight frames of 0.1 s on an Animator in a new World.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto controller = AnimatorController::Parse(fuzz::Text(data, size), "animators/Fuzz.json", &error);
    if (!controller) return 0;
    World world;
    auto* a = world.CreateObject("A")->AddComponent<Animator>();
    a->SetController(controller);
    // Both setters run on every parameter whatever its declared type, so mismatched calls are
    // tried too.
    for (const auto& p : controller->parameters) {
        a->SetBool(p.name, true);
        a->SetFloat(p.name, 1.0f);
    }
    for (int i = 0; i < 8; ++i) world.Step(0.1f);
    return 0;
}
