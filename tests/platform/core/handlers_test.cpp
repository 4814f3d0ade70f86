// Handlers reached by type and method name through Describe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Handlers.h"
#include "platform/core/World.h"

namespace cordon {
namespace {

class Relay : public Component {
    CORDON_COMPONENT(Relay)
public:
    // Each entry names the object as well, except for Set, so a test can tell which Relay was
    // reached and by which overload.
    std::vector<std::string> calls;
    void Describe(FieldVisitor& v) override {
        v.Method("Go", this, &Relay::GoTo);  // same name, with an argument, listed first
        v.Method("Go", this, &Relay::Go);
        v.Method("Set", this, &Relay::Set);
    }
    void Go() { calls.push_back(gameObject().name() + ".Go"); }
    void GoTo(int i) { calls.push_back(gameObject().name() + ".Go" + std::to_string(i)); }
    void Set(float) { calls.push_back("Set"); }
};

TEST(HandlersTest, OnlyAHandlerWithoutAnArgumentIsCalledByName) {
    World world;
    Relay* r = world.CreateObject("A")->AddComponent<Relay>();
    // Passes over the int version, though it is listed first, and calls the one without an
    // argument.
    EXPECT_TRUE(CallHandlerByName(*r, "Go"));
    EXPECT_FALSE(CallHandlerByName(*r, "Set"));
    EXPECT_FALSE(CallHandlerByName(*r, "Missing"));
    EXPECT_EQ(r->calls, (std::vector<std::string>{"A.Go"}));

    // The plain lookup does not filter by argument: it returns the first "Go" described, which
    // takes an int. Callers have to check `kind` before they call it.
    const DescribedHandler first = FindHandler(*r, "Go");
    ASSERT_TRUE(first.call);
    EXPECT_EQ(first.kind, ArgKind::Int);
    // An unknown name gives a handler whose `call` is empty.
    EXPECT_FALSE(FindHandler(*r, "Missing").call);
}

TEST(HandlersTest, ThePeerIsTheFirstLiveComponentOfThatTypeOnAnActiveObject) {
    World world;
    // Both decoys are created before the live one, so a search that took the first Relay it met
    // would return the wrong one.
    GameObject* hidden = world.CreateObject("Hidden");
    Relay* inactive = hidden->AddComponent<Relay>();
    hidden->SetActive(false);
    Relay* destroyed = world.CreateObject("Gone")->AddComponent<Relay>();
    // Destroys the component and leaves its object active. No step follows, so the search must
    // skip it at once.
    world.Destroy(destroyed);
    Relay* live = world.CreateObject("Live")->AddComponent<Relay>();

    EXPECT_EQ(FindComponentByTypeName(world, "Relay"), live);
    EXPECT_TRUE(CallHandlerByName(world, "Relay", "Go"));
    // A missing method and a missing type both give false, with nothing called.
    EXPECT_FALSE(CallHandlerByName(world, "Relay", "Missing"));
    EXPECT_FALSE(CallHandlerByName(world, "Nobody", "Go"));
    EXPECT_EQ(FindComponentByTypeName(world, "Nobody"), nullptr);
    EXPECT_TRUE(inactive->calls.empty());
    EXPECT_EQ(live->calls, (std::vector<std::string>{"Live.Go"}));
}

}  // namespace
}  // namespace cordon
