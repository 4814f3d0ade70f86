#pragma once
// Small helpers every part of the game uses on scene references: showing or
// hiding an object (or the object of a text, image, button or other
// component), and playing an audio source. An empty reference is skipped;
// scenes that must have it are checked when they load.

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace cordon::game {

inline void SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

inline void SetShown(const Handle<GameObject>& obj, bool shown) { SetShown(obj.Get(), shown); }

template <class C>
void SetShown(C* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

template <class C>
void SetShown(const Handle<C>& component, bool shown) {
    SetShown(component.Get(), shown);
}

inline void Play(const Handle<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Play();
}

}  // namespace cordon::game
