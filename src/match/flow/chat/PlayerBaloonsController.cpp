/*
 * Keeps a speech balloon for each listed avatar whose player can be found, and plays quotes on it.
 * The controller copies the avatar list into avatarLookup, hooks the list's changes and adds or
 * removes balloons to match, rebuilding everything when the counts disagree. Say finds the balloon
 * by id and calls its Show, which chains pop-in, hold and fade. A balloon listens to its own
 * player's events and can destroy itself on death, so the controller's references may be empty and
 * are checked before use.
 */
#include "match/flow/chat/PlayerBaloonsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/flow/HudSound.h"
#include "match/session/AvatarListMirror.h"
#include "match/session/AvatarsController.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<Engine::Ref<PlayerBaloonsController>> PlayerBaloonsController::_instance;

namespace {

using Gameplay::Model::VisibilityController;

// Null when there is no player or its modifiers are missing or of another type; callers then skip
// the visibility events.
VisibilityController* VisibilityOf(VT::Player* player) {
    auto* modifiers =
        player ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
    return modifiers ? modifiers->VisibilityController.get() : nullptr;
}

Gameplay::Model::DamageAgent* AgentOf(VT::Player* player) {
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

} // namespace

// --- Balloon

void PlayerBaloon::Opacity(float alpha) {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(alpha);
    }
}

void PlayerBaloon::Player(VT::Player* player) {
    // The old player's events must be released while _player still refers to it.
    Unsubscribe();
    _player = player;
    // The id is kept apart from the player so that RemoveAvatar can still match the balloon after
    // the player is gone.
    _id = player ? player->AsNetId() : 0;
    if (!player) {
        return;
    }
    if (VisibilityController* visibility = VisibilityOf(player)) {
        (*visibility)[VisibilityController::Invisible].OnEnter.Subscribe({this, &PlayerBaloon::OnInvisibleEnter});
        (*visibility)[VisibilityController::Invisible].OnExit.Subscribe({this, &PlayerBaloon::OnInvisibleExit});
    }
    if (Gameplay::Model::DamageAgent* agent = AgentOf(player)) {
        agent->OnDieEvent.Subscribe({this, &PlayerBaloon::Destroy});
        agent->OnKnockDown.Subscribe({this, &PlayerBaloon::OnKnockDown});
    }
    _subscribed = true;
}

void PlayerBaloon::Unsubscribe() {
    // The flag makes repeated calls harmless: Destroy unsubscribes, and OnDestroy does so again
    // later.
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    if (VisibilityController* visibility = VisibilityOf(_player.Get())) {
        (*visibility)[VisibilityController::Invisible].OnEnter.Unsubscribe({this, &PlayerBaloon::OnInvisibleEnter});
        (*visibility)[VisibilityController::Invisible].OnExit.Unsubscribe({this, &PlayerBaloon::OnInvisibleExit});
    }
    if (Gameplay::Model::DamageAgent* agent = AgentOf(_player.Get())) {
        agent->OnDieEvent.Unsubscribe({this, &PlayerBaloon::Destroy});
        agent->OnKnockDown.Unsubscribe({this, &PlayerBaloon::OnKnockDown});
    }
}

void PlayerBaloon::OnInvisibleEnter() {
    // _active is left alone, so a quote still running reappears in OnInvisibleExit, while one that
    // ended meanwhile does not. New quotes are dropped by Show until then.
    _isVisible = false;
    Opacity(0.0F);
}

void PlayerBaloon::OnInvisibleExit() {
    if (_active) {
        Opacity(1.0F);
    }
    _isVisible = true;
}

void PlayerBaloon::OnKnockDown(const Gameplay::Model::DeathData& /*data*/) {
    Fade();
}

