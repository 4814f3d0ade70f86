#pragma once
// GameObject and Transform. Objects are owned by their World; code holds them
// by pointer within a frame and by Handle<GameObject> across frames.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace cordon {

class GameObject;
class World;

// Position, rotation and scale relative to the parent. World-space values are
// computed from the chain of parents on each read (no caching to go stale).
class Transform {
public:
    explicit Transform(GameObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *object_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Vector3 localEulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& worldUp = math::Up());

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like a drag in an editor hierarchy.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name or "a/b/c" path below this transform; inactive included.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    size_t GetSiblingIndex() const;

    // Bumped by every change to this transform or a parent's, so that systems
    // (physics) can tell a transform was moved by code since they last looked.
    uint64_t Version() const;
    // The newest version any transform has had: while it stands still, no
    // transform anywhere has changed.
    static uint64_t LatestVersion() { return versionCounter_; }

private:
    friend class GameObject;
    friend class World;

    GameObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    // One counter for every transform, so a version read along a chain of
    // parents can be compared with max(): any change anywhere makes it grow.
    static inline uint64_t versionCounter_ = 0;
};

// Inline: the frame's hottest reads and writes (every agent, body and figure
// every step), mostly on transforms without a parent.
//
// A write that leaves the value as it was moves nothing: the version stays,
// so what follows versions (physics, agents) has nothing to catch up on. A
// figure posed the same way every frame then costs no re-sync.
inline void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    version_ = ++versionCounter_;
}
inline void Transform::SetLocalRotation(const Quaternion& q) {
    const Quaternion n = math::Normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    version_ = ++versionCounter_;
}
inline void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    version_ = ++versionCounter_;
}
inline Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
inline Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
inline void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
inline void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? math::Inverse(parent_->rotation()) * q : q);
}
inline uint64_t Transform::Version() const {
    uint64_t v = version_;
    for (const Transform* t = parent_; t; t = t->parent_) v = v < t->version_ ? t->version_ : v;
    return v;
}

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerWrites_;
    }
    // Moves on every SetLayer of any object: while it stands still, no
    // object's layer has changed (physics looks for changes only then).
    static uint64_t LayerWrites() { return layerWrites_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs the enable or disable steps of the affected components at once.
    void SetActive(bool value);

    // Kept when the scene is replaced (root objects only).
    bool SurvivesLoads() const { return surviveLoads_; }
    void SetSurvivesLoads(bool v) { surviveLoads_ = v; }
    bool IsDestroyed() const { return destroyed_; }

    // Adds a component; on an active object outside a load its create and
    // enable steps run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::PhasesOf<T>());
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component, uint8_t phases);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or nullptr. A final component type is told by
    // its name, which is cheaper than a dynamic cast that fails.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && requires { T::kTypeName; })
            return c->TypeName() == T::kTypeName ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // Depth first, this object first; inactive children skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // "Root/Child/This", for messages.
    std::string Path() const;

    SlotId Slot() const { return slot_; }
    uint64_t SceneOrder() const { return sceneOrder_; }

    // Calls fn on this object and its descendants, depth first, until fn
    // returns false. Inactive subtrees are skipped unless includeInactive.
    template <class Fn>
    bool VisitHierarchy(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (Transform* child : transform_.children())
            if (!child->gameObject().VisitHierarchy(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class World;
    friend class Transform;

    World* world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerWrites_ = 0;
    bool activeSelf_ = true;
    bool surviveLoads_ = false;
    bool destroyed_ = false;
    bool released_ = false;  // freed by World, its entry in the object list not yet swept
    SlotId slot_;
    uint64_t sceneOrder_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return object_->GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return object_->GetComponentsInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
inline Transform& Component::transform() const { return object_->transform(); }
inline World& Component::world() const { return object_->world(); }
inline bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

}  // namespace cordon
