// The phase walks and the lock: the packed per-phase lists kept in step as
// components are switched on and off, the walk over them, and the messages
// of calls the lock refuses. The frame's order is in World.cpp.
#include <algorithm>
#include <exception>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {

void World::OnRunnableChanged(Component& c) {
    if (walking_ >= 0 && (c.phases_ & (1u << walking_))) PatchWalk(c);
    if (!c.runnableQueued_) {
        c.runnableQueued_ = true;
        runnableChanged_.push_back(c.slot_);
    }
}

void World::PatchWalk(Component& c) {
    // The walk reads each entry at its turn, so what it sees there is what
    // holds at that moment, as if it tested the component's flag: switched
    // off, the entry empties; switched on again, it fills; switched on ahead
    // of the walk, it is put in its place and runs when the walk gets there.
    // That insert moves the list's tail: cheap for the few a frame switches
    // on, linear per component for a walk that wakes a large subtree ahead.
    PhaseList& list = lists_[walking_];
    const auto bit = static_cast<uint8_t>(1u << walking_);
    const OrderKey key = KeyOf(c);
    const auto at = static_cast<size_t>(std::lower_bound(list.keys.begin(), list.keys.end(), key) - list.keys.begin());
    const bool present = at < list.keys.size() && list.keys[at] == key;
    if (!c.runnable_) {
        if (present && list.items[at]) {
            list.items[at] = nullptr;
            ++list.holes;
            c.listed_ &= static_cast<uint8_t>(~bit);
        }
    } else if (present) {
        if (!list.items[at]) {
            list.items[at] = &c;
            --list.holes;
            c.listed_ |= bit;
        }
    } else if (at > walkIndex_) {
        list.keys.insert(list.keys.begin() + static_cast<std::ptrdiff_t>(at), key);
        list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), &c);
        c.listed_ |= bit;
    }
}

void World::ApplyToList(PhaseList& list, std::vector<std::pair<OrderKey, Component*>>& add,
                        std::vector<OrderKey>& remove) {
    std::sort(add.begin(), add.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::sort(remove.begin(), remove.end());
    auto& keys = list.keys;
    auto& items = list.items;
    // A few changes (a frame's enables and disables): in place.
    constexpr size_t kFew = 8;
    if (add.size() + remove.size() <= kFew) {
        for (const OrderKey& k : remove) {
            const auto at = std::lower_bound(keys.begin(), keys.end(), k) - keys.begin();
            if (at < static_cast<std::ptrdiff_t>(keys.size()) && keys[static_cast<size_t>(at)] == k) {
                keys.erase(keys.begin() + at);
                items.erase(items.begin() + at);
            }
        }
        for (const auto& [k, c] : add) {
            const auto at = std::lower_bound(keys.begin(), keys.end(), k) - keys.begin();
            keys.insert(keys.begin() + at, k);
            items.insert(items.begin() + at, c);
        }
        return;
    }
    // Many (a scene made or cleared): one merge, linear in the list.
    std::vector<OrderKey> newKeys;
    std::vector<Component*> newItems;
    newKeys.reserve(keys.size() + add.size());
    newItems.reserve(keys.size() + add.size());
    size_t a = 0, r = 0;
    for (size_t i = 0;; ++i) {
        const bool end = i == keys.size();
        for (; a < add.size() && (end || add[a].first < keys[i]); ++a) {
            newKeys.push_back(add[a].first);
            newItems.push_back(add[a].second);
        }
        if (end) break;
        while (r < remove.size() && remove[r] < keys[i]) ++r;
        if (r < remove.size() && remove[r] == keys[i]) {
            ++r;
            continue;
        }
        newKeys.push_back(keys[i]);
        newItems.push_back(items[i]);
    }
    keys.swap(newKeys);
    items.swap(newItems);
}

void World::SyncPhaseLists() {
    if (runnableChanged_.empty() && releasedListed_.empty()) return;
    std::vector<std::pair<OrderKey, Component*>> add[3];
    std::vector<OrderKey> remove[3];
    for (const auto& [lists, key] : releasedListed_)
        for (int b = 0; b < 3; ++b)
            if (lists & (1u << b)) remove[b].push_back(key);
    releasedListed_.clear();
    for (SlotId s : runnableChanged_) {
        auto* c = static_cast<Component*>(detail::ComponentSlots().Get(s));
        if (!c) continue;  // freed since; its entries went with releasedListed_
        c->runnableQueued_ = false;
        for (int b = 0; b < 3; ++b) {
            const auto bit = static_cast<uint8_t>(1u << b);
            if (!(c->phases_ & bit)) continue;
            const bool listed = (c->listed_ & bit) != 0;
            if (c->runnable_ && !listed) {
                add[b].emplace_back(KeyOf(*c), c);
                c->listed_ |= bit;
            } else if (!c->runnable_ && listed) {
                remove[b].push_back(KeyOf(*c));
                c->listed_ &= static_cast<uint8_t>(~bit);
            }
        }
    }
    runnableChanged_.clear();
    for (int b = 0; b < 3; ++b)
        if (!add[b].empty() || !remove[b].empty()) ApplyToList(lists_[b], add[b], remove[b]);
}

template <uint8_t P>
void World::WalkPhase(PhaseList& list) {
    walking_ = P == kPhaseUpdate ? 0 : P == kPhaseLateUpdate ? 1 : 2;
    // Changes during the walk go through PatchWalk, which only empties,
    // fills or inserts ahead; the size is read at every turn.
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        walkIndex_ = i;
        try {
            if constexpr (P == kPhaseUpdate)
                c->Update();
            else if constexpr (P == kPhaseLateUpdate)
                c->LateUpdate();
            else
                c->FixedUpdate();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in update of ") + Describe(*c) + ": " + e.what());
        } catch (...) {
            Log::Error(std::string("exception in update of ") + Describe(*c) +
                       ": a value that is not a std::exception");
        }
    }
    walking_ = -1;
    if (list.holes == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i]) {
            list.items[kept] = list.items[i];
            list.keys[kept] = list.keys[i];
            ++kept;
        }
    list.items.resize(kept);
    list.keys.resize(kept);
    list.holes = 0;
}

void World::RunPhase(uint8_t phase) {
    // Changes since the last walk join here, so what is added during a phase
    // joins from the next phase on.
    SyncPhaseLists();
    if (phase == kPhaseUpdate) {
        phaseName_ = "Update";
        WalkPhase<kPhaseUpdate>(lists_[0]);
    } else if (phase == kPhaseLateUpdate) {
        phaseName_ = "LateUpdate";
        WalkPhase<kPhaseLateUpdate>(lists_[1]);
    } else {
        phaseName_ = "FixedUpdate";
        WalkPhase<kPhaseFixedUpdate>(lists_[2]);
    }
}

std::string World::LockHolder() const {
    if (running_) return std::string(runningWhat_) + " of " + Describe(*running_);
    if (walking_ >= 0 && walkIndex_ < lists_[walking_].items.size())
        if (const Component* c = lists_[walking_].items[walkIndex_])
            return std::string(phaseName_) + " of " + Describe(*c);
    return std::string("the frame's ") + phaseName_;
}

void World::RefuseWhileLocked(std::string_view call, std::string_view advice) const {
    const std::string message = std::string(call) + " refused: called from " + LockHolder() +
                                " while the world's frame runs; " + std::string(advice);
    Log::Error(message);
    CORDON_ASSERT_FAIL(message);
}

}  // namespace cordon
