#pragma once
// The officer's locomotion input. Hinput, Vinput and m_Jump are fed every
// frame from the on-screen joystick and jump button (read only when `mobile`
// is set); canMove is the movement lock that cuffing closes for a while and
// the officer's death for good.

#include "platform/core/Component.h"

namespace cordon::game {

class ThirdPersonUserControl : public Component {
    CORDON_COMPONENT(ThirdPersonUserControl)
public:
    float Hinput = 0;
    float Vinput = 0;
    bool m_Jump = false;
    bool mobile = false;
    bool canMove = true;

    void Describe(FieldVisitor& v) override {
        v.Field("Hinput", Hinput);
        v.Field("Vinput", Vinput);
        v.Field("m_Jump", m_Jump);
        v.Field("mobile", mobile);
        v.Field("canMove", canMove);
    }
};

}  // namespace cordon::game
