#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsShapes.h"

namespace cordon {

using detail::Attach;
using detail::BodyNative;
using detail::ColliderNative;
using detail::FromBt;
using detail::ToBt;

namespace detail {
int MaskFor(int group) {
    switch (group) {
        case kGroupDynamic:
        case kGroupBodyTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupBodyTrigger | kGroupStaticTrigger |
                   kGroupQuery;
        case kGroupKinematic: return kGroupDynamic | kGroupBodyTrigger | kGroupStaticTrigger | kGroupQuery;
        case kGroupStatic: return kGroupDynamic | kGroupBodyTrigger | kGroupQuery;
        case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger | kGroupQuery;
        default: return -1;
    }
}
}  // namespace detail

namespace {
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// World pose of a collider's shape: its transform, moved by the scaled centre.
btTransform ShapePose(const Collider& c, const Vector3& scale) {
    const Transform& t = c.transform();
    const Quaternion r = t.rotation();
    // The centre is scaled first, then rotated, then moved. With no rotation, position (5,0,0),
    // centre (1,0,0) and scale 2 on each axis give an origin of (7,0,0).
    const Vector3 p = t.position() + math::Rotate(r, c.center * scale);
    return btTransform(ToBt(r), ToBt(p));
}

// A quaternion and its negation are the same rotation, so w near -1 counts as identity too. The
// squared length means offsets below about 1e-6 are ignored.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1) < 1e-6f;
}

bool IsMesh(const Collider& c) { return dynamic_cast<const MeshCollider*>(&c) != nullptr; }
}  // namespace

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = detail::OwnerOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const auto* ob = detail::OwnerOf(static_cast<btCollisionObject*>(b->m_clientObject));
    if (!oa || !ob) return true;
    if (oa->body && oa->body == ob->body) return false;
    return !layers || layers->Meet(oa->layers, ob->layers);
}

namespace {
// Neither side of a pair moved since the last narrowphase, and neither is an
// awake body (Bullet moves those behind the revisions' back): a body asleep on
// the street, a trigger riding a sleeping body, the zone around it. Bullet
// would work their contact out again every step, since the project's statics
// and riders never sleep (so that they keep seeing sleepers); the contact
// found last stands instead. A pair made afresh (a new proxy or shape) is
// worked out once, and a static that moves wakes the bodies around it.
bool AtRest(const btCollisionObject& o, int pass) {
    if (o.getInternalType() == btCollisionObject::CO_RIGID_BODY) return !o.isActive();
    return o.getUserIndex3() != pass;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const int pass = static_cast<PhysicsWorld::Impl::Dispatcher&>(dispatcher).dynamics->narrowPass;
    if (pair.m_algorithm && AtRest(*static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject), pass) &&
        AtRest(*static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject), pass))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
}  // namespace

PhysicsWorld::Impl::Impl() {
    dispatcher.dynamics = &dynamics;
    dispatcher.setNearCallback(&NearCallback);
    filter.layers = &layers;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() = default;

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>()) {
    impl_->dynamics.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty: the world tears its objects down before its systems.
    while (!impl_->colliders.empty()) Unregister(*impl_->colliders.back());
    while (!impl_->bodies.empty()) Unregister(*impl_->bodies.back());
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() { return impl_->dynamics; }

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->dynamics.setGravity(ToBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so each one that uses gravity is given
    // the value here and woken to feel it. Bodies not created yet pick up gravity_ in
    // ApplyBodyFields.
    for (Rigidbody* b : impl_->bodies)
        if (b->native_->body && b->native_->gravity) {
            b->native_->body->setGravity(ToBt(g));
            b->native_->body->activate();
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) + "): layers are 0..31");
        return;
    }
    // Keeps the matrix symmetric by writing both halves: ignoring 3 and 5 clears bit 5 of row 3
    // and bit 3 of row 5. Sync re-pairs the whole world when layersDirty is set, so a call that
    // changes nothing leaves it alone.
    auto set = [&](int x, int y) {
        uint32_t& m = impl_->layers.meets[x];
        const uint32_t bit = uint32_t{1} << y;
        const uint32_t was = m;
        m = ignore ? m & ~bit : m | bit;
        if (m != was) impl_->layersDirty = true;
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range are reported as not ignored, without a log entry. Reading one row is
    // enough because IgnoreLayerCollision writes both.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(impl_->layers.meets[a] & (uint32_t{1} << b));
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* l) {
    // Adding a listener twice still gives one call per step. The list holds bare pointers, so a
    // listener has to be removed before it is destroyed.
    if (std::find(impl_->listeners.begin(), impl_->listeners.end(), l) == impl_->listeners.end())
        impl_->listeners.push_back(l);
}
void PhysicsWorld::RemoveStepListener(PhysicsStepListener* l) { std::erase(impl_->listeners, l); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Rigidbody& b) {
    // A body belongs to one world at a time, so this does nothing if it is already registered here
    // or elsewhere.
    if (b.physics_) return;
    b.physics_ = this;
    b.native_->serial = ++impl_->nextSerial;
    impl_->bodies.push_back(&b);
    impl_->membershipDirty = true;
    // The object may have been destroyed before it joined, in which case the destroy count alone
    // would not show it. This makes the next Sync look anyway.
    impl_->joinedSinceLook = true;
    impl_->bodiesToCreate = true;
}

