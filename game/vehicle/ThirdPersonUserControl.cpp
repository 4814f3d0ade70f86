/*
 * Collects input between physics steps and hands it to the character as one Move call per step,
 * with the direction taken relative to the camera.
 */
#include "game/vehicle/ThirdPersonUserControl.h"

#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace cordon::game {

namespace {
// A camera looking nearly straight down has no usable ground direction.
constexpr float kFlatForwardMin = 0.00001f;
}  // namespace

void ThirdPersonUserControl::Describe(FieldVisitor& v) {
    v.Field("Hinput", Hinput);
    v.Field("Vinput", Vinput);
    v.Field("m_Jump", m_Jump);
    v.Field("mobile", mobile);
    v.Field("canMove", canMove);
}

void ThirdPersonUserControl::Start() {
    // Looked up once; if that camera's object is later gone, FixedUpdate falls back to the world
    // axes.
    if (Camera* cam = Camera::Main(world())) {
        m_Cam.Reset(&cam->gameObject());
    } else {
        Log::Warning(gameObject().Path() +
                     ": Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
                     "for camera-relative controls.");
    }
    m_Character.Reset(GetComponent<ThirdPersonCharacter>());
}

void ThirdPersonUserControl::Update() {
    // A key press is reported for a single frame, which may contain no physics step, so it is held
    // in m_Jump until FixedUpdate uses it.
    if (!m_Jump) m_Jump = world().System<input::InputSystem>().GetButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
    ThirdPersonCharacter* character = m_Character.Get();
    // Move is still called while locked, with zero input, so the character stops instead of
    // keeping its last movement.
    if (!canMove) {
        if (character) character->Move({0, 0, 0}, false, false);
        _jumpHandedOn = false;
        Hinput = 0;
        Vinput = 0;
        return;
    }
    const auto& input = world().System<input::InputSystem>();
    const float h = mobile ? Hinput : input.GetAxis("Horizontal");
    const float v = mobile ? Vinput : input.GetAxis("Vertical");
    const bool crouch = input.HasKeyboard() && input.GetKey("C");

    if (GameObject* cam = m_Cam.Get()) {
        const Transform& t = cam->transform();
        Vector3 flat = t.forward();
        flat.y = 0;
        // Rescaled so that the camera's tilt does not slow the walk: a forward of (0, -0.6, 0.8)
        // flattens to length 0.8 and becomes (0, 0, 1).
        m_CamForward = math::Magnitude(flat) > kFlatForwardMin ? flat / math::Magnitude(flat) : Vector3{0, 0, 0};
        m_Move = v * m_CamForward + h * t.right();
    } else {
        m_Move = v * math::Forward() + h * math::Right();
    }
    if (character) character->Move(m_Move, crouch, m_Jump);
    _jumpHandedOn = m_Jump;
    // Cleared once handed on, so one key press requests one jump even when several physics steps
    // fall in a frame.
    m_Jump = false;
}

}  // namespace cordon::game
