#pragma once
// HUD waypoint markers as state. A scene may have one WaypointMarkerManager
// (WaypointMarkerManager::Instance(), empty when there is none or it was
// destroyed); it names the reference camera transform the markers are
// projected from, with the lens and screen size to project with. Each
// WaypointMarker follows a target transform; in the Render phase, after the
// camera rigs have placed the cameras, MarkerSystem writes each marker's
// screen position and whether its target is in view.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"

namespace cordon {

class WaypointMarkerManager : public Component, public Singleton<WaypointMarkerManager> {
    CORDON_COMPONENT(WaypointMarkerManager)
public:
    Handle<GameObject> referenceCamera;
    float fieldOfView = 60;  // vertical degrees
    int screenWidth = 1920;
    int screenHeight = 1080;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override { ClearInstance(this); }

    void SetReferenceTransform(Transform* t) { referenceCamera.Reset(t ? &t->gameObject() : nullptr); }
    Transform* ReferenceTransform() const { return referenceCamera ? &referenceCamera->transform() : nullptr; }
};

class WaypointMarker : public Component {
    CORDON_COMPONENT(WaypointMarker)
public:
    Handle<GameObject> target;
    bool visible = true;           // the game's own show/hide switch
    Vector3 worldOffset{0, 0, 0};  // added to the target's position

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    void Bind(Transform* t) { target.Reset(t ? &t->gameObject() : nullptr); }
    Transform* Target() const { return target ? &target->transform() : nullptr; }

    // Written by MarkerSystem each frame.
    Vector3 screenPosition{0, 0, 0};  // pixels from bottom-left; z = depth in front
    bool onScreen = false;            // visible, bound, a manager and camera exist, in front and inside the screen
};

class MarkerSystem : public WorldSystem {
public:
    explicit MarkerSystem(World&) {}
    void Render(World& world) override;
    // Projection with the manager's lens; exposed for tests and the HUD.
    static Vector3 Project(const WaypointMarkerManager& m, const Vector3& point);
};

}  // namespace cordon
