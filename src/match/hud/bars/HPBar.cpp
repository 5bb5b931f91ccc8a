/*
 * Binds one avatar to its bar and turns the avatar's events into alphas, texts and a sorting
 * score. Player drops the old avatar's listeners, stores the new avatar and its damage agent, and
 * OnPlayerChange subscribes and at once replays the current values through the same handlers.
 * Three canvas groups share the hiding: BigGroup takes the opening fade, the off-screen test and
 * the duel knock-down, _mainGroup takes death, invisibility and the end of the game, and TextGroup
 * has its own timing on death. Start's coroutine has to finish before LateUpdate may switch
 * BigGroup, and UnsubscribeListeners must mirror each subscription.
 */
#include "match/hud/bars/HPBar.h"

#include "app/settings/GlobalSettings.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/hud/bars/DamageView.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/bars/PlayerStatusLooks.h"
#include "match/hud/bars/PlayerStatusTracker.h"
#include "match/hud/controls/MeleeTargetMark.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"

#include <algorithm>

namespace VT::Hud {

using Gameplay::Model::DamageAbsorptionBehaviour;
using Gameplay::Model::DamageAgent;

namespace {
// A bar may be built without some of its groups, so a missing one is skipped here rather than at
// each call.
void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) {
        group->setAlpha(alpha);
    }
}
} // namespace

void HPBar::Awake() {
    // Fetched before anything else because Player and the health handlers pass their values on
    // through it and skip that step while it is null.
    _hudBars = GetComponent<HUDBars>();
    // Read once: a change in the settings reaches the bars made after it.
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        const GlobalInterfaceSettings& interface = settings->InterfaceSettings();
        if (_damageView) {
            _damageView->SetVisible(interface.ShowPlayersDamage());
        }
        if (_healthText) {
            _healthText->setEnabled(interface.ShowPlayersHealth());
        }
        if (_nameText) {
            _nameText->setEnabled(interface.ShowPlayersName());
        }
    }
}

// True only with a bound, living damage agent; a bar with no player, or whose agent is gone,
// counts as hidden.
bool HPBar::Show() const {
    return _playerDamageAgent && _playerDamageAgent->IsAlive();
}

void HPBar::Player(VT::Player* player) {
    // This has to run before the two references change, since it finds the old avatar's events
    // through them.
    UnsubscribeListeners();
    _player = player;
    // The cast leaves null for a null player or another kind of agent, and the health, damage and
    // duel wiring is then skipped while name and connection still work.
    _playerDamageAgent = player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr;
    const GameSession* session = GameSession::Instance();
    // The mode's own events are attached here and the common ones in OnPlayerChange.
    // UnsubscribeListeners removes both sets, so an event added here needs its line there too.
    if (_playerDamageAgent && session && GameModeType::IsTeamBattle(session->LocalGameModeType)) {
        if (_ghostHP) {
            _ghostHP->SetActive(false);
        }
        _playerDamageAgent->OnBecameSpirit.Subscribe({this, &HPBar::OnBecameSpirit});
    }
    if (_playerDamageAgent && session && GameModeType::IsDuel(session->LocalGameModeType)) {
        _playerDamageAgent->OnKnockDown.Subscribe({this, &HPBar::OnDiedFirstTime});
        _playerDamageAgent->OnDuelResurrect.Subscribe({this, &HPBar::OnDuelResurrect});
    }
    if (_hudBars) {
        // The fills get their player before OnPlayerChange sends them the first health value.
        _hudBars->Player(player);
    }
    OnPlayerChange();
}

