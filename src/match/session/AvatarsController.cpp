/*
 * Turns the session's known players into networked avatars and teams. After the game mode type has
 * arrived, the server compares the known players with those it has already seen on every update,
 * and runs the added, removed or cleared handler for the differences. An added player gets a
 * spawned avatar at once, but its name, level, rating and cards are filled in only when its
 * profile is there, for bots after the human profiles. The synchronised id lists carry the avatars
 * and teams to the clients.
 */
#include "match/session/AvatarsController.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/AvatarSetupData.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SkinResolvers.h"
#include "match/session/Team.h"
#include "match/session/damage/PlayerRespawn.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>

namespace VT {

// One holder per world: Awake sets it, and OnDestroy empties it only if it still points to the
// object going away.
Engine::PerWorld<Engine::Ref<AvatarsController>> AvatarsController::_instance{
    Engine::Ref<AvatarsController>(ResetUtility::Register<AvatarsController, AvatarsController*>(
        "Instance", [] { return static_cast<AvatarsController*>(nullptr); }))};

VT_DESCRIBE(AvatarsController) {
    t.Property<&AvatarsController::GetForReset, &AvatarsController::SetForReset>("Instance").Private();
}

VT_NETWORK_DESCRIBE(AvatarsController, Engine::NetworkBehaviour) {
    t.SyncList("AvatarsIds", &AvatarsController::AvatarsIds);
    t.SyncList("_teamsIds", &AvatarsController::_teamsIds);
    t.ServerOnly(&AvatarsController::KnownPlayerAddedHandler,
                 "void VT::AvatarsController::KnownPlayerAddedHandler(VT::KnownPlayer)");
    t.ServerOnly(&AvatarsController::KnownPlayerRemovedHandler,
                 "void VT::AvatarsController::KnownPlayerRemovedHandler(VT::KnownPlayer)");
    t.ServerOnly(&AvatarsController::KnownPlayersClearedHandler,
                 "void VT::AvatarsController::KnownPlayersClearedHandler()");
    t.ServerOnly(&AvatarsController::KnownPlayerProfileChangedHandler,
                 "void VT::AvatarsController::KnownPlayerProfileChangedHandler(VT::KnownPlayer)");
}

namespace {
constexpr const char* PlayersRootName = "Players";
// Colours run from 0 to 2, so a team has distinct ones for three players.
constexpr std::int32_t ColorCount = 3;

// The sizes are compared first because the three-iterator std::equal would read past a shorter
// second string. The casts to unsigned char are needed as std::tower is undefined for negative
// values; "Card_A" equals "card_a".
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsTeamBattle(std::int32_t type) {
    return type == GameModeType::Team;
}
} // namespace

AvatarsController::AvatarsController() = default;
AvatarsController::~AvatarsController() = default;

void AvatarsController::Awake() {
    *_instance = this;
    _gameSession = GetComponent<GameSession>();
    // This is the controller's own copy: each name given to a bot is taken out of it.
    _availableBotNicknames = AvatarSetupData::BotNicknames();
    // The result is not used; the call makes sure that the root exists before the first avatar
    // needs it.
    PlayersRoot();
}

Engine::GameObject& AvatarsController::PlayersRoot() {
    // A root of the scene only: a lookup by name alone would take any deeper object of that name (a HUD part,
    // say), and the avatars would go down with it when it is switched off.
    for (Engine::GameObject* root : gameObject().scene().GetRootGameObjects()) {
        if (root && root->name() == PlayersRootName) {
            return *root;
        }
    }
    return Engine::GameObject::Create(PlayersRootName);
}

void AvatarsController::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> AvatarsController::StartUp() {
    // Adding a player reads the game mode to choose its colour, so nothing is created before the
    // mode is known. Without a session the wait does not end.
    Engine::WaitUntil typeSent([this] { return _gameSession && _gameSession->IsGameModeTypeSend.Get(); });
    co_await typeSent;
    if (isServer()) {
        _equipmentManager = std::make_unique<EquipmentManager>(*_gameSession);
        // The known players are polled: the replay is a clear, then every player already listed, in order.
        KnownPlayersClearedHandler();
        // The seen list is still empty here, so each player listed so far is handled as new.
        PollKnownPlayers();
    }
    // Update polls only once this is set, so the clear and the first poll above come before its
    // own. The server role is remembered as it was at this moment, for Update and OnDestroy.
    Initialized = true;
    _wasServer = isServer();
}

void AvatarsController::Update() {
    if (Initialized && _wasServer) {
        PollKnownPlayers();
    }
}

// Finds who came and went by comparing the session's list with the seen one. With A, B, C seen and
// A, C, D current, B is removed, D is added and the seen list ends as A, C, D.
void AvatarsController::PollKnownPlayers() {
    GameSession* session = _gameSession.Get();
    if (!session) {
        return;
    }
    const KnownPlayers& current = session->GetKnownPlayers();
    // A list that has become empty is handled as one clear instead of a removal for each player.
    if (current.empty() && !_seenKnownPlayers.empty()) {
        _seenKnownPlayers.clear();
        KnownPlayersClearedHandler();
        return;
    }
    // In the steady state the seen list holds the session's players in its order (both append, and erase in
    // place): one pass over both then tells that nobody came or went. Any other difference takes the full walk.
    if (std::equal(current.begin(), current.end(), _seenKnownPlayers.begin(), _seenKnownPlayers.end())) {
        return;
    }
    const auto gone = [&](const auto& player) {
        return std::find(current.begin(), current.end(), player) == current.end();
    };
    // The copy guards the walk against the handlers; in steady state none has gone and nothing is copied.
    if (std::any_of(_seenKnownPlayers.begin(), _seenKnownPlayers.end(), gone)) {
        const KnownPlayers seen = _seenKnownPlayers;
        for (const auto& player : seen) {
            if (gone(player)) {
                // Forgotten before the handler runs, so the seen list is already up to date inside
                // it.
                std::erase(_seenKnownPlayers, player);
                KnownPlayerRemovedHandler(player);
            }
        }
    }
    for (const auto& player : current) {
        if (std::find(_seenKnownPlayers.begin(), _seenKnownPlayers.end(), player) == _seenKnownPlayers.end()) {
            // Marked as seen before the handler runs: a player whose avatar cannot be made, for
            // want of a template, is logged once and not tried again every frame.
            _seenKnownPlayers.push_back(player);
            KnownPlayerAddedHandler(player);
        }
    }
}

// Resolves the synchronised team ids to live teams, looking first among those made here and then
// in the general team list. An id without a live team is skipped, so the result can be shorter
// than the id list. It is a separate vector, which lets callers remove teams while they walk it.
std::vector<Team*> AvatarsController::Teams() const {
    std::vector<Team*> teams;
    for (std::uint32_t id : _teamsIds) {
        Team* found = nullptr;
        for (const auto& team : _madeTeams) {
            if (team && team->netId() == id) {
                found = team.Get();
            }
        }
        for (const auto& team : Team::Teams()) {
            if (!found && team && team->netId() == id) {
                found = team.Get();
            }
        }
        if (found) {
            teams.push_back(found);
        }
    }
    return teams;
}

// Builds the avatar in a fixed order: find or make the team, create the avatar from its template,
// set what must be there at the spawn, spawn it, enter it in the lists, then start the profile
// set-up or wait for the profile.
void AvatarsController::KnownPlayerAddedHandler(std::shared_ptr<KnownPlayer> sender) {
    if (!ServerGuard(&AvatarsController::KnownPlayerAddedHandler) || !sender) {
        return;
    }
    Engine::NetworkServer* server = netIdentity()->server();
    Team* team = nullptr;
    for (Team* candidate : Teams()) {
        if (candidate->TeamId.Get() == sender->TeamId) {
            team = candidate;
            break;
        }
    }
    if (!team) {
        Engine::GameObject* object = Engine::Object::Instantiate(TeamTemplate);
        team = object ? object->GetComponent<Team>() : nullptr;
        if (!team) {
            KLogger::LogError("[AvatarsController] No team template \"" + TeamTemplate + "\"");
            return;
        }
        // The team id is set before the spawn, while the net id is read after it, because spawning
        // is what gives the object its net id.
        team->TeamId = sender->TeamId;
        server->Spawn(*object);
        _teamsIds.Add(team->netId());
        _madeTeams.emplace_back(team);
    }
    Engine::GameObject* object = Engine::Object::Instantiate(AvatarTemplate);
    Player* avatar = object ? object->GetComponent<Player>() : nullptr;
    if (!avatar) {
        KLogger::LogError("[AvatarsController] No avatar template \"" + AvatarTemplate + "\"");
        return;
    }
    object->transform().SetParent(&PlayersRoot().transform());
    avatar->UserId(sender->UserId);
    if (sender->IsBot) {
        if (PlayerAIController* bot = avatar->AiController.Get()) {
            bot->setEnabled(true);
            // A bot with a fixed spawn stays idle, with that spawn as its idle position.
            bot->IsIdle = sender->HasFixedSpawn;
            bot->IsBot = true;
            bot->AutoShoot = sender->AutoShoot;
            bot->IdlePosition = sender->FixedSpawnPosition;
        }
        if (auto* body = avatar->GetComponent<Engine::Rigidbody>()) {
            body->setVelocity(Engine::Vector3::zero);
        }
        Profile* holder = Profile::Instance();
        // A bot has no profile of its own, so it takes the default one, or an empty model if there
        // is none. It therefore always has a profile below and is set up without a subscription.
        // This controller has not subscribed to the player's profile event here, so setting the
        // profile does not start a second set-up.
        sender->Profile(holder && holder->DefaultProfile() ? holder->DefaultProfile()
                                                           : std::make_shared<ProfileModel>());
    } else {
        if (auto* authority = avatar->GetComponent<AuthorityOverUserId>()) {
            // By this id the authority part finds the connection controller whose client is to
            // control the avatar.
            authority->UserId = sender->UserId;
        }
        if (avatar->AiController) {
            avatar->AiController->IsBot = false;
        }
    }
    if (sender->HasFixedSpawn) {
        object->transform().setPosition(sender->FixedSpawnPosition);
        object->transform().setRotation(sender->FixedSpawnRotation);
    }
    server->Spawn(*object);
    AvatarsIds.Add(avatar->netId());
    team->AddPlayer(avatar->netId());
    // Taken after the add, so the first avatar gets 0 and the third gets 2.
    const std::int32_t index = static_cast<std::int32_t>(AvatarsIds.Count()) - 1;
    // Outside a team battle the colour is simply the index. In one, a human picks a free team
    // colour now, while a bot waits for its profile set-up, so it chooses among what is left by
    // then.
    if (!IsTeamBattle(GameSession::GameModeTypeStatic())) {
        avatar->ColorIndex = index;
    } else if (!sender->IsBot) {
        avatar->ColorIndex = GetColorIndex(*avatar);
    }
    avatar->PlayerIndex = index;
    if (sender->Profile()) {
        KnownPlayerProfileChangedHandler(sender.get());
    } else {
        // The subscription stays after the first profile, so a later profile change sets the
        // avatar up again. The list keeps the player alive until it is unsubscribed, on removal or
        // in OnDestroy.
        sender->OnProfileChanged.Subscribe({this, &AvatarsController::KnownPlayerProfileChangedHandler});
        _profileSubscriptions.push_back(sender);
    }
}

void AvatarsController::KnownPlayerProfileChangedHandler(KnownPlayer* sender) {
    if (!ServerGuard(&AvatarsController::KnownPlayerProfileChangedHandler) || !sender || !sender->Profile()) {
        return;
    }
    GameSession* session = _gameSession.Get();
    // The event hands over a bare pointer, but the coroutine may wait for many frames and needs
    // shared ownership. The owner is looked up in the session's list; a player no longer listed
    // there gets no set-up.
    std::shared_ptr<KnownPlayer> owned;
    for (const auto& known : session ? session->GetKnownPlayers() : KnownPlayers{}) {
        if (known.get() == sender) {
            owned = known;
        }
    }
    if (owned) {
        StartCoroutine(SetupProfile(owned, owned->Profile()));
    }
}

Engine::Task<> AvatarsController::SetupProfile(std::shared_ptr<KnownPlayer> sender,
                                               std::shared_ptr<ProfileModel> newValue) {
    // Bots take level and rating from the session's average, so they wait until every human has a
    // profile. The wait is re-evaluated against the current player list, so a human who leaves no
    // longer holds the bots back.
    if (sender->IsBot) {
        Engine::WaitUntil humans([this] { return CheckAllHumanPlayersInitialized(); });
        co_await humans;
    }
    // The avatars are looked up after the wait, so one destroyed meanwhile is not touched. The
    // references are tested again before use for the same reason.
    std::vector<Engine::Ref<Player>> avatars;
    for (std::uint32_t id : AvatarsIds) {
        if (Player* avatar = Player::GetPlayerByNetID(id); avatar && avatar->UserId() == sender->UserId) {
            avatars.emplace_back(avatar);
        }
    }
    for (const auto& avatar : avatars) {
        if (Player* live = avatar.Get()) {
            SetupAvatar(*live, *sender, newValue);
        }
    }
}

// Fills the synchronised values of a spawned avatar from its profile or, for a bot, mostly from
// the bot data. It can run again for a human whose profile changes, so card lists are replaced and
// not extended.
void AvatarsController::SetupAvatar(Player& avatar, const KnownPlayer& sender,
                                    const std::shared_ptr<ProfileModel>& profile) {
    GameSession* session = _gameSession.Get();
    std::string nickname;
    // The order of the test keeps a human from using up a bot name. A bot takes the profile's
    // nickname only when no name is left.
    if (!sender.IsBot || !SetupBotNickName(nickname)) {
        nickname = profile->Nickname().Value();
    }
    avatar.Nickname(nickname);
    avatar.WinStreakForBotRating = profile->WinStreakForBotRating;
    avatar.TeamWinStreakForBotRating = profile->TeamWinStreakForBotRating;
    avatar.AvatarId = profile->AvatarId().Value();
    const bool bot = avatar.IsBot();
    if (bot) {
        // A negative colour means none was given yet, so a colour already chosen is kept.
        if (session && IsTeamBattle(session->LocalGameModeType.Get()) && avatar.ColorIndex.Get() < 0) {
            avatar.ColorIndex = GetColorIndex(avatar);
        }
        // Comes after the profile's portrait was set, since it replaces that with a random default
        // one.
        OnBotSetup(avatar);
        SetupBotConnection(avatar);
        if (sender.IsRespawnable) {
            auto* respawn = avatar.gameObject().AddComponent<Gameplay::Model::PlayerRespawn>();
            respawn->RespawnPosition = sender.FixedSpawnPosition;
            respawn->RespawnRotation = sender.FixedSpawnRotation;
        }
    }
    // Must come before the cards: the level of a bot's card is worked out from the avatar's level.
    SetPlayerLevel(avatar, sender, *profile);
    const std::int32_t average = session ? session->GetAverageRating() : 0;
    // A bot's rating is derived from the session's average, or is 0 without bot data; a human's is
    // the profile's real rating. The league and stage further down follow from this same number.
    const std::int32_t rating = bot ? (BotDataHandler ? BotDataHandler->GetRatingForBot(average) : 0)
                                    : static_cast<std::int32_t>(profile->RealRating().Value());
    avatar.Rating = rating;
    avatar.BotRating = bot ? 0 : profile->BotRating;
    avatar.SoloRating = rating;
    avatar.GroupRating = rating;
    if (_equipmentManager) {
        _equipmentManager->RegisterPlayer(avatar, profile);
    }
    avatar.LeagueNumber = AvatarSetupData::LeagueId(avatar.SoloRating);
    avatar.LeagueStageId = AvatarSetupData::StageId(avatar.SoloRating);
    if (avatar.PlayerPhysicsBehaviour) {
        // A fixed spawn has already placed the avatar, so no placement is asked for.
        avatar.PlayerPhysicsBehaviour->NeedPlacement = !sender.HasFixedSpawn;
    }
    if (auto* attack = avatar.GetComponent<Gameplay::Model::PlayerAttackBehaviour>()) {
        attack->CardsIds.Clear();
        if (bot && BotDataHandler) {
            BotDataHandler->ConfigureUpdateIntervals(avatar);
        }
        for (const std::string& id : SetupCards(sender, *profile, avatar)) {
            attack->CardsIds.Add(id);
        }
        // The deck was shuffled on the way in, so the levels are worked out from the stored order;
        // each level then has the same index as its card.
        const std::vector<std::string> cards = attack->CardsIds.Items();
        attack->CardsLevels.Clear();
        if (!bot) {
            for (std::int32_t level : GetCardsLevels(cards, *profile)) {
                attack->CardsLevels.Add(level);
            }
        } else {
            // A bot plays the default profile, whose collection holds none of its cards: its levels come from
            // the bot data alone.
            const std::int32_t extra =
                avatar.AiController ? AvatarSetupData::CardsAdditionalLevels(*avatar.AiController) : 0;
            for (const std::string& id : cards) {
                const DataContainers::CardRarity rarity =
                    AvatarSetupData::CardRarity(id).value_or(DataContainers::CardRarity::Common);
                // The difficulty's extra levels are added on top: a base level of 4 with 2 extra
                // gives 6. Without bot data the base is 1, and a card without a record counts as
                // common.
                const std::int32_t level =
                    BotDataHandler ? BotDataHandler->GetLevelForBotCardByLevel(rarity, avatar.Level()) : 1;
                attack->CardsLevels.Add(level + extra);
            }
        }
    }
    // Set last, so that whoever sees the flag on the server finds the values above already filled
    // in.
    avatar.IsInitialized(true);
}

// Gives the lowest colour that no teammate holds: with 0 and 2 taken, the result is 1. Colours are
// read from the live avatars, so one that is gone frees its colour. The caller must store the
// result before the next call, or a teammate could be given the same one.
std::int32_t AvatarsController::GetColorIndex(Player& avatar) {
    for (std::int32_t index = 0; index < ColorCount; ++index) {
        const bool taken = std::any_of(_playersReceivedColorIndex.begin(), _playersReceivedColorIndex.end(),
                                       [&](const Engine::Ref<Player>& other) {
                                           return other && other.Get() != &avatar && Team::Same(other.Get(), &avatar) &&
                                                  other->ColorIndex.Get() == index;
                                       });
        if (!taken) {
            _playersReceivedColorIndex.emplace_back(&avatar);
            return index;
        }
    }
    // Reached when teammates hold all three colours; the avatar then shares colour 0.
    KLogger::LogError("[AvatarsController] Failed to give color to player!");
    return 0;
}

void AvatarsController::OnBotSetup(Player& avatar) {
    const std::vector<std::int32_t> defaults = AvatarSetupData::DefaultAvatarIndices();
    if (!defaults.empty()) {
        // The upper bound is exclusive, so four defaults give a draw from 0 to 3. Without defaults
        // the profile's portrait stays.
        avatar.AvatarId =
            defaults[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(defaults.size())))];
    }
}

