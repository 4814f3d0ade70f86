// The second, the third, the fourth and the largest mission won by input
// alone: every activist of the three kinds worn down by the water cannon and
// every fire put out, without running anyone over or losing the vehicle to
// molotovs or flames;
// on foot every activist cuffed and walked to the nearest hand-in point; back
// aboard, the barricades pushed into their zones (round a wall or a parked
// car a few metres at a time where the vehicle cannot get straight behind
// one), and the vehicle driven into the base. The vehicle keeps to the
// streets by a route read off the map, stops short of people and backs off a
// fire; the officer walks the navigation mesh and round the parked vehicle.
// Up to an hour of play: the plain build runs it, the sanitizer build skips
// it. TRACE=1 in the environment prints the map as read and the drive, walk
// and pushes as they go; each win prints the game time it took.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/activists/ActivistDeterredManagerV2.h"
#include "game/activists/ActivistTriggers.h"
#include "game/activists/EnemyAI.h"
#include "game/activists/FireExtinguishingManagerV2.h"
#include "game/autopilot/Autopilot.h"
#include "game/vehicle/PlayerVehicleDamageReceiverManager.h"
#include "platform/nav/NavSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/e2e/CityRoute.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

class RouteWinTest : public MissionPlay, public ::testing::WithParamInterface<int> {
protected:
    static constexpr float kFrame = 1.0f / 20;  // a coarse step: the mission is many minutes of play
    void SetUp() override { SetFrameTime(kFrame); }

    std::vector<game::EnemyAI*> Activists() { return world().FindObjectsOfType<game::EnemyAI>(); }
    Vector3 VehicleAt() { return Vehicle().transform().position(); }

