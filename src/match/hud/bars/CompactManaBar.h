#pragma once

// The segmented mana bar of the match HUD, bound to any avatar by its index in the match's player list: one
// divider per mana unit, a fill at fixed positions per mana value, a handle that runs while the bar is full,
// a number that pulses when mana rises, a highlight while a mana-regeneration status runs, a full-mana pulse
// and a cost preview. Also the glow pulse of the bar's images and the full-mana vignette, which stays hidden.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ManaBehaviour;
class Player;
namespace Gameplay::Model {
class ModifiersBehaviour;
}
} // namespace VT

namespace VT::Hud {

// A pulse over the bar's groups while the mana is full.
class FullManaShower : public Engine::MonoBehaviour {
public:
    Engine::AnimationCurve AlphaCurve;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _groups;
    float Duration = 1.0F;

    void SetAlpha(float alpha);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _timer = 0;
};

// The glow over the mana a card would cost, pulsing while shown.
class CostShower : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _glowBody;
    Engine::Ref<Engine::RectTransform> _glowEnd;
    float _maxOffset = 477.0F;
    float _offset = 19.0F;
    std::int32_t _maxMana = 12;
    std::vector<Engine::Ref<Engine::Image>> _images;
    Engine::AnimationCurve FadeCurve;
    float Duration = 1.0F;
    Engine::Color buffer = Engine::Color::white;
    Engine::Ease _ease = Engine::Ease::OutQuad;

    void Enable(std::int32_t cost);
    void Disable();
    bool IsActive() const { return active; }

protected:
    void Update() override;

private:
    Engine::CanvasGroup* Group();

    Engine::Ref<Engine::CanvasGroup> _group;
    float _timer = 0;
    bool active = false;
};

// One frame of a compact mana bar, the player's or a watcher's: `current` eases towards `target` at the speed
// curve's rate, the fill stands at the target, and while the mana is full and the shown value has reached it,
// the handle sweeps once a second (`timer`, restarted meanwhile). No maximum mana is never full.
struct CompactManaBarFrame {
    const ManaBehaviour* Mana = nullptr;
    Engine::RectTransform* Slider = nullptr;
    Engine::RectTransform* Handle = nullptr;
    FullManaShower* FullShower = nullptr;
    const Engine::AnimationCurve& Speed;
    const Engine::AnimationCurve& HandlePosition;
    float SliderEndPosition = 0;

    void Step(float target, float deltaTime, float& current, float& timer) const;
};

class CompactManaBar : public Engine::MonoBehaviour {
public:
    static const std::array<std::string, 13> HardOptimizedToString;
    static constexpr const char* WaitForPlayerTask = "WaitForPlayer";
    static constexpr const char* AnimateTrigger = "Animate";

    Engine::Ref<Engine::Text> _manaText;
    Engine::Ref<Engine::RectTransform> _manaSliderHandler;
    Engine::Ref<Engine::RectTransform> _sliderTransform;
    Engine::Ref<Engine::RectTransform> _frame;
    std::function<Engine::GameObject&(Engine::Transform& parent)> DividerTemplate;
    Engine::Ref<Engine::Animator> _manaTextAnimator;
    Engine::Ref<CostShower> _costShower;
    Engine::Ref<FullManaShower> _fullManaShower;
    std::vector<float> _manaBarFrontiers;
    Engine::AnimationCurve _handlePosition;
    float _sliderEndPosition = 0;
    Engine::AnimationCurve _barSpeed;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _mysteriaGroups;

    // Set on the match HUD's own bar: it shows the local avatar, wherever that stands in this peer's player list.
    // Choosing an index turns it off.
    bool FollowsLocalPlayer = false;

    // The shown avatar's index in the match's player list; a changed index rebinds.
    std::int32_t PlayerIndex() const { return _internalPlayerIndex; }
    void PlayerIndex(std::int32_t value);

    void SetValue(std::int32_t mana, float availability);
    void AnimateManaTextIncreasing(std::int32_t oldMana, std::int32_t newMana, bool fromSphere);
    void AnimateMana();
    void ActivateMysteria();
    void DeactivateMysteria();

    VT::Player* Bound() const { return _player.Get(); }
    float TargetMana() const { return _targetMana; }
    float CurrentMana() const { return _currentMana; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayerChangedHandler();
    Engine::Task<> WaitForPlayer();
    // The local avatar's place in the session's player list, -1 while it has none.
    static std::int32_t LocalPlayerIndex();
    void Unbind();
    float Frontier(std::int32_t mana) const;

    Engine::Ref<ManaBehaviour> _manaBehaviour;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _statusReporter;
    std::int32_t oldValueMana = -1;
    float _targetMana = 0;
    float _currentMana = 0;
    float _timer = 0;
    bool _dividersInitialized = false;
    bool _started = false;
    bool _waiting = false;
    std::int32_t _internalPlayerIndex = 0;
};

// Pulses its images' alpha with the game time.
class ManabarGlow : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Image>> _images;
    float _speed = 3.0F;

protected:
    void Update() override;
};

// The full-mana screen vignette: it hides itself when made, and nothing shows it.
class ManaVignette : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _baseVignette;
    Engine::Ref<Engine::Image> _manaVignette;

protected:
    void Awake() override;
};

} // namespace VT::Hud
