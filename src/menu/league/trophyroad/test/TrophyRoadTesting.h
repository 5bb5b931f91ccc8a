/*
 * Supplies the doubles and the fixed road on which the trophy road tests run: a settable profile,
 * a service that computes its answers from that profile, a registry that serves the road and other
 * game data, a clock and a friends list. The profile is the shared state: a claim through the
 * service writes the season's last claimed rating, and the next question about acquired rewards
 * reads it back. RoadFixture joins the doubles with the real model components, and BuildHelper
 * must run before a test uses helper or watcher, which are null until then.
 */
#pragma once

#include "menu/league/trophyroad/TrophyRoadHelper.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/observables/ObservableCollection.h"
#include "core/observables/ReadOnlyObservable.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Gradient.h"
#include "engine/time/Clock.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/ProfileSubModels.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/test/FakeServerClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu::Testing {

using DataContainers::GameModeInfoData;
using DataContainers::TrophyRoad::LeagueStageData;
using DataContainers::TrophyRoad::NewLeagueServerData;
using DataContainers::TrophyRoad::TrophyRoadServerData;

// The profile facts the road reads.
class FakeProfile final : public PlayerClientDataAdapter {
public:
    ObservedProperty<std::int64_t> Real{0};
    ObservedProperty<std::int32_t> Road{0};
    // Starts with an empty model instead of null, because the service double and the fixture write
    // through Season.Value() without a check.
    ObservedProperty<std::shared_ptr<SeasonModel>> Season{std::make_shared<SeasonModel>()};
    ObservedProperty<std::int32_t> GemsValue{0};
    ObservedProperty<std::int32_t> GoldValue{0};
    bool HardTutorial = false;
    // Items are compared by pointer, so two models with the same id still count as different.
    ObservableCollection<std::shared_ptr<Models::ProfileInventoryItemModel>> InventoryItems{
        [](const auto& a, const auto& b) { return a == b; }};
    ObservedProperty<std::shared_ptr<Models::ProfileCustomizationModel>> Worn{
        std::make_shared<Models::ProfileCustomizationModel>()};
    std::int32_t CardLevel = 0;

    ReadOnlyObservable<std::int64_t>& RealRating() override { return Real; }
    ModelCollection<Models::ProfileInventoryItemModel>& Inventory() override { return InventoryItems; }
    ModelValue<Models::ProfileCustomizationModel>& Customization() override { return Worn; }
    // Owned items by id, with whether each is new.
    void Own(const std::vector<std::pair<std::string, bool>>& items) {
        // Builds fresh models and replaces the whole inventory in one step; what was owned before
        // and is not in the list is lost.
        std::vector<std::shared_ptr<Models::ProfileInventoryItemModel>> list;
        for (const auto& [id, isNew] : items) {
            list.push_back(std::make_shared<Models::ProfileInventoryItemModel>());
            list.back()->ItemId = id;
            list.back()->IsNew = isNew;
        }
        InventoryItems.SetData(std::move(list));
    }
    ReadOnlyObservable<std::int32_t>& TrophyRoadRating() override { return Road; }
    ModelValue<SeasonModel>& CurrentSeason() override { return Season; }
    ReadOnlyObservable<std::int32_t>& Gems() override { return GemsValue; }
    ReadOnlyObservable<std::int32_t>& Gold() override { return GoldValue; }
    bool HardTutorialIsActive() override { return HardTutorial; }
    // One level stands for each card, whatever id is asked for. It does not depend on GetCard, so
    // a test can give a level above 0 while the player owns no card.
    std::int32_t GetCardLevel(std::string_view) override { return CardLevel; }
    std::shared_ptr<Models::CardModel> GetCard(std::string_view) override { return nullptr; }
    std::shared_ptr<LeagueModel> LeagueValue;
    std::shared_ptr<LeagueModel> League() override { return LeagueValue; }

    // Both ratings at once, as a match result moves them.
    void Rate(std::int32_t rating) {
        // The road rating goes first, so code that reacts to it at once still reads the old real
        // rating.
        Road.Value(rating);
        Real.Value(rating);
    }
};

// The service as the road sees it: unlocked up to the trophy road rating, acquired up to the season's last
// claimed reward rating; claims answer at once unless held.
class FakeService final : public ITrophyRoadService {
public:
    // Keeps a reference, so the profile must outlive the service and has to be declared before it
    // in a fixture.
    explicit FakeService(FakeProfile& profile) : _profile(profile) {}

