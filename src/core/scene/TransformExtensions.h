#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string_view>

namespace Engine {
class Component;
class GameObject;
class NetworkIdentity;
class ParticleSystem;
class RectTransform;
class Transform;
} // namespace Engine

// Small operations on scene objects, used across the match and the menu. Main thread only.

class VectorExtensions {
public:
    static Engine::Vector2 SetX(Engine::Vector2 vector, float x) { return {x, vector.y}; }
    static Engine::Vector2 SetY(Engine::Vector2 vector, float y) { return {vector.x, y}; }
    static Engine::Vector3 SetX(Engine::Vector3 vector, float x) { return {x, vector.y, vector.z}; }
    static Engine::Vector3 SetY(Engine::Vector3 vector, float y) { return {vector.x, y, vector.z}; }
    static Engine::Vector3 SetZ(Engine::Vector3 vector, float z) { return {vector.x, vector.y, z}; }
    // On the ground plane: y set to 0.
    static Engine::Vector3 Flat(Engine::Vector3 vector) { return {vector.x, 0.0F, vector.z}; }
};

class TransformExtensions {
public:
    static Engine::Transform& ChangeLocalScale(Engine::Transform& transform, float x, float y, float z);
    // The world position with x replaced.
    static Engine::Transform& SetPosX(Engine::Transform& transform, float x);
    // The local position becomes (x, world y, world z), and (world x, y, world z): y and z (x) are taken
    // from the world position, as callers have always relied on.
    static Engine::Transform& SetLocalPosX(Engine::Transform& transform, float x);
    static Engine::Transform& SetLocalPosY(Engine::Transform& transform, float y);
    // Destroys every child object of the transform now, so a list can be filled again in the same frame.
    static void DestroyChildrenImmediate(Engine::Transform& holder);
};

class RectTransormExtensions {
public:
    static Engine::RectTransform& SetAnchorPosX(Engine::RectTransform& rect, float x);
    static Engine::RectTransform& SetAnchorPosY(Engine::RectTransform& rect, float y);
};

class ColorExtensions {
public:
    static Engine::Color SetAlpha(Engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
    // The colour with its HSV value replaced by v; the result is opaque.
    static Engine::Color ChangeV(const Engine::Color& color, float v);
};

class ParticleSystemExtensions {
public:
    // Sets the colour of the start-colour setting, keeping its mode.
    static void SetStartColor(Engine::ParticleSystem& particleSystem, const Engine::Color& color);
};

class SceneObjectExtensions {
public:
    // The object's networked-object identity; null when it has none.
    static Engine::NetworkIdentity* Identity(const Engine::GameObject& gameObject);
    static Engine::NetworkIdentity* Identity(const Engine::Component& component);
};

namespace VT {

// Depth first in child order: a child named exactly `name` is returned at once, otherwise its descendants
// are searched before the next child. The parent itself is not compared; null when nothing matches.
Engine::Transform* FindChildRecursevly(const Engine::Transform& parent, std::string_view name);

} // namespace VT
