#include "menu/league/trophyroad/SeasonResult.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/league/trophyroad/UILeagueIcon.h"

#include <algorithm>
#include <string>

namespace VT::MainMenu {

SeasonResultWindowModel::SeasonResultWindowModel(ITrophyRoadHelper& helper, IRegistryDataAdapter& registry)
    : _helper(&helper), _registry(registry) {
    _helper->OnSeasonEndedEvent() += {this, &SeasonResultWindowModel::SeasonEnd};
}

void SeasonResultWindowModel::Dispose() {
    if (_helper) {
        _helper->OnSeasonEndedEvent() -= {this, &SeasonResultWindowModel::SeasonEnd};
        _helper = nullptr;
    }
}

void SeasonResultWindowModel::SeasonEnd(const RescaleMessageModel& message) {
    const std::int32_t start = _registry.MasterLeagueRatingStart();
    const auto rating = static_cast<std::int32_t>(message.RealRating);
    // Only a player who ended the season in a master league sees the window.
    if (rating < start || _onNewSeasonBegins.Empty()) {
        return;
    }
    const auto previous = _registry.GetLeagueByRating(rating);
    auto road = _registry.TrophyRoadServerData();
    const auto current = road ? road->GetLeague(static_cast<std::int32_t>(message.RescaledRating))
                              : DataContainers::TrophyRoad::League();
    SeasonResultData data;
    data.PreviousRank = {previous.Id, previous.StageId};
    data.CurrentRank = {current.Id, current.StageId};
    data.PreviousRating = rating;
    data.RatingDelta = rating - static_cast<std::int32_t>(message.RescaledRating);
    data.StartRating = start;
    data.MaxRating = _registry.MasterLeagueLegendRating();
    data.PreviousTopRank = message.Rank;
    _onNewSeasonBegins.Invoke(data);
}

std::int32_t SeasonResultWindowView::IconCount(std::int32_t ratingDelta) {
    return ratingDelta < 0 ? 13 : std::min(ratingDelta / 300, 9) + 4;
}

float SeasonResultWindowView::Normalized(std::int32_t value, const SeasonResultData& data) {
    // Equal master ratings leave no span to fill.
    if (data.MaxRating == data.StartRating) {
        return 0.0F;
    }
    return Engine::Mathf::Clamp01(static_cast<float>(value) / static_cast<float>(data.MaxRating - data.StartRating));
}

float SeasonResultWindowView::PreviousFill() const {
    Engine::RectTransform* bar = _prevRatingProgress.Get();
    return bar ? bar->anchorMax().x : 0.0F;
}

void SeasonResultWindowView::TryShow() {
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    } else {
        Opened(true);
        ShowWindow();
    }
}

void SeasonResultWindowView::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    // The window shows at once: it is fully open now.
    WindowFullyOpened();
}

void SeasonResultWindowView::HideWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    _opened = false;
}

bool SeasonResultWindowView::IsShown() const {
    Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

void SeasonResultWindowView::PlayAnimation(const SeasonResultData& data) {
    _currencyCount = IconCount(data.RatingDelta);
    _data = data;
    if (Engine::GameObject* blocker = _animationSkipBlocker.Get()) {
        blocker->SetActive(true);
    }
    if (UILeagueIcon* icon = _currentLeagueIcon.Get()) {
        icon->Init(data.CurrentRank.first, 0);
    }
    if (UILeagueIcon* icon = _previousLeagueIcon.Get()) {
        icon->Init(data.PreviousRank.first, data.PreviousRank.second);
        icon->SetRank(data.PreviousTopRank);
    }
    if (Engine::Text* text = _currentRatingText.Get()) {
        text->setText(std::to_string(data.StartRating));
    }
    if (Engine::Text* text = _prevRatingText.Get()) {
        text->setText(std::to_string(data.PreviousRating));
    }
    if (Engine::RectTransform* bar = _prevRatingProgress.Get()) {
        bar->setAnchorMax({Normalized(data.PreviousRating - data.StartRating, data), bar->anchorMax().y});
    }
    if (Engine::RectTransform* bar = _newRatingProgress.Get()) {
        bar->setAnchorMax({0.0F, bar->anchorMax().y});
    }
    _targetRatingNormalized = Normalized(data.RatingDelta, data);
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        icon->setLocalScale({1.0F, 1.0F, 1.0F});
    }
    _pendingAnimation = true;
    if (IsShown()) {
        WindowFullyOpened();
    }
}

