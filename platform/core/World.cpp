#include "platform/core/World.h"

#include <algorithm>
#include <exception>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace cordon {

namespace {
// Frame times arrive as floats and add up in doubles; a due time that a run
// of 0.01 s frames reaches "exactly" can fall short by a few ulps. Ten
// microseconds is far below any frame and above that drift.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// A delayed or repeating call. Entries live by value in invocations_, which grows and shrinks
// while calls fire, so code that runs callbacks finds an entry by seq and holds no reference
// across the call.
struct World::Invocation {
    Handle<Component> owner;
    const Component* ownerRaw;  // for matching while the owner lives
    std::string name;
    double due;
    float repeat;  // 0: once
    // Grows with each scheduling and breaks ties between equal due times; a repeat gets a new one
    // each time it fires.
    uint64_t seq;
    std::function<void()> fn;
    bool cancelled = false;
};

struct World::RoutineState {
    World* world;
    SlotId slot;
    Routine::Coro coro;
    Component* owner;
    bool running = false;  // being resumed right now
    bool stopRequested = false;
    bool finished = false;
};

World::World(WorldConfig config) : config_(std::move(config)) { time_.fixedDeltaTime_ = config_.fixedDeltaTime; }

World::~World() {
    if (stepping_) {
        const std::string message = "World destroyed from " + LockHolder() +
                                    " while its frame runs: the frame goes on over freed objects; "
                                    "end the game from outside World::Step";
        Log::Error(message);
        CORDON_ASSERT_FAIL(message);
    }
    tearingDown_ = true;
    // Scene teardown: disable and destroy steps run, like a scene unload.
    // By slot: a destroy step may free another root before its turn.
    std::vector<SlotId> roots;
    for (GameObject* r : Roots()) roots.push_back(r->slot_);
    for (SlotId r : roots)
        if (auto* o = static_cast<GameObject*>(detail::ObjectSlots().Get(r))) DestroyNow(o, true);
    objects_.clear();
    for (auto& r : routines_) {
        detail::RoutineSlots().Release(r->slot);
        if (r->coro) r->coro.destroy();
    }
    routines_.clear();
    systemOrder_.clear();
    systems_.clear();
}

void World::SetExecutionOrder(std::unordered_map<std::string, int> order) { config_.executionOrder = std::move(order); }

int World::ExecutionOrderOf(std::string_view typeName) const {
    auto it = config_.executionOrder.find(std::string(typeName));
    return it == config_.executionOrder.end() ? 0 : it->second;
}

WorldSystem* World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys) {
    if (auto it = systems_.find(type); it != systems_.end()) {
        if (stepping_) {
            RefuseWhileLocked("World::InstallSystem (replacing a system)",
                              "the installed one may be in the middle of its phase; install systems between frames");
            return it->second.get();
        }
        std::erase(systemOrder_, it->second.get());
        systems_.erase(it);
    }
    WorldSystem* raw = sys.get();
    systems_[type] = std::move(sys);
    // Stable: equal priorities keep creation order.
    auto pos = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), raw,
                                [](WorldSystem* a, WorldSystem* b) { return a->Priority() < b->Priority(); });
    systemOrder_.insert(pos, raw);
    return raw;
}

std::vector<WorldSystem*> World::SystemsNow() const {
    // A copy: a system made during a phase (on first use) joins from the next
    // phase on, and the ones after its place in the order neither run twice
    // nor are skipped.
    return systemOrder_;
}

std::string World::Describe(const Component& c) const {
    return std::string(c.TypeName()) + " on '" + c.gameObject().Path() + "'";
}

void World::SafeCall(Component& c, const char* what, const std::function<void()>& fn) {
    Component* const outer = running_;
    const char* const outerWhat = runningWhat_;
    running_ = &c;
    runningWhat_ = what;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + what + " of " + Describe(c) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("exception in ") + what + " of " + Describe(c) +
                   ": a value that is not a std::exception");
    }
    running_ = outer;
    runningWhat_ = outerWhat;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->slot_ = detail::ObjectSlots().Allocate(raw);
    raw->sceneOrder_ = NextSceneOrder();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void World::SortByOrder(std::vector<Component*>& list) const {
    std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->sceneOrder_ < b->sceneOrder_;
    });
}

