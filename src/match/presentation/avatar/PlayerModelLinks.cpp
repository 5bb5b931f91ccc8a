/*
 * Translates what happens to a player into what its model shows. Start finds the player's damage
 * agent, modifiers, respawn and renderer manager and subscribes to their events; OnDestroy takes
 * the same handlers off again. The handlers mostly forward to the renderer manager, switch between
 * body and spirit, or start a ragdoll, while coroutines carry out the delayed steps. Flags link
 * the handlers to those later steps: one cancels a pending hide, one blocks a second push, one
 * starts the corpse fade. Update then advances the tint, the frost mask and the fade on every
 * second frame.
 */
#include "match/presentation/avatar/PlayerModelLinks.h"

#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/avatar/Rig.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/PlayerRespawn.h"
#include "match/spells/PresentationStandIns.h"

#include <algorithm>
#include <limits>

namespace VT {

void PlayerModelLinks::Start() {
    Player* player = _player.Get();
    if (!player) {
        return;
    }
    // The agent comes first because later steps depend on it: EnableRenderers asks it whether the
    // player is a spirit. If the cast fails, the rest is still set up and Alive() answers true.
    _damageAgent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
    if (auto* agent = _damageAgent.Get()) {
        agent->OnDied.Subscribe({this, &PlayerModelLinks::OnDied});
        agent->OnKnockDown.Subscribe({this, &PlayerModelLinks::OnDied});
        agent->OnResurrect.Subscribe({this, &PlayerModelLinks::OnResurrect});
        agent->OnDuelResurrect.Subscribe({this, &PlayerModelLinks::RevertRagdoll});
        agent->OnInitialized.Subscribe({this, &PlayerModelLinks::OnInitialized});
        agent->OnBecameSpirit.Subscribe({this, &PlayerModelLinks::OnBecameSpirit});
        agent->OnDamageReceived.Subscribe({this, &PlayerModelLinks::OnDamaged});
        agent->OnDied.Subscribe({this, &PlayerModelLinks::OnDiedRenderersOff});
        _bound = true;
        // The subscriptions cover later deaths only, so an avatar already dead at this point is
        // given its death look by a direct call. The record is filled with just a reason and an
        // ability name. This path does not start DisableAfterDeath, which hangs on the event.
        if (!agent->IsAlive()) {
            Gameplay::Model::DeathData neutral;
            neutral.Reason = DamageReason::Weapon;
            neutral.AbilityName = "null";
            OnDied(neutral);
        }
    }
    // Has to be set before BindVisibility and BindModifiers, which both reach the modifiers
    // through it and do nothing when it is empty.
    _modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
    BindVisibility(true);
    player->OnPlayerWin.Subscribe({this, &PlayerModelLinks::OnWin});
    player->OnAppear.Subscribe({this, &PlayerModelLinks::Appear});
    // Remembered so that Update forwards the index again only when it differs.
    _colorIndex = player->ColorIndex.Get();
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnColorIndexChange(_colorIndex);
    }
    BindModifiers(true);
    _respawn = player->GetComponent<Gameplay::Model::PlayerRespawn>();
    if (auto* respawn = _respawn.Get()) {
        respawn->OnRespawn.Subscribe({this, &PlayerModelLinks::OnRespawn});
    }
    const LevelConfigurator* level = LevelConfigurator::Instance();
    _levelHasBlizzard = level && level->BlueZone == BlueZoneType::BLIZZARD;
    if (isActiveAndEnabled()) {
        StartCoroutine(WaitForLocalAvatar());
    }
    // With 3 s or more of the pre-start countdown left, the model is hidden until Appear or the
    // reconnect path enables it. With 5 s left it is hidden; with 2.9 s it stays drawn. The state
    // test relies on the order of the enum's values.
    GameSession* session = GameSession::Instance();
    if (session && session->State.Get() <= GameSessionState::InProgress &&
        session->RemainPreStartDuration.Get() >= 3.0F) {
        EnableRenderers(false);
    }
    if (isActiveAndEnabled()) {
        StartCoroutine(EnableWhenReconnected());
    }
    _isTeamMode = session && session->LocalGameModeType.Get() == GameModeType::Team;
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        // Subscribed ahead of the SetSlot calls, so a character change raised while the slots are
        // filled reaches the handler. The flag tells OnDestroy that there is something to remove.
        renderer->OnCharacterChange.Subscribe({this, &PlayerModelLinks::OnCharacterChange});
        _characterSubscribed = true;
        renderer->SetSlot(std::string(VT::RendererManager::BodySlot), player->SkinId.Get());
        renderer->SetSlot(std::string(VT::RendererManager::StuffSlot), player->WeaponId.Get());
    }
}

