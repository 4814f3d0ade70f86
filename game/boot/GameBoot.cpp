/*
 * Readies a World for play in steps: component types are registered, project.json is read into a
 * BootResult, and its settings then create and configure the engine systems. The nav bake shows
 * the order: register, load, stop if the load failed, make the world, install, and instantiate
 * templates last. Problems in the data come back as error strings or go to the log. CheckAssets
 * stands apart and validates data files without a world set up for play.
 */
#include "game/boot/GameBoot.h"

#include "game/activists/ActivistsModule.h"
#include "game/boot/StoreNotice.h"
#include "game/ads/GameAdsModule.h"
#include "game/localization/LocalizationModule.h"
#include "game/localization/SavedLanguage.h"
#include "game/localization/TextBindingCheck.h"
#include "game/menus/GarageDataCheck.h"
#include "game/menus/MenusModule.h"
#include "game/mission/MissionModule.h"
#include "game/mission/SceneFlowModule.h"
#include "game/v1/gameplay/V1GameplayModule.h"
#include "game/v1/menus/V1MenusModule.h"
#include "game/vehicle/GameVehicleModule.h"

#include "platform/anim/AnimModule.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/Registry.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/markers/MarkersModule.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"
#include "game/look/ActivistFigureLook.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleModule.h"

namespace cordon::game {

void RegisterAllComponents() {
    // New component types join here, either through their module's function or, like StoreNotice,
    // with a direct Register call.
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterPhysicsComponents(r);
    RegisterAnimComponents(r);
    RegisterAudioComponents(r);
    RegisterRenderComponents(r);
    RegisterMarkersComponents(r);
    ui::RegisterUiComponents(r);
    RegisterVehicleComponents(r);
    r.Register<l10n::LocalizeStringEvent>();
    RegisterNavComponents();
    RegisterFxComponents();
    RegisterCharacterComponents();

    game::RegisterMissionComponents(r);
    game::RegisterSceneFlowComponents(r);
    game::RegisterGameVehicleComponents(r);
    game::RegisterGameAdsComponents(r);
    game::RegisterLocalizationComponents(r);
    game::RegisterMenusComponents(r);
    game::RegisterV1MenusComponents(r);
    game::RegisterActivistsComponents(r);
    game::RegisterV1GameplayComponents(r);
    game::RegisterLookComponents(r);
    r.Register<StoreNotice>();
}

std::vector<std::string> CheckAssets(const std::filesystem::path& dataDir) {
    std::vector<std::string> errors;
    // The loader fills a RenderSystem, so a throwaway world supplies one; just the error strings
    // outlive this call.
    World scratch;
    LoadMaterialLibrary(scratch.System<RenderSystem>(), dataDir / "materials.json", errors);
    for (auto& e : CheckTextBindings(dataDir)) errors.push_back(std::move(e));
    for (auto& e : CheckGarageData(dataDir)) errors.push_back(std::move(e));
    for (auto& e : CheckClipRecipes(dataDir / "audio")) errors.push_back(std::move(e));
    // The file is optional here: without it there is nothing to report. The parsed bindings are
    // dropped after the if, since the errors are the result wanted.
    if (ui::KeyBindings keys; std::filesystem::exists(dataDir / "controls.json"))
        ui::LoadKeyBindings(dataDir / "controls.json", keys, errors);
    return errors;
}

// The settings come back even when `ok` is false, so a caller must test `ok` before it builds a
// world from them, as the nav bake does.
BootResult LoadProject(const std::filesystem::path& dataDir) {
    BootResult result;
    result.ok = LoadProjectSettings(dataDir / "project.json", result.settings, result.errors);
    return result;
}

void InstallSystems(World& world, const std::filesystem::path& dataDir, const ProjectSettings& settings) {
    // Systems made here take part in every frame from the first one; the
    // others are made by the components that use them.
    world.System<input::InputSystem>();
    world.System<ui::UiSystem>();
    auto& physics = world.System<PhysicsWorld>();
    // Each entry is a pair of layers that ignore each other; the rule is in place before a scene
    // is loaded.
    for (const auto& [a, b] : settings.ignoreLayerCollisions) physics.IgnoreLayerCollision(a, b);
    world.System<FxSystem>();
    world.System<NavSystem>().SetDataDirectory(dataDir);
    world.System<AnimatorSystem>().SetDirectory(dataDir / "animators");
    world.System<AudioSystem>().SetDirectory(dataDir / "audio");
    world.System<TweenSystem>();
    world.System<CameraRigSystem>();
    ui::InstallKeyBindings(world, dataDir / "controls.json");
    // The last level is the starting one: with three levels the index is 2. An empty list is
    // skipped, because the same sum would give -1.
    if (!settings.qualityLevels.empty())
        world.System<QualitySettings>().SetLevels(settings.qualityLevels,
                                                  static_cast<int>(settings.qualityLevels.size()) - 1);
    // Material errors are logged and the setup goes on, whereas CheckAssets hands the same
    // loader's errors to its caller.
    std::vector<std::string> assetErrors;
    LoadMaterialLibrary(world.System<RenderSystem>(), dataDir / "materials.json", assetErrors);
    for (const auto& e : assetErrors) Log::Error(e);
    // The locales are filled in first because the startup choice below picks from them. The struct
    // is then moved into Configure and must not be read afterwards.
    l10n::LocalizationSettings l10nSettings;
    for (const auto& l : settings.locales) l10nSettings.locales.push_back({l.code, l.name});
    l10nSettings.tablesDirectory = dataDir / "l10n";
    // A first run (no stored choice) starts in the device's language.
    l10nSettings.startupLocaleCode =
        game::StartupLocaleCode(world.System<Application>().systemLanguage(), l10nSettings.locales);
    world.System<l10n::Localization>().Configure(std::move(l10nSettings));
    auto& scenes = world.System<SceneManager>();
    scenes.SetDataDirectory(dataDir);
    scenes.SetProjectSettings(settings);
    // Instantiating a TemplateRef, as StoreNoticeSystem and the nav bake do, depends on this
    // spawner, so it must be set before the first such call.
    world.SetTemplateSpawner(&scenes.Templates());
    // Made here because its work is done in BeginFrame, which polls for save notices; the
    // StoreNotice component that it spawns does not create it.
    world.System<StoreNoticeSystem>();
}

}  // namespace cordon::game