void AvatarsController::SetPlayerLevel(Player& avatar, const KnownPlayer& /*sender*/, const ProfileModel& profile) {
    GameSession* session = _gameSession.Get();
    if (avatar.IsBot()) {
        // A bot starts at level 1 when the bot data or the session is absent.
        avatar.Level(BotDataHandler && session ? BotDataHandler->GetLevelForBot(session->GetAverageRating()) : 1);
    } else {
        avatar.Level(profile.Level().Value());
    }
}

// Draws a random name and removes it, so an entry is used once per match object. When none is left
// it returns false and leaves the argument as it was.
bool AvatarsController::SetupBotNickName(std::string& nickname) {
    if (_availableBotNicknames.empty()) {
        return false;
    }
    const auto index =
        static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_availableBotNicknames.size())));
    nickname = _availableBotNicknames[index];
    _availableBotNicknames.erase(_availableBotNicknames.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void AvatarsController::SetupBotConnection(Player& botPlayer) {
    botPlayer.SetIsConnected(true);
    // In the local tutorial the bot is ready at once; in other modes it becomes ready after a
    // random delay, like a player who is still loading.
    if (GameSession::GameModeTypeStatic() == GameModeType::LocalTutorial) {
        botPlayer.SetIsReady(true);
        return;
    }
    StartCoroutine(ActivateBotConnection(&botPlayer));
}

// Takes a reference and not a plain pointer, because the avatar may be destroyed during the wait.
Engine::Task<> AvatarsController::ActivateBotConnection(Engine::Ref<Player> botPlayer) {
    co_await Engine::NextFrame();
    const float waitTime = Engine::Random::Range(_botActivationDelayMin, _botActivationDelayMax);
    float elapsed = 0;
    while (elapsed < waitTime) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // Once all humans have entered, a long wait is cut to between one and two seconds. With a
        // wait of 10, 3 elapsed and a draw of 1.5, elapsed jumps to 8.5. What remains is then no
        // more than two seconds, so the cut does not repeat. A duel keeps its full wait.
        if (CheckAllHumanPlayersIsReady() && waitTime - elapsed > 2.0F &&
            GameSession::GameModeTypeStatic() != GameModeType::Duel) {
            elapsed = waitTime - Engine::Random::Range(1.0F, 2.0F);
        }
    }
    if (Player* live = botPlayer.Get()) {
        live->SetIsReady(true);
    }
}

