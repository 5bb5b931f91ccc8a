/*
 * Runs one coroutine from Start that hosts a match on the device and then adjusts it. Its waits
 * set the order: first the application and a current profile, then a session with a game mode and
 * a local player, and only after that the bots and switches, which call into that session and
 * avatar. With the host switch off, the component destroys itself and changes nothing.
 */
#include "match/scene/AutoJoin.h"

#include "app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "profile/model/Profile.h"

namespace VT::MatchScene {

void AutoJoin::Start() {
    StartCoroutine(Flow());
}

Engine::Task<> AutoJoin::Flow() {
    if (!_autoHostAndJoinFfaMatch) {
        Engine::Object::Destroy(this);
        co_return;
    }
    Engine::WaitUntil ready(
        [] { return Application::Instance() && Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await ready;
    co_await Engine::WaitForSeconds(3);
    Application::Instance()->StartHost(false);
    Engine::WaitUntil joined([] {
        GameSession* session = GameSession::Instance();
        return session && session->GetGameMode() && Player::My();
    });
    co_await joined;
    for (std::int32_t i = 0; i < _bots; ++i) {
        GameSession::Instance()->SpawnBot(false, Engine::Vector3::zero, Engine::Quaternion::identity, false);
    }
    if (_idleBots >= 1) {
        Engine::Ref<Player> my = Player::My();
        // An empty reference also ends this wait, so a vanished avatar cannot stall the flow; the
        // loop below tests it again before each spawn.
        Engine::WaitUntil placed([my] { return !my || my->transform().position().z < 950; });
        co_await placed;
        for (std::int32_t i = 0; my && i < _idleBots; ++i) {
            const Engine::Transform& body = my->transform();
            GameSession::Instance()->SpawnBot(true, body.position() + body.forward() * 2.0F, body.rotation(), false);
        }
    }
    GameSession::Instance()->IsForceStartGame = _autoStart;
    if (!_enableVoidtide) {
        if (RingHexSystemModel* rings = RingHexSystemModel::Instance()) {
            // Each call flips the ring system and tells the clients: two leave it as it was.
            rings->ToggleHexSystem();
            rings->ToggleHexSystem();
        }
    }
    // Fetched anew, because the avatar may have gone during the waits above.
    Player* my = Player::My();
    if (!my) {
        co_return;
    }
    if (_dontSwapAbilities) {
        // An avatar can be built with another kind of hand; the cast then gives null and the
        // switch is skipped.
        if (auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(my->AbilitiesBehaviour.Get())) {
            hand->ToggleSwapAbilities();
        }
    }
    if (_speedUpManaRegeneration) {
        if (auto* mana = dynamic_cast<ManaBehaviour*>(my->ManaBehaviour.Get())) {
            mana->CallCmdSetManaRegenRate(0.05F);
        }
    }
}

} // namespace VT::MatchScene
