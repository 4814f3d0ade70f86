#pragma once
// The small components of a version-1 level scene: spawning the map and the
// chosen vehicle, the mission information texts of the driven vehicle kind,
// placing the scene's navigation data, the HUD markers' anchor on the chase
// camera, and the unfinished garage script.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/nav/NavSystem.h"

namespace cordon {
class Camera;
class NavMeshSurface;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

// Spawns `map` at the origin and the vehicle picked by "vehicleSelectionPointer"
// (0 panzer, 1 toma, 2 akrep; anything else none) at its fixed spot, when
// created, so that the vehicle's singletons exist before any Start.
class levelInstantiateManager : public Component {
    CORDON_COMPONENT(levelInstantiateManager)
public:
    TemplateRef map;
    TemplateRef panzer;
    TemplateRef toma;
    TemplateRef akrep;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
};

class InformationTextManager : public Component {
    CORDON_COMPONENT(InformationTextManager)
public:
    Handle<ui::Text> Information3RCV_Text;
    Handle<ui::Text> Information3ZPT_Text;
    Handle<ui::Text> Information4RCV_Text;
    Handle<ui::Text> Information4ZPT_Text;

    void Describe(FieldVisitor& v) override;
    void Start() override;
};

// Places the data set of `navMeshData` (a NavMeshSurface that bakes or reads
// it; keep that component disabled so that only this places it) at this
// object's pose while this object lives. The surface must be created before
// this component: earlier in the scene, or on this object before it.
class NavMeshLoader : public Component {
    CORDON_COMPONENT(NavMeshLoader)
public:
    Handle<NavMeshSurface> navMeshData;
    NavMeshDataInstance instance;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
};

// Keeps its object on the pose of the chase camera's object, named by
// targetObjectName, as the anchor of the HUD waypoint markers.
class HudSystemTarget : public Component {
    CORDON_COMPONENT(HudSystemTarget)
public:
    std::string targetObjectName;
    Handle<GameObject> target;  // found before the first frame

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

// Unfinished: nothing runs in play; deneme is its test operation.
class garageManager : public Component {
    CORDON_COMPONENT(garageManager)
public:
    Handle<ui::Button> left_Button;
    Handle<ui::Button> right_Button;
    Handle<Camera> movement_Camera;
    std::vector<Handle<GameObject>> targets;
    int currentTargetIndex = 0;
    float transitionDuration = 2;
    float elapsedTime = 0;
    Handle<GameObject> Dragon;
    TemplateRef Toma;

    void Describe(FieldVisitor& v) override;
    void deneme();
};

}  // namespace cordon::game