void HPBar::OnPlayerChange() {
    if (!_player) {
        return;
    }
    // Set before the first common listener is added; without it UnsubscribeListeners would return
    // early and leave the listeners attached.
    _subscribed = true;
    if (DamageAgent* agent = Agent()) {
        agent->OnDamageReceived.Subscribe({this, &HPBar::PlayerAttackedHandler});
        if (_targetMark) {
            agent->OnDamageReceived.Subscribe({_targetMark.Get(), &MeleeTargetMark::PlayerAttackedHandler});
        }
        agent->OnHealReceived.Subscribe({this, &HPBar::PlayerHealedHandler});
        agent->HealthChangedOnClient.Subscribe({this, &HPBar::PlayerHealthChangedHandler});
        // Events report changes only, so the present health is pushed through the handler by hand.
        // The nickname, authority and connection handlers below are called for the same reason.
        PlayerHealthChangedHandler(agent, agent->RemainHealth);
        if (auto* absorption = _player->GetComponent<DamageAbsorptionBehaviour>()) {
            absorption->DamageAbsorbAmountChangedOnClient.Subscribe({this, &HPBar::PlayerAbsorbAmountChanged});
        }
        agent->OnDied.Subscribe({this, &HPBar::PlayerIsAliveChangedHandler});
        agent->OnInitialized.Subscribe({this, &HPBar::OnPlayerInitialized});
        // Off-screen hiding and the end-of-game fade in LateUpdate run only when this is true,
        // which means on a client.
        _cull = _player->isClient();
    }
    if (_targetMark) {
        _targetMark->TargetId = _player->netId();
    }
    // A bar bound to an avatar that is already dead starts hidden. The texts copy the main group's
    // alpha, or show fully when there is no main group.
    SetAlpha(_mainGroup.Get(), Show() ? 1.0F : 0.0F);
    SetAlpha(TextGroup.Get(), _mainGroup ? _mainGroup->alpha() : 1.0F);
    SubscribeStatuses(true);
    _player->OnNicknameChanged.Subscribe({this, &HPBar::PlayerNicknameChangedHandler});
    PlayerNicknameChangedHandler(_player->Nickname());
    PlayerLevelChangedHandler(_player->Level());
    _player->AuthorityChanged.Subscribe({this, &HPBar::PlayerHasAuthorityChanged});
    PlayerHasAuthorityChanged(_player.Get());
    _player->OnPlayerIsInitializedChanged.Subscribe({this, &HPBar::PlayerIsInitializeChangedHandler});
    PlayerIsInitializeChangedHandler(_player.Get());
    _player->OnPlayerConnectedChanged.Subscribe({this, &HPBar::PlayerIsConnectedChangedHandler});
    PlayerIsConnectedChangedHandler(_player.Get());
    // This event belongs to Team and not to the avatar, so it fires for every player and the
    // handler filters by net id.
    Team::OnPlayerAddedToTeam().Subscribe({this, &HPBar::PlayerAddedToTeam});
    TrackStatuses();
}

// Attaches the relationship and life looks to the bound avatar's user id. It reads _player
// unchecked, so call it only with a player bound; an empty id leaves the looks as they are.
void HPBar::TrackStatuses() {
    if (_player->UserId().empty()) {
        return;
    }
    if (_nameText) {
        Engine::GameObject& holder = _nameText->gameObject();
        if (auto* old = holder.GetComponent<PlayerStatusTracker>()) {
            // A tracker left from an earlier binding is detached before it is destroyed, so it
            // stops driving the name before the new one takes over.
            old->Detach();
            Engine::Object::Destroy(old);
        }
        // The callback holds a checked reference rather than a bare pointer, because it may be
        // called after the bar is destroyed.
        Engine::Ref<HPBar> self(this);
        holder.AddComponent<PlayerStatusTracker>()->Init(
            _player->UserId(),
            [self](RelationshipStatus relationship, LifeStatus life) {
                if (self) {
                    self->SwitchNameTextMaterialBasedOnStatus(relationship, life);
                }
            },
            nullptr, false);
    }
    for (PlayerStatusBasedImage* image : GetComponentsInChildren<PlayerStatusBasedImage>(true)) {
        // Only the level badge reports back to the bar, so OnPlayerStatusChanged is not repeated
        // for every picture under it. The others just change their own look.
        if (image == _levelImage.Get()) {
            Engine::Ref<HPBar> self(this);
            image->Init(_player->UserId(), [self](RelationshipStatus relationship, LifeStatus life) {
                if (self) {
                    self->OnPlayerStatusChanged(relationship, life);
                }
            });
        } else {
            image->Init(_player->UserId());
        }
    }
}