    std::vector<TrophyRoadRewardData> Rewards;
    bool Succeed = true;
    bool Hold = false;
    // Claims kept back by Hold, in the order they were made. A test calls them itself, and each
    // one reads Succeed when it is called, not when the claim was made.
    std::vector<std::function<void()>> Pending;
    // Gains an entry for each claim, also for one that fails or is held.
    std::vector<std::int32_t> ClaimedRatings;
    // While empty, GetEvent reports failure.
    std::optional<DateTime> SeasonEnd;
    int EventQueries = 0;
    int RescaleChecks = 0;
    Engine::Event<void(const RescaleMessageModel&)> Ended;
    Engine::Event<void()> Started;

    Engine::Event<void(const RescaleMessageModel&)>& SeasonEnded() override { return Ended; }
    Engine::Event<void()>& SeasonStarted() override { return Started; }
    // Worked out anew from the season on each call, with the limit included: a last claimed rating
    // of 300 gives the rewards at 150 and 300. The unlocked list is not consulted, so a claimed
    // rating above the road rating is acquired all the same.
    std::vector<TrophyRoadRewardData> GetAcquiredTrophies() override {
        return Where(
            [this](const auto& reward) { return reward.X <= _profile.Season.Value()->LastAcquiredRewardRating; });
    }
    std::vector<TrophyRoadRewardData> GetUnlockedTrophies() override {
        return Where([this](const auto& reward) { return reward.X <= _profile.Road.Value(); });
    }
    // Goes by the rating alone; the reward passed in is ignored. On success the season is updated
    // before the callback runs, so a callback that asks for the acquired rewards already finds the
    // claimed one among them. On failure the season keeps its value and the callback gets false.
    void AcquireTrophy(const TrophyRoadRewardData&, std::int32_t rating, std::function<void(bool)> success) override {
        ClaimedRatings.push_back(rating);
        auto answer = [this, rating, success = std::move(success)] {
            if (Succeed) {
                _profile.Season.Value()->LastAcquiredRewardRating = rating;
            }
            if (success) {
                success(Succeed);
            }
        };
        if (Hold) {
            Pending.push_back(std::move(answer));
        } else {
            answer();
        }
    }
    // Answers within the call, before it returns, and ignores the time asked about.
    void GetEvent(const DateTime&, std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback) override {
        ++EventQueries;
        if (!SeasonEnd) {
            callback(false, nullptr);
            return;
        }
        auto event = std::make_shared<ServerEventModel>();
        event->EndTime = *SeasonEnd;
        callback(true, event);
    }
    void CheckRatingRescales() override { ++RescaleChecks; }

private:
    template <class Keep> std::vector<TrophyRoadRewardData> Where(Keep keep) {
        std::vector<TrophyRoadRewardData> found;
        for (const auto& reward : Rewards) {
            if (keep(reward)) {
                found.push_back(reward);
            }
        }
        return found;
    }
    FakeProfile& _profile;
};

using RoadData = DataContainers::TrophyRoad::TrophyRoadServerData;