// Looks up the voice by the skin's character id and stops at the first match, whether or not that
// entry holds a voice. The nickname is flushed even when no entry matches, but not when the
// player, the skin or the voice table is missing.
void PlayerModelLinks::OnCharacterChange(std::shared_ptr<DataContainers::Customization::SkinServerData> skin) {
    Player* player = _player.Get();
    const auto data = MetaRegistryData::CustomizationServerData();
    if (!player || !skin || !data || !data->VoiceAssets) {
        return;
    }
    for (const auto& entry : *data->VoiceAssets) {
        if (entry.Id == skin->CharacterId) {
            if (auto* audio = player->GetComponent<APlayerAudio>(); audio && entry.Value) {
                audio->SetVoice(entry.Value);
            }
            break;
        }
    }
    player->FlushNickname();
}

// The delegates point at this object, so a subscription added in Start needs its counterpart here,
// or an event could call into a destroyed component. Each source is checked again because it may
// have gone first.
void PlayerModelLinks::OnDestroy() {
    if (VT::RendererManager* renderer = RendererManager.Get(); renderer && _characterSubscribed) {
        renderer->OnCharacterChange.Unsubscribe({this, &PlayerModelLinks::OnCharacterChange});
    }
    if (Player* player = _player.Get()) {
        player->OnAppear.Unsubscribe({this, &PlayerModelLinks::Appear});
        player->OnPlayerWin.Unsubscribe({this, &PlayerModelLinks::OnWin});
    }
    BindVisibility(false);
    BindModifiers(false);
    if (auto* respawn = _respawn.Get()) {
        respawn->OnRespawn.Unsubscribe({this, &PlayerModelLinks::OnRespawn});
    }
    // Set in Start only when a damage agent was found and subscribed to.
    if (!_bound) {
        return;
    }
    if (auto* agent = _damageAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &PlayerModelLinks::OnDied});
        agent->OnKnockDown.Unsubscribe({this, &PlayerModelLinks::OnDied});
        agent->OnResurrect.Unsubscribe({this, &PlayerModelLinks::OnResurrect});
        agent->OnDuelResurrect.Unsubscribe({this, &PlayerModelLinks::RevertRagdoll});
        agent->OnInitialized.Unsubscribe({this, &PlayerModelLinks::OnInitialized});
        agent->OnBecameSpirit.Unsubscribe({this, &PlayerModelLinks::OnBecameSpirit});
        agent->OnDamageReceived.Unsubscribe({this, &PlayerModelLinks::OnDamaged});
        agent->OnDied.Unsubscribe({this, &PlayerModelLinks::OnDiedRenderersOff});
    }
}

Gameplay::Model::ModifiersBehaviour* PlayerModelLinks::Modifiers() const {
    return _modifiers.Get();
}

// One routine serves both directions, so the handlers removed are exactly those added. A new
// visibility handler belongs in this list and not in Start.
void PlayerModelLinks::BindVisibility(bool bind) {
    using Visibility = Gameplay::Model::VisibilityController;
    auto* modifiers = Modifiers();
    if (!modifiers || !modifiers->VisibilityController) {
        return;
    }
    Visibility& visibility = *modifiers->VisibilityController;
    const auto apply = [bind](Engine::Event<void()>& event, Engine::Delegate<void()> handler) {
        if (bind) {
            event.Subscribe(std::move(handler));
        } else {
            event.Unsubscribe(std::move(handler));
        }
    };
    apply(visibility[Visibility::Visible].OnEnter, {this, &PlayerModelLinks::OnVisibleEnter});
    apply(visibility[Visibility::Visible].OnExit, {this, &PlayerModelLinks::OnVisibleExit});
    apply(visibility[Visibility::HalfVisible].OnEnter, {this, &PlayerModelLinks::OnHalfVisibleEnter});
    apply(visibility[Visibility::Astral].OnEnter, {this, &PlayerModelLinks::OnAstralEnter});
    apply(visibility[Visibility::Invisible].OnEnter, {this, &PlayerModelLinks::OnInvisibleEnter});
    apply(visibility[Visibility::Invisible].OnExit, {this, &PlayerModelLinks::OnInvisibleExit});
}

