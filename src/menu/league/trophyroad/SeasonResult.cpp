#include "menu/league/trophyroad/SeasonResult.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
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
}

void SeasonResultWindowView::SkipAnimation() {
    if (Engine::GameObject* blocker = _animationSkipBlocker.Get()) {
        blocker->SetActive(false);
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
