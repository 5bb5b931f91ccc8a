/*
 * Fills the lobby's player cards from the avatar list and keeps them current. StartUp waits for
 * the session, its mode and the avatar controller, then copies the controller's ids into an
 * observable list that Update refreshes by polling. An added id starts a coroutine that waits for
 * the avatar's data, picks the card set for the mode and binds the card at the avatar's colour
 * index. WaitPlayerReady later marks that card connected, and the card's own Update switches what
 * is visible. Removed or cleared ids empty the cards again.
 */
#include "match/session/PlayerProfilesHandler.h"

#include "core/util/Utils.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/session/AvatarsController.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT {

// Null only drops the reference. IsConnected is left alone, so whoever empties a card resets it
// too, as ClearProfile does.
void BattlePlayerProfileVar1::Player(VT::Player* player) {
    _player = player;
    if (!player) {
        return;
    }
    if (Engine::Image* avatar = _avatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            avatar->setSprite(avatars->GetAvatar(player->AvatarId.Get()));
        }
    }
    if (Engine::Text* nickname = _nicknameLabel.Get()) {
        nickname->setText(player->Nickname());
    }
    // The stored level counts from 0; players count from 1.
    if (Engine::Text* level = _levelText.Get()) {
        level->setText(std::to_string(player->Level() + 1));
    }
}

void BattlePlayerProfileVar1::Local(bool value) {
    _local = value;
    if (Engine::Text* nickname = _nicknameLabel.Get(); value && nickname) {
        nickname->setColor(_localPlayerTextColor);
    }
}

void BattlePlayerProfileVar1::Update() {
    Engine::GameObject* connected = _connectedContent.Get();
    Engine::GameObject* waiting = _notConnectedContent.Get();
    // The two contents are swapped as a pair; with either one unassigned the card leaves both as
    // they are.
    if (!connected || !waiting) {
        return;
    }
    connected->SetActive(IsConnected);
    waiting->SetActive(!IsConnected);
    if (Engine::GameObject* spinner = _loadingImage.Get(); spinner && !IsConnected) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: a 0.1 second
        // frame turns it by -30 degrees.
        spinner->transform().Rotate(0, 0, SpinnerSpeed * Engine::Time::deltaTime());
    }
}

void PlayerProfilesHandler::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> PlayerProfilesHandler::StartUp() {
    // Has to come before any card is bound, because AddProfile uses the position in this list as
    // the colour index. After the shuffle, colour 2 gets whichever card landed at position 2.
    Utils::ShuffleArray(_ffaProfiles);
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // The session is fetched again in each test because it can disappear between frames; the check
    // after the pause below repeats it for the same reason.
    Engine::WaitUntil mode([] { return GameSession::Instance() && GameSession::Instance()->GetGameMode(); });
    co_await mode;
    Engine::WaitUntil avatars([] { return AvatarsController::Instance() != nullptr; });
    co_await avatars;
    co_await Engine::WaitForSeconds(0.1);
    if (GameSession* current = GameSession::Instance(); current && current->GetGameMode()) {
        _gameModeType = current->GetGameMode()->Type();
    }
    AvatarsController* controller = AvatarsController::Instance();
    if (!controller) {
        co_return;
    }
    _avatarsIds =
        std::make_unique<ObservableCollection<std::uint32_t>>([](std::uint32_t a, std::uint32_t b) { return a == b; });
    // The first ids are loaded before any handler is subscribed, so they reach the handlers
    // through the Flush below.
    _avatarsIds->SetData(controller->AvatarsIds.Items());
    _avatarsIds->OnElementAdded().Subscribe({this, &PlayerProfilesHandler::PlayerAddedHandler});
    _avatarsIds->OnElementRemoved().Subscribe({this, &PlayerProfilesHandler::PlayerRemovedHandler});
    _avatarsIds->OnCollectionCleared().Subscribe({this, &PlayerProfilesHandler::PlayersClearedHandler});
    _avatarsIds->Flush({this, &PlayerProfilesHandler::PlayersClearedHandler},
                       {this, &PlayerProfilesHandler::PlayerAddedHandler});
}

