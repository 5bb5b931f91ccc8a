#pragma once

// The duel screen's top panel: both duellists side by side with avatar, short nickname, health bar, emote
// display and amulet row; and the pair of lives labels under it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT {

class DuelAmuletsIndicator;
class GameSession;
class Player;
namespace Hud {
class HPBarPlayersPanel;
}
namespace Gameplay::Model {
class DamageAgent;
}

class DuelPlayerPanelAvatar : public Engine::MonoBehaviour {
public:
    static constexpr std::size_t NICKNAME_LENGTH_LIMIT = 7;

    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _nicknameText;

    void Init(Player* player);
};

// A duellist's quick-chat emote on the panel, shown when the duellist is far from the local player or down.
class DuelPlayerPanelEmojis : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _image;
    float _fadeDuration = 1;
    float _stillDuration = 3;
    float _distance = 25;

    void Init(Player* player);
    void OnChatMessage(std::uint32_t quoteId, std::uint32_t senderId);
    Player* Shown() const { return _player.Get(); }

protected:
    void OnDestroy() override;

private:
    Engine::Task<> Display();
    Engine::Task<> Fade(float from, float to);
    void SetAlpha(float alpha);

    Engine::Ref<Player> _player;
    Engine::TaskHandle _display;
    bool _subscribed = false;
};

class DuelPlayersPanel : public Engine::MonoBehaviour {
public:
    Engine::Ref<DuelPlayerPanelAvatar> _myAvatar;
    Engine::Ref<DuelPlayerPanelAvatar> _enemyAvatar;
    Engine::Ref<Hud::HPBarPlayersPanel> _myHpBar;
    Engine::Ref<Hud::HPBarPlayersPanel> _enemyBar;
    Engine::Ref<DuelPlayerPanelEmojis> _myEmojis;
    Engine::Ref<DuelPlayerPanelEmojis> _enemyEmojis;
    Engine::Ref<DuelAmuletsIndicator> _myAmulets;
    Engine::Ref<DuelAmuletsIndicator> _enemyAmulets;
    float _fadeDelay = 2;

    // Called by the game-over sequence when it hides the match screen.
    void Hide();

protected:
    void Start() override;

private:
    Engine::Task<> StartUp();
    void Bind(Player& player, DuelPlayerPanelAvatar* avatar, Hud::HPBarPlayersPanel* bar, DuelPlayerPanelEmojis* emojis,
              DuelAmuletsIndicator* amulets);
};

// "Lives: 0" under a duellist once it has used its extra life; both at sudden death.
class DuelLivesCounter : public Engine::MonoBehaviour {
public:
    static constexpr const char* NoLives = "Lives: 0";

    Engine::Ref<Engine::Text> _myText;
    Engine::Ref<Engine::Text> _enemyText;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnKnockDown(const Gameplay::Model::DeathData& data);
    void OnSuddenDeath();

    Engine::Ref<Gameplay::Model::DamageAgent> _enemyAgent;
    Engine::Ref<GameSession> _session;
};

} // namespace VT
