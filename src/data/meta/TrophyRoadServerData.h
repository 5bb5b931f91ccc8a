#pragma once

// Leagues, their stages and the trophy road: a rating places a player in a league and a stage, the road
// carries rewards at rating positions, by season or for every season.
//
// Numbering: the league index is a league's position among all leagues except the tutorial league
// (standard leagues, then master leagues); the stage index counts from 0 inside a league; the global stage
// number counts the stages of all leagues in order from 0 (league index * 3 + stage index with three
// stages a league).

#include "data/meta/MetaView.h"
#include "data/profile/RecordView.h"
#include "data/records/GameModeRecords.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Gradient;
class Sprite;
} // namespace Engine

namespace VT::DataContainers::TrophyRoad {

// A league and a stage in it.
struct League {
    std::int32_t Id = 0;
    std::int32_t StageId = 0;

    League() = default;
    League(std::int32_t id, std::int32_t stageId) : Id(id), StageId(stageId) {}
    friend bool operator==(const League&, const League&) = default;
};

// A league by its name identifier and a stage index in it.
struct LeagueAndStage {
    // Empty when there is no such league.
    std::string LeagueName;
    std::int32_t StageID = 0;

    // The text of "UI_BATTLE_TOMES_TXT_" + the league name upper-cased, its {0} filled with the stage as a
    // Roman numeral ("I", "II", "III").
    std::string GetLocalizedName() const;
    friend bool operator==(const LeagueAndStage&, const LeagueAndStage&) = default;
};

enum class TrophyRoadRewardType : std::int32_t { Gold = 0, Gem = 1, Card = 2, Tome = 3, Skin = 4, Avatar = 5 };
VT_ENUM(TrophyRoadRewardType, Gold, Gem, Card, Tome, Skin, Avatar);

enum class TrophyRoadRewardState : std::int32_t { Locked = 0, Unlocked = 1, ReadyToAcquire = 2, Acquired = 3 };
VT_ENUM(TrophyRoadRewardState, Locked, Unlocked, ReadyToAcquire, Acquired);

class ILeagueStageData {
public:
    virtual ~ILeagueStageData() = default;
    VT_VIEW_RW(const std::string&, GUID);
    VT_VIEW_RW(std::int32_t, X1);
    VT_VIEW_RW(std::int32_t, X2);
};

// One stage: its rating range, both bounds included.
class LeagueStageData : public ILeagueStageData {
    VT_REFLECTABLE(LeagueStageData);

public:
    std::string GUID;
    std::int32_t X1 = 0;
    std::int32_t X2 = 0;

    VT_VIEW_RW_OF(GUID)
    VT_VIEW_RW_OF(X1)
    VT_VIEW_RW_OF(X2)
};

class ILeagueServerData {
public:
    virtual ~ILeagueServerData() = default;
    VT_VIEW_RW(const std::string&, GUID);
    VT_VIEW_RW(std::int32_t, Number);
    VT_VIEW_RW(const NullableList<LeagueStageData>&, Stages);
    VT_VIEW_RW(bool, UnlockGameMode);
    VT_VIEW_RW(const std::vector<std::shared_ptr<GameModeInfoData>>&, GameModeDatas);
    // The first stage's lowest rating.
    virtual std::int32_t GetPositionX() const = 0;
};

// One league.
class NewLeagueServerData : public Engine::DataAsset, public ILeagueServerData {
    VT_REFLECTABLE(NewLeagueServerData);

public:
    static constexpr std::int32_t LEGENDARY_LEAGUE = 10;
    static constexpr std::string_view TUTORIAL_LEAGUE_GUID = "TutorialLeague";

    // The league identifier, also the key of its LeagueMetaData.
    std::string GUID;
    std::int32_t Number = 0;
    NullableList<LeagueStageData> Stages;
    // Reaching the league unlocks the game modes of GameModeDatas.
    bool UnlockGameMode = false;
    // The game modes the league unlocks.
    std::vector<std::shared_ptr<GameModeInfoData>> GameModeDatas;