namespace {
// Forgets remembered pairs that name the collider, so no stale pointer stays in them. Events being
// dispatched are blanked instead of erased, which keeps the size and positions of the list being
// walked.
void DropPairsOf(PhysicsWorld::Impl& impl, const Collider* c) {
    std::erase_if(impl.prev, [c](const PhysicsWorld::Impl::Pair& p) { return p.a == c || p.b == c; });
    if (impl.dispatching)
        for (auto& e : impl.events)
            if (e.a == c || e.b == c) e.a = e.b = nullptr;
}
}  // namespace

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.physics_ != this) return;
    BodyNative& n = *b.native_;
    // Its colliders stay registered and find their new place at the next sync.
    for (Collider* c : n.solids) {
        // None matches no mode that ResolveMembership asks for, so each collider is attached
        // afresh, to a body further up or as static.
        c->native_->attach = Attach::None;
        c->native_->body = nullptr;
    }
    for (Collider* c : n.riders) {
        ColliderNative& cn = *c->native_;
        // Bullet's world holds bare pointers, so an object is taken out of it before being freed.
        if (cn.object) impl_->dynamics.removeCollisionObject(cn.object.get());
        cn.object.reset();
        cn.attach = Attach::None;
        cn.body = nullptr;
    }
    n.solids.clear();
    n.riders.clear();
    if (n.body) {
        // Hand the motion on to the next registration (re-enabling keeps moving).
        n.initVelocity = FromBt(n.body->getLinearVelocity());
        n.initAngular = FromBt(n.body->getAngularVelocity());
        impl_->dynamics.removeRigidBody(n.body.get());
        n.body.reset();
    }
    // Freed after the body, which was still pointing at it.
    n.compound.reset();
    n.owner = {};
    n.shapeDirty = true;
    n.mass = -1;
    n.constraints = -1;
    std::erase(impl_->bodies, &b);
    b.physics_ = nullptr;
    impl_->membershipDirty = true;
}

void PhysicsWorld::Register(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    ColliderNative& n = *c.native_;
    n.serial = ++impl_->nextSerial;
    n.version = ~uint64_t{0};
    n.trigger = c.isTrigger;
    impl_->colliders.push_back(&c);
    impl_->membershipDirty = true;
    impl_->joinedSinceLook = true;
    impl_->collidersJoined = true;
    if (IsMesh(c)) ++impl_->meshes;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    ColliderNative& n = *c.native_;
    DropPairsOf(*impl_, &c);
    if (n.attach == Attach::Solid && n.body) {
        BodyNative& bn = *n.body->native_;
        std::erase(bn.solids, &c);
        // The compound still points at this shape: rebuild before it goes.
        RebuildBodyShape(*n.body);
    } else if (n.attach == Attach::Rider && n.body) {
        std::erase(n.body->native_->riders, &c);
    }
    WakeBodiesOn(c);
    if (n.object) impl_->dynamics.removeCollisionObject(n.object.get());
    n.object.reset();
    n.shape.reset();
    n.meshArray.reset();
    n.key = {};
    n.attach = Attach::None;
    n.body = nullptr;
    std::erase(impl_->colliders, &c);
    if (IsMesh(c)) --impl_->meshes;
    c.physics_ = nullptr;
}

void PhysicsWorld::NoteMove() { impl_->pendingMoves = true; }

// ---------------------------------------------------------------- bodies

