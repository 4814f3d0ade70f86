#pragma once
// Telling the player what happened to the saves: once a run, that this
// session's progress is not kept (the saves cannot be opened for writing, or
// another copy of the game has them open: the game runs on a scratch copy of
// what it could read and the log says so), and each time an act could not be
// stored (a full disk: the act was undone). The notice is the "Common" entry
// "SavingUnavailable", "SavingInUse" or "SaveFailed".
//
// StoreNoticeSystem (installed with the engine systems) waits for the
// preferences to report the fallback and a scene to be showing, then spawns
// the "StoreNotice" template over it. The template's root carries StoreNotice,
// which keeps the notice up for `_seconds` of real time (through pauses and
// through the first scene's load of the next, so a short splash does not cut
// it off) and then removes it.

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"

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
    // The string-table entry that tells the player of `notice`.
    static const char* EntryOf(PrefsService::Notice notice);

private:
    PrefsService::Notice pending_ = PrefsService::Notice::None;
};

}  // namespace cordon::game
