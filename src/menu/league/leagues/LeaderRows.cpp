/*
 * Fills and recycles leaderboard rows, and answers which players are on screen. The scroll view
 * hands a row its data through LeaderItem::Reload, which binds the player first and then the
 * place, because the place's background depends on whether the row is the current player's. A row
 * keeps its own copy of the data, which the button handlers, the self callbacks and the list's
 * searches read later. Since rows are reused, binding has to undo whatever the previous player
 * left behind.
 */
#include "menu/league/leagues/LeaderRows.h"

#include "core/util/TextFormat.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <cstdlib>

namespace VT::MainMenu {

namespace {
// If the format can't be filled, the raw format is shown in place of the score.
std::string WithScore(const std::string& format, std::int64_t score) {
    return TryFormatValues(format, std::to_string(score)).value_or(format);
}
// Gives null while no avatar list is available, and the image is then set to no sprite.
std::shared_ptr<Engine::Sprite> AvatarPicture(std::int32_t avatarId) {
    const auto avatars = RecordsRegistryData::AvatarList();
    return avatars ? avatars->GetAvatar(avatarId) : nullptr;
}
} // namespace

// The returned reference points at the member that the next call clears, so a caller that needs
// the ids for longer must copy them.
const std::vector<std::string>& InfinityLeadersScrollView::GetVisiblePlayerIds() {
    _visiblePlayerIds.clear();
    ForLiveRows(_data.size(), [this](Engine::GameObject&, int index, InfinityLeaderItem* item) {
        // The index stored in the item is preferred to the row's position; the latter serves only
        // for a row without an item.
        const int stored = item ? item->Index() : index;
        // A stored index may be negative or lie past the end of the present data, so it is checked
        // before use.
        if (stored >= 0 && static_cast<std::size_t>(stored) < _data.size()) {
            _visiblePlayerIds.push_back(_data[static_cast<std::size_t>(stored)].UserId);
        }
    });
    return _visiblePlayerIds;
}

// Does nothing if no live row shows this player; the row will take its data when it is next bound.
void InfinityLeadersScrollView::Reload(const std::string& userId) {
    Engine::GameObject* found = nullptr;
    int foundIndex = -1;
    ForLiveRows(_data.size(), [&](Engine::GameObject& row, int, InfinityLeaderItem* item) {
        auto* leader = dynamic_cast<LeaderItem*>(item);
        // The first match wins. The comparison uses the data the row was bound with, not the
        // list's present entry at that index.
        if (!found && leader && leader->LeaderData() && leader->LeaderData()->UserId == userId) {
            found = &row;
            foundIndex = leader->Index();
        }
    });
    // Rebinding waits until the walk over the live rows has ended, so rows don't change while they
    // are being visited.
    if (found) {
        Rebind(*found, foundIndex);
    }
}

// A positive delta means the player moved up. A delta of -3 shows the down marker with "3", since
// the marker already carries the sign; 0 shows the neutral marker and leaves both texts untouched.
void PlaceProgressView::SetPlaceProgress(std::int32_t delta) {
    if (_neutral) {
        _neutral->SetActive(delta == 0);
    }
    if (_up) {
        _up->SetActive(delta > 0);
    }
    if (_down) {
        _down->SetActive(delta < 0);
    }
    if (delta > 0 && _upText) {
        _upText->setText(std::to_string(delta));
    }
    if (delta < 0 && _downText) {
        _downText->setText(std::to_string(std::abs(delta)));
    }
}

// The listeners are members so that OnDestroy can pass the same delegates to RemoveListener.
void LeaderItem::Start() {
    if (_addBtn) {
        _addBtn->onClick().AddListener(_addListener);
    }
    if (_itemBtn) {
        _itemBtn->onClick().AddListener(_itemListener);
    }
}

void LeaderItem::OnDestroy() {
    if (_addBtn) {
        _addBtn->onClick().RemoveListener(_addListener);
    }
    if (_itemBtn) {
        _itemBtn->onClick().RemoveListener(_itemListener);
    }
}

void LeaderItem::Reload(List& list, int index, const InfinityLeaderData* data) {
    InfinityLeaderItem::Reload(list, index, data);
    // Null data runs only the base class's part, and the row keeps its earlier contents.
    if (data) {
        // This must precede SetPlace, which reads _leaderData to choose the background; the other
        // way round, a recycled row would be coloured for its previous player.
        SetData(*data);
        SetPlace(index);
    }
}

// False while there is no current profile, so no row is then treated as the player's own.
bool LeaderItem::IsCurrentPlayer(const InfinityLeaderData& data) const {
    const std::shared_ptr<ProfileModel> me = Profile::Current();
    return me && data.UserId == me->UserId;
}

void LeaderItem::SetTextOf(Engine::Text* text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}

void LeaderItem::SetData(const InfinityLeaderData& data) {
    // A recycled row that showed the current player and now gets someone else reports the removal
    // through the old data's callback, so this must run before _leaderData is overwritten.
    // Rebinding the same player reports no removal, but the creation callback below runs again.
    if (_leaderData && IsCurrentPlayer(*_leaderData) && data.UserId != _leaderData->UserId &&
        _leaderData->OnSelfItemRemoved) {
        _leaderData->OnSelfItemRemoved(this);
    }
    _leaderData = data;
    const bool self = IsCurrentPlayer(data);
    if (self && data.OnSelfItemCreated) {
        data.OnSelfItemCreated(this);
    }
    std::int32_t league = 0;
    std::int32_t stage = 0;
    auto* progress = GetComponent<PlaceProgressView>();
    // A real profile takes precedence over a fake one. With neither, the row falls back to avatar
    // 0, an empty level and a league worked out from the score.
    if (data.Profile || data.FakeProfile) {
        const std::int32_t avatar = data.Profile ? data.Profile->AvatarId : data.FakeProfile->AvatarId().Value();
        const std::int32_t level = data.Profile ? data.Profile->Level : data.FakeProfile->Level().Value();
        if (data.Profile) {
            league = data.Profile->LeagueNumber;
            stage = data.Profile->LeagueStageId;
        } else if (const auto& model = data.FakeProfile->League().Value()) {
            // A fake profile without a league skips this and keeps league 0 and stage 0.
            league = model->Number().Value();
            stage = model->StageId().Value();
        }
        SetInfoButtonActive(true);
        if (_avatarImage) {
            _avatarImage->setSprite(AvatarPicture(avatar));
        }
        // Levels are stored from zero and shown from one, so a stored 0 reads "1".
        SetTextOf(_levelText.Get(), std::to_string(level + 1));
        if (progress) {
            progress->SetPlaceProgress(data.Delta);
        }
    } else {
        SetInfoButtonActive(false);
        if (_avatarImage) {
            _avatarImage->setSprite(AvatarPicture(0));
        }
        SetTextOf(_levelText.Get(), "");
        if (progress) {
            progress->SetPlaceProgress(0);
        }
        if (const auto road = MetaRegistryData::TrophyRoadServerData()) {
            league = road->GetLeagueID(data.Scores);
            stage = road->GetStageID(data.Scores);
        }
    }
    // The nickname escaped, or the removed-profile text.
    SetTextOf(_nameText.Get(), LeadersPanelView::RowName(data));
    if (UILeagueIcon* icon = _league.Get()) {
        icon->Init(league, stage);
        icon->SetRank(data.TopRank);
    }
    SetTextOf(_ratingText.Get(), WithScore(_ratingTextFormat, data.Scores));
    // The row may have been hidden by NotRanked earlier, and SetPlace only changes the text
    // without showing it again.
    if (_placeText) {
        _placeText->gameObject().SetActive(true);
    }
    // Clears the self colour a recycled row may still carry.
    if (_nameText) {
        _nameText->setColor(_defaultItemColor);
    }
    // Comes last because it overrides the info button and name colour set above.
    if (self) {
        Self();
    }
}

// Leaves _leaderData alone, so SetPlace and the button handlers keep going by the data the row had
// before; on a row that had none, presses do nothing.
void LeaderItem::SetData(const ProfileModel& profile) {
    const ShortProfileModel summary = ShortProfileModel::FromProfileModel(profile);
    if (_avatarImage) {
        _avatarImage->setSprite(AvatarPicture(summary.AvatarId));
    }
    SetTextOf(_nameText.Get(), Engine::TextMarkup::Escape(summary.Nickname));
    SetTextOf(_levelText.Get(), std::to_string(summary.Level + 1));
    SetTextOf(_ratingText.Get(), WithScore(_ratingTextFormat, summary.RealRating));
    if (UILeagueIcon* icon = _league.Get()) {
        icon->Init(summary.LeagueNumber, summary.LeagueStageId);
    }
}

// The cast relies on First, Second and Third being numbered 1 to 3: place 0 gives First, 2 gives
// Third, while 3 or -1 gives Default.
LeaderItem::LeaderViewType LeaderItem::ViewTypeOfPlace(std::int32_t place) {
    return place >= 0 && place <= 2 ? static_cast<LeaderViewType>(place + 1) : LeaderViewType::Default;
}

// Any place outside 0 to 2, negative ones included, gets _place_4.
void LeaderItem::SetPlacePicture(std::int32_t place) {
    if (_placeImage) {
        _placeImage->setSprite(place == 0 ? _place_1 : place == 1 ? _place_2 : place == 2 ? _place_3 : _place_4);
    }
}

void LeaderItem::SetBackground(LeaderViewType type) {
    if (!_backgroundImage) {
        return;
    }
    switch (type) {
    case LeaderViewType::CurrentPlayer:
        _backgroundImage->setSprite(_selfBG);
        break;
    case LeaderViewType::First:
        _backgroundImage->setSprite(_firstBG);
        break;
    case LeaderViewType::Second:
        _backgroundImage->setSprite(_secondBG);
        break;
    case LeaderViewType::Third:
        _backgroundImage->setSprite(_thirdBG);
        break;
    default:
        _backgroundImage->setSprite(_defaultBG);
        break;
    }
}

// Places count from zero, so 0 is shown as "1". The player's own row keeps the self background
// even on the podium, but still gets the frame in first place.
void LeaderItem::SetPlace(std::int32_t place) {
    SetPlacePicture(place);
    SetTextOf(_placeText.Get(), std::to_string(place + 1));
    SetBackground(_leaderData && IsCurrentPlayer(*_leaderData) ? LeaderViewType::CurrentPlayer
                                                               : ViewTypeOfPlace(place));
    if (_leaderFrame) {
        _leaderFrame->SetActive(place == 0);
    }
}

// Unlike SetPlace, this leaves background and frame alone and reverses what NotRanked did to the
// two texts.
void LeaderItem::SetRank(std::int32_t rank) {
    SetPlacePicture(rank);
    SetTextOf(_placeText.Get(), std::to_string(rank + 1));
    if (_placeText) {
        _placeText->gameObject().SetActive(true);
    }
    if (_notRankedText) {
        _notRankedText->gameObject().SetActive(false);
    }
}

void LeaderItem::NotRanked() {
    if (_placeText) {
        _placeText->gameObject().SetActive(false);
    }
    if (_notRankedText) {
        _notRankedText->gameObject().SetActive(true);
    }
}

void LeaderItem::Self() {
    SetAddFriendBtnActive(false);
    SetInfoButtonActive(false);
    if (_nameText) {
        _nameText->setColor(_selfItemColor);
    }
    SetBackground(LeaderViewType::CurrentPlayer);
}

void LeaderItem::AddFriend() {
    if (!_leaderData) {
        return;
    }
    // The button is disabled before the callback runs, so a second press can't send another
    // invitation meanwhile.
    SetAddFriendBtnInteractable(false);
    _leaderData->Status = LeaderItemStatus::Invited;
    if (_leaderData->OnAddFriendPressed) {
        _leaderData->OnAddFriendPressed(_leaderData->Profile);
    }
}

void LeaderItem::ItemPressed() {
    if (!_leaderData) {
        return;
    }
    // A fake profile is opened from the object itself. If its callback is unset the press is
    // ignored; it doesn't fall through to the lookup by user id.
    if (_leaderData->IsFakeProfile && _leaderData->FakeProfile) {
        if (_leaderData->OnFakeItemPressed) {
            _leaderData->OnFakeItemPressed(_leaderData->FakeProfile);
        }
    } else if (_leaderData->OnItemPressed) {
        _leaderData->OnItemPressed(_leaderData->UserId);
    }
}

void LeaderItem::SetInfoButtonActive(bool active) {
    if (_itemBtn) {
        _itemBtn->gameObject().SetActive(active);
    }
}

void LeaderItem::SetAddFriendBtnActive(bool active) {
    if (_addBtn) {
        _addBtn->gameObject().SetActive(active);
    }
}

void LeaderItem::SetAddFriendBtnInteractable(bool interactable) {
    if (_addBtn) {
        _addBtn->setInteractable(interactable);
    }
}

} // namespace VT::MainMenu