void PhysicsWorld::CreateBody(Rigidbody& b) {
    BodyNative& n = *b.native_;
    // A second body on one object is moved by the other's write-back unseen.
    for (const auto& comp : b.gameObject().Components())
        if (auto* other = dynamic_cast<Rigidbody*>(comp.get()); other && other != &b && other->physics_ == this)
            impl_->bodiesShareObjects = true;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &n.empty);
    info.m_startWorldTransform = PoseOf(b.transform());
    info.m_friction = 0.6f;
    n.body = std::make_unique<btRigidBody>(info);
    n.body->setUserPointer(&n.owner);
    n.body->setDamping(0, 0);  // drag is applied our way, see ApplyForces
    n.body->setSleepingThresholds(0.05f, 0.05f);
    n.owner = {};
    n.owner.body = &b;
    n.nativeSerial = ++impl_->nextSerial;
    n.version = b.transform().Version();
    n.mass = -1;
    n.constraints = -1;
    n.kinematic = b.isKinematic;
    n.group = b.isKinematic ? detail::kGroupKinematic : detail::kGroupDynamic;
    n.shapeDirty = true;
    ApplyBodyFields(b, true);
    n.body->setLinearVelocity(ToBt(n.initVelocity));
    n.body->setAngularVelocity(ToBt(n.initAngular));
    impl_->dynamics.addRigidBody(n.body.get(), n.group, detail::MaskFor(n.group));
    ApplyBodyFields(b, true);  // adding resets gravity to the world's
    impl_->aabbDirty = true;
}