void PlayerBaloon::Show(const DataContainers::QuotesData::QuoteProperties& quote) {
    if (!_isVisible || !_canvasGroup) {
        return;
    }
    // A balloon still on show ends first.
    Engine::Tweens::Complete(&transform());
    // The order matters: the scale tween's callback starts a fade on the canvas group, so the
    // group comes second to catch a fade begun that way. Both come before _active is set, because
    // that fade ends in Fade, which clears it.
    Engine::Tweens::Complete(_canvasGroup.Get());
    _active = true;
    _quote = quote.QuoteId;
    Opacity(1.0F);
    if (_emoji) {
        _emoji->setEnabled(static_cast<bool>(quote.Sprite));
        _emoji->setSprite(quote.Sprite);
        if (quote.Sprite) {
            const Engine::Vector2 size = quote.Sprite->rect().size();
            const Engine::Vector2 pivot = quote.Sprite->pivot();
            // Turns the sprite's pivot into a fraction of its size: (64, 0) in a 128 by 128 sprite
            // becomes (0.5, 0). The check keeps an empty rect from dividing by zero.
            if (size.x > 0 && size.y > 0) {
                static_cast<Engine::RectTransform&>(_emoji->transform()).setPivot({pivot.x / size.x, pivot.y / size.y});
            }
        }
    }
    transform().setLocalScale(Engine::Vector3::zero);
    // The callbacks run later, when the balloon may be gone, so they hold a Ref and test it
    // instead of capturing this.
    Engine::Ref<PlayerBaloon> self(this);
    Engine::Tweens::ScaleTo(transform(), 1.0F, PopIn)->OnComplete([self] {
        if (!self || !self->_canvasGroup) {
            return;
        }
        // The delay is the hold: 0.25 s of pop-in, 3 s of hold and 0.5 s of fade keep the balloon
        // active for about 3.75 s.
        Engine::Tweens::FadeTo(*self->_canvasGroup, 0.0F, FadeOut)->SetDelay(Hold).OnComplete([self] {
            if (self) {
                self->Fade();
            }
        });
    });
    HudSound::PlayOneShot(PlayerBaloonsController::ShowSound, transform().position());
}

void PlayerBaloon::Fade() {
    // The last quote stays in _quote, which is why Showing also asks Active.
    _active = false;
    Opacity(0.0F);
}

void PlayerBaloon::Destroy() {
    Unsubscribe();
    _active = false;
    Engine::Object::Destroy(&gameObject());
}

void PlayerBaloon::OnDestroy() {
    Unsubscribe();
}

void PlayerBaloon::LateUpdate() {
    VT::Player* player = _player.Get();
    if (!_active || !player || !player->IsAlive()) {
        return;
    }
    if (player->PlayerModelMover) {
        transform().setPosition(player->PlayerModelMover->transform().position());
    }
    if (_emoji) {
        const Gameplay::Model::DamageAgent* agent = AgentOf(player);
        // The icon is hidden at zero health; without a damage agent it stays on.
        _emoji->gameObject().SetActive(!agent || agent->RemainHealth.Get() > 0);
    }
}

// --- Controller

PlayerBaloonsController::PlayerBaloonsController() {
    *_instance = this;
}

PlayerBaloonsController::~PlayerBaloonsController() {
    // A newer controller may have registered itself by now; its entry must not be cleared.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void PlayerBaloonsController::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> PlayerBaloonsController::StartUp() {
    Engine::WaitUntil avatars([] { return AvatarsController::Instance() != nullptr; });
    co_await avatars;
    AvatarsController* controller = AvatarsController::Instance();
    for (const std::uint32_t id : controller->AvatarsIds) {
        // The id goes in before AddAvatar because WaitAndAdd drops an id that avatarLookup does
        // not hold.
        avatarLookup.push_back(id);
        AddAvatar(id);
    }
    // The list has a single change hook: whoever set it before still hears every change.
    Engine::Ref<PlayerBaloonsController> self(this);
    // No await separates the copy above from this hook, so both start from the same list. The
    // lambda can outlive the controller; it then only passes the change on to the earlier hook.
    controller->AvatarsIds.SetCallback(
        [self, chained = controller->AvatarsIds.GetCallback()](Engine::SyncListOperation op, int index) {
            if (chained) {
                chained(op, index);
            }
            if (self) {
                self->SyncListChanged(op, index);
            }
        });
    _hooked = true;
    co_await Engine::WaitForSeconds(RebuildCheckDelay);
    RebuildIfCountsDiffer();
}

void PlayerBaloonsController::SyncListChanged(Engine::SyncListOperation op, int index) {
    const AvatarsController* avatars = AvatarsController::Instance();
    if (!avatars) {
        return;
    }
    ApplyAvatarListChange(avatarLookup, avatars->AvatarsIds, op, index,
                          {.Added = [this](std::uint32_t id) { AddAvatar(id); },
                           .Removed = [this](std::uint32_t id) { RemoveAvatar(id); },
                           .Cleared = [this] { DestroyAll(); }});
    // Compares counts, not ids: a differing size shows that the copy has slipped from the list.
    RebuildIfCountsDiffer();
}

