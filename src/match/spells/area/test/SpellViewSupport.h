#pragma once

// What the spell views play on a client of the spell match: the scene's one-shot sounds (recorded), the
// camera operator following the local avatar, and an animator on every avatar with the parameters the views
// set.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/session/Player.h"
#include "match/spells/CameraOperator.h"
#include "match/spells/PresentationStandIns.h"
#include "testing/match/MatchTestSupport.h"
#include "testing/match/SpellFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT::SpellMatch {

class RecordingOneShotPlayer : public AOneShotPlayer {
public:
    struct Play {
        std::string SoundId;
        Vector3 Position;
    };
    std::vector<Play> plays;

    int Count(const std::string& soundId) const {
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const Play& play) { return play.SoundId == soundId; }));
    }
    const Play* Last(const std::string& soundId) const {
        for (auto it = plays.rbegin(); it != plays.rend(); ++it) {
            if (it->SoundId == soundId) {
                return &*it;
            }
        }
        return nullptr;
    }

protected:
    void PlayAttached(const std::string& soundId, Engine::GameObject& object) override {
        plays.push_back({soundId, object.transform().position()});
    }
    void PlayAt(const std::string& soundId, Vector3 position, float) override { plays.push_back({soundId, position}); }
};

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

// After StartSpells: a one-shot player and a camera operator following the local avatar in every client
// world.
inline void AddClientPresentation(SpellFixture& fixture) {
    for (const auto& peer : fixture.harness->Peers()) {
        if (!peer->Client()) {
            continue;
        }
        peer->Run([] {
            Engine::GameObject::Create("OneShotPlayer").AddComponent<RecordingOneShotPlayer>();
            auto* camera = Engine::GameObject::Create("MatchCamera").AddComponent<CameraOperator>();
            camera->setOffset({0, 10, -6});
            if (Player* me = Player::My()) {
                camera->setTarget(&me->transform());
            }
        });
    }
}

inline RecordingOneShotPlayer& SoundsOn(Engine::Testing::Peer& peer) {
    return *peer.Run([] { return dynamic_cast<RecordingOneShotPlayer*>(AOneShotPlayer::Instance()); });
}

inline CameraOperator& CameraOn(Engine::Testing::Peer& peer) {
    return *peer.Run([] { return CameraOperator::Instance(); });
}

} // namespace VT::SpellMatch