namespace {
Engine::TweenPtr Eased(const std::shared_ptr<Engine::Tweener>& tween, Engine::Ease ease, float parameter = -1.0F,
                       float period = 0.0F) {
    tween->SetEase(ease, parameter, period);
    return tween;
}
} // namespace

bool SeasonResultWindowView::Animating() const {
    return _sequence && _sequence->IsActive();
}

std::size_t SeasonResultWindowView::FlyingIcons() const {
    std::size_t count = 0;
    for (const auto& icon : _cachedIcons) {
        count += icon.Get() != nullptr;
    }
    return count;
}

Engine::GameObject* SeasonResultWindowView::CreateIcon() {
    Engine::RectTransform* content = _contentRect.Get();
    Engine::RectTransform* pivot = _iconPivot.Get();
    if (!content) {
        return nullptr;
    }
    Engine::GameObject& icon = Engine::GameObject::Create("RatingIcon");
    icon.AddComponent<Engine::RectTransform>();
    icon.AddComponent<Engine::Image>();
    icon.transform().SetParent(content, false);
    if (pivot) {
        icon.transform().setPosition(pivot->position());
    }
    icon.SetActive(false);
    _cachedIcons.emplace_back(&icon);
    return &icon;
}

void SeasonResultWindowView::WindowFullyOpened() {
    if (!_pendingAnimation || !gameObject().activeInHierarchy()) {
        return;
    }
    _pendingAnimation = false;
    KillSequence();
    DestroyIcons();
    const SeasonResultData data = _data;
    const float span = static_cast<float>(_currencyCount) * IconInterval;
    auto sequence = Engine::Tweens::NewSequence();
    for (int i = 0; i < _currencyCount; ++i) {
        CreateIcon();
    }
    if (Engine::RectTransform* bar = _prevRatingProgress.Get()) {
        sequence->Insert(0.06F, Eased(Engine::Tweens::AnchorMaxTo(*bar, {0.0F, 1.0F}, span), Engine::Ease::Linear));
    }
    if (Engine::Text* text = _prevRatingText.Get()) {
        Engine::Ref<Engine::Text> ref(text);
        auto value = std::make_shared<int>(data.PreviousRating);
        auto counter = Engine::Tweens::To([value] { return *value; },
                                          [value, ref](int v) {
                                              *value = v;
                                              if (Engine::Text* live = ref.Get()) {
                                                  live->setText(std::to_string(v));
                                              }
                                          },
                                          data.StartRating, span);
        sequence->Insert(0.06F, Eased(counter, Engine::Ease::Linear));
    }
    if (Engine::RectTransform* bar = _newRatingProgress.Get()) {
        sequence->Insert(0.16F, Eased(Engine::Tweens::AnchorMaxTo(*bar, {_targetRatingNormalized, 1.0F}, span),
                                      Engine::Ease::Linear));
    }
    if (Engine::Text* text = _currentRatingText.Get()) {
        Engine::Ref<Engine::Text> ref(text);
        auto value = std::make_shared<int>(data.StartRating);
        auto counter = Engine::Tweens::To([value] { return *value; },
                                          [value, ref](int v) {
                                              *value = v;
                                              if (Engine::Text* live = ref.Get()) {
                                                  live->setText(std::to_string(v));
                                              }
                                          },
                                          data.PreviousRating - data.RatingDelta, span);
        sequence->Insert(0.16F, Eased(counter, Engine::Ease::Linear));
    }
    Engine::RectTransform* target = _iconTarget.Get();
    for (std::size_t i = 0; i < _cachedIcons.size(); ++i) {
        Engine::GameObject* icon = _cachedIcons[i].Get();
        if (!icon) {
            continue;
        }
        Engine::Ref<Engine::GameObject> ref(icon);
        const float at = static_cast<float>(i) * IconInterval;
        sequence->InsertCallback(at, [ref] {
            if (Engine::GameObject* live = ref.Get()) {
                live->SetActive(true);
            }
        });
        auto& rect = *icon->GetComponent<Engine::RectTransform>();
        icon->transform().setLocalScale({0.2F, 0.2F, 0.2F});
        auto flight = Engine::Tweens::NewSequence();
        const Engine::Vector2 start = rect.anchoredPosition();
        flight->Append(
            Eased(Engine::Tweens::AnchorPosTo(rect, {start.x, start.y + 50.0F}, 0.06F), Engine::Ease::OutCubic));
        flight->Join(Eased(Engine::Tweens::ScaleTo(icon->transform(), 2.5F, 0.06F), Engine::Ease::OutCubic));
        if (target) {
            flight->Append(
                Eased(Engine::Tweens::MoveTo(icon->transform(), target->position(), 0.1F), Engine::Ease::InCubic));
        } else {
            flight->AppendInterval(0.1F);
        }
        flight->Join(Eased(Engine::Tweens::ScaleTo(icon->transform(), 1.0F, 0.1F), Engine::Ease::InCubic));
        flight->AppendCallback([ref] {
            if (Engine::GameObject* live = ref.Get()) {
                Engine::Object::Destroy(live);
            }
        });
        sequence->Insert(at, flight);
    }
    sequence->AppendInterval(RevealPause);
    Engine::Ref<UILeagueIcon> current = _currentLeagueIcon;
    Engine::Ref<Engine::RectTransform> newLeague = _newLeagueIcon;
    sequence->AppendCallback([current, newLeague, data] {
        if (UILeagueIcon* icon = current.Get()) {
            icon->Init(data.CurrentRank.first, data.CurrentRank.second);
        }
        if (Engine::RectTransform* icon = newLeague.Get()) {
            icon->setLocalScale({2.0F, 2.0F, 2.0F});
        }
    });
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        sequence->Append(Eased(Engine::Tweens::ScaleTo(*icon, 1.0F, 0.5F), Engine::Ease::Linear));
    }
    sequence->AppendInterval(0.2F);
    if (Engine::RectTransform* content = _contentRect.Get()) {
        sequence->Append(Eased(Engine::Tweens::AnchorPosTo(*content, {0.0F, content->anchoredPosition().y}, 0.5F),
                               Engine::Ease::Linear));
    }
    Engine::Ref<Engine::GameObject> blocker = _animationSkipBlocker;
    sequence->AppendCallback([blocker] {
        if (Engine::GameObject* live = blocker.Get()) {
            live->SetActive(false);
        }
    });
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        sequence->Append(Eased(Engine::Tweens::ScaleTo(*icon, 1.2F, 0.2F), Engine::Ease::OutFlash, 2.0F, 0.0F));
    }
    sequence->SetDelay(SequenceDelay);
    sequence->SetLink(gameObject());
    _sequence = sequence;
}