void PlayerProfilesHandler::Update() {
    AvatarsController* controller = AvatarsController::Instance();
    // Does nothing until StartUp has created the list. While the controller is missing the last
    // ids are kept, so its absence alone does not count as players leaving.
    if (_avatarsIds && controller) {
        _avatarsIds->SetData(controller->AvatarsIds.Items());
    }
}

void PlayerProfilesHandler::OnDestroy() {
    // The polled list goes with the component: nothing stays subscribed.
    _avatarsIds.reset();
}

bool PlayerProfilesHandler::IsTeamBattle() const {
    return _gameModeType == GameModeType::Team;
}

void PlayerProfilesHandler::PlayerAddedHandler(std::uint32_t netId) {
    StartCoroutine(PlayerAddedHandlerInternal(netId));
}

Engine::Task<> PlayerProfilesHandler::PlayerAddedHandlerInternal(std::uint32_t netId) {
    // The local player is needed further down, where its team is compared with the avatar's.
    Engine::WaitUntil local([] { return Player::My() != nullptr; });
    co_await local;
    Engine::Ref<Player> avatar = Player::GetPlayerByNetID(netId);
    // An id can be listed before its avatar can be found here, so the lookup is repeated each
    // frame.
    while (!avatar) {
        co_await Engine::WaitForNextFrame();
        avatar = Player::GetPlayerByNetID(netId);
    }
    Engine::WaitUntil named([avatar] { return !avatar || !avatar->Nickname().empty(); });
    co_await named;
    // A negative index means no colour yet, and AddProfile would find no card for it. Both waits
    // also end if the avatar disappears, which the check after them catches.
    Engine::WaitUntil coloured([avatar] { return !avatar || avatar->ColorIndex.Get() >= 0; });
    co_await coloured;
    if (!avatar) {
        co_return;
    }
    // Modes other than deathmatch and team use the duel cards. In a team match with the local
    // player on team 1, an avatar of team 1 goes to the own side and any other to the enemy side.
    Cards* cards = &_duelProfiles;
    if (_gameModeType == GameModeType::Deathmatch) {
        cards = &_ffaProfiles;
    } else if (IsTeamBattle()) {
        cards = Team::GetPlayerTeamIndex(avatar.Get()) == Team::GetPlayerTeamIndex(Player::My()) ? &_myTeamProfiles
                                                                                                 : &_enemyTeamProfiles;
    }
    AddProfile(*cards, *avatar);
}

// Compares account ids. Without a loaded profile nobody counts as local.
bool PlayerProfilesHandler::IsLocalUser(const Player& avatar) {
    const Profile* profile = Profile::Instance();
    const auto* model = profile ? profile->CurrentProfile().get() : nullptr;
    return model && avatar.UserId() == model->UserId;
}

// Walks the cards once: taken ones have their local mark refreshed, empty ones are passed over
// until the position equals the colour index. With colour 2 and only card 0 taken, card 0 is
// refreshed, card 1 skipped and card 2 filled. If that card is taken, null or beyond the end, the
// avatar gets no card.
void PlayerProfilesHandler::AddProfile(Cards& cards, Player& avatar) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        BattlePlayerProfileVar1* card = cards[i].Get();
        if (!card) {
            continue;
        }
        if (Player* shown = card->Player()) {
            card->Local(IsLocalUser(*shown));
            continue;
        }
        if (static_cast<std::int32_t>(i) != avatar.ColorIndex.Get()) {
            continue;
        }
        // Prevents a second card, and a second subscription, for an avatar this set already shows.
        if (GetProfileWithPlayer(cards, &avatar)) {
            return;
        }
        card->Player(&avatar);
        card->Local(IsLocalUser(avatar));
        avatar.OnPlayerConnectedChanged.Subscribe({this, &PlayerProfilesHandler::OnPlayerConnectedChanged});
        // Called by hand once, since the avatar may have connected before the subscription was
        // made.
        OnPlayerConnectedChanged(&avatar);
        return;
    }
}