void World::AttachComponent(GameObject& obj, std::unique_ptr<Component> comp, uint8_t phases) {
    Component* c = comp.get();
    c->object_ = &obj;
    c->phases_ = phases;
    c->slot_ = detail::ComponentSlots().Allocate(c);
    c->sceneOrder_ = NextSceneOrder();
    c->executionOrder_ = ExecutionOrderOf(c->TypeName());
    obj.components_.push_back(std::move(comp));
    if (batchDepth_ > 0) {
        batch_.push_back(c->slot_);
        return;
    }
    if (obj.activeInHierarchy()) {
        std::vector<Component*> one{c};
        Awaken(one);
    }
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Components on objects that are inactive wait for their first activation.
    std::vector<Component*> list;
    for (SlotId s : batch_)
        if (auto* c = static_cast<Component*>(detail::ComponentSlots().Get(s)); c && c->object_->activeInHierarchy())
            list.push_back(c);
    batch_.clear();
    Awaken(list);
}

// Create steps for the whole list, then enable steps, each in execution then
// scene order. A component destroyed meanwhile gets nothing further.
void World::Awaken(std::vector<Component*>& list) {
    SortByOrder(list);
    // Handles, not pointers: a create step may destroy other components, but
    // destruction is deferred, so pointers stay valid until the frame ends.
    for (Component* c : list) {
        if (c->destroyed_ || c->awoken_ || !c->object_->activeInHierarchy()) continue;
        c->awoken_ = true;
        pendingStart_.push_back(c->slot_);
        c->inAwake_ = true;
        SafeCall(*c, "Awake", [c] { c->Awake(); });
        c->inAwake_ = false;
    }
    for (Component* c : list) {
        if (c->destroyed_ || !c->awoken_ || !c->enabled_ || c->enabledCalled_) continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->enabledCalled_ = true;
        c->RefreshRunnable();
        SafeCall(*c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void World::Activate(GameObject& root) {
    std::vector<Component*> list;
    root.VisitHierarchy(false, [&](const GameObject& o) {
        for (const auto& c : o.components_)
            if (!c->destroyed_) list.push_back(c.get());
        return true;
    });
    Awaken(list);
}

void World::Deactivate(GameObject& root) {
    std::vector<Component*> list;
    // The subtree is already inactive; walk it regardless.
    root.VisitHierarchy(true, [&](const GameObject& o) {
        for (const auto& c : o.components_)
            if (c->enabledCalled_) list.push_back(c.get());
        return true;
    });
    SortByOrder(list);
    for (Component* c : list) {
        if (!c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        c->RefreshRunnable();
        SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    // Runs after the disable steps and covers the inactive objects of the whole world, not just
    // this subtree.
    StopRoutinesOfInactive();
}

// The caller passes the state from before its change. Switching a child on under an inactive
// parent leaves the effective state as it was, so no callback runs.
void World::OnObjectActiveChanged(GameObject& obj, bool wasActiveInHierarchy) {
    const bool now = obj.activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        Activate(obj);
    else
        Deactivate(obj);
}

// Before the create step a change only leaves enabled_ for Awaken to read. After it,
// enabledCalled_ makes setting the same value twice have no effect.
void World::OnComponentEnabledChanged(Component& c) {
    if (c.destroyed_ || !c.awoken_ || !c.object_->activeInHierarchy()) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.RefreshRunnable();
        SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.RefreshRunnable();
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void World::MarkDestroyed(GameObject& obj) {
    ++destroyCount_;
    // Mark the subtree now so lookups and phases skip it from this moment.
    obj.VisitHierarchy(true, [](const GameObject& o) {
        auto& doomed = const_cast<GameObject&>(o);
        doomed.destroyed_ = true;
        for (auto& c : doomed.components_) c->RefreshRunnable();
        return true;
    });
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    MarkDestroyed(*obj);
    destroyObjects_.push_back(obj->slot_);
}

void World::Destroy(Component* comp) {
    if (!comp || comp->destroyed_) return;
    ++destroyCount_;
    comp->destroyed_ = true;
    comp->RefreshRunnable();
    if (comp->inAwake_) comp->destroyedDuringAwake_ = true;
    destroyComponents_.push_back(comp->slot_);
}

bool World::MadeWhileLocked(const GameObject& obj) const {
    // A spawn backing out of a failed template: made during this frame, and
    // nothing of it awoken, so no walk, start list or system holds it.
    return obj.VisitHierarchy(true, [this](const GameObject& o) {
        if (o.sceneOrder_ <= lockSceneOrder_) return false;
        for (const auto& c : o.components_)
            if (c->awoken_) return false;
        return true;
    });
}

void World::DestroyImmediateSilently(GameObject* obj) {
    if (!obj || obj->released_) return;
    if (locked_ && !MadeWhileLocked(*obj)) {
        // Freed now, it could be pulled from under the walk or the caller
        // that holds it. It goes with the frame's deferred destroys, still
        // without callbacks; every later phase skips it from now on.
        if (!obj->destroyed_) MarkDestroyed(*obj);
        destroySilently_.push_back(obj->slot_);
        return;
    }
    DestroyNow(obj, false);
    SweepReleasedObjects();
}

void World::Unregister(Component* c) {
    detail::ComponentSlots().Release(c->slot_);
    // The lists, start and destroy queues that hold it by slot skip it now.
    if (c->listed_) {
        c->runnable_ = false;
        if (walking_ >= 0) PatchWalk(*c);  // leaves a hole in the walk
        if (c->listed_) releasedListed_.emplace_back(c->listed_, KeyOf(*c));
        c->listed_ = 0;
    }
    if (c->hasInvocations_) {
        for (auto& inv : invocations_)
            if (inv.ownerRaw == c) inv.cancelled = true;
        std::erase_if(invocations_, [c](const Invocation& i) { return i.ownerRaw == c; });
    }
    if (c->hasRoutines_) StopAllRoutines(*c);
}

void World::DestroyComponentNow(Component* c, bool callbacks) {
    if (callbacks && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->RefreshRunnable();
        SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    // A component destroyed in its own create step never saw an enable, and
    // gets no destroy step either: it never got going.
    if (callbacks && c->awoken_ && !c->destroyedDuringAwake_) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    Unregister(c);
    auto& comps = c->object_->components_;
    std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::DestroyNow(GameObject* obj, bool callbacks) {
    // Children first, so a parent's destroy step can still see itself whole.
    std::vector<Transform*> kids = obj->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) DestroyNow(&(*it)->gameObject(), callbacks);
    obj->destroyed_ = true;
    ++destroyCount_;
    if (callbacks) {
        std::vector<Component*> list;
        for (auto& c : obj->components_) list.push_back(c.get());
        SortByOrder(list);
        for (Component* c : list)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->RefreshRunnable();
                SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
            }
        for (Component* c : list)
            if (c->awoken_ && !c->destroyedDuringAwake_) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    for (auto& c : obj->components_) Unregister(c.get());
    obj->components_.clear();
    if (Transform* p = obj->transform().parent_) {
        // Children go last first, so a subtree's leave their parent from its back.
        auto& siblings = p->children_;
        if (!siblings.empty() && siblings.back() == &obj->transform())
            siblings.pop_back();
        else
            std::erase(siblings, &obj->transform());
    }
    obj->transform().parent_ = nullptr;
    for (Transform* child : obj->transform().children_) child->parent_ = nullptr;
    obj->transform().children_.clear();
    detail::ObjectSlots().Release(obj->slot_);
    // Its entry in objects_ goes in one sweep with the others (erasing each
    // from the middle of the list would make a teardown quadratic).
    obj->released_ = true;
    objectsReleased_ = true;
}

void World::SweepReleasedObjects() {
    if (!objectsReleased_) return;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->released_; });
    objectsReleased_ = false;
}

void World::ProcessDestroys() {
    // Destroy steps may destroy more; keep going until nothing is queued.
    // Queued components first, then objects, as they were queued; an entry
    // whose target went with an earlier one reads empty by its slot.
    size_t components = 0, silent = 0, objects = 0;
    for (;;) {
        if (components < destroyComponents_.size()) {
            const SlotId s = destroyComponents_[components++];
            if (auto* c = static_cast<Component*>(detail::ComponentSlots().Get(s))) DestroyComponentNow(c, true);
        } else if (silent < destroySilently_.size()) {
            const SlotId s = destroySilently_[silent++];
            if (auto* o = static_cast<GameObject*>(detail::ObjectSlots().Get(s))) DestroyNow(o, false);
        } else if (objects < destroyObjects_.size()) {
            const SlotId s = destroyObjects_[objects++];
            if (auto* o = static_cast<GameObject*>(detail::ObjectSlots().Get(s))) DestroyNow(o, true);
        } else {
            break;
        }
    }
    destroyComponents_.clear();
    destroySilently_.clear();
    destroyObjects_.clear();
    SweepReleasedObjects();
}

void World::DestroyAllExceptSurvivors() {
    if (locked_) {
        RefuseWhileLocked("World::DestroyAllExceptSurvivors",
                          "it would free the objects the frame is walking; replace the scene with "
                          "SceneManager::LoadScene, which does it at the end of the frame");
        return;
    }
    std::vector<GameObject*> doomed;
    for (GameObject* r : Roots())
        if (!r->surviveLoads_) doomed.push_back(r);
    for (GameObject* r : doomed) { Destroy(r); }
    ProcessDestroys();
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->released_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

GameObject* World::Instantiate(const TemplateRef& ref, Transform* parent) {
    if (!spawner_) {
        Log::Error("Instantiate('" + ref.name + "'): no template library is installed in this world");
        return nullptr;
    }
    return spawner_->Spawn(*this, ref, parent);
}

GameObject* World::Instantiate(const TemplateRef& ref, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    // Place the root before its create steps run, so they see the final pose.
    struct Batch {
        World& world;
        explicit Batch(World& w) : world(w) { world.BeginBatch(); }
        ~Batch() { world.EndBatch(); }  // closed even when the spawner throws
    } batch(*this);
    GameObject* obj = Instantiate(ref, parent);
    // Runs while the batch is open; the create steps follow once it closes. A null result skips
    // the placing.
    if (obj) obj->transform().SetPositionAndRotation(position, rotation);
    return obj;
}

// ---------------------------------------------------------------- lookups

namespace {
// Empty parts are dropped, so "/a//b/" gives a and b, and "/" gives nothing. The parts are views
// into path and share its lifetime.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Returns the first match in creation order. "a/b" finds a b under an a anywhere, while "/a/b"
// also needs that a to be a root. An empty path finds nothing.
GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view path,
                       bool activeOnly) {
    const bool anchored = !path.empty() && path.front() == '/';
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    for (const auto& o : objects) {
        if (o->IsDestroyed() || (activeOnly && !o->activeInHierarchy())) continue;
        if (o->name() != parts.back()) continue;
        // Walk up matching the rest of the path.
        const Transform* t = o->transform().parent();
        bool ok = true;
        for (size_t i = parts.size() - 1; i-- > 0;) {
            if (!t || t->gameObject().name() != parts[i]) {
                ok = false;
                break;
            }
            t = t->parent();
        }
        if (ok && anchored && t) ok = false;
        if (ok) return o.get();
    }
    return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view nameOrPath) const { return FindByPath(objects_, nameOrPath, true); }

GameObject* World::FindByPathIncludingInactive(std::string_view path) const {
    return FindByPath(objects_, path, false);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->CompareTag(tag) && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->CompareTag(tag) && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
    // Starts may add components whose Start must also run before the frame's
    // updates; loop until no runnable Start is left.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        std::vector<Component*> waiting;
        for (SlotId s : pendingStart_)
            if (auto* c = static_cast<Component*>(detail::ComponentSlots().Get(s))) waiting.push_back(c);
        SortByOrder(waiting);
        std::vector<Component*> now;
        std::vector<SlotId> later;
        for (Component* c : waiting) {
            // An object already queued for destruction never starts.
            if (c->destroyed_ || c->started_ || c->object_->destroyed_) continue;
            if (c->isActiveAndEnabled())
                now.push_back(c);
            else
                later.push_back(c->slot_);
        }
        pendingStart_ = std::move(later);
        if (now.empty()) break;
        for (Component* c : now) {
            if (c->started_ || c->destroyed_) continue;
            if (!c->isActiveAndEnabled()) {  // switched off by an earlier Start
                pendingStart_.push_back(c->slot_);
                continue;
            }
            c->started_ = true;
            c->RefreshRunnable();
            SafeCall(*c, "Start", [c] { c->Start(); });
        }
    }
}

void World::FixedSteps() {
    const float fdt = time_.fixedDeltaTime_;
    if (fdt <= 0) return;
    time_.accumulator_ += static_cast<double>(time_.deltaTime_);
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (time_.accumulator_ + kTimeEpsilon >= fdt) {
        if (steps == config_.maxFixedSteps) {
            time_.accumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        time_.accumulator_ = std::max(0.0, time_.accumulator_ - fdt);
        time_.fixedTime_ += fdt;
        ++steps;
        time_.inFixedStep_ = true;
        phaseName_ = "Start";
        RunStarts();
        RunPhase(kPhaseFixedUpdate);
        phaseName_ = "FixedStep";
        for (WorldSystem* s : SystemsNow()) s->FixedStep(*this, fdt);
        phaseName_ = "routines";
        ResumeRoutines(WaitKind::FixedStep);
        time_.inFixedStep_ = false;
    }
}

void World::Step(float unscaledDt) {
    if (stepping_) {
        RefuseWhileLocked("World::Step",
                          "a frame cannot run inside another; step the world only from the loop that owns it");
        return;
    }
    if (unscaledDt < 0) unscaledDt = 0;
    if (unscaledDt > config_.maximumDeltaTime) unscaledDt = config_.maximumDeltaTime;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = unscaledDt;
    time_.unscaledTime_ += unscaledDt;
    time_.deltaTime_ = unscaledDt * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    struct Unlock {
        World& world;
        ~Unlock() {  // also when a system throws out of the frame
            world.stepping_ = world.locked_ = false;
            world.phaseName_ = "";
        }
    } unlock{*this};
    stepping_ = locked_ = true;
    lockSceneOrder_ = sceneOrder_;
    phaseName_ = "BeginFrame";
    for (WorldSystem* s : SystemsNow()) s->BeginFrame(*this);
    phaseName_ = "Start";
    RunStarts();
    FixedSteps();
    phaseName_ = "Start";
    RunStarts();
    RunPhase(kPhaseUpdate);
    phaseName_ = "routines";
    ResumeRoutines(WaitKind::Frame);
    phaseName_ = "delayed calls";
    RunDueInvocations();
    phaseName_ = "Animate";
    for (WorldSystem* s : SystemsNow()) s->Animate(*this, time_.deltaTime_);
    RunPhase(kPhaseLateUpdate);
    phaseName_ = "AfterLateUpdate";
    for (WorldSystem* s : SystemsNow()) s->AfterLateUpdate(*this);
    phaseName_ = "Render";
    for (WorldSystem* s : SystemsNow()) s->Render(*this);
    phaseName_ = "routines";
    ResumeRoutines(WaitKind::EndOfFrame);
    phaseName_ = "deferred destroys";
    ProcessDestroys();
    // The safe point for replacing the scene: nothing is walking.
    locked_ = false;
    phaseName_ = "EndFrame";
    for (WorldSystem* s : SystemsNow()) s->EndFrame(*this);
}

void World::StepFrames(int frames, float unscaledDt) {
    if (stepping_) {  // once, not once a frame
        Step(unscaledDt);
        return;
    }
    for (int i = 0; i < frames; ++i) Step(unscaledDt);
}

void World::StepSeconds(float seconds, float dt) {
    if (stepping_) {  // refused: time would never pass
        Step(dt);
        return;
    }
    const double end = time_.unscaledTime_ + seconds - kTimeEpsilon;
    while (time_.unscaledTime_ < end) Step(dt);
}

void World::SendApplicationPause(bool paused) {
    std::vector<Component*> list;
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            for (const auto& c : o->components_)
                if (c->isActiveAndEnabled()) list.push_back(c.get());
    SortByOrder(list);
    for (Component* c : list)
        if (!c->destroyed_) SafeCall(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Component& owner, std::string name, float delay, float repeat, std::function<void()> fn) {
    if (owner.destroyed_) return;
    owner.hasInvocations_ = true;
    Invocation inv{Handle<Component>(&owner),
                   &owner,
                   std::move(name),
                   time_.time_ + std::max(0.0f, delay),
                   repeat,
                   ++invokeSeq_,
                   std::move(fn)};
    invocations_.push_back(std::move(inv));
}

void World::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& inv : invocations_)
        if (inv.ownerRaw == &owner && (name.empty() || inv.name == name)) inv.cancelled = true;
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled; });
}

bool World::IsInvoking(const Component& owner, std::string_view name) const {
    for (const auto& inv : invocations_)
        if (!inv.cancelled && inv.ownerRaw == &owner && (name.empty() || inv.name == name)) return true;
    return false;
}

void World::RunDueInvocations() {
    // Only calls due at the start of the walk fire now; calls scheduled while
    // firing wait for the next frame even with a delay of 0.
    const double now = time_.time_;
    std::vector<std::pair<double, uint64_t>> pending;
    for (const auto& inv : invocations_)
        if (!inv.cancelled && inv.due <= now + kTimeEpsilon) pending.emplace_back(inv.due, inv.seq);
    if (pending.empty()) return;
    // Earliest first; due times within the tolerance of the earliest count as
    // the same time and fire in scheduling order (float delays summed in
    // doubles land a few ulps apart).
    std::vector<uint64_t> order;
    std::sort(pending.begin(), pending.end());
    while (!pending.empty()) {
        const double earliest = pending.front().first;
        size_t pick = 0;
        for (size_t i = 1; i < pending.size() && pending[i].first <= earliest + kTimeEpsilon; ++i)
            if (pending[i].second < pending[pick].second) pick = i;
        order.push_back(pending[pick].second);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    for (const uint64_t seq : order) {
        auto it =
            std::find_if(invocations_.begin(), invocations_.end(), [seq](const Invocation& i) { return i.seq == seq; });
        if (it == invocations_.end() || it->cancelled) continue;
        Component* owner = it->owner.Get();
        if (!owner || owner->destroyed_) {
            invocations_.erase(it);
            continue;
        }
        // An object destroyed this frame keeps its calls until the end of the
        // frame drops them, but none of them fires.
        if (owner->object_->destroyed_) continue;
        std::function<void()> fn = it->fn;
        if (it->repeat > 0) {
            it->due += it->repeat;
            it->seq = ++invokeSeq_;
        } else {
            invocations_.erase(it);
        }
        SafeCall(*owner, "a delayed call", fn);
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner.destroyed_ || owner.object_->destroyed_ || !owner.object_->activeInHierarchy()) {
        Log::Error("cannot start a routine on " + Describe(owner) + ": its object is inactive or destroyed");
        return {};
    }
    owner.hasRoutines_ = true;
    auto state = std::make_unique<RoutineState>();
    state->coro = routine.Release();
    state->owner = &owner;
    state->world = this;
    state->slot = detail::RoutineSlots().Allocate(state.get());
    RoutineState& r = *state;
    routines_.push_back(std::move(state));
    const SlotId id = r.slot;
    ResumeOne(r);  // the first step runs inside the start call
    return RoutineHandle(id);
}

void World::ResumeOne(RoutineState& r) {
    r.running = true;
    r.coro.promise().wait.kind = WaitKind::None;
    Component* const outer = running_;
    const char* const outerWhat = runningWhat_;
    running_ = r.owner;
    runningWhat_ = "a routine";
    r.coro.resume();
    running_ = outer;
    runningWhat_ = outerWhat;
    r.running = false;
    auto& promise = r.coro.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error("exception in a routine of " + Describe(*r.owner) + ": " + e.what());
        } catch (...) { Log::Error("exception in a routine of " + Describe(*r.owner)); }
        promise.error = nullptr;
        r.finished = true;
    }
    if (r.coro.done()) r.finished = true;
    WaitState& w = promise.wait;
    if (w.fresh) {
        w.fresh = false;
        w.frame = time_.frameCount_;
        w.start = w.kind == WaitKind::RealtimeSeconds ? time_.unscaledTime_ : time_.time_;
    }
    if (r.finished || r.stopRequested) {
        detail::RoutineSlots().Release(r.slot);
        r.finished = true;
    }
}

// Releases the slot first, so the handle reads as stopped right away. An id whose slot is empty is
// ignored.
void World::StopRoutine(SlotId id) {
    auto* r = static_cast<RoutineState*>(detail::RoutineSlots().Get(id));
    if (!r) return;
    detail::RoutineSlots().Release(r->slot);
    if (r->running) {
        r->stopRequested = true;  // freed once it suspends
        return;
    }
    // The coroutine is suspended and will not be resumed; the next ResumeRoutines frees it.
    r->finished = true;
}

void World::StopRoutineAnywhere(SlotId id) {
    // The slot holds the routine's state, which knows its world.
    auto* r = static_cast<RoutineState*>(detail::RoutineSlots().Get(id));
    if (r) r->world->StopRoutine(id);
}

namespace detail {
void StopRoutineBySlot(SlotId id) { World::StopRoutineAnywhere(id); }
}  // namespace detail

void World::StopAllRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->finished) StopRoutine(r->slot);
}

