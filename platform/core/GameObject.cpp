/*
 * Works out world-space poses by walking up the parent chain, and turns world-space writes back
 * into local values that go through the local setters, which stamp a new version. SetParent and
 * SetActive note whether the object was active in the hierarchy, make their change, then pass the
 * old state to the World so it can compare. Nothing computed is cached, so the cost of a read
 * grows with depth.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace cordon {

// ---------------------------------------------------------------- Transform

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }
Vector3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(math::Euler(d)); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(math::Euler(d)); }

Vector3 Transform::forward() const { return math::Rotate(rotation(), math::Forward()); }
Vector3 Transform::right() const { return math::Rotate(rotation(), math::Right()); }
Vector3 Transform::up() const { return math::Rotate(rotation(), math::Up()); }

// Scales, rotates, then offsets, and repeats that in each parent. With scale 2, no rotation,
// position (5, 0, 0) and no parent, (1, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = localPosition_ + math::Rotate(localRotation_, localScale_ * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in reverse order, outermost parent first: in the same example (7, 0,
    // 0) less the position is (2, 0, 0), and divided by the scale (1, 0, 0).
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 v = math::Rotate(math::Inverse(localRotation_), inParent - localPosition_);
    // A zero scale axis maps everything to 0 on that axis.
    for (int i = 0; i < 3; ++i) v[i] = localScale_[i] != 0 ? v[i] / localScale_[i] : 0;
    return v;
}

// Applies rotation only, so neither position nor scale affects a direction and its length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return math::Rotate(rotation(), local); }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return math::Rotate(math::Inverse(rotation()), world);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion r = math::Euler(eulerDegrees);
    // The side of the product picks the axes: on the left the turn is about the world's axes, on
    // the right about the transform's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target at the transform's own position gives no direction to face, so the rotation is left
    // as it is.
    if (math::Magnitude(dir) < math::kEpsilonNormalize) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Refuse cycles: a transform cannot go under its own descendant.
    if (parent && parent->IsChildOf(*this)) return;
    // Read all of these before relinking, since each is computed through the current parent.
    const bool wasActive = object_->activeInHierarchy();
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        if (parent_) {
            const Vector3 ps = parent_->lossyScale();
            Vector3 local = scale;
            // Divides per axis: a world scale of 6 under a parent scale of 2 gives 3. Where the
            // parent's scale is 0, the world value is used as the local one.
            for (int i = 0; i < 3; ++i) local[i] = ps[i] != 0 ? scale[i] / ps[i] : scale[i];
            SetLocalScale(local);
        } else {
            SetLocalScale(scale);
        }
    }
    // Stamped even if no local value changed, because the setters skip equal values while a new
    // parent can still move the world pose.
    version_ = ++versionCounter_;
    object_->world().OnObjectActiveChanged(*object_, wasActive);
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this transform. The
// first child with a matching name is taken without going back: if two are called "a" and only the
// second holds "b", "a/b" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    // A root reports 0, whatever its place among the other roots.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<size_t>(it - parent_->children_.begin());
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    // Compares the object's own flag, so it can change under an inactive parent; the hierarchy
    // state then stays false before and after.
    if (activeSelf_ == value || destroyed_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    world_->OnObjectActiveChanged(*this, was);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t phases) {
    // Taken before the move, which leaves the unique_ptr empty.
    Component* raw = component.get();
    world_->AttachComponent(*this, std::move(component), phases);
    return raw;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace cordon
