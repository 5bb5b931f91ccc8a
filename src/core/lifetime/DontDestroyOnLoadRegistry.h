#pragma once

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

// Every object the system keeps across scene loads goes through here, so that a soft reset can destroy
// them all. The record is itself a registered static of the soft-reset registry: every reset starts with
// a new, empty one. Each world has its own record.
class DontDestroyOnLoadRegistry {
    VT_REFLECTABLE(DontDestroyOnLoadRegistry);

public:
    // Records the root of the target's hierarchy (the target itself when it has no parent) and keeps it
    // across scene loads; a root already recorded is left as it is.
    static void DontDestroyOnLoad(Engine::GameObject& target);
    // Destroys every recorded object at once, in the order they were recorded, then empties the record. An
    // object that fails to be destroyed is logged and skipped.
    static void DestroyAll();

    // The recorded roots that are still alive.
    static std::size_t Count();
    static bool Contains(const Engine::GameObject& root);

private:
    // A set in recording order: each root at most once.
    static Engine::PerWorld<std::vector<Engine::Ref<Engine::GameObject>>> _objects;
};

} // namespace VT
