#pragma once
// Generation-checked handles. Objects, components and routines live in slot
// tables; a handle is (index, generation) and reads as empty once the thing it
// names is gone, even if the slot was reused. Handles never dangle, so they are
// safe to keep across frames and across worlds (a test's world may be gone).
//
// The tables are process-wide and not thread-safe: worlds run on one thread.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace cordon {

class GameObject;
class Component;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    friend bool operator==(const SlotId&, const SlotId&) = default;
};

namespace detail {

class SlotTable {
public:
    SlotId Allocate(void* ptr);
    void Release(SlotId id);
    void* Get(SlotId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }

private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

SlotTable& ObjectSlots();
SlotTable& ComponentSlots();
SlotTable& RoutineSlots();

SlotId SlotOf(const GameObject* obj);
SlotId SlotOf(const Component* comp);

}  // namespace detail

// Handle<GameObject> or Handle<SomeComponent>. Construct from a live pointer;
// Get() returns nullptr once the target was destroyed (at the end of the frame
// in which Destroy was called).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Reset(p); }

    T* Get() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return static_cast<GameObject*>(detail::ObjectSlots().Get(id_));
        } else {
            auto* c = static_cast<Component*>(detail::ComponentSlots().Get(id_));
            return static_cast<T*>(c);
        }
    }
    void Reset(T* p = nullptr) {
        if (!p) {
            id_ = {};
        } else if constexpr (std::is_same_v<T, GameObject>) {
            id_ = detail::SlotOf(p);
        } else {
            id_ = detail::SlotOf(static_cast<const Component*>(p));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    SlotId Id() const { return id_; }
    // Raw re-binding by slot, used by the scene loader for type-erased fields.
    void SetId(SlotId id) { id_ = id; }

private:
    SlotId id_;
};

}  // namespace cordon
