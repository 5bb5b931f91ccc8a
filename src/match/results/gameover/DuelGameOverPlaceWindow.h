#pragma once

// The first window of the game-over chain in duels: victory or defeat with both duellists side by side and a
// line that comments on the score. It stands in for the place window, whose hide timer it keeps.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "profile/service/IProfileService.h"

#include <optional>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT::DataContainers {
class SkinCardViewResources;
}

namespace VT {

class Player;
class ResultAddFriendButton;

// One duellist's panel: hero skin and weapon with their names and rarity gems, nickname and amulet change.
class DuelResultPlayerContainer : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view DefaultWeapon = "weapon_000";
    static constexpr std::string_view FoundMatchIdKey = "PLAYER_FOUND_MATCH_ID";

    Engine::Ref<Engine::Image> _skin;
    Engine::Ref<Engine::Image> _staff;
    Engine::Ref<Engine::Text> _nickName;
    Engine::Ref<Engine::Text> _recolorName;
    Engine::Ref<Engine::Image> _recolorRarityIcon;
    Engine::Ref<Engine::Text> _staffName;
    Engine::Ref<Engine::Image> _staffRarityIcon;
    Engine::Ref<Engine::Text> _amuletsCount;
    // The add-friend button of this duellist; a panel may have none.
    Engine::Ref<ResultAddFriendButton> _playerAddFriendHandler;
    std::shared_ptr<const DataContainers::SkinCardViewResources> _skinCardViewResources;

    const std::string& UserId() const { return _userId; }
    Player* ShownPlayer() const { return _player.Get(); }

    void Init(Player* player);
    void SetProfile(const ShortProfileModel& profile);

protected:
    void Update() override;

private:
    void ShowSkin(const std::string& skinId, Engine::Image* icon, Engine::Text* name, Engine::Image* gem);

    Engine::Ref<Player> _player;
    std::int32_t _currentAmuletsCount = -1;
    std::string _userId;
};

class DuelGameOverPlaceWindow : public GameOverPlaceWindow {
public:
    static constexpr std::string_view ObjectName = "DuelGameOverPlaceWindow";
    static constexpr float BackgroundAlpha = 0.62F;

    Engine::Ref<Engine::CanvasGroup> _background;
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<DuelResultPlayerContainer> _playerInfoContainer;
    Engine::Ref<DuelResultPlayerContainer> _enemyInfoContainer;
    Engine::Ref<Engine::GameObject> _topUIVictory;
    Engine::Ref<Engine::GameObject> _topUIDefeat;
    std::vector<Engine::Ref<Engine::Image>> _proceedButton;
    Engine::Color _pressedColor{0.78F, 0.78F, 0.78F, 1.0F};
    Engine::Ref<Engine::Text> _topUIWinText;
    Engine::Ref<Engine::Text> _topUIDefeatText;
    Engine::Ref<Engine::Image> _addFriendButton;

    const std::string& EndGameStatus() const { return _endGameStatus; }

    void Init();
    void Show() override;
    void Hide() override;
    // The score comment of the local player against the opponent (or none).
    void SetWinText(Player* player, Player* enemy);
    Engine::Task<> ShowWithDelay(float delay);
    void ProfilesReceivedHandler(bool success, const IProfileService::ShortProfileList& profiles);

    // The comment key for the two scores (kills plus knock-downs) and whether it goes under the victory
    // header; none when the pair is not commented.
    struct Comment {
        std::string Status;
        bool Victory = true;
    };
    static std::optional<Comment> CommentOf(std::int32_t mine, std::optional<std::int32_t> enemy, bool suddenDeath);

protected:
    // None of the place window's set-up: the duel window fills itself in Init.
    void Awake() override {}
    void Start() override {}

private:
    std::string _endGameStatus;
};

} // namespace VT
