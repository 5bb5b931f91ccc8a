#pragma once

// The match scene's named sounds: a short sound id maps to an audio event through the scene's table, and
// each id plays at most once per frame. It also plays the local player's own hit, critical, kill, aim and
// curse sounds, and runs the duel's jingles in the duel modes.

#include "app/audio/AudioEvent.h"
#include "data/records/DamageReason.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class DuelGameEventsTriggerHandler;
class Player;

class GameplaySounds : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplaySounds);

public:
    struct AudioSetting {
        std::string Id;
        AudioEvent Event;
    };

    static GameplaySounds* Instance() { return _instance->Get(); }

    std::vector<AudioSetting> _audioEventsList;
    // Ability names whose hits can be critical.
    std::vector<std::string> _possibleCritReasons{"200045", "CAST_NAME_ARCANEMISSILES", "CAST_NAME_METEOR"};
    float _impactSoundInterval = 0.2F;
    Engine::Event<void()> _onBattleBegin;
    Engine::Event<void()> _onInitialized;

    void PlaySound(std::string_view id);
    void PlaySoundWithTriggerCue(std::string_view id);
    void PlayStart() { _onBattleBegin.Invoke(); }
    void AddEvents(const std::vector<AudioSetting>& settings);
    void PlayUiSpellClick(int /*joystick*/) { PlaySound("UISpellOnClick"); }
    // The first entry of the id with an event path; none when there is none.
    AudioEvent* GetSoundEventById(std::string_view id);
    // A weapon hit of a critical-capable ability whose damage exceeds the table value at the attacker's level.
    bool IsCrit(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                const std::string& abilityName) const;
    float ImpactSoundTimer() const { return _impactSoundTimer; }
    // The duel's jingles, run on this component in the duel modes; none elsewhere.
    const DuelGameEventsTriggerHandler* DuelJingles() const { return _duelJingles.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Whether the id may play this frame (and marks it played).
    bool Claim(std::string_view id);
    Engine::Task<> Initialize();
    void OnImpact(const Gameplay::Model::AttackData& data);
    void OnTakeDamage(const Gameplay::Model::AttackData& data);
    void OnKill();
    void OnStartAim();
    void OnAddingModifier(std::string modifierId);

    static Engine::PerWorld<Engine::Ref<GameplaySounds>> _instance;

    std::set<std::string, std::less<>> _alreadyUsedIds;
    std::int64_t _frame = -1;
    std::vector<std::int32_t> _meteorDamage;
    std::vector<std::int32_t> _arcaneDamage;
    std::vector<std::int32_t> _meleeDamage;
    Engine::Ref<Player> _player;
    float _impactSoundTimer = 0.0F;
    bool _subscribed = false;
    bool _subscribedJoysticks = false;
    std::shared_ptr<DuelGameEventsTriggerHandler> _duelJingles;
    // Clean-up actions run when the component is destroyed.
    std::vector<std::function<void()>> _onDestroy;
};

} // namespace VT