std::vector<std::string> AvatarsController::SetupCards(const KnownPlayer& sender, const ProfileModel& newValue,
                                                       Player& player) {
    std::vector<std::string> cards = GetCardIds(sender, newValue.ActiveCardsIds().Value(), player);
    // Shuffles a copy; the order in the profile stays as it is.
    Utils::ShuffleArray(cards);
    return cards;
}

std::vector<std::string> AvatarsController::GetCardIds(const KnownPlayer& /*sender*/, std::vector<std::string> deck,
                                                       Player& avatar) {
    // With bot data a bot's cards come from there and the given deck is ignored; without it the
    // bot plays the profile's deck.
    if (avatar.IsBot() && BotDataHandler) {
        return BotDataHandler->GetCardsForBot(avatar);
    }
    return deck;
}

// Looks each deck card up in the profile's collection, ignoring letter case. A deck of A, B, C
// where B is not owned, with A at 5 and C at 3, gives 5, 1, 3.
std::vector<std::int32_t> AvatarsController::GetCardsLevels(const std::vector<std::string>& cardsIds,
                                                            const ProfileModel& newValue) {
    std::vector<std::int32_t> levels;
    for (const std::string& id : cardsIds) {
        bool found = false;
        for (const auto& card : newValue.CardsIds().Value()) {
            if (card && EqualsIgnoringCase(card->Id, id)) {
                levels.push_back(card->Level().Value());
                found = true;
            }
        }
        // The levels stay index for index with the deck, which the card level look-up reads.
        if (!found) {
            KLogger::LogError("[AvatarsController] Card \"" + id + "\" of the deck is not in the collection of \"" +
                              newValue.UserId + "\"; it plays at level 1");
            levels.push_back(1);
        }
    }
    return levels;
}

