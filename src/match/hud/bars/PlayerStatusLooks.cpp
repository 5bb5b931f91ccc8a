/*
 * Paints a player's standing onto images and dresses the avatar icon. The tinted image and the
 * re-skinned image each keep a PlayerStatusTracker on their own object: Init stores the listener
 * and replaces the tracker, and from then on a status change runs from the tracker through the
 * look's switch method to the listener. In a duel, Init then lays the duel colour or base picture
 * over the first result. PlayerIcon has no tracker and is repainted when its setters are called.
 */
#include "match/hud/bars/PlayerStatusLooks.h"

#include "data/records/GameModeType.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

#include <stdexcept>

namespace VT::Hud {

namespace {
constexpr const char* EmptyUserId = "User Id cannot be null or empty.";

[[noreturn]] void BadStatus(std::int32_t value) {
    throw std::invalid_argument("The value of argument 'status' (" + std::to_string(value) +
                                ") is invalid for Enum type 'RelationshipStatus'.");
}

// Without a session there is no mode to ask, so the answer is false and Init leaves the look as
// the tracker painted it.
bool DuelMatch() {
    const GameSession* session = GameSession::Instance();
    return session && GameModeType::IsDuel(session->LocalGameModeType.Get());
}

// Replaces the object's previous tracker of this presenter with a new one on the same callbacks.
template <class Look, class Switch>
PlayerStatusTracker& Retrack(Look& look, Engine::Ref<PlayerStatusTracker>& tracker, const std::string& userId,
                             Switch onSwitch, bool meOverwritesPlayer) {
    // Detach goes before Destroy so that the old tracker cannot repaint this look, even if one
    // more event reaches it before it is gone.
    if (tracker) {
        tracker->Detach();
        Engine::Object::Destroy(tracker.Get());
    }
    tracker = look.gameObject().template AddComponent<PlayerStatusTracker>();
    // The callback tests this Ref on each call, so a tracker that outlives its look calls nothing.
    Engine::Ref<Look> self(&look);
    const PlayerStatusTracker::Callback callback = [self, onSwitch](RelationshipStatus relationship, LifeStatus life) {
        if (self) {
            (self.Get()->*onSwitch)(relationship, life);
        }
    };
    // One callback serves both kinds of change, so the switch method gets the relationship and the
    // life status together, whichever of them moved.
    tracker->Init(userId, callback, callback, meOverwritesPlayer);
    return *tracker;
}
} // namespace

// An empty id throws before anything is touched, so the previous tracker and listener stay in
// place.
void PlayerStatusBasedColor::Init(const std::string& userId, StatusCallback onStatusChanged) {
    if (userId.empty()) {
        throw std::invalid_argument(EmptyUserId);
    }
    // Must be stored before Retrack: the new tracker can report its first status while it is being
    // initialized, and the listener would miss it.
    _onStatusChanged = std::move(onStatusChanged);
    PlayerStatusTracker& tracker =
        Retrack(*this, _playerStatusTracker, userId, &PlayerStatusBasedColor::SwitchColor, false);
    // Has to follow Retrack, whose first callback may already have set a colour. For the local
    // player that was _player1, and _duelSelf now replaces it.
    if (DuelMatch()) {
        setColor(tracker.CurrentRelationshipStatus() == RelationshipStatus::Me ? _duelSelf : _enemyDuel);
    }
}

// The local player shares the Player1 colour. An unknown relationship throws before the listener
// is told, so listeners hear only of statuses that were painted.
void PlayerStatusBasedColor::SwitchColor(RelationshipStatus relationship, LifeStatus life) {
    switch (relationship) {
    case RelationshipStatus::Me:
    case RelationshipStatus::Player1:
        setColor(_player1);
        break;
    case RelationshipStatus::EnemyFfa:
        setColor(_enemyFaa);
        break;
    case RelationshipStatus::Player2:
        setColor(_player2);
        break;
    case RelationshipStatus::Player3:
        setColor(_player3);
        break;
    case RelationshipStatus::Enemy3X3:
        setColor(_enemy3X3);
        break;
    case RelationshipStatus::EnemyDuel:
        setColor(_enemyDuel);
        break;
    default:
        BadStatus(static_cast<std::int32_t>(relationship));
    }
    if (_onStatusChanged) {
        _onStatusChanged(relationship, life);
    }
}

// Null means there is no special picture for this life status, either because the player is alive
// or because the variation was left unset. Callers choose what to show instead.
PlayerStatusBasedImage::SpritePtr PlayerStatusBasedImage::SpriteVariations::GetSprite(LifeStatus life) const {
    switch (life) {
    case LifeStatus::Alive:
        return nullptr;
    case LifeStatus::Spirit:
        return Spirit;
    case LifeStatus::Resurrected:
        return Resurrected;
    case LifeStatus::Dead:
        return Dead;
    case LifeStatus::DuelResurrected:
        return DuelResurrected;
    }
    throw std::invalid_argument("The value of argument 'status' (" + std::to_string(static_cast<std::int32_t>(life)) +
                                ") is invalid for Enum type 'LifeStatus'.");
}

void PlayerStatusBasedImage::Init(const std::string& userId, StatusCallback onStatusChanged) {
    if (userId.empty()) {
        throw std::invalid_argument(EmptyUserId);
    }
    u = userId;
    _onStatusChanged = std::move(onStatusChanged);
    PlayerStatusTracker& tracker =
        Retrack(*this, _playerStatusTracker, userId, &PlayerStatusBasedImage::SwitchTexture, _meOverwritesPlayer);
    // This sets the base picture, while SwitchTexture sets the override above it. For a living
    // local player the override is null, so _duelSelf is what shows.
    if (DuelMatch()) {
        setSprite(tracker.CurrentRelationshipStatus() == RelationshipStatus::Me ? _duelSelf : _enemyDuel);
    }
}

void PlayerStatusBasedImage::SwitchTexture(RelationshipStatus relationship, LifeStatus life) {
    // The life picture wins and the relationship's picture fills in. A dead Player2 gets
    // _player2Variations.Dead if it is set, otherwise _player2; a living one gets _player2.
    const auto pick = [this, life](const SpritePtr& fallback, const SpriteVariations& variations) {
        SpritePtr picture = variations.GetSprite(life);
        setOverrideSprite(picture ? picture : fallback);
    };
    switch (relationship) {
    case RelationshipStatus::Me:
        // No fallback: the image's own base picture shows through.
        setOverrideSprite(_meVariations.GetSprite(life));
        break;
    case RelationshipStatus::EnemyFfa:
        pick(_enemyFaa, _enemyFaaVariations);
        break;
    case RelationshipStatus::Player1:
        pick(_player1, _player1Variations);
        break;
    case RelationshipStatus::Player2:
        pick(_player2, _player2Variations);
        break;
    case RelationshipStatus::Player3:
        pick(_player3, _player3Variations);
        break;
    case RelationshipStatus::Enemy3X3:
        pick(_enemy3X3, _enemy3X3Variations);
        break;
    case RelationshipStatus::EnemyDuel:
        pick(_enemyDuel, _enemyDuelVariations);
        break;
    default:
        BadStatus(static_cast<std::int32_t>(relationship));
    }
    if (_onStatusChanged) {
        _onStatusChanged(relationship, life);
    }
}

// A null player leaves the icon and border as they were, while a missing avatar list clears the
// picture.
void PlayerIcon::Set(const VT::Player* player) {
    if (!player) {
        return;
    }
    const auto avatars = RecordsRegistryData::AvatarList();
    if (_icon) {
        _icon->setSprite(avatars ? avatars->GetAvatar(player->AvatarId.Get()) : nullptr);
    }
    SetBorder(player);
}

// Here the picture is applied even for a null player; only the border then keeps its old look.
void PlayerIcon::Set(const VT::Player* player, std::shared_ptr<Engine::Sprite> picture) {
    if (_icon) {
        _icon->setSprite(std::move(picture));
    }
    SetBorder(player);
}

void PlayerIcon::SetBorder(const VT::Player* player) {
    const auto avatars = RecordsRegistryData::AvatarList();
    if (!_border || !avatars || !player) {
        return;
    }
    const VT::Player* me = VT::Player::My();
    // With no local player to compare against, everyone counts as an enemy.
    if (!me || !Team::Same(me, player)) {
        _border->setSprite(avatars->EnemyBorder);
        return;
    }
    // Colour-indexed borders belong to the team mode. In other modes someone on the local player's
    // side, such as the player themselves, gets the plain border.
    const GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == GameModeType::Team;
    _border->setSprite(team ? avatars->GetAllyBorder(player->ColorIndex.Get()) : avatars->Border);
}

// Changes only the opacity, so the object stays active, unlike SetActive, which switches the
// object itself.
void PlayerIcon::SetVisible(bool visible) {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(visible ? 1.0F : 0.0F);
    }
}

void PlayerIcon::SetActive(bool active) {
    if (_gameObject) {
        _gameObject->SetActive(active);
    }
}

} // namespace VT::Hud
