#pragma once
// Telling the player, once, that this session's progress is not kept: when
// the saves cannot be opened for writing (a read-only or unreadable save
// folder, a key file that cannot be read, another copy holding them), the
// game runs on a scratch copy of what it could read and the log says so;
// this puts a short localized notice on screen as well.
//
// StoreNoticeSystem (installed with the engine systems) waits for the
// preferences to report the fallback and a scene to be showing, then spawns
// the "StoreNotice" template over it. The template's root carries StoreNotice,
// which keeps the notice up for `_seconds` of real time (through pauses and
// through the first scene's load of the next, so a short splash does not cut
// it off) and then removes it.

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace cordon::game {

class StoreNotice : public Component {
    CORDON_COMPONENT(StoreNotice)
public:
    float _seconds = 8;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    float shown_ = 0;
};

class StoreNoticeSystem : public WorldSystem {
public:
    static constexpr const char* kTemplate = "StoreNotice";

    explicit StoreNoticeSystem(World&) {}
    void BeginFrame(World& world) override;

private:
    bool pending_ = false;
};

}  // namespace cordon::game
