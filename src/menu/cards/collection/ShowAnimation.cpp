#include "menu/cards/collection/ShowAnimation.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/views/ItemDataView.h"

#include <string>

namespace VT::MainMenu {

using MainMenuClasses::View::BaseItemClasses::CardCreator;
using MainMenuClasses::View::BaseItemClasses::CardsContainer;
using MainMenuClasses::View::BaseItemClasses::CardsListContainer;

VT_DESCRIBE(ShowAnimationHelper) {
    VT_PROPERTY(OffsetX, GetOffsetX, SetOffsetX);
    VT_PROPERTY(StartAlpha, GetStartAlpha, SetStartAlpha);
    VT_PROPERTY(AlphaOffset, GetAlphaOffset, SetAlphaOffset);
    VT_PROPERTY(Playing, GetPlaying, SetPlaying);
    VT_BACKING(_offsetX);
    VT_BACKING(_startAlpha);
    VT_BACKING(_alphaOffset);
}

namespace {

constexpr const char* IdleState = "Idle";
constexpr const char* ShowState = "Show";

void Place(Engine::Transform& child, float x, float alpha) {
    Engine::Vector3 position = child.localPosition();
    position.x = x;
    child.setLocalPosition(position);
    if (auto* group = child.gameObject().GetComponent<Engine::CanvasGroup>()) {
        group->setAlpha(alpha);
    }
}

std::vector<float> StartXOf(const Engine::Transform* layer) {
    std::vector<float> xs;
    if (layer) {
        for (int i = 0; i < layer->childCount(); ++i) {
            xs.push_back(layer->GetChild(i)->localPosition().x);
        }
    }
    return xs;
}

} // namespace

std::shared_ptr<Engine::AnimatorController> ShowAnimationHelper::MakeController(float offsetX, float alphaOffset,
                                                                                float duration) {
    // The moves end at 80% of the clip and hold there, so the last frames the helper applies are at rest.
    const float settled = duration * 0.8F;
    auto show = std::make_shared<Engine::AnimationClip>(ShowState);
    const auto toRest = [&](float from, float to) {
        Engine::AnimationCurve curve;
        curve.AddKey({0, from});
        curve.AddKey({settled, to});
        curve.AddKey({duration, to});
        return curve;
    };
    show->SetCurve<ShowAnimationHelper>("", "OffsetX", toRest(offsetX, 0));
    // The deck's alpha is StartAlpha - AlphaOffset: from 0 to 1 with the rows.
    show->SetCurve<ShowAnimationHelper>("", "StartAlpha", toRest(alphaOffset, 1));
    show->SetCurve<ShowAnimationHelper>("", "AlphaOffset", toRest(alphaOffset, 0));
    show->SetCurve<ShowAnimationHelper>("", "Playing", Engine::AnimationCurve::Constant(0, duration, 1));
    auto idle = std::make_shared<Engine::AnimationClip>(IdleState);
    idle->SetCurve<ShowAnimationHelper>("", "Playing", Engine::AnimationCurve::Constant(0, 0, 0));

    auto controller = std::make_shared<Engine::AnimatorController>("CollectionShow");
    controller->AddParameter(ShowTrigger, Engine::AnimatorControllerParameterType::Trigger);
    Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.AddState(IdleState, idle)
        .AddTransition(ShowState)
        .AddCondition(Engine::AnimatorConditionMode::If, 0, ShowTrigger);
    layer.AddState(ShowState, show).AddTransition(IdleState).ExitTime(1);
    return controller;
}

void ShowAnimationHelper::StartAnimation() {
    OrderViews();
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(ShowTrigger);
    }
}

void ShowAnimationHelper::OrderViews() {
    CardsListContainer* grid = _cardsListContainer.Get();
    CardCreator* creator = _cardCreator.Get();
    if (!grid || !creator) {
        return;
    }
    CardsContainer* unlocked = grid->UnlockedCardsPage();
    const int unlockedCount = unlocked ? static_cast<int>(unlocked->CardList().size()) : 0;
    for (const auto& [page, first] : {std::pair{unlocked, 0}, std::pair{grid->LockedCardsPage(), unlockedCount}}) {
        if (!page) {
            continue;
        }
        for (auto* placeholder : page->CardList()) {
            if (!placeholder) {
                continue;
            }
            if (auto pair = creator->GetCardModelView(placeholder->Id()); pair && pair->View) {
                pair->View->transform().SetSiblingIndex(first + placeholder->transform().GetSiblingIndex());
            }
        }
    }
}

void ShowAnimationHelper::Remember() {
    _activeStartX = StartXOf(_viewActiveCardsContainer.Get());
    _cardsStartX = StartXOf(_viewCardsContainer.Get());
    _remembered = true;
}

void ShowAnimationHelper::LateUpdate() {
    if (!_remembered) {
        Remember();
    }
    if (Engine::Transform* layer = _viewActiveCardsContainer.Get()) {
        for (int i = 0; i < layer->childCount() && i < static_cast<int>(_activeStartX.size()); ++i) {
            Place(*layer->GetChild(i), _activeStartX[static_cast<std::size_t>(i)] + _offsetX,
                  _startAlpha - _alphaOffset);
        }
    }
    if (Engine::Transform* layer = _viewCardsContainer.Get()) {
        const int columns = _columnCount > 0 ? _columnCount : 1;
        for (int i = 0; i < layer->childCount() && i < static_cast<int>(_cardsStartX.size()); ++i) {
            const auto row = static_cast<float>(i / columns + 2);
            Place(*layer->GetChild(i), _cardsStartX[static_cast<std::size_t>(i)] + _offsetX * row,
                  _alphaOffset * row + 1);
        }
    }
}

void ShowAnimationHelper::OnDisable() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->ResetTrigger(ShowTrigger);
    }
    _offsetX = 0;
    _startAlpha = 0;
    _alphaOffset = 0;
    _remembered = false;
    _activeStartX.clear();
    _cardsStartX.clear();
}

} // namespace VT::MainMenu
