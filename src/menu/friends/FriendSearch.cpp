/*
 * Runs a paged player search from the typed criteria to the rows on screen. A click on search
 * builds a session, and LoadPage then chains three requests: the players, the invites already sent
 * and the top ranks, after which Finish appends the rows and refreshes the list. A shared flag
 * ties the steps together: it is true while its load is current, and an answer that finds it false
 * is dropped. Rows are recycled, so what must outlive scrolling is kept in the row data and not in
 * the row presenter.
 */
#include "menu/friends/FriendSearch.h"

#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/IWindowAnimator.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Friend {

// ---- FriendSearchWindowModel ----

void FriendSearchWindowModel::SearchPlayers(const std::string& name, bool byId, std::array<std::int32_t, 2> rating,
                                            std::int32_t page, PlayersFound found, std::function<void()> done) {
    // Without settings the page size sent is 0.
    const std::int32_t count = _settings ? _settings->SearchingCount : 0;
    _profiles->ProfileSearch(
        name, byId, std::make_pair(rating[0], rating[1]), count, page, true, _player->UserId(),
        [found = std::move(found), done = std::move(done)](bool success, const IProfileService::ShortProfileList& list) {
            // The list itself may be null, so success alone is not enough. On failure found is
            // skipped but done still runs, which lets the caller's chain go on with no players.
            if (success && list) {
                found(*list);
            }
            done();
        });
}

void FriendSearchWindowModel::GetSentInvites(InvitesFound found, std::function<void()> done) {
    _friendService->GetInvites([found = std::move(found), done = std::move(done)](
                                   bool success, const IFriendService::InviteCollection& invites) {
        // A failed request also ends in done, so the caller sees no sent invites and does not wait
        // forever.
        if (success && invites) {
            found(invites->UserSentInvites());
        }
        done();
    });
}

void FriendSearchWindowModel::RemoveCurrentPlayer(ShortProfiles& players) const {
    const std::string& own = _player->UserId();
    // Null entries go too; InvitesFound relies on this when it reads UserId from each player
    // without a check.
    std::erase_if(players, [&](const ShortProfile& player) {
        return !player || StringExtensions::strcmpic(player->UserId, own);
    });
}

bool FriendSearchWindowModel::InTutorial(const ShortProfileModel& player) {
    // A negative version counts as past the tutorial, whatever the state says. Otherwise the limit
    // depends on the version: state 5 is in the tutorial for version 0 (5 < 10) but not for
    // version 1 (5 >= 2), where only states below 2 are.
    if (player.SerializationVersion < 0) {
        return false;
    }
    // Version 0 counted the tutorial's steps on a finer scale.
    return player.TutorialBigState < (player.SerializationVersion == 0 ? 10 : 2);
}

void FriendSearchWindowModel::RemoveTutorialPlayers(ShortProfiles& players) const {
    // The null check comes first because InTutorial takes a reference.
    std::erase_if(players, [](const ShortProfile& player) { return !player || InTutorial(*player); });
}

// ---- FriendSearchItemPresenter ----

IProfileItemFriendInvitePresenter* FriendSearchItemPresenter::Invite() {
    // Looked up on first use and then cached, so the handler is subscribed once however often the
    // row is reused. If the card has no such item yet, the next call tries again.
    if (!_invite) {
        _invite = _profile->GetItemHandler<IProfileItemFriendInvitePresenter>();
        if (_invite) {
            _invite->OnIsInvitedChanged() += {this, &FriendSearchItemPresenter::InvitedChanged};
        }
    }
    return _invite;
}

void FriendSearchItemPresenter::OnDestroy() {
    if (_invite) {
        _invite->OnIsInvitedChanged() -= {this, &FriendSearchItemPresenter::InvitedChanged};
    }
}

// Writes through to the shared row data, which is the same object the session's list holds. Before
// the first SetData there is no row to mark.
void FriendSearchItemPresenter::InvitedChanged(bool invited) {
    // The mark lives in the row's data, so the row recycled for it later shows it again.
    if (_data) {
        _data->IsInvited(invited);
    }
}

void FriendSearchItemPresenter::SetData(const FriendSearchItem& data) {
    // Stored before the card is filled, so an invite change raised from here on is written to the
    // new row and not to the one shown before.
    _data = data;
    if (!_data || !_data->Profile()) {
        return;
    }
    _profile->SetData(*_data->Profile());
    if (IProfileItemFriendInvitePresenter* invite = Invite()) {
        // Set after the card's data, so the mark kept in the row is the last value written.
        invite->SetInvited(_data->IsInvited());
    }
    _league->SetTopRank(_data->TopRank());
}

