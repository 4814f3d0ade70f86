/*
 * Each rig turns its axes and targets into a pose once a frame and writes that pose to its own
 * transform, from where the brain's system copies it. UpdateRig steps the axes first, then places
 * the rig relative to Follow, and last aims from the new position. VirtualCamera can also drift
 * its heading back to the target's yaw, using the idle time kept in the base class.
 */
#include "platform/render/CameraRigs.h"

#include "platform/core/World.h"
#include "platform/render/CameraBrain.h"

namespace cordon {

void AxisState::Describe(FieldVisitor& v) {
    v.Field("Value", Value);
    v.Field("m_InputAxisValue", m_InputAxisValue);
    v.Field("m_InputAxisName", m_InputAxisName);
    v.Field("m_MaxSpeed", m_MaxSpeed);
}

void RecenterSettings::Describe(FieldVisitor& v) {
    v.Field("m_enabled", m_enabled);
    v.Field("m_WaitTime", m_WaitTime);
    v.Field("m_RecenteringTime", m_RecenteringTime);
}

void Orbit::Describe(FieldVisitor& v) {
    v.Field("m_Height", m_Height);
    v.Field("m_Radius", m_Radius);
}

// ---------------------------------------------------------------- base

void CameraRig::DescribeRig(FieldVisitor& v) {
    v.Field("Priority", Priority);
    v.Field("Follow", Follow);
    v.Field("LookAt", LookAt);
    v.Field("fieldOfView", fieldOfView);
}

void CameraRig::OnEnable() {
    auto& sys = world().System<CameraRigSystem>();
    // A fresh serial on each enable makes a re-enabled rig the newest among those of its priority,
    // though its place in the system's list stays the same.
    activation_ = sys.NextActivation();
    sys.AddRig(*this);
}

void CameraRig::UpdateRig(float) {}

void CameraRig::StepAxis(AxisState& axis, float dt) {
    if (!axis.m_InputAxisName.empty()) {
        auto* sys = world().FindSystem<CameraRigSystem>();
        // Without a name or an input source, m_InputAxisValue keeps what was last written to it,
        // so other code can drive the axis directly.
        if (sys && sys->inputAxis) axis.m_InputAxisValue = sys->inputAxis(axis.m_InputAxisName);
    }
    // With input 1, speed 300 and dt 0.02 the value moves by 6. Nothing is clamped or wrapped
    // here; a caller that needs a range applies it afterwards.
    axis.Value += axis.m_InputAxisValue * axis.m_MaxSpeed * dt;
}

Quaternion CameraRig::Aim(const Vector3& pos, const Transform* fallback, const Quaternion& current) const {
    const Transform* target = LookAtTarget() ? LookAtTarget() : fallback;
    if (!target) return current;
    const Vector3 dir = target->position() - pos;
    // A target practically at the eye gives no usable direction, so the rotation is kept.
    return math::Magnitude(dir) > 1e-5f ? math::LookRotation(dir) : current;
}

namespace {
// Heading turn back toward the target's yaw, after a spell without input.
void Recenter(AxisState& axis, const RecenterSettings& r, const Transform* target, float dt, float& idle) {
    // Reads the input StepAxis has just stored, so it must run after it in the same frame.
    if (axis.m_InputAxisValue != 0) {
        idle = 0;
        return;
    }
    // Idle time grows even while recentering is off, so switching it on after a long enough pause
    // starts the turn at once.
    idle += dt;
    if (!r.m_enabled || !target || idle < r.m_WaitTime) return;
    const float delta = math::DeltaAngle(axis.Value, target->eulerAngles().y);
    // Takes a share of the gap that is left: with dt 0.02 and a time of 2, one hundredth each
    // frame, so the turn slows as it closes in. A time of zero or less closes the gap in one
    // frame.
    const float k = r.m_RecenteringTime > 0 ? math::Clamp01(dt / r.m_RecenteringTime) : 1.0f;
    axis.Value += delta * k;
}
}  // namespace

// ---------------------------------------------------------------- virtual camera

void OrbitalFollow::Describe(FieldVisitor& v) {
    v.Field("m_XAxis", m_XAxis);
    v.Field("m_RecenterToTargetHeading", m_RecenterToTargetHeading);
    v.Field("m_FollowOffset", m_FollowOffset);
}

void VirtualCamera::Describe(FieldVisitor& v) {
    DescribeRig(v);
    v.Field("m_FollowOffset", m_FollowOffset);
}

void VirtualCamera::UpdateRig(float dt) {
    Transform& self = transform();
    Transform* follow = FollowTarget();
    Vector3 pos = self.position();
    if (follow) {
        if (OrbitalFollow* body = GetOrbitalFollow()) {
            StepAxis(body->m_XAxis, dt);
            Recenter(body->m_XAxis, body->m_RecenterToTargetHeading, follow, dt, idleTime_);
            pos = follow->position() + math::Rotate(math::Euler(0, body->m_XAxis.Value, 0), body->m_FollowOffset);
        } else {
            pos = follow->position() + m_FollowOffset;
        }
    }
    // Without Follow, pos is still the rig's own position, so it can turn toward LookAt without
    // moving.
    self.SetPositionAndRotation(pos, Aim(pos, follow, self.rotation()));
}

// ---------------------------------------------------------------- free look

void FreeLookCamera::Describe(FieldVisitor& v) {
    DescribeRig(v);
    v.Field("m_XAxis", m_XAxis);
    v.Field("m_YAxis", m_YAxis);
    v.Field("m_Orbits", m_Orbits);
}

Orbit FreeLookCamera::CurrentOrbit() const {
    // Blending needs three orbits; with one or two the first is used whatever the axis says, and
    // with none height and radius are zero.
    if (m_Orbits.size() < 3) return m_Orbits.empty() ? Orbit{} : m_Orbits.front();
    const float y = math::Clamp01(m_YAxis.Value);
    const Orbit& top = m_Orbits[0];
    const Orbit& mid = m_Orbits[1];
    const Orbit& bottom = m_Orbits[2];
    // With the default orbits, y 0.75 lies between middle and top with t 0.5: height 3.5, radius
    // 2.375.
    const Orbit& a = y < 0.5f ? bottom : mid;
    const Orbit& b = y < 0.5f ? mid : top;
    const float t = y < 0.5f ? y * 2 : (y - 0.5f) * 2;
    return {math::LerpFloat(a.m_Height, b.m_Height, t), math::LerpFloat(a.m_Radius, b.m_Radius, t)};
}

void FreeLookCamera::UpdateRig(float dt) {
    StepAxis(m_XAxis, dt);
    StepAxis(m_YAxis, dt);
    // Clamped in the stored value too, so input held at an end does not pile up and delay the way
    // back.
    m_YAxis.Value = math::Clamp01(m_YAxis.Value);
    Transform& self = transform();
    Transform* follow = FollowTarget();
    // The axes have moved by now, but without Follow the pose is left alone, even when LookAt is
    // set.
    if (!follow) return;
    const Orbit o = CurrentOrbit();
    const Vector3 pos =
        follow->position() + math::Rotate(math::Euler(0, m_XAxis.Value, 0), Vector3(0, o.m_Height, -o.m_Radius));
    self.SetPositionAndRotation(pos, Aim(pos, follow, self.rotation()));
}

}  // namespace cordon
