/*
 * Advances the parts of a profile that follow the season calendar, along with experience, league,
 * avatars and login dates. Season operations ask an external event source which season applies,
 * wait for its answer across frames, then update the season history and current season id in the
 * record. Operations that change the league take it from the record and run the league operation
 * nested. Some paths write to the record and still end without onComplete, so the completion call,
 * not the changed fields, tells whether an operation succeeded.
 */
#include "profile/operations/SeasonOperations.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/profile/LeagueData.h"
#include "data/profile/ProfileData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/ServerEventModel.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/ProgressionOperations.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>

namespace VT::Requests {

using DataContainers::ProfileData;
using DataContainers::SeasonData;

// The source is a plain pointer that this class does not own; its registered initial value is
// null, a case AskEvent handles.
ISeasonEventSource* SeasonEvents::_source = ResetUtility::Register<SeasonEvents, ISeasonEventSource*>(
    "_source", [] { return static_cast<ISeasonEventSource*>(nullptr); });

VT_DESCRIBE(SeasonEvents) {
    VT_FIELD(_source).Private();
}

namespace {

// The flag answered tells a missing source from a source that replied with a failure; callers
// treat the two differently.
struct EventAnswer {
    bool answered = false;
    bool success = false;
    std::shared_ptr<ServerEventModel> event;
};

// Asks the source and waits, frame by frame, for its answer. Without a source nothing is answered: the
// asking operation fails, as nothing could be looked up.
template <class Key> Engine::Task<> AskEvent(Key key, EventAnswer& answer) {
    answer = EventAnswer();
    ISeasonEventSource* source = SeasonEvents::Source();
    if (!source) {
        KLogger::LogError("[SeasonEvents] no season event source is set");
        co_return;
    }
    // The state is shared with the callback, so it stays valid even if the callback outlives this
    // coroutine. A callback that runs inside GetEvent is also fine: the loop below then does not
    // wait at all.
    auto state = std::make_shared<EventAnswer>();
    source->GetEvent(key, [state](bool success, std::shared_ptr<ServerEventModel> event) {
        state->answered = true;
        state->success = success;
        state->event = std::move(event);
    });
    // There is no time limit, so a source has to call back for every request, including failed
    // ones.
    while (!state->answered) {
        co_await Engine::NextFrame();
    }
    answer = *state;
}

// Finds the season by id or appends a new entry. Appending can invalidate iterators and references
// into SeasonsHistory, so callers should not keep earlier ones across this call.
SeasonData& SeasonEntry(ProfileData& rod, const std::string& id) {
    auto found = std::find_if(rod.SeasonsHistory.begin(), rod.SeasonsHistory.end(),
                              [&id](const SeasonData& season) { return season.Id == id; });
    if (found != rod.SeasonsHistory.end()) {
        return *found;
    }
    SeasonData& season = rod.SeasonsHistory.emplace_back();
    season.Id = id;
    return season;
}

// The payload entry, or none (logged) when the event lacks it.
std::optional<std::string> PayloadEntry(const ServerEventModel& event, const std::string& key) {
    if (event.Payload) {
        if (auto found = event.Payload->find(key); found != event.Payload->end()) {
            return found->second;
        }
    }
    KLogger::LogErrorFormat("[Seasons] the season event has no \"{0}\"", key);
    return std::nullopt;
}

Engine::Task<> ApplyRatingLeague(AUpdateProfileOperation& self, ProfileData& rod, bool& success) {
    success = false;
    // With no league for the record, success stays false and the nested operation is not started.
    auto league = LeagueRequestUtils::GetLeague(rod);
    if (!league) {
        co_return;
    }
    auto apply = std::make_shared<PlayerApplyLeagueRequest>();
    apply->NewLeague = *league;
    co_await Steps::Nested(self, apply, rod, success);
}

} // namespace

// The entry at level + 1 is the experience needed to leave the current level, and it is deducted
// on each level-up. With a table of 0, 0, 100, 200, level 1, 30 experience and 300 added, the
// total 330 pays 100 and then 200, which ends at level 3 with 30 left.
std::optional<Engine::Task<>> PlayerAddExperienceRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    auto player = RecordsRegistryData::PlayerServerData();
    static const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& table = player && player->LevelupExperience ? *player->LevelupExperience : none;
    const auto length = static_cast<std::int64_t>(table.size());
    std::int64_t level = PlayerLevel;
    // At the last level of the table, or without a table, the added experience is discarded and
    // the record stays unchanged, yet the operation still completes.
    if (level + 1 < length) {
        // The sum is made in 64 bits so that two large 32-bit values cannot overflow.
        std::int64_t total = static_cast<std::int64_t>(rod.Experience) + AddedExperience;
        // The check for level + 1 >= 0 keeps a negative level from becoming a huge index in the
        // cast.
        while (level + 1 < length && level + 1 >= 0 && total >= table[static_cast<std::size_t>(level + 1)]) {
            total -= table[static_cast<std::size_t>(level + 1)];
            ++rod.Level;
            level = rod.Level;
        }
        rod.Experience = CommonExtensions::SaturateToInt32(total);
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerUpdateLeagueData::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerUpdateLeagueData::Run(ProfileData& rod, UpdateComplete onComplete) {
    // League data that is already valid ends the operation without onComplete, so callers must not
    // take a missing completion here for a failed lookup.
    if (LeagueRequestUtils::LeagueDataIsValid(rod)) {
        co_return;
    }
    bool applied = false;
    co_await ApplyRatingLeague(*this, rod, applied);
    if (applied) {
        onComplete();
    }
}

std::optional<Engine::Task<>> PlayerUpdateSeasonsRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerUpdateSeasonsRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    auto last = std::find_if(rod.SeasonsHistory.begin(), rod.SeasonsHistory.end(),
                             [&rod](const SeasonData& season) { return season.Id == rod.CurrentSeasonId; });
    // A record whose current season is not in its history is given the first season as the one to
    // close.
    if (last == rod.SeasonsHistory.end()) {
        SeasonData& first = rod.SeasonsHistory.emplace_back();
        first.Id = FirstSeasonId;
        rod.CurrentSeasonId = FirstSeasonId;
        last = rod.SeasonsHistory.end() - 1;
    }
    // Both values are copied now: the reward rating is overwritten on the next line, and the
    // iterator must not be used after the wait or after SeasonEntry appends.
    const std::string lastId = last->Id;
    const std::int32_t previousReward = last->LastAcquiredRewardRating;
    last->RatingAtEndOfSeason = last->LastAcquiredRewardRating = RewardRating;
    EventAnswer answer;
    // A rescale names its event by id; otherwise the event is looked up by the current time.
    if (RescaleModel) {
        co_await AskEvent(RescaleModel->EventId, answer);
        // The closed season is found again by id, and the rescale's real rating replaces the
        // RewardRating stored before the wait.
        SeasonData& closed = SeasonEntry(rod, lastId);
        closed.RatingAtEndOfSeason = closed.LastAcquiredRewardRating = RescaleModel->RealRating;
    } else {
        co_await AskEvent(ServerClock::UtcNow(), answer);
    }
    if (!answer.answered) {
        co_return;
    }
    // A source that answers with a failure still completes the operation: the closed season keeps
    // its new ratings, while the current season and league stay as they were.
    if (!answer.success) {
        onComplete();
        co_return;
    }
    // A successful answer without an event keeps the current season and goes on to the league
    // step.
    if (answer.event) {
        auto next = PayloadEntry(*answer.event, "nextSeasonId");
        if (!next) {
            co_return;
        }
        SeasonData& season = SeasonEntry(rod, *next);
        if (RescaleModel) {
            // The lowest of the three wins, so the new season starts no higher than the reward
            // rating already reached. A previous 900 and a rescaled 700 give 700, or
            // MaxRewardRating if that is lower.
            season.LastAcquiredRewardRating = std::min({previousReward, RescaleModel->RescaledRating, MaxRewardRating});
            // This is stored before the league step, so that step sees the record with the
            // rescaled rating.
            rod.TrophyRoadRating = RescaleModel->RescaledRating;
        }
        rod.CurrentSeasonId = *next;
    }
    bool applied = false;
    co_await ApplyRatingLeague(*this, rod, applied);
    if (applied) {
        onComplete();
    }
}

std::optional<Engine::Task<>> PlayerUpdateCurrentSeasonRequest::UpdateProfile(ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerUpdateCurrentSeasonRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    EventAnswer answer;
    co_await AskEvent(ServerClock::UtcNow(), answer);
    if (!answer.answered) {
        co_return;
    }
    // Only a missing answer stops the operation earlier. An answer without an event, failed or
    // not, completes with the current season unchanged.
    if (answer.event) {
        auto current = PayloadEntry(*answer.event, "seasonId");
        if (!current) {
            co_return;
        }
        // The returned entry is not needed; the call makes sure the history contains the season
        // before its id becomes current.
        SeasonEntry(rod, *current);
        rod.CurrentSeasonId = *current;
    }
    onComplete();
}

std::optional<Engine::Task<>> PlayerAddAvatarRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAddAvatarRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // An empty id ends without onComplete, whereas an avatar already owned completes without being
    // added twice.
    if (AvatarId.empty()) {
        co_return;
    }
    if (std::find(rod.OwnedAvatarsId.begin(), rod.OwnedAvatarsId.end(), AvatarId) == rod.OwnedAvatarsId.end()) {
        rod.OwnedAvatarsId.push_back(AvatarId);
    }
    // Completion is reported before the wait, so the coroutine itself ends later than its result.
    onComplete();
    co_await Engine::NextFrame();
}

