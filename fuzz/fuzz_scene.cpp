// Scene and template files: parse, build every object and bind every field
// into a world, run the create steps, then tear the world down. The platform's
// component types stand in for the game's: they cover every field kind.
#include "fuzz/FuzzSupport.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/UiModule.h"

using namespace cordon;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](LogLevel, std::string_view) {});
    auto& r = ComponentRegistry::Global();
    RegisterPhysicsComponents(r);
    RegisterAnimComponents(r);
    RegisterAudioComponents(r);
    RegisterRenderComponents(r);
    ui::RegisterUiComponents(r);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    World world;
    TemplateLibrary templates("/nonexistent");
    // The same text as a template, so instances and overrides are reached too.
    templates.AddTemplateText("T", text);
    const std::vector<std::string> tags{"MainCamera", "Player"};
    templates.SetTags(tags);
    SceneLoadOptions options;
    options.templates = &templates;
    options.tags = &tags;
    LoadSceneFromString(world, text, "scenes/Fuzz.json", options);
    world.Instantiate(TemplateRef{"T"}, Vector3(0), Quaternion(1, 0, 0, 0));
    world.Step(0.02f);
    return 0;
}
