/*
 * Connects the player's league data to the menu panel through a model, a view and a presenter. The
 * model relays changes of the real rating. The presenter answers the first start and later changes
 * by asking the top system for the player's rank, and once the rank arrives it pushes emblem, bar,
 * name and rank into the view. The view resolves the league's name through the registry and
 * translates it again when the language changes. Construct has to run before the presenter starts,
 * because Start reads the rating through the stored model pointer.
 */
#include "menu/league/leagues/LeaguePanel.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/math/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace VT::MainMenu {

void LeaguePanelModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
    _adapter = &playerClientDataAdapter;
    // The profile's observables may go before this component (a soft reset drops the facade and its
    // stand-in model): the handler checks that the panel is still there and is never removed.
    _adapter->RealRating().OnChanged() += [this, alive = _alive](std::int64_t oldValue, std::int64_t newValue) {
        if (*alive) {
            RatingChanged(oldValue, newValue);
        }
    };
}

// Lowers the flag that the rating lambda holds by shared pointer. The flag lives on the heap apart
// from the component, so the lambda can still read it after the component's memory is gone.
void LeaguePanelModel::OnDestroy() {
    *_alive = false;
}

// Drops the old value, since the panel's own event carries just the new rating.
void LeaguePanelModel::RatingChanged(std::int64_t, std::int64_t newValue) {
    _onRatingChanged.Invoke(newValue);
}

std::int64_t LeaguePanelModel::GetRating() {
    return _adapter->RealRating().Value();
}

RatingRange LeaguePanelModel::GetLeagueRange() {
    return _adapter->GetLeagueRange();
}

std::int32_t LeaguePanelModel::GetLeagueNumber() {
    return _adapter->GetLeagueNumber();
}

std::int32_t LeaguePanelModel::GetLeagueStage() {
    return _adapter->GetLeagueStage();
}

// Maps the rating linearly from the stage's bounds onto the visible part of the bar. For the range
// 100 to 200 and a rating of 150 the result is 50 * 0.9027778 / 100 + 0.0972222, about 0.549. The
// result isn't clamped here, so a rating outside the range gives a value outside the two ends.
float LeaguePanelView::FillAmount(std::int64_t rating, RatingRange range) {
    const auto [minimum, maximum] = range;
    // Keeps the division below from dividing by zero.
    if (maximum == minimum) {
        return 0.0F;
    }
    return static_cast<float>(rating - minimum) * 0.9027778F / static_cast<float>(maximum - minimum) + 0.097222224F;
}

void LeaguePanelView::Awake() {
    Localization::OnLanguageChange() += {this, &LeaguePanelView::LanguageChanged};
}

// Removes the handler added in Awake; both sides must name the same object and method for the
// removal to find it.
void LeaguePanelView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &LeaguePanelView::LanguageChanged};
}

// Text and bar are handled apart, so a panel with just one of them bound still updates that one.
void LeaguePanelView::ShowRating(std::int64_t ratingCount, RatingRange ratingRange) {
    if (Engine::Text* text = _ratingText.Get()) {
        text->setText("<sprite=0> " + std::to_string(ratingCount));
    }
    if (Engine::Image* fill = _fillImage.Get()) {
        fill->setFillAmount(FillAmount(ratingCount, ratingRange));
    }
}

// Walks from registry to league to meta data, and a gap at any of the three ends in the same
// logged error with the old name left on screen.
void LeaguePanelView::SetLeagueName(std::int32_t leagueNumber) {
    auto registry = RegistryDataAdapter::Instance();
    auto league = registry ? registry->GetLeagueServerData(leagueNumber) : nullptr;
    auto meta = league ? registry->GetLeagueMetaDataById(league->GUID) : nullptr;
    if (!meta) {
        KLogger::LogErrorFormat("No league meta data for the league {0}", leagueNumber);
        return;
    }
    // Stored before the label is looked up, so LanguageChanged has a key even when no label was
    // bound at this moment.
    _leagueNameKey = StringExtensions::ToUpper(meta->NameId);
    Engine::Text* label = _leagueName.Get();
    if (!label) {
        return;
    }
    ShowLeagueTextColors(*label, meta->Color.get());
    label->setText(Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + _leagueNameKey));
}

// Translates the remembered key again without going back to the registry. An empty key means no
// league name was resolved yet, so there is nothing to redo.
void LeaguePanelView::LanguageChanged() {
    if (_leagueNameKey.empty()) {
        return;
    }
    if (Engine::Text* label = _leagueName.Get()) {
        label->setText(Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + _leagueNameKey));
    }
}

void LeaguePanelView::UpdateLeagueView(std::int32_t leagueNumber, std::int32_t leagueStage) {
    if (UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->Init(leagueNumber, leagueStage);
    }
}

void LeaguePanelView::SetTopRank(std::int32_t rank) {
    if (UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->SetRank(rank);
    }
}

// Stores the collaborators as plain pointers without owning them. They have to outlive this
// presenter, since OnDestroy still reaches into the view and the model to unsubscribe.
void LeaguePanelPresenter::Construct(ILeaguePanelView& view, ILeaguePanelModel& model,
                                     ITrophyRoadWindowPresenter& trophyRoadWindowPresenter,
                                     ITopSystemAccess& topSystemAccess) {
    _view = &view;
    _model = &model;
    _trophyRoadWindowPresenter = &trophyRoadWindowPresenter;
    _topSystemAccess = &topSystemAccess;
    _view->OnLeagueButtonClicked() += {this, &LeaguePanelPresenter::LeagueButtonClickedHandler};
    _model->OnRatingChanged() += {this, &LeaguePanelPresenter::RatingChangeHandler};
}

// The null checks cover a presenter destroyed before Construct ran. Lowering the flag makes a rank
// reply that is still on its way return without touching the view.
void LeaguePanelPresenter::OnDestroy() {
    *_alive = false;
    if (_view) {
        _view->OnLeagueButtonClicked() -= {this, &LeaguePanelPresenter::LeagueButtonClickedHandler};
    }
    if (_model) {
        _model->OnRatingChanged() -= {this, &LeaguePanelPresenter::RatingChangeHandler};
    }
}

// The view is filled inside the rank callback, so nothing changes on screen until the top system
// answers. The rating is the one passed in at the request, while league number, stage and range
// are read from the model when the answer comes.
void LeaguePanelPresenter::InitRating(std::int64_t rating) {
    _topSystemAccess->GetMyTopRank([this, alive = _alive, rating](std::int32_t place) {
        if (!*alive) {
            return;
        }
        _view->UpdateLeagueView(_model->GetLeagueNumber(), _model->GetLeagueStage());
        _view->ShowRating(rating, _model->GetLeagueRange());
        _view->SetLeagueName(_model->GetLeagueNumber());
        _view->SetTopRank(place);
    });
}

void LeaguePanelPresenter::LeagueButtonClickedHandler() {
    _trophyRoadWindowPresenter->Open();
}

} // namespace VT::MainMenu