void HPBar::StartInvisibilityHandler() {
    SetAlpha(TextGroup.Get(), 0);
    SetAlpha(_mainGroup.Get(), 0);
}

void HPBar::EndInvisibilityHandler() {
    // A dead avatar can also lose its invisibility; without this test its bar would come back over
    // the body.
    if (_player && Agent() && Agent()->IsAlive()) {
        SetAlpha(TextGroup.Get(), 1);
        SetAlpha(_mainGroup.Get(), 1);
    }
}

void HPBar::StartHalfInvisibilityHandler() {
    if (_hideStatusImage) {
        _hideStatusImage->SetActive(true);
    }
}

void HPBar::EndHalfInvisibilityHandler() {
    if (_hideStatusImage && _player && Agent() && Agent()->IsAlive()) {
        _hideStatusImage->SetActive(false);
    }
}

// Picks the name's material by relationship alone. A relationship not listed keeps the material
// set before.
void HPBar::SwitchNameTextMaterialBasedOnStatus(RelationshipStatus relationship, LifeStatus /*life*/) {
    if (!_nameText) {
        return;
    }
    switch (relationship) {
    case RelationshipStatus::Me:
        _nameText->setFontSharedMaterial(_selfTextMaterial);
        break;
    case RelationshipStatus::EnemyFfa:
        _nameText->setFontSharedMaterial(_enemyTextMaterial);
        break;
    case RelationshipStatus::Player1:
        _nameText->setFontSharedMaterial(_player1TextMaterial);
        break;
    case RelationshipStatus::Player2:
        _nameText->setFontSharedMaterial(_player2TextMaterial);
        break;
    case RelationshipStatus::Player3:
        _nameText->setFontSharedMaterial(_player3TextMaterial);
        break;
    case RelationshipStatus::EnemyDuel:
        _nameText->setFontSharedMaterial(_enemyDuelMaterial);
        break;
    default:
        break;
    }
}

void HPBar::OnPlayerStatusChanged(RelationshipStatus relationship, LifeStatus life) {
    // Enemies always get the compact layout, allies only as spirits. For example, a resurrected
    // ally keeps the wide layout but gets both masks below, since Resurrected is not Alive.
    ResizeUI(life == LifeStatus::Spirit || StatusExtension::IsEnemy(relationship));
    if (_levelNotAliveMask) {
        _levelNotAliveMask->SetActive(life != LifeStatus::Alive);
    }
    if (_healthResurrectedMask) {
        _healthResurrectedMask->SetActive(life == LifeStatus::Resurrected || life == LifeStatus::DuelResurrected);
    }
}

void HPBar::ResizeUI(bool compact) {
    _compact = compact;
    if (_healthFrameSplitBarImage) {
        _healthFrameSplitBarImage->SetActive(!compact);
    }
    if (_levelImage) {
        // The cast is unchecked, so the badge must sit on a RectTransform; the same holds for the
        // health frame below.
        auto& rect = static_cast<Engine::RectTransform&>(_levelImage->transform());
        Engine::Vector3 at = rect.localPosition();
        at.y = compact ? 0.0F : -2.0F;
        rect.setLocalPosition(at);
        rect.setSizeDelta({20, compact ? 16.0F : 20.0F});
    }
    if (_healthFrameImage) {
        auto& rect = static_cast<Engine::RectTransform&>(_healthFrameImage->transform());
        Engine::Vector3 at = rect.localPosition();
        at.y = compact ? 2.0F : 0.0F;
        rect.setLocalPosition(at);
        Engine::Vector2 anchored = rect.anchoredPosition();
        // The compact frame keeps its horizontal anchor and is shifted by 2, with its height delta
        // reduced by 4. The wide one goes back to zero offsets.
        rect.setAnchoredPosition(compact ? Engine::Vector2{anchored.x, 2} : Engine::Vector2{0, 0});
        rect.setSizeDelta(compact ? Engine::Vector2{0, -4} : Engine::Vector2{0, 0});
    }
    for (std::size_t i = 0; i < _levelTexts.size(); ++i) {
        if (_levelTexts[i]) {
            // Text 0 belongs to the wide layout and text 1 to the compact one. With compact true,
            // index 0 compares true with false and is switched off, while index 1 is switched on.
            _levelTexts[i]->gameObject().SetActive(compact == (i == 1));
        }
    }
}

