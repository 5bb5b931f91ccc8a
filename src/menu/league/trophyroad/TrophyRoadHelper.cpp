/*
 * Builds the ordered list of road items from the registry's leagues, keeps the reward states in
 * step with the service and the profile, and finds where the player stands. StandardStep starts a
 * new list and MasterStep appends to it, so they run in that order. Both end in UpdateItemsData,
 * which numbers the items, sets their states and raises the change events. TrophyRoadServiceAccess
 * stands between the road and the live service, and TrophyRoadAcquireRating turns a changed season
 * value into an event. Callbacks that may outlive their object carry a copy of the shared _alive
 * flag.
 */
#include "menu/league/trophyroad/TrophyRoadHelper.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileSubModels.h"
#include "profile/operations/ServerClock.h"
#include "profile/services/TrophyRoadService.h"

#include <algorithm>

namespace VT::MainMenu {

using DataContainers::TrophyRoad::NewLeagueServerData;
using DataContainers::TrophyRoad::TrophyRoadItemData;

namespace {

// Looks the service up at every call instead of keeping a pointer, so a service that appears or
// goes later is noticed. Null means there is no manager or no service.
Services::TrophyRoadService* LiveService() {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    return ServiceManager::GetService<Services::TrophyRoadService>().Get();
}

bool SameReward(const ITrophyRoadRewardData& a, const TrophyRoadRewardData& b) {
    // Rewards are matched by all four values, since the same prize can occur twice on the road:
    // 100 of one currency at 500 and at 900 differ only in X.
    return a.GetX() == b.X && a.GetId() == b.Id && a.GetType() == b.Type && a.GetAmount() == b.Amount;
}

bool Contains(const std::vector<TrophyRoadRewardData>& list, const ITrophyRoadRewardData& reward) {
    return std::any_of(list.begin(), list.end(), [&](const auto& each) { return SameReward(reward, each); });
}

// The service takes the concrete type, while road items expose rewards through the interface.
TrophyRoadRewardData Copy(const ITrophyRoadRewardData& reward) {
    TrophyRoadRewardData copy;
    copy.X = reward.GetX();
    copy.Id = reward.GetId();
    copy.Type = reward.GetType();
    copy.Amount = reward.GetAmount();
    return copy;
}

} // namespace

TrophyRoadServiceAccess::TrophyRoadServiceAccess() {
    if (Services::TrophyRoadService* service = LiveService()) {
        // The flag is captured by value, so it stays valid after this object is gone. The lambda
        // touches this only once the flag has been read as true.
        service->SeasonEnded += [this, alive = _alive](const RescaleMessageModel& message) {
            if (*alive) {
                _seasonEnded.Invoke(message);
            }
        };
        service->SeasonStarted += [this, alive = _alive] {
            if (*alive) {
                _seasonStarted.Invoke();
            }
        };
    }
}

// The lambdas stay attached to the service. Clearing the flag turns them into calls that do
// nothing.
TrophyRoadServiceAccess::~TrophyRoadServiceAccess() {
    *_alive = false;
}

std::vector<TrophyRoadRewardData> TrophyRoadServiceAccess::GetAcquiredTrophies() {
    Services::TrophyRoadService* service = LiveService();
    // Without a service the list is empty, which UpdateItemsData treats as no reward acquired
    // rather than as an error.
    return service ? service->GetAcquiredTrophies() : std::vector<TrophyRoadRewardData>{};
}

std::vector<TrophyRoadRewardData> TrophyRoadServiceAccess::GetUnlockedTrophies() {
    Services::TrophyRoadService* service = LiveService();
    return service ? service->GetUnlockedTrophies() : std::vector<TrophyRoadRewardData>{};
}

void TrophyRoadServiceAccess::AcquireTrophy(const TrophyRoadRewardData& reward, std::int32_t rewardRating,
                                            std::function<void(bool)> success) {
    Services::TrophyRoadService* service = LiveService();
    if (!service) {
        KLogger::LogWarning("Trophy road claim without the trophy road service");
        // The caller still gets an answer, so whatever waits for the claim can go on. An empty
        // callback is allowed here.
        if (success) {
            success(false);
        }
        return;
    }
    service->AcquireTrophy(reward, rewardRating, std::move(success));
}

void TrophyRoadServiceAccess::GetEvent(const DateTime& date,
                                       std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback) {
    Services::TrophyRoadService* service = LiveService();
    if (!service) {
        if (callback) {
            // Reports failure with no event, which SetSeasonEndedTime ignores.
            callback(false, nullptr);
        }
        return;
    }
    service->GetEvent(date, std::move(callback));
}

void TrophyRoadServiceAccess::CheckRatingRescales() {
    if (Services::TrophyRoadService* service = LiveService()) {
        service->CheckRatingRescales();
    }
}

void TrophyRoadAcquireRating::Check() {
    if (!_adapter) {
        return;
    }
    const std::shared_ptr<SeasonModel>& season = _adapter->CurrentSeason().Value();
    // There may be no season yet; the stored rating is then left alone for a later check.
    if (!season) {
        return;
    }
    const std::int32_t value = season->LastAcquiredRewardRating;
    if (value == _rating) {
        return;
    }
    const std::int32_t old = _rating;
    // Stored before the event is raised, so a handler that calls Check again finds no difference
    // and raises nothing twice.
    _rating = value;
    // A stored -1 stands for no value yet, and the first reading only sets the baseline. Going
    // from -1 to 300 is silent, while 300 to 450 raises (300, 450).
    if (old != -1) {
        OnChanged.Invoke(old, value);
    }
}

void TrophyRoadHelper::Construct(IRegistryDataAdapter& registryData, ITrophyRoadService& trophyRoadService,
                                 IPlayerClientDataAdapter& profileData, TrophyRoadAcquireRating& acquireRating) {
    _registryData = &registryData;
    _trophyRoadService = &trophyRoadService;
    _profileData = &profileData;
    _acquireRating = &acquireRating;
    // Comes last because Init uses all four pointers.
    Init();
}

void TrophyRoadHelper::Init() {
    if (Profile* holder = Profile::Instance()) {
        _profile = holder->CurrentProfile();
    }
    _trophyRoadService->SeasonEnded() += {this, &TrophyRoadHelper::OnSeasonEnded};
    _trophyRoadService->SeasonStarted() += {this, &TrophyRoadHelper::OnSeasonStarted};
    // The profile's observables may go before this component (a soft reset drops the facade and its
    // stand-in model): their handlers check that the road is still there and are never removed.
    _profileData->RealRating().OnChanged() += [this, alive = _alive](std::int64_t, std::int64_t) {
        if (*alive) {
            UpdateItemsData();
        }
    };
    _profileData->TrophyRoadRating().OnChanged() += [this, alive = _alive](std::int32_t, std::int32_t) {
        if (*alive) {
            UpdateItemsData();
        }
    };
    _profileData->CurrentSeason().OnChanged() +=
        [this, alive = _alive](std::shared_ptr<SeasonModel>, std::shared_ptr<SeasonModel>) {
            if (*alive) {
                // League rewards are looked up by season, so a new season needs the whole list
                // built again, standard leagues first.
                StandardStep();
                MasterStep();
            }
        };
    _acquireRating->OnChanged += {this, &TrophyRoadHelper::OnAcquireRatingChanged};
    _subscribed = true;
    InitLeaguesData();
}

void TrophyRoadHelper::OnDestroy() {
    *_alive = false;
    // If Init never finished, the service pointer may still be null and no handlers need removing.
    if (!_subscribed) {
        return;
    }
    _trophyRoadService->SeasonEnded() -= {this, &TrophyRoadHelper::OnSeasonEnded};
    _trophyRoadService->SeasonStarted() -= {this, &TrophyRoadHelper::OnSeasonStarted};
    // The watcher may be destroyed before the road, so it is asked for through its reference.
    if (TrophyRoadAcquireRating* watcher = _acquireRating.Get()) {
        watcher->OnChanged -= {this, &TrophyRoadHelper::OnAcquireRatingChanged};
    }
}

void TrophyRoadHelper::InitLeaguesData() {
    _data.clear();
    StandardStep();
    MasterStep();
    StartSeasonEndedTime(0.0F);
}

void TrophyRoadHelper::StandardStep() {
    // Items already handed out stay alive through their shared pointers, but they are no longer
    // updated. Cells have to fetch the new ones after the change event.
    _data = TrophyItems{};
    auto road = _registryData->TrophyRoadServerData();
    if (road) {
        // The tutorial league goes in first because UpdateItemsData treats index 0 as the tutorial
        // item.
        if (road->TutorialLeague) {
            AddLeagueData(*road->TutorialLeague, StandardRange);
        }
        for (const auto& league : road->StandartLeagues) {
            if (league) {
                AddLeagueData(*league, StandardRange);
            }
        }
    }
    // Listeners are notified here before MasterStep has run, so a full rebuild raises the change
    // event twice, the second time with the complete list.
    UpdateItemsData();
}

void TrophyRoadHelper::MasterStep() {
    if (auto road = _registryData->TrophyRoadServerData()) {
        for (const auto& league : road->MasterLeagues) {
            if (league) {
                AddLeagueData(*league, MasterRange);
            }
        }
    }
    UpdateItemsData();
}

// Appends the league's own item, then its game modes, then its rewards. The list is not sorted
// afterwards, so the order of these steps and of the registry data is the order on the road.
void TrophyRoadHelper::AddLeagueData(const NewLeagueServerData& league, std::int32_t range) {
    const std::int32_t pos = league.GetPositionX();
    auto leagueItem = std::make_shared<TrophyRoadItemData>();
    // With range 100 a league at 1000 starts at 900, or at 950 for AdeptLeague. One at 30 starts
    // at 0, since a band never begins below zero.
    leagueItem->X1 = std::max(0, league.GUID == "AdeptLeague" ? pos - range / 2 : pos - range);
    if (league.IsLegendary()) {
        leagueItem->X2 = pos;
    } else if (league.UnlockGameMode) {
        // Leaves the upper half to the game mode. With range 100 a league at 1000 ends at 1049 and
        // the mode item covers 1050 to 1099, where a league without a mode would end too.
        leagueItem->X2 = pos + (range - 1) / 2;
    } else {
        leagueItem->X2 = pos + range - 1;
    }
    leagueItem->ItemPosition = pos;
    leagueItem->IsLeagueItem = true;
    leagueItem->LeagueGUID = league.GUID;
    leagueItem->IsBigPlace = true;
    _data.push_back(leagueItem);

    if (league.UnlockGameMode) {
        for (const auto& mode : league.GameModeDatas) {
            auto item = std::make_shared<TrophyRoadItemData>();
            item->X1 = leagueItem->X2 + 1;
            item->X2 = leagueItem->X2 + 1 + (range - 1) / 2;
            item->ItemPosition = pos;
            item->IsGameModeItem = true;
            item->GameModeData = mode;
            item->IsBigPlace = true;
            _data.push_back(std::move(item));
        }
    }

    auto road = _registryData->TrophyRoadServerData();
    const std::shared_ptr<SeasonModel>& season = _profileData->CurrentSeason().Value();
    const auto* rewards = road ? road->GetLeagueRewards(league.GUID, season ? season->Id : std::string()) : nullptr;
    // Both the pointer and the list it points to may be missing. The league then stands on the
    // road without rewards.
    if (!rewards || !*rewards) {
        return;
    }
    for (const TrophyRoadRewardData& reward : **rewards) {
        auto shared = std::make_shared<TrophyRoadRewardData>(reward);
        // A reward at the league's own position is attached to the league item, so that no second
        // cell stands at the same place.
        if (reward.X == pos) {
            leagueItem->IsLeagueItemWithReward = true;
            leagueItem->RewardData = shared;
            continue;
        }
        auto item = std::make_shared<TrophyRoadItemData>();
        // With range 100 a reward at 500 covers 400 to 599 and one at 700 covers 600 to 799, so
        // rewards twice the range apart meet without gap or overlap.
        item->X1 = reward.X - range;
        item->X2 = reward.X + range - 1;
        item->ItemPosition = reward.X;
        item->IsRewardItem = true;
        item->RewardData = shared;
        const auto& stages = league.Stages;
        // A reward gets the big place when one of the league's stages begins exactly at its
        // position.
        item->IsBigPlace = stages && std::any_of(stages->begin(), stages->end(),
                                                 [&](const auto& stage) { return stage.X1 == reward.X; });
        _data.push_back(std::move(item));
    }
}

bool TrophyRoadHelper::HasReward(const ITrophyRoadItemData& item) {
    return item.GetIsRewardItem() || item.GetIsLeagueItemWithReward();
}

void TrophyRoadHelper::UpdateItemsData() {
    const auto acquired = _trophyRoadService->GetAcquiredTrophies();
    const auto unlocked = _trophyRoadService->GetUnlockedTrophies();
    const bool hardTutorial = _profileData->HardTutorialIsActive();
    const auto count = static_cast<std::int32_t>(_data.size());
    // Only the first unlocked reward in list order becomes ready to acquire. For one acquired, two
    // unlocked and one further reward the states are Acquired, ReadyToAcquire, Unlocked, Locked.
    bool readyGiven = false;
    for (std::int32_t i = 0; i < count; ++i) {
        ITrophyRoadItemData& item = *_data[static_cast<std::size_t>(i)];
        item.SetIndex(i);
        item.SetIsTutorialItem(i == 0);
        item.SetIsFirstItem(i == 1);
        item.SetIsLastItem(i == count - 1);
        if (HasReward(item) && item.GetRewardData()) {
            const ITrophyRoadRewardData& reward = *item.GetRewardData();
            TrophyRoadRewardState state = TrophyRoadRewardState::Locked;
            // Checked before the unlocked list, so a reward found in both counts as acquired and
            // cannot be claimed again.
            if (Contains(acquired, reward)) {
                state = TrophyRoadRewardState::Acquired;
            } else if (Contains(unlocked, reward)) {
                state = readyGiven ? TrophyRoadRewardState::Unlocked : TrophyRoadRewardState::ReadyToAcquire;
                readyGiven = true;
            }
            item.SetRewardState(state);
        }
        // Only ever raises the flag. While the hard tutorial is active the items keep the value
        // they had.
        if (!hardTutorial && (item.GetIsTutorialItem() || item.GetIsFirstItem())) {
            item.SetTutorialItemIsFull(true);
        }
    }
    // Raised after the loop, so listeners see all indexes and states of this update.
    _onItemsDataChangedEvent.Invoke();

    if (_onCurrentRewardChange.Empty()) {
        return;
    }
    // The current reward is the one ready to claim or, failing that, the first one still locked.
    TrophyItem next = GetReadyToAcquireItemData();
    if (!next) {
        next = GetFirstLockedItemData();
    }
    if (next) {
        // The item before it is passed as well. If the reward is at index 0, the search for -1
        // finds nothing and null is passed.
        _onCurrentRewardChange.Invoke(GetItemDataByIndex(next->GetIndex() - 1), next);
    } else {
        // Two nulls tell listeners that no reward is left to claim or to reach.
        _onCurrentRewardChange.Invoke(nullptr, nullptr);
    }
}

TrophyItem TrophyRoadHelper::GetItemDataByIndex(std::int32_t index) {
    for (const TrophyItem& item : _data) {
        if (item->GetIndex() == index) {
            return item;
        }
    }
    return nullptr;
}

TrophyItem TrophyRoadHelper::GetFirstLockedItemData() {
    for (const TrophyItem& item : _data) {
        if (HasReward(*item) && item->GetRewardState() == TrophyRoadRewardState::Locked) {
            return item;
        }
    }
    return nullptr;
}

TrophyItem TrophyRoadHelper::GetReadyToAcquireItemData() {
    for (const TrophyItem& item : _data) {
        if (HasReward(*item) && item->GetRewardState() == TrophyRoadRewardState::ReadyToAcquire) {
            return item;
        }
    }
    return nullptr;
}

bool TrophyRoadHelper::HoldsUpperBound(const TrophyItems& items, std::size_t index) {
    // The last item keeps its upper bound, and so does one whose successor starts later. For
    // 100..200 followed by 200..300 the answer is false, so rating 200 belongs to the second item.
    return index + 1 >= items.size() || items[index + 1]->GetX1() > items[index]->GetX2();
}

TrophyItem TrophyRoadHelper::ItemAtRating(const TrophyItems& items, std::int64_t rating) {
    // Starts at 1, so the tutorial item is never the answer.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const ITrophyRoadItemData& item = *items[i];
        const std::int64_t x1 = item.GetX1();
        const std::int64_t x2 = item.GetX2();
        const bool last = i + 1 == items.size();
        const bool holdsX2 = HoldsUpperBound(items, i);
        // A band includes X1 but includes X2 only if it holds it, and the last item also takes
        // ratings beyond its end. With 900..1049 and 1050..1099 as the last two, 1049 gives the
        // first, and 1050 or 5000 the second. If bands overlap, the earlier item wins.
        if ((x1 <= rating && rating < x2) || (holdsX2 && x1 <= rating && rating == x2) || (last && rating > x2)) {
            return items[i];
        }
    }
    return nullptr;
}