class FakeRegistry final : public RegistryDataAdapter {
public:
    using Skin = std::shared_ptr<DataContainers::Customization::ISkinServerData>;
    std::shared_ptr<RoadData> Road;
    // Every skin of the game data, hidden ones too.
    std::vector<Skin> Skins;
    // Leaves out hidden skins, while the lookup by id below returns them too. That difference lets
    // a hidden skin stay unlisted until it is asked for by its id.
    std::vector<Skin> GetAllSkinServerData() override {
        std::vector<Skin> shown;
        for (const Skin& skin : Skins) {
            if (!skin->GetHide()) {
                shown.push_back(skin);
            }
        }
        return shown;
    }
    Skin GetSkinServerData(std::string_view id) override {
        for (const Skin& skin : Skins) {
            if (skin->GetId() == id) {
                return skin;
            }
        }
        return nullptr;
    }
    // Records by id, and the cards' presentation records, in place of the game data.
    std::map<std::string, std::shared_ptr<Identified>, std::less<>> Records;
    std::map<std::string, std::shared_ptr<DataContainers::CardMetaData>, std::less<>> CardMeta;
    // When set, the record lists come from Records, in the order of their ids, in place of the game data.
    bool ListRecords = false;
    using RegistryDataAdapter::GetDataList;
    // The using line keeps the base class's other overloads reachable, which this override would
    // hide. Filtering asks kind about each record, and the map gives the order by id.
    std::vector<std::shared_ptr<Identified>> GetDataList(RecordKind kind) override {
        if (!ListRecords) {
            return RegistryDataAdapter::GetDataList(kind);
        }
        std::vector<std::shared_ptr<Identified>> list;
        for (const auto& [id, record] : Records) {
            if (kind(*record)) {
                list.push_back(record);
            }
        }
        return list;
    }
    using RegistryDataAdapter::GetDataById;
    std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind kind) override {
        // std::less<> on the map allows a lookup by string_view with no temporary string. A record
        // of another kind counts as not found.
        auto found = Records.find(id);
        return found != Records.end() && kind(*found->second) ? found->second : nullptr;
    }
    std::shared_ptr<DataContainers::CardMetaData> GetCardMetaDataById(std::string_view cardId) override {
        auto found = CardMeta.find(cardId);
        return found != CardMeta.end() ? found->second : nullptr;
    }
    // Every league's name colour; none unless set.
    std::shared_ptr<Engine::Gradient> LeagueColor;
    // The leagues' names: "Adept" for "AdeptLeague".
    std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id) override {
        auto meta = std::make_shared<DataContainers::TrophyRoad::LeagueMetaData>();
        meta->Id = std::string(id);
        // An id without "League" gives npos, and substr then keeps the whole id as the name.
        meta->NameId = meta->Id.substr(0, meta->Id.find("League"));
        meta->Color = LeagueColor;
        return meta;
    }
    std::shared_ptr<RoadData> TrophyRoadServerData() override { return Road; }
    // Needs at least one master league, since front() of an empty list is undefined. On the test
    // road there is a single one, so this and the legend rating are the same number.
    std::int32_t MasterLeagueRatingStart() override { return Road->MasterLeagues.front()->GetPositionX(); }
    std::int32_t MasterLeagueLegendRating() override { return Road->MasterLeagues.back()->GetPositionX(); }
    DataContainers::TrophyRoad::League GetLeagueByRating(std::int32_t rating) override {
        return Road->GetLeague(rating);
    }
};

class FakeClock final : public Requests::Testing::FakeServerClock {
public:
    FakeClock() : FakeServerClock(DateTime(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc)) {}
};

class FakeFriends final : public IFriends {
public:
    std::vector<Profile> Game;
    std::vector<Profile> Social;
    Engine::Event<void(const Profile&)> Added, Removed;
    Engine::Event<void()> ListReceived, SocialReceived;

    // Hands out a copy of the list. Changing Game or Social raises no event, so a test invokes
    // Added, Removed or the received events itself.
    std::vector<Profile> FriendsList() override { return Game; }
    std::vector<Profile> FacebookFriends() override { return Social; }
    Engine::Event<void(const Profile&)>& OnFriendAdded() override { return Added; }
    Engine::Event<void(const Profile&)>& OnFriendRemoved() override { return Removed; }
    Engine::Event<void()>& OnFriendListReceived() override { return ListReceived; }
    Engine::Event<void()>& OnFacebookFriendsReceived() override { return SocialReceived; }

    static Profile Friend(const std::string& id, std::int64_t rating, const std::string& name = "friend") {
        auto profile = std::make_shared<ShortProfileModel>();
        profile->UserId = id;
        profile->Nickname = name;
        profile->RealRating = rating;
        return profile;
    }
};

inline std::shared_ptr<NewLeagueServerData> MakeLeague(const std::string& guid, std::int32_t number,
                                                       std::vector<std::pair<std::int32_t, std::int32_t>> stages,
                                                       int gameModes = 0) {
    auto league = std::make_shared<NewLeagueServerData>();
    league->GUID = guid;
    league->Number = number;
    league->Stages.emplace();
    for (auto [x1, x2] : stages) {
        LeagueStageData stage;
        stage.X1 = x1;
        stage.X2 = x2;
        league->Stages->push_back(stage);
    }
    league->UnlockGameMode = gameModes > 0;
    for (int i = 0; i < gameModes; ++i) {
        auto mode = std::make_shared<GameModeInfoData>();
        mode->NameId = guid + "_MODE";
        league->GameModeDatas.push_back(mode);
    }
    return league;
}

inline TrophyRoadRewardData Reward(std::int32_t x, TrophyRoadRewardType type, std::int32_t amount,
                                   const std::string& id = "reward") {
    TrophyRoadRewardData reward;
    reward.X = x;
    reward.Type = type;
    reward.Amount = amount;
    reward.Id = id;
    return reward;
}