// Undoes Player and OnPlayerChange. The flag makes a second call do nothing, so both a rebinding
// and OnDestroy can call it freely.
void HPBar::UnsubscribeListeners() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    // Removed ahead of the null checks: the team event does not depend on the avatar, so it must
    // be released even if the avatar is already destroyed.
    Team::OnPlayerAddedToTeam().Unsubscribe({this, &HPBar::PlayerAddedToTeam});
    if (DamageAgent* agent = Agent()) {
        agent->OnDamageReceived.Unsubscribe({this, &HPBar::PlayerAttackedHandler});
        if (_targetMark) {
            agent->OnDamageReceived.Unsubscribe({_targetMark.Get(), &MeleeTargetMark::PlayerAttackedHandler});
        }
        agent->OnHealReceived.Unsubscribe({this, &HPBar::PlayerHealedHandler});
        agent->HealthChangedOnClient.Unsubscribe({this, &HPBar::PlayerHealthChangedHandler});
        agent->OnDied.Unsubscribe({this, &HPBar::PlayerIsAliveChangedHandler});
        agent->OnInitialized.Unsubscribe({this, &HPBar::OnPlayerInitialized});
        // These three are attached only in duels or team battles, but are removed without asking
        // for the mode, so the result does not depend on the session still being there.
        agent->OnKnockDown.Unsubscribe({this, &HPBar::OnDiedFirstTime});
        agent->OnDuelResurrect.Unsubscribe({this, &HPBar::OnDuelResurrect});
        agent->OnBecameSpirit.Unsubscribe({this, &HPBar::OnBecameSpirit});
    }
    if (_player) {
        if (auto* absorption = _player->GetComponent<DamageAbsorptionBehaviour>()) {
            absorption->DamageAbsorbAmountChangedOnClient.Unsubscribe({this, &HPBar::PlayerAbsorbAmountChanged});
        }
        SubscribeStatuses(false);
        _player->OnNicknameChanged.Unsubscribe({this, &HPBar::PlayerNicknameChangedHandler});
        _player->AuthorityChanged.Unsubscribe({this, &HPBar::PlayerHasAuthorityChanged});
        _player->OnPlayerIsInitializedChanged.Unsubscribe({this, &HPBar::PlayerIsInitializeChangedHandler});
        _player->OnPlayerConnectedChanged.Unsubscribe({this, &HPBar::PlayerIsConnectedChangedHandler});
    }
}

void HPBar::Start() {
    StartCoroutine(FirstFrame());
}

