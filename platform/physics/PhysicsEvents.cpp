// Trigger and collision callbacks: after each step the contact manifolds are
// read into collider pairs, compared with the previous step's, and the
// differences are sent.

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

namespace cordon {

using detail::FromBt;

namespace {
// Triggers need real overlap; collisions count touching within a slop so a
// resting contact does not flicker.
constexpr btScalar kTriggerSlop = 0;
// Distance is positive across a gap and negative in overlap: at 0.004 a collision pair counts as
// touching, a trigger pair does not.
constexpr btScalar kCollisionSlop = 0.01f;
}  // namespace

// Works in two passes: manifolds become a sorted list of pairs in `cur`, then a merge against
// `prev` turns the differences into events. Collision events refer to `cur` by index, so
// DispatchEvents has to run before `cur` is rebuilt.
void PhysicsWorld::CollectPairs() {
    Impl& im = *impl_;
    im.cur.clear();
    const int n = im.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while bounding boxes overlap, so one without points is no
        // contact yet.
        if (points == 0) continue;
        const auto* oa = detail::OwnerOf(m->getBody0());
        const auto* ob = detail::OwnerOf(m->getBody1());
        if (!oa || !ob) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* ca = oa->ColliderFor(pt.m_index0);
            Collider* cb = ob->ColliderFor(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // A body's compound meets what any of its colliders meets; each
            // collider still reports only what its own layer meets.
            if (!im.layers.Meet(detail::LayerBit(ca->native_->layer), detail::LayerBit(cb->native_->layer))) continue;
            const bool trigger = oa->trigger || ob->trigger;
            // Moves on to the next point, so a single point close enough is sufficient for the
            // pair.
            if (pt.getDistance() > (trigger ? kTriggerSlop : kCollisionSlop)) continue;
            Impl::Pair p;
            p.a = ca;
            p.b = cb;
            p.sa = ca->native_->serial;
            p.sb = cb->native_->serial;
            // The lower serial goes first, so serials 7 and 3 give the same pair as 3 and 7
            // whichever way round Bullet holds the bodies. Otherwise a lasting contact could look
            // like an exit plus an enter.
            if (p.sa > p.sb) {
                std::swap(p.a, p.b);
                std::swap(p.sa, p.sb);
            }
            p.trigger = trigger;
            p.manifold = m;
            im.cur.push_back(p);
            break;  // one manifold holds one collider pair
        }
    }
    // The merge below walks both lists once and needs them in the same order; sorting also puts
    // manifolds of the same pair side by side.
    std::sort(im.cur.begin(), im.cur.end());

    // Merge with the previous step's pairs.
    im.events.clear();
    std::vector<Impl::Pair> next;
    next.reserve(im.cur.size());
    size_t i = 0, k = 0;
    // For trigger pairs, with A and B in `prev` and B and C in `cur`, this yields exit for A, stay
    // for B and enter for C.
    while (i < im.cur.size() || k < im.prev.size()) {
        const bool haveCur = i < im.cur.size();
        const bool havePrev = k < im.prev.size();
        if (haveCur && (!havePrev || im.cur[i] < im.prev[k] || im.cur[i].SameKey(im.prev[k]))) {
            // Several manifolds of one pair collapse into a single event; `first` and the run
            // length let BuildCollision gather the contacts of them all.
            const size_t first = i;
            while (i < im.cur.size() && im.cur[i].SameKey(im.cur[first])) ++i;
            const Impl::Pair& p = im.cur[first];
            const bool had = havePrev && p.SameKey(im.prev[k]);
            if (had) ++k;
            // A trigger pair that persists sends a stay every step, while a persisting collision
            // pair sends nothing.
            if (p.trigger)
                im.events.push_back({had ? Impl::EventKind::TriggerStay : Impl::EventKind::TriggerEnter, p.a, p.b});
            else if (!had)
                im.events.push_back({Impl::EventKind::CollisionEnter, p.a, p.b, first, i - first});
            next.push_back(p);
        } else {
            const Impl::Pair& p = im.prev[k++];
            im.events.push_back({p.trigger ? Impl::EventKind::TriggerExit : Impl::EventKind::CollisionExit, p.a, p.b});
        }
    }
    // Bullet may free or reuse a manifold before the next comparison, which needs only the pair
    // itself.
    for (auto& p : next) p.manifold = nullptr;
    im.prev.swap(next);
}