void PhysicsWorld::UpdateMass(Rigidbody& b) {
    BodyNative& n = *b.native_;
    btRigidBody& body = *n.body;
    if (n.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        const btScalar m = std::max(b.mass.get(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
    }
    body.updateInertiaTensor();
    n.mass = b.mass;
}

void PhysicsWorld::ApplyBodyFields(Rigidbody& b, bool force) {
    BodyNative& n = *b.native_;
    btRigidBody& body = *n.body;
    bool massDirty = force || n.mass != b.mass;
    if (force || n.kinematic != b.isKinematic) {
        const bool wasInWorld = body.isInWorld();
        if (wasInWorld) impl_->dynamics.removeRigidBody(&body);
        n.kinematic = b.isKinematic;
        int flags =
            body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (n.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        if (n.kinematic) {
            body.setActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.forceActivationState(ACTIVE_TAG);
        }
        n.group = n.kinematic ? detail::kGroupKinematic : detail::kGroupDynamic;
        massDirty = true;
        if (wasInWorld) impl_->dynamics.addRigidBody(&body, n.group, detail::MaskFor(n.group));
        n.gravity = !b.useGravity;  // re-apply below: adding resets gravity
    }
    if (massDirty) UpdateMass(b);
    if (n.gravity != b.useGravity) {
        n.gravity = b.useGravity;
        int flags = body.getFlags();
        if (n.gravity) {
            body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity_));
        } else {
            body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.activate();
    }
    if (n.constraints != b.constraints) {
        n.constraints = b.constraints;
        const auto c = b.constraintFlags();
        using RC = RigidbodyConstraints;
        const btVector3 lin(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                            HasFlag(c, RC::FreezePositionZ) ? 0 : 1);
        const btVector3 ang(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                            HasFlag(c, RC::FreezeRotationZ) ? 0 : 1);
        body.setLinearFactor(lin);
        body.setAngularFactor(ang);
        body.setLinearVelocity(body.getLinearVelocity() * lin);
        body.setAngularVelocity(body.getAngularVelocity() * ang);
    }
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& b) {
    BodyNative& n = *b.native_;
    if (!n.body) return;
    std::sort(n.solids.begin(), n.solids.end(),
              [](const Collider* x, const Collider* y) { return x->native_->serial < y->native_->serial; });
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &n.empty;
    n.owner.single = nullptr;
    n.owner.children = nullptr;
    if (n.solids.size() == 1 && IsIdentity(n.solids[0]->native_->local)) {
        shape = n.solids[0]->native_->shape.get();
        n.owner.single = n.solids[0];
    } else if (!n.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(n.solids.size() > 8);
        for (Collider* c : n.solids) compound->addChildShape(c->native_->local, c->native_->shape.get());
        shape = compound.get();
        n.owner.children = &n.solids;
    }
    uint32_t layers = 0;
    for (const Collider* c : n.solids) layers |= detail::LayerBit(c->native_->layer);
    if (!layers) layers = 1;
    const bool relayered = layers != n.owner.layers;
    n.owner.layers = layers;
    n.body->setCollisionShape(shape);
    if (n.body->getBroadphaseHandle()) {
        // Pairs the new layers refuse (or allow) are only found by a fresh proxy.
        if (relayered)
            impl_->dynamics.refreshBroadphaseProxy(n.body.get());
        else
            impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(n.body->getBroadphaseHandle(),
                                                                             &impl_->dispatcher);
    }
    n.compound = std::move(compound);  // the old one goes only now
    UpdateMass(b);
    n.body->activate();  // a sleeping body keeps its box until it wakes
    n.shapeDirty = false;
    impl_->aabbDirty = true;
}

// ---------------------------------------------------------------- colliders

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies without a
    // native body are passed over, which is why Sync marks membership dirty again after creating
    // one.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->physics_ == this && rb->native_->body && !rb->IsDestroyed()) return rb;
    return nullptr;
}

btTransform PhysicsWorld::LocalPose(const Collider& c, const Rigidbody& b) const {
    // Uses the stored scale, so that must be refreshed first, as Sync does. For an unrotated body
    // at (10,0,0) and a collider centred at (12,0,0) the result is (2,0,0).
    const btTransform world = ShapePose(c, c.native_->scale);
    return PoseOf(b.transform()).inverse() * world;
}

void PhysicsWorld::Detach(Collider& c) {
    ColliderNative& n = *c.native_;
    if (n.attach == Attach::Solid && n.body) {
        std::erase(n.body->native_->solids, &c);
        n.body->native_->shapeDirty = true;
    } else if (n.attach == Attach::Rider && n.body) {
        std::erase(n.body->native_->riders, &c);
    }
    WakeBodiesOn(c);
    if (n.object) impl_->dynamics.removeCollisionObject(n.object.get());
    n.object.reset();
    n.attach = Attach::None;
    n.body = nullptr;
}

void PhysicsWorld::MakeStandalone(Collider& c, Rigidbody* body) {
    ColliderNative& n = *c.native_;
    n.object = std::make_unique<btCollisionObject>();
    n.object->setCollisionShape(n.shape.get());
    n.owner = {};
    n.owner.single = &c;
    n.owner.body = body;
    n.owner.trigger = n.trigger;
    n.owner.layers = detail::LayerBit(n.layer);
    n.object->setUserPointer(&n.owner);
    int flags = 0;
    int group;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = n.trigger ? detail::kGroupBodyTrigger : detail::kGroupKinematic;
        n.object->setWorldTransform(PoseOf(body->transform()) * n.local);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = n.trigger ? detail::kGroupStaticTrigger : detail::kGroupStatic;
        n.object->setWorldTransform(ShapePose(c, n.scale));
    }
    if (n.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    n.object->setCollisionFlags(flags);
    n.object->setFriction(0.6f);
    n.object->setActivationState(DISABLE_DEACTIVATION);
    impl_->dynamics.addCollisionObject(n.object.get(), group, detail::MaskFor(group));
    // Adding makes a box without the contact margin that the box pass adds.
    Impl::Dynamics::StaleAabb(*n.object);
    impl_->aabbDirty = true;
}

void PhysicsWorld::AttachTo(Collider& c, Rigidbody* body) {
    ColliderNative& n = *c.native_;
    n.body = body;
    if (!body) {
        n.attach = Attach::Static;
        MakeStandalone(c, nullptr);
        return;
    }
    // Needed by both branches below: MakeStandalone places a rider with it, and a solid becomes a
    // compound child at this pose.
    n.local = LocalPose(c, *body);
    // Flags and group belong to a whole Bullet object, so a trigger cannot share its body's
    // object. Meshes ride separately as well, since Bullet does not simulate concave meshes as
    // moving dynamic shapes.
    if (n.trigger || IsMesh(c)) {
        if (!n.trigger && !body->isKinematic)
            Log::Warning("MeshCollider on '" + c.gameObject().Path() +
                         "' moves with a non-kinematic Rigidbody: concave meshes cannot push it");
        n.attach = Attach::Rider;
        body->native_->riders.push_back(&c);
        MakeStandalone(c, body);
    } else {
        n.attach = Attach::Solid;
        n.owner = {};
        body->native_->solids.push_back(&c);
        body->native_->shapeDirty = true;
    }
}

void PhysicsWorld::ResolveMembership() {
    impl_->membershipDirty = false;
    for (Collider* c : impl_->colliders) {
        ColliderNative& n = *c->native_;
        Rigidbody* want = FindBodyFor(*c);
        // Must follow the same rule as AttachTo. If the two disagreed, the collider would be
        // detached and attached again at every resolve.
        Attach mode = !want ? Attach::Static : (n.trigger || IsMesh(*c)) ? Attach::Rider : Attach::Solid;
        if (n.attach == mode && n.body == want) continue;
        Detach(*c);
        AttachTo(*c, want);
    }
}

// Rebuilds the collider's shape when its fields or its scale changed.
void PhysicsWorld::RefreshShape(Collider& c) {
    ColliderNative& n = *c.native_;
    const detail::ShapeKey key = detail::KeyOf(c, n.scale);
    if (n.shape && key == n.key) return;
    std::unique_ptr<btCollisionShape> old = std::move(n.shape);
    std::unique_ptr<btTriangleIndexVertexArray> oldArray = std::move(n.meshArray);
    std::vector<float> oldVerts = std::move(n.meshVerts);
    std::vector<int> oldIdx = std::move(n.meshIndices);
    n.shape = detail::BuildShape(c, n);
    n.key = key;
    if (n.object) {
        n.object->setCollisionShape(n.shape.get());
        if (n.object->getBroadphaseHandle())
            impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(n.object->getBroadphaseHandle(),
                                                                             &impl_->dispatcher);
        WakeBodiesOn(c);
        impl_->aabbDirty = true;
    }
    if (n.attach == Attach::Solid && n.body) RebuildBodyShape(*n.body);
}

// Follows a change of the collider's object layer.
void PhysicsWorld::ApplyLayer(Collider& c) {
    ColliderNative& n = *c.native_;
    n.layer = c.gameObject().layer();
    if (n.object) {
        n.owner.layers = detail::LayerBit(n.layer);
        if (n.object->getBroadphaseHandle()) {
            WakeBodiesOn(c);
            impl_->dynamics.refreshBroadphaseProxy(n.object.get());
            Impl::Dynamics::StaleAabb(*n.object);
        }
    } else if (n.attach == Attach::Solid && n.body) {
        n.body->native_->shapeDirty = true;
    }
}

// ---------------------------------------------------------------- sync

// A static collider moved, reshaped, relayered or gone: the sleeping bodies
// whose boxes meet its box before or after wake, since they may rest on it no
// longer or it may now reach into them (Bullet leaves them asleep).
void PhysicsWorld::WakeBodiesOn(const Collider& c) {
    const ColliderNative& n = *c.native_;
    if (n.attach != Attach::Static || !n.object) return;
    const btCollisionObject& moved = *n.object;
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!o->isStaticOrKinematicObject()) o->activate();
            return true;
        }
    } wake;
    btVector3 lo, hi;
    moved.getCollisionShape()->getAabb(moved.getWorldTransform(), lo, hi);
    if (const btBroadphaseProxy* was = moved.getBroadphaseHandle()) {
        lo.setMin(was->m_aabbMin);
        hi.setMax(was->m_aabbMax);
    }
    impl_->broadphase.aabbTest(lo, hi, wake);
}