Engine::Task<> HPBar::FirstFrame() {
    // A spectator's bars keep the template's look and wait for a local avatar that never comes.
    if (!PlayerController::Spectator()) {
        SetAlpha(BigGroup.Get(), 0);
    }
    // Whether the avatar is the local one, and whether the local player may see it, can be settled
    // only once a local player exists.
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    // Repeats what the binding may have skipped, since SetColorByMyTeam does nothing until there
    // is a local player.
    if (_player) {
        if (_player->hasAuthority()) {
            SetScoreBasedOnAuthority();
        } else {
            SetColorByMyTeam();
        }
        const auto* modifiers =
            dynamic_cast<const Gameplay::Model::ModifiersBehaviour*>(_player->ModifiersBehaviour.Get());
        // An avatar that was already invisible sends no enter event to a new bar, so its state is
        // asked for here.
        if (modifiers && VT::Player::My() && !modifiers->VisibleFor(VT::Player::My()->netId())) {
            StartInvisibilityHandler();
        }
    }
    co_await Engine::WaitForSeconds(FadeInDelay);
    co_await Fade(BigGroup, 1, FadeInDuration);
    // Set after the fade, about 1.5 seconds after the local player appears, so that LateUpdate
    // does not write BigGroup's alpha while the fade is running.
    _isShowed = true;
}

// Moves the alpha in a straight line from its present value to the target. A duration of zero or
// less skips the loop and leaves the alpha unchanged. The reference is taken by value so that it
// lives as long as the coroutine.
Engine::Task<> HPBar::Fade(Engine::Ref<Engine::CanvasGroup> group, float target, float duration) {
    if (!group) {
        co_return;
    }
    const float from = group->alpha();
    for (float elapsed = 0; elapsed < duration;) {
        co_await Engine::NextFrame();
        // The group can be destroyed while the coroutine is suspended, so it is tested again after
        // each wait.
        if (!group) {
            co_return;
        }
        elapsed += Engine::Time::deltaTime();
        // The ratio is capped so that the last step lands on the target. With a duration of 0.5
        // and frames of 0.2, it goes 0.4, 0.8, then 1.2 cut to 1.
        group->setAlpha(from + (target - from) * std::min(1.0F, elapsed / duration));
    }
}

Engine::Task<> HPBar::FadeText(Engine::Ref<Engine::Text> text, float duration) {
    if (!text) {
        co_return;
    }
    // The colour is read once and written back each frame, so a colour set by other code during
    // the fade is overwritten. Starting from the current alpha keeps a hidden text hidden.
    Engine::Color color = text->color();
    const float from = color.a;
    for (float elapsed = 0; elapsed < duration;) {
        co_await Engine::NextFrame();
        if (!text) {
            co_return;
        }
        elapsed += Engine::Time::deltaTime();
        color.a = from * (1 - std::min(1.0F, elapsed / duration));
        text->setColor(color);
    }
}

void HPBar::LateUpdate() {
    const DamageAgent* agent = Agent();
    // A dead avatar's bar stays where it was, and the off-screen and end-of-game steps below are
    // skipped too.
    if (!_player || !agent || !agent->IsAlive() || agent->RemainHealth <= 0) {
        return;
    }
    // The moving model is followed when there is one, otherwise the avatar's root.
    const Engine::Transform* model =
        _player->PlayerModelMover ? &_player->PlayerModelMover->transform() : &_player->transform();
    // The offset is subtracted, so a bar above the model needs a negative height: with the model
    // at 0 and an offset of -2, the bar stands at 2.
    transform().setPosition(model->position() - Offset);
    if (!_cull) {
        return;
    }
    // Kept between frames, and looked up again when the camera it refers to is gone.
    if (!_camera) {
        _camera = Engine::Camera::main();
    }
    if (_camera) {
        const Engine::Vector3 at = _camera->WorldToViewportPoint(transform().position());
        // The screen spans 0 to 1, and the margin of 0.1 on each side keeps a bar from vanishing
        // while part of it is still in view: 1.05 stays shown, 1.2 is hidden.
        const bool visible = at.x >= ViewportMin && at.x <= ViewportMax && at.y >= ViewportMin && at.y <= ViewportMax;
        // The alpha is written only when the bar crosses the edge, so a duel knock-down's hiding
        // is not undone on the next frame.
        if (visible != _lastVisible && _isShowed) {
            _lastVisible = visible;
            SetAlpha(BigGroup.Get(), visible ? 1.0F : 0.0F);
        }
    }
    const GameSession* session = GameSession::Instance();
    // The comparison relies on the order of the states: PreFinished and every state declared after
    // it count as the end.
    if (session && session->State.Get() >= GameSessionState::PreFinished) {
        OnGameOver();
    }
}

