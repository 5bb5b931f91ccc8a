#pragma once

#include "data/records/CardServerData.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/KnownPlayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

class EquipmentManager;
class GameSession;
class Player;
class ProfileModel;
class Team;

// What the bot subsystem supplies for bots: levels, ratings, decks and card levels.
class IBotDataHandler {
public:
    virtual ~IBotDataHandler() = default;
    virtual std::int32_t GetLevelForBot(std::int32_t playerRating) = 0;
    virtual std::int32_t GetRatingForBot(std::int32_t playerRating) = 0;
    virtual std::int32_t GetTeamRatingForBot(std::int32_t playerRating) = 0;
    virtual std::int32_t GetLevelForBotCardByRating(DataContainers::CardRarity cardRarity, std::int32_t rating) = 0;
    virtual std::int32_t GetLevelForBotCardByLevel(DataContainers::CardRarity cardRarity, std::int32_t botLevel) = 0;
    virtual std::int32_t GetRatingScoreDelta(Player& player, std::int32_t botCount) = 0;
    // Chooses the deck by the bot's league and, doing so, fixes its difficulty.
    virtual std::vector<std::string> GetCardsForBot(Player& botPlayer) = 0;
    virtual void ConfigureUpdateIntervals(Player& botPlayer) = 0;
};

// Turns the session's known players into avatars, on the server: one team object per team id, one avatar
// per known player, spawned for every client and listed by net id; once a participant's profile is known the
// avatar gets its nickname, portrait, level, ratings, league, deck and card levels, and a bot its delayed
// "connection". Removing a known player (or clearing the list) destroys its avatar and an emptied team.
// Lives on the session's object, on every peer; clients read the two lists and Teams().
class AvatarsController : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(AvatarsController);
    VT_REFLECTABLE(AvatarsController);

public:
    AvatarsController();
    ~AvatarsController() override;
    AvatarsController(const AvatarsController&) = delete;
    AvatarsController& operator=(const AvatarsController&) = delete;

    static AvatarsController* Instance() { return _instance->Get(); }

    Engine::SyncListUInt AvatarsIds;
    Engine::SyncListUInt _teamsIds;

    std::shared_ptr<IBotDataHandler> BotDataHandler;
    // Object templates the avatars and teams are made from (scene content).
    std::string AvatarTemplate;
    std::string TeamTemplate;
    float _botActivationDelayMin = 4;
    float _botActivationDelayMax = 12;
    std::vector<std::string> _availableBotNicknames;
    std::vector<Engine::Ref<Player>> _playersReceivedColorIndex;
    bool Initialized = false;

    // The team objects of _teamsIds, in list order.
    std::vector<Team*> Teams() const;

    // Server.
    void KnownPlayerAddedHandler(std::shared_ptr<KnownPlayer> sender);
    void KnownPlayerRemovedHandler(std::shared_ptr<KnownPlayer> sender);
    void KnownPlayersClearedHandler();
    void KnownPlayerProfileChangedHandler(KnownPlayer* sender);

    std::int32_t GetColorIndex(Player& avatar);
    Engine::Task<> SetupProfile(std::shared_ptr<KnownPlayer> sender, std::shared_ptr<ProfileModel> newValue);
    void SetupBotConnection(Player& botPlayer);
    std::vector<std::string> SetupCards(const KnownPlayer& sender, const ProfileModel& newValue, Player& player);
    virtual std::vector<std::int32_t> GetCardsLevels(const std::vector<std::string>& cardsIds,
                                                     const ProfileModel& newValue);
    bool CheckAllHumanPlayersInitialized() const;
    bool CheckAllHumanPlayersIsReady() const;

    virtual void OnBotSetup(Player& avatar);
    virtual void SetPlayerLevel(Player& avatar, const KnownPlayer& sender, const ProfileModel& profile);
    virtual std::vector<std::string> GetCardIds(const KnownPlayer& sender, std::vector<std::string> deck,
                                                Player& avatar);
    virtual bool SetupBotNickName(std::string& nickname);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static AvatarsController* GetForReset() { return _instance->Get(); }
    static void SetForReset(AvatarsController* value) { *_instance = value; }

    Engine::Task<> StartUp();
    Engine::Task<> ActivateBotConnection(Engine::Ref<Player> botPlayer);
    void PollKnownPlayers();
    void DestroyAvatar(std::uint32_t avatarId);
    void SetupAvatar(Player& avatar, const KnownPlayer& sender, const std::shared_ptr<ProfileModel>& profile);
    Engine::GameObject& PlayersRoot();

    static Engine::PerWorld<Engine::Ref<AvatarsController>> _instance;

    Engine::Ref<GameSession> _gameSession;
    bool _wasServer = false;
    // The known players as last seen, to tell additions and removals.
    KnownPlayers _seenKnownPlayers;
    // Server: the teams made here, found before their own start lists them.
    std::vector<Engine::Ref<Team>> _madeTeams;
    std::vector<std::shared_ptr<KnownPlayer>> _profileSubscriptions;
    // Server: made once the game mode type is known, since the duel modes dress avatars differently.
    std::unique_ptr<EquipmentManager> _equipmentManager;
};

} // namespace VT
