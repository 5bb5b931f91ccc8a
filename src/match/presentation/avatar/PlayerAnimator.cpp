/*
 * Drives the avatar's animator from events of the match: Awake and Start subscribe to them, and
 * the handlers set triggers, bools and integers on the controller. Update handles what depends on
 * time, such as idling, disconnection and the hit cooldown. Hits, impulses and deaths share
 * DirectionTrigger to pick a side, and _push lets an impulse replace the reaction of the next hit.
 * Longer sequences for death, spawn, win and taunt locks run as coroutines that look their objects
 * up again after waiting.
 */
#include "match/presentation/avatar/PlayerAnimator.h"

#include "data/records/BotRecords.h"
#include "data/records/DamageReason.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/PlayerLavaBehaviour.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/presentation/avatar/AvatarAnimatorStates.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/avatar/VTNetworkAnimator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {

// Compared with AttackData::AbilityName to choose or suppress a hit reaction.
constexpr std::string_view Nightmare = "CAST_NAME_NIGHTMARE";
constexpr std::string_view Stun = "CAST_NAME_STUN";
constexpr std::string_view Haste = "CAST_NAME_HASTE";
constexpr std::string_view SunRay = "CAST_NAME_SUNRAY";
constexpr std::string_view Hook = "CAST_NAME_HOOK";
constexpr std::string_view PowerStomp = "CAST_NAME_POWERSTOMP";
constexpr std::string_view Swap = "CAST_NAME_SWAP";
constexpr std::string_view RushModifier = "300036";
// While pulled by a hook or thrown by a stomp the stun pose is left as it is.
constexpr std::string_view HookPullModifier = "300020";
constexpr std::string_view StompThrowModifier = "300069";
// World height, not distance to the ground.
constexpr float BodyDropHeight = 0.4F;

namespace Exp = Gameplay::Model::Modifiers::Experimental;

// True when the reason shares a bit with the given one, so combined reasons match too; comparing
// with == instead, as OnAttacked does for DamageZone, demands the exact value.
bool HasBit(DamageReason reason, DamageReason bit) {
    return (static_cast<std::int32_t>(reason) & static_cast<std::int32_t>(bit)) != 0;
}

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

void PlayerAnimator::Awake() {
    // OnDied plays "DeathCenter" for these names instead of a directional death: the first list
    // applies when the reason has the Modifier bit, the second when it is exactly Weapon.
    _exceptionModifiers = {"CAST_NAME_ICEBOLT",   "CAST_NAME_NEEDLES", "CAST_NAME_NET",  "CAST_NAME_STUN",
                           "CAST_NAME_NIGHTMARE", "CAST_NAME_SILENCE", "CAST_NAME_CURSE"};
    _exceptionAbilities = {"CAST_NAME_SUNRAY", "CAST_NAME_LIFEDRAIN"};
    _player = GetComponent<Player>();
    if (TauntsManager* relay = TauntsManager::Instance()) {
        relay->OnChatMessage.Subscribe({this, &PlayerAnimator::OnChatMessage});
        relay->OnChatMessageServer.Subscribe({this, &PlayerAnimator::OnChatMessageServer});
        _subscribedChat = true;
    }
}

