// What an object destroyed mid-frame still gets (nothing), the order of
// delayed calls due at the same time, and throws that are not std::exception.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {
namespace {

// Records every later-phase callback of the frame.
class Victim : public Component {
    CORDON_COMPONENT(Victim)
public:
    // Outside the component: it is gone once its frame ends.
    std::vector<std::string>* log = nullptr;
    void Describe(FieldVisitor& v) override { v.Method("Hit", this, &Victim::Hit); }
    void Update() override { log->push_back("Update@" + Frame()); }
    void LateUpdate() override { log->push_back("LateUpdate@" + Frame()); }
    void Hit() { log->push_back("Hit@" + Frame()); }
    Routine EveryFrame() {
        while (true) {
            co_await NextFrame();
            log->push_back("routine@" + Frame());
        }
    }
    Routine AtEndOfFrame() {
        while (true) {
            co_await WaitForEndOfFrame();
            log->push_back("endOfFrame@" + Frame());
        }
    }
    std::string Frame() { return std::to_string(world().time().frameCount()); }
};

// Destroys its target in its Update of frame `atFrame`.
class Killer : public Component {
    CORDON_COMPONENT(Killer)
public:
    GameObject* target = nullptr;
    uint64_t atFrame = 0;
    void Update() override {
        if (target && world().time().frameCount() == atFrame) {
            world().Destroy(target);
            target = nullptr;
        }
    }
};

TEST(EngineContract, ObjectDestroyedDuringUpdatesGetsNoLaterPhaseOfThatFrame) {
    // The killer runs first (scene order), so the victim's own Update of the
    // kill frame is skipped too.
    World world;
    Killer* killer = world.CreateObject("K")->AddComponent<Killer>();
    GameObject* obj = world.CreateObject("V");
    Victim* v = obj->AddComponent<Victim>();
    std::vector<std::string> seen;
    v->log = &seen;
    world.Step(0.01f);  // frame 1: started, updated
    killer->target = obj;
    killer->atFrame = world.time().frameCount() + 1;
    v->StartRoutine(v->EveryFrame());
    v->StartRoutine(v->AtEndOfFrame());
    v->Invoke("Hit", 0.005f);  // due in the kill frame
    seen.clear();
    world.Step(0.01f);  // the kill frame
    EXPECT_TRUE(seen.empty()) << seen.front();
}

TEST(EngineContract, ObjectDestroyedByALaterComponentKeepsOnlyWhatRanBefore) {
    World world;
    GameObject* obj = world.CreateObject("V");
    Victim* v = obj->AddComponent<Victim>();
    std::vector<std::string> seen;
    v->log = &seen;
    Killer* killer = world.CreateObject("K")->AddComponent<Killer>();
    world.Step(0.01f);
    killer->target = obj;
    killer->atFrame = world.time().frameCount() + 1;
    v->Invoke("Hit", 0.005f);
    seen.clear();
    world.Step(0.01f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Update@2"}));
}

TEST(EngineContract, CallsDueWithinTheToleranceFireInSchedulingOrder) {
    // A: 0.3f from time 0. B: 0.2f after one 0.1f frame. Summed in doubles,
    // B's due time lands a few ulps before A's; both are "0.3 s".
    World world;
    GameObject* obj = world.CreateObject("T");
    Victim* v = obj->AddComponent<Victim>();
    std::vector<std::string> seen, fired;
    v->log = &seen;
    v->Invoke("first", 0.3f, [&] { fired.push_back("A"); });
    world.Step(0.1f);
    v->Invoke("second", 0.2f, [&] { fired.push_back("B"); });
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "B"}));
}

struct NotAnException {};

class Thrower : public Component {
    CORDON_COMPONENT(Thrower)
public:
    void Awake() override { throw NotAnException{}; }
    void Update() override { throw 42; }
};

TEST(EngineContract, AnyThrownValueIsCaughtAtTheCallbackAndNamesObjectAndComponent) {
    LogCapture log;
    World world;
    GameObject* obj = world.CreateObject("Bad");
    Thrower* t = obj->AddComponent<Thrower>();
    t->Invoke("boom", 0.0f, [] { throw std::string("no"); });
    world.StepFrames(2, 0.01f);
    EXPECT_EQ(log.Count("Thrower on 'Bad'"), 4u);  // Awake, two updates, the delayed call
    EXPECT_TRUE(log.Contains("Awake"));
    EXPECT_TRUE(log.Contains("a delayed call"));
}

}  // namespace
}  // namespace cordon