void FriendSearchItemPresenter::SetMode(FriendSearchItemMode mode) {
    if (mode == FriendSearchItemMode::LoadingItem) {
        _view->SetLoadingView();
        _view->PlayLoadingAnimation();
    } else {
        _view->StopLoadingAnimation();
        _view->SetProfileView();
    }
}

// ---- FriendSearchScrollPresenter ----

void FriendSearchScrollPresenter::Construct(IFriendSearchScrollView& view) {
    _view = &view;
    // Both handlers are removed again in OnDestroy, which needs the same view pointer.
    _view->OnItemReloaded() += {this, &FriendSearchScrollPresenter::ItemReloaded};
    _view->OnDragEnd() += {this, &FriendSearchScrollPresenter::DragEnded};
}

void FriendSearchScrollPresenter::OnDestroy() {
    if (_view) {
        _view->OnItemReloaded() -= {this, &FriendSearchScrollPresenter::ItemReloaded};
        _view->OnDragEnd() -= {this, &FriendSearchScrollPresenter::DragEnded};
    }
}

void FriendSearchScrollPresenter::SetData(std::shared_ptr<FriendSearchItems> data) {
    // Replaced before the view is touched, because ItemReloaded reads rows from this list when the
    // view asks for them.
    _data = std::move(data);
    if (_data && !_data->empty()) {
        _view->HideEmptyItem();
        // The row count is set before the reload, so that the reload works with the new size.
        _view->Setup(static_cast<int>(_data->size()));
        _view->Reload();
    } else {
        _view->ShowEmptyItem();
        _view->Setup(0);
    }
}

void FriendSearchScrollPresenter::ItemReloaded(IFriendSearchItemPresenter& row, int index) {
    // Guards against an index that no longer fits the current list, for example a row asked for
    // after the list was replaced by a shorter one.
    if (!_data || index < 0 || static_cast<std::size_t>(index) >= _data->size()) {
        return;
    }
    const FriendSearchItem& item = (*_data)[static_cast<std::size_t>(index)];
    if (item->IsLoadingItem()) {
        // A loading row has no profile, so SetData is not called and the presenter keeps its
        // previous data behind the spinner.
        row.SetMode(FriendSearchItemMode::LoadingItem);
    } else {
        row.SetData(item);
        row.SetMode(FriendSearchItemMode::ProfileItem);
    }
}

void FriendSearchScrollPresenter::DragEnded(float verticalPosition) {
    // A normalised position of 0 is the end of the list, so only a drag released beyond it asks
    // for more: -0.05 raises the event, 0 and 0.3 do not.
    if (verticalPosition < 0.0F) {
        _onScrolledToEnd.Invoke();
    }
}

// ---- the views ----

void FriendSearchWindowView::SetRatingText(std::int32_t rating) {
    if (Engine::Text* text = _ratingText.Get()) {
        // If the format cannot be applied the bare number is shown. With the default format a
        // rating of 1200 becomes "<sprite=0> 1200".
        text->setText(TryFormatValues(_ratingFormat, rating).value_or(std::to_string(rating)));
    }
}

void FriendSearchWindowView::PlayLoadingAnimation() {
    if (Engine::CanvasGroup* list = _resultList.Get()) {
        // The list is made transparent, not deactivated, so its rows can still be set up while the
        // spinner runs.
        list->setAlpha(0.0F);
    }
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        // The object is activated before its animation starts; StopLoadingAnimation does the two
        // in the opposite order.
        spinner->gameObject().SetActive(true);
        spinner->StartAnimation();
    }
}

void FriendSearchWindowView::StopLoadingAnimation() {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->StopAnimation();
        spinner->gameObject().SetActive(false);
    }
    if (Engine::CanvasGroup* list = _resultList.Get()) {
        list->setAlpha(1.0F);
    }
}

void FriendSearchWindowView::SetResultCount(std::int32_t count) {
    if (Engine::Text* text = _resultCountText.Get()) {
        // A count of 12 gives the localised label followed by "(12)"; a failed format leaves the
        // text empty.
        text->setText(TryFormatValues("{0} ({1})", Localization::GetText(ResultKey), count).value_or(""));
    }
}

void FriendSearchScrollView::ShowEmpty(bool shown) {
    if (Engine::GameObject* empty = _emptyItem.Get()) {
        empty->SetActive(shown);
    }
}

