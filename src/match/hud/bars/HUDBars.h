#pragma once

// The fill layer of a player's health bar: the health fill eased toward the health, the damage trail that
// follows it after a short delay, the shield fill, the immunity fill and overlays, the marks every 500 health
// and the health number.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class Player;
namespace Gameplay::Model {
class DamageAgent;
class DamageAbsorptionBehaviour;
} // namespace Gameplay::Model
} // namespace VT

namespace VT::Hud {

class SecondaryManaBar;

class HUDBars : public Engine::MonoBehaviour {
public:
    static constexpr std::int32_t HP_PER_MARK = 500;
    static constexpr float MARK_LIMIT_PERCENTAGE = 0.95F;
    static constexpr float DAMAGE_ANIMATION_DURATION = 0.8F;
    static constexpr float DAMAGE_ANIMATION_START_DELAY = 0.2F;
    static constexpr float MaxEaseStep = 0.1F;
    static constexpr float ImmunityFade = 0.15F;

    // Set by the bar's builder.
    Engine::Ref<Engine::Image> _barFillImage;
    Engine::Ref<Engine::Image> _damageBarFillImage;
    Engine::Ref<Engine::Image> _shieldFillImage;
    Engine::Ref<Engine::Image> _immunityFillImage;
    Engine::Ref<Engine::Text> _healthText;
    Engine::Ref<Engine::CanvasGroup> _immunityOverlay;
    Engine::Ref<Engine::CanvasGroup> _immunityMaskOverlay;
    Engine::Ref<Engine::RectTransform> _barMarkTransform;
    Engine::Ref<SecondaryManaBar> _secondaryManaBar;

    VT::Player* Player() const { return _player.Get(); }
    void Player(VT::Player* player);
    Gameplay::Model::DamageAgent* PlayerDamageAgent() const { return _playerDamageAgent.Get(); }
    void PlayerDamageAgent(Gameplay::Model::DamageAgent* agent);

    void SetUpBarMarks(std::int32_t totalHealth);
    void SetBarMarks(std::int32_t absorbAmount);
    void SetUpSecondaryBars();
    void UpdateBars();
    void OnHealthChanged(std::int32_t value);
    void StartImmunityHandler();
    void EndImmunityHandler();
    void OnShieldActivated() { UpdateBars(); }
    void OnShieldDeactivated() { UpdateBars(); }
    void SetImmunityMaskAlpha(float alpha);
    // The health-numbers setting's change handler.
    void ToggleText(bool oldValue, bool newValue);
    // The anchor x of every current mark, in order.
    std::vector<float> MarkPositions() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindTrail();
    Engine::Task<> DamageTrail(float target);
    Engine::Task<> FadeImmunity(float target);
    void RestartDamageTrail(float target);
    Gameplay::Model::DamageAbsorptionBehaviour* Absorption() const;
    void ApplyHealthNumbersSetting();

    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _playerDamageAgent;
    Engine::Ref<Engine::RectTransform> _marksContainer;
    std::int32_t _previousHealth = 0;
    float _previousShield = 0;
    bool _gotDamage = false;
    bool _shieldGotDamage = false;
    bool _castShield = false;
    Engine::TaskHandle _damageTrail;
    Engine::TaskHandle _immunityFade;
};

} // namespace VT::Hud
