/*
 * Hands out slots for live pointers, reusing the most recently freed index first. Allocate pairs
 * an index with its current generation; Release advances that generation, so the released id stops
 * matching.
 */
#include "platform/core/Handle.h"

namespace cordon::detail {

SlotId SlotTable::Allocate(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].ptr = ptr;
    return {index, slots_[index].generation};
}

void SlotTable::Release(SlotId id) {
    // A stale or repeated id ends here, so no index is freed twice.
    if (Get(id) == nullptr) return;
    Slot& s = slots_[id.index];
    s.ptr = nullptr;
    // Generation 0 is reserved for "null"; skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

SlotTable& ObjectSlots() {
    static SlotTable table;
    return table;
}
SlotTable& ComponentSlots() {
    static SlotTable table;
    return table;
}
SlotTable& RoutineSlots() {
    static SlotTable table;
    return table;
}

}  // namespace cordon::detail
