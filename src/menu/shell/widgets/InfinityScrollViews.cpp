/*
 * Fills recycled rows from a list's record array and answers questions about the rows now live.
 * Binding runs from the list to the row's Reload, which keeps a copy of the record and passes
 * another to the card's data holder, whose event redraws the pieces. The id queries go the other
 * way: they walk the live rows and use each row's index to look into the array again.
 */
#include "menu/shell/widgets/InfinityScrollViews.h"

#include "backend/client/ServiceManager.h"
#include "menu/services/ClanService.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/PlayerService.h"

#include <algorithm>
#include <utility>

namespace VT {

// Written by hand so that a copy starts with RealPlace at 0, while assignment and moves carry it
// over. A field added to the struct must be added here too, or copies lose it.
InfinityShortProfileData::InfinityShortProfileData(const InfinityShortProfileData& other)
    : Profile(other.Profile), FacebookData(other.FacebookData), PlayerStatus(other.PlayerStatus),
      IsFriendGiftSent(other.IsFriendGiftSent), Index(other.Index), IsInvited(other.IsInvited),
      ActivityView(other.ActivityView), IsLoadingItem(other.IsLoadingItem), Interactable(other.Interactable),
      IsDuplicate(other.IsDuplicate) {}

// The record comes by value, so the index can be written into it and the holder may pass in its
// own stored record.
void InfinityShortProfileDataView::DataChanged(int index, InfinityShortProfileData data) {
    data.Index = index;
    _data = std::move(data);
    OnDataChanged.Invoke(_data);
}

void InfinityItemToShortProfileData::Reload(List& list, int index, const InfinityShortProfileData* data) {
    InfinityItem::Reload(list, index, data);
    if (data) {
        _record = *data;
        if (InfinityShortProfileDataView* holder = _shortProfileDataView.Get()) {
            holder->DataChanged(index, *data);
        }
    } else {
        _record.reset();
    }
}

std::string InfinityItemToShortProfileData::UserId() const {
    return _record && _record->Profile ? _record->Profile->UserId : std::string();
}

void InfinityShortProfileScrollView::SetupData(std::vector<InfinityShortProfileData> data) {
    Setup(std::move(data));
    // For an empty array Setup has already set the row count to 0, so there is nothing to show
    // again.
    if (!_data.empty()) {
        RefreshRows();
    }
}

const std::vector<std::string>& InfinityShortProfileScrollView::GetVisiblePlayerIds() {
    _visiblePlayerIds.clear();
    // The limit counts pool slots, not data indices. A row without the typed component falls back
    // on the pool's index.
    ForLiveRows(_data.size(), [this](Engine::GameObject&, int index, InfinityItemToShortProfileData* item) {
        const int stored = item ? item->Index() : index;
        if (stored >= 0 && static_cast<std::size_t>(stored) < _data.size()) {
            const auto& profile = _data[static_cast<std::size_t>(stored)].Profile;
            // A missing profile still adds an empty id, so the result keeps one entry for each row
            // that passed the range check.
            _visiblePlayerIds.push_back(profile ? profile->UserId : std::string());
        }
    });
    return _visiblePlayerIds;
}

void InfinityShortProfileScrollView::Reload(const std::string& userId, const InfinityShortProfileData&) {
    Engine::GameObject* found = nullptr;
    int foundIndex = -1;
    ForLiveRows(_data.size(), [&](Engine::GameObject& row, int, InfinityItemToShortProfileData* item) {
        // A row past the data also reports an empty user id; requiring a record keeps it from
        // matching an empty search. The first match wins.
        if (!found && item && item->Record() && item->UserId() == userId) {
            found = &row;
            foundIndex = item->Index();
        }
    });
    if (found) {
        Rebind(*found, foundIndex);
    }
}

void InfinityShortProfileScrollView::SetStatuses(
    const std::map<std::string, DataContainers::PlayerStatus>& playersStatuses) {
    ForLiveRows(rows().size(), [&](Engine::GameObject&, int, InfinityItemToShortProfileData* item) {
        if (!item) {
            return;
        }
        const std::string userId = item->UserId();
        if (const auto known = playersStatuses.find(userId); known != playersStatuses.end()) {
            item->SetStatus(known->second);
            return;
        }
        auto service = ServiceManager::GetService<PlayerService>();
        if (!service) {
            return;
        }
        Engine::Ref<InfinityItemToShortProfileData> row(item);
        // The answer may come after the list or the row is gone, so the callback holds its own
        // share of the alive flag and a Ref to the row rather than this.
        service->GetPlayerStatuses(
            {userId}, [alive = _alive, row, userId](bool success, const IPlayerService::StatusMap& statuses) {
                const auto status = statuses.find(userId);
                // A row rebound to another player meanwhile keeps that player's status.
                if (!*alive || !success || status == statuses.end() || !row || row->UserId() != userId) {
                    return;
                }
                row->SetStatus(status->second);
            });
    });
}

const std::vector<std::string>& InfinityClanInfoScrollView::GetVisibleCellPlayerIds() {
    _visiblePlayerIds.clear();
    ForLiveRows(rows().size(), [this](Engine::GameObject&, int index, InfinityClanInfoItem* item) {
        const int stored = item ? item->Index() : index;
        if (stored >= 0 && static_cast<std::size_t>(stored) < _data.size()) {
            const auto& clan = _data[static_cast<std::size_t>(stored)];
            // As with profiles, a null clan adds an empty id instead of being skipped.
            _visiblePlayerIds.push_back(clan ? clan->GUID : std::string());
        }
    });
    return _visiblePlayerIds;
}

} // namespace VT
