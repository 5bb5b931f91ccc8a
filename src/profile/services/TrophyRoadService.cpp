/*
 * Tracks the trophy road: which rewards are acquired, unlocked or locked, when the season ends,
 * and what happens when ratings are rescaled. Start-up runs as a task that waits for the
 * persistence manager and the profile, then subscribes to pushed rescale messages and rating
 * changes. Rating changes become unlock events; rescale messages, pushed or fetched, go through
 * one handler that updates the season and announces it. Season look-ups go through one fetch
 * helper and also serve the season operations through an adapter object. Deferred work holds a
 * shared alive flag, which the destructor clears.
 */
#include "profile/services/TrophyRoadService.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/messages/ActivityData.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/core/World.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileSubModels.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/ServerClock.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/services/GiftAcceptance.h"

#include <algorithm>

namespace VT::Services {

namespace {

bool HasProfile() {
    Profile* holder = Profile::Instance();
    return holder && holder->CurrentProfile();
}

// Null covers both a missing profile and a profile without a season, so callers need one test.
std::shared_ptr<SeasonModel> CurrentSeason() {
    return HasProfile() ? PlayerClientDataAdapter::Instance().CurrentSeason().Value() : nullptr;
}

std::int32_t CurrentRating() {
    return HasProfile() ? PlayerClientDataAdapter::Instance().TrophyRoadRating().Value() : 0;
}

// The service's start-up: the forced-update hook once the persistence manager exists, then the inbox and
// rating subscriptions once the current profile does.
Engine::Task<> StartUp(TrophyRoadService* service, std::shared_ptr<bool> alive) {
    // Polls every 0.05 seconds. The flag is read before the service pointer is used after a wait,
    // since the service may have been destroyed meanwhile.
    while (*alive && !PersistenceManager::Instance()) {
        co_await Engine::WaitForSeconds(0.05);
    }
    if (!*alive) {
        co_return;
    }
    // The subscription is not removed on destruction; the captured flag turns it into a no-op
    // instead.
    PersistenceManager::Instance()->OnBeforeForceUpdateReceived += [service, alive] {
        if (*alive) {
            service->ReceivedRatingChangeHandler();
        }
    };
    // The rating subscription in Start needs a profile, so Start is held back until there is one.
    while (*alive && !HasProfile()) {
        co_await Engine::WaitForSeconds(0.05);
    }
    if (*alive) {
        service->Start();
    }
}

// Asks for the rescale messages once the server time runs; the answer is not applied.
Engine::Task<> FetchRescalesWhenTimeRuns(std::shared_ptr<bool> alive) {
    while (*alive && !Requests::ServerClock::IsInitialized()) {
        co_await Engine::WaitForSeconds(0.05);
    }
    if (*alive) {
        // The inbox is looked up after the wait, so one installed in the meantime is the one
        // asked.
        TrophyRoadSeams::Inbox().FetchRescaleMessages([](bool, std::vector<RescaleMessageModel>) {});
    }
}

// Compares by value because each query builds its own copies, which leaves no shared identity to
// compare.
bool SameReward(const TrophyRoadRewardData& a, const TrophyRoadRewardData& b) {
    return a.X == b.X && a.Id == b.Id && a.Type == b.Type && a.Amount == b.Amount;
}

} // namespace

// The season operations' event look-ups, answered by the service's own.
class TrophyRoadService::SeasonEventSource final : public Requests::ISeasonEventSource {
public:
    explicit SeasonEventSource(TrophyRoadService& service) : _service(service) {}

