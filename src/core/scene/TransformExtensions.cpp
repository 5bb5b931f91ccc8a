/*
 * Small helpers that change one part of a transform, rect, colour or particle setting and keep the
 * rest, plus lookups and clean-up in the object hierarchy. The setters read the current value,
 * replace a component through VectorExtensions and write the whole value back. Those for
 * transforms and rects return their argument so that calls can be chained.
 */
#include "core/scene/TransformExtensions.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

#include <vector>

Engine::Transform& TransformExtensions::ChangeLocalScale(Engine::Transform& transform, float x, float y, float z) {
    transform.setLocalScale({x, y, z});
    return transform;
}

Engine::Transform& TransformExtensions::SetPosX(Engine::Transform& transform, float x) {
    transform.setPosition(VectorExtensions::SetX(transform.position(), x));
    return transform;
}

Engine::Transform& TransformExtensions::SetLocalPosX(Engine::Transform& transform, float x) {
    transform.setLocalPosition(VectorExtensions::SetX(transform.position(), x));
    return transform;
}

Engine::Transform& TransformExtensions::SetLocalPosY(Engine::Transform& transform, float y) {
    transform.setLocalPosition(VectorExtensions::SetY(transform.position(), y));
    return transform;
}

void TransformExtensions::DestroyChildrenImmediate(Engine::Transform& holder) {
    // The children are gathered first because destroying one immediately changes the child count
    // and the indices, and a loop over live indices would skip some.
    std::vector<Engine::GameObject*> children;
    children.reserve(static_cast<std::size_t>(holder.childCount()));
    for (int i = 0; i < holder.childCount(); ++i) {
        children.push_back(&holder.GetChild(i)->gameObject());
    }
    for (Engine::GameObject* child : children) {
        Engine::Object::DestroyImmediate(child);
    }
}

Engine::RectTransform& RectTransormExtensions::SetAnchorPosX(Engine::RectTransform& rect, float x) {
    rect.setAnchoredPosition(VectorExtensions::SetX(rect.anchoredPosition(), x));
    return rect;
}

Engine::RectTransform& RectTransormExtensions::SetAnchorPosY(Engine::RectTransform& rect, float y) {
    rect.setAnchoredPosition(VectorExtensions::SetY(rect.anchoredPosition(), y));
    return rect;
}

Engine::Color ColorExtensions::ChangeV(const Engine::Color& color, float v) {
    float h = 0.0F;
    float s = 0.0F;
    // RGBToHSV needs somewhere to put the old value, which v replaces.
    float ignored = 0.0F;
    Engine::Color::RGBToHSV(color, h, s, ignored);
    return Engine::Color::HSVToRGB(h, s, v);
}

void ParticleSystemExtensions::SetStartColor(Engine::ParticleSystem& particleSystem, const Engine::Color& color) {
    // Works on a copy that is written back whole, so the gradient's other fields survive; only
    // colorMax changes.
    Engine::MinMaxGradient startColor = particleSystem.main().startColor;
    startColor.colorMax = color;
    particleSystem.main().startColor = startColor;
}

Engine::NetworkIdentity* SceneObjectExtensions::Identity(const Engine::GameObject& gameObject) {
    return gameObject.GetComponent<Engine::NetworkIdentity>();
}

Engine::NetworkIdentity* SceneObjectExtensions::Identity(const Engine::Component& component) {
    // Goes through the owning object, so any component on it gives the same identity.
    return Identity(component.gameObject());
}

namespace VT {

Engine::Transform* FindChildRecursevly(const Engine::Transform& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Engine::Transform* child = parent.GetChild(i);
        if (!child) {
            continue;
        }
        if (child->name() == name) {
            return child;
        }
        // The whole subtree is searched before the next sibling. With children A and X, where A
        // also has a child X, searching for X returns the one below A.
        if (Engine::Transform* found = FindChildRecursevly(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace VT
