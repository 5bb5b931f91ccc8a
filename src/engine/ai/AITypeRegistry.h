#pragma once

// Include where scorer and action types are registered (a .cpp file): it brings in the type registry.

#include "engine/ai/ContextualScorer.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// The scorer and action types that graphs may name in "type". Each type's tuning fields are the instance
// fields it registers with the type registry (VT_DESCRIBE in its .cpp file), under their serialized names;
// a graph can set nothing else. One registry per use (the match server's bots, a test): no global state.
class AITypeRegistry {
public:
    // A name registered already, or an empty one, is refused (logged, false).
    template <class T> bool RegisterScorer(std::string name) {
        static_assert(std::is_base_of_v<ContextualScorer, T>, "a scorer derives from ContextualScorer");
        return Add(_scorers, std::move(name), MakeNodeType<ContextualScorer, T>(), "scorer");
    }
    template <class T> bool RegisterAction(std::string name) {
        static_assert(std::is_base_of_v<AIAction, T>, "an action derives from AIAction");
        return Add(_actions, std::move(name), MakeNodeType<AIAction, T>(), "action");
    }

    bool HasScorer(std::string_view name) const { return _scorers.find(name) != _scorers.end(); }
    bool HasAction(std::string_view name) const { return _actions.find(name) != _actions.end(); }

    template <class Base> struct NodeType {
        const TypeInfo* Type = nullptr;
        // A new default object; `object` receives its address as the registered type, for its fields.
        std::unique_ptr<Base> (*Make)(void*& object) = nullptr;
        std::unique_ptr<Base> (*Clone)(const Base& prototype) = nullptr;
    };

    const NodeType<ContextualScorer>* FindScorer(std::string_view name) const { return Find(_scorers, name); }
    const NodeType<AIAction>* FindAction(std::string_view name) const { return Find(_actions, name); }

private:
    template <class Base> using Table = std::map<std::string, NodeType<Base>, std::less<>>;

    template <class Base, class T> static NodeType<Base> MakeNodeType() {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                      "graph node types are default-constructible and copyable (every graph instance copies them)");
        NodeType<Base> type;
        type.Type = &TypeOf<T>();
        type.Make = [](void*& object) -> std::unique_ptr<Base> {
            auto made = std::make_unique<T>();
            object = made.get();
            return made;
        };
        type.Clone = [](const Base& prototype) -> std::unique_ptr<Base> {
            return std::make_unique<T>(dynamic_cast<const T&>(prototype));
        };
        return type;
    }

    template <class Base> static const NodeType<Base>* Find(const Table<Base>& table, std::string_view name) {
        auto found = table.find(name);
        return found == table.end() ? nullptr : &found->second;
    }

    template <class Base> static bool Add(Table<Base>& table, std::string name, NodeType<Base> type, const char* kind) {
        if (name.empty() || table.find(name) != table.end()) {
            ReportRefused(kind, name);
            return false;
        }
        table.emplace(std::move(name), type);
        return true;
    }
    static void ReportRefused(const char* kind, const std::string& name);

    Table<ContextualScorer> _scorers;
    Table<AIAction> _actions;
};

} // namespace Engine