    void GetEvent(const DateTime& utcDate, Answer answer) override { _service.GetEvent(utcDate, std::move(answer)); }
    void GetEvent(std::int32_t eventId, Answer answer) override { _service.GetEvent(eventId, std::move(answer)); }

private:
    TrophyRoadService& _service;
};

TrophyRoadService::TrophyRoadService() : _seasonEvents(std::make_unique<SeasonEventSource>(*this)) {
    // The registry gets a plain pointer while the service keeps ownership, so the destructor has
    // to take it back.
    Requests::SeasonEvents::Set(_seasonEvents.get());
}

TrophyRoadService::~TrophyRoadService() {
    *_alive = false;
    // Clears the registration only if it is still this service's own; a service created later may
    // have replaced it, and its source must stay.
    if (Requests::SeasonEvents::Source() == _seasonEvents.get()) {
        Requests::SeasonEvents::Set(nullptr);
    }
}

// Listens to the inbox that is current at this moment, so a replacement has to be installed before
// Start runs. Each call adds its subscriptions again, so it is meant to run once per service.
void TrophyRoadService::Start() {
    TrophyRoadSeams::Inbox().OnDynamicRescaleMessageReceived() +=
        [this, alive = _alive](const RescaleMessageModel& message) {
            if (*alive) {
                RescaleRatingHandler(message);
            }
        };
    if (HasProfile()) {
        PlayerClientDataAdapter::Instance().TrophyRoadRating().OnChanged() +=
            [this, alive = _alive](std::int32_t from, std::int32_t to) {
                if (*alive) {
                    TrophyRoadRatingChangedHandler(from, to);
                }
            };
    }
}

void TrophyRoadService::StartWhenReady() {
    // The start-up needs a world's task runner; without a current world nothing is scheduled.
    if (Engine::World* world = Engine::World::Current()) {
        world->Tasks().Start(StartUp(this, _alive));
    }
}

void TrophyRoadService::ReceivedRatingChangeHandler() {
    if (Engine::World* world = Engine::World::Current()) {
        world->Tasks().Start(FetchRescalesWhenTimeRuns(_alive));
    }
}

bool TrophyRoadService::IsReady() const {
    return Requests::ServerClock::IsInitialized() && HasProfile();
}

// Shared by the event queries: done receives the models on success, possibly an empty list, and no
// value on failure. It runs before the handle completes and, without a request manager, before
// this call returns.
std::shared_ptr<AsyncOperation<std::optional<ServerEvents>>>
TrophyRoadService::Fetch(const std::string& url, std::function<void(const std::optional<ServerEvents>&)> done) {
    auto op = std::make_shared<AsyncOperation<std::optional<ServerEvents>>>();
    if (!_requestManager) {
        done(std::nullopt);
        op->CompleteWithData(std::nullopt);
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", url, {}, {}, true, false);
    SetRequestCallback<std::vector<DataContainers::ServerEventData>>(
        *request, [op, done = std::move(done)](bool success, const std::vector<DataContainers::ServerEventData>& data) {
            std::optional<ServerEvents> events;
            if (success) {
                // Makes the optional hold a list even when no records came, so an empty answer is
                // not taken for a failure.
                events.emplace();
                for (const auto& record : data) {
                    auto model = std::make_shared<ServerEventModel>();
                    model->UpdateFrom(record);
                    events->push_back(std::move(model));
                }
            }
            done(events);
            op->CompleteWithData(std::move(events));
        });
    return _requestManager->SendRequest(request, op, false, true, false, std::string("TrophyRoadService"));
}

std::shared_ptr<AsyncOperation<std::optional<ServerEvents>>>
TrophyRoadService::GetSeasonEvents(std::function<void(const std::optional<ServerEvents>&)> callback) {
    // Wraps the callback because Fetch calls done without testing it, while callers here may pass
    // none.
    return Fetch(GET_EVENTS, [callback = std::move(callback)](const std::optional<ServerEvents>& events) {
        if (callback) {
            callback(events);
        }
    });
}

std::shared_ptr<AsyncOperation<std::shared_ptr<ServerEventModel>>>
TrophyRoadService::GetEvent(const DateTime& date,
                            std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback) {
    auto op = std::make_shared<AsyncOperation<std::shared_ptr<ServerEventModel>>>();
    GetSeasonEvents([op, date, callback = std::move(callback)](const std::optional<ServerEvents>& events) {
        std::shared_ptr<ServerEventModel> found;
        for (const auto& event : events.value_or(ServerEvents{})) {
            // The end is exclusive, so back-to-back seasons do not overlap: with seasons from 100
            // to 200 and from 200 to 300, date 200 falls in the second. The first enabled match in
            // the backend's order wins.
            if (event->Enabled && event->Type == ServerEventType::SeasonEnd && event->StartTime <= date &&
                date < event->EndTime) {
                found = event;
                break;
            }
        }
        // Completes the handle before the callback, the reverse of the look-up by id. A failed
        // request and a list without a match both end as not found.
        op->CompleteWithData(found);
        if (callback) {
            callback(found != nullptr, found);
        }
    });
    return op;
}

std::shared_ptr<AsyncOperation<std::shared_ptr<ServerEventModel>>>
TrophyRoadService::GetEvent(std::int32_t id, std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback) {
    auto op = std::make_shared<AsyncOperation<std::shared_ptr<ServerEventModel>>>();
    ParameterizedUrlBuilder url(GET_EVENTS);
    // Lets the backend filter by id, so the first record of the answer is taken without comparing
    // ids again.
    url.AddField("_id.eq", std::to_string(id));
    Fetch(url.ToString(), [op, callback = std::move(callback)](const std::optional<ServerEvents>& events) {
        std::shared_ptr<ServerEventModel> found = events && !events->empty() ? events->front() : nullptr;
        if (callback) {
            // The flag tells whether the request succeeded, not whether an event was found: an
            // empty answer gives true with a null event, so callers test the pointer as well.
            callback(events.has_value(), found);
        }
        op->CompleteWithData(found);
    });
    return op;
}

std::shared_ptr<AsyncOperation<std::optional<DateTime>>> TrophyRoadService::GetSeasonEndTimeUtc() {
    auto op = std::make_shared<AsyncOperation<std::optional<DateTime>>>();
    GetEvent(Requests::ServerClock::UtcNow(), [op](bool found, const std::shared_ptr<ServerEventModel>& event) {
        // A true flag from the look-up by date guarantees an event, so its end time can be read
        // without a null test.
        op->CompleteWithData(found ? std::optional<DateTime>(event->EndTime) : std::nullopt);
    });
    return op;
}

// Walks the non-tutorial leagues and lets keep choose from each league's rewards for the current
// season. Without road data or a season the result is empty, so the queries built on it need no
// checks of their own.
template <class Keep> std::vector<TrophyRoadRewardData> TrophyRoadService::Rewards(Keep keep) const {
    std::vector<TrophyRoadRewardData> rewards;
    auto road = MetaRegistryData::TrophyRoadServerData();
    auto season = CurrentSeason();
    if (!road || !season) {
        return rewards;
    }
    for (const auto& league : road->GetAllLeaguesExceptTutorial()) {
        const auto* list = league ? road->GetLeagueRewards(league->GUID, season->Id) : nullptr;
        // Two tests because the look-up may give no pointer at all, or a pointer to an empty
        // optional.
        if (list && *list) {
            keep(*league, **list, rewards);
        }
    }
    return rewards;
}

std::vector<TrophyRoadRewardData> TrophyRoadService::GetAcquiredTrophies() const {
    auto season = CurrentSeason();
    // The 0 is just a placeholder: without a season, Rewards returns before this value is compared
    // with anything.
    const std::int32_t last = season ? season->LastAcquiredRewardRating : 0;
    return Rewards([last](const auto&, const std::vector<TrophyRoadRewardData>& list, auto& out) {
        for (const auto& reward : list) {
            if (reward.X <= last) {
                out.push_back(reward);
            }
        }
    });
}

std::vector<TrophyRoadRewardData> TrophyRoadService::GetUnlockedTrophies() const {
    return GetUnlockedTrophies(CurrentRating());
}

// Takes the rating as a parameter so that the rating change handler can ask about the old and the
// new rating alike.
std::vector<TrophyRoadRewardData> TrophyRoadService::GetUnlockedTrophies(std::int32_t rating) const {
    return Rewards([rating](const auto& league, const std::vector<TrophyRoadRewardData>& list, auto& out) {
        for (const auto& stage : league.Stages.value_or(std::vector<DataContainers::TrophyRoad::LeagueStageData>{})) {
            if (stage.X1 > rating) {
                continue;
            }
            for (const auto& reward : list) {
                // Stages are half-open, so a reward on a border counts once: with stages 0 to 100
                // and 100 to 200, a reward at 100 belongs to the second. At rating 150 a reward at
                // 120 is unlocked and one at 160 is not. A reward outside all stages of its league
                // is left out.
                if (stage.X1 <= reward.X && reward.X < stage.X2 && reward.X <= rating) {
                    out.push_back(reward);
                }
            }
        }
    });
}

std::vector<TrophyRoadRewardData> TrophyRoadService::GetLockedTrophies() const {
    const std::int32_t rating = CurrentRating();
    return Rewards([rating](const auto& league, const std::vector<TrophyRoadRewardData>& list, auto& out) {
        for (const auto& stage : league.Stages.value_or(std::vector<DataContainers::TrophyRoad::LeagueStageData>{})) {
            if (stage.X1 < rating) {
                continue;
            }
            for (const auto& reward : list) {
                if (stage.X1 <= reward.X && reward.X < stage.X2 && reward.X > rating) {
                    out.push_back(reward);
                }
            }
        }
    });
}

void TrophyRoadService::TrophyRoadRatingChangedHandler(std::int32_t oldRating, std::int32_t newRating) {
    if (!CurrentSeason()) {
        return;
    }
    // The old state is recomputed from the old rating, so the service keeps no list between
    // changes. Going from 90 to 130 with staged rewards at 100 and 120 raises both; a falling
    // rating raises none, because its unlocked set lies within the old one.
    const auto before = GetUnlockedTrophies(oldRating);
    for (const auto& reward : GetUnlockedTrophies(newRating)) {
        if (std::none_of(before.begin(), before.end(), [&](const auto& old) { return SameReward(old, reward); })) {
            OnUnlockedReward.Invoke(reward);
        }
    }
}

std::shared_ptr<AsyncOperation<bool>> TrophyRoadService::AcquireTrophy(const TrophyRoadRewardData& reward,
                                                                       std::int32_t rewardRating,
                                                                       std::function<void(bool)> callback) {
    GiftClaim claim;
    DataContainers::GiftData gift;
    gift._id = reward.Id;
    gift._count = reward.Amount;
    claim.Gifts.push_back(std::move(gift));
    // Marks the claim with the season rating the caller names, which is separate from the reward's
    // own position.
    claim.SeasonRewardRating = rewardRating;
    return GiftAcceptance::Current().Accept(std::move(claim),
                                            [this, reward, callback = std::move(callback)](bool success) {
                                                if (callback) {
                                                    callback(success);
                                                }
                                                // The event follows the callback and is raised for
                                                // successful claims alone; the reward was captured
                                                // by value, so the caller's object may be gone by
                                                // then.
                                                if (success) {
                                                    OnAcquiredReward.Invoke(reward);
                                                }
                                            });
}

// Handles pushed and fetched messages alike. The season update is conditional, but the season
// events are raised for each message, with the end before the start.
void TrophyRoadService::RescaleRatingHandler(const RescaleMessageModel& message) {
    auto rating = MetaRegistryData::RatingServerData();
    const auto bottom = static_cast<std::int64_t>(rating ? rating->MasterLeagueBottom : 0);
    const std::int64_t real = HasProfile() ? PlayerClientDataAdapter::Instance().RealRating().Value() : 0;
    // The comparison is strict: with a bottom of 1000, a real rating of 1200 runs the update with
    // 1000 as the reward rating, while exactly 1000 skips it. Missing rating data skips it too.
    if (rating && real > bottom) {
        TrophyRoadSeams::SeasonUpdate().Run(message, bottom);
    }
    SeasonEnded.Invoke(message);
    SeasonStarted.Invoke();
    // Deleting comes last, after the update was started and the listeners were told. A message
    // without an id cannot be named to the inbox and is left alone.
    if (message.Id && !message.Id->empty()) {
        TrophyRoadSeams::Inbox().DeleteMessages({*message.Id});
    }
}

// Handles the messages in the order the inbox gives them, before the handle completes. The result
// is true if there was at least one; false stands for both an empty inbox and a failed fetch.
std::shared_ptr<AsyncOperation<bool>> TrophyRoadService::CheckRatingRescales() {
    auto op = std::make_shared<AsyncOperation<bool>>();
    TrophyRoadSeams::Inbox().FetchRescaleMessages([this, op](bool success, std::vector<RescaleMessageModel> messages) {
        if (!success) {
            op->CompleteWithData(false);
            return;
        }
        for (const auto& message : messages) {
            RescaleRatingHandler(message);
        }
        op->CompleteWithData(!messages.empty());
    });
    return op;
}

// Gives the rank from the first rescale message, or -1 when the fetch fails or there is no
// message. The messages with ids are deleted as part of the call.
std::shared_ptr<AsyncOperation<std::int32_t>> TrophyRoadService::GetOldPlaceInTop() {
    auto op = std::make_shared<AsyncOperation<std::int32_t>>();
    TrophyRoadSeams::Inbox().FetchRescaleMessages([op](bool success, std::vector<RescaleMessageModel> messages) {
        if (!success) {
            op->CompleteWithData(-1);
            return;
        }
        std::vector<std::string> ids;
        for (const auto& message : messages) {
            if (message.Id) {
                ids.push_back(*message.Id);
            }
        }
        // Skips the inbox call when no message carried an id.
        if (!ids.empty()) {
            TrophyRoadSeams::Inbox().DeleteMessages(ids);
        }
        op->CompleteWithData(messages.empty() ? -1 : messages.front().Rank);
    });
    return op;
}

void InstallTrophyRoadServiceFactory() {
    ServiceManager::SetServiceFactory(ServiceSlot::TrophyRoad, [] {
        auto service = std::make_unique<TrophyRoadService>();
        // Started here rather than in the constructor, so a service built directly subscribes to
        // nothing until Start or StartWhenReady is called.
        service->StartWhenReady();
        return service;
    });
}

} // namespace VT::Services
