/*
 * Turns animator state changes into avatar events and taunt locks. The behaviours get just the
 * Animator and find the avatar from it: the cast state through the rig link on the same object,
 * the taunt state through the PlayerModelMover above it. Entering a taunt sets the locks and
 * starts a coroutine on the player that clears them, so the lock follows its own timer and not the
 * state's exit.
 */
#include "match/presentation/avatar/AvatarAnimatorStates.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/MovementStateModel.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/Rig.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

namespace VT {

VT_DESCRIBE(TauntAnimationState) {}

namespace {

// The avatar animator the link of the rig the controller plays on leads to; none without a link.
PlayerAnimator* AvatarAnimatorOf(Engine::Animator& animator) {
    const auto* rig = animator.GetComponent<Gameplay::View::Rig>();
    return rig ? rig->PlayerAnimator.Get() : nullptr;
}

// Holds Refs because the avatar or its animator may be gone when the wait ends. Each is looked up
// again on its own, so a lost animator does not keep the player locked.
Engine::Task<> ReleaseTaunt(Engine::Ref<Player> player, Engine::Ref<Engine::Animator> animator) {
    co_await Engine::WaitForSeconds(TauntAnimationState::LockDuration);
    if (Engine::Animator* controller = animator.Get()) {
        controller->SetBool("LockedByTaunt", false);
    }
    if (Player* avatar = player.Get()) {
        SetTauntLocks(*avatar, false);
        TauntAnimationState::OnTauntBeginEnded().Invoke(avatar);
    }
}

} // namespace

void SetTauntLocks(Player& player, bool value) {
    if (auto* movement = player.GetComponent<MovementStateModel>()) {
        movement->IsBlockedByTaunt = value;
    }
    if (auto* attack = player.GetComponent<Gameplay::Model::AttackStateModel>()) {
        attack->IsBlockedByTaunt(value);
    }
}

void CastAnimationState::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (PlayerAnimator* avatar = AvatarAnimatorOf(animator)) {
        avatar->OnCastEnd.Invoke();
    }
}

void CastAnimationState::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (PlayerAnimator* avatar = AvatarAnimatorOf(animator)) {
        avatar->OnCast.Invoke();
    }
}

void TauntAnimationState::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int layerIndex) {
    animator.SetLayerWeight(layerIndex, 1.0F);
    auto* mover = animator.GetComponentInParent<PlayerModelMover>(true);
    Player* player = mover ? mover->Player() : nullptr;
    // Without a player the layer still shows the taunt, but nothing is locked and no event is
    // raised.
    if (!player) {
        return;
    }
    animator.SetBool("LockedByTaunt", true);
    SetTauntLocks(*player, true);
    // Raised after the locks are set, so handlers already see a locked avatar; the ended event
    // likewise follows their clearing.
    OnTauntBegin().Invoke(player);
    player->StartCoroutine(ReleaseTaunt(player, &animator));
}

void TauntAnimationState::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int layerIndex) {
    animator.SetLayerWeight(layerIndex, 0.0F);
}

} // namespace VT
