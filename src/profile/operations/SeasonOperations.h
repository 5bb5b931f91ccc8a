#pragma once

// Level and experience, the league repair, the trophy-road seasons, avatars and the developer's login
// reward clock.

#include "core/util/DateTime.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
class ServerEventModel;
}

namespace VT::Requests {

// Where the season operations ask for a trophy-road season event: the one active at a UTC date, or one by id.
// The callback gets the success flag and the event (none on failure).
class ISeasonEventSource {
public:
    using Answer = std::function<void(bool success, std::shared_ptr<ServerEventModel> event)>;

    virtual ~ISeasonEventSource() = default;
    virtual void GetEvent(const DateTime& utcDate, Answer answer) = 0;
    virtual void GetEvent(std::int32_t eventId, Answer answer) = 0;
};

// The source the season operations use; while none is set every request answers no success. Soft-reset
// state.
class SeasonEvents {
    VT_REFLECTABLE(SeasonEvents);

public:
    static void Set(ISeasonEventSource* source) { _source = source; }
    static ISeasonEventSource* Source() { return _source; }

private:
    static ISeasonEventSource* _source;
};

// Adds experience and levels up through the level-up table; at the table's last level nothing changes.
class PlayerAddExperienceRequest : public AUpdateProfileOperation {
public:
    std::int32_t PlayerLevel = 0;
    std::int32_t AddedExperience = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Experience", "Level"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Applies the rating's league when the stored one does not fit it; fails when there is nothing to repair.
class PlayerUpdateLeagueData : public AUpdateProfileOperation {
public:
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// The trophy road's rating rescale at a season's end.
struct RescaleMessageModel {
    std::int32_t EventId = 0;
    std::int32_t RealRating = 0;
    std::int32_t RescaledRating = 0;
    std::int32_t Rank = 0;
};

// Closes the current season with the reward rating and opens the one the season event names.
class PlayerUpdateSeasonsRequest : public AUpdateProfileOperation {
public:
    static constexpr const char* FirstSeasonId = "01";
    static constexpr std::int32_t MaxRewardRating = 3300;

    std::int32_t RewardRating = 0;
    std::optional<RescaleMessageModel> RescaleModel;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"SeasonsHistory", "TrophyRoadRating", "LeagueData", "MaxAchievedLeagueId", "CurrentSeasonId"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Makes the season active now the current one. Succeeds also without an event.
class PlayerUpdateCurrentSeasonRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"SeasonsHistory", "CurrentSeasonId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

class PlayerAddAvatarRequest : public AUpdateProfileOperation {
public:
    std::string AvatarId;

    std::optional<std::vector<std::string>> Fields() const override { return {{"OwnedAvatarsId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

class PlayerChangeAvatarRequest : public AUpdateProfileOperation {
public:
    std::int32_t AvatarId = 0;
    // The previous avatar.
    std::function<void(std::int32_t)> OnSuccess;

    std::optional<std::vector<std::string>> Fields() const override { return {{"AvatarId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    std::int32_t _previous = 0;
};

// Developer operation: moves both login reward dates a day back so the next reward is due at once.
class CheatAddLoginRewardRequest : public AUpdateProfileOperation {
public:
    std::function<void()> OnCompleted;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"TutorialFinishingDate", "LastLrWindowShowDate"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace VT::Requests
