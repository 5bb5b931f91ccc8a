#pragma once

// The pre-match lobby's player cards on a client: one card per avatar, by colour index, that shows the
// player connected once it is initialised, connected and ready.

#include "core/observables/ObservableCollection.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {

class Player;

// One player's card on the loading screen: the avatar picture, nickname and level of its player, filled once
// when the player is given, and the connected content or the turning spinner while it waits.
class BattlePlayerProfileVar1 : public Engine::MonoBehaviour {
public:
    // Degrees per second the spinner turns about z while the card waits.
    static constexpr float SpinnerSpeed = -300.0F;

    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _nicknameLabel;
    Engine::Ref<Engine::Text> _levelText;
    // Laid out with the card; never changed.
    Engine::Ref<Engine::Image> _emblem;
    Engine::Color _localPlayerTextColor{1.0F, 0.84F, 0.0F, 1.0F};
    Engine::Ref<Engine::GameObject> _connectedContent;
    Engine::Ref<Engine::GameObject> _notConnectedContent;
    Engine::Ref<Engine::GameObject> _loadingImage;

    VT::Player* Player() const { return _player.Get(); }
    // A player fills the card once; none leaves its texts as they were.
    void Player(VT::Player* player);
    bool Local() const { return _local; }
    // True colours the nickname as the local player's; false does not restore it.
    void Local(bool value);
    // False: the not-connected content with the turning spinner.
    bool IsConnected = false;

protected:
    void Update() override;

private:
    Engine::Ref<VT::Player> _player;
    bool _local = false;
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