void FriendSearchItemView::ShowGroups(bool profile) {
    if (Engine::CanvasGroup* group = _profileGroup.Get()) {
        // The two groups always get opposite alphas, so the card and the spinner are never both
        // visible.
        group->setAlpha(profile ? 1.0F : 0.0F);
    }
    if (Engine::CanvasGroup* group = _loadingGroup.Get()) {
        group->setAlpha(profile ? 0.0F : 1.0F);
    }
}

void FriendSearchItemView::Spin(bool on) {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->Play(on);
    }
}

// ---- FriendSearchWindowPresenter ----

void FriendSearchWindowPresenter::Construct(IFriendSearchWindowModel& model, IFriendSearchWindowView& view,
                                            IFriendSearchScrollPresenter& scroll, ITopSystemAccess& topSystem) {
    _model = &model;
    _view = &view;
    _scroll = &scroll;
    _topSystem = &topSystem;
    _view->OnCloseButtonClicked() += {this, &FriendSearchWindowPresenter::Hide};
    _view->OnTextInput() += {this, &FriendSearchWindowPresenter::TextInput};
    _view->OnRatingLeftButtonClicked() += {this, &FriendSearchWindowPresenter::LeftClicked};
    _view->OnRatingRightButtonClicked() += {this, &FriendSearchWindowPresenter::RightClicked};
    _view->OnSearchButtonClicked() += {this, &FriendSearchWindowPresenter::SearchClicked};
    _scroll->OnScrolledToEnd() += {this, &FriendSearchWindowPresenter::ScrolledToEnd};
}

void FriendSearchWindowPresenter::OnDestroy() {
    // Answers still under way hold their own copy of this flag and test it before touching the
    // presenter, so clearing it keeps them from using a destroyed object.
    if (_running) {
        *_running = false;
    }
    // The view and the scroll presenter are set together in Construct, so one check covers both.
    if (!_view) {
        return;
    }
    _view->OnCloseButtonClicked() -= {this, &FriendSearchWindowPresenter::Hide};
    _view->OnTextInput() -= {this, &FriendSearchWindowPresenter::TextInput};
    _view->OnRatingLeftButtonClicked() -= {this, &FriendSearchWindowPresenter::LeftClicked};
    _view->OnRatingRightButtonClicked() -= {this, &FriendSearchWindowPresenter::RightClicked};
    _view->OnSearchButtonClicked() -= {this, &FriendSearchWindowPresenter::SearchClicked};
    _scroll->OnScrolledToEnd() -= {this, &FriendSearchWindowPresenter::ScrolledToEnd};
}

void FriendSearchWindowPresenter::Start() {
    // The scroll view prepares its rows before a search can hand it data.
    _scroll->Init();
    RatingCriteria(_model->GetDefaultRating());
}

void FriendSearchWindowPresenter::Hide() {
    // Only the typed name is forgotten; the rating, the session and a running load stay as they
    // are.
    _nameCriteria.clear();
    _view->Hide();
}

void FriendSearchWindowPresenter::RatingCriteria(std::int32_t value) {
    // An overshoot is not carried over. With a range of 0 to 3000 and a step of 500, going left
    // from 0 gives -500 and becomes 3000, while going right from 2800 gives 3300 and becomes 0.
    if (value < _model->GetMinRating()) {
        value = _model->GetMaxRating();
    } else if (value > _model->GetMaxRating()) {
        value = _model->GetMinRating();
    }
    _ratingCriteria = value;
    _view->SetRatingText(_ratingCriteria);
}

void FriendSearchWindowPresenter::TextInput(const std::string& text) {
    _nameCriteria = text;
    // SearchClicked reads this to decide whether the picked rating still counts.
    _nameChangedLast = true;
}

void FriendSearchWindowPresenter::LeftClicked() {
    RatingCriteria(_ratingCriteria - _model->GetRatingDelta());
    _nameChangedLast = false;
}

void FriendSearchWindowPresenter::RightClicked() {
    RatingCriteria(_ratingCriteria + _model->GetRatingDelta());
    _nameChangedLast = false;
}

void FriendSearchWindowPresenter::Cancel() {
    if (!_running) {
        return;
    }
    *_running = false;
    // Drops this presenter's reference only; the pending callbacks still hold the flag, now false,
    // and stop on it.
    _running.reset();
    _view->StopLoadingAnimation();
    _currentSession.reset();
}

