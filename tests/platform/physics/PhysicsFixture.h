/*
 * Builds physics scenes from boxes, spheres and bodies in a fresh world for each test, and records
 * the callbacks an object receives. A test places objects through the helpers, advances the world
 * in fixed steps, then compares the recorded lines.
 */
#pragma once
// A small scene built in code, and a component that records the physics
// callbacks its object receives as "Kind:otherName" lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cordon::test {

// Recorded callback lines, "Kind:otherName".
using Lines = std::vector<std::string>;

class Hits : public Component {
    CORDON_COMPONENT(Hits)
public:
    std::vector<std::string> lines;
    // Copies of the enter contacts, which Take leaves in place, so they add up over the whole
    // test.
    std::vector<Collision> collisions;
    // Optional; runs after the line is recorded, so a test can act from inside the trigger
    // callback.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& o) override {
        lines.push_back("Enter:" + o.gameObject().name());
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override { lines.push_back("Stay:" + o.gameObject().name()); }
    void OnTriggerExit(Collider& o) override { lines.push_back("Exit:" + o.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("CollisionEnter:" + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { lines.push_back("CollisionExit:" + c.gameObject->name()); }
    // Hands over the lines and leaves the list empty, so a second call shows just what happened
    // since the first.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    static constexpr float kDt = 0.02f;

    GameObject* Object(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(pos);
        return o;
    }
    BoxCollider* Box(GameObject* o, Vector3 size = {1, 1, 1}, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(GameObject* o, float r = 0.5f, bool trigger = false) {
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = r;
        c->isTrigger = trigger;
        return c;
    }
    // Gravity is off by default, so a test has to ask for falling.
    Rigidbody* Body(GameObject* o, bool gravity = false, bool kinematic = false) {
        auto* b = o->AddComponent<Rigidbody>();
        b->useGravity = gravity;
        b->isKinematic = kinematic;
        return b;
    }
    // A static trigger box with a recorder.
    Hits* Zone(const std::string& name, Vector3 pos, Vector3 size = {2, 2, 2}) {
        // With the default size of 2, the zone reaches 1 unit from pos along each axis.
        GameObject* o = Object(name, pos);
        Box(o, size, true);
        return o->AddComponent<Hits>();
    }
    GameObject* Ground() {
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        GameObject* g = Object("Ground", {0, -0.5f, 0});
        Box(g, {200, 1, 200});
        return g;
    }
    // Each step is 0.02 s, so Step(50) simulates one second.
    void Step(int n = 1) { world.StepFrames(n, kDt); }
};

}  // namespace cordon::test