std::optional<Engine::Task<>> PlayerChangeAvatarRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // The old id is kept before it is overwritten, because OnOperationComplete hands it to
    // OnSuccess.
    _previous = rod.AvatarId;
    rod.AvatarId = AvatarId;
    onComplete();
    return std::nullopt;
}

void PlayerChangeAvatarRequest::OnOperationComplete(bool success) {
    if (success && OnSuccess) {
        OnSuccess(_previous);
    }
}

std::optional<Engine::Task<>> CheatAddLoginRewardRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Moves both stored dates back by one day, so a date on the 10th becomes the 9th. Each is
// converted to UTC for the step and then back to its stored text form.
Engine::Task<> CheatAddLoginRewardRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // An absent date stays absent: there is no day to move back from.
    for (std::string* date : {&rod.TutorialFinishingDate, &rod.LastLrWindowShowDate}) {
        if (!date->empty()) {
            *date = TimeUtils::UtcToInnerTime(TimeUtils::InnerTimeToUtc(*date).AddDays(-1));
        }
    }
    onComplete();
    co_await Engine::NextFrame();
}

// The callback runs whether the operation succeeded or failed.
void CheatAddLoginRewardRequest::OnOperationComplete(bool) {
    if (OnCompleted) {
        OnCompleted();
    }
}

} // namespace VT::Requests
