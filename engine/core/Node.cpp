#include "engine/core/Node.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// Every node's matrix is affine: its bottom row is (0, 0, 0, 1). The products below leave out the terms
// that multiply by its zeros and ones; what remains is summed in the order of the full 4x4 products, so
// the results are the same, at a quarter of the work. Every moved object's subtree is worked out again in
// each rendered frame.

// Translation times rotation times scale.
Mat4 LocalMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 m;
    for (int column = 0; column < 3; ++column)
        m[column] = a[0] * b[column][0] + a[1] * b[column][1] + a[2] * b[column][2];
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}

}  // namespace

Quat EulerToQuat(Vec3 d) {
    const Vec3 half = glm::radians(d) * 0.5f;
    return QuatFromHalfAngles(glm::sin(half), glm::cos(half));
}

Vec3 QuatToEuler(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX), y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (length < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

void Node::SetLayer(int value) {
    if (value < 0 || value > 31)
        throw std::out_of_range("layer must be within 0..31, got " + std::to_string(value));
    layer = static_cast<uint8_t>(value);
    CountPlacementChange();
    TellWatcher();
}

void Node::ListAmongChanged() {
    if (changedSlot < 0) world->ListChangedWatched(*this);
}

// ---- hierarchy ----

void Node::SetParent(Node* newParent, bool keepWorldTransform) {
    if (newParent == parent) return;
    for (Node* n = newParent; n; n = n->parent)
        if (n == this)
            throw std::logic_error("cannot make node '" + name + "' a child of itself or its descendant");
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    world->DetachFromParent(*this);
    parent = newParent;
    if (newParent) {
        newParent->AddChild(*this);
        if (scene != newParent->scene) {
            std::vector<Node*> stack{this};
            while (!stack.empty()) {
                Node* n = stack.back();
                stack.pop_back();
                n->scene = newParent->scene;
                for (Node* c : n->children)
                    stack.push_back(c);
            }
        }
    } else {
        scene->roots.push_back(this);
    }
    if (keepWorldTransform) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
        localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation = parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation;
        localScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    MarkWorldDirty();
    world->UpdateActivity(*this, parent ? parent->activeInHierarchy : true);
}

Node* Node::FindChild(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const Node* c : current->children)
            if (c->name == part && !c->destroyed) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent)
        if (n == &ancestor) return true;
    return false;
}

void Node::AddChild(Node& child) {
    children.push_back(&child);
    child.nextSibling = firstChild;
    firstChild = &child;
}

void Node::RemoveChild(Node& child) {
    std::erase(children, &child);
    Node** link = &firstChild;
    while (*link && *link != &child)
        link = &(*link)->nextSibling;
    if (*link) *link = child.nextSibling;
    child.nextSibling = nullptr;
}

Component* Node::AddComponent(const ComponentType& type) {
    return world->CreateComponent(*this, type);
}

// ---- transform ----

void Node::MarkSubtreeDirty() {
    CountPlacementChange();
    TellWatcher();
    worldDirty = true;
    // The next sibling is asked for before the walk goes down into this one, so that the two wait together.
    for (Node* c = firstChild; c;) {
        Node* next = c->nextSibling;
        __builtin_prefetch(next);
        c->MarkWorldDirty();
        c = next;
    }
}

Vec3 Node::LocalEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Node::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const Mat4& Node::LocalToWorld() const {
    if (worldDirty) {
        const Mat4 local = LocalMatrix(localPosition, localRotation, localScale);
        worldMatrix = parent ? AffineProduct(parent->LocalToWorld(), local) : local;
        worldDirty = false;
    }
    return worldMatrix;
}

Mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Node::Position() const {
    return Vec3(LocalToWorld()[3]);
}

void Node::SetPosition(Vec3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

Quat Node::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Node::SetRotation(Quat value) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

Vec3 Node::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Node::SetEulerAngles(Vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

Vec3 Node::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

Vec3 Node::TransformPoint(Vec3 p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1));
}
Vec3 Node::InverseTransformPoint(Vec3 p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1));
}
Vec3 Node::TransformVector(Vec3 v) const {
    return Vec3(LocalToWorld() * Vec4(v, 0));
}

void Node::LookAt(Vec3 target, Vec3 up) {
    SetRotation(LookRotation(target - Position(), up));
}

}  // namespace engine
