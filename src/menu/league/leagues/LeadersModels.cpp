/*
 * Connects the leaderboard windows to the top and profile services and turns their answers into
 * events or callbacks. LeadersWindowModel posts the player's rating when the promotion model
 * reports a change, reads boards on request, and announces when the services connection comes up.
 * Its answers arrive later, so each checks a shared alive flag before touching the model. The
 * league board is read in a coroutine, because it may first need the server clock to judge the age
 * of the saved snapshot. LeadersPanelModel passes single requests straight to the services without
 * such a flag.
 */
#include "menu/league/leagues/LeadersModels.h"

#include "app/SessionStores.h"
#include "app/Telemetry.h"
#include "backend/client/ServiceManager.h"
#include "core/observables/ObservableValue.h"
#include "core/util/TimeUtils.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "menu/services/TopService.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace VT::MainMenu {

namespace {

// Null when there is no service or when it is not the transport implementation, so callers check
// the result before use.
Transport::TopService* TopServiceOf() {
    return dynamic_cast<Transport::TopService*>(ServiceManager::GetService<VT::TopService>().Get());
}

ProfileService* ProfileServiceOf() {
    return ServiceManager::GetService<ProfileService>().Get();
}

// A profile without a league counts as league 0.
std::int32_t LeagueNumberOf(const ProfileModel& profile) {
    const auto& league = profile.League().Value();
    return league ? league->Number().Value() : 0;
}

} // namespace

std::string LeadersWindowModel::Country() {
    const std::string& country = ModelCollection::Instance().GeoLocation.Country;
    return country.empty() ? std::string(DefaultCountry) : country;
}

void LeadersWindowModel::Start() {
    // This flag and _postingSubscribed record what was really subscribed, so OnDestroy undoes only
    // that, even if Start never ran.
    _started = true;
    if (LeaguePromotionModel* promotion = LeaguePromotionModel::Instance()) {
        promotion->OnRatingChanged += {this, &LeadersWindowModel::PostFFAScores};
        _postingSubscribed = true;
    }
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &LeadersWindowModel::OnEnvironmentChanged});
    // The environment may already exist when the subscription is made, so the present value is
    // passed in by hand; null is accepted.
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void LeadersWindowModel::OnDestroy() {
    *_alive = false;
    if (_postingSubscribed) {
        // The promotion model is looked up again because it may have gone away since Start.
        if (LeaguePromotionModel* promotion = LeaguePromotionModel::Instance()) {
            promotion->OnRatingChanged -= {this, &LeadersWindowModel::PostFFAScores};
        }
    }
    if (_started) {
        EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &LeadersWindowModel::OnEnvironmentChanged});
        // Passing no environment removes the telemetry subscription and clears the reference.
        OnEnvironmentChanged(nullptr, nullptr, nullptr);
    }
}

void LeadersWindowModel::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                              EnvironmentSingleton* newValue) {
    // Subscribing and unsubscribing use an equal delegate built from the same object and method,
    // which is how the earlier subscription is found.
    const ValueChangedDelegate<ConnectionStatus> connection{this, &LeadersWindowModel::ServicesConnectionChanged};
    // The old telemetry is released before the new one is taken, so a repeated call with the same
    // environment leaves one subscription, not two.
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->ServicesConnectionStatus().UnsubscribeOnChanged(connection);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (VT::Telemetry* telemetry = _telemetry.Get()) {
        telemetry->ServicesConnectionStatus().SubscribeOnChanged(connection);
    }
}

void LeadersWindowModel::ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // Only the step into Yes counts: a change from another status to Yes raises the event, while
    // Yes to Yes or a lost connection doesn't.
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes) {
        _onServiceConnected.Invoke();
    }
}

// The arguments are ignored and the rating is read from the current profile. It is capped before
// the cast to 32 bits, which would otherwise change the number: 3000000000 is posted as
// 2147483647.
void LeadersWindowModel::PostFFAScores(std::int64_t, std::int64_t) {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    Transport::TopService* service = TopServiceOf();
    if (!profile || !service) {
        return;
    }
    const std::int64_t rating = profile->RealRating().Value();
    // A zero or negative rating is not posted, so no event follows either.
    if (rating <= 0) {
        return;
    }
    // The board keeps 32-bit scores; ratings never come near the limit.
    const auto scores =
        static_cast<std::int32_t>(std::min<std::int64_t>(rating, std::numeric_limits<std::int32_t>::max()));
    // The flag is tested before this is used, since the answer may come after the model is
    // destroyed. A failed post raises nothing.
    service->PostFFAScores(Country(), scores, [this, alive = _alive](bool success) {
        if (*alive && success) {
            _onFFAScoresPosted.Invoke();
        }
    });
}

