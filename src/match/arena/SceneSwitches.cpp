/*
 * Adapts scene objects to engine callbacks: which colliders ignore each other, whether an object
 * stays on a server, when a trigger zone raises its events, and which animator triggers are
 * cleared. The components share no state and do not call one another. Only the collision exclusion
 * spans frames, as a coroutine that waits for the fight to start.
 */
#include "match/arena/SceneSwitches.h"

#include "core/net/NetworkPeers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/GameSession.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"

namespace VT {

void DisableColliderOnClients::OnEnable() {
    StartCoroutine(ExcludeRemoteAvatars());
}

Engine::Task<> DisableColliderOnClients::ExcludeRemoteAvatars() {
    Engine::WaitUntil fighting([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await fighting;
    // Read only after the wait: it can last many frames, and nothing looked up before it need
    // still be alive.
    Engine::Collider* own = GetComponent<Engine::Collider>();
    GameSession* session = GameSession::Instance();
    if (!own || !session) {
        co_return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        auto* player = dynamic_cast<Player*>(avatar);
        if (!player || HasClientAuthority(*player) || player->IsBot()) {
            continue;
        }
        // IgnoreCollision works on one pair, so each collider of the avatar is paired with ours.
        for (Engine::Collider* collider : player->GetComponentsInChildren<Engine::Collider>(true)) {
            Engine::Physics::IgnoreCollision(*collider, *own);
        }
    }
}

void DisableObjectOnServerAtStartup::Start() {
    // A host runs a client beside its server, so the object stays active there.
    if (!NetworkPeers::IsClientActive()) {
        gameObject().SetActive(false);
    }
}

bool OnPlayerNearTrigger::Counts(const Engine::Collider& other) const {
    // The collider may sit on a child of the avatar, hence the search through parents. Without a
    // local player nothing counts, even with _onlyLocalPlayer off.
    const Player* avatar = other.GetComponentInParent<Player>();
    const Player* my = Player::My();
    return avatar && my && (!_onlyLocalPlayer || avatar == my);
}

void OnPlayerNearTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (Counts(other)) {
        OnEnter.Invoke();
    }
}

void OnPlayerNearTrigger::OnTriggerExit(Engine::Collider& other) {
    if (Counts(other)) {
        OnExit.Invoke();
    }
}

void DamageTriggersReset::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& /*stateInfo*/,
                                      int /*layerIndex*/) {
    // The names are hashed at the first exit and the results reused at later ones.
    if (!_initialized) {
        _damageTaken = Engine::Animator::StringToHash("DamageTaken");
        _bigDamage = Engine::Animator::StringToHash("BigDamage");
        _pushDamage = Engine::Animator::StringToHash("PushDamage");
        _initialized = true;
    }
    animator.ResetTrigger(_damageTaken);
    animator.ResetTrigger(_bigDamage);
    animator.ResetTrigger(_pushDamage);
}

} // namespace VT