void HPBar::OnGameOver() {
    // LateUpdate calls this on each frame once the game is ending, and the fades must start only
    // once.
    if (_isGameOver) {
        return;
    }
    _isGameOver = true;
    StartCoroutine(Fade(_mainGroup, 0, GameOverFade));
    StartCoroutine(FadeText(_healthText, GameOverFade));
    for (const Engine::Ref<Engine::Text>& text : _levelTexts) {
        StartCoroutine(FadeText(text, GameOverFade));
    }
}

void HPBar::PlayerHealthChangedHandler(DamageAgent*, std::int32_t health) {
    const DamageAgent* agent = Agent();
    const std::int32_t full = agent ? agent->FullHealth.Get() : 0;
    // The score runs from -100 at full health up to 0 at none, so a more damaged avatar scores
    // higher: 50 of 200 gives -5000 / 200 = -25. The zero test avoids dividing before the full
    // health is known.
    _healthScore = full == 0 ? 0 : (-100 * health) / full;
    if (_hudBars) {
        _hudBars->OnHealthChanged(health);
    }
}

void HPBar::PlayerAbsorbAmountChanged(std::int32_t amount) {
    if (_hudBars) {
        _hudBars->OnHealthChanged(amount);
    }
}

void HPBar::PlayerAttackedHandler(const Gameplay::Model::AttackData& data) {
    // A hit that took nothing, such as one fully blocked, shows no number and leaves the immunity
    // mask alone.
    if (data.DamageDealt < 1) {
        return;
    }
    if (_damageView) {
        _damageView->ShowDamage(data);
    }
    if (_hudBars) {
        _hudBars->SetImmunityMaskAlpha(1);
    }
}

void HPBar::PlayerHealedHandler(Gameplay::Model::HealData data) {
    // Regeneration is left out, so it puts no floating numbers over the avatar.
    if (data.Source == Gameplay::Model::HealSource::Regeneration || data.HealAmountReceived <= 0 || !_damageView) {
        return;
    }
    _damageView->ShowHeal(data.HealAmountReceived, data.IsCritical, data.HealReasonId);
}

// On death the fills go at once and the texts after TextHideDelay, so the name stays over the body
// for 1.5 seconds. OnPlayerInitialized reverses both steps.
void HPBar::PlayerIsAliveChangedHandler(const Gameplay::Model::DeathData&) {
    SetAlpha(_mainGroup.Get(), 0);
    for (const Engine::Ref<Engine::GameObject>& object : ObjectsToDisableOnDeath) {
        if (object) {
            object->SetActive(false);
        }
    }
    StartCoroutine(HideTextLater(TextHideDelay));
}

Engine::Task<> HPBar::HideTextLater(float delay) {
    co_await Engine::WaitForSeconds(delay);
    // Back alive meanwhile: the name stays.
    if (!Show()) {
        SetAlpha(TextGroup.Get(), 0);
    }
}

void HPBar::OnPlayerInitialized(std::uint32_t) {
    SetAlpha(_mainGroup.Get(), 1);
    for (const Engine::Ref<Engine::GameObject>& object : ObjectsToDisableOnDeath) {
        if (object) {
            object->SetActive(true);
        }
    }
    StartCoroutine(ShowTextNextFrame());
}

Engine::Task<> HPBar::ShowTextNextFrame() {
    // A zero wait still suspends the coroutine, so the texts return after the group and the
    // objects above have been switched on.
    co_await Engine::WaitForSeconds(0);
    SetAlpha(TextGroup.Get(), 1);
}

void HPBar::OnBecameSpirit(Gameplay::Model::SpiritData) {
    if (_ghostHP) {
        _ghostHP->SetActive(false);
    }
}

