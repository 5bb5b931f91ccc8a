/*
 * Turns damage and rune capture events into candidate quotes per player and lets timers decide
 * when one goes out. StartUp subscribes the handlers, which pass their quotes to ToBuffer; the
 * first quote there opens a short collecting window. FixedUpdate drives UpdateTimers, which calls
 * SendQuote once that window runs out. They all share _playerMessageBuffers, which gains an entry
 * at a player's first quote.
 */
#include "match/flow/chat/AutomaticMessagesController.h"

#include "data/records/GameModeType.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/Airdrop.h"
#include "match/arena/Rune.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/session/GameSession.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

namespace {}

VT_NETWORK_DESCRIBE(AutomaticMessagesController, Engine::NetworkBehaviour) {}

AutomaticMessagesController::AutomaticMessagesController() {
    using DataContainers::QuoteId;
    // The larger number wins in SendQuote, so NeedHealing at 8 beats CaptureRune at 2. The two
    // spell quotes tie at 7, and then the one buffered first is said.
    _quotesPriorities = {{QuoteId::NeedHealing, 8},      {QuoteId::HitTheMegaburst, 7}, {QuoteId::HitTheHoofstomp, 7},
                         {QuoteId::HitSpirit, 6},        {QuoteId::Attention, 5},       {QuoteId::AttackNow, 4},
                         {QuoteId::BreakTempestCore, 3}, {QuoteId::CaptureRune, 2}};
}

void AutomaticMessagesController::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> AutomaticMessagesController::StartUp() {
    // The null check must come first, since the predicate can be polled before a session exists.
    Engine::WaitUntil created(
        [] { return GameSession::Instance() && GameSession::Instance()->State.Get() != GameSessionState::Created; });
    co_await created;
    // OnDestroy reads this stored answer; it stays false if the object goes away before the wait
    // ends.
    _wasServer = isServer();
    if (!_wasServer || GameSession::Instance()->LocalGameModeType.Get() != GameModeType::Team) {
        setEnabled(false);
        co_return;
    }
    // Units created later are not watched.
    for (const Engine::Ref<Gameplay::Model::DamageAgent>& agent : Gameplay::Model::DamageAgent::DamageAgents()) {
        if (agent) {
            agent->OnDamageDealt.Subscribe({this, &AutomaticMessagesController::OnAttacking});
        }
    }
    Rune::OnStartTryCaptureByPlayer().Subscribe({this, &AutomaticMessagesController::OnStartTryCaptureByPlayer});
    // Set last, so the timers start running only after the subscriptions are in place.
    _watching = true;
}

void AutomaticMessagesController::OnDestroy() {
    if (_wasServer) {
        Rune::OnStartTryCaptureByPlayer().Unsubscribe({this, &AutomaticMessagesController::OnStartTryCaptureByPlayer});
    }
    // The agents outlive nothing here: a destroyed controller's handlers are dropped with it.
    for (const Engine::Ref<Gameplay::Model::DamageAgent>& agent : Gameplay::Model::DamageAgent::DamageAgents()) {
        if (agent) {
            agent->OnDamageDealt.Unsubscribe({this, &AutomaticMessagesController::OnAttacking});
        }
    }
}

void AutomaticMessagesController::OnAttacking(const Gameplay::Model::AttackData& data) {
    using DataContainers::QuoteId;
    // The event carries ids only. Without the target neither its kind nor its health can be read,
    // so the event is dropped.
    const Gameplay::Model::DamageAgent* target = Gameplay::Model::DamageAgent::Find(data.TargetId);
    if (!target) {
        return;
    }
    if (data.Reason == DamageReason::Weapon) {
        // The first match wins and gives the attacker at most one quote: a Megaburst that hits a
        // spirit counts as HitTheMegaburst, not HitSpirit.
        if (target->GetComponent<Airdrop>()) {
            ToBuffer(data.AttackerId, QuoteId::BreakTempestCore);
        } else if (data.AbilityId == MegaburstId) {
            ToBuffer(data.AttackerId, QuoteId::HitTheMegaburst);
        } else if (data.AbilityId == HoofstompId) {
            ToBuffer(data.AttackerId, QuoteId::HitTheHoofstomp);
        } else if (target->IsSpirit.Get()) {
            ToBuffer(data.AttackerId, QuoteId::HitSpirit);
        }
    }
    // Applies to every damage reason and speaks for the target, not the attacker. The comparison
    // is strict: with 1000 full health, 250 left adds nothing and 249 does.
    if (static_cast<float>(target->FullHealth.Get()) * 0.25F > static_cast<float>(target->RemainHealth.Get())) {
        ToBuffer(data.TargetId, QuoteId::NeedHealing);
    }
}