// Walks all modifiers, not just the active ones, so that a later activation is heard too.
void PlayerModelLinks::BindModifiers(bool bind) {
    auto* modifiers = Modifiers();
    if (!modifiers) {
        return;
    }
    for (const auto& modifier : modifiers->Modifiers) {
        if (bind) {
            modifier->OnModifierActivate.Subscribe({this, &PlayerModelLinks::OnModifierActivate});
            modifier->OnModifierDeactivate.Subscribe({this, &PlayerModelLinks::OnModifierDeactivate});
        } else {
            modifier->OnModifierActivate.Unsubscribe({this, &PlayerModelLinks::OnModifierActivate});
            modifier->OnModifierDeactivate.Unsubscribe({this, &PlayerModelLinks::OnModifierDeactivate});
        }
    }
}

void PlayerModelLinks::OnVisibleEnter() {
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnReturnToNormal();
    }
}

// The list is taken on leaving the visible state, while everything is still drawn as normal. Going
// from visible to half-visible to invisible therefore still hides and restores the set recorded at
// the first step.
void PlayerModelLinks::OnVisibleExit() {
    RecordRenderers();
}

void PlayerModelLinks::OnHalfVisibleEnter() {
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnInvisibility();
    }
}

void PlayerModelLinks::OnAstralEnter() {
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnAstral();
    }
}

void PlayerModelLinks::OnInvisibleEnter() {
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnFullInvisibility();
    }
    // HideForInvisibility checks this mark after its wait; OnInvisibleExit clears it to cancel the
    // hide.
    _invisMark = true;
    if (isActiveAndEnabled()) {
        StartCoroutine(HideForInvisibility());
    }
}

// Clearing the mark stops a hide that is still waiting, and showing the renderers undoes one that
// has already run. If none were hidden yet, the recorded values are simply written again.
void PlayerModelLinks::OnInvisibleExit() {
    _invisMark = false;
    ShowRecordedRenderers();
}

// Everything drawn for the avatar, from the top of the model's hierarchy, except what stays seen anyway.
void PlayerModelLinks::RecordRenderers() {
    // An older recording must not be mixed in, as it could switch on parts that have since been
    // turned off.
    _enabledRenderers.clear();
    for (Engine::Renderer* renderer : transform().root().GetComponentsInChildren<Engine::Renderer>()) {
        // Parts already off are left out, so they stay off when the avatar returns. The shadow
        // mode is stored as well because hiding overwrites it.
        if (renderer->enabled() && !renderer->gameObject().CompareTag("IgnoreInvisibility")) {
            _enabledRenderers.emplace_back(renderer, renderer->shadowCastingMode());
        }
    }
}

// The list is kept after use, so OnDied can apply it too. Renderers that no longer exist are
// skipped.
void PlayerModelLinks::ShowRecordedRenderers() {
    for (const auto& [renderer, shadows] : _enabledRenderers) {
        if (renderer) {
            renderer->setEnabled(true);
            renderer->setShadowCastingMode(shadows);
        }
    }
}

// The fade to nothing plays first; a return within that time keeps the model drawn.
Engine::Task<> PlayerModelLinks::HideForInvisibility() {
    co_await Engine::WaitForSeconds(0.3F);
    if (!_invisMark) {
        co_return;
    }
    // A hidden model casts no shadow either: the shadow would give the avatar away.
    for (const auto& recorded : _enabledRenderers) {
        if (Engine::Renderer* renderer = recorded.first.Get()) {
            renderer->setEnabled(false);
            renderer->setShadowCastingMode(Engine::ShadowCastingMode::Off);
        }
    }
}

// The result tells whether a look is defined for the modifier's id; it is true even when there is
// no renderer manager to show it. An id without a look leaves the current one untouched.
bool PlayerModelLinks::ApplyLook(const Gameplay::Model::Modifiers::Experimental::Modifier& modifier) {
    const auto* looks = _modifierViewPropertiesCollection.get();
    const auto* look = looks ? looks->Item(modifier.Id()) : nullptr;
    if (!look) {
        return false;
    }
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        const auto& material = look->MaterialProperties;
        renderer->OnModifierActivate(material.Frenel, material.Color, material.Power);
    }
    return true;
}

void PlayerModelLinks::OnModifierActivate(Gameplay::Model::Modifiers::Experimental::Modifier* modifier, bool) {
    if (modifier) {
        ApplyLook(*modifier);
    }
}

