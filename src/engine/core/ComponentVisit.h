#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <type_traits>

namespace Engine {

namespace Detail {
// Calls visit for each live component the matcher takes (every one, when it is null), in order, until a visit
// answers false (then false).
using ComponentVisitor = bool (*)(Component*, void* context);
bool VisitComponents(const GameObject& gameObject, ComponentMatcher matcher, ComponentVisitor visit, void* context);
} // namespace Detail

// GetComponents without building the list, for the searches made every frame: visit(T&) for each of the object's
// T components, in order, until a visit answers false. Answers whether every visit went on.
template <class T, class F> bool ForEachComponent(const GameObject& gameObject, F&& visit) {
    using Visit = std::remove_reference_t<F>;
    // Every component is a Component: no matcher, so the object's look-up cache is neither asked nor filled.
    constexpr Detail::ComponentMatcher matcher = std::is_same_v<T, Component> ? nullptr : &Detail::IsComponentOf<T>;
    return Detail::VisitComponents(
        gameObject, matcher,
        [](Component* component, void* context) {
            return static_cast<bool>((*static_cast<Visit*>(context))(*dynamic_cast<T*>(component)));
        },
        const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
}

} // namespace Engine