    VT_VIEW_RW_OF(GUID)
    VT_VIEW_RW_OF(Number)
    VT_VIEW_RW_OF(Stages)
    VT_VIEW_RW_OF(UnlockGameMode)
    VT_VIEW_RW_OF(GameModeDatas)
    // 0 for a league without stages.
    std::int32_t GetPositionX() const override;
    // The first stage's X1 and the last stage's X2; (0, 0) without stages.
    std::pair<std::int32_t, std::int32_t> GetRatingRange() const;
    bool IsLegendary() const { return Number == LEGENDARY_LEAGUE; }
    bool IsTutorialLeague() const { return GUID == TUTORIAL_LEAGUE_GUID; }
};

class ILeagueMetaData {
public:
    virtual ~ILeagueMetaData() = default;
    VT_VIEW_RW(const std::string&, Id);
    VT_VIEW_RW(const std::string&, NameId);
    VT_VIEW_RW(const std::shared_ptr<Engine::Gradient>&, Color);
};

// A league's name and colours, found by the league's GUID.
class LeagueMetaData : public Engine::DataAsset, public ILeagueMetaData {
    VT_REFLECTABLE(LeagueMetaData);

public:
    std::string Id;
    // Upper-cased into localization keys.
    std::string NameId;
    // Text colour gradient; not in JSON, not merged.
    std::shared_ptr<Engine::Gradient> Color;

    VT_VIEW_RW_OF(Id)
    VT_VIEW_RW_OF(NameId)
    VT_VIEW_RW_OF(Color)
    // The text of "UI_LEAGUE_LEAGUE_TXT_" + NameId upper-cased.
    std::string GetLocalizedName() const;
};

class ITrophyRoadRewardData {
public:
    virtual ~ITrophyRoadRewardData() = default;
    VT_VIEW_RW(std::int32_t, X);
    VT_VIEW_RW(const std::string&, Id);
    VT_VIEW_RW(TrophyRoadRewardType, Type);
    VT_VIEW_RW(std::int32_t, Amount);
};

// A reward at a rating position of the road.
class TrophyRoadRewardData : public ITrophyRoadRewardData {
    VT_REFLECTABLE(TrophyRoadRewardData);

public:
    std::int32_t X = 0;
    // The card, chest, skin or avatar given.
    std::string Id;
    TrophyRoadRewardType Type = TrophyRoadRewardType::Gold;
    std::int32_t Amount = 0;

    VT_VIEW_RW_OF(X)
    VT_VIEW_RW_OF(Id)
    VT_VIEW_RW_OF(Type)
    VT_VIEW_RW_OF(Amount)
};

// The road rewards of one league.
class LeagueRewards {
    VT_REFLECTABLE(LeagueRewards);

public:
    std::string LeagueGUID;
    NullableList<TrophyRoadRewardData> Rewards;
};

// The road rewards of one season.
class SeasonRewards {
    VT_REFLECTABLE(SeasonRewards);

public:
    std::string SeasonId;
    NullableList<TrophyRoad::LeagueRewards> LeagueRewards;
};

class ITrophyRoadServerData {
public:
    virtual ~ITrophyRoadServerData() = default;
    VT_VIEW_RW(const NullableList<std::int32_t>&, BackgroundMapQueue);
    VT_VIEW_RW(std::uint64_t, FallDelta);
    VT_VIEW_RW(const std::shared_ptr<NewLeagueServerData>&, TutorialLeague);
    VT_VIEW_RW(const std::vector<std::shared_ptr<NewLeagueServerData>>&, StandartLeagues);
    VT_VIEW_RW(const std::vector<std::shared_ptr<NewLeagueServerData>>&, MasterLeagues);
    VT_VIEW_RW(const NullableList<TrophyRoad::LeagueRewards>&, LeagueRewards);
    VT_VIEW_RW(const NullableList<SeasonRewards>&, SeasonRewardsContainer);
    virtual const std::vector<std::shared_ptr<NewLeagueServerData>>& GetAllLeaguesExceptTutorial() const = 0;
};

// The trophy road: every league and the road's rewards.
class TrophyRoadServerData : public Engine::DataAsset, public ITrophyRoadServerData {
    VT_REFLECTABLE(TrophyRoadServerData);

public:
    // Background picture numbers, in road order.
    NullableList<std::int32_t> BackgroundMapQueue;
    // A player leaves a stage downward only below its X1 minus this.
    std::uint64_t FallDelta = 0;
    // The leagues are built-in data only: not in backend JSON, not merged.
    std::shared_ptr<NewLeagueServerData> TutorialLeague;
    // So spelled.
    std::vector<std::shared_ptr<NewLeagueServerData>> StandartLeagues;
    std::vector<std::shared_ptr<NewLeagueServerData>> MasterLeagues;
    // Rewards that hold in every season.
    NullableList<TrophyRoad::LeagueRewards> LeagueRewards;
    NullableList<SeasonRewards> SeasonRewardsContainer;