TrophyItem TrophyRoadHelper::GetPlayerPlacedItemData() {
    return ItemAtRating(_data, _profileData->RealRating().Value());
}

TrophyItem TrophyRoadHelper::GetPlayerLeagueItemData() {
    std::shared_ptr<LeagueModel> league = _profileData->League();
    if (!league) {
        return nullptr;
    }
    const std::string guid = league->GetLeagueGUID();
    for (const TrophyItem& item : _data) {
        if (item->GetIsLeagueItem() && item->GetLeagueGUID() == guid) {
            return item;
        }
    }
    return nullptr;
}

std::int32_t TrophyRoadHelper::GetCurrentRating() {
    // The profile keeps the rating in 64 bits, while road positions use 32.
    return static_cast<std::int32_t>(_profileData->RealRating().Value());
}

std::int32_t TrophyRoadHelper::GetLastAcquiredRating() {
    const std::shared_ptr<SeasonModel>& season = _profileData->CurrentSeason().Value();
    return season ? season->LastAcquiredRewardRating : 0;
}

std::int32_t TrophyRoadHelper::GetUnlockedTrophiesCount() {
    return static_cast<std::int32_t>(std::count_if(_data.begin(), _data.end(), [](const TrophyItem& item) {
        // Counts both states, because at most one claimable reward is marked ready and the rest
        // remain Unlocked.
        return HasReward(*item) && (item->GetRewardState() == TrophyRoadRewardState::Unlocked ||
                                    item->GetRewardState() == TrophyRoadRewardState::ReadyToAcquire);
    }));
}

