#pragma once

// The pre-match lobby's player cards on a client: one card per avatar, by colour index, that shows the
// player connected once it is initialised, connected and ready.

#include "core/observables/ObservableCollection.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class Player;

// One player's card: its avatar and whether it shows the connected content or the loading image.
class BattlePlayerProfileVar1 : public Engine::MonoBehaviour {
public:
    VT::Player* Player() const { return _player.Get(); }
    void Player(VT::Player* player) { _player = player; }
    // The nickname is coloured as the local player's.
    bool Local = false;
    // False: the not-connected content with the turning loading image.
    bool IsConnected = false;

private:
    Engine::Ref<VT::Player> _player;
};

class PlayerProfilesHandler : public Engine::MonoBehaviour {
public:
    using Cards = std::vector<Engine::Ref<BattlePlayerProfileVar1>>;

    std::int32_t _gameModeType = 0;
    Cards _myTeamProfiles;
    Cards _enemyTeamProfiles;
    Cards _ffaProfiles;
    Cards _duelProfiles;

    void PlayerAddedHandler(std::uint32_t netId);
    void PlayerRemovedHandler(std::uint32_t netId);
    void PlayersClearedHandler();

    void AddProfile(Cards& cards, VT::Player& avatar);
    static BattlePlayerProfileVar1* GetProfileWithPlayer(const Cards& cards, const VT::Player* avatar);
    void OnPlayerConnectedChanged(VT::Player* avatar);
    void RemoveProfile(Cards& cards, const VT::Player* avatar);
    void ClearProfile(BattlePlayerProfileVar1& card);
    void ClearProfiles(Cards& cards);

protected:
    void Start() override;
    // Polls the avatar controller's list of avatars.
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> PlayerAddedHandlerInternal(std::uint32_t netId);
    Engine::Task<> WaitPlayerReady(Engine::Ref<BattlePlayerProfileVar1> card);
    bool IsTeamBattle() const;
    static bool IsLocalUser(const VT::Player& avatar);

    // The avatars' ids as last polled; present once subscribed.
    std::unique_ptr<ObservableCollection<std::uint32_t>> _avatarsIds;
};

} // namespace VT
