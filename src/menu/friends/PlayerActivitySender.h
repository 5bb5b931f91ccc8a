#pragma once

// Tells the friends' activity feeds of the player's own achievements: the last level, a card at its maximum
// level, a new legendary card, a higher league, a better place in the global top and the first Facebook link
// of the device. Shows nothing and waits for no answer.

#include "core/lifetime/ResettableMonoSingleton.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/di/Inject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/friends/FriendServices.h"
#include "profile/service/ProfileService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace VT {
class LeagueModel;
class ProfileModel;
namespace Models {
class CardModel;
}
} // namespace VT

namespace VT::MainMenu {
class CardInfoWindow;
}

namespace VT::MainMenu::Friend {

class PlayerActivitySender : public ResettableMonoSingleton<PlayerActivitySender>, public Engine::IInjectable {
    VT_INJECTABLE(PlayerActivitySender);

public:
    using ScoresPostedEvent = Engine::Event<void()>;
    // The leaderboard window's scores-posted event, while that window lives; the client's assembly sets it.
    static inline Engine::PerWorld<std::function<ScoresPostedEvent*()>> ScoresPostedSource;
    static constexpr const char* ConnectedFBBefore = "ConnectedFBBefore";

    void Construct(IActivityPoster& activityService, IRegistryDataAdapter& registryDataAdapter) {
        _poster = &activityService;
        _registryDataAdapter = &registryDataAdapter;
    }

    // Started: every handler is attached.
    bool Started() const { return _activityService != nullptr; }

    void PostActivityEnteredGlobalTop1(int place);
    void PostActivityEnteredGlobalTop10(int place);
    void PostActivityEnteredGlobalTop50(int place);
    void PostActivityEnteredGlobalTop100(int place);
    void PostActivityReachedMaxLevel();
    void PostActivityCardMaxUpgrade(const std::string& cardId);
    void PostActivityLegendaryCardOpen(const std::string& cardId);
    void PostActivityReachedNewLeague(int leagueId, int leagueStageId);

    void PlayerLevelChanged(std::int32_t oldValue, std::int32_t newValue);
    void LeagueChanged(std::int32_t oldValue, std::int32_t newValue);
    void OnCardAdded(std::shared_ptr<Models::CardModel> addedCard);
    void CardInfoWindowChanged(CardInfoWindow* sender, CardInfoWindow* oldValue, CardInfoWindow* newValue);
    void CardUpgraded(const std::string& cardId, std::int32_t level);
    void OnGlobalTopUpdated();
    void ProfileVendorTokenLinked(bool success, bool isConflict, const ProfileService::Token& token,
                                  ProfileService::LinkTokenServiceResponse serviceResponse);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Begin();
    void RankReceived(const std::shared_ptr<ProfileModel>& profile, std::int32_t rank);
    static ScoresPostedEvent* ScoresPosted();

    IActivityPoster* _activityService = nullptr;
    IActivityPoster* _poster = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    // What the handlers were attached to, so they come off the same objects.
    std::shared_ptr<ProfileModel> _profile;
    std::shared_ptr<LeagueModel> _league;
    ProfileService* _profileService = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
