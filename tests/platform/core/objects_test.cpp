// Handles, singletons, events and transforms.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"

namespace cordon {
namespace {

class Manager : public Component, public Singleton<Manager> {
    CORDON_COMPONENT(Manager)
public:
    bool registered = false;
    bool afterRegister = false;
    void Awake() override {
        // False when another instance already holds the place. The return value does not stop
        // Awake, so a duplicate runs the rest of it.
        registered = RegisterInstance(this);
        afterRegister = true;  // a duplicate still finishes its create step
    }
    void OnDestroy() override { ClearInstance(this); }
};

TEST(Singleton, DuplicateDestroysOnlyItsOwnComponentAndDeadInstanceReadsEmpty) {
    {
        World world;
        // Outside a batch, Awake runs inside AddComponent, so registered can be read without a
        // step.
        auto* first = world.CreateObject("A")->AddComponent<Manager>();
        GameObject* b = world.CreateObject("B");
        auto* second = b->AddComponent<Manager>();
        EXPECT_TRUE(first->registered);
        EXPECT_FALSE(second->registered);
        EXPECT_TRUE(second->afterRegister);
        EXPECT_EQ(Manager::Instance(), first);
        // The duplicate's removal is deferred like any other destroy, so it takes a step before
        // GetComponent stops finding it.
        world.Step(0.01f);
        EXPECT_EQ(b->GetComponent<Manager>(), nullptr);
        EXPECT_NE(world.Find("B"), nullptr);  // the object stays
        world.Destroy(&first->gameObject());
        world.Step(0.01f);
        EXPECT_EQ(Manager::Instance(), nullptr);
        // The place was emptied when the first one went, so a new component can register in the
        // same world.
        world.CreateObject("C")->AddComponent<Manager>();
        EXPECT_NE(Manager::Instance(), nullptr);
    }
    EXPECT_EQ(Manager::Instance(), nullptr);  // its world is gone
}

TEST(Singleton, RequiredLogsAMissingInstanceOnceUntilOneRegisters) {
    LogCapture log;
    EXPECT_EQ(Manager::Required("Caller"), nullptr);
    // The second call still returns null but adds no line, which keeps code that asks every frame
    // from flooding the log.
    EXPECT_EQ(Manager::Required("Caller"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Caller: the scene has no Manager"), std::string::npos) << log.Lines()[0];
    {
        World world;
        auto* m = world.CreateObject("A")->AddComponent<Manager>();
        // A registration ends the silence, so the miss after this world is gone is logged afresh
        // and brings the total to two.
        EXPECT_EQ(Manager::Required("Caller"), m);
    }
    EXPECT_EQ(Manager::Required("Caller"), nullptr);  // a later scene without one is told again
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Required references are reported by field path, arrays walked into; the
// others may stay unset.
struct Wired : Component {
    CORDON_COMPONENT(Wired)
public:
    Handle<GameObject> must, may;
    std::vector<Handle<GameObject>> all;
    void Describe(FieldVisitor& v) override {
        // Required puts a reference on the checked list and Field does not. The names given here
        // are the ones that appear in the reports.
        v.Required("must", must);
        v.Field("may", may);
        v.Required("all", all);
    }
};

TEST(RequiredFields, UnsetRequiredReferencesAreNamedAndLogged) {
    World world;
    GameObject* o = world.CreateObject("Owner");
    auto* w = o->AddComponent<Wired>();
    // Makes two empty handles. The next line fills the first, so the report has to name all[1] and
    // leave all[0] out.
    w->all.resize(2);
    w->all[0].Reset(o);
    EXPECT_EQ(UnsetReferences(*w), (std::vector<std::string>{"must", "all[1]"}));
    LogCapture log;
    EXPECT_FALSE(LogUnsetReferences(*w));
    // One line for each unset reference: must and all[1].
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("Wired on 'Owner': must is not set"), std::string::npos) << log.Lines()[0];
    w->must.Reset(o);
    w->all[1].Reset(o);
    // True although may is still empty, since it was described as an ordinary field.
    EXPECT_TRUE(LogUnsetReferences(*w));
}

TEST(Handles, SlotReuseDoesNotResurrectAStaleHandle) {
    World world;
    GameObject* a = world.CreateObject("A");
    Handle<GameObject> h(a);
    world.Destroy(a);
    EXPECT_TRUE(h);  // destroy is deferred to the end of the frame
    world.Step(0.01f);
    EXPECT_FALSE(h);
    GameObject* b = world.CreateObject("B");  // likely reuses the slot
    // If B took over A's slot, a handle that knew only the slot would now point at B. The stale
    // one has to stay empty.
    EXPECT_FALSE(h);
    EXPECT_EQ(Handle<GameObject>(b).Get(), b);
}

// Raising calls the subscribers there were when it began, so handlers may add and remove freely
// while it runs.
TEST(Events, RaisedOverSnapshotInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::string> got;
    // Declared ahead of the first handler, which captures it by reference. The real token is
    // stored further down, before anything is raised.
    Event<int>::Token second = 0;
    e.Add([&](int v) {
        got.push_back("first" + std::to_string(v));
        e.Remove(second);                            // still called this time
        e.Add([&](int) { got.push_back("late"); });  // not called this time
    });
    second = e.Add([&](int v) { got.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first1", "second1"}));
    got.clear();
    e.Raise(2);
    // The second handler is gone by now, and the one added during the first raise runs. Another is
    // added during this raise too, but it has to wait, so late appears once.
    EXPECT_EQ(got, (std::vector<std::string>{"first2", "late"}));
}

struct Listener {
    int n = 0;
    void On() { ++n; }
};

// Adding the same object and method twice makes two subscriptions, and Remove takes away one at a
// time.
TEST(Events, MemberSubscriptionsRemoveLikeDelegates) {
    Event<> e;
    Listener a, b;
    e.Add(&a, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Remove(&a, &Listener::On);  // one of the two
    e.Raise();
    EXPECT_EQ(a.n, 1);
    EXPECT_EQ(b.n, 1);
    // Drops b's subscriptions without naming a method, so the next raise leaves its count at 1.
    e.RemoveAll(&b);
    e.Raise();
    EXPECT_EQ(b.n, 1);
}

TEST(Transforms, WorldPoseThroughParentsAndReparenting) {
    World world;
    GameObject* p = world.CreateObject("P");
    GameObject* c = world.CreateObject("C", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    c->transform().SetLocalPosition({0, 0, 1});  // parent's forward is +X
    // The parent stands at x = 10 and its yaw turns the local +Z offset onto +X, which gives x =
    // 11 and z = 0.
    const Vector3 wp = c->transform().position();
    EXPECT_NEAR(wp.x, 11, 1e-5);
    EXPECT_NEAR(wp.z, 0, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
    // Taken before the parent moves. Nothing is set on the child itself, so a higher number can
    // only come from its parent.
    const uint64_t v = c->transform().Version();
    p->transform().SetPosition({0, 0, 0});
    EXPECT_GT(c->transform().Version(), v);  // a parent move counts as a move
    c->transform().SetParent(nullptr);       // world pose kept
    // With the parent at the origin the child stood at x = 1 with yaw 90. Its local values have to
    // be rewritten on detaching to keep that pose.
    EXPECT_NEAR(c->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
    p->transform().SetParent(&c->transform());
    // p already hangs under c, so this would make each the other's ancestor. The call leaves c's
    // parent as it was, which is null.
    c->transform().SetParent(&p->transform());  // a cycle is refused
    EXPECT_EQ(c->transform().parent(), nullptr);
}

struct Rec : Component {
    CORDON_COMPONENT(Rec)
public:
    int disables = 0;
    void OnDisable() override { ++disables; }
};

TEST(Transforms, ReparentingUnderInactiveParentDisables) {
    World world;
    GameObject* hidden = world.CreateObject("Hidden");
    hidden->SetActive(false);
    // Made active and at the root, so the component is enabled first and has something to lose
    // when it moves.
    auto* r = world.CreateObject("X")->AddComponent<Rec>();
    r->transform().SetParent(&hidden->transform());
    // No step is run in between, so OnDisable has to come from inside SetParent.
    EXPECT_EQ(r->disables, 1);
    // Neither the object nor the component was switched off directly; the inactive parent is
    // enough.
    EXPECT_FALSE(r->isActiveAndEnabled());
}

}  // namespace
}  // namespace cordon