// Bots count as initialized, so they do not wait for each other. The result is true for an empty
// player list but false without a session.
bool AvatarsController::CheckAllHumanPlayersInitialized() const {
    GameSession* session = _gameSession.Get();
    if (!session) {
        return false;
    }
    const KnownPlayers& known = session->GetKnownPlayers();
    return std::all_of(known.begin(), known.end(),
                       [](const auto& player) { return player->IsBot || player->Profile(); });
}

bool AvatarsController::CheckAllHumanPlayersIsReady() const {
    GameSession* session = _gameSession.Get();
    if (!session) {
        return false;
    }
    const KnownPlayers& known = session->GetKnownPlayers();
    // Here a human counts once it has entered; having a profile is not enough.
    return std::all_of(known.begin(), known.end(),
                       [](const auto& player) { return player->IsBot || player->HasEntered; });
}

void AvatarsController::KnownPlayerRemovedHandler(std::shared_ptr<KnownPlayer> sender) {
    if (!ServerGuard(&AvatarsController::KnownPlayerRemovedHandler) || !sender) {
        return;
    }
    sender->OnProfileChanged.Unsubscribe({this, &AvatarsController::KnownPlayerProfileChangedHandler});
    std::erase(_profileSubscriptions, sender);
    // The ids are gathered first because DestroyAvatar removes them from the very list this loop
    // walks.
    std::vector<std::uint32_t> matching;
    for (std::uint32_t id : AvatarsIds) {
        Player* avatar = Player::GetPlayerByNetID(id);
        if (avatar && EqualsIgnoringCase(avatar->UserId(), sender->UserId)) {
            matching.push_back(id);
        }
    }
    for (std::uint32_t id : matching) {
        DestroyAvatar(id);
    }
}

