#pragma once
// A lamp on a HUD toggle that shows whether the sound it switches is on: the
// siren button lights its lamp while the siren plays, so the driver sees the
// state without listening for it. The lamp follows the source every frame,
// whoever starts or stops it (the button, an announcement that mutes it).

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace cordon::game {

class PlayingLamp : public Component {
    CORDON_COMPONENT(PlayingLamp)
public:
    Handle<AudioSource> source;
    Handle<GameObject> lamp;  // shown while `source` plays

    void Describe(FieldVisitor& v) override {
        v.Field("source", source);
        v.Field("lamp", lamp);
    }
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow() {
        GameObject* l = lamp.Get();
        const AudioSource* s = source.Get();
        const bool on = s && s->isPlaying();
        if (l && l->activeSelf() != on) l->SetActive(on);
    }
};

}  // namespace cordon::game