void World::StopRoutinesOfInactive() {
    for (auto& r : routines_)
        if (!r->finished && !r->owner->object_->activeInHierarchy()) StopRoutine(r->slot);
}

// Called with FixedStep, EndOfFrame or Frame. The first two wake just their own kind; Frame
// handles the other waits.
void World::ResumeRoutines(WaitKind phaseKind) {
    // Walk the routines that exist now; ones started during the walk already
    // ran their first step.
    const size_t n = routines_.size();
    const uint64_t frame = time_.frameCount_;
    for (size_t i = 0; i < n; ++i) {
        RoutineState& r = *routines_[i];
        // Tested before the owner is touched, since a finished routine's component may be gone.
        if (r.finished || r.running) continue;
        if (r.stopRequested) continue;
        // Routines of a component or object destroyed this frame never step again.
        if (r.owner->destroyed_ || r.owner->object_->destroyed_) continue;
        WaitState& w = r.coro.promise().wait;
        bool resume = false;
        if (phaseKind == WaitKind::FixedStep) {
            // No frame check here, so a routine can go on once in each of several fixed steps of
            // one frame.
            resume = w.kind == WaitKind::FixedStep;
        } else if (phaseKind == WaitKind::EndOfFrame) {
            resume = w.kind == WaitKind::EndOfFrame;
        } else {
            const bool newFrame = frame > w.frame;
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::Frame: resume = newFrame; break;
                // A wait of 0.5 started at 1.0 ends on the first later frame whose time is at
                // least 1.5, or short of it by no more than the tolerance.
                case WaitKind::Seconds: resume = newFrame && time_.time_ - w.start + kTimeEpsilon >= w.duration; break;
                case WaitKind::RealtimeSeconds:
                    resume = newFrame && time_.unscaledTime_ - w.start + kTimeEpsilon >= w.duration;
                    break;
                case WaitKind::Until: resume = newFrame && w.predicate && w.predicate(); break;
                // The awaited slot reads empty once that routine finished or was stopped.
                case WaitKind::Routine: resume = newFrame && !detail::RoutineSlots().Get(w.routine); break;
                default: break;
            }
        }
        if (resume) ResumeOne(r);
    }
    // Free finished routines outside the walk.
    for (auto it = routines_.begin(); it != routines_.end();) {
        if ((*it)->finished && !(*it)->running) {
            if ((*it)->coro) (*it)->coro.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cordon