void TrophyRoadHelper::AcquireTrophy(const TrophyItem& data, std::function<void(bool)> resultAction) {
    if (!data || !data->GetRewardData()) {
        KLogger::LogWarning("Trophy road claim of an item without a reward");
        if (resultAction) {
            resultAction(false);
        }
        return;
    }
    _trophyRoadService->AcquireTrophy(Copy(*data->GetRewardData()), data->GetItemPosition(),
                                      [this, alive = _alive, resultAction = std::move(resultAction)](bool success) {
                                          // States are refreshed before the claimed event, so its
                                          // listeners already see the reward as the service now
                                          // reports it.
                                          if (*alive && success) {
                                              UpdateItemsData();
                                              _onItemClaimedEvent.Invoke();
                                          }
                                          // Called even if the road is gone by then, because the
                                          // callback belongs to the caller and uses nothing of
                                          // this object.
                                          if (resultAction) {
                                              resultAction(success);
                                          }
                                      });
}

void TrophyRoadHelper::CheckRatingRescales() {
    _trophyRoadService->CheckRatingRescales();
}

void TrophyRoadHelper::OnSeasonEnded(const RescaleMessageModel& message) {
    _onSeasonEndedEvent.Invoke(message);
    // The end time is asked for only after a delay, once listeners have been told of the season's
    // end.
    StartSeasonEndedTime(SeasonEndRetryDelay);
}