    VT_VIEW_RW_OF(BackgroundMapQueue)
    VT_VIEW_RW_OF(FallDelta)
    VT_VIEW_RW_OF(TutorialLeague)
    VT_VIEW_RW_OF(StandartLeagues)
    VT_VIEW_RW_OF(MasterLeagues)
    VT_VIEW_RW_OF(LeagueRewards)
    VT_VIEW_RW_OF(SeasonRewardsContainer)

    // The standard leagues followed by the master leagues, built when the cache is missing or empty and
    // kept: later changes to the two lists are not seen while it is non-empty.
    const std::vector<std::shared_ptr<NewLeagueServerData>>& GetAllLeaguesExceptTutorial() const override;

    // The league index and stage index of the first stage holding the rating. A rating in no stage gives
    // {0, 0} below the last league's first stage and {that league's index, 0} otherwise: the league is an
    // index on every path.
    League GetLeague(std::int32_t rating) const;
    std::int32_t GetLeagueID(std::int32_t rating) const;
    // The stage index of the first stage holding the rating; the last league's last stage answers every
    // rating that no earlier stage holds. 0 for an empty road.
    std::int32_t GetStageID(std::int32_t rating) const;
    // 1 + the global stage number of the first stage holding the rating; 0 when none does.
    std::int32_t GetLeagueIndex(std::int32_t rating) const;
    static League GetLeague(std::int32_t number, std::int32_t stageId) { return League(number, stageId); }
    // The league holding the global stage number and the stage inside it; {"", 0} past the road.
    LeagueAndStage GetLeagueAndStage(std::int32_t stageId) const;
    // Null (logged) when no league has it.
    std::shared_ptr<NewLeagueServerData> GetLeagueServerData(std::int32_t number) const;
    std::shared_ptr<NewLeagueServerData> GetLeagueServerData(std::string_view guid) const;
    // The number of leagues minus 1; -1 without leagues.
    std::int32_t GetLastLeagueID() const;
    // leagueId * 3 for the last league, leagueId * 3 + 2 for the others.
    std::int32_t GetLastStageID(std::int32_t leagueId) const;
    bool IsMasterLeague(std::string_view guid) const;
    // The league's rewards that hold in every season when it has them, else those of the season (the
    // first season when no season has the identifier); null when there are none.
    const NullableList<TrophyRoadRewardData>* GetLeagueRewards(std::string_view leagueGUID,
                                                               std::string_view seasonId) const;
    // Every reward with X in [minRating, maxRating]: those of every season first, then those of each
    // season with the identifier, in list order.
    std::vector<TrophyRoadRewardData> GetRewardsRange(std::int32_t minRating, std::int32_t maxRating,
                                                      std::string_view seasonId) const;

private:
    mutable std::vector<std::shared_ptr<NewLeagueServerData>> _allLeaguesExceptTutorial;
};

class ITrophyRoadItemData {
public:
    virtual ~ITrophyRoadItemData() = default;
    VT_VIEW_RW(std::int32_t, Index);
    VT_VIEW_RW(std::int32_t, X1);
    VT_VIEW_RW(std::int32_t, X2);
    VT_VIEW_RW(std::int32_t, ItemPosition);
    VT_VIEW_RW(bool, IsRewardItem);
    VT_VIEW_RW(bool, IsGameModeItem);
    VT_VIEW_RW(bool, IsLeagueItem);
    VT_VIEW_RW(bool, IsLeagueItemWithReward);
    VT_VIEW_RW(TrophyRoadRewardState, RewardState);
    VT_VIEW_RW(const std::shared_ptr<ITrophyRoadRewardData>&, RewardData);
    VT_VIEW_RW(const std::shared_ptr<IGameModeInfoData>&, GameModeData);
    VT_VIEW_RW(const std::shared_ptr<Engine::Sprite>&, RewardIcon);
    VT_VIEW_RW(const std::string&, LeagueGUID);
    VT_VIEW_RW(bool, IsBigPlace);
    VT_VIEW_RW(bool, IsFirstItem);
    VT_VIEW_RW(bool, IsLastItem);
    VT_VIEW_RW(bool, IsTutorialItem);
    VT_VIEW_RW(bool, TutorialItemIsFull);
};

// One item of the road as the trophy road screen lays it out (made at run time, never serialised).
class TrophyRoadItemData : public ITrophyRoadItemData {
public:
    std::int32_t Index = 0;
    std::int32_t X1 = 0;
    std::int32_t X2 = 0;
    std::int32_t ItemPosition = 0;
    bool IsRewardItem = false;
    bool IsGameModeItem = false;
    bool IsLeagueItem = false;
    bool IsLeagueItemWithReward = false;
    TrophyRoadRewardState RewardState = TrophyRoadRewardState::Locked;
    std::shared_ptr<ITrophyRoadRewardData> RewardData;
    std::shared_ptr<IGameModeInfoData> GameModeData;
    std::shared_ptr<Engine::Sprite> RewardIcon;
    std::string LeagueGUID;
    bool IsBigPlace = false;
    bool IsFirstItem = false;
    bool IsLastItem = false;
    bool IsTutorialItem = false;
    bool TutorialItemIsFull = false;

