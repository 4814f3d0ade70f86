#pragma once
// Virtual camera rigs. A rig does not render: it computes where a camera
// should be. A CameraBrain on a real camera takes the pose of the live rig
// (see CameraBrain.h). Member names follow the scene data the rigs are set
// up from, so they stay plain public fields.
//
// Headings are world-space yaw in degrees and unwrapped (370 is 10 degrees
// past a full turn); heading 0 puts the camera on the -Z side of its target.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cordon {

// An input-driven axis. Each frame the value moves by
// m_InputAxisValue * m_MaxSpeed * scaled dt; when m_InputAxisName is set and
// the rig system has an input source, m_InputAxisValue is read from it first.
struct AxisState {
    float Value = 0;
    float m_InputAxisValue = 0;
    std::string m_InputAxisName;
    float m_MaxSpeed = 300;
    void Describe(FieldVisitor& v);
};

// Turns the heading back to the target's own heading when there is no input.
struct RecenterSettings {
    bool m_enabled = false;
    float m_WaitTime = 1;         // seconds without input before it starts
    float m_RecenteringTime = 2;  // seconds the turn back takes, roughly
    void Describe(FieldVisitor& v);
};

struct Orbit {
    float m_Height = 0;
    float m_Radius = 0;
    void Describe(FieldVisitor& v);
};

class CameraRig : public Component {
public:
    int Priority = 10;
    Handle<GameObject> Follow;
    Handle<GameObject> LookAt;
    float fieldOfView = 60;

    void OnEnable() override;

    Transform* FollowTarget() const { return Follow ? &Follow->transform() : nullptr; }
    Transform* LookAtTarget() const { return LookAt ? &LookAt->transform() : nullptr; }
    // Stamped on every enable; among rigs of equal priority the latest wins.
    uint64_t ActivationSerial() const { return activation_; }

    // Moves the axes by one frame and returns the pose for a camera; the
    // rig's own transform is moved there too, so code reading it sees the view.
    virtual void UpdateRig(float dt);

protected:
    void DescribeRig(FieldVisitor& v);
    // Rotation that aims from `pos` at LookAt, else at `fallback` if given,
    // else keeps `current`.
    Quaternion Aim(const Vector3& pos, const Transform* fallback, const Quaternion& current) const;
    void StepAxis(AxisState& axis, float dt);

    float idleTime_ = 0;  // seconds since the heading last had input

private:
    uint64_t activation_ = 0;
};

// The heading body of a VirtualCamera (on the same object).
class OrbitalFollow : public Component {
    CORDON_COMPONENT(OrbitalFollow)
public:
    AxisState m_XAxis;  // heading
    RecenterSettings m_RecenterToTargetHeading;
    Vector3 m_FollowOffset{0, 2, -10};  // before the heading turn

    void Describe(FieldVisitor& v) override;
};

// A single-view rig. Without Follow it stays where its object is; with Follow
// it sits at Follow + m_FollowOffset, or, with an OrbitalFollow body, at the
// body's offset turned by the heading. It aims at LookAt (else Follow).
class VirtualCamera : public CameraRig {
    CORDON_COMPONENT(VirtualCamera)
public:
    Vector3 m_FollowOffset{0, 2, -10};

    void Describe(FieldVisitor& v) override;
    OrbitalFollow* GetOrbitalFollow() const { return GetComponent<OrbitalFollow>(); }
    void UpdateRig(float dt) override;
};

// Three orbits (top, middle, bottom) around Follow; m_YAxis.Value 0..1 blends
// bottom (0) to middle (0.5) to top (1); m_XAxis.Value is the heading.
class FreeLookCamera : public CameraRig {
    CORDON_COMPONENT(FreeLookCamera)
public:
    AxisState m_XAxis;
    AxisState m_YAxis{0.5f, 0, "", 2};
    std::vector<Orbit> m_Orbits{{4.5f, 1.75f}, {2.5f, 3}, {0.4f, 1.3f}};

    void Describe(FieldVisitor& v) override;
    void UpdateRig(float dt) override;
    // Height and radius at the current m_YAxis value.
    Orbit CurrentOrbit() const;
};

}  // namespace cordon
