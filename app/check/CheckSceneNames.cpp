// Scene names that the data hands to a loader must be in project.json's scene
// list: the scene manager refuses any other, and the player is left on a
// loading panel or a button that does nothing.
#include "app/check/DataCheck.h"

namespace cordon::check {

namespace {

struct Use {
    const char* component;
    const char* member;  // a handler taking the scene name, or a string field holding it
};

// Handlers bound to buttons with a scene name as their argument.
constexpr Use kLoadHandlers[] = {
    {"SceneLoaderManager", "LoadScene"},
    {"LevelSelectionManager", "PlaySelectedLevel"},
    {"sceneLoader", "LoadScene"},
};

// Fields whose text is a scene that the component loads.
constexpr Use kSceneFields[] = {
    {"MainMenuLoadManager", "_sceneName"},
    {"VehicleSelectionManager", "_levelSelectionSceneName"},
    {"MainMenuLoad", "mainMenuScene"},
    {"levelSceneLoadManager", "mainMenuScene"},
};

}  // namespace

void CheckSceneNames(const DataSet& data, Report& report) {
    auto unknown = [&](const std::string& name) { return !data.settings.HasScene(name); };
    ForEachCall(data, [&](const Site& site, const PersistentCall& call) {
        for (const Use& u : kLoadHandlers)
            if (call.component == u.component && call.method == u.member && call.arg.kind == ArgKind::String &&
                unknown(call.arg.s))
                report.Error(site.Where() + ": " + call.component + "." + call.method + " is given the scene '" +
                             call.arg.s + "', which is not in the scene list of project.json");
    });
    ForEachComponent(data, [&](const Site& site) {
        for (const Use& u : kSceneFields) {
            if (site.component.TypeName() != u.component) continue;
            const std::string* name = StringField(site.component, u.member);
            if (name && unknown(*name))
                report.Error(site.Where() + "." + u.member + ": the scene '" + *name +
                             "' is not in the scene list of project.json");
        }
    });
}

}  // namespace cordon::check
