#pragma once
// Camera: a viewpoint with a perspective lens. Headless it draws nothing; its
// enabled flag, tag, transform and lens are what the game and tests read.
//
// Scene order below is the world's object order (creation order, which a
// scene load makes file order), then component order on the object.

#include <vector>

#include "platform/core/Component.h"

namespace cordon {

class Camera : public Component {
    CORDON_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    // The first enabled camera, in scene order, on an active object tagged
    // "MainCamera"; nullptr when there is none.
    static Camera* Main(World& world);
    // Every enabled camera on an active object, in scene order.
    static std::vector<Camera*> AllCameras(World& world);

    float aspect() const;
    // Pixels from the bottom-left of the screen (RenderSystem's size); z is the
    // distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
};

// Projects with a perspective lens at `eye`; the shared maths of cameras and
// HUD markers.
Vector3 ProjectToScreen(const Vector3& eyePosition, const Quaternion& eyeRotation, float verticalFov, float width,
                        float height, const Vector3& point);

}  // namespace cordon