void PlayerBaloonsController::AddAvatar(std::uint32_t netId) {
    if (VT::Player* player = VT::Player::GetPlayerByNetID(netId)) {
        AddBaloon(*player);
        return;
    }
    // An id can be listed before its player can be looked up, so the balloon is then added by a
    // coroutine that polls every RetryInterval.
    StartCoroutine(WaitAndAdd(netId));
}

Engine::Task<> PlayerBaloonsController::WaitAndAdd(std::uint32_t netId) {
    VT::Player* player = VT::Player::GetPlayerByNetID(netId);
    while (!player) {
        co_await Engine::WaitForSeconds(RetryInterval);
        player = VT::Player::GetPlayerByNetID(netId);
    }
    // Left the list meanwhile: no balloon.
    if (std::find(avatarLookup.begin(), avatarLookup.end(), netId) != avatarLookup.end()) {
        AddBaloon(*player);
    }
}

void PlayerBaloonsController::AddBaloon(VT::Player& player) {
    const std::uint32_t id = player.AsNetId();
    // Two waits for one id can overlap, for instance after Rebuild; the lookup test lets only the
    // first make a balloon.
    if (baloonsLookup.contains(id) || !_baloonTemplate || !_baloonParent) {
        return;
    }
    PlayerBaloon& baloon = _baloonTemplate(*_baloonParent);
    baloon.Player(&player);
    baloons.emplace_back(&baloon);
    baloonsLookup[id] = &baloon;
}

void PlayerBaloonsController::RemoveAvatar(std::uint32_t netId) {
    // Walks backwards so that erasing does not shift entries still to be visited. It also sweeps
    // out entries whose balloon or player is gone, whatever their id.
    for (auto index = baloons.size(); index-- > 0;) {
        PlayerBaloon* baloon = baloons[index].Get();
        if (!baloon || !baloon->Player() || baloon->Id() == netId) {
            if (baloon) {
                baloonsLookup.erase(baloon->Id());
                baloon->Destroy();
            }
            baloons.erase(baloons.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    // An entry whose balloon is already gone gives no id in the loop, so the key is erased here.
    baloonsLookup.erase(netId);
}

void PlayerBaloonsController::DestroyAll() {
    for (const Engine::Ref<PlayerBaloon>& baloon : baloons) {
        if (baloon) {
            baloon->Destroy();
        }
    }
    // avatarLookup is left untouched; Rebuild clears it itself before refilling it.
    baloons.clear();
    baloonsLookup.clear();
}

void PlayerBaloonsController::RebuildIfCountsDiffer() {
    const AvatarsController* avatars = AvatarsController::Instance();
    if (avatars && avatarLookup.size() != avatars->AvatarsIds.Count()) {
        Rebuild();
    }
}

void PlayerBaloonsController::Rebuild() {
    DestroyAll();
    avatarLookup.clear();
    if (const AvatarsController* avatars = AvatarsController::Instance()) {
        for (const std::uint32_t id : avatars->AvatarsIds) {
            avatarLookup.push_back(id);
            AddAvatar(id);
        }
    }
}

void PlayerBaloonsController::OnDestroy() {
    DestroyAll();
}

PlayerBaloon* PlayerBaloonsController::BaloonOf(std::uint32_t playerId) const {
    const auto found = baloonsLookup.find(playerId);
    // Null stands both for an unknown id and for a balloon already destroyed.
    return found == baloonsLookup.end() ? nullptr : found->second.Get();
}

void PlayerBaloonsController::Say(std::uint32_t playerId, const DataContainers::QuotesData::QuoteProperties& quote,
                                  bool automatic) {
    PlayerBaloon* baloon = BaloonOf(playerId);
    // Only automatic quotes give way to an active balloon; any other quote cuts it short through
    // Show.
    if (!baloon || (automatic && baloon->Active())) {
        return;
    }
    baloon->Show(quote);
}

std::optional<DataContainers::QuoteId> PlayerBaloonsController::Showing(std::uint32_t playerId) const {
    const PlayerBaloon* baloon = BaloonOf(playerId);
    return baloon && baloon->Active() ? baloon->Quote() : std::nullopt;
}

} // namespace VT
