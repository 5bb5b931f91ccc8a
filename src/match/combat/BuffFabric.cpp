/*
 * Finds the way to build a buff from the exact runtime class of its data record. Registration
 * fills three maps in one shared table: decorators, wrapping builders and plain rows, and creation
 * tries them in that order. A decorated record has its inner buff built first and then wrapped.
 * Builders are copied out under the lock and run after it is released, so one may call back into
 * the fabric without a deadlock.
 */
#include "match/combat/BuffFabric.h"

#include "data/records/ModifierServerData.h"
#include "engine/reflect/TypeInfo.h"
#include "match/combat/TickableBuff.h"
#include "match/combat/VisibilityBuffs.h"

#include <map>
#include <mutex>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace {
struct Decorator {
    std::function<std::shared_ptr<const DataContainers::BuffData>(const DataContainers::BuffData&)> Inner;
    BuffFabric::DecoratorBuilder Build;
};

struct Table {
    std::mutex Mutex;
    std::map<std::type_index, BuffFabric::Builder> Rows;
    std::map<std::type_index, Decorator> Decorators;
    std::map<std::type_index, BuffFabric::Builder> Wrapping;
};

// A local static is built on first use, so registrations made during static initialisation already
// find the table ready.
Table& Fabric() {
    static Table table;
    return table;
}

// Null gives an empty name. A class unknown to the type registry falls back to the typeid name,
// whose spelling depends on the compiler.
std::string TextForm(const DataContainers::BuffData* data) {
    if (!data) {
        return {};
    }
    std::string name;
    if (const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeid(*data))) {
        name = type->FullName();
    } else {
        name = typeid(*data).name();
    }
    // Spelled as the data's own class names are, with dots.
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
        name.replace(at, 2, ".");
    }
    return name;
}
} // namespace

std::string BuffFabric::MissingRowMessage(const DataContainers::BuffData* data) {
    return "Did you implement a new buff and forgot to add code to instantiate it? Buff is " + TextForm(data) + ".";
}

void BuffFabric::Register(std::type_index dataClass, Builder builder) {
    std::lock_guard lock(Fabric().Mutex);
    // Registering the same class again replaces the earlier builder.
    Fabric().Rows[dataClass] = std::move(builder);
}

void BuffFabric::RegisterDecorator(
    std::type_index dataClass,
    std::function<std::shared_ptr<const DataContainers::BuffData>(const DataContainers::BuffData& data)> inner,
    DecoratorBuilder decorator) {
    std::lock_guard lock(Fabric().Mutex);
    Fabric().Decorators[dataClass] = Decorator{std::move(inner), std::move(decorator)};
}

void BuffFabric::RegisterWrapping(std::type_index dataClass, Builder builder) {
    std::lock_guard lock(Fabric().Mutex);
    Fabric().Wrapping[dataClass] = std::move(builder);
}

// Looks at plain rows alone: a class registered only as a decorator or a wrapping builder gives
// false.
bool BuffFabric::HasRow(std::type_index dataClass) {
    std::lock_guard lock(Fabric().Mutex);
    return Fabric().Rows.contains(dataClass);
}

BuffBuildResult BuffFabric::CreateNewObject(const ModifierArgs& args) {
    if (args.Data) {
        const std::type_index dataClass(typeid(*args.Data));
        Decorator decorator;
        Builder wrapping;
        {
            std::lock_guard lock(Fabric().Mutex);
            if (auto it = Fabric().Decorators.find(dataClass); it != Fabric().Decorators.end()) {
                decorator = it->second;
            } else if (auto at = Fabric().Wrapping.find(dataClass); at != Fabric().Wrapping.end()) {
                wrapping = at->second;
            }
        }
        if (decorator.Build) {
            ModifierArgs innerArgs = args;
            // Only the data is swapped; modifier and tickable behaviour stay the same. The inner
            // record goes to CreateBase, so it needs a plain row of its own.
            innerArgs.Data = decorator.Inner(*args.Data);
            BuffBuildResult inner = CreateBase(innerArgs);
            // Passed on unchanged, so the error names the inner record, not the one that wraps it.
            if (!inner.Buff) {
                return inner;
            }
            // The decorator receives the outer args, and with them the wrapping record's own
            // values.
            return {decorator.Build(std::move(inner.Buff), args), {}};
        }
        if (wrapping) {
            return {wrapping(args), {}};
        }
    }
    return CreateBase(args);
}

BuffBuildResult BuffFabric::CreateBase(const ModifierArgs& args) {
    Builder row;
    if (args.Data) {
        std::lock_guard lock(Fabric().Mutex);
        if (auto it = Fabric().Rows.find(std::type_index(typeid(*args.Data))); it != Fabric().Rows.end()) {
            row = it->second;
        }
    }
    // Reached both for null data and for a class without a row.
    if (!row) {
        return {nullptr, MissingRowMessage(args.Data.get())};
    }
    return {row(args), {}};
}

void RegisterCoreBuffs() {
    static std::once_flag once;
    std::call_once(once, [] {
        namespace DC = DataContainers;
        BuffFabric::RegisterDecorator(
            typeid(DC::TickableBuffData),
            [](const DC::BuffData& data) -> std::shared_ptr<const DC::BuffData> {
                // The cast holds because this function is looked up by the exact class
                // TickableBuffData.
                return static_cast<const DC::TickableBuffData&>(data).BuffData;
            },
            [](std::unique_ptr<IBuffElement> inner, const ModifierArgs& args) -> std::unique_ptr<IBuffElement> {
                return std::make_unique<TickableBuff>(std::move(inner), args);
            });
        BuffFabric::Register<DC::InvisibleBuffData, InvisibleBuff>();
        BuffFabric::Register<DC::BushesBuffData, BushesInvisibilityBuff>();
        BuffFabric::Register<DC::LayerChangerBuffData, LayerChangerBuff>();
    });
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