void TrophyRoadHelper::StartSeasonEndedTime(float delay) {
    // A coroutine needs an active object. On an inactive one the request is dropped, not queued.
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(SetSeasonEndedTime(delay));
    }
}

Engine::Task<> TrophyRoadHelper::SetSeasonEndedTime(float delay) {
    // The clock must exist before it can be asked whether it is initialized, hence two waits in
    // this order.
    Engine::WaitUntil keeper([] { return Requests::ServerClock::Informer() != nullptr; });
    co_await keeper;
    Engine::WaitUntil initialized([] { return Requests::ServerClock::IsInitialized(); });
    co_await initialized;
    if (delay > 0.0F) {
        co_await Engine::WaitForSeconds(delay);
    }
    // The time is read after all waits, so the request carries the moment it is sent and not the
    // moment the coroutine began.
    _trophyRoadService->GetEvent(Requests::ServerClock::UtcNow(),
                                 [this, alive = _alive](bool success, std::shared_ptr<ServerEventModel> event) {
                                     // The reply can arrive after the road is destroyed. A failed
                                     // or empty reply raises nothing, and listeners keep the end
                                     // time they had.
                                     if (*alive && success && event) {
                                         _onSeasonEndedTimeChangedEvent.Invoke(event->EndTime);
                                     }
                                 });
}

} // namespace VT::MainMenu
