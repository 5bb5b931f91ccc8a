#pragma once

// The avatar's auto-aim target selector, as held on the server: the unit it has selected, how far it scans
// and which units it scans for. Spells read the target at the end of their cast and clear it.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace VT::Gameplay::Model {

class DamageAgent;

class AbilitySelector : public Engine::MonoBehaviour {
public:
    using TargetType = DataContainers::WeaponCardServerData::TargetType;

    Engine::Ref<DamageAgent> Target;
    float Radius = 0;
    TargetType ScanFilter = TargetType::Enemy;

    // Forgets the target.
    void Clean() { Target = nullptr; }
};

} // namespace VT::Gameplay::Model
