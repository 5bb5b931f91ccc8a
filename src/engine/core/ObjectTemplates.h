#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;

// Object templates ("prefabs"): builder functions registered by resource path, e.g. "Prefabs/Hero".
// Instantiating makes a root object named after the last part of the path, runs the builder on it with
// lifecycle calls held back, names it with "(Clone)" appended, and then wakes the new objects (Awake,
// OnEnable) in hierarchy order. Use Object::Instantiate.
class ObjectTemplates {
public:
    using Builder = std::function<void(GameObject& root)>;

    // A registration replaces an earlier one under the same path. An empty path or builder is refused
    // (logged, false).
    static bool Register(std::string path, Builder builder);
    static bool Unregister(std::string_view path);
    static bool Contains(std::string_view path);
};

} // namespace Engine
