/*
 * Registers the aura and the collision buff with the buff factory, each under the type of its data
 * record: the aura is built straight from its arguments, while the collision buff is a decorator
 * around the buff described by the record nested in its own.
 */
#include "match/combat/buffs/BuffCatalogue.h"

#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/AuraBuffs.h"

#include <memory>
#include <mutex>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;

void RegisterAuraBuffs() {
    static std::once_flag once;
    std::call_once(once, [] {
        BuffFabric::RegisterWrapping(typeid(DC::AuraBuffData), [](const ModifierArgs& args) {
            return std::unique_ptr<IBuffElement>(std::make_unique<AuraBuff>(args));
        });
        BuffFabric::RegisterDecorator(
            typeid(DC::InvokeOnCollisionData),
            [](const DC::BuffData& data) -> std::shared_ptr<const DC::BuffData> {
                // Hands out the nested record, from which the inner buff is made; the unchecked
                // cast relies on this row being keyed by the same type.
                return static_cast<const DC::InvokeOnCollisionData&>(data).BuffData;
            },
            [](std::unique_ptr<IBuffElement> inner, const ModifierArgs& args) -> std::unique_ptr<IBuffElement> {
                // The decorator takes over ownership of the inner buff.
                return std::make_unique<InvokeOnCollision>(std::move(inner), args);
            });
    });
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