    // What the vehicle keeps clear of: people not yet cuffed, burning fires,
    // barricades (but `except`).
    std::vector<CityRoute::Keep> KeepClear(const GameObject* except = nullptr) {
        std::vector<CityRoute::Keep> keep;
        for (game::EnemyAI* ai : Activists())
            if (!ai->DetentionActive && !ai->DeathActive)
                keep.push_back({ai->transform().position(), ai->IsRunning && !ai->SurrenderActive ? 6.0f : 4.0f});
        for (auto* fire : world().FindObjectsOfType<game::FireExtinguishingManagerV2>())
            if (!fire->_fireDestroyed) keep.push_back({fire->transform().position(), 6});
        for (int k = 1; k <= 8; ++k) {
            GameObject* b = world().Find(Name("Barricade_", k));
            if (b && b != except) keep.push_back({b->transform().position(), 3.5f});
        }
        return keep;
    }
    static std::string Name(const char* prefix, int k) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%02d", prefix, k);
        return buf;
    }

    // Nothing unmoving between a turret standing at `at` and `target`.
    bool ClearShot(Vector3 at, Vector3 target) {
        Vector3 from = at + Vector3{0, 3, 0};
        Vector3 to = target + Vector3{0, 1, 0};
        const Vector3 d = to - from;
        const float len = math::Magnitude(d);
        for (const RaycastHit& hit : RaycastAll(world(), from, d / len, len))
            if (hit.collider && CityRoute::Unmoving(*hit.collider)) return false;
        return true;
    }

    // Whether the vehicle standing at `p` reaches `target` at `reach`: a
    // little inside it, with a clear shot and room round it to turn and back
    // out (parked against a wall or a container, the vehicle can wedge
    // itself for good).
    bool StandOff(Vector3 p, Vector3 target, float reach) {
        const float d = FlatDistance(p, target);
        return d > reach - 4 && d < reach - 0.5f && ClearShot(p, target) && !Solid(p, 4);
    }
    // Metres by the streets to where the vehicle reaches `target` at
    // `reach`; 0 when it does from where it stands, a kilometre more than
    // the straight line when no street leads there.
    float DriveLength(Vector3 target, float reach, const std::vector<CityRoute::Keep>& keep) {
        const Vector3 at = VehicleAt();
        if (FlatDistance(at, target) < reach && ClearShot(at, target)) return 0;
        bool accepted = false;
        const std::vector<Vector3> way = route_.Plan(
            at, target, keep, [&](Vector3 p) { return StandOff(p, target, reach); }, &accepted);
        if (!accepted) return FlatDistance(at, target) + 1000;
        float length = 0;
        for (size_t k = 1; k < way.size(); ++k) length += FlatDistance(way[k - 1], way[k]);
        return length;
    }

    // Drives by the arrow keys along the street route to `target` (to a
    // place `good` accepts, when given) until `done` or the end of a route
    // that found such a place; backs out when the vehicle stops against
    // something. False when it timed out or the route's end was only the
    // nearest it could get.
    bool DriveRoute(const std::function<Vector3()>& target, const std::function<bool()>& done, float seconds,
                    const std::function<bool(Vector3)>& good = {}, float topKmh = 20,
                    const GameObject* except = nullptr) {
        std::vector<Vector3> way;
        bool arrived = false, accepted = !good;
        int frame = 0, backing = 0, turning = 0;
        float stuck = 0;
        Vector3 lastAt = VehicleAt();
        // Counts the time without two metres of headway; true once it passes three seconds.
        auto Progress = [&](Vector3 at) {
            stuck += kFrame;
            if (FlatDistance(at, lastAt) > 2) {
                lastAt = at;
                stuck = 0;
            }
            if (stuck <= 3) return false;
            stuck = 0;
            return true;
        };
        bool left = false, right = false, up = false, down = false, brake = false;
        auto set = [&](const char* key, bool& held, bool want) {
            if (held != want) Key(key, want);
            held = want;
        };
        const bool ok = StepUntil(
            [&] { return done() || arrived; }, seconds,
            [&] {
                const Vector3 at = VehicleAt();
                if (frame++ % 20 == 0)
                    way = route_.Plan(at, target(), KeepClear(except), good, good ? &accepted : nullptr);
                if (!way.empty() && FlatDistance(at, way.back()) < 2.5f) {
                    arrived = true;
                    return;
                }
                const Vector3 carrot = CityRoute::Carrot(way, at, 6);
                const Vector3 fwd = Heading();
                const Vector3 to = Flat(carrot - at);
                const float side = math::Dot(math::Cross(fwd, to), Vector3{0, 1, 0});
                const float angle = std::atan2(side, math::Dot(fwd, to)) * math::kRad2Deg;  // > 0: to the right
                const float speed = Car().speed();
                if (std::getenv("TRACE") && frame % 100 == 0)
                    std::printf("  drive %s -> carrot %.0f,%.0f target %.0f,%.0f way %zu speed %.0f angle %.0f%s\n",
                                Where().c_str(), (double)carrot.x, (double)carrot.z, (double)target().x,
                                (double)target().z, way.size(), (double)speed, (double)angle,
                                backing   ? " backing"
                                : turning ? " turning"
                                          : "");
                if (InFire() && backing == 0) backing = 40;
                // Someone by the bumper: straight back, the nose swinging nowhere;
                // with no room behind, pull forward turning away when they stand
                // well clear of the bumper's width.
                float personSide = 0;
                const bool nearFront = PersonNearFront(3.0f, &personSide);
                if (nearFront && backing == 0) backing = 30;
                // Someone behind: no backing into them; forward round instead.
                if (backing > 0 && !nearFront && PersonBehind(speed)) {
                    backing = 0;
                    turning = 30;
                }
                if (backing > 0) {
                    --backing;
                    set("Space", brake, false);
                    const bool pullAway = nearFront && stuck > 2 && std::abs(personSide) > 2.4f;
                    set("UpArrow", up, pullAway);
                    set("DownArrow", down, !pullAway && speed > -8);  // blind behind: never fast
                    set("LeftArrow", left, nearFront ? pullAway && personSide > 0 : angle > 10);
                    set("RightArrow", right, nearFront ? pullAway && personSide < 0 : angle < -10);
                    // Backed against something: forward on full lock the other
                    // way for a while, as a three-point turn goes on.
                    if (Progress(at) && !nearFront) {
                        backing = 0;
                        turning = 30;
                    }
                    return;
                }
                if (turning > 0 && !PersonNearFront(8) && !PersonAhead(speed)) {
                    --turning;
                    set("Space", brake, false);
                    set("DownArrow", down, false);
                    set("UpArrow", up, speed < 6);
                    set("LeftArrow", left, angle < 0);
                    set("RightArrow", right, angle >= 0);
                    if (Progress(at)) turning = 0;
                    return;
                }
                turning = 0;
                // Someone in the way ahead: stop, then back away.
                if (PersonAhead(speed)) {
                    set("UpArrow", up, false);
                    set("DownArrow", down, false);
                    set("Space", brake, true);
                    if (std::abs(speed) < 1) backing = 30;
                    return;
                }
                // The way lies behind: turn round by backing, steered the other way;
                // close behind (inside the turning circle, where driving on only
                // circles it) stop first.
                if (std::abs(angle) > 110) {
                    if (speed < 5) {
                        backing = 30;
                        return;
                    }
                    if (math::Magnitude(to) < 8) {
                        set("UpArrow", up, false);
                        set("Space", brake, true);
                        return;
                    }
                }
                set("Space", brake, false);
                set("LeftArrow", left, angle < -6);
                set("RightArrow", right, angle > 6);
                const float want = std::abs(angle) > 45 || PersonNearFront(10) ? 8 : topKmh;
                set("UpArrow", up, speed < want);
                set("DownArrow", down, speed > want + 6);
                // No headway for three seconds: back out and try again.
                if (Progress(at)) backing = 40;
            });
        ReleaseDrivingKeys();
        Step();
        return done() || (ok && accepted);
    }

    // A person not yet cuffed within the bumper's width ahead, nearer than
    // the vehicle needs to stop at `speedKmh`.
    bool PersonAhead(float speedKmh) {
        const Transform& t = Vehicle().transform();
        const Vector3 fwd = Heading();
        const Vector3 right = math::Cross(Vector3{0, 1, 0}, fwd);
        const float reach = 4.5f + std::max(speedKmh, 0.0f) / 3.6f * 1.2f;
        for (game::EnemyAI* ai : Activists()) {
            if (ai->DetentionActive || ai->DeathActive) continue;
            const Vector3 d = Flat(ai->transform().position() - t.position());
            const float ahead = math::Dot(d, fwd);
            if (ahead > 0 && ahead < reach && std::abs(math::Dot(d, right)) < (ai->IsRunning ? 4.0f : 2.4f))
                return true;
        }
        return false;
    }

    // The same behind the vehicle while it backs at `speedKmh` (< 0).
    bool PersonBehind(float speedKmh) {
        const Transform& t = Vehicle().transform();
        const Vector3 fwd = Heading();
        const Vector3 right = math::Cross(Vector3{0, 1, 0}, fwd);
        const float reach = 5.5f + std::max(-speedKmh, 0.0f) / 3.6f * 1.2f;
        for (game::EnemyAI* ai : Activists()) {
            if (ai->DetentionActive || ai->DeathActive) continue;
            const Vector3 d = Flat(ai->transform().position() - t.position());
            const float behind = -math::Dot(d, fwd);
            if (behind > 0 && behind < reach && std::abs(math::Dot(d, right)) < 3.4f) return true;
        }
        return false;
    }

    // A person not yet cuffed within `within` of the middle of the bumper;
    // `side`, when given, gets how far to the right of the vehicle's line
    // they stand.
    bool PersonNearFront(float within, float* side = nullptr) {
        const Transform& t = Vehicle().transform();
        const Vector3 fwd = Heading();
        const Vector3 right = math::Cross(Vector3{0, 1, 0}, fwd);
        const Vector3 bumper = Flat(t.position()) + fwd * 3.4f;
        for (game::EnemyAI* ai : Activists())
            if (!ai->DetentionActive && !ai->DeathActive && FlatDistance(ai->transform().position(), bumper) < within) {
                if (side) *side = math::Dot(Flat(ai->transform().position() - t.position()), right);
                return true;
            }
        return false;
    }

    bool InFire() {
        return Vehicle().GetComponentInChildren<game::PlayerVehicleDamageReceiverManager>()->ActiveFireCount() > 0;
    }

    // A drag across the drag area that turns the turret toward `target`,
    // started where the view is open: the middle of the screen, or beside
    // the refill panel while it is up there.
    void AimAt(Vector3 target) {
        auto px = game::TurretDragToward(world(), target);
        if (!px || std::abs(*px) < 8) return;
        const Vector2 c = OpenViewNear(Get<ui::RectTransform>(DragArea())->ScreenRect().center());
        const float p = std::clamp(*px, -200.0f, 200.0f);
        PointerDown(0, c);
        for (int i = 1; i <= 8; ++i) Inject(input::InputEvent::PointerMove(0, c + Vector2{p * i / 8, 0}));
        PointerUp(0, c + Vector2{p, 0});
    }
    // Sprays `target` from where the vehicle stands until `done`, re-aiming
    // by dragging twice a second, as long as its meter (`meter`, what its bar
    // shows) keeps falling; false when it gets out of reach or the jet does
    // not wear it down. The jet is left running, as a player swings it on
    // to the next target in reach; the caller shuts it before driving off.
    bool SprayUntil(const std::function<Vector3()>& target, const std::function<bool()>& done,
                    const std::function<float()>& meter, float reach, float seconds) {
        StopOnHandbrake();
        AimAt(target());
        Spray(true);
        int frame = 0;
        float last = meter();
        bool stalled = false;
        StepUntil([&] { return done() || stalled || FlatDistance(VehicleAt(), target()) > reach || InFire(); }, seconds,
                  [&] {
                      if (++frame % 10 == 0) AimAt(target());
                      if (frame % 100 == 0) {
                          stalled = meter() > last - 5;
                          last = meter();
                      }
                  });
        if (std::getenv("TRACE") && !done())
            std::printf("  spray gave up: meter %.0f at %.1f m%s%s\n", (double)meter(),
                        (double)FlatDistance(VehicleAt(), target()), stalled ? " (stalled)" : "",
                        InFire() ? " (in fire)" : "");
        return done();
    }

    // Walks the navigation mesh to wherever `target()` is until `done`.
    bool WalkPath(const std::function<Vector3()>& target, const std::function<bool()>& done, float seconds) {
        NavMeshPath path;
        int frame = 0, unstick = 0, stuck = 0;
        Vector3 corner{}, lastAt = Officer().transform().position();
        const bool ok = StepUntil(
            [&] { return done() || level().ActivistKilled; }, seconds,
            [&] {
                const Vector3 at = Officer().transform().position();
                // Caught for two seconds: on a building's corner (the mesh keeps
                // a narrower margin than his body needs) a few steps to the side;
                // steered round the parked vehicle into a wall, straight along
                // the mesh for a while. The two in turn.
                if (unstick > 0) {
                    --unstick;
                    const Vector3 d = Flat(corner - at);
                    SteerOfficerTowards(stuck % 2 ? at + math::Cross(d, Vector3{0, 1, 0}) - d * 0.5f : corner);
                    return;
                }
                if (frame % 40 == 39) {
                    if (FlatDistance(at, lastAt) < 0.3f) {
                        unstick = 20;
                        ++stuck;
                    }
                    lastAt = at;
                }
                if (frame++ % 10 == 0) {
                    corner = target();
                    if (world().System<NavSystem>().CalculatePath(at, target(), path))
                        for (size_t i = 1; i < path.corners.size(); ++i)
                            if (FlatDistance(path.corners[i], at) > 0.7f) {
                                corner = path.corners[i];
                                break;
                            }
                }
                const Vector3 steer = PastTheVehicle(corner);
                SteerOfficerTowards(steer);
                if (std::getenv("TRACE") && frame % 100 == 0)
                    std::printf(
                        "  walk officer %.1f,%.1f -> steer %.1f,%.1f corner %.1f,%.1f target %.1f,%.1f corners %zu%s\n",
                        (double)at.x, (double)at.z, (double)steer.x, (double)steer.z, (double)corner.x,
                        (double)corner.z, (double)target().x, (double)target().z, path.corners.size(),
                        frame % 1000 == 0 ? Around(at).c_str() : "");
            });
        ReleaseJoystick();
        Step();
        return ok && done();
    }

    // Something solid and unmoving within `r` of `p` at bumper height.
    bool Solid(Vector3 p, float r) {
        for (Collider* col : OverlapSphere(world(), {p.x, 1.0f, p.z}, r, false))
            if (CityRoute::Unmoving(*col)) return true;
        return false;
    }

    // Room for the vehicle on the line it takes to push a barricade at `b`
    // along `d`, its middle `offset` to the right of the barricade's: from
    // the barricade back `length` metres, nothing solid and no other
    // barricade.
    bool LaneClear(Vector3 b, Vector3 d, float offset, float length, const GameObject* pushed) {
        const Vector3 right = math::Cross(Vector3{0, 1, 0}, d);
        std::vector<Vector3> others;
        for (int k = 1; k <= 8; ++k)
            if (GameObject* other = world().Find(Name("Barricade_", k)); other && other != pushed)
                others.push_back(other->transform().position());
        for (float s = 0.5f; s <= length; s += 1)
            for (const float lateral : {-0.95f, 0.0f, 0.95f}) {
                const Vector3 p = b - d * s + right * (offset + lateral);
                if (Solid(p, 0.35f)) return false;
                for (const Vector3 o : others)
                    if (FlatDistance(o, p) < 1.6f) return false;
            }
        return true;
    }

    // Pushes `barricade` nose first until it lies inside the 8 m zone at
    // `zone`: straight for the zone where the vehicle has room behind it,
    // else along one street axis at a time, lined up a little to one side
    // when it lies against a wall. Each push starts from well behind, so
    // the vehicle comes in straight; a push is given up when the barricade
    // slides off the bumper or stops moving, and the vehicle backs off and
    // looks again.
    bool PushInto(GameObject* barricade, Vector3 zone) {
        auto at = [&] { return Flat(barricade->transform().position()); };
        auto inside = [&] {
            const Vector3 d = at() - zone;
            return std::abs(d.x) < 3.4f && std::abs(d.z) < 3.4f;
        };
        struct Push {
            Vector3 d;
            float offset, length;
        };
        std::vector<std::pair<Vector3, int>> failed;  // where the barricade lay and the push that did not move it
        for (int attempt = 0; attempt < 16 && !inside(); ++attempt) {
            const Vector3 b = at();
            const Vector3 r = zone - b;
            // Straight for the zone first, then ever further round from it
            // for a few metres at a time, each lined up in the middle and
            // then a little to either side.
            const float dist = math::Magnitude(r);
            const float a0 = std::atan2(r.z, r.x);
            std::vector<Push> tries;
            for (const float turn : {0, 15, -15, 30, -30, 45, -45, 60, -60, 75, -75, 90, -90})
                for (const float o : {0.0f, 0.5f, -0.5f, 0.9f, -0.9f}) {
                    const float a = a0 + turn * math::kDeg2Rad;
                    const float length = turn == 0 ? 1e3f : std::clamp(dist * std::cos(a - a0) - 1, 1.5f, 5.0f);
                    tries.push_back({{std::cos(a), 0, std::sin(a)}, o, length});
                }
            int pick = -1;
            for (size_t k = 0; k < tries.size() && pick < 0; ++k) {
                bool tried = false;
                for (auto& [where, which] : failed)
                    tried |= which == static_cast<int>(k) && FlatDistance(where, b) < 0.5f;
                if (!tried && LaneClear(b, tries[k].d, tries[k].offset, 7.5f, barricade)) pick = static_cast<int>(k);
            }
            if (pick < 0) return false;
            const Push push = tries[static_cast<size_t>(pick)];
            const Vector3 right = math::Cross(Vector3{0, 1, 0}, push.d);
            auto line = [&] { return at() + right * push.offset; };  // the vehicle's middle runs down this line
            if (std::getenv("TRACE"))
                std::printf("  push %s from %.1f,%.1f along %.2f,%.2f offset %.1f%s\n", barricade->name().c_str(),
                            (double)b.x, (double)b.z, (double)push.d.x, (double)push.d.z, (double)push.offset,
                            Where().c_str());
            // Round to well behind it, then in along the line.
            bool lined = false;
            for (const float back : {16.0f, 9.0f, 7.5f}) {
                if ((lined && back < 9) || !LaneClear(b, push.d, push.offset, back, barricade)) continue;
                lined = true;
                const Vector3 p = line() - push.d * back;
                DriveRoute([&] { return p; }, [&] { return FlatDistance(VehicleAt(), p) < 2.5f; }, 90, {}, 15);
            }
            auto along = [&] { return math::Dot(Flat(VehicleAt()) - line(), push.d); };  // < 0: behind it
            auto aside = [&] { return math::Dot(Flat(VehicleAt()) - line(), right); };
            const Vector3 start = b;
            float lastMoved = 0;
            double movedAt = world().time().time();
            bool off = false, stalled = false;
            auto pushed = [&] { return math::Dot(at() - start, push.d); };
            DriveUntil([&] { return line() + push.d * std::min(along() + 5, 3.0f); },
                       [&] {
                           if (along() < -4.5f || pushed() > lastMoved + 0.3f) {  // not there yet, or moving it
                               lastMoved = pushed();
                               movedAt = world().time().time();
                           }
                           stalled = world().time().time() - movedAt > 6;
                           off = along() > -5 && std::abs(aside()) > 1.3f;
                           return inside() || pushed() >= push.length || off || stalled;
                       },
                       40, 0, 10);
            StopOnHandbrake();
            Key("DownArrow", true);
            StepSeconds(1.5f);
            Key("DownArrow", false);
            StopOnHandbrake();
            if (FlatDistance(at(), b) < 0.5f) failed.push_back({b, pick});
            if (std::getenv("TRACE"))
                std::printf("  pushed %s %.1f m to %.1f,%.1f%s%s\n", barricade->name().c_str(), (double)pushed(),
                            (double)at().x, (double)at().z, off ? " (slid off)" : "", stalled ? " (stalled)" : "");
        }
        return inside();
    }

    std::string Where() {
        auto* damage = Vehicle().GetComponentInChildren<game::PlayerVehicleDamageReceiverManager>();
        char buf[128];
        std::snprintf(buf, sizeof buf, " (vehicle at %.0f, %.0f, armour %.0f, health %.0f; %.0f s in)",
                      static_cast<double>(VehicleAt().x), static_cast<double>(VehicleAt().z),
                      static_cast<double>(damage->_armor), static_cast<double>(damage->_health),
                      static_cast<double>(world().time().time()));
        return buf;
    }

    // What stands within 5 m of `p`: for reading when someone is stuck.
    std::string Around(Vector3 p) {
        std::string s;
        for (Collider* c : OverlapSphere(world(), p + Vector3{0, 1, 0}, 5, true)) {
            char buf[160];
            const Vector3 q = c->transform().position();
            std::snprintf(buf, sizeof buf, "\n  %s%s at %.1f, %.1f, %.1f", c->gameObject().name().c_str(),
                          c->isTrigger ? " (trigger)" : "", (double)q.x, (double)q.y, (double)q.z);
            s += buf;
        }
        return s;
    }

    std::string Failure() {
        std::string s;
        for (const std::string& line : log().Lines())
            if (line.find("Mission failed") != std::string::npos) s += "\n" + line;
        for (game::EnemyAI* ai : Activists())
            if (ai->DeathActive) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "\n%s died at %.1f, %.1f", ai->gameObject().name().c_str(),
                              static_cast<double>(ai->transform().position().x),
                              static_cast<double>(ai->transform().position().z));
                s += buf;
            }
        return s;
    }

    const float kFireReach = 13;
    const float kReach = 16;  // the jet's reach at the nozzle's pitch below
    CityRoute route_;
};

