#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {
class WeaponCardServerData;
}
namespace VT::DataContainers::AI {
class BotAttackingData;
class AimingExtraTime;
} // namespace VT::DataContainers::AI

namespace VT {

class BotContext;

// The bot's aiming and casting on the match server: with its target in sight, within reach and the mana for
// the chosen card, it shows the aim for a human-like delay while the aim point glides towards the target,
// then casts through the avatar's hand (or fires the crystal super ability) or cancels the aim. Every
// refused step cancels the aim, so no peer keeps showing one. Lower-rated bots wait longer between attacks.
class BotAttacking : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotAttacking);

public:
    using CardData = DataContainers::WeaponCardServerData;

    static constexpr float AimFocusSpeed = 3.0F;
    static constexpr float ReleasedFocusSpeed = 5.0F;
    static constexpr float FocusUpdatePeriod = 0.5F;
    static constexpr float MultipleProjectilesTime = 2.0F;
    static constexpr float CastEndWaitLimit = 8.0F;

    std::shared_ptr<DataContainers::AI::BotAttackingData> _data;
    float _swapLavaSafeDistance = 3.0F;
    // Layers that can block a directional cast.
    Engine::LayerMask _blockingMask{Engine::Physics::DefaultRaycastLayers};
    // Raised when the chosen card would land the bot in lava.
    Engine::Event<void()> OnCantCastCurrentSpell;

    // The data's DefaultCastRadius (the record's default without data).
    float CastRadius() const;
    bool IsAttacking() const { return _isAttacking; }
    const Engine::Vector3& CastDirection() const { return _castDirection; }
    bool IsCastingMultipleProjectiles() const { return _isCastingMultipleProjectiles; }
    // Setting it starts its 2 s reset.
    void IsCastingMultipleProjectiles(bool value);
    const Engine::Vector3& GetAttackPosition() const { return _focus; }

    // The cast step; true when a card or the super ability was fired.
    bool Attack(int handIndex);
    // Range and mana of a card against the current target.
    bool CanCast(const CardData* card);
    bool TryCastSuperAbility();
    bool CanCastToPosition(const Engine::Vector3& position, const CardData& card);
    bool CheckLayerMaskForDirection(const Engine::Vector3& position) const;
    bool HasEnemyInAttackRadius(const CardData& card, float offset) const;
    Engine::Vector3 LimitAttackPositionByRadius(const Engine::Vector3& position, const CardData& card) const;
    Engine::Vector3 PredictTargetPosition(const Engine::Vector3& position, const CardData& card) const;
    static bool AimingPresentRequired(const std::string& cardId) { return cardId == "200052"; }
    // The first extra time whose rating range holds the bot's rating.
    std::optional<DataContainers::AI::AimingExtraTime> GetExtraTime() const;

    // Aim-point control (UpdateFocus also runs on its timer while aiming).
    void StartFocus();
    void FinishFocus();
    void UpdateFocus();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnApplicationQuit() override { _isQuitting = true; }

private:
    const DataContainers::AI::BotAttackingData& Data() const;
    Engine::Task<> StartAttack();
    Engine::Task<> TurnOffIsAttacking();
    Engine::Task<> ResetMultipleProjectiles();
    Engine::Vector3 SelfPosition() const;
    Engine::GameObject* TargetObject() const;
    std::int32_t CurrentMana() const;
    void Cancel(const std::string& cardId);
    std::string CurrentCardId() const;

    Engine::Ref<BotContext> _botContext;
    Engine::TaskHandle _attackRoutine;
    Engine::TaskHandle _turnOffIsAttackingRoutine;
    Engine::TaskHandle _multipleProjectilesRoutine;
    bool _isAttacking = false;
    bool _isQuitting = false;
    bool _isCastingMultipleProjectiles = false;
    int _abilityIndex = 0;
    Engine::Vector3 _castDirection;
    Engine::Vector3 _focusPosition;
    Engine::Vector3 _focus;
    float _focusSpeed = AimFocusSpeed;
    // The last direction check's hits, their room kept for the next.
    mutable std::vector<Engine::RaycastHit> _castHits;
};

} // namespace VT
