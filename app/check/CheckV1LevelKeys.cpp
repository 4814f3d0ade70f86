// Version 1 remembers the picked level as its scene name followed by "Click"
// and the level start loads the scene that the key names; a key whose scene
// is not in the scene list leaves the player who paid for it nowhere to go.
#include <string>

#include "app/check/DataCheck.h"
#include "game/v1/menus/SceneLoaders.h"

namespace cordon::check {

void CheckV1LevelKeys(const DataSet& data, Report& report) {
    ForEachCall(data, [&](const Site& site, const PersistentCall& call) {
        if (call.component != "sceneLoader" || call.method != "levelClick" || call.arg.kind != ArgKind::String) return;
        const std::string scene = game::levelSceneLoadManager::SceneNameOf(call.arg.s);
        if (!data.settings.HasScene(scene))
            report.Error(site.Where() + ": sceneLoader.levelClick is given '" + call.arg.s + "', whose scene '" +
                         scene + "' is not in the scene list of project.json");
    });
    ForEachComponent(data, [&](const Site& site) {
        if (site.component.TypeName() != "rewardedADManager") return;
        const std::string* name = StringField(site.component, "mainMenuScene");
        if (name && !data.settings.HasScene(*name))
            report.Error(site.Where() + ".mainMenuScene: the scene '" + *name +
                         "' is not in the scene list of project.json");
    });
}

}  // namespace cordon::check