void PlayerAnimator::Start() {
    Player* player = _player.Get();
    // Without a player nothing is subscribed here and _bound stays false, so OnDestroy skips the
    // matching removals.
    if (!player) {
        return;
    }
    _damageAgent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
    if (auto* agent = _damageAgent.Get()) {
        agent->OnDamageReceived.Subscribe({this, &PlayerAnimator::OnAttacked});
        agent->OnDamageDealt.Subscribe({this, &PlayerAnimator::OnDealt});
        agent->OnDied.Subscribe({this, &PlayerAnimator::OnDied});
        agent->OnKnockDown.Subscribe({this, &PlayerAnimator::OnKnockDown});
    }
    player->OnRespawn.Subscribe({this, &PlayerAnimator::OnRespawn});
    player->OnPlayerWin.Subscribe({this, &PlayerAnimator::PlayerWin});
    player->OnAppear.Subscribe({this, &PlayerAnimator::Appear});
    if (auto* forces = GetComponent<PlayerForceController>()) {
        forces->OnImpulse.Subscribe({this, &PlayerAnimator::OnImpulse});
    }
    if (auto* melee = GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
        melee->OnMeleeAttack.Subscribe({this, &PlayerAnimator::OnSwing});
        melee->OnSuccessAttack.Subscribe({this, &PlayerAnimator::ResetInactivityTimer});
    }
    if (auto* hand = GetComponent<Gameplay::Model::AbilitiesBehaviour>()) {
        hand->OnAttack.Subscribe({this, &PlayerAnimator::OnCastAttack});
    }
    _modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
    if (auto* modifiers = _modifiers.Get()) {
        modifiers->Status.OnActivate.AddListener<Exp::IFearBuff>({this, &PlayerAnimator::OnFearOn});
        modifiers->Status.OnDeactivate.AddListener<Exp::IFearBuff>({this, &PlayerAnimator::OnFearOff});
        modifiers->Status.OnActivate.AddListener<Exp::IControlDisable>({this, &PlayerAnimator::OnStunOn});
        modifiers->Status.OnDeactivate.AddListener<Exp::IControlDisable>({this, &PlayerAnimator::OnStunOff});
    }
    _bound = true;
}

// Mirrors Awake and Start subscription for subscription. The handlers are bound to this object, so
// one added in Start needs its removal here, or the event could call into a destroyed animator.
void PlayerAnimator::OnDestroy() {
    if (_subscribedChat) {
        if (TauntsManager* relay = TauntsManager::Instance()) {
            relay->OnChatMessage.Unsubscribe({this, &PlayerAnimator::OnChatMessage});
            relay->OnChatMessageServer.Unsubscribe({this, &PlayerAnimator::OnChatMessageServer});
        }
    }
    if (!_bound) {
        return;
    }
    if (auto* agent = _damageAgent.Get()) {
        agent->OnDamageReceived.Unsubscribe({this, &PlayerAnimator::OnAttacked});
        agent->OnDamageDealt.Unsubscribe({this, &PlayerAnimator::OnDealt});
        agent->OnDied.Unsubscribe({this, &PlayerAnimator::OnDied});
        agent->OnKnockDown.Unsubscribe({this, &PlayerAnimator::OnKnockDown});
    }
    if (Player* player = _player.Get()) {
        player->OnRespawn.Unsubscribe({this, &PlayerAnimator::OnRespawn});
        player->OnPlayerWin.Unsubscribe({this, &PlayerAnimator::PlayerWin});
        player->OnAppear.Unsubscribe({this, &PlayerAnimator::Appear});
    }
    if (auto* forces = GetComponent<PlayerForceController>()) {
        forces->OnImpulse.Unsubscribe({this, &PlayerAnimator::OnImpulse});
    }
    if (auto* melee = GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
        melee->OnMeleeAttack.Unsubscribe({this, &PlayerAnimator::OnSwing});
        melee->OnSuccessAttack.Unsubscribe({this, &PlayerAnimator::ResetInactivityTimer});
    }
    if (auto* hand = GetComponent<Gameplay::Model::AbilitiesBehaviour>()) {
        hand->OnAttack.Unsubscribe({this, &PlayerAnimator::OnCastAttack});
    }
    if (auto* modifiers = _modifiers.Get()) {
        modifiers->Status.OnActivate.RemoveListener<Exp::IFearBuff>({this, &PlayerAnimator::OnFearOn});
        modifiers->Status.OnDeactivate.RemoveListener<Exp::IFearBuff>({this, &PlayerAnimator::OnFearOff});
        modifiers->Status.OnActivate.RemoveListener<Exp::IControlDisable>({this, &PlayerAnimator::OnStunOn});
        modifiers->Status.OnDeactivate.RemoveListener<Exp::IControlDisable>({this, &PlayerAnimator::OnStunOff});
    }
}