void HPBar::PlayerAddedToTeam(std::uint32_t playerNetId) {
    const VT::Player* my = VT::Player::My();
    // The event carries any player's id. Only this bar's avatar matters, and the local player is
    // left out because its score follows from authority.
    if ((my && my->netId() == playerNetId) || !_player || _player->netId() != playerNetId) {
        return;
    }
    SetColorByMyTeam();
}

// Adds or removes the visibility and buff listeners in one place, so that the two lists stay in
// step. It reads _player unchecked; both callers test it first.
void HPBar::SubscribeStatuses(bool on) {
    namespace Buffs = Gameplay::Model::Modifiers::Experimental;
    auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(_player->ModifiersBehaviour.Get());
    if (!modifiers) {
        return;
    }
    if (Gameplay::Model::VisibilityController* visibility = modifiers->VisibilityController.get()) {
        using Visibility = Gameplay::Model::VisibilityController;
        auto& invisible = (*visibility)[Visibility::Invisible];
        auto& half = (*visibility)[Visibility::HalfVisible];
        if (on) {
            invisible.OnEnter.Subscribe({this, &HPBar::StartInvisibilityHandler});
            invisible.OnExit.Subscribe({this, &HPBar::EndInvisibilityHandler});
            half.OnEnter.Subscribe({this, &HPBar::StartHalfInvisibilityHandler});
            half.OnExit.Subscribe({this, &HPBar::EndHalfInvisibilityHandler});
        } else {
            invisible.OnEnter.Unsubscribe({this, &HPBar::StartInvisibilityHandler});
            invisible.OnExit.Unsubscribe({this, &HPBar::EndInvisibilityHandler});
            half.OnEnter.Unsubscribe({this, &HPBar::StartHalfInvisibilityHandler});
            half.OnExit.Unsubscribe({this, &HPBar::EndHalfInvisibilityHandler});
        }
    }
    Buffs::StatusReporter& status = modifiers->Status;
    // Built once and used in both branches, so what is removed matches what was added.
    const Buffs::TypeEvent::Listener immunityStart{this, &HPBar::OnImmunityStart};
    const Buffs::TypeEvent::Listener immunityEnd{this, &HPBar::OnImmunityEnd};
    const Buffs::TypeEvent::Listener shieldStart{this, &HPBar::OnShieldStart};
    const Buffs::TypeEvent::Listener shieldEnd{this, &HPBar::OnShieldEnd};
    if (on) {
        // Listeners are registered by buff interface, so a new kind of buff that implements one of
        // these needs no change here.
        status.OnActivate.AddListener<Buffs::IDamageBlocker>(immunityStart);
        status.OnDeactivate.AddListener<Buffs::IDamageBlocker>(immunityEnd);
        status.OnActivate.AddListener<Buffs::IDamageAbsorber>(shieldStart);
        status.OnDeactivate.AddListener<Buffs::IDamageAbsorber>(shieldEnd);
    } else {
        status.OnActivate.RemoveListener<Buffs::IDamageBlocker>(immunityStart);
        status.OnDeactivate.RemoveListener<Buffs::IDamageBlocker>(immunityEnd);
        status.OnActivate.RemoveListener<Buffs::IDamageAbsorber>(shieldStart);
        status.OnDeactivate.RemoveListener<Buffs::IDamageAbsorber>(shieldEnd);
    }
}

const std::string& HPBar::ImmunityStatusText() {
    // Looked up on first use and then kept, so a later change of language does not reach this bar.
    // An empty result is looked up again next time. The shield text works the same way.
    if (_immunityStatusText.empty()) {
        _immunityStatusText = Localization::GetText("HUD_HPBAR_TXT_IMMUNITY");
    }
    return _immunityStatusText;
}

const std::string& HPBar::ShieldStatusText() {
    if (_shieldStatusText.empty()) {
        _shieldStatusText = Localization::GetText("HUD_HPBAR_TXT_SHIELD");
    }
    return _shieldStatusText;
}