void SeasonResultWindowView::KillSequence() {
    if (_sequence) {
        _sequence->Kill();
        _sequence = nullptr;
    }
}

void SeasonResultWindowView::DestroyIcons() {
    for (auto& icon : _cachedIcons) {
        if (Engine::GameObject* live = icon.Get()) {
            Engine::Object::Destroy(live);
        }
    }
    _cachedIcons.clear();
}

void SeasonResultWindowView::OnDisable() {
    KillSequence();
    DestroyIcons();
}

void SeasonResultWindowView::SkipAnimation() {
    _pendingAnimation = false;
    KillSequence();
    DestroyIcons();
    if (Engine::GameObject* blocker = _animationSkipBlocker.Get()) {
        blocker->SetActive(false);
    }
    if (Engine::RectTransform* content = _contentRect.Get()) {
        content->setAnchoredPosition({0.0F, content->anchoredPosition().y});
    }
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        icon->setLocalScale({1.0F, 1.0F, 1.0F});
    }
    if (Engine::RectTransform* bar = _newRatingProgress.Get()) {
        bar->setAnchorMax({_targetRatingNormalized, bar->anchorMax().y});
    }
    if (Engine::Text* text = _currentRatingText.Get()) {
        text->setText(std::to_string(_data.PreviousRating - _data.RatingDelta));
    }
    if (UILeagueIcon* icon = _currentLeagueIcon.Get()) {
        icon->Init(_data.CurrentRank.first, _data.CurrentRank.second);
    }
}

void SeasonResultWindowPresenter::Construct(ISeasonResultWindowModel& model, ISeasonResultWindowView& view) {
    _model = &model;
    _view = &view;
    _view->OnSkipClick() += {this, &SeasonResultWindowPresenter::SkipHandler};
    _view->OnCloseClick() += {this, &SeasonResultWindowPresenter::CloseHandler};
    _model->OnNewSeasonBegins() += {this, &SeasonResultWindowPresenter::Show};
}

void SeasonResultWindowPresenter::OnDestroy() {
    if (_model) {
        _model->OnNewSeasonBegins() -= {this, &SeasonResultWindowPresenter::Show};
    }
}

void SeasonResultWindowPresenter::Show(const SeasonResultData& data) {
    _skipped = false;
    _view->TryShow();
    _view->PlayAnimation(data);
}

void SeasonResultWindowPresenter::SkipHandler() {
    if (_skipped) {
        return;
    }
    _skipped = true;
    _view->SkipAnimation();
}

} // namespace VT::MainMenu
