// Nobody is sent to stand where the vehicle drives: in every mission that
// spawns a city map, no escape point, barricade zone or hand-in point lies
// on one of the map's carriageways (its streets, ring road and lanes). An
// activist that flees to a point in the street waits there to be run over,
// and a zone or hand-in point in the street puts the officer and the pushed
// barricades in the vehicle's way.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/check/DataCheck.h"
#include "game/activists/ActivistTriggers.h"
#include "game/activists/EnemyMovement.h"
#include "game/activists/FireExtinguishingManagerV2.h"
#include "game/mission/Carriageway.h"
#include "game/mission/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace cordon::check {

namespace {

std::vector<const game::Carriageway*> Carriageways(const DataSet& data, const std::string& map) {
    std::vector<const game::Carriageway*> out;
    for (const BuiltFile& b : data.built)
        if (b.isTemplate && b.name == map)
            for (GameObject* root : b.roots)
                root->VisitHierarchy(true, [&](const GameObject& o) {
                    for (const game::Carriageway* lane : o.GetComponents<game::Carriageway>()) out.push_back(lane);
                    return true;
                });
    return out;
}

// The ground a trigger covers: its box's footprint, else its position.
void Footprint(const GameObject& o, Vector3& centre, float& halfX, float& halfZ) {
    centre = o.transform().position();
    halfX = halfZ = 0;
    if (const auto* box = o.GetComponent<BoxCollider>()) {
        const Vector3 s = box->size.get() * o.transform().lossyScale();
        centre = o.transform().TransformPoint(box->center);
        halfX = std::abs(s.x) * 0.5f;
        halfZ = std::abs(s.z) * 0.5f;
    }
}

void CheckScene(const BuiltFile& scene, const std::string& map, const std::vector<const game::Carriageway*>& lanes,
                Report& report) {
    auto test = [&](const GameObject& o, const char* what) {
        Vector3 centre;
        float halfX = 0, halfZ = 0;
        Footprint(o, centre, halfX, halfZ);
        for (const game::Carriageway* lane : lanes)
            if (lane->Overlaps(centre, halfX, halfZ)) {
                report.Error(scene.file + ": " + o.Path() + ": " + what + " stands on the carriageway '" +
                             lane->gameObject().Path() + "' of templates/" + map + ".json");
                return;
            }
    };
    std::vector<const GameObject*> escapes;
    for (GameObject* root : scene.roots)
        root->VisitHierarchy(true, [&](const GameObject& o) {
            if (o.GetComponent<game::PlayerDetentionManagerV2>()) test(o, "the hand-in point");
            if (o.GetComponent<game::ActivistBarricadeContactManager>()) test(o, "the barricade zone");
            if (auto* move = o.GetComponent<game::EnemyMovement>())
                for (const auto& target : move->_escapeTargets)
                    if (const GameObject* p = target.Get();
                        p && std::find(escapes.begin(), escapes.end(), p) == escapes.end())
                        escapes.push_back(p);
            return true;
        });
    for (const GameObject* p : escapes) test(*p, "the escape point");
}

}  // namespace

void CheckStreetsClear(const DataSet& data, Report& report) {
    for (const BuiltFile& b : data.built) {
        if (b.isTemplate) continue;
        std::string map;
        for (GameObject* root : b.roots)
            if (const auto* gm = root->GetComponent<game::GameManager>()) map = gm->Map().name;
        if (map.empty()) continue;
        const auto lanes = Carriageways(data, map);
        if (lanes.empty())
            report.Error("templates/" + map + ".json: the city map has no Carriageway, so " + b.file +
                         " cannot be checked for points in the street");
        else
            CheckScene(b, map, lanes, report);
    }
}

}  // namespace cordon::check