void AvatarsController::DestroyAvatar(std::uint32_t avatarId) {
    Engine::NetworkServer* server = netIdentity()->server();
    // Read before the player leaves its team, as the team is found by its membership.
    const std::uint32_t teamId = Team::ByPlayer(avatarId);
    for (Team* team : Teams()) {
        if (team->netId() != teamId) {
            continue;
        }
        team->RemovePlayer(avatarId);
        // The last player takes the team along. Its id and reference leave the lists before the
        // object is destroyed, so a later Teams call does not return it.
        if (team->PlayersIds.Empty()) {
            _teamsIds.Remove(teamId);
            std::erase_if(_madeTeams, [&](const Engine::Ref<Team>& made) { return made.Get() == team; });
            server->Destroy(team->gameObject());
        }
        break;
    }
    AvatarsIds.Remove(avatarId);
    if (Player* avatar = Player::GetPlayerByNetID(avatarId)) {
        server->Destroy(avatar->gameObject());
    }
}

// Also runs once at start-up, when the lists are normally still empty.
void AvatarsController::KnownPlayersClearedHandler() {
    if (!ServerGuard(&AvatarsController::KnownPlayersClearedHandler)) {
        return;
    }
    Engine::NetworkServer* server = netIdentity()->server();
    for (std::uint32_t id : AvatarsIds) {
        if (Player* avatar = Player::GetPlayerByNetID(id)) {
            server->Destroy(avatar->gameObject());
        }
    }
    // Teams resolves the ids in the list, so this loop must come before the lists are cleared.
    for (Team* team : Teams()) {
        server->Destroy(team->gameObject());
    }
    AvatarsIds.Clear();
    _teamsIds.Clear();
    _madeTeams.clear();
}

void AvatarsController::OnDestroy() {
    // The players can outlive this controller, and a subscription left behind would call into a
    // destroyed object. Only the server subscribes, so a client has nothing to undo.
    if (_wasServer) {
        for (const auto& player : _profileSubscriptions) {
            player->OnProfileChanged.Unsubscribe({this, &AvatarsController::KnownPlayerProfileChangedHandler});
        }
        _profileSubscriptions.clear();
    }
    // If another controller has taken the place since, its entry is left alone.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Engine::NetworkBehaviour::OnDestroy();
}

} // namespace VT