void PhysicsWorld::Impl::Dynamics::updateAabbs() {
    // A body is moved only while awake (the sync wakes one it poses or
    // reshapes), so a sleeping body keeps the box from the first pass that
    // found it asleep; Bullet touches its revision every step regardless. A
    // collider without a body of its own (static, or riding a body) is posed
    // only through setWorldTransform, which moves the revision. (Bullet's own
    // pass, with its force-update-all flag, is not used.)
    constexpr int kBoxMadeAsleep = -2;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY) {
            if (o->isActive()) {
                StaleAabb(*o);
            } else {
                if (o->getUserIndex2() == kBoxMadeAsleep) continue;
                o->setUserIndex2(kBoxMadeAsleep);
            }
        } else {
            const int revision = o->getUpdateRevisionInternal();
            if (o->getUserIndex2() == revision) continue;
            o->setUserIndex2(revision);
            o->setUserIndex3(narrowPass);
        }
        updateSingleAabb(o);
    }
}

// Destroyed this frame: gone for physics now, though freed only at the end
// of the frame. Looked for only when something was destroyed or joined since
// the last look.
void PhysicsWorld::DropDestroyed() {
    Impl& im = *impl_;
    if (!im.joinedSinceLook && im.destroysSeen == world_->DestroyCount()) return;
    std::vector<Collider*> doomedColliders;
    for (Collider* c : im.colliders)
        if (c->IsDestroyed() || c->gameObject().IsDestroyed()) doomedColliders.push_back(c);
    for (Collider* c : doomedColliders) Unregister(*c);
    std::vector<Rigidbody*> doomedBodies;
    for (Rigidbody* b : im.bodies)
        if (b->IsDestroyed() || b->gameObject().IsDestroyed()) doomedBodies.push_back(b);
    for (Rigidbody* b : doomedBodies) Unregister(*b);
    im.destroysSeen = world_->DestroyCount();
    im.joinedSinceLook = false;
}