// The newest modifier still running that is not ignored takes over the look; with none, the neutral look.
void PlayerModelLinks::OnModifierDeactivate(Gameplay::Model::Modifiers::Experimental::Modifier*) {
    if (auto* modifiers = Modifiers()) {
        const auto& active = modifiers->ActiveModifiers;
        for (auto it = active.rbegin(); it != active.rend(); ++it) {
            if (*it && !IgnoredOnRestore((*it)->Id())) {
                ApplyLook(**it);
                return;
            }
        }
    }
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnModifierDeactivate();
    }
}

// Two ids are passed over in any mode and three more in team mode only. If the active list ends
// with 300050 and then 300037, a team match skips both and goes on to older modifiers, while in
// other modes 300050 takes over the look.
bool PlayerModelLinks::IgnoredOnRestore(const std::string& id) const {
    if (id == "300037" || id == "300063") {
        return true;
    }
    return _isTeamMode && (id == "300050" || id == "300051" || id == "300052");
}

// Swaps the spirit for the body and leaves colliders and pose alone; OnInitialized and
// RevertRagdoll deal with those.
void PlayerModelLinks::OnResurrect(std::vector<std::uint32_t>) {
    if (!Alive()) {
        return;
    }
    if (auto* spirit = _spiritGO.Get()) {
        spirit->SetActive(false);
    }
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->SetActive(true);
    }
    _onResurrect.Invoke();
}

void PlayerModelLinks::OnInitialized(std::uint32_t) {
    const auto* agent = _damageAgent.Get();
    // A spirit can pass the alive test, so it is checked separately: its body must stay hidden.
    if (!Alive() || (agent && agent->IsSpirit.Get())) {
        return;
    }
    if (auto* spirit = _spiritGO.Get()) {
        spirit->SetActive(false);
    }
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        // The model is activated before it is told to spawn and return to normal, and the ragdoll
        // is undone last, once the body is back.
        renderer->SetActive(true);
        renderer->OnSpawn();
        renderer->OnReturnToNormal();
    }
    EnableColliders(true);
    RevertRagdoll();
}

void PlayerModelLinks::OnBecameSpirit(Gameplay::Model::SpiritData) {
    if (auto* spirit = _spiritGO.Get()) {
        spirit->SetActive(true);
    }
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->SetActive(false);
    }
}

// Both handlers ignore their arguments, so placeholders do. Their own checks still apply: a dead
// winner is not brought back, and a spirit gets its body from the first call but no full reset
// from the second.
void PlayerModelLinks::OnWin() {
    OnResurrect({});
    OnInitialized(0);
}

void PlayerModelLinks::OnRespawn() {
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnReturnToNormal();
    }
}

// Reaches all colliders below this object, including any of the rig's there, which is why
// RevertRagdoll has to switch the ragdoll ones off again afterwards.
void PlayerModelLinks::EnableColliders(bool value) {
    for (Engine::Collider* collider : gameObject().GetComponentsInChildren<Engine::Collider>(true)) {
        collider->setEnabled(value);
    }
}

void PlayerModelLinks::Push(const Engine::Vector3& force, const Engine::Vector3& torque) {
    // The first push wins until ResetRagdoll clears the flag. A death that follows a knock-down
    // adds no second force and does not overwrite the saved standing pose with one from mid-fall.
    if (_enabledRagdoll) {
        return;
    }
    _enabledRagdoll = true;
    Customization::Rig* rig = Rig();
    if (!rig || rig->RagdollColliders.empty()) {
        return;
    }
    _savedPositions.clear();
    _savedRotations.clear();
    for (const auto& body : rig->RagdollRigidbodies) {
        if (!body) {
            continue;
        }
        body->setUseGravity(true);
        body->setIsKinematic(false);
        body->setVelocity(Engine::Vector3::zero);
        body->setAngularVelocity(Engine::Vector3::zero);
        // Lifts the limit on spin, which would otherwise cap what the torque can do.
        body->setMaxAngularVelocity(std::numeric_limits<float>::max());
        // The two modes scale differently: a force acts over a physics step, while an impulse
        // takes effect at once. The values for force and torque are therefore not comparable.
        body->AddForce(force, Engine::ForceMode::Force);
        body->AddTorque(torque, Engine::ForceMode::Impulse);
        _savedPositions.push_back(body->transform().localPosition());
        _savedRotations.push_back(body->transform().localRotation());
    }
    // A running animator would keep writing the bones and fight the physics for the pose.
    if (Engine::Animator* animator = Animator()) {
        animator->setEnabled(false);
    }
    if (isActiveAndEnabled()) {
        // The handle is kept so that ResetRagdoll can stop the wait; otherwise the colliders could
        // come on after the ragdoll has ended.
        _collidersOn = StartCoroutine(CollidersOnAfterPush());
    }
}

