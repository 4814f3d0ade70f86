#pragma once
// Guarding a callback that outlives the component that gave it. A service
// (an SDK stand-in, an event) keeps a callback until it is delivered; a
// component may be destroyed first (a scene change), so its callback is
// wrapped to be skipped then:
//   ads.Initialize(WhileAlive(this, [this] { Invoke("LoadRewardedAd", 1.5f); }));

#include <utility>

#include "platform/core/Handle.h"

namespace cordon {

// A callable that forwards its arguments to `fn` while `owner` lives and
// does nothing after. The owner is held by handle, so a reused slot does not
// revive it.
template <class C, class F>
auto WhileAlive(C* owner, F fn) {
    return [owner = Handle<C>(owner), fn = std::move(fn)](auto&&... args) {
        if (owner.Get()) fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace cordon
