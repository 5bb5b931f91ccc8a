#pragma once

// The card button of an ability joystick: the card shown in the slot, its cost, the fill towards it, the
// count-down while the next card is on its way, and the "CardReady" sound when the card becomes affordable.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Hud {

class AbilityImage;
class AbilityJoystick;
class ComingAbilityMover;
class JoystickGroupView;

class AbilityButton : public Engine::MonoBehaviour {
public:
    using AbilityModel = Gameplay::Abilities::AbilityModel;

    // Waits longer than this grow and fade the old card out first.
    static constexpr float FadeThreshold = 0.5F;
    static constexpr float FadeDuration = 0.5F;

    bool IsIconScale = false;
    bool IsMoving = false;
    bool Skip = false;
    bool DisableActivateDelay = false;
    Engine::Ref<JoystickGroupView> _groupView;
    // The next card's flight into the slot; without one a new card shows in place.
    Engine::Ref<ComingAbilityMover> _comingAbilityMover;

    // The icon block: the card's images, the fill and the lock overlays.
    Engine::Ref<AbilityImage> _abilityImage;

    void SetAbility(AbilityModel& ability, bool canSwap) { SetAbility(ability, nullptr, canSwap); }
    void SetAbility(AbilityModel& ability, std::shared_ptr<Engine::Sprite> sprite, bool canSwap);
    void ForceSetButton(AbilityModel& ability);
    void SetFillAmount(float value);
    void SetLockedTransparecy(bool value);
    AbilityModel* Ability() const { return _ability.Get(); }
    float CooldownTimer() const { return _cooldownTimer; }
    float Fill() const;
    bool Locked() const;
    // The shown card and cost, the count-down ("1.7") while it shows, and whether the old card is fading.
    const std::string& ShownCardId() const { return _shownCardId; }
    std::int32_t ShownCost() const { return _shownCost; }
    const std::string& CooldownText() const { return _cooldownText; }
    bool CooldownTextShown() const { return _cooldownTimer > 0; }
    bool Fading() const { return _fading; }
    float IconScale() const { return _iconScale; }
    const std::shared_ptr<Engine::Sprite>& ShownSprite() const { return _shownSprite; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> Arrival(bool fadeFirst);
    Engine::Task<> BindMana();
    void Show(AbilityModel& ability);
    void SetIconScale(float value);
    void OnManaChange(std::int32_t oldMana, std::int32_t newMana, bool fromSphere);
    void RefreshCost();

    Engine::Ref<AbilityModel> _ability;
    Engine::Ref<AbilityJoystick> _abilityJoystick;
    Engine::Ref<Engine::Object> _mana;
    bool _firstSetButton = true;
    float _cooldownTimer = 0;
    float _iconScale = 1;
    bool _fading = false;
    std::string _shownCardId;
    std::int32_t _shownCost = 0;
    std::string _cooldownText;
    std::shared_ptr<Engine::Sprite> _sprite;
    std::shared_ptr<Engine::Sprite> _shownSprite;
};

} // namespace VT::Hud