// The road of the tests, in items:
//   0 tutorial league at 10 [0, 34], carrying its reward at 10 (in neither of the service's lists)
//   1 "AdeptLeague" at 100 [88, 124]      2 gold 100 at 150 [125, 174], a big place (a stage starts there)
//   3 league at 300 [275, 312] carrying the gems at 300      4 its game mode [313, 325]
//   5 card at 350 [325, 374]
//   6 legendary master league at 3000 [2950, 3000]      7 its game mode [3001, 3025]
//   8 gold 500 at 3100 [3050, 3149], the last item
struct TestRoad {
    // Data is what the registry serves; ServiceRewards is the flat list the service judges. They
    // are kept apart so that a reward can lie on the road while the service knows nothing of it.
    std::shared_ptr<TrophyRoadServerData> Data = std::make_shared<TrophyRoadServerData>();
    std::vector<TrophyRoadRewardData> ServiceRewards;

    TestRoad() {
        Data->TutorialLeague = MakeLeague("TutorialLeague", 0, {{10, 99}});
        // The Adept league's second stage starts at 150, the position of its gold reward, which
        // makes that reward's item a big place. No stage starts at 350 or 3100, and the items
        // there are ordinary.
        Data->StandartLeagues = {MakeLeague("AdeptLeague", 1, {{100, 149}, {150, 199}}),
                                 MakeLeague("SilverLeague", 2, {{300, 399}}, 1)};
        Data->MasterLeagues = {MakeLeague("LegendLeague", 10, {{3000, 3999}}, 1)};
        Data->BackgroundMapQueue = std::vector<std::int32_t>{0, 1, 2};
        // Adds one league's rewards to the road, and to the service's list only when counted. The
        // tutorial league passes false, so its reward at 10 is never reported as unlocked or
        // acquired and stays locked at any rating.
        auto add = [this](const std::string& guid, std::vector<TrophyRoadRewardData> rewards, bool counted) {
            DataContainers::TrophyRoad::LeagueRewards entry;
            entry.LeagueGUID = guid;
            entry.Rewards = rewards;
            if (!Data->LeagueRewards) {
                Data->LeagueRewards.emplace();
            }
            Data->LeagueRewards->push_back(entry);
            if (counted) {
                ServiceRewards.insert(ServiceRewards.end(), rewards.begin(), rewards.end());
            }
        };
        // The calls run in road order, which leaves ServiceRewards sorted by position: 150, 300,
        // 350, 3100.
        add("TutorialLeague", {Reward(10, TrophyRoadRewardType::Gold, 5)}, false);
        add("AdeptLeague", {Reward(150, TrophyRoadRewardType::Gold, 100)}, true);
        add("SilverLeague",
            {Reward(300, TrophyRoadRewardType::Gem, 7), Reward(350, TrophyRoadRewardType::Card, 1, "card-1")}, true);
        add("LegendLeague", {Reward(3100, TrophyRoadRewardType::Gold, 500)}, true);
    }
};

// The road's model on the test road, over the doubles, on the manual clock.
struct RoadFixture : ::testing::Test {
    // Members are built in this order and depend on it: the service needs the profile, and unit is
    // created once the runtime exists.
    FakeProfile profile;
    FakeService service{profile};
    FakeRegistry registry;
    FakeFriends friends;
    TestRoad road;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::LogCapture log;
    Engine::GameObject& unit = Engine::GameObject::Create("TrophyRoad");
    TrophyRoadAcquireRating* watcher = nullptr;
    TrophyRoadHelper* helper = nullptr;

    // The model at the ratings; `subscribe` runs between its creation and its first build.
    void BuildHelper(std::int32_t rating = 0, std::int32_t lastClaimed = 0,
                     const std::function<void()>& subscribe = nullptr) {
        // Game data, rewards and ratings are in place before a component is made, so the first
        // build already sees them.
        registry.Road = road.Data;
        service.Rewards = road.ServiceRewards;
        profile.Season.Value()->LastAcquiredRewardRating = lastClaimed;
        profile.Rate(rating);
        watcher = unit.AddComponent<TrophyRoadAcquireRating>();
        watcher->Construct(profile);
        helper = unit.AddComponent<TrophyRoadHelper>();
        if (subscribe) {
            subscribe();
        }
        helper->Construct(registry, service, profile, *watcher);
    }
};

} // namespace VT::MainMenu::Testing