Engine::Task<> PlayerModelLinks::CollidersOnAfterPush() {
    co_await Engine::WaitForSeconds(_ragdollCollidersDelay);
    if (Customization::Rig* rig = Rig()) {
        for (const auto& collider : rig->RagdollColliders) {
            if (collider) {
                collider->setEnabled(true);
            }
        }
    }
}

// Ends the simulation but leaves the body lying where it fell: neither the saved pose nor the
// animator is restored here, as that is the work of RevertRagdoll.
Engine::Task<> PlayerModelLinks::CollidersOffAfterDeath() {
    co_await Engine::WaitForSeconds(_ragdollDuration);
    EnableColliders(false);
    ResetRagdoll();
}

void PlayerModelLinks::ResetRagdoll() {
    StopCoroutine(_collidersOn);
    _enabledRagdoll = false;
    Customization::Rig* rig = Rig();
    if (!rig) {
        return;
    }
    // Colliders and bodies are walked by a shared index, and the shorter list sets the limit so
    // that neither is read past its end.
    const std::size_t count = std::min(rig->RagdollColliders.size(), rig->RagdollRigidbodies.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (rig->RagdollColliders[i]) {
            rig->RagdollColliders[i]->setEnabled(false);
        }
        if (Engine::Rigidbody* body = rig->RagdollRigidbodies[i].Get()) {
            body->setUseGravity(false);
            body->setIsKinematic(true);
            body->setVelocity(Engine::Vector3::zero);
        }
    }
}

void PlayerModelLinks::RevertRagdoll(std::uint32_t) {
    // The order matters: this turns on the colliders below the object, and ResetRagdoll then turns
    // the ragdoll's off and makes its bodies kinematic. Only after that can the animator and the
    // saved pose take hold without physics moving the bones again.
    EnableColliders(true);
    ResetRagdoll();
    VT::RendererManager* renderer = RendererManager.Get();
    if (Engine::Animator* animator = Animator()) {
        animator->setEnabled(true);
    }
    if (renderer) {
        renderer->SetDefaultMaterials();
    }
    if (Customization::Rig* rig = Rig()) {
        // Bodies pushed while a pose was saved, in body order; the others keep theirs.
        std::size_t saved = 0;
        for (const auto& body : rig->RagdollRigidbodies) {
            // Push skips missing bodies when saving, so the same skip keeps the two in step. With
            // bodies A, none and C the saved list is A, C, and C is restored from index 1, not 2.
            if (!body || saved >= _savedPositions.size()) {
                continue;
            }
            body->transform().setLocalPosition(_savedPositions[saved]);
            body->transform().setLocalRotation(_savedRotations[saved]);
            ++saved;
        }
    }
    _onResurrect.Invoke();
}

void PlayerModelLinks::TestPush() {
    Push(_testPushForce + Engine::Vector3::up * _testPushForce.magnitude(), _testPushTorque);
}

// An avatar without a damage agent counts as alive, so it can still be shown and reset.
bool PlayerModelLinks::Alive() const {
    const auto* agent = _damageAgent.Get();
    return !agent || agent->IsAlive();
}

Engine::Task<> PlayerModelLinks::WaitForLocalAvatar() {
    Engine::WaitUntil known([] { return Player::My() != nullptr; });
    co_await known;
    const bool mine = Player::My() == _player.Get();
    // Red for the local player's own avatar and white for others. Alpha starts at 0, so no tint
    // shows until a hit raises it in Update.
    _tintColor = mine ? Engine::Color{1, 0, 0, 0} : Engine::Color{1, 1, 1, 0};
}

void PlayerModelLinks::Appear() {
    _onAppear.Invoke();
    StartCoroutine(EnableAfter(AppearDelay));
}

