#pragma once
// The officer's damage receiver. The scene registry caches it; nothing reads
// it yet.

#include "platform/core/Component.h"

namespace cordon::game {

class PlayerCharacterDamageReceiverManager : public Component {
    CORDON_COMPONENT(PlayerCharacterDamageReceiverManager)
};

}  // namespace cordon::game