    VT_VIEW_RW_OF(Index)
    VT_VIEW_RW_OF(X1)
    VT_VIEW_RW_OF(X2)
    VT_VIEW_RW_OF(ItemPosition)
    VT_VIEW_RW_OF(IsRewardItem)
    VT_VIEW_RW_OF(IsGameModeItem)
    VT_VIEW_RW_OF(IsLeagueItem)
    VT_VIEW_RW_OF(IsLeagueItemWithReward)
    VT_VIEW_RW_OF(RewardState)
    VT_VIEW_RW_OF(RewardData)
    VT_VIEW_RW_OF(GameModeData)
    VT_VIEW_RW_OF(RewardIcon)
    VT_VIEW_RW_OF(LeagueGUID)
    VT_VIEW_RW_OF(IsBigPlace)
    VT_VIEW_RW_OF(IsFirstItem)
    VT_VIEW_RW_OF(IsLastItem)
    VT_VIEW_RW_OF(IsTutorialItem)
    VT_VIEW_RW_OF(TutorialItemIsFull)
};

class IMapItemData {
public:
    virtual ~IMapItemData() = default;
    VT_VIEW_RW(std::int32_t, Id);
};

// A background picture of the road.
class MapItemData : public IMapItemData {
public:
    std::int32_t Id = 0;

    VT_VIEW_RW_OF(Id)
};

// The road's pictures.
class TrophyRoadViewResources : public Engine::DataAsset {
    VT_REFLECTABLE(TrophyRoadViewResources);

public:
    std::shared_ptr<Engine::Sprite> Background_0;
    std::shared_ptr<Engine::Sprite> Background_1;
    std::shared_ptr<Engine::Sprite> Background_2;
    std::shared_ptr<Engine::Sprite> Background_3;
    std::shared_ptr<Engine::Sprite> Place_0;
    std::shared_ptr<Engine::Sprite> Place_1;
    std::shared_ptr<Engine::Sprite> Shadow_0;
    std::shared_ptr<Engine::Sprite> Shadow_1;
    std::shared_ptr<Engine::Sprite> Shadow_2;
    std::shared_ptr<Engine::Sprite> Shadow_3;
    std::shared_ptr<Engine::Sprite> Shadow_4;
    std::shared_ptr<Engine::Sprite> GoldIcon;
    std::shared_ptr<Engine::Sprite> GemIcon;
    std::shared_ptr<Engine::Sprite> StubIcon;

    // 0, 2 and 3 their own; any other number Background_1.
    const std::shared_ptr<Engine::Sprite>& GetBackgroundById(std::int32_t id) const;
    // 1 Place_1; any other Place_0.
    const std::shared_ptr<Engine::Sprite>& GetPlaceById(std::int32_t id) const;
    // 1 to 4 their own; any other Shadow_0.
    const std::shared_ptr<Engine::Sprite>& GetShadowById(std::int32_t id) const;
};

} // namespace VT::DataContainers::TrophyRoad
