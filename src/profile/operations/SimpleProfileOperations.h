#pragma once

// The catalogue of small profile operations: level, nickname, preferred map, rating and league, team-battle
// flags, the tome notification, the client version, one deck, the privacy-policy log, the login-reward day,
// the rate-the-game answer and the profile's special offers.

#include "core/util/DateTime.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Max: the last level of the level-up list. Else Level + Delta, or level 0 with 0 experience outside the list.
// Without a list (logged) it fails rather than store a level of -1.
class PlayerChangeLevelRequest : public AUpdateProfileOperation {
public:
    std::int32_t Delta = 0;
    bool Max = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Level", "Experience"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The first change that is not Free is free and marks the name as changed; later ones cost ChangeNamePrice
// gems. A Free change never marks it. The name itself is checked by the windows.
class PlayerChangeNameRequest : public AUpdateProfileOperation {
public:
    static constexpr const char* NotEnoughGems = "UI_SHOP_NOTIFY_TXT_NOGEMS";

    std::string Name;
    bool Free = false;
    // The previous nickname.
    std::function<void(const std::string&)> OnSuccess;
    std::function<void(const std::string&)> OnFailed;

    static std::int32_t ChangeNamePrice();

    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::string _previousNickname;
};

class PlayerChangePreferredMap : public AUpdateProfileOperation {
public:
    std::string NewPreferredMap;

    std::optional<std::vector<std::string>> Fields() const override { return {{"PreferredMap"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The real rating never below 0; the best and trophy-road ratings follow it up; ranked chests open once at
// 600; the league is promoted above the stored pair and demoted only past the stage's X1 - FallDelta.
class PlayerChangeRatingRequest : public AUpdateProfileOperation {
public:
    std::int32_t Delta = 0;
    bool ForceChangeTrophyRoadRating = false;

    // The rating's league; none (logged) without the trophy road.
    static std::optional<DataContainers::TrophyRoad::League> GetNewLeague(const DataContainers::ProfileData& record);
    static bool CheckPromotion(const DataContainers::ProfileData& record);
    static bool CheckDemotion(const DataContainers::ProfileData& record);

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// The player's best place in the global free-for-all board, zero-based.
class PlayerChangeHighterPlaceInGlobalTop : public AUpdateProfileOperation {
public:
    std::int32_t NewPlace = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"HighterPlaceInGlobalTop"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The snapshot of the league board: the server's date at midnight, the league it was taken in and the
// players' ids in board order, joined by ",".
class PlayerChangeLeagueTopRequest : public AUpdateProfileOperation {
public:
    std::vector<std::string> LeadersIds;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"LeagueTopSavedDateTime", "LeagueTopNumber", "LeagueTopIds"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Sets IsNew of the listed offers and sends one purchase-funnel record per store bundle of each.
class PlayerChangeSpecialOfferStatusRequest : public AUpdateProfileOperation {
public:
    bool IsNew = false;
    std::vector<std::string> NewOffers;

    std::optional<std::vector<std::string>> Fields() const override { return {{"SpecialOffers"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerChangeTeamBattleButtonAnimatedRequest : public AUpdateProfileOperation {
public:
    bool Animated = false;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// TeamBattleUnlocked = whether MaxAchievedLeagueId reaches the game data's team-battle league.
class PlayerChangeTeamBattleUnlockedRequest : public AUpdateProfileOperation {
public:
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The profile holds no team rating: nothing changes.
class PlayerChangeTeamRatingRequest : public AUpdateProfileOperation {
public:
    std::int32_t Delta = 0;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerChangeTomeNotification : public AUpdateProfileOperation {
public:
    bool NewValue = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"TomeNotificated"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerChangeUpdateVersion : public AUpdateProfileOperation {
public:
    std::string Version;

    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Deck Index (0..4) gets the cards, and "<OwnerNickname>'s deck" as its name when a nickname is given; the
// active deck's card list follows. A deck the profile lacks fails (logged) rather than being made up.
class PlayerFillCardSetRequest : public AUpdateProfileOperation {
public:
    static constexpr std::int32_t DeckCount = 5;

    std::int32_t Index = 0;
    std::string OwnerNickname;
    std::vector<std::string> Cards;
    std::function<void()> OnComplete;

    std::optional<std::vector<std::string>> Fields() const override { return {{"ActiveCardsIds", "ActiveCardsSet"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// Appends (Version, server now) to the acceptance log.
class PlayerLogPptosAcceptance : public AUpdateProfileOperation {
public:
    std::int32_t Version = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"PptosAcceptanceDate"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Stamps the login-reward window and unlocks the day after the last claimed one, up to day 6.
class PlayerLoginCountSinceTutorial : public AUpdateProfileOperation {
public:
    static constexpr std::int32_t LastDay = 6;

    // Runs inside the edit, right after the completion.
    std::function<void()> OnComplete;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"LastLrWindowShowDate", "UnlockedLoginRewardDay"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerRateGameRequest : public AUpdateProfileOperation {
public:
    bool GameRated = false;
    std::int32_t WinCount = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"GameRated", "WinCount"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Counts down PurchasesLeft of the first offer cell with the bundle id; fails when no cell has it.
class PlayerPurchaseSpecialOfferBundle : public AUpdateProfileOperation {
public:
    std::string BundleId;
    std::function<void()> OnComplete;

    std::optional<std::vector<std::string>> Fields() const override { return {{"SpecialOffers"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// Removes the first offer with the id; OnResultAction runs whatever the result.
class PlayerRemoveSpecialOffer : public AUpdateProfileOperation {
public:
    std::string OfferId;
    std::function<void()> OnResultAction;

    std::optional<std::vector<std::string>> Fields() const override { return {{"SpecialOffers"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// Removes every offer with one of the ids; OnResultAction runs whatever the result.
class PlayerRemoveSpecialOfferList : public AUpdateProfileOperation {
public:
    std::vector<std::string> OfferIds;
    std::function<void()> OnResultAction;

    std::optional<std::vector<std::string>> Fields() const override { return {{"SpecialOffers"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// The newest news publication the player has seen.
class SetLastNewsPublicationDateRequest : public AUpdateProfileOperation {
public:
    DateTime LastNewsPublicationDateTime;

    std::optional<std::vector<std::string>> Fields() const override { return {{"LastNewsPublicationDateTime"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class SetLastCriticalNewsPublicationDateRequest : public AUpdateProfileOperation {
public:
    DateTime LastCriticalNewsPublicationDateTime;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"LastCriticalNewsPublicationDateTime"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