// The event is passed by reference and must be a member of this model, because the alive flag is
// the only thing that guards its lifetime.
void LeadersWindowModel::ReadBoard(bool local, Engine::Event<void(Top)>& raised) {
    Transport::TopService* service = TopServiceOf();
    if (!service) {
        return;
    }
    // Captures the event by reference, so the flag has to be read first: once the model is gone
    // the reference is dangling. A failed read is silent, and listeners get no event.
    auto answer = [alive = _alive, &raised](bool success, Top top) {
        if (*alive && success) {
            raised.Invoke(std::move(top));
        }
    };
    if (local) {
        service->GetFFAScoresByCountry(Country(), std::nullopt, 0, BoardLimit, answer);
    } else {
        service->GetFFAScores(std::nullopt, 0, BoardLimit, answer);
    }
}

void LeadersWindowModel::GetGlobalFFATop() {
    ReadBoard(false, _onGlobalFFATopReceived);
}

void LeadersWindowModel::GetLocalFFATop() {
    ReadBoard(true, _onLocalFFATopReceived);
}

void LeadersWindowModel::GetGlobalTeamBattleTop() {
    ReadBoard(false, _onGlobalTeamBattleTopReceived);
}

void LeadersWindowModel::GetLocalTeamBattleTop() {
    ReadBoard(true, _onLocalTeamBattleTopReceived);
}

void LeadersWindowModel::GetLeagueTop() {
    StartCoroutine(ReadLeagueTop());
}

// The shared pointer keeps the profile alive across the wait. League, rating and service are read
// after it, so the request uses their values at that time.
Engine::Task<> LeadersWindowModel::ReadLeagueTop() {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    if (!profile) {
        co_return;
    }
    // Stays false when no snapshot was ever saved, and the clock is then not waited for.
    bool dayPassed = false;
    // A snapshot lasts until the next server day begins: its date is a server midnight.
    if (!profile->LeagueTopSavedDateTime.empty()) {
        // The server time is needed for the comparison below, so the clock must be ready before
        // UtcNow is read.
        co_await Requests::ServerClock::WaitInitialized();
        const DateTime saved = TimeUtils::InnerTimeToUtc(profile->LeagueTopSavedDateTime);
        // Counts whole days since the saved midnight: 23 hours later gives 0 and the snapshot
        // still holds, 25 hours later gives 1 and the day has passed.
        dayPassed = (Requests::ServerClock::UtcNow() - saved).Days() > 0;
    }
    std::optional<std::string> oldIds;
    const std::int32_t league = LeagueNumberOf(*profile);
    // Saved ids are handed on only if they belong to the league the player is in now; after a
    // change of league, or with no saved ids, listeners get an empty optional.
    if (league == profile->LeagueTopNumber && !profile->LeagueTopIds.empty()) {
        oldIds = profile->LeagueTopIds;
    }
    Transport::TopService* service = TopServiceOf();
    if (!service) {
        co_return;
    }
    // The day flag and the old ids are copied into the handler, because the coroutine has ended by
    // the time the answer comes.
    service->GetTopByLeague(league, profile->RealRating().Value(),
                            [this, alive = _alive, dayPassed, oldIds](bool success, auto profiles) {
                                if (*alive && success && profiles) {
                                    _onLeagueTopReceived.Invoke(*profiles, dayPassed, oldIds);
                                }
                            });
}

void LeadersWindowModel::SaveLeagueTopList(const std::vector<std::string>& ids) {
    auto request = std::make_shared<Requests::PlayerChangeLeagueTopRequest>();
    request->LeadersIds = ids;
    request->Execute();
}

// The callback runs only on success, so a caller must not rely on it to end a wait. It should also
// guard its own lifetime, as nothing here does.
void LeadersPanelModel::GetProfiles(const std::vector<std::string>& userIds,
                                    std::function<void(const LeagueTop&)> callback) {
    if (ProfileService* service = ProfileServiceOf()) {
        service->GetShortProfiles(userIds, [callback = std::move(callback)](bool success, const auto& profiles) {
            if (success && callback) {
                // Success without a list is passed on as an empty one, so the callback never has
                // to deal with null.
                callback(profiles ? *profiles : LeagueTop{});
            }
        });
    }
}

void LeadersPanelModel::GetLeaderProfile(const std::string& userId,
                                         std::function<void(std::shared_ptr<ProfileModel>)> callback) {
    if (ProfileService* service = ProfileServiceOf()) {
        // This answer has no success flag; the profile is passed on unchecked, so the callback has
        // to test it for null.
        service->GetProfiles({userId}, [callback = std::move(callback)](const std::string&, auto profile) {
            if (callback) {
                callback(std::move(profile));
            }
        });
    }
}

// With no service or a failed request the callback is not called, which leaves the caller's
// earlier rank in place.
void LeadersPanelModel::GetPlayerRankInTop(std::function<void(std::int32_t)> callback) {
    if (Transport::TopService* service = TopServiceOf()) {
        service->GetPlayerRankInTop([callback = std::move(callback)](bool success, std::int32_t rank) {
            if (success && callback) {
                callback(rank);
            }
        });
    }
}

} // namespace VT::MainMenu
