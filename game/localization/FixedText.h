#pragma once
// Marks a Text whose content deliberately comes from no string table: numbers,
// counters and timers the code writes, proper names, symbols such as "<" or
// "x2". The data check accepts it on a Text's object in place of a
// LocalizeStringEvent; it has no behaviour of its own.

#include "platform/core/Component.h"

namespace cordon::game {

class FixedText : public Component {
    CORDON_COMPONENT(FixedText)
public:
    void Describe(FieldVisitor&) override {}
};

}  // namespace cordon::game