void PhysicsWorld::CreatePendingBodies() {
    Impl& im = *impl_;
    if (!im.bodiesToCreate) return;
    im.bodiesToCreate = false;
    for (Rigidbody* b : im.bodies)
        if (!b->native_->body) {
            CreateBody(*b);
            im.membershipDirty = true;
        }
}

// Marks the colliders moved by code and collects the static ones that
// moved; with `fields`, also follows every collider's field and layer
// changes. Without, none was written since the last sync, so only a moved
// collider (a new scale) can need a new shape.
void PhysicsWorld::SyncColliders(bool fields) {
    Impl& im = *impl_;
    for (Collider* c : im.colliders) {
        ColliderNative& n = *c->native_;
        const uint64_t v = c->transform().Version();
        n.moved = v != n.version;
        if (n.moved) {
            n.version = v;
            const Vector3 s = c->transform().lossyScale();
            n.scale = Vector3(std::abs(s.x), std::abs(s.y), std::abs(s.z));
            im.moved.push_back(c);
        }
        if (fields) {
            if (n.layer != c->gameObject().layer()) ApplyLayer(*c);
            if (n.trigger != c->isTrigger) {
                n.trigger = c->isTrigger;
                DropPairsOf(im, c);
                Detach(*c);
                im.membershipDirty = true;
            }
        }
        if (fields || n.moved) RefreshShape(*c);
        if (n.moved && n.attach == Attach::Static) im.movedStatics.push_back(c);
    }
}

// Riders already stand where the body's Bullet pose puts them (each sync
// leaves them so, and WriteBack after the step), so they are placed again
// only when the body was posed here, a rider moved or membership changed.
void PhysicsWorld::SyncBody(Rigidbody& b, bool fields, bool membershipChanged) {
    Impl& im = *impl_;
    BodyNative& n = *b.native_;
    btRigidBody& body = *n.body;
    if (fields) ApplyBodyFields(b, false);
    for (Collider* c : n.solids) {
        ColliderNative& cn = *c->native_;
        if (!cn.moved) continue;
        const btTransform local = LocalPose(*c, b);
        if (!(local == cn.local)) {
            cn.local = local;
            n.shapeDirty = true;
        }
    }
    if (n.shapeDirty) RebuildBodyShape(b);
    bool posed = membershipChanged;
    const uint64_t v = b.transform().Version();
    if (v != n.version) {
        // Moved by code: a teleport, velocities kept.
        posed = true;
        n.version = v;
        const btTransform pose = PoseOf(b.transform());
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate();
        im.aabbDirty = true;
    }
    if (n.pendingPos || n.pendingRot) {
        btTransform pose = body.getWorldTransform();
        if (n.pendingPos) pose.setOrigin(ToBt(n.movePos));
        if (n.pendingRot) pose.setRotation(ToBt(n.moveRot));
        body.setWorldTransform(pose);
        // A kinematic body travels there within the step; others jump.
        if (!n.kinematic) body.setInterpolationWorldTransform(pose);
        body.activate();
        n.pendingPos = n.pendingRot = false;
        n.written = true;
        im.aabbDirty = true;
        posed = true;
    }
    const btTransform bodyPose = body.getWorldTransform();
    for (Collider* c : n.riders) {
        ColliderNative& cn = *c->native_;
        if (cn.moved) cn.local = LocalPose(*c, b);
        if (posed || cn.moved) cn.object->setWorldTransform(bodyPose * cn.local);
    }
}

