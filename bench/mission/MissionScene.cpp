#include "bench/mission/MissionScene.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <unistd.h>
#include <vector>

#include "game/activists/EnemyAI.h"
#include "game/activists/EnemyMovement.h"
#include "game/boot/GameBoot.h"
#include "game/mission/SceneReferences.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"

namespace cordon::bench {
namespace {

constexpr float kSpacing = 3;          // metres at least between two added activists
constexpr float kClearOfOfficer = 20;  // metres; activists throw at him from 15 m
constexpr float kSkyHeight = 40;       // metres above the streets, over every roof
constexpr float kFigureRadius = 0.4f;  // an activist's capsule and a little room
constexpr float kFigureHeight = 1.8f;

}  // namespace

MissionScene::MissionScene(int activists) {
    Log::SetSink([](LogLevel, std::string_view) {});
    game::RegisterAllComponents();
    const auto dataDir = DataDirectory();
    auto project = game::LoadProject(dataDir);
    world = std::make_unique<World>(MakeWorldConfig(project.settings));
    game::InstallSystems(*world, dataDir, project.settings);
    // One folder per process: two benchmarks may run at once on other cores.
    prefs = std::filesystem::temp_directory_path() / ("cordon-bench-mission-" + std::to_string(getpid()));
    std::filesystem::remove_all(prefs);
    world->System<PrefsService>().UseFolder(prefs);
    // Offline: the mission's interstitial countdown would otherwise stop
    // time for an advert a minute into a long run.
    world->System<Application>().SetInternetReachability(NetworkReachability::NotReachable);
    world->System<SceneManager>().LoadSceneNow("Mission05");
    world->StepFrames(2, kMissionStep);
    if (activists >= 0) SetActivists(activists);
    world->StepSeconds(1, kMissionStep);  // runs under way, throws in the air
}

MissionScene::~MissionScene() {
    world.reset();
    std::filesystem::remove_all(prefs);
}

Vector3 MissionScene::OfficerPosition() const {
    const auto* refs = game::SceneReferences::Instance();
    return refs && refs->PlayerCharacter ? refs->PlayerCharacter->transform().position() : Vector3{0};
}

int MissionScene::ActivistCount() const { return static_cast<int>(world->FindObjectsOfType<game::EnemyAI>().size()); }

int MissionScene::RunningCount() const {
    int running = 0;
    for (auto* a : world->FindObjectsOfType<game::EnemyAI>()) running += a->IsRunning;
    return running;
}

int MissionScene::SleepingCount() const {
    int sleeping = 0;
    for (auto* a : world->FindObjectsOfType<game::EnemyAI>())
        if (const auto* rb = a->GetComponent<Rigidbody>()) sleeping += rb->IsSleeping();
    return sleeping;
}

bool MissionScene::OnOpenStreet(const Vector3& at) {
    RaycastHit down;
    if (!Raycast(*world, at + Vector3{0, kSkyHeight, 0}, {0, -1, 0}, kSkyHeight + 1, &down) ||
        std::abs(down.point.y - at.y) > kGroundTolerance)
        return false;
    const auto feet = OverlapSphere(*world, at + Vector3{0, kFigureRadius + kGroundTolerance, 0}, kFigureRadius, false);
    const auto head = OverlapSphere(*world, at + Vector3{0, kFigureHeight - kFigureRadius, 0}, kFigureRadius, false);
    return feet.empty() && head.empty();
}

void MissionScene::SetActivists(int n) {
    auto placed = world->FindObjectsOfType<game::EnemyMovement>();
    std::vector<Handle<GameObject>> escapes = placed.front()->_escapeTargets;
    for (size_t i = static_cast<size_t>(n); i < placed.size(); ++i) world->Destroy(&placed[i]->gameObject());
    std::mt19937 rng(14);
    std::uniform_real_distribution<float> coord(-95, 95);
    auto& nav = world->System<NavSystem>();
    const Vector3 officer = OfficerPosition();
    std::vector<Vector3> taken;
    for (size_t i = 0; i < std::min(placed.size(), static_cast<size_t>(n)); ++i)
        taken.push_back(placed[i]->transform().position());
    for (int have = static_cast<int>(taken.size()), tries = 0; have < n && tries < 200000; ++tries) {
        const Vector3 p{coord(rng), 0, coord(rng)};
        NavMeshHit hit;
        // On a street, and out of throwing range of the officer where he
        // stands at the start, as the level's own are: stoned, he would die
        // and the failed mission would stop time.
        if (!nav.SamplePosition(p, 1.0f, hit) || math::Distance(p, officer) < kClearOfOfficer) continue;
        if (math::Distance(Vector3{hit.position.x, 0, hit.position.z}, p) > 0.2f) continue;
        // Apart from the others, as a level places them (its crowds stand
        // 10 m apart and more), not piled into one another.
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const Vector3& q) { return math::Distance(q, hit.position) < kSpacing; }))
            continue;
        // On open street: the first thing below from high up is the ground
        // at the nav point (no roof), and nothing solid stands where the
        // figure would. The nav mesh also lies under some buildings, and a
        // figure made inside one is pushed down through the ground and
        // stays wedged there, in deep contact every step.
        if (!OnOpenStreet(hit.position)) continue;
        GameObject* a = world->Instantiate(TemplateRef{"Activist01"}, hit.position, math::Identity());
        if (!a) break;
        a->GetComponent<game::EnemyMovement>()->_escapeTargets = escapes;
        taken.push_back(hit.position);
        ++have;
    }
    world->StepFrames(1, kMissionStep);
}

void MissionScene::Flee() {
    const Vector3 officer = OfficerPosition();
    for (auto* m : world->FindObjectsOfType<game::EnemyMovement>()) {
        game::EnemyAI* ai = m->_enemyAI.Get();
        if (!ai || ai->SurrenderActive || ai->DeathActive) continue;
        ai->EscapeActive = ai->IsRunning = true;
        m->UpdateEscapeTarget(officer);
    }
}

void MissionScene::FleeOn() {
    for (auto* m : world->FindObjectsOfType<game::EnemyMovement>()) {
        game::EnemyAI* ai = m->_enemyAI.Get();
        if (!ai || ai->IsRunning || ai->SurrenderActive || ai->DeathActive || m->_escapeTargets.empty()) continue;
        // Arrived: on to the escape point farthest from where it stands.
        GameObject* next = nullptr;
        float farthest = -1;
        for (const auto& h : m->_escapeTargets)
            if (GameObject* p = h.Get()) {
                const float d = math::Distance(p->transform().position(), ai->transform().position());
                if (d > farthest) {
                    farthest = d;
                    next = p;
                }
            }
        if (!next) continue;
        ai->EscapeActive = ai->IsRunning = true;
        m->_target.Reset(next);
        if (NavMeshAgent* agent = m->_agent.Get()) agent->SetDestination(next->transform().position());
    }
}

std::string MissionScene::Fault(bool running) const {
    if (world->time().timeScale() == 0) return "the mission failed during the measurement";
    // A running figure may be up a kerb or a ramp, never under the street.
    for (auto* a : world->FindObjectsOfType<game::EnemyAI>())
        if (const float y = a->transform().position().y; y < -kGroundTolerance || (!running && y > kGroundTolerance))
            return "an activist left the street surface during the measurement (at y = " + std::to_string(y) + ")";
    return {};
}

}  // namespace cordon::bench
