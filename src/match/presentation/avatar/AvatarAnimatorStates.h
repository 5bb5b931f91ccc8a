#pragma once

// The small components that the avatar controller's states carry: the cast state's events, the taunt
// state's one-second lock of movement and casting, and two empty markers.

#include "engine/animation/AnimatorController.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "match/session/TauntEvents.h"

namespace VT {

class Player;

// Leaving the state raises the avatar animator's cast event, entering it the cast end.
class CastAnimationState : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// A taunt: its layer shows while it plays, and for its first second the avatar neither moves nor casts.
class TauntAnimationState : public Engine::StateMachineBehaviour {
    VT_REFLECTABLE(TauntAnimationState);

public:
    static constexpr float LockDuration = 1.0F;

    // With the avatar whose taunt begins, and once its lock ends.
    static Engine::Event<void(Player* player)>& OnTauntBegin() { return TauntEvents::OnTauntBegin(); }
    static Engine::Event<void(Player* player)>& OnTauntBeginEnded() { return TauntEvents::OnTauntBeginEnded(); }

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// Markers of the aiming and super-idle states: entering or leaving them does nothing.
class AimAnimationState : public Engine::StateMachineBehaviour {};
class SuperIdleAnimationState : public Engine::StateMachineBehaviour {};

// Sets or clears the avatar's movement and attack taunt locks (on the peer this runs on).
void SetTauntLocks(Player& player, bool value);

} // namespace VT
