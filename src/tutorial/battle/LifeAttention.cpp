/*
 * Watches the local player's health each frame and turns immunity and the shield on and off.
 * Attach starts a routine that waits for its conditions and then sets _active, which Update needs
 * before it does anything. Immunity is written on each active frame, while the shield events fire
 * only when the state changes.
 */
#include "tutorial/battle/LifeAttention.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/HelperBox.h"

namespace VT::Tutorial {

VT_DESCRIBE(LifeAttention) {}

// The bound itself is outside: 199 of 1000 is in danger, 200 of 1000 is not. The casts avoid
// integer division, which would give 0 for any health below full.
bool LifeAttention::IsInDanger(std::int32_t remain, std::int32_t full) {
    // 0 of 0 is no number and compares false: no immunity without a health.
    return static_cast<float>(remain) / static_cast<float>(full) < 0.2F;
}

void LifeAttention::Attach() {
    StartCoroutine(AttachRoutine());
}

Engine::Task<> LifeAttention::AttachRoutine() {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    Engine::WaitUntil started([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() != GameSessionState::Created;
    });
    co_await started;
    co_await Engine::WaitForSeconds(5);
    _active = true;
}

void LifeAttention::Update() {
    Player* my = _active ? Player::My() : nullptr;
    // The player or its agent may be absent in a given frame; the update is then skipped and the
    // barrier state kept.
    auto* agent = my ? dynamic_cast<Gameplay::Model::DamageAgent*>(my->DamageAgent.Get()) : nullptr;
    if (!agent) {
        return;
    }
    const bool immune = IsInDanger(agent->RemainHealth.Get(), agent->FullHealth.Get());
    // Written each frame, so a value set elsewhere lasts only until the next update here.
    agent->IsGodlike = immune;
    auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(my->ModifiersBehaviour.Get());
    // _barrierIsActive remembers the last state, so the effect and the event come once per drop
    // below the bound, not once per frame.
    if (immune && !_barrierIsActive) {
        if (modifiers) {
            modifiers->SpecialEvent(my->AsNetId(), my->AsNetId(), ShieldModifier, "OnActivate");
        }
        OnShieldActivated.Invoke();
        _barrierIsActive = true;
        // The flag is set only when a box was there to show the line; otherwise the next
        // activation tries again.
        if (HelperBox* box = HelperBox::Instance(); box && !_messageShowed) {
            box->ShowTemporarilyLocalized(FirstBigStep::IndividualKey("SHIELD", my->SkinId.Get()));
            _messageShowed = true;
        }
    } else if (!immune && _barrierIsActive) {
        _barrierIsActive = false;
        if (modifiers) {
            modifiers->SpecialEvent(my->AsNetId(), my->AsNetId(), ShieldModifier, "OnDeactivate");
        }
    }
}

} // namespace VT::Tutorial