Engine::Task<> PlayerModelLinks::EnableWhenReconnected() {
    Engine::WaitUntil known([this] {
        const Player* player = _player.Get();
        // A player that has gone also ends the wait, so the coroutine cannot hang on it.
        return !player || player->IsAppearanceKnown();
    });
    co_await known;
    // On a first connection nothing is done here, and the renderers are left to Appear.
    if (const Player* player = _player.Get(); player && !player->IsFirstConnection()) {
        co_await EnableAfter(1.0F);
    }
}

Engine::Task<> PlayerModelLinks::EnableAfter(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    EnableRenderers(true);
}

void PlayerModelLinks::EnableRenderers(bool value) {
    const auto* agent = _damageAgent.Get();
    // As a spirit the call is ignored in both directions, so a delayed enable cannot bring the
    // body back beside the spirit.
    if (agent && agent->IsSpirit.Get()) {
        return;
    }
    for (Engine::Renderer* renderer : gameObject().GetComponentsInChildren<Engine::Renderer>()) {
        renderer->setEnabled(value);
    }
}

// An active spirit counts as visible even while the body is hidden.
bool PlayerModelLinks::IsVisible() const {
    const VT::RendererManager* renderer = RendererManager.Get();
    const Engine::GameObject* spirit = _spiritGO.Get();
    return (renderer && renderer->IsVisible()) || (spirit && spirit->activeSelf());
}

Engine::Animator* PlayerModelLinks::Animator() const {
    const VT::RendererManager* renderer = RendererManager.Get();
    return renderer ? renderer->Animator() : nullptr;
}

Customization::Rig* PlayerModelLinks::Rig() const {
    const VT::RendererManager* renderer = RendererManager.Get();
    return renderer ? renderer->CurrentRig() : nullptr;
}

void PlayerModelLinks::OnDamaged(const Gameplay::Model::AttackData&) {
    // Set to the maximum, not added to, so rapid hits restart the fade without stacking.
    _tintAmount = _maxTintAmount;
}

void PlayerModelLinks::OnDied(const Gameplay::Model::DeathData& data) {
    // An avatar that dies unseen gets its recorded renderers back first, so that the death can be
    // seen.
    if (!IsVisible()) {
        ShowRecordedRenderers();
    }
    // A spirit has no body to drop: it plays its own effect, reports the death with true and skips
    // the fade and the ragdoll. The flag also keeps PlayDisappearAnimation from running.
    if (auto* spirit = _spiritGO.Get(); spirit && spirit->activeSelf()) {
        if (auto* effect = _spiritDeath.Get()) {
            effect->Play();
        }
        _spiritDeathPlayed = true;
        spirit->SetActive(false);
        OnPlayerDeath.Invoke(true);
        return;
    }
    OnPlayerDeath.Invoke(false);
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnReturnToNormal();
    }
    _onDeath.Invoke();
    const auto* agent = _damageAgent.Get();
    // Knock-downs come through this handler too, so the fade and the collider shutdown require an
    // agent that is not alive and has no health left. The ragdoll push below has no such
    // condition.
    if (agent && !agent->IsAlive() && agent->RemainHealth.Get() <= 0 && isActiveAndEnabled()) {
        StartCoroutine(CorpseFade());
        StartCoroutine(CollidersOffAfterDeath());
    }
    const auto server = RecordsRegistryData::PlayerServerData();
    if (server && server->RagdollEnabled) {
        const Engine::Vector3 force = data.RagDollForce;
        // Adds an upward lift as strong as the force itself: (3, 0, 4) has magnitude 5 and becomes
        // (3, 5, 4). A zero force stays zero.
        Push(force + Engine::Vector3::up * force.magnitude(), data.RagDollTorque);
    }
}

// A knock-down stands up again: only a death puts the model away.
void PlayerModelLinks::OnDiedRenderersOff(const Gameplay::Model::DeathData&) {
    if (isActiveAndEnabled()) {
        StartCoroutine(DisableAfterDeath());
    }
}

Engine::Task<> PlayerModelLinks::DisableAfterDeath() {
    co_await Engine::WaitForSeconds(RenderersOffAfterDeath);
    EnableRenderers(false);
}

Engine::Task<> PlayerModelLinks::CorpseFade() {
    co_await Engine::WaitForSeconds(_fadeOutPause);
    VT::RendererManager* renderer = RendererManager.Get();
    if (!renderer) {
        co_return;
    }
    // The renderer manager is told of the death before its colour is read. Alpha is then forced to
    // 1, so Update's fade starts opaque whatever the colour held.
    renderer->OnDie();
    _initialColor = renderer->GetColor();
    _initialColor.a = 1.0F;
    _fadeOutTimer = 0.0F;
    _fadeOut = true;
}

