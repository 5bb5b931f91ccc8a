#pragma once

// The collection grid's show: the card views slide in and fade up row by row, the lower rows further out.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {
class Animator;
class AnimatorController;
class Transform;
} // namespace Engine

namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardCreator;
class CardsListContainer;
} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::MainMenu {

class ShowAnimationHelper : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ShowAnimationHelper);

public:
    static constexpr const char* ShowTrigger = "Show";

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardsListContainer> _cardsListContainer;
    // Which view object is each placeholder's.
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardCreator> _cardCreator;
    int _columnCount = 1;
    Engine::Ref<Engine::Transform> _viewCardsContainer;
    Engine::Ref<Engine::Transform> _viewActiveCardsContainer;
    Engine::Ref<Engine::Animator> _animator;

    void StartAnimation();

    // Driven by the "Show" clip; Playing switches the component on and off.
    float GetOffsetX() const { return _offsetX; }
    void SetOffsetX(float value) { _offsetX = value; }
    float GetStartAlpha() const { return _startAlpha; }
    void SetStartAlpha(float value) { _startAlpha = value; }
    float GetAlphaOffset() const { return _alphaOffset; }
    void SetAlphaOffset(float value) { _alphaOffset = value; }
    float GetPlaying() const { return enabled() ? 1.0F : 0.0F; }
    void SetPlaying(float value) { setEnabled(value >= 0.5F); }

    // The clip: idle with the component off, and a show of the given length from a trigger, its values ending
    // at rest (no shift, full alpha) before the state leaves.
    static std::shared_ptr<Engine::AnimatorController> MakeController(float offsetX, float alphaOffset, float duration);

protected:
    // After the views have followed their placeholders this frame.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void OrderViews();
    void Remember();

    float _offsetX = 0;
    float _startAlpha = 0;
    float _alphaOffset = 0;
    bool _remembered = false;
    std::vector<float> _activeStartX;
    std::vector<float> _cardsStartX;
};

} // namespace VT::MainMenu