BattlePlayerProfileVar1* PlayerProfilesHandler::GetProfileWithPlayer(const Cards& cards, const Player* avatar) {
    for (const auto& card : cards) {
        // The avatar test matters: without it a null avatar would match the first empty card.
        if (card && avatar && card->Player() == avatar) {
            return card.Get();
        }
    }
    return nullptr;
}

// The event carries only the avatar, so the sets are searched for its card. The new state is not
// read here; WaitPlayerReady checks it.
void PlayerProfilesHandler::OnPlayerConnectedChanged(Player* avatar) {
    for (const Cards* cards : {&_ffaProfiles, &_myTeamProfiles, &_enemyTeamProfiles, &_duelProfiles}) {
        if (BattlePlayerProfileVar1* card = GetProfileWithPlayer(*cards, avatar)) {
            StartCoroutine(WaitPlayerReady(card));
            return;
        }
    }
}

// Takes the card as a Ref by value, because card and avatar can both be destroyed while the
// coroutine is suspended.
Engine::Task<> PlayerProfilesHandler::WaitPlayerReady(Engine::Ref<BattlePlayerProfileVar1> card) {
    Engine::Ref<Player> avatar = card ? card->Player() : nullptr;
    if (!avatar) {
        co_return;
    }
    // Ends untouched once the card is emptied or shows someone else.
    const auto gone = [card, avatar] { return !card || !avatar || card->Player() != avatar.Get(); };
    // The gone test comes first in both waits, so a vanished avatar is never dereferenced.
    Engine::WaitUntil initialised(
        [gone, avatar] { return gone() || (avatar->IsInitialized() && Player::My() != nullptr); });
    co_await initialised;
    Engine::WaitUntil ready([gone, avatar] { return gone() || (avatar->IsConnected() && avatar->IsReady()); });
    co_await ready;
    if (!gone()) {
        card->IsConnected = true;
    }
}

void PlayerProfilesHandler::PlayerRemovedHandler(std::uint32_t netId) {
    const Player* avatar = Player::GetPlayerByNetID(netId);
    if (IsTeamBattle()) {
        RemoveProfile(_myTeamProfiles, avatar);
        RemoveProfile(_enemyTeamProfiles, avatar);
    } else {
        RemoveProfile(_ffaProfiles, avatar);
    }
    if (!avatar) {
        // The avatar is gone already: empty the cards whose avatar went with it.
        for (Cards* cards : {&_ffaProfiles, &_myTeamProfiles, &_enemyTeamProfiles}) {
            for (const auto& card : *cards) {
                // Cards that never held a player already have IsConnected false, so this changes
                // nothing for them.
                if (card && !card->Player()) {
                    card->IsConnected = false;
                }
            }
        }
    }
}

void PlayerProfilesHandler::RemoveProfile(Cards& cards, const Player* avatar) {
    if (BattlePlayerProfileVar1* card = GetProfileWithPlayer(cards, avatar)) {
        ClearProfile(*card);
    }
}

void PlayerProfilesHandler::ClearProfile(BattlePlayerProfileVar1& card) {
    // Read before the card is emptied, since unsubscribing needs the avatar. Emptying the card
    // also makes a pending WaitPlayerReady for it stop without effect.
    Player* avatar = card.Player();
    if (!avatar) {
        return;
    }
    avatar->OnPlayerConnectedChanged.Unsubscribe({this, &PlayerProfilesHandler::OnPlayerConnectedChanged});
    card.Player(nullptr);
    card.IsConnected = false;
}

void PlayerProfilesHandler::ClearProfiles(Cards& cards) {
    for (const auto& card : cards) {
        if (card) {
            ClearProfile(*card);
        }
    }
}

void PlayerProfilesHandler::PlayersClearedHandler() {
    if (IsTeamBattle()) {
        ClearProfiles(_myTeamProfiles);
        ClearProfiles(_enemyTeamProfiles);
    } else {
        ClearProfiles(_ffaProfiles);
    }
}

} // namespace VT