void AutomaticMessagesController::OnStartTryCaptureByPlayer(std::uint32_t playerId) {
    ToBuffer(playerId, DataContainers::QuoteId::CaptureRune);
}

void AutomaticMessagesController::ToBuffer(std::uint32_t initiatorId, DataContainers::QuoteId quoteId) {
    auto found =
        std::find_if(_playerMessageBuffers.begin(), _playerMessageBuffers.end(),
                     [initiatorId](const PlayerMessageBuffer& buffer) { return buffer.PlayerId == initiatorId; });
    if (found == _playerMessageBuffers.end()) {
        _playerMessageBuffers.push_back(PlayerMessageBuffer{.PlayerId = initiatorId});
        // push_back may move the buffers, so the iterator is taken afresh. For the same reason no
        // reference to a buffer may be held across a call to ToBuffer.
        found = std::prev(_playerMessageBuffers.end());
    } else if (found->GlobalCooldownTimer > 0.0F) {
        // Quotes raised during the silence are dropped, not kept for later.
        return;
    }
    PlayerMessageBuffer& buffer = *found;
    const auto same = [quoteId](const Quote& quote) { return quote.QuoteId == quoteId; };
    if (std::any_of(buffer.BlockQuotes.begin(), buffer.BlockQuotes.end(), same) ||
        std::any_of(buffer.Quotes.begin(), buffer.Quotes.end(), same)) {
        return;
    }
    const auto priority = _quotesPriorities.find(quoteId);
    buffer.Quotes.push_back(Quote{quoteId, 0.0F, priority == _quotesPriorities.end() ? 0 : priority->second});
    // Only the first quote starts the window and later ones do not extend it: with a window of 1
    // second, quotes at 0 and 0.9 seconds compete in the same choice.
    if (buffer.BooferingTimer <= 0.0F) {
        buffer.BooferingTimer = _booferingTime;
    }
}

void AutomaticMessagesController::FixedUpdate() {
    if (_watching) {
        UpdateTimers(Engine::Time::fixedDeltaTime());
    }
}

void AutomaticMessagesController::UpdateTimers(float deltaTime) {
    // A quote said here may add no buffer, so indices stay valid.
    for (PlayerMessageBuffer& buffer : _playerMessageBuffers) {
        if (buffer.GlobalCooldownTimer > 0.0F) {
            buffer.GlobalCooldownTimer -= deltaTime;
        }
        // A timer at or below zero means no window is open, so SendQuote runs only on the step
        // that crosses zero.
        if (buffer.BooferingTimer > 0.0F) {
            buffer.BooferingTimer -= deltaTime;
            if (buffer.BooferingTimer <= 0.0F) {
                SendQuote(buffer);
            }
        }
        // Runs backwards so that an erase shifts only entries already visited. A quote sent just
        // above loses its first deltaTime here in the same step.
        for (auto quote = buffer.BlockQuotes.size(); quote-- > 0;) {
            buffer.BlockQuotes[quote].CooldownTimer -= deltaTime;
            if (buffer.BlockQuotes[quote].CooldownTimer <= 0.0F) {
                buffer.BlockQuotes.erase(buffer.BlockQuotes.begin() + static_cast<std::ptrdiff_t>(quote));
            }
        }
    }
}

void AutomaticMessagesController::SendQuote(PlayerMessageBuffer& buffer) {
    if (buffer.Quotes.empty()) {
        return;
    }
    // The first of the highest priority.
    auto best = buffer.Quotes.begin();
    for (auto quote = buffer.Quotes.begin(); quote != buffer.Quotes.end(); ++quote) {
        if (quote->Priority > best->Priority) {
            best = quote;
        }
    }
    // Copied because best points into Quotes, which is cleared below.
    Quote said = *best;
    said.CooldownTimer = _cooldown;
    buffer.BlockQuotes.push_back(said);
    // The losing quotes are forgotten but not blocked. With the default times the player can
    // collect again after 15 seconds, while the said quote stays refused for 30.
    buffer.Quotes.clear();
    buffer.GlobalCooldownTimer = _globalCooldown;
    // The cooldowns are already set, so the quote counts as said even when there is no relay.
    if (TauntsManager* relay = TauntsManager::Instance()) {
        relay->CallSendTextMessage(said.QuoteId, buffer.PlayerId, true);
    }
}

} // namespace VT