void PlayerModelLinks::PlayDisappearAnimation() {
    if (_spiritDeathPlayed) {
        return;
    }
    VT::RendererManager* renderer = RendererManager.Get();
    if (Engine::ParticleSystem* smoke = _deathSmokeEffect.Get(); smoke && renderer && renderer->RootM()) {
        smoke->transform().setPosition(renderer->RootM()->position());
        smoke->transform().setRotation(renderer->RootM()->rotation());
    }
    if (Engine::ParticleSystem* sparks = _deathSparksEffect.Get()) {
        // The sparks need a skinned mesh as their source; with another kind of renderer, or none,
        // the cast gives null.
        sparks->shape().skinnedMeshRenderer =
            renderer ? dynamic_cast<Engine::SkinnedMeshRenderer*>(renderer->Renderer()) : nullptr;
    }
    if (isActiveAndEnabled()) {
        StartCoroutine(PlayDeathParticleLater());
    }
    if (renderer && renderer->isActiveAndEnabled()) {
        renderer->PlayDisapearEffect();
    }
}

Engine::Task<> PlayerModelLinks::PlayDeathParticleLater() {
    co_await Engine::WaitForSeconds(0.7F);
    const auto* agent = _damageAgent.Get();
    // Health is read after the wait, so a player healed or revived within those 0.7 s gets no
    // death particles. Without an agent none play either.
    if (Engine::ParticleSystem* particle = _deathParticle.Get(); particle && agent && agent->RemainHealth.Get() < 1) {
        particle->Play(true);
    }
}

void PlayerModelLinks::Update() {
    // The old value decides and the flag flips each frame, so the work below runs on every second
    // one. Doubling deltaTime makes up for the skipped frame: at 0.02 s per frame, d is 0.04.
    const bool run = _skip;
    _skip = !_skip;
    if (!run) {
        return;
    }
    const float d = 2.0F * Engine::Time::deltaTime();
    VT::RendererManager* renderer = RendererManager.Get();
    if (_tintAmount > 0.0F) {
        // Clamped so that the last step ends at 0 and not below; the colour's alpha follows the
        // amount.
        _tintAmount = std::clamp(_tintAmount - d * _speedTintDown, 0.0F, _maxTintAmount);
        _tintColor.a = _tintAmount;
    }
    if (renderer) {
        renderer->SetTintColor(_tintColor);
    }
    if (Player* player = _player.Get(); player && player->ColorIndex.Get() != _colorIndex) {
        _colorIndex = player->ColorIndex.Get();
        if (renderer) {
            renderer->OnColorIndexChange(_colorIndex);
        }
    }
    if (_levelHasBlizzard) {
        // The doubled d makes the mask move 2 units per second: at 0.02 s per frame each run adds
        // 0.08, so full frost takes about half a second.
        UpdateFrostMask(2.0F * d);
    }
    if (_fadeOut && renderer) {
        if (_fadeOutTimer < FadeOutTime) {
            _fadeOutTimer += d;
            const float a = _initialColor.a;
            // Alpha falls linearly with the timer: halfway through FadeOutTime, an initial alpha
            // of 1 gives 1 - 0.5 * 1 = 0.5. The other channels keep the colour read at death.
            renderer->SetColor(
                {_initialColor.r, _initialColor.g, _initialColor.b, a - (_fadeOutTimer / FadeOutTime) * a});
        } else {
            _fadeOut = false;
        }
    }
}

// Towards full frost inside the zone and back outside, by at most the step. Without a zone yet there is no
// storm to freeze in.
void PlayerModelLinks::UpdateFrostMask(float step) {
    const bool inZone = LavaChecker::Instance() && LavaChecker::InLava(transform().position());
    const float target = inZone ? 1.0F : 0.0F;
    // An exact comparison works because min and max below land on precisely 1 or 0. It spares the
    // material write once the mask has settled.
    if (_blizzardDamageMaskIntensity == target) {
        return;
    }
    _blizzardDamageMaskIntensity = inZone ? std::min(1.0F, _blizzardDamageMaskIntensity + step)
                                          : std::max(0.0F, _blizzardDamageMaskIntensity - step);
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->SetDamageMaskIntensity(_blizzardDamageMaskIntensity);
    }
}

} // namespace VT