// The pose and _inStun change together or not at all, so _inStun tells OnAttacked whether the stun
// pose was really set.
void PlayerAnimator::SetStun(bool value) {
    auto* modifiers = _modifiers.Get();
    if (modifiers &&
        (modifiers->IsModifierActive(HookPullModifier) || modifiers->IsModifierActive(StompThrowModifier))) {
        return;
    }
    SetPose("IsStun", value);
    _inStun = value;
}

bool PlayerAnimator::Disabled() const {
    const auto* modifiers = _modifiers.Get();
    return modifiers && (modifiers->Status.Check<Exp::IFearBuff>() || modifiers->Status.Check<Exp::IControlDisable>());
}

// Resolved through the player's renderer manager on each call and null when a link is missing, so
// callers check the result and do not keep it across a wait.
Engine::Animator* PlayerAnimator::Animator() const {
    Player* player = _player.Get();
    ARendererManager* renderer = player ? player->RendererManager.Get() : nullptr;
    return renderer ? renderer->Animator() : nullptr;
}

void PlayerAnimator::SetTrigger(const std::string& name) {
    Trigger(name);
}

void PlayerAnimator::Trigger(std::string_view name) {
    if (Engine::Animator* animator = Animator()) {
        animator->SetTrigger(name);
    }
}

void PlayerAnimator::SetBool(std::string_view name, bool value) {
    if (Engine::Animator* animator = Animator()) {
        animator->SetBool(name, value);
    }
}

void PlayerAnimator::SetPose(std::string_view name, bool value) {
    // The server has the statuses first hand; an owner's command could land after the server's own later
    // change and hold a pose the status has left.
    const Player* player = _player.Get();
    if (player && player->isServer()) {
        if (auto* sync = GetComponent<VTNetworkAnimator>()) {
            sync->SetParameter(name, value);
        }
    }
    SetBool(name, value);
}

int PlayerAnimator::Health() const {
    const auto* agent = _damageAgent.Get();
    return agent ? agent->RemainHealth.Get() : 0;
}

