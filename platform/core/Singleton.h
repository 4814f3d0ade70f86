#pragma once
// The game's scene singletons: a static Instance set when the component is
// created. Instance reads as empty once that component is destroyed (including
// with its world), so a stale manager from an earlier scene is never reached.
//
//   class LevelManager : public Component, public Singleton<LevelManager> { ...
//   void Awake() override { if (!RegisterInstance(this)) return; ... }

#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {

template <class T>
class Singleton {
public:
    static T* Instance() { return instance_.Get(); }
    static bool HasInstance() { return instance_.Get() != nullptr; }
    // The instance a caller cannot do without. A scene built without it is a
    // data error (`cordon check` names the scene): the first miss since the
    // last instance is logged, naming the caller, and the caller gets null so
    // that it skips its work instead of crashing.
    static T* Required(std::string_view caller) {
        T* t = instance_.Get();
        if (t) {
            missingLogged_ = false;
        } else if (!missingLogged_) {
            missingLogged_ = true;
            Log::Error(std::string(caller) + ": the scene has no " + std::string(T::kTypeName));
        }
        return t;
    }

protected:
    // Registers `self` unless a live instance is already registered; the
    // duplicate then destroys only its own component and returns false (its
    // running create step still finishes).
    static bool RegisterInstance(T* self) {
        T* current = instance_.Get();
        if (current && current != self) {
            self->world().Destroy(self);
            return false;
        }
        instance_.Reset(self);
        return true;
    }
    // Registers unconditionally (a later instance takes over).
    static void SetInstance(T* self) { instance_.Reset(self); }
    static void ClearInstance(T* self) {
        if (instance_.Get() == self) instance_.Reset();
    }

private:
    static inline Handle<T> instance_;
    static inline bool missingLogged_ = false;
};

}  // namespace cordon