// Each part walks the members only when something it follows may have
// changed since the last sync: a field or layer written anywhere, a member
// joined, a transform moved (Transform::LatestVersion), a move asked for.
// A walk applies what changed in registration order, as a full one would.
void PhysicsWorld::Sync() {
    Impl& im = *impl_;
    DropDestroyed();
    CreatePendingBodies();
    const bool fields = im.collidersJoined || im.meshes > 0 || im.fieldWritesSeen != detail::physicsFieldWrites ||
                        im.layerWritesSeen != GameObject::LayerWrites();
    const bool poses = im.syncPosesSeen != Transform::LatestVersion();
    im.collidersJoined = false;
    im.fieldWritesSeen = detail::physicsFieldWrites;
    im.layerWritesSeen = GameObject::LayerWrites();
    im.movedStatics.clear();
    if (fields || poses) SyncColliders(fields);
    const bool membershipChanged = im.membershipDirty;
    if (im.membershipDirty) ResolveMembership();
    if (im.layersDirty) {
        // The matrix changed: every pair is judged again, and every body
        // wakes to meet what it meets now.
        im.layersDirty = false;
        auto& objects = im.dynamics.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getBroadphaseHandle()) {
                im.dynamics.refreshBroadphaseProxy(objects[i]);
                Impl::Dynamics::StaleAabb(*objects[i]);
                objects[i]->activate();
            }
    }
    if (fields || poses || membershipChanged || im.pendingMoves)
        for (Rigidbody* b : im.bodies) SyncBody(*b, fields, membershipChanged);
    im.pendingMoves = false;
    // Static colliders moved by code follow; a change of membership may have
    // made any collider static, so then all are looked at.
    const std::vector<Collider*>& statics = membershipChanged ? im.colliders : im.movedStatics;
    for (Collider* c : statics) {
        ColliderNative& n = *c->native_;
        if (n.attach == Attach::Static && n.moved) {
            n.object->setWorldTransform(ShapePose(*c, n.scale));
            WakeBodiesOn(*c);
            im.aabbDirty = true;
        }
    }
    // Between syncs no collider counts as moved.
    for (Collider* c : im.moved) c->native_->moved = false;
    im.moved.clear();
    im.posesSeen = im.syncPosesSeen = Transform::LatestVersion();
}

void PhysicsWorld::ApplyForces(float dt) {
    for (Rigidbody* b : impl_->bodies) {
        BodyNative& n = *b->native_;
        btRigidBody& body = *n.body;
        if (n.kinematic) {
            n.preVelocity = FromBt(body.getLinearVelocity());
            continue;
        }
        if (n.hasForces) {
            body.activate();
            body.applyCentralForce(n.force);
            body.applyTorque(n.torque);
            body.applyCentralImpulse(n.impulse);
            body.applyTorqueImpulse(n.torqueImpulse);
            body.setLinearVelocity(body.getLinearVelocity() + (n.velChange + n.accel * dt) * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() +
                                    (n.angVelChange + n.angAccel * dt) * body.getAngularFactor());
        }
        n.awake = body.isActive();
        if (n.awake) {
            if (b->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + b->drag * dt));
            if (b->angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1 + b->angularDrag * dt));
        }
        n.preVelocity = FromBt(body.getLinearVelocity());
    }
    for (Rigidbody* b : impl_->bodies) b->native_->ClearForces();
}

void PhysicsWorld::WriteBack() {
    Impl& im = *impl_;
    // A step listener may have moved what the step's sync had already seen.
    const bool movedInStep = im.posesSeen != Transform::LatestVersion();
    for (Rigidbody* b : im.bodies) {
        BodyNative& n = *b->native_;
        const btRigidBody& body = *n.body;
        if (!n.written && (n.kinematic || !body.isActive())) continue;
        const btTransform& pose = body.getWorldTransform();
        b->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        n.written = true;
    }
    // Versions after every write, since a parent's write moves its children.
    // A written body with children may have moved other members (a body
    // inside it) that the next sync must find by their versions.
    bool movedOthers = false;
    for (Rigidbody* b : im.bodies) {
        BodyNative& n = *b->native_;
        // Riders follow a body the step may have moved (one that fell asleep
        // in it is not written), as the next sync would place them.
        if (!n.riders.empty() && (n.written || (!n.kinematic && (n.awake || n.body->isActive())))) {
            const btTransform& pose = n.body->getWorldTransform();
            for (Collider* c : n.riders) c->native_->object->setWorldTransform(pose * c->native_->local);
        }
        if (!n.written) continue;
        n.written = false;
        n.version = b->transform().Version();
        for (Collider* c : n.solids) c->native_->version = c->transform().Version();
        for (Collider* c : n.riders) c->native_->version = c->transform().Version();
        if (b->transform().childCount() > 0) movedOthers = true;
    }
    movedOthers = movedOthers || im.bodiesShareObjects;
    if (movedInStep) return;
    im.posesSeen = Transform::LatestVersion();
    if (!movedOthers) im.syncPosesSeen = im.posesSeen;
}

