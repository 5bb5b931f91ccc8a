/*
 * Turns changes in the player's progress into posts for the activity feed. Start launches a
 * coroutine that waits for the profile, the services and the scores event, then subscribes the
 * handlers; each handler tests its change before it leads to a post through the activity service.
 * Global ranks and the Facebook name come as answers to callbacks, which check a shared alive flag
 * before using the sender. OnDestroy clears that flag and removes the subscriptions.
 */
#include "menu/friends/PlayerActivitySender.h"

#include "backend/client/ServiceManager.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/messages/VendorToken.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/PlayerServerData.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/text/Ascii.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/friends/FriendServices.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "sdk/signin/SignIn.h"

#include <utility>

namespace VT::MainMenu::Friend {

namespace {

constexpr std::string_view FacebookTokenType = "Facebook";

// The places a top's entry is counted from: a better rank posts only when the stored one was outside it.
struct TopRow {
    // From and To are inclusive and count from zero, as the rank does: 1 to 9 covers second to
    // tenth place.
    std::int32_t From;
    std::int32_t To;
    // Not read for the row whose From is 0, which has a test of its own in RankReceived.
    std::int32_t StoredAtLeast;
    void (PlayerActivitySender::*Post)(int place);
};

} // namespace

// The four top posts share one signature so that the rows in RankReceived can point to them; place
// counts from one here. They use _activityService unchecked, as Begin sets it before subscribing
// the handler that leads to them.
void PlayerActivitySender::PostActivityEnteredGlobalTop1(int place) {
    _activityService->PostActivityEnteredGlobalTop1(place);
}

void PlayerActivitySender::PostActivityEnteredGlobalTop10(int place) {
    _activityService->PostActivityEnteredGlobalTop10(place);
}

void PlayerActivitySender::PostActivityEnteredGlobalTop50(int place) {
    _activityService->PostActivityEnteredGlobalTop50(place);
}

void PlayerActivitySender::PostActivityEnteredGlobalTop100(int place) {
    _activityService->PostActivityEnteredGlobalTop100(place);
}

void PlayerActivitySender::PostActivityReachedMaxLevel() {
    _activityService->PostActivityReachedMaxLevel();
}

void PlayerActivitySender::PostActivityCardMaxUpgrade(const std::string& cardId) {
    _activityService->PostActivityCardMaxUpgrade(cardId);
}

void PlayerActivitySender::PostActivityLegendaryCardOpen(const std::string& cardId) {
    _activityService->PostActivityLegendaryCardOpen(cardId);
}

void PlayerActivitySender::PostActivityReachedNewLeague(int leagueId, int leagueStageId) {
    _activityService->PostActivityReachedNewLeague(leagueId, leagueStageId);
}

void PlayerActivitySender::Start() {
    StartCoroutine(Begin());
}

// The code after the waits relies on them: it uses the current profile and the scores event
// without a null check. No handler is attached until the last wait is over, so changes made
// meanwhile post nothing.
Engine::Task<> PlayerActivitySender::Begin() {
    Engine::WaitUntil holder([] { return VT::Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profile;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    Engine::WaitUntil leaders([] { return ScoresPosted() != nullptr; });
    co_await leaders;
    // Without a poster the coroutine ends here with nothing subscribed, and the sender stays idle.
    if (!_poster) {
        co_return;
    }
    _activityService = _poster;
    const CardInfoWindow::InstanceField::ChangedDelegate windowChanged{this,
                                                                       &PlayerActivitySender::CardInfoWindowChanged};
    CardInfoWindow::InstanceObservation().Subscribe(windowChanged).Flush(windowChanged);
    *ScoresPosted() += {this, &PlayerActivitySender::OnGlobalTopUpdated};
    // Profile and league are kept as members so that OnDestroy detaches from these same objects
    // even if the current ones have changed by then.
    _profile = VT::Profile::Current();
    _league = _profile->League().Value();
    if (_league) {
        _league->Number().OnChanged() += {this, &PlayerActivitySender::LeagueChanged};
    }
    _profile->Level().OnChanged() += {this, &PlayerActivitySender::PlayerLevelChanged};
    _profile->CardsIds().OnElementAdded() += {this, &PlayerActivitySender::OnCardAdded};
    _profileService = RegistryService<ProfileService>();
    if (_profileService) {
        _profileService->OnProfileVendorTokenLinked += {this, &PlayerActivitySender::ProfileVendorTokenLinked};
    }
}

// The alive flag is cleared first, since a rank or Facebook answer may still arrive later and must
// not touch this object.
void PlayerActivitySender::OnDestroy() {
    *_alive = false;
    // Ends Begin if it is still waiting, so that it cannot subscribe a destroyed sender.
    StopAllCoroutines();
    if (Started()) {
        const CardInfoWindow::InstanceField::ChangedDelegate windowChanged{
            this, &PlayerActivitySender::CardInfoWindowChanged};
        CardInfoWindow::InstanceObservation().Unsubscribe(windowChanged);
        // Passing the current window as the old value and null as the new one runs only the
        // detaching half, which takes CardUpgraded off that window's controller.
        CardInfoWindowChanged(nullptr, CardInfoWindow::Instance(), nullptr);
        if (ScoresPostedEvent* posted = ScoresPosted()) {
            *posted -= {this, &PlayerActivitySender::OnGlobalTopUpdated};
        }
        if (_league) {
            _league->Number().OnChanged() -= {this, &PlayerActivitySender::LeagueChanged};
        }
        _profile->Level().OnChanged() -= {this, &PlayerActivitySender::PlayerLevelChanged};
        _profile->CardsIds().OnElementAdded() -= {this, &PlayerActivitySender::OnCardAdded};
        // A soft reset may have replaced the registry's profile service; the old one went with its handlers.
        if (_profileService && RegistryService<ProfileService>() == _profileService) {
            _profileService->OnProfileVendorTokenLinked -= {this, &PlayerActivitySender::ProfileVendorTokenLinked};
        }
        _activityService = nullptr;
    }
    ResettableMonoSingleton<PlayerActivitySender>::OnDestroy();
}

PlayerActivitySender::ScoresPostedEvent* PlayerActivitySender::ScoresPosted() {
    return *ScoresPostedSource ? (*ScoresPostedSource)() : nullptr;
}

// Posts when the new value is one below GetMaxLevel(): if that gives 30, a change to 29 posts.
void PlayerActivitySender::PlayerLevelChanged(std::int32_t /*oldValue*/, std::int32_t newValue) {
    const std::shared_ptr<DataContainers::PlayerServerData> player =
        _registryDataAdapter ? _registryDataAdapter->PlayerServerData() : nullptr;
    if (player && newValue == player->GetMaxLevel() - 1) {
        PostActivityReachedMaxLevel();
    }
}

// Only a rise posts: 3 to 4 sends league 4 with stage 0, and 4 to 3 sends nothing.
void PlayerActivitySender::LeagueChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue < newValue) {
        PostActivityReachedNewLeague(newValue, 0);
    }
}

void PlayerActivitySender::OnCardAdded(std::shared_ptr<Models::CardModel> addedCard) {
    if (!addedCard) {
        return;
    }
    const auto card = CardInfoWindow::GetCardServerData(addedCard->Id);
    if (card && card->Rarity() == DataContainers::CardRarity::Legendary) {
        PostActivityLegendaryCardOpen(card->Id);
    }
}

// Moves the upgrade handler from the old window's controller to the new one's. Either window or
// its controller may be null, and that half is then skipped.
void PlayerActivitySender::CardInfoWindowChanged(CardInfoWindow* /*sender*/, CardInfoWindow* oldValue,
                                                 CardInfoWindow* newValue) {
    if (oldValue) {
        if (CardUpgradeModelController* controller = oldValue->_cardUpgradeModelController.Get()) {
            controller->OnUpgraded -= {this, &PlayerActivitySender::CardUpgraded};
        }
    }
    if (newValue) {
        if (CardUpgradeModelController* controller = newValue->_cardUpgradeModelController.Get()) {
            controller->OnUpgraded += {this, &PlayerActivitySender::CardUpgraded};
        }
    }
}

void PlayerActivitySender::CardUpgraded(const std::string& cardId, std::int32_t level) {
    const std::shared_ptr<DataContainers::CardUpgradeServerData> balance =
        _registryDataAdapter ? _registryDataAdapter->CardUpgradeBalance() : nullptr;
    const auto card = CardInfoWindow::GetCardServerData(cardId);
    // The top level depends on the card's rarity, so both the balance and the card's data are
    // needed; if either is absent nothing is posted.
    if (balance && card && level == balance->GetMaxLevel(card->Rarity())) {
        PostActivityCardMaxUpgrade(cardId);
    }
}

void PlayerActivitySender::OnGlobalTopUpdated() {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    // The profile is captured with the request, so the rank is judged against the one that was
    // current when it was asked for. The flag is a shared copy and is tested first, as the sender
    // may be gone when the answer comes.
    _activityService->GetPlayerRankInTop(
        [this, alive = _alive, profile = std::move(profile)](bool success, std::int32_t rank) {
            if (*alive && success && profile) {
                RankReceived(profile, rank);
            }
        });
}

// Rank counts from zero. With a stored place of 25, rank 7 falls in the 1 to 9 row and 25 >= 10,
// so the top 10 is posted with place 8; with 9 stored nothing is posted, as the player was already
// inside. A stored -1 posts only for rank 0. Rank 150 matches no row and goes straight to the
// store request.
void PlayerActivitySender::RankReceived(const std::shared_ptr<ProfileModel>& profile, std::int32_t rank) {
    static constexpr TopRow Rows[] = {
        {0, 0, 1, &PlayerActivitySender::PostActivityEnteredGlobalTop1},
        {1, 9, 10, &PlayerActivitySender::PostActivityEnteredGlobalTop10},
        {10, 49, 50, &PlayerActivitySender::PostActivityEnteredGlobalTop50},
        {50, 99, 100, &PlayerActivitySender::PostActivityEnteredGlobalTop100},
    };
    const std::int32_t stored = profile->HighestPlaceInGlobalTop;
    for (const TopRow& row : Rows) {
        if (rank < row.From || rank > row.To) {
            continue;
        }
        // First place posts from any other stored place, a fresh profile's -1 included.
        const bool outside = row.From == 0 ? stored != 0 : stored >= row.StoredAtLeast;
        if (outside) {
            (this->*row.Post)(rank + 1);
        }
        break;
    }
    auto store = std::make_shared<Requests::PlayerChangeHighterPlaceInGlobalTop>();
    store->NewPlace = rank;
    store->Execute();
}

void PlayerActivitySender::ProfileVendorTokenLinked(bool success, bool isConflict, const ProfileService::Token& token,
                                                    ProfileService::LinkTokenServiceResponse /*serviceResponse*/) {
    // The token is tested for null before its type is read. The preference becomes 1 with the
    // first post, so later links on the same device post nothing.
    if (!success || isConflict || !token || Engine::PlayerPrefs::GetInt(ConnectedFBBefore, 0) == 1 ||
        !Engine::EqualsIgnoreCase(token->type(), FacebookTokenType)) {
        return;
    }
    const std::shared_ptr<Sdk::Facebook> facebook = SignInServices::Facebook();
    if (!facebook) {
        return;
    }
    facebook->GetUserData(
        std::nullopt, [this, alive = _alive](bool answered, const std::string&, const std::string& name) {
            // A failed answer has no name to show: the next link of the device tries again.
            if (!*alive || !answered || !_activityService) {
                return;
            }
            Engine::PlayerPrefs::SetInt(ConnectedFBBefore, 1);
            Engine::PlayerPrefs::Save();
            const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
            _activityService->PostActivityFacebookLinked(name, profile ? profile->AvatarId().Value() : 0);
        });
}

} // namespace VT::MainMenu::Friend
