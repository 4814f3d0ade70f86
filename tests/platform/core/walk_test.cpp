// The phase walks: who runs, in which order, when components are switched
// on and off during the walk, and when many change at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace cordon {
namespace {

// Walkers append their id here as they update, so its contents are the order of the walk. It is
// shared by the tests in this file, hence the clear before each frame that is measured and again
// when a test is done.
std::vector<std::string> g_ran;

class Walker : public Component {
    CORDON_COMPONENT(Walker)
public:
    std::string id;
    std::function<void()> onUpdate;
    void Update() override {
        g_ran.push_back(id);
        // The callback is taken out before it is called, so it acts in one frame only. Were it
        // left in place, the case that adds "e" would add a second one in the next frame.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

// Walkers a, b, c, d in scene order, started.
struct Four {
    World world;
    Walker* w[4];
    Four() {
        const char* ids[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            w[i] = world.CreateObject(ids[i])->AddComponent<Walker>();
            w[i]->id = ids[i];
        }
        // The first step gets the four started. Its entries are dropped, so a test begins with
        // walkers that are already running and an empty log.
        world.Step(0.01f);
        g_ran.clear();
    }
};

TEST(PhaseWalk, ChangesDuringTheWalkHoldAtEachComponentsTurn) {
    // One change made during the walk: an optional state to begin from, what b does in its turn,
    // and the ids expected in that frame and the one after.
    struct Case {
        const char* what;
        std::function<void(Four&)> setUp;  // before the frame
        std::function<void(Four&)> atB;    // in b's Update
        std::vector<std::string> thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"one ahead switched off is skipped",
         {},
         [](Four& f) { f.w[2]->SetEnabled(false); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"one ahead switched off and on again runs",
         {},
         [](Four& f) {
             f.w[2]->SetEnabled(false);
             f.w[2]->SetEnabled(true);
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"one ahead switched on runs in its place",
         [](Four& f) { f.w[2]->SetEnabled(false); },
         [](Four& f) { f.w[2]->SetEnabled(true); },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"one behind switched on waits for the next frame",
         [](Four& f) { f.w[0]->SetEnabled(false); },
         [](Four& f) { f.w[0]->SetEnabled(true); },
         {"b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"one ahead deactivated with its object is skipped",
         {},
         [](Four& f) { f.w[3]->gameObject().SetActive(false); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"one ahead destroyed is skipped and gone",
         {},
         [](Four& f) { f.world.Destroy(&f.w[2]->gameObject()); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"itself switched off finishes its turn",
         {},
         [](Four& f) { f.w[1]->SetEnabled(false); },
         {"a", "b", "c", "d"},
         {"a", "c", "d"}},
        {"one added joins from the next frame",
         {},
         [](Four& f) { f.world.CreateObject("e")->AddComponent<Walker>()->id = "e"; },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Four f;
        // A starting state gets a full frame of its own, so the frame measured next shows the
        // effect of b's change alone.
        if (c.setUp) {
            c.setUp(f);
            f.world.Step(0.01f);
            g_ran.clear();
        }
        // w[1] is b, so a has already had its turn while c and d are still to come. The captured
        // case and world both outlive the two steps below.
        f.w[1]->onUpdate = [&] { c.atB(f); };
        f.world.Step(0.01f);
        EXPECT_EQ(g_ran, c.thisFrame);
        g_ran.clear();
        f.world.Step(0.01f);
        EXPECT_EQ(g_ran, c.nextFrame);
        g_ran.clear();
    }
}

TEST(PhaseWalk, ManyMadeAndDestroyedAtOnceKeepExecutionThenSceneOrder) {
    // Enough at once to take the list's bulk path, with orders interleaved
    // so that neither creation nor a single order gives the walk.
    World world;
    // The order is given by component type name. The 40 walkers made next take 5 from it.
    world.SetExecutionOrder({{"Walker", 5}});
    std::vector<Walker*> made;
    for (int i = 0; i < 40; ++i) {
        Walker* w = world.CreateObject("w")->AddComponent<Walker>();
        w->id = std::to_string(i);
        made.push_back(w);
    }
    world.Step(0.01f);
    world.SetExecutionOrder({});  // components made from now on default to 0, ahead of the 5s
    for (int i = 0; i < 10; ++i) world.CreateObject("early")->AddComponent<Walker>()->id = "early" + std::to_string(i);
    // Indices 0, 3, ... 39 go, which is 14 of the 40. With the 10 early ones, 36 walkers should
    // remain.
    for (int i = 0; i < 40; i += 3) world.Destroy(&made[static_cast<size_t>(i)]->gameObject());
    world.Step(0.01f);  // the new ones start; the destroyed go at the frame's end
    g_ran.clear();
    world.Step(0.01f);
    // The early walkers come first although they were made last, because order 0 precedes 5.
    // Within one order the sequence is that of creation, with the multiples of 3 left out.
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) expected.push_back("early" + std::to_string(i));
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0) expected.push_back(std::to_string(i));
    EXPECT_EQ(g_ran, expected);
    g_ran.clear();
}

class Counted : public Component {
    CORDON_COMPONENT(Counted)
public:
    // Points at the test's own counter. It must be set before the object dies, as OnDestroy writes
    // through it unchecked.
    int* destroyed = nullptr;
    void Update() override {}
    void OnDestroy() override { ++*destroyed; }
};

TEST(PhaseWalk, TeardownOfALargeWorldRunsEveryDestroyStepOnce) {
    int destroyed = 0;
    {
        // The world has a scope of its own so that its destructor runs before the count is read,
        // while the counter it writes to still exists.
        World world;
        for (int i = 0; i < 2000; ++i) {
            GameObject* root = world.CreateObject("root");
            root->AddComponent<Counted>()->destroyed = &destroyed;
            world.CreateObject("child", &root->transform())->AddComponent<Counted>()->destroyed = &destroyed;
        }
        world.Step(0.01f);
    }
    // 2000 roots and 2000 children, one component on each. A child torn down both through its
    // parent and by itself would push the sum above 4000, and a skipped one would leave it below.
    EXPECT_EQ(destroyed, 4000);
}

}  // namespace
}  // namespace cordon