namespace {
struct StaticsInBox : btBroadphaseAabbCallback {
    std::vector<Collider*>* out;
    explicit StaticsInBox(std::vector<Collider*>& o) : out(&o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->isStaticObject())
            if (const detail::ObjectOwner* own = detail::OwnerOf(o); own && own->single) out->push_back(own->single);
        return true;
    }
};

bool BoxesMeet(const btVector3& amin, const btVector3& amax, const btVector3& bmin, const btVector3& bmax) {
    return amin.x() <= bmax.x() && amax.x() >= bmin.x() && amin.y() <= bmax.y() && amax.y() >= bmin.y() &&
           amin.z() <= bmax.z() && amax.z() >= bmin.z();
}
}  // namespace

void PhysicsWorld::CollidersNear(const Vector3& min, const Vector3& max, std::vector<Collider*>& out) {
    Impl& im = *impl_;
    const bool stale = im.posesSeen != Transform::LatestVersion() || im.joinedSinceLook || im.membershipDirty ||
                       im.bodiesToCreate || im.destroysSeen != world_->DestroyCount();
    if (stale) {
        for (Collider* c : im.colliders)
            if (!c->gameObject().IsDestroyed()) out.push_back(c);
        return;
    }
    const btVector3 bmin = ToBt(min), bmax = ToBt(max);
    StaticsInBox statics(out);
    im.broadphase.aabbTest(bmin, bmax, statics);
    // Bodies moved in the step after their boxes were made: their shapes are
    // looked at where they stand now.
    btVector3 lo, hi;
    for (const Rigidbody* b : im.bodies) {
        const BodyNative& n = *b->native_;
        const btRigidBody& body = *n.body;
        if (!n.solids.empty()) {
            body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
            if (BoxesMeet(lo, hi, bmin, bmax)) out.insert(out.end(), n.solids.begin(), n.solids.end());
        }
        for (Collider* c : n.riders) {
            const ColliderNative& cn = *c->native_;
            cn.shape->getAabb(body.getWorldTransform() * cn.local, lo, hi);
            if (BoxesMeet(lo, hi, bmin, bmax)) out.push_back(c);
        }
    }
}

void PhysicsWorld::SyncForQuery() {
    // Inside the step FixedStep has already synced, and within a batch the first query has. Moves
    // made by code later in a batch are therefore not seen by its remaining queries.
    if (impl_->inStep || (impl_->queryBatches > 0 && impl_->batchSynced)) return;
    Sync();
    if (impl_->aabbDirty) {
        impl_->dynamics.updateAabbs();
        impl_->aabbDirty = false;
    }
    if (impl_->queryBatches > 0) impl_->batchSynced = true;
}

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& physics) : physics_(&physics) { ++physics_->impl_->queryBatches; }

PhysicsWorld::QueryBatch::~QueryBatch() {
    // Batches nest. When the outermost one ends, the next query syncs again.
    if (--physics_->impl_->queryBatches == 0) physics_->impl_->batchSynced = false;
}

void PhysicsWorld::FixedStep(World&, float dt) {
    Impl& im = *impl_;
    Sync();
    ApplyForces(dt);
    // Listeners may run queries, and SyncForQuery returns early during the step, so bounds have to
    // be current beforehand. With no listeners this can wait, since the step updates them itself.
    if (!im.listeners.empty() && im.aabbDirty) {
        im.dynamics.updateAabbs();
        im.aabbDirty = false;
    }
    im.inStep = true;
    // An index stays valid if a listener adds another during its call, and the newcomer is called
    // in the same step.
    for (size_t i = 0; i < im.listeners.size(); ++i) im.listeners[i]->OnPhysicsStep(dt);
    im.inStep = false;
    // Zero substeps puts Bullet in variable-step mode: one step of exactly dt, with no time
    // carried over.
    im.dynamics.stepSimulation(dt, 0, dt);
    im.aabbDirty = false;
    ++steps_;
    // Before the events go out, so that handlers see transforms as they are after the step.
    WriteBack();
    CollectPairs();
    DispatchEvents();
}

}  // namespace cordon
