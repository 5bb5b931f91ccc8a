#pragma once

// Turns a buff data record into the buff that performs it: a registry keyed by data class, filled by the
// libraries that define buffs. Three data classes wrap another record; for them the inner buff is built and
// handed to a decorator.

#include "match/combat/BuffElements.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace VT::DataContainers {
class BuffData;
class TickableBuffData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model::Modifiers::Experimental {

struct BuffBuildResult {
    std::unique_ptr<IBuffElement> Buff;
    // Set when no buff could be built.
    std::string Error;
};

class BuffFabric {
public:
    using Builder = std::function<std::unique_ptr<IBuffElement>(const ModifierArgs& args)>;
    using DecoratorBuilder =
        std::function<std::unique_ptr<IBuffElement>(std::unique_ptr<IBuffElement> inner, const ModifierArgs& args)>;

    static BuffBuildResult Create(const ModifierArgs& args) { return CreateNewObject(ModifierArgs(args)); }
    static BuffBuildResult CreateNewObject(const ModifierArgs& args);
    static BuffBuildResult CreateBase(const ModifierArgs& args);

    // The buff class of a data class (exact class: the buff data classes are all final).
    template <class Data, class Buff> static void Register() {
        Register(typeid(Data), [](const ModifierArgs& args) { return std::make_unique<Buff>(args); });
    }
    static void Register(std::type_index dataClass, Builder builder);
    // A wrapping data class: inner gives the wrapped record, the decorator takes the built inner buff.
    static void RegisterDecorator(
        std::type_index dataClass,
        std::function<std::shared_ptr<const DataContainers::BuffData>(const DataContainers::BuffData& data)> inner,
        DecoratorBuilder decorator);
    // A wrapping data class that builds its buff itself (an aura).
    static void RegisterWrapping(std::type_index dataClass, Builder builder);
    static bool HasRow(std::type_index dataClass);

    // "Did you implement a new buff and forgot to add code to instantiate it? Buff is {0}."
    static std::string MissingRowMessage(const DataContainers::BuffData* data);
};

// The rows of this library's buffs (the tickable decorator and the visibility and layer buffs); idempotent.
void RegisterCoreBuffs();

} // namespace VT::Gameplay::Model::Modifiers::Experimental