bool PlayerAnimator::InProgress() const {
    GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

void PlayerAnimator::Update() {
    Engine::Animator* animator = Animator();
    Player* player = _player.Get();
    if (!animator || !player) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    auto* movement = GetComponent<Movement>();
    const bool client = player->isClient();
    if (client) {
        if (player->IsConnected()) {
            _disconnectTime = 0.0F;
            animator->SetBool("IdleDisconnect", false);
        } else {
            _disconnectTime += dt;
            if (_disconnectTime > _disconnectAnimationTriggerTime) {
                animator->SetBool("IdleDisconnect", true);
                _disconnectTime = 0.0F;
            }
        }
        const auto* lava = GetComponent<PlayerLavaBehaviour>();
        // Recomputed each frame on a client, so a false written by OnAttacked or DeathTask lasts
        // only until the next Update if the player is still in lava during the match.
        animator->SetBool("DamageLavaTaken", lava && lava->InLava() && InProgress());
        // A negative value means no cooldown. OnAttacked starts it at 0, it counts up here, and at
        // _damageAnimationDelay it falls back to -1; in between, further hits play no directional
        // reaction.
        if (_damageAnimationCooldown >= 0.0F) {
            _damageAnimationCooldown += dt;
            if (_damageAnimationCooldown >= _damageAnimationDelay) {
                _damageAnimationCooldown = -1.0F;
            }
        }
    }
    animator->SetFloat("MoveSpeed", movement ? movement->SpeedMultiplier() : 1.0F);
    if (!client || !player->IsConnected()) {
        return;
    }
    const bool active =
        !InProgress() || !player->IsAlive() || (movement && (movement->IsAiming() || movement->IsRunAnimation));
    if (active) {
        _inactivityTimer = 0.0F;
        // Tested first so that OnSuperIdleEnd is raised once per return to activity, not every
        // frame.
        if (!animator->GetBool("IdleInactivityDisable")) {
            animator->SetBool("IdleInactivityDisable", true);
            OnSuperIdleEnd.Invoke();
        }
        return;
    }
    _inactivityTimer += dt;
    // After a full interval without activity the disable flag is lifted and one of the numbered
    // idle animations is triggered. The timer restarts, so the next needs another full interval;
    // only number 3 raises OnSuperIdle.
    if (_inactivityTimer >= static_cast<float>(_inactivityAnimationTriggerTime)) {
        if (animator->GetBool("IdleInactivityDisable")) {
            animator->SetBool("IdleInactivityDisable", false);
        }
        const int fidget = Engine::Random::Range(1, 4);
        animator->SetTrigger("IdleInactivity" + std::to_string(fidget));
        if (fidget == 3) {
            OnSuperIdle.Invoke();
        }
        _inactivityTimer = 0.0F;
    }
}

void PlayerAnimator::LateUpdate() {
    _takenDamageInThisFrame = false;
}

// Called for hits dealt, hits received and successful melee attacks. Unlike Update it raises
// OnSuperIdleEnd without checking the flag, so listeners may hear it when no idle animation was
// playing.
void PlayerAnimator::ResetInactivityTimer() {
    if (Engine::Animator* animator = Animator()) {
        animator->SetBool("IdleInactivityDisable", true);
        OnSuperIdleEnd.Invoke();
    }
    _inactivityTimer = 0.0F;
}

void PlayerAnimator::OnDealt(const Gameplay::Model::AttackData&) {
    ResetInactivityTimer();
}

// The direction runs from the attack point to the body, so its signs are opposite to the
// attacker's side. With the body at the origin, forward +z and right +x, a hit from (0, 0, 2)
// gives forward -1 and "DamageFront"; one from (2, 0, 0) gives right -1 and "DamageRight". The
// larger component decides, and a tie goes to the sides.
std::string_view PlayerAnimator::DirectionTrigger(const Engine::Vector3& attackPoint,
                                                  std::string_view abilityName) const {
    const Engine::Transform& body = transform();
    const Engine::Vector3 direction = (body.position() - attackPoint).normalized();
    float forward = Engine::Vector3::Dot(direction, body.forward());
    float right = Engine::Vector3::Dot(direction, body.right());
    // Both components flip for these two abilities: the hit from (0, 0, 2) now gives "DamageBack".
    if (abilityName == Swap || abilityName == PowerStomp) {
        forward = -forward;
        right = -right;
    }
    if (std::abs(forward) > std::abs(right)) {
        return forward < 0.0F ? "DamageFront" : "DamageBack";
    }
    return right < 0.0F ? "DamageRight" : "DamageLeft";
}

void PlayerAnimator::OnAttacked(const Gameplay::Model::AttackData& data) {
    ResetInactivityTimer();
    if (!Animator()) {
        return;
    }
    // OnImpulse has already triggered a push reaction, so this hit only uses up the flag and plays
    // nothing on top of it.
    if (_push) {
        _push = false;
        return;
    }
    if (data.DamageDealt < 1) {
        _push = false;
        return;
    }
    // A nightmare hit shows nothing while the target survives, and a stun hit shows nothing when
    // the stun pose is already set.
    if ((data.AbilityName == Nightmare && Health() > 0) || (data.AbilityName == Stun && _inStun)) {
        return;
    }
    // Zone damage plays a plain reaction without a side and returns before the cooldown check, so
    // a running cooldown does not hold it back.
    if (data.Reason == DamageReason::DamageZone) {
        Trigger("DamageTaken");
        return;
    }
    SetBool("DamageLavaTaken", false);
    // One reaction at a time: none for the dead, none after another in the same frame, none during
    // the cooldown.
    if (Health() < 1 || _takenDamageInThisFrame || _died || _damageAnimationCooldown >= 0.0F) {
        return;
    }
    // Two triggers go out together, the kind of reaction and its side. Branch order matters: a hit
    // with the Modifier bit takes "DamageFront" before its name is compared with Hook or
    // PowerStomp, except for Haste, which keeps its computed side. PowerStomp changes only the
    // first trigger and keeps the mirrored side from DirectionTrigger.
    std::string_view first = "DamageTaken";
    std::string_view second = DirectionTrigger(data.AttackPoint, data.AbilityName);
    if ((HasBit(data.Reason, DamageReason::Modifier) && data.AbilityName != Haste) || data.AbilityName == SunRay) {
        second = "DamageFront";
    } else if (data.AbilityName == Hook) {
        first = "PushDamage";
        second = "DamageBack";
    } else if (data.AbilityName == PowerStomp) {
        first = "PushDamage";
    }
    Trigger(first);
    Trigger(second);
    _damageAnimationCooldown = 0.0F;
    _takenDamageInThisFrame = true;
    _push = false;
}

void PlayerAnimator::OnImpulse(Engine::Vector3 force, const std::string& /*reason*/) {
    Player* player = _player.Get();
    auto* modifiers =
        player ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
    if (Health() < 1 || (modifiers && modifiers->IsModifierActive(RushModifier))) {
        return;
    }
    const auto* movement = GetComponent<Movement>();
    // Without a movement component the threshold is 4, and only a stronger force counts: a force
    // of length 4 is ignored, while (3, 0, 4) with length 5 pushes.
    const float threshold = movement ? movement->PlayerMovementData.IsPushedForceMagnitude : 4.0F;
    if (force.magnitude() > threshold) {
        _push = true;
        // The point lies one unit from the body, against the force, so DirectionTrigger gets the
        // force's own direction: a forward push reads as a blow from behind, "DamageBack". The
        // empty name avoids the mirroring for Swap and PowerStomp.
        Trigger(DirectionTrigger(transform().position() - force.normalized(), {}));
        Trigger("PushDamage");
    }
}

void PlayerAnimator::OnDied(const Gameplay::Model::DeathData& data) {
    if (Engine::Animator* animator = Animator()) {
        // A trigger stays set until a transition uses it, so a side left from an earlier hit could
        // otherwise compete with the one chosen below.
        for (const char* trigger : {"DamageBack", "DamageLeft", "DamageFront", "DamageRight"}) {
            animator->ResetTrigger(trigger);
        }
    }
    SetPose("IsFear", false);
    if (Engine::Animator* animator = Animator()) {
        animator->SetTrigger("Death");
        // A name from the list needs the matching reason too: "CAST_NAME_ICEBOLT" with the
        // Modifier bit gives "DeathCenter", while the same name without that bit gets the trigger
        // for the side of the blow.
        if (HasBit(data.Reason, DamageReason::Modifier) && Contains(_exceptionModifiers, data.AbilityName)) {
            animator->SetTrigger("DeathCenter");
        } else if (data.Reason == DamageReason::Weapon && Contains(_exceptionAbilities, data.AbilityName)) {
            animator->SetTrigger("DeathCenter");
        } else {
            animator->SetTrigger(DirectionTrigger(data.AttackPoint, data.AbilityName));
        }
    }
    _died = true;
    // One fall per death: a body that never came down does not wait on into the next life.
    StopCoroutine(_fallTask);
    _fallTask = StartCoroutine(FallTask());
    StartCoroutine(DeathTask(5.0F, false));
}

// The condition is polled with fresh lookups, and while there is no RendererManager it stays
// false, so the sound waits. Root at 0.9 and head at 0.35 already counts as fallen, since either
// one below 0.4 is enough.
Engine::Task<> PlayerAnimator::FallTask() {
    Engine::WaitUntil fallen([this] {
        Player* player = _player.Get();
        auto* renderer = player ? dynamic_cast<RendererManager*>(player->RendererManager.Get()) : nullptr;
        if (!renderer) {
            return false;
        }
        const Engine::Transform* root = renderer->RootM();
        const Engine::Transform* head = renderer->Head();
        return (root && root->position().y < BodyDropHeight) || (head && head->position().y < BodyDropHeight);
    });
    co_await fallen;
    if (auto* audio = GetComponent<APlayerAudio>()) {
        audio->PlaySound("BodyDrop");
    }
}

void PlayerAnimator::OnKnockDown(const Gameplay::Model::DeathData&) {
    StartCoroutine(DeathTask(2.5F, true));
}

// The lava flag goes at once, the effects after the delay. Links and audio are looked up after the
// wait because they may be gone by then, and a missing one just leaves out its own effect.
Engine::Task<> PlayerAnimator::DeathTask(float delay, bool onlyWhenDead) {
    SetBool("DamageLavaTaken", false);
    co_await Engine::WaitForSeconds(delay);
    if (onlyWhenDead && Health() >= 0) {
        co_return;
    }
    // The view root's sequence: its smoke, sparks and particle with the skin's dissolve.
    Player* player = _player.Get();
    if (auto* links = player && player->PlayerModelMover
                          ? player->PlayerModelMover->GetComponentInChildren<PlayerModelLinks>(true)
                          : nullptr) {
        links->PlayDisappearAnimation();
    }
    if (auto* audio = GetComponent<APlayerAudio>()) {
        audio->PlaySound("DeathEffect");
    }
}

void PlayerAnimator::OnRespawn(std::uint32_t) {
    if (Engine::Animator* animator = Animator()) {
        // Puts the controller back to its starting state, so death triggers and poses do not carry
        // over into the new life.
        animator->Rebind();
    }
}

void PlayerAnimator::OnSwing(int variant, std::uint32_t) {
    PlayMeleeAnimation(variant);
}

void PlayerAnimator::SetDash(bool value) {
    SetBool("IsDash", value);
}

void PlayerAnimator::PlayMeleeAnimation(int index) {
    if (Engine::Animator* animator = Animator()) {
        // The number goes in before the trigger, so the transition that "Sword" starts already
        // sees which swing to play.
        animator->SetInteger("MeleeAttack", index);
        animator->SetTrigger("Sword");
    }
}

// The index counts from 1, as in "Win1". Layer 2 gets weight 0 so it no longer blends over the win
// animation.
void PlayerAnimator::PlayWinAnimation(int index) {
    if (Engine::Animator* animator = Animator()) {
        animator->Play("Win" + std::to_string(index));
        animator->SetInteger("Win", index);
        animator->SetLayerWeight(2, 0.0F);
    }
}

// The taunt's number is the position of its animation name in _quotesToAnimate, so reordering that
// list changes the number sent to the controller. The second entry gives 1; a quote without an
// animation, or with one not in the list, gives none, and callers then do nothing.
std::optional<int> PlayerAnimator::TauntIndex(std::uint32_t quoteId) const {
    TauntsManager* relay = TauntsManager::Instance();
    const std::optional<std::string_view> animation =
        relay ? relay->QuoteAnimation(static_cast<DataContainers::QuoteId>(static_cast<std::int32_t>(quoteId)))
              : std::nullopt;
    if (!animation) {
        return std::nullopt;
    }
    auto found = std::find(_quotesToAnimate.begin(), _quotesToAnimate.end(), *animation);
    if (found == _quotesToAnimate.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - _quotesToAnimate.begin());
}

void PlayerAnimator::OnChatMessage(std::uint32_t quoteId, std::uint32_t playerId) {
    Player* player = _player.Get();
    Engine::Animator* animator = Animator();
    if (!player || !animator || player->netId() != playerId) {
        return;
    }
    const std::optional<int> index = TauntIndex(quoteId);
    if (!index) {
        return;
    }
    animator->SetBool("IdleInactivity", true);
    animator->SetInteger("TauntIndex", *index);
    animator->SetTrigger("Taunt");
    OnTauntPlayed.Invoke();
}

void PlayerAnimator::OnChatMessageServer(std::uint32_t quoteId, std::uint32_t playerId) {
    // A host's own client shows the avatar, and its taunt state holds the locks there.
    Player* player = _player.Get();
    if (!player || !player->isServer() || player->isClient() || player->netId() != playerId || !TauntIndex(quoteId)) {
        return;
    }
    SetTauntLocks(*player, true);
    StartCoroutine(ServerTauntLock());
}

// Releases the locks after a fixed time rather than when an animation ends; if the player is gone
// by then there is nothing to release.
Engine::Task<> PlayerAnimator::ServerTauntLock() {
    co_await Engine::WaitForSeconds(TauntAnimationState::LockDuration);
    if (Player* player = _player.Get()) {
        SetTauntLocks(*player, false);
    }
}

void PlayerAnimator::Appear() {
    if (auto* audio = GetComponent<APlayerAudio>()) {
        audio->PlaySoundLocally("Spawn");
    }
    StartCoroutine(AppearDelayed());
}

Engine::Task<> PlayerAnimator::AppearDelayed() {
    co_await Engine::WaitForSeconds(AppearDelay);
    Player* player = _player.Get();
    if (!player) {
        co_return;
    }
    const Engine::Vector3 position = player->transform().position();
    Engine::Vector3 centre = LevelConfigurator::Centre();
    // Levelled to the player's height so LookAt turns the avatar without tilting it: for a player
    // at (3, 1, 4) and a centre at (0, 5, 0) the target is (0, 1, 0). Exactly at the centre there
    // is no direction to look in, so the rotation stays.
    centre.y = position.y;
    const bool offCentre = (centre - position).sqrMagnitude() > 0.0F;
    if (offCentre) {
        player->transform().LookAt(centre);
    }
    if (PlayerModelMover* mover = player->PlayerModelMover.Get()) {
        // The position comes before LookAt, which turns from where the mover stands, and Teleport
        // then receives the finished rotation.
        mover->transform().setPosition(position);
        if (offCentre) {
            mover->transform().LookAt(centre);
        }
        mover->setEnabled(true);
        mover->Teleport(position, mover->transform().rotation());
    }
    auto* renderer = dynamic_cast<RendererManager*>(player->RendererManager.Get());
    if (Engine::Animator* animator = Animator()) {
        animator->SetInteger("SpawnTrack", Engine::Random::Range(0, 6));
        animator->SetTrigger("Spawn");
        // Frozen at speed 0 until SpawnPause is over.
        animator->setSpeed(0.0F);
    }
    if (renderer) {
        renderer->InitialSpawnEffect();
    }
    co_await Engine::WaitForSeconds(SpawnPause);
    if (Engine::Animator* animator = Animator()) {
        animator->setSpeed(1.0F);
    }
}

void PlayerAnimator::PlayerWin() {
    SetBool("DamageLavaTaken", false);
    StartCoroutine(WinTask());
}

Engine::Task<> PlayerAnimator::WinTask() {
    // The win waits first for fear and control loss to end, then for the body to slow below 0.05,
    // and only then is the body made kinematic, so forces no longer move it during the animation.
    // The captured reference ends the second wait if the body disappears.
    Engine::WaitWhile held([this] { return Disabled(); });
    co_await held;
    auto* body = GetComponent<Engine::Rigidbody>();
    Engine::WaitWhile moving(
        [body = Engine::Ref<Engine::Rigidbody>(body)] { return body && body->velocity().magnitude() >= 0.05F; });
    co_await moving;
    if (auto* still = GetComponent<Engine::Rigidbody>()) {
        still->setIsKinematic(true);
    }
    // Drawn at the first win rather than at creation: the server's generator stays the match's own.
    if (_winAnimationIndex < 0 && Animator()) {
        _winAnimationIndex = Engine::Random::Range(0, 3);
    }
    // Steps through three animations in turn, so repeated wins differ: a draw of 2 becomes 0 and
    // plays "Win1", and the next win becomes 1 and plays "Win2".
    _winAnimationIndex = (_winAnimationIndex + 1) % 3;
    PlayWinAnimation(_winAnimationIndex + 1);
}

} // namespace VT
