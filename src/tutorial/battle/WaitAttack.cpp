/*
 * Waits in a coroutine for the local player, then listens to its abilities' OnEndCast until
 * destroyed.
 */
#include "tutorial/battle/WaitAttack.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "tutorial/battle/EventManager.h"

namespace VT::Tutorial {

VT_DESCRIBE(WaitAttack) {}

void WaitAttack::Start() {
    StartCoroutine(Attach());
}

Engine::Task<> WaitAttack::Attach() {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    _hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(Player::My()->AbilitiesBehaviour.Get());
    if (_hand) {
        _hand->OnEndCast.Subscribe({this, &WaitAttack::OnEndCast});
    }
}

// The flag is ignored: either value fires the trigger.
void WaitAttack::OnEndCast(bool) {
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire("Attack");
    }
}

void WaitAttack::OnDestroy() {
    // Empty if the player never appeared or the cast failed, so there is nothing to unsubscribe.
    if (_hand) {
        _hand->OnEndCast.Unsubscribe({this, &WaitAttack::OnEndCast});
    }
}

} // namespace VT::Tutorial
