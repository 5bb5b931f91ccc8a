#pragma once

// What the spell views play on a client of the spell match: the scene's one-shot sounds (through the audio
// system, see SpellSounds.h), the camera operator following the local avatar, and an animator on every avatar
// with the parameters the views set.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/session/Player.h"
#include "match/spells/ACameraOperator.h"
#include "testing/match/MatchTestSupport.h"
#include "testing/match/SpellFixture.h"
#include "testing/match/SpellSounds.h"

#include <initializer_list>
#include <memory>

namespace VT::SpellMatch {

// Set in the test's constructor: every avatar the template builds gets the animator.
inline void GiveAvatarsAnimators() {
    auto parts = MatchTest::ExtraAvatarParts();
    MatchTest::ExtraAvatarParts() = [parts](Engine::GameObject& root) {
        if (parts) {
            parts(root);
        }
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddParameter("Blink", Engine::AnimatorControllerParameterType::Trigger);
        controller->AddParameter("IsDash", Engine::AnimatorControllerParameterType::Bool);
        controller->AddLayer("Base").AddState("Idle");
        root.AddComponent<Engine::Animator>()->setRuntimeAnimatorController(controller);
    };
}

// After StartSpells: a one-shot player hearing the sounds and a camera operator following the local avatar in
// every client world.
inline void AddClientPresentation(SpellFixture& fixture, std::initializer_list<const char*> sounds = {}) {
    for (const auto& peer : fixture.harness->Peers()) {
        if (!peer->Client()) {
            continue;
        }
        HearSounds(*peer, sounds);
        peer->Run([] {
            auto* camera = Engine::GameObject::Create("MatchCamera").AddComponent<ACameraOperator>();
            camera->setOffset({0, 10, -6});
            if (Player* me = Player::My()) {
                camera->setTarget(&me->transform());
            }
        });
    }
}

inline ACameraOperator& CameraOn(Engine::Testing::Peer& peer) {
    return *peer.Run([] { return ACameraOperator::Instance(); });
}

} // namespace VT::SpellMatch