void HPBar::OnImmunityStart() {
    if (_hudBars) {
        _hudBars->StartImmunityHandler();
    }
    if (_damageView && _player) {
        _damageView->ShowStatuses(_player->netId(), ImmunityStatusText(), DamageInfo::Type::Status);
    }
}

void HPBar::OnImmunityEnd() {
    if (_hudBars) {
        _hudBars->EndImmunityHandler();
    }
}

void HPBar::OnShieldStart() {
    // The fills are redrawn when a shield starts and again when it ends, because neither moment
    // has to come with a health change.
    if (_hudBars) {
        _hudBars->UpdateBars();
    }
    if (_damageView && _player) {
        _damageView->ShowStatuses(_player->netId(), ShieldStatusText(), DamageInfo::Type::Status);
    }
}

void HPBar::OnShieldEnd() {
    if (_hudBars) {
        _hudBars->UpdateBars();
    }
}

// A duel knock-down hides BigGroup and leaves _mainGroup as it is, so OnDuelResurrect can bring
// the bar back by restoring that one alpha.
void HPBar::OnDiedFirstTime(const Gameplay::Model::DeathData&) {
    SetAlpha(BigGroup.Get(), 0);
}

void HPBar::OnDuelResurrect(std::uint32_t) {
    SetAlpha(BigGroup.Get(), 1);
}

// The argument is ignored and the name is read from the player, so the text matches what the
// player holds when this runs.
void HPBar::PlayerNicknameChangedHandler(std::string) {
    if (_nameText && _player) {
        _nameText->setText(_player->Nickname());
    }
}

void HPBar::PlayerLevelChangedHandler(std::int32_t level) {
    for (const Engine::Ref<Engine::Text>& text : _levelTexts) {
        if (text) {
            // Levels are counted from 0 but shown from 1: level 0 reads "1". Both layouts' texts
            // are written, so switching between them needs no refresh.
            text->setText(std::to_string(level + 1));
        }
    }
}

// A null sender is treated as an avatar without authority.
void HPBar::PlayerHasAuthorityChanged(VT::Player* sender) {
    if (sender && sender->hasAuthority()) {
        SetScoreBasedOnAuthority();
    } else {
        SetColorByMyTeam();
    }
}

// Sets no colour: it refreshes the score, and only once a local player exists.
void HPBar::SetColorByMyTeam() {
    if (VT::Player::My()) {
        SetScoreBasedOnAuthority();
    }
}

void HPBar::SetScoreBasedOnAuthority() {
    // The bonus outweighs the whole health range: the local bar scores 900 to 1000, while the
    // others stay between -100 and 0.
    _localScore = _player && _player->hasAuthority() ? LocalScore : 0;
}

void HPBar::PlayerIsConnectedChangedHandler(VT::Player* sender) {
    if (_stateImage && sender) {
        _stateImage->SetActive(!sender->IsConnected());
    }
}

void HPBar::PlayerIsInitializeChangedHandler(VT::Player* sender) {
    // Goes through the virtual handler, so a subclass that overrides the connection handler
    // changes both events.
    PlayerIsConnectedChangedHandler(sender);
}

// Lasts until the next nickname event or binding, when the player's own name is written again.
void HPBar::ForceChangeName(const std::string& name) {
    if (_nameText) {
        _nameText->setText(name);
    }
}

void HPBar::ShowOnlyNickname(bool show) {
    for (const Engine::Ref<Engine::Text>& text : _levelTexts) {
        if (text) {
            Engine::Color color = text->color();
            // Only the level texts' alpha changes. Which of the two is active is still up to
            // ResizeUI, so the layout can change while they are hidden.
            color.a = show ? 0.0F : 1.0F;
            text->setColor(color);
        }
    }
}

void HPBar::OnDestroy() {
    // The listeners are made from this bar's own pointer, so they have to be removed before the
    // bar goes.
    UnsubscribeListeners();
}

} // namespace VT::Hud
