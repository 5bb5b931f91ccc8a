#pragma once

// The economy of an observed player: the large animated mana bar of the chosen player, the small mana number
// and slider of every player's panel, and the chosen player's deck with its hand of three and its average
// cost.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "match/flow/spectator/ObserverPanels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {

class ManaBehaviour;
namespace Hud {
class CostShower;
class FullManaShower;
} // namespace Hud
namespace Gameplay::Model {
class AbilitiesBehaviour;
}

// One card cell of the deck or the hand.
class SpectatorCardView : public Engine::MonoBehaviour {
public:
    std::string AbilityID;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::GameObject> _manaIcon;
    Engine::Ref<Engine::Text> _spellText;
    Engine::Ref<Engine::Text> _manaText;

    // A cost of -1 shows no cost; a label once switched off stays off.
    void Init(const std::string& abilityID, std::shared_ptr<Engine::Sprite> spellSprite, const std::string& spellName,
              std::int32_t manaCost);
};

class SpectatorCompactManaBar : public SpectatorInfoChanger {
public:
    static constexpr const char* AnimateTrigger = "Animate";

    Engine::Ref<Hud::CostShower> _costShower;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _mysteriaCanvasGroup;
    Engine::Ref<Engine::RectTransform> _sliderTransform;
    Engine::Ref<Engine::RectTransform> _manaSliderHandler;
    Engine::Ref<Hud::FullManaShower> _fullManaShower;
    std::function<Engine::GameObject&(Engine::Transform& parent)> DividerTemplate;
    Engine::Ref<Engine::RectTransform> _frame;
    float _sliderEndPosition = 0;
    Engine::Ref<Engine::Animator> _manaTextAnimator;
    Engine::AnimationCurve _barSpeed;
    Engine::AnimationCurve _handlePosition;
    Engine::Ref<Engine::Text> _manaText;
    // Fill position of each whole mana value, and one past the maximum.
    std::vector<float> _manaBarFrontiers;

    void SetValue(std::int32_t mana, float cellAvailability);
    void AnimateManaTextIncreasing(std::int32_t oldMana, std::int32_t newMana, bool fromSphere);
    void AnimateMana();
    void ActivateMysteria();
    void DeactivateMysteria();
    float TargetMana() const { return _targetMana; }
    float CurrentMana() const { return _currentMana; }

protected:
    void Update() override;
    void OnDestroy() override;
    void ActivateNewPlayer(int playerIndex) override;
    void DeactivatePlayer() override;

private:
    float Frontier(std::int32_t mana) const;

    Engine::Ref<ManaBehaviour> _manaBehaviour;
    float _timer = 0;
    float _currentMana = 0;
    float _targetMana = 0;
    std::int32_t _oldManaValue = -1;
    bool _dividersInitialized = false;
};

class SpectatorMiniManaBar : public SpectatorInfoChanger {
public:
    Engine::Ref<Engine::Text> _manaText;
    Engine::Ref<Engine::Slider> _manaSlider;

    void SetValue(std::int32_t mana, float cellAvailability);

protected:
    void OnDestroy() override;
    void ActivateNewPlayer(int playerIndex) override;
    void DeactivatePlayer() override;

private:
    Engine::Ref<ManaBehaviour> _manaBehaviour;
    std::int32_t _oldManaValue = -1;
};

class SpectatorDeckController : public SpectatorInfoChanger {
public:
    std::vector<Engine::Ref<SpectatorCardView>> _fullDeck;
    std::vector<Engine::Ref<SpectatorCardView>> _handCards;
    Engine::Ref<Engine::Text> deckAvgText;

    void SetBattleDeck();
    void ChangeHandCard(std::uint32_t abilityNetId);
    // At most one decimal digit, none when it is 0, no zero before the point: 3.5, 4, .5.
    static std::string FormatAverage(float value);

protected:
    void OnDestroy() override;
    void ActivateNewPlayer(int playerIndex) override;
    void DeactivatePlayer() override;

private:
    void ShowCard(SpectatorCardView* view, std::uint32_t netId, std::int32_t* cost) const;

    Engine::Ref<Gameplay::Model::AbilitiesBehaviour> _abilitiesBehaviour;
};

// The scene parts of these views for the observer's screen.
SpectatorCompactManaBar& BuildSpectatorCompactManaBar(Engine::Transform& parent);
SpectatorMiniManaBar& BuildSpectatorMiniManaBar(Engine::Transform& parent);
// Room for every card of a deck.
inline constexpr int SpectatorDeckViews = 8;
SpectatorDeckController& BuildSpectatorDeck(Engine::Transform& parent, int deckCards = SpectatorDeckViews);

} // namespace VT