namespace {
// Uses `scratch` as a stack: this call's snapshot sits above `base` and is cut off at the end, so
// a nested delivery leaves outer entries intact. Entries are reached by index because growth may
// move the storage.
template <class Fn>
void Deliver(World& world, GameObject& obj, std::vector<Component*>& scratch, const char* what, Fn&& fn) {
    if (obj.IsDestroyed() || !obj.activeInHierarchy()) return;
    // A snapshot: handlers may add components.
    const size_t base = scratch.size();
    for (const auto& c : obj.Components()) scratch.push_back(c.get());
    const size_t end = scratch.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = scratch[i];
        // Checked before each call, since an earlier handler may have destroyed the component or
        // switched the object off.
        if (c->IsDestroyed() || obj.IsDestroyed() || !obj.activeInHierarchy()) continue;
        world.SafeCall(*c, what, [&] { fn(*c); });
    }
    scratch.resize(base);
}

// Fills `out` as seen from `self`, so it is built once per side. Relative velocity is other minus
// self, a missing body counting as zero: a self with preVelocity (0, -5, 0) against a static
// collider gives (0, 5, 0).
void BuildCollision(const PhysicsWorld::Impl& im, const PhysicsWorld::Impl::Event& e, Collider& self, Collider& other,
                    Collision& out) {
    out.collider = &other;
    out.gameObject = &other.gameObject();
    out.rigidbody = other.attachedRigidbody();
    const Rigidbody* mine = self.attachedRigidbody();
    const Vector3 vo = out.rigidbody ? out.rigidbody->native().preVelocity : Vector3(0, 0, 0);
    const Vector3 vs = mine ? mine->native().preVelocity : Vector3(0, 0, 0);
    out.relativeVelocity = vo - vs;
    out.contacts.clear();
    for (size_t i = e.first; i < e.first + e.count; ++i) {
        const btPersistentManifold* m = im.cur[i].manifold;
        if (!m) continue;
        const auto* o0 = detail::OwnerOf(m->getBody0());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kCollisionSlop) continue;
            // Settled per point, since `self` may be either body of the manifold; the normal below
            // ends up pointing from `other` toward `self`.
            const bool selfIs0 = o0->ColliderFor(pt.m_index0) == &self;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            // Bullet's normal points from B toward A.
            cp.normal = FromBt(selfIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = &self;
            cp.otherCollider = &other;
            out.contacts.push_back(cp);
        }
    }
}
}  // namespace

// Sends each event twice, once from each collider's point of view. Within a side, the collider's
// own object hears it before the body's object.
void PhysicsWorld::DispatchEvents() {
    Impl& im = *impl_;
    if (im.events.empty()) return;
    im.dispatching = true;
    Collision collision;
    for (size_t i = 0; i < im.events.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const Impl::Event e = im.events[i];  // copy: handlers may clear the entry
            // Tested again for the second side, because handlers of the first may have removed or
            // destroyed either collider. The break leaves only the loop over sides, so later
            // events still go out.
            if (!e.a || !e.b) break;
            if (e.a->IsDestroyed() || e.b->IsDestroyed() || e.a->gameObject().IsDestroyed() ||
                e.b->gameObject().IsDestroyed())
                break;
            Collider& self = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            GameObject& own = self.gameObject();
            Rigidbody* body = self.native_->body;
            // Null when the body sits on the collider's own object, which would otherwise get the
            // callback twice.
            GameObject* bodyObj = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
            auto send = [&](const char* what, auto&& fn) {
                Deliver(*world_, own, im.scratch, what, fn);
                if (bodyObj) Deliver(*world_, *bodyObj, im.scratch, what, fn);
            };
            switch (e.kind) {
                case Impl::EventKind::TriggerEnter:
                    send("OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
                    break;
                case Impl::EventKind::TriggerStay:
                    send("OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
                    break;
                case Impl::EventKind::TriggerExit:
                    send("OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
                    break;
                case Impl::EventKind::CollisionEnter:
                    BuildCollision(im, e, self, other, collision);
                    send("OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision); });
                    break;
                case Impl::EventKind::CollisionExit:
                    // An ended pair has no entries in `cur`, so a count of 0 leaves the contacts
                    // empty while collider, body and relative velocity are still filled in.
                    BuildCollision(im, Impl::Event{e.kind, e.a, e.b, 0, 0}, self, other, collision);
                    send("OnCollisionExit", [&](Component& c) { c.OnCollisionExit(collision); });
                    break;
            }
        }
    }
    im.dispatching = false;
    im.events.clear();
}

}  // namespace cordon