void FriendSearchWindowPresenter::SearchClicked() {
    // Must come before the new session is made, because cancelling a running load also clears
    // _currentSession.
    Cancel();
    if (_nameChangedLast) {
        // A name typed after the last arrow click searches from the default rating. If an arrow
        // was clicked last, the name and the picked rating are both used.
        RatingCriteria(_model->GetDefaultRating());
    }
    FriendSearchSession session;
    // "#AbC12" searches by id for "abc12", while "Bob" searches by name for "bob". The empty check
    // protects front().
    session.SearchById = !_nameCriteria.empty() && _nameCriteria.front() == '#';
    session.Name = ToLowerText(session.SearchById ? _nameCriteria.substr(1) : _nameCriteria);
    session.Rating = {_ratingCriteria, _model->GetMaxRating()};
    _currentSession = std::move(session);
    LoadPage();
}

void FriendSearchWindowPresenter::ScrolledToEnd() {
    // One page at a time: a drag during a load is ignored, so the page number grows only when a
    // request for it follows.
    if (_running || !_currentSession) {
        return;
    }
    ++_currentSession->Page;
    LoadPage();
}

void FriendSearchWindowPresenter::LoadPage() {
    auto load = std::make_shared<bool>(true);
    // Set before the request goes out, so that an answer arriving at once already finds the load
    // running. The caller must have set _currentSession.
    _running = load;
    FriendSearchSession& session = *_currentSession;
    if (session.Page == 1) {
        _view->PlayLoadingAnimation();
    } else {
        // Further pages keep the loaded rows visible and add one spinner row at the end, which
        // Finish removes.
        session.Result->push_back(std::make_shared<FriendSearchItemData>(nullptr, true, false, -1));
        _scroll->SetData(session.Result);
    }
    // Filled by the found callback and read by the done callback. If the search fails it stays
    // empty and the load still runs through to Finish.
    auto players = std::make_shared<ShortProfiles>();
    _model->SearchPlayers(
        session.Name, session.SearchById, session.Rating, session.Page,
        [players](const ShortProfiles& found) { *players = found; },
        [this, load, players] {
            if (*load) {
                PlayersFound(load, std::move(*players));
            }
        });
}

void FriendSearchWindowPresenter::PlayersFound(const std::shared_ptr<bool>& load, ShortProfiles players) {
    _model->RemoveCurrentPlayer(players);
    _model->RemoveTutorialPlayers(players);
    // Shared so that the filtered players live until the invites answer, which may come after this
    // method has returned.
    auto kept = std::make_shared<ShortProfiles>(std::move(players));
    auto invited = std::make_shared<std::vector<std::string>>();
    _model->GetSentInvites([invited](const std::vector<std::string>& ids) { *invited = ids; },
                           [this, load, kept, invited] {
                               if (*load) {
                                   InvitesFound(load, *kept, *invited);
                               }
                           });
}

void FriendSearchWindowPresenter::InvitesFound(const std::shared_ptr<bool>& load, const ShortProfiles& players,
                                               const std::vector<std::string>& invited) {
    // The players and ids are captured by value, because the references passed in need not outlive
    // this call.
    _topSystem->GetTopRanks(players, [this, load, players, invited](const RankMap& ranks) {
        if (!*load) {
            return;
        }
        FriendSearchItems rows;
        rows.reserve(players.size());
        for (const ShortProfile& player : players) {
            const bool isInvited = std::any_of(invited.begin(), invited.end(), [&](const std::string& id) {
                return StringExtensions::strcmpic(id, player->UserId);
            });
            const auto rank = ranks.find(player->UserId);
            // A player missing from the rank map gets -1.
            rows.push_back(std::make_shared<FriendSearchItemData>(player, false, isInvited,
                                                                  rank != ranks.end() ? rank->second : -1));
        }
        Finish(load, std::move(rows));
    });
}

void FriendSearchWindowPresenter::Finish(const std::shared_ptr<bool>& load, FriendSearchItems rows) {
    FriendSearchSession& session = *_currentSession;
    FriendSearchItems& result = *session.Result;
    // Takes out the spinner row before appending, so the new players follow directly on the
    // earlier ones and the count below includes players only.
    std::erase_if(result, [](const FriendSearchItem& row) { return row->IsLoadingItem(); });
    result.insert(result.end(), rows.begin(), rows.end());
    _scroll->SetData(session.Result);
    // The total over the pages loaded so far: 20 rows and then 15 more show 35.
    _view->SetResultCount(static_cast<std::int32_t>(result.size()));
    // The spinner over the whole list was started for page 1 only.
    if (session.Page == 1) {
        _view->StopLoadingAnimation();
    }
    *load = false;
    // Opens the way for the next page; until then ScrolledToEnd does nothing.
    _running.reset();
}

} // namespace VT::MainMenu::Friend
