#pragma once

#include "core/observables/ReadOnlyObservable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"

#include <cstdint>
#include <memory>

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
class ProfileModel;
class SeasonModel;
namespace DataContainers::TrophyRoad {
class NewLeagueServerData;
}
} // namespace VT

namespace VT::MainMenu {

// The trophy road service of the backend registry, as the road reads it. The service is looked up at each
// call, so the road outlives a registry that goes; without one every claim fails and nothing is raised.
class TrophyRoadServiceAccess final : public ITrophyRoadService {
public:
    TrophyRoadServiceAccess();
    ~TrophyRoadServiceAccess() override;

    Engine::Event<void(const RescaleMessageModel&)>& SeasonEnded() override { return _seasonEnded; }
    Engine::Event<void()>& SeasonStarted() override { return _seasonStarted; }
    std::vector<TrophyRoadRewardData> GetAcquiredTrophies() override;
    std::vector<TrophyRoadRewardData> GetUnlockedTrophies() override;
    void AcquireTrophy(const TrophyRoadRewardData& reward, std::int32_t rewardRating,
                       std::function<void(bool)> success) override;
    void GetEvent(const DateTime& date, std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback) override;
    void CheckRatingRescales() override;

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Event<void(const RescaleMessageModel&)> _seasonEnded;
    Engine::Event<void()> _seasonStarted;
};

// Notices when the current season's last claimed reward rating changes; the first value seen is stored
// without a notice.
class TrophyRoadAcquireRating : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadAcquireRating);

public:
    void Construct(IPlayerClientDataAdapter& adapter) { _adapter = &adapter; }
    Engine::Event<void(std::int32_t oldValue, std::int32_t newValue)> OnChanged;
    // One frame's look; Update runs it.
    void Check();

protected:
    void Update() override { Check(); }

private:
    IPlayerClientDataAdapter* _adapter = nullptr;
    std::int32_t _rating = -1;
};

// The road's model: one ordered list of items (leagues, the game modes they unlock, rewards) with the claim
// states of the rewards, the season's end time, and claims through the service.
class TrophyRoadHelper : public Engine::MonoBehaviour, public ITrophyRoadHelper, public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadHelper);

public:
    static constexpr std::int32_t StandardRange = 25;
    static constexpr std::int32_t MasterRange = 50;
    static constexpr float SeasonEndRetryDelay = 60.0F;

    void Construct(IRegistryDataAdapter& registryData, ITrophyRoadService& trophyRoadService,
                   IPlayerClientDataAdapter& profileData, TrophyRoadAcquireRating& acquireRating);

    RewardChange& OnCurrentRewardChange() override { return _onCurrentRewardChange; }
    Engine::Event<void()>& OnItemsDataChangedEvent() override { return _onItemsDataChangedEvent; }
    Engine::Event<void()>& OnItemClaimedEvent() override { return _onItemClaimedEvent; }
    Engine::Event<void(const DateTime&)>& OnSeasonEndedTimeChangedEvent() override {
        return _onSeasonEndedTimeChangedEvent;
    }
    Engine::Event<void(const RescaleMessageModel&)>& OnSeasonEndedEvent() override { return _onSeasonEndedEvent; }
    const TrophyItems& Data() const override { return _data; }
    void Data(TrophyItems items) override { _data = std::move(items); }
    TrophyItem GetItemDataByIndex(std::int32_t index) override;
    TrophyItem GetFirstLockedItemData() override;
    TrophyItem GetReadyToAcquireItemData() override;
    TrophyItem GetPlayerPlacedItemData() override;
    TrophyItem GetPlayerLeagueItemData() override;
    const TrophyItems& GetTrophies() const override { return _data; }
    std::int32_t GetCurrentRating() override;
    std::int32_t GetLastAcquiredRating() override;
    std::int32_t GetUnlockedTrophiesCount() override;
    void UpdateItemsData() override;
    void AcquireTrophy(const TrophyItem& data, std::function<void(bool)> resultAction) override;
    void CheckRatingRescales() override;

    // The item whose band holds the rating (the tutorial item skipped; above the road the last item).
    static TrophyItem ItemAtRating(const TrophyItems& items, std::int64_t rating);
    static bool HasReward(const ITrophyRoadItemData& item);
    // A rating at the item's X2 belongs to it unless its successor already starts there, so no rating falls
    // between two bands.
    static bool HoldsUpperBound(const TrophyItems& items, std::size_t index);

protected:
    void OnDestroy() override;

private:
    void Init();
    void InitLeaguesData();
    void StandardStep();
    void MasterStep();
    void AddLeagueData(const DataContainers::TrophyRoad::NewLeagueServerData& league, std::int32_t range);
    void StartSeasonEndedTime(float delay);
    Engine::Task<> SetSeasonEndedTime(float delay);
    void OnSeasonEnded(const RescaleMessageModel& message);
    void OnSeasonStarted() { InitLeaguesData(); }
    void OnAcquireRatingChanged(std::int32_t, std::int32_t) { UpdateItemsData(); }

    IRegistryDataAdapter* _registryData = nullptr;
    ITrophyRoadService* _trophyRoadService = nullptr;
    IPlayerClientDataAdapter* _profileData = nullptr;
    Engine::Ref<TrophyRoadAcquireRating> _acquireRating;
    // The observables followed belong to this model; it is kept while they are.
    std::shared_ptr<ProfileModel> _profile;
    bool _subscribed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    TrophyItems _data;

    RewardChange _onCurrentRewardChange;
    Engine::Event<void()> _onItemsDataChangedEvent;
    Engine::Event<void()> _onItemClaimedEvent;
    Engine::Event<void(const DateTime&)> _onSeasonEndedTimeChangedEvent;
    Engine::Event<void(const RescaleMessageModel&)> _onSeasonEndedEvent;
};

} // namespace VT::MainMenu
