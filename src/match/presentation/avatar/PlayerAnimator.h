#pragma once

// Turns the avatar's match events into parameters of its animation controller: hit reactions with their
// direction, deaths, knock-backs, melee swings, taunts, idle fidgets, the disconnected pose, the appear
// sequence and the victory pose; "MoveSpeed" on every peer, the rest where the avatar is shown.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/PresentationStandIns.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
}

namespace VT {

class Player;

namespace Gameplay::Model {
class DamageAgent;
class ModifiersBehaviour;
} // namespace Gameplay::Model

class PlayerAnimator : public APlayerAnimator {
public:
    static constexpr float DamageAnimationDelay = 0.8F;
    static constexpr float AppearDelay = 0.84F;
    static constexpr float SpawnPause = 2.5F;

    std::int32_t _inactivityAnimationTriggerTime = 10;
    float _disconnectAnimationTriggerTime = 15.0F;
    float _damageAnimationDelay = DamageAnimationDelay;
    // Quick-chat animation ids that start a taunt, by taunt index (the quick-chat data's taunting quotes).
    std::vector<std::string> _quotesToAnimate{"Taunt_GoodGame", "Taunt_Thanks", "Taunt_Calculated"};

    Engine::Event<void()> OnTauntPlayed;
    Engine::Event<void()> OnCast;
    Engine::Event<void()> OnCastEnd;
    Engine::Event<void()> OnSuperIdle;
    Engine::Event<void()> OnSuperIdleEnd;

    // The avatar's animation controller (its skin model's); none without a model.
    Engine::Animator* Animator() const;
    bool HasAnimator() const override { return Animator() != nullptr; }
    void SetTrigger(const std::string& name) override;

    void SetDash(bool value);
    void PlayMeleeAnimation(int index);
    void OnMeleeAttack(int index) { PlayMeleeAnimation(index); }
    void PlayWinAnimation(int index);
    void Appear();
    void ResetInactivityTimer();

    // The hit-direction trigger of an attack from that point on this avatar.
    std::string_view DirectionTrigger(const Engine::Vector3& attackPoint, std::string_view abilityName) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnAttacked(const Gameplay::Model::AttackData& data);
    void OnDealt(const Gameplay::Model::AttackData& data);
    void OnDied(const Gameplay::Model::DeathData& data);
    void OnKnockDown(const Gameplay::Model::DeathData& data);
    void OnImpulse(Engine::Vector3 force, const std::string& reason);
    void OnRespawn(std::uint32_t netId);
    void OnChatMessage(std::uint32_t quoteId, std::uint32_t playerId);
    // A dedicated server has no taunt state to enter: it holds the taunt's locks from the quote it relays.
    void OnChatMessageServer(std::uint32_t quoteId, std::uint32_t playerId);
    // The taunt index of the quote's animation; none for a quote that starts no taunt.
    std::optional<int> TauntIndex(std::uint32_t quoteId) const;
    Engine::Task<> ServerTauntLock();
    void OnSwing(int variant, std::uint32_t target);
    void PlayerWin();
    void OnCastAttack(float) { ResetInactivityTimer(); }
    void OnFearOn() { SetPose("IsFear", true); }
    void OnFearOff() { SetPose("IsFear", false); }
    void OnStunOn() { SetStun(true); }
    void OnStunOff() { SetStun(false); }
    void SetStun(bool value);
    // A fear or control-disabling status holds the avatar.
    bool Disabled() const;
    Engine::Task<> FallTask();
    void Trigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    // A pose that follows the avatar's statuses, which the server tells the other clients through the
    // networked animator's list (they apply it over what they set themselves).
    void SetPose(std::string_view name, bool value);
    int Health() const;
    bool InProgress() const;
    Engine::Task<> AppearDelayed();
    Engine::Task<> DeathTask(float delay, bool onlyWhenDead);
    Engine::Task<> WinTask();

    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    float _inactivityTimer = 0.0F;
    float _disconnectTime = 0.0F;
    float _damageAnimationCooldown = -1.0F;
    int _winAnimationIndex = -1;
    bool _push = false;
    bool _inStun = false;
    bool _takenDamageInThisFrame = false;
    bool _died = false;
    bool _subscribedChat = false;
    bool _bound = false;
    Engine::TaskHandle _fallTask;
    std::vector<std::string> _exceptionModifiers;
    std::vector<std::string> _exceptionAbilities;
};

} // namespace VT