TEST_P(RouteWinTest, WonByInputAlone) {
#ifdef CORDON_SANITIZED_BUILD
    GTEST_SKIP() << "minutes of play: the plain build runs it";
#endif
    ASSERT_NO_FATAL_FAILURE(StartMission(0, 0, GetParam()));
    const int activists = level().MaxActivist, fireCount = level().MaxFire, barricades = level().MaxActivistBarricade;
    ASSERT_GT(activists, 0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    route_.Build(world());
    if (std::getenv("TRACE")) std::printf("%s", route_.Picture().c_str());
    PressNozzlePitch(12);  // a little down: the jet meets the street nearer

    // Every activist worn down and every fire put out, the nearest first;
    // an activist that runs off is followed. One out of reach is left for a
    // while.
    std::map<GameObject*, float> later;
    auto fires = world().FindObjectsOfType<game::FireExtinguishingManagerV2>();
    ASSERT_EQ(fires.size(), static_cast<size_t>(fireCount));
    for (int round = 0; round < 200 && world().time().time() < 2400; ++round) {
        if (level().CurrentActivist() == activists && level().CurrentFire() == fireCount) break;
        GameObject* a = nullptr;
        game::EnemyAI* ai = nullptr;
        game::FireExtinguishingManagerV2* fire = nullptr;
        float best = 0;
        // The nearest by the streets: a target across a block can be a
        // drive round the ring road, one down the street behind a short one.
        // A molotov thrower, the vehicle's one threat, counts a twentieth of
        // its straight distance: worn down while the armour lasts, one costs
        // the vehicle burns, not health.
        const std::vector<CityRoute::Keep> keep = KeepClear();
        auto consider = [&](GameObject& o) {
            if (later[&o] > world().time().time()) return false;
            const Vector3 p = o.transform().position();
            auto* x = o.GetComponent<game::EnemyAI>();
            const float reach = x ? kReach : kFireReach;
            const float straight = FlatDistance(p, VehicleAt());
            if (a && straight - reach >= best) return false;  // the streets are no shorter
            const float d = x && x->_molotovActive ? straight * 0.05f : DriveLength(p, reach, keep);
            if (a && d >= best) return false;
            a = &o;
            best = d;
            return true;
        };
        for (game::EnemyAI* x : Activists())
            if (!x->SurrenderActive && !x->DeathActive && consider(x->gameObject())) {
                ai = x;
                fire = nullptr;
            }
        for (game::FireExtinguishingManagerV2* f : fires)
            if (!f->_fireDestroyed && consider(f->gameObject())) {
                fire = f;
                ai = nullptr;
            }
        if (!a) {
            Spray(false);
            StepSeconds(1);
            continue;
        }
        auto at = [&] { return a->transform().position(); };
        auto done = [&] { return ai ? ai->SurrenderActive : fire->_fireDestroyed; };
        const float reach = ai ? kReach : kFireReach;
        auto inReach = [&] {
            return done() || (FlatDistance(VehicleAt(), at()) < reach && ClearShot(VehicleAt(), at()));
        };
        auto standOff = [&](Vector3 p) { return StandOff(p, at(), reach); };
        ASSERT_FALSE(level().MissionFaied()) << "lost on the way to " << a->name() << Where() << Failure();
        if (!inReach()) Spray(false);
        if (!DriveRoute(at, inReach, 60, standOff)) {
            later[a] = world().time().time() + 40;
            if (std::getenv("TRACE")) std::printf("%s out of reach%s\n", a->name().c_str(), Where().c_str());
            continue;
        }
        auto meter = [&] {
            auto* deterred = ai ? ai->gameObject().GetComponentInChildren<game::ActivistDeterredManagerV2>() : nullptr;
            return deterred ? deterred->_activistMaxDeterred : fire ? fire->_fireMaxHealth : 0;
        };
        if (!SprayUntil(at, done, meter, reach + 5, 40) && !done()) later[a] = world().time().time() + 20;
        ASSERT_FALSE(level().MissionFaied()) << "lost while at " << a->name() << Where() << Failure();
        if (std::getenv("TRACE"))
            std::printf("%s done=%d activists=%d fires=%d%s\n",
                        (fire ? a->transform().parent()->gameObject().name() : a->name()).c_str(), done(),
                        level().CurrentActivist(), level().CurrentFire(), Where().c_str());
    }
    Spray(false);
    ASSERT_EQ(level().CurrentFire(), fireCount) << Where();
    ASSERT_EQ(level().CurrentActivist(), activists) << Where();

    // On foot: each activist cuffed, the nearest first, and carried to the
    // hand-in point. The vehicle is parked on the handbrake first.
    Key("Space", true);
    StepUntil([&] { return std::abs(Car().speed()) < 0.1f; }, 5);
    StepSeconds(1);
    Click("Canvas/HUD/UIPlayerVehicle/ExitVehicleButton");
    Step();
    Key("Space", false);
    ASSERT_FALSE(level().EnterVehicle());
    const Vector3 parked = VehicleAt();
    // The nearest of the hand-in points to wherever the officer cuffed one.
    auto handIn = [&] {
        Vector3 best{};
        float bestD = 1e9f;
        for (auto* point : world().FindObjectsOfType<game::PlayerDetentionManagerV2>())
            if (const float d = FlatDistance(point->transform().position(), Officer().transform().position());
                d < bestD) {
                bestD = d;
                best = point->transform().position();
            }
        return best;
    };
    for (int handedIn = 0; handedIn < activists; ++handedIn) {
        game::EnemyAI* next = nullptr;
        for (game::EnemyAI* ai : Activists())
            if (ai->SurrenderActive && !ai->DetentionActive && !ai->DeathActive &&
                (!next || FlatDistance(ai->transform().position(), Officer().transform().position()) <
                              FlatDistance(next->transform().position(), Officer().transform().position())))
                next = ai;
        ASSERT_NE(next, nullptr) << handedIn;
        // Whoever the officer touches first on the way is the one cuffed.
        ASSERT_TRUE(
            WalkPath([&] { return next->transform().position(); }, [&] { return level().HasDetainedPerson(); }, 120))
            << "the officer never cuffed " << next->gameObject().name() << Around(Officer().transform().position())
            << Failure();
        StepSeconds(2.5f);  // the cuffing time
        const Vector3 to = handIn();
        ASSERT_TRUE(
            WalkPath([&] { return to; }, [&] { return level().CurrentActivistDetention() == handedIn + 1; }, 120))
            << "the hand-in never took " << handedIn + 1;
        ASSERT_FALSE(level().MissionFaied()) << Failure();
    }
    EXPECT_EQ(level().CurrentActivistDetention(), activists);
    EXPECT_LT(FlatDistance(VehicleAt(), parked), 0.5f) << "the parked vehicle rolled away";
    ASSERT_FALSE(level().ObjectivesCompleted()) << "the barricades are still to be pushed";

    // Back aboard; each pair of barricades pushed into its zone.
    Transform* door = Vehicle().transform().Find("DriveVehicle");
    ASSERT_TRUE(WalkPath([&] { return door->position(); }, [&] { return level().VehicleDoorContact(); }, 120));
    ASSERT_TRUE(Active("Canvas/HUD/VehicleDriveButton"));
    Click("Canvas/HUD/VehicleDriveButton");
    Step();
    ASSERT_TRUE(level().EnterVehicle());
    for (int pass = 0; pass < 2 && level().CurrentActivistBarricade() < barricades; ++pass)
        for (int k = 1; k <= barricades; ++k) {
            GameObject* barricade = Obj(Name("Barricade_", k));
            const Vector3 zone = Flat(Obj("BarricadeZone_" + std::to_string((k + 1) / 2))->transform().position());
            // One the first pass leaves out gets another go from wherever the
            // others left the vehicle.
            if (!PushInto(barricade, zone) && pass == 1)
                ADD_FAILURE() << barricade->name() << " lies at " << barricade->transform().position().x << ", "
                              << barricade->transform().position().z << Where();
            ASSERT_FALSE(level().MissionFaied()) << "lost pushing " << barricade->name() << Where() << Failure();
        }
    StepSeconds(0.5f);
    ASSERT_EQ(level().CurrentActivistBarricade(), barricades) << Where();
    Step();
    ASSERT_TRUE(level().ObjectivesCompleted());
    EXPECT_FALSE(level().MissionCompleted()) << "not before the vehicle is back at the base";

    // Into the base through the gate of its south wall.
    const int before = prefs().GetInt("money", 0);
    const Vector3 base = Obj("PoliceBase/MissionReturnTrigger")->transform().position();
    const Vector3 gate = base + Vector3{0, 0, -18};
    ASSERT_TRUE(DriveRoute([&] { return gate; }, [&] { return FlatDistance(VehicleAt(), gate) < 3; }, 120)) << Where();
    ASSERT_TRUE(DriveUntil([&] { return base; }, [&] { return level().MissionCompleted(); }, 60, 0, 12))
        << "the base never took the vehicle" << Where();
    ExpectWonAndPaid(GetParam(), before);
    EXPECT_FALSE(level().MissionFaied()) << Failure();
    // The time the win took, for the record in docs/SCENES.md.
    std::printf("Mission0%d won in %.0f s of game time\n", GetParam(), world().time().time());
    RecordProperty("gameSeconds", static_cast<int>(world().time().time()));
}

// The second (six activists, three fires, one zone), the third (twelve,
// five, two), the fourth (twenty, seven, three) and the largest mission
// (thirty-two, ten, four).
INSTANTIATE_TEST_SUITE_P(Levels, RouteWinTest, ::testing::Values(2, 3, 4, 5),
                         [](const auto& info) { return "Mission0" + std::to_string(info.param); });

}  // namespace
}  // namespace cordon::test
