#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>

namespace VT {

class RingHexSystemModel;

// The bots' view of the match scene: the ring and rune systems, the damage agents, the lava test and the
// tutorial's switches. On the match server it installs the bots' data handler once the avatar creation
// exists.
class WorldReferences : public Engine::MonoBehaviour {
    VT_REFLECTABLE(WorldReferences);

public:
    static WorldReferences* Instance() { return _instance->Get(); }
    // Tutorial switches read as scores by the tutorial's bots.
    static std::int32_t& BotsToRing() { return *_botsToRing; }
    static std::int32_t& SpecialBotToPosition() { return *_specialBotToPosition; }
    static std::int32_t& SpecialBotToCenter() { return *_specialBotToCenter; }

    Engine::Ref<VT::RingHexSystemModel> RingHexSystemModel;

    Engine::MonoBehaviour* RuneSystem() const { return _runeSystem.Get(); }
    void RuneSystem(Engine::MonoBehaviour* value) { _runeSystem = value; }
    // The live registry, never a copy.
    const Gameplay::Model::DamageAgent::AgentList& DamageAgents() const;

    // The arena's closing zone decides: its mandatory checker says whether the position is in the zone
    // (every position counts as lava while the scene has none).
    static bool IsOnLava(const Engine::Vector3& position);
    static bool IsSafe(const Engine::Vector3& position) { return !IsOnLava(position); }
    static bool IsInRedZone(const Engine::Vector3& /*position*/) { return false; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static WorldReferences* GetForReset() { return _instance->Get(); }
    static void SetForReset(WorldReferences* value) { *_instance = value; }

    Engine::Task<> StartUp();

    static Engine::PerWorld<Engine::Ref<WorldReferences>> _instance;
    static Engine::PerWorld<std::int32_t> _botsToRing;
    static Engine::PerWorld<std::int32_t> _specialBotToPosition;
    static Engine::PerWorld<std::int32_t> _specialBotToCenter;

    Engine::Ref<Engine::MonoBehaviour> _runeSystem;
};

} // namespace VT
