#pragma once
// A physics component's field that scene data and game code set directly
// (a body's mass, a collider's size). It reads and assigns like the plain
// value; every write also counts in one process-wide tally, so the physics
// sync tells with one compare whether any such field may have changed since
// it last looked, and walks the components to find which only then.

#include <cstdint>

namespace cordon {

namespace detail {
// Moves on every write to any physics field, of any world in the process.
inline uint64_t physicsFieldWrites = 0;
}  // namespace detail

template <class T>
class PhysicsField {
public:
    PhysicsField() = default;
    PhysicsField(const T& v) : value_(v) {}  // NOLINT: reads and writes like a plain T
    PhysicsField(const PhysicsField&) = default;
    PhysicsField& operator=(const PhysicsField& o) { return *this = o.value_; }
    // Assigning the value it already holds is no write: game code that sets
    // a field every frame to the same value costs the sync nothing.
    PhysicsField& operator=(const T& v) {
        if (v == value_) return *this;
        value_ = v;
        ++detail::physicsFieldWrites;
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }
    // For writers that need the value itself (scene data through Describe):
    // counts as a write, made before the next sync looks.
    T& Edit() {
        ++detail::physicsFieldWrites;
        return value_;
    }

    template <class U>
    PhysicsField& operator+=(const U& d) {
        return *this = value_ + d;
    }
    template <class U>
    PhysicsField& operator-=(const U& d) {
        return *this = value_ - d;
    }
    template <class U>
    PhysicsField& operator*=(const U& d) {
        return *this = value_ * d;
    }

private:
    T value_{};
};

}  // namespace cordon
