#pragma once

// Presenters of a player's standing: an image tinted and an image re-skinned by the player's relationship and
// life status, the avatar picture in an ally or enemy border, and a bar element with no behaviour.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "match/hud/bars/PlayerStatusTracker.h"

#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class Sprite;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Hud {

using StatusCallback = PlayerStatusTracker::Callback;

// A tint per relationship; the life status only re-applies it.
class PlayerStatusBasedColor : public Engine::Image {
public:
    Engine::Color _player1 = Engine::Color::white;
    Engine::Color _player2 = Engine::Color::white;
    Engine::Color _player3 = Engine::Color::white;
    Engine::Color _enemyFaa = Engine::Color::white;
    Engine::Color _enemy3X3 = Engine::Color::white;
    Engine::Color _enemyDuel = Engine::Color::white;
    Engine::Color _duelSelf = Engine::Color::white;

    // May be called again to follow another player.
    void Init(const std::string& userId, StatusCallback onStatusChanged = nullptr);
    void SwitchColor(RelationshipStatus relationship, LifeStatus life);
    PlayerStatusTracker* Tracker() const { return _playerStatusTracker.Get(); }

private:
    Engine::Ref<PlayerStatusTracker> _playerStatusTracker;
    StatusCallback _onStatusChanged;
};

// A picture per relationship, with optional pictures per life status on top.
class PlayerStatusBasedImage : public Engine::Image {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    struct SpriteVariations {
        SpritePtr Spirit;
        SpritePtr Resurrected;
        SpritePtr Dead;
        SpritePtr DuelResurrected;
        SpritePtr GetSprite(LifeStatus life) const;
    };

    SpritePtr _player1, _player2, _player3, _enemyFaa, _enemy3X3, _enemyDuel, _duelSelf;
    SpriteVariations _meVariations, _player1Variations, _player2Variations, _player3Variations, _enemyFaaVariations,
        _enemy3X3Variations, _enemyDuelVariations;
    bool _meOverwritesPlayer = false;

    void Init(const std::string& userId, StatusCallback onStatusChanged = nullptr);
    void SwitchTexture(RelationshipStatus relationship, LifeStatus life);
    PlayerStatusTracker* Tracker() const { return _playerStatusTracker.Get(); }
    const std::string& UserId() const { return u; }

private:
    Engine::Ref<PlayerStatusTracker> _playerStatusTracker;
    StatusCallback _onStatusChanged;
    std::string u;
};

// A player's avatar picture in a border that tells ally from enemy.
class PlayerIcon : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Image> _border;
    Engine::Ref<Engine::GameObject> _gameObject;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    void Set(const VT::Player* player);
    void Set(const VT::Player* player, std::shared_ptr<Engine::Sprite> picture);
    void SetBorder(const VT::Player* player);
    void SetVisible(bool visible);
    void SetActive(bool active);
};

// Marks a bar's element for the scene; it has no behaviour of its own.
class PlayerBarElementSetter : public Engine::MonoBehaviour {};

} // namespace VT::Hud
