/*
 * Turns match events into quick-chat quotes that a bot sends after a delay. Start subscribes to
 * health, death and rune events, whose handlers pick a reaction and pass it through the small Say
 * methods to SayText. SayText applies its gates in order (alive and active, outside the spam
 * window, mode enabled, profile permission, repeat limit) and then starts separate coroutines for
 * holding still, sending, and reopening the window. They share the _isSpamming flag: while it is
 * set, a further reaction is dropped, not queued.
 */
#include "match/bots/decisions/BotCommunication.h"

#include "core/util/SortedVector.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Rune.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

using DataContainers::QuoteId;
using Agent = Gameplay::Model::DamageAgent;

Engine::PerWorld<IBotTauntService*> IBotTauntService::_instance;

namespace {

// Remaining health as a fraction, so 30 of 120 gives 0.25. The casts avoid integer division, which
// would give 0 there, and an agent with no full health yields 0 instead of dividing by zero.
float HealthShare(const Agent& agent) {
    return agent.FullHealth.Get() > 0
               ? static_cast<float>(agent.RemainHealth.Get()) / static_cast<float>(agent.FullHealth.Get())
               : 0.0F;
}

// The same avatar, or both on one team (an avatar without a team is on no one's side).
bool SameSide(std::uint32_t a, std::uint32_t b) {
    if (a == b) {
        return true;
    }
    const std::uint32_t team = Team::ByPlayer(a);
    // Without the zero test, two players who both have no team would compare equal and count as
    // allies.
    return team != 0 && team == Team::ByPlayer(b);
}

} // namespace

BotCommunication::BotCommunication() {
    // Room for every quote, so that a quote said for the first time in a fight does not allocate.
    _quoteRepeatTimes.reserve(static_cast<std::size_t>(QuoteId::HitTheHoofstomp) + 1);
}
BotCommunication::~BotCommunication() = default;

// The defaults are one constant object shared by every bot without Settings, so the returned
// reference is valid in both cases.
const DataContainers::AI::BotCommunicationSettings& BotCommunication::Data() const {
    static const DataContainers::AI::BotCommunicationSettings defaults;
    return Settings ? *Settings : defaults;
}

// Before Start has found the context, or when there is none beside this component, the player is
// looked up through the parents. Once a context exists its player is final: a null there is
// returned as null, without a second search.
Player* BotCommunication::Self() const {
    const BotContext* context = _botContext.Get();
    return context ? context->Player.Get() : GetComponentInParent<Player>(true);
}

bool BotCommunication::IsAlive() const {
    const Player* self = Self();
    const auto* agent = self ? Engine::ExactCast<const Agent>(self->DamageAgent.Get()) : nullptr;
    return agent && agent->IsAlive();
}

void BotCommunication::Start() {
    _botContext = GetComponent<BotContext>();
    if (BotsDataHolder* holder = BotsDataHolder::Instance()) {
        _communicationProfile = holder->GetNextProfile();
    }
    Agent::OnPlayerHealthChanged().Subscribe({this, &BotCommunication::OnHealthChanged});
    Player::OnPlayerDied().Subscribe({this, &BotCommunication::OnPlayerDied});
    Rune::OnRuneTaken().Subscribe({this, &BotCommunication::OnRuneTaken});
    // OnDestroy relies on this flag: a component destroyed before its Start has nothing to
    // unsubscribe. After Start the handlers must be removed, because the events outlive this
    // object and would otherwise call into it.
    _subscribed = true;
    StartCoroutine(SayHelloLater());
}

void BotCommunication::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    Agent::OnPlayerHealthChanged().Unsubscribe({this, &BotCommunication::OnHealthChanged});
    Player::OnPlayerDied().Unsubscribe({this, &BotCommunication::OnPlayerDied});
    Rune::OnRuneTaken().Unsubscribe({this, &BotCommunication::OnRuneTaken});
}

Engine::Task<> BotCommunication::SayHelloLater() {
    Engine::WaitForSeconds wait(SayHelloDelay);
    co_await wait;
    SayHello();
}

// Runs for every agent's health change, not just this bot's. Several conditions can hold for one
// hit; the first quote that SayText accepts sets _isSpamming, so the later ones are dropped.
// Without a player of its own the bot compares against id 0, but SayText then stops at IsAlive.
void BotCommunication::OnHealthChanged(std::uint32_t receiver, std::uint32_t dealer, std::int32_t damage) {
    const Agent* agent = Agent::Find(receiver);
    if (!agent) {
        return;
    }
    const Player* self = Self();
    const std::uint32_t selfId = self ? self->AsNetId() : 0;
    if (HealthShare(*agent) < Data().ThatWasCloseHealthPercent) {
        SayWellPlayed();
    }
    // The hit is measured against full health, not what remains: 50 damage to an agent with 200
    // full health is 0.25, and it must exceed the threshold, not just equal it.
    if (agent->FullHealth.Get() > 0 &&
        static_cast<float>(damage) / static_cast<float>(agent->FullHealth.Get()) > Data().WellPlayedHealthPercent) {
        // The event names the agent, so its player's id is used for the comparison with this bot;
        // an agent without a player keeps the receiver id.
        const std::uint32_t receiverPlayer = agent->GetPlayer() ? agent->GetPlayer()->AsNetId() : receiver;
        if (receiverPlayer == selfId) {
            SayWellPlayed();
        }
        if (dealer == selfId) {
            SayCalculated();
        }
    }
}

void BotCommunication::OnPlayerDied(Player* target, Player* attacker, DamageReason reason) {
    // Only a weapon kill that leaves the target no lives gets a remark; deaths with a life to
    // spare pass silently.
    if (reason != DamageReason::Weapon || !target || !target->DamageAgent || target->DamageAgent->LifesLeft() >= 1) {
        return;
    }
    const Player* self = Self();
    if (attacker && self && SameSide(attacker->AsNetId(), self->AsNetId())) {
        SayWhoops();
    } else {
        SayImpressive();
    }
}

void BotCommunication::OnRuneTaken(std::uint32_t capturer, std::string /*modifierId*/, std::string /*guid*/,
                                   Engine::Vector3 /*position*/) {
    const Player* self = Self();
    if (!self) {
        return;
    }
    if (capturer == self->AsNetId()) {
        SayThanks();
    } else if (!SameSide(capturer, self->AsNetId())) {
        // A rune taken by a teammate falls through both branches and gets no quote.
        SayLucky();
    }
}

void BotCommunication::SayHello() {
    if (enabled()) {
        SayText(QuoteId::Hello, false);
    }
}
void BotCommunication::SayWellPlayed() {
    if (enabled()) {
        SayText(QuoteId::WellPlayed, false);
    }
}
void BotCommunication::SayCalculated() {
    if (enabled()) {
        SayText(QuoteId::EverythingWasCalculated, false);
    }
}
void BotCommunication::SayThanks() {
    if (enabled()) {
        SayText(QuoteId::Impressive, false);
    }
}
void BotCommunication::SayLucky() {
    if (enabled()) {
        SayText(QuoteId::Lucky, false);
    }
}
void BotCommunication::SayWhoops() {
    if (enabled()) {
        SayText(QuoteId::Whoops, false);
    }
}
void BotCommunication::SayImpressive() {
    if (enabled()) {
        SayText(QuoteId::Impressive, false);
    }
}

void BotCommunication::SayText(QuoteId quote, bool force) {
    // A dedicated server has no local profile, so the tutorial's silence never applies to it. A mind switched
    // off (as at the match's end) can run no send delay, so it says nothing either.
    if (!IsAlive() || !isActiveAndEnabled() || _isSpamming) {
        return;
    }
    const DataContainers::AI::BotCommunicationSettings& data = Data();
    const bool team = BotSession::LocalGameModeType() == GameModeType::Team;
    // Modes other than Team are all governed by FFAEnabled.
    if (team ? !data.TeamEnabled : !data.FFAEnabled) {
        return;
    }
    if (!_communicationProfile) {
        // The data holder may have come after this bot's start.
        if (BotsDataHolder* holder = BotsDataHolder::Instance()) {
            _communicationProfile = holder->GetNextProfile();
        }
    }
    // A missing profile counts as a refusal. The force argument overrides this permission alone;
    // the other gates still apply to a forced quote.
    const bool allowed = _communicationProfile && _communicationProfile->GetById(quote).Allow;
    if (!allowed && !force) {
        return;
    }
    const IBotTauntService* service = IBotTauntService::Instance();
    const std::optional<std::string_view> animation = service ? service->QuoteAnimation(quote) : std::nullopt;
    // This check also counts the quote, so it has to follow the gates above; otherwise refused
    // quotes would use up the repeat limit.
    if (CheckQuoteOvershoot(quote)) {
        return;
    }
    if (animation && !animation->empty()) {
        // The hold starts now while the message goes out later, so it includes the longest
        // possible delay. With delays of 1 to 3 seconds and a block time of 2, the bot stands for
        // 5 seconds: 4 after the earliest message, 2 after the latest.
        StartCoroutine(HoldForTaunt(data.MessageDelayMax + data.TauntBlockTime));
    }
    _isSpamming = true;
    StartCoroutine(SendLater(quote, Engine::Random::Range(data.MessageDelayMin, data.MessageDelayMax)));
    // The spam window runs from this moment, not from when the delayed message is sent.
    StartCoroutine(TurnOffIsSpammingLater(data.SpamFilterTime));
}

// Returns true when the quote must be held back, and otherwise records it. A limit of 0 silences
// every quote. With a limit of 2, the first call stores 0, the next three raise the count to 3,
// and the fifth is refused.
bool BotCommunication::CheckQuoteOvershoot(QuoteId quote) {
    const std::int32_t limit = Data().MaxMessageRepeatCount;
    if (limit == 0) {
        return true;
    }
    const auto key = static_cast<std::int32_t>(quote);
    using Said = decltype(_quoteRepeatTimes)::value_type;
    auto [said, first] = SortedVector::FindOrInsert(_quoteRepeatTimes, key, &Said::first, [key] {
        return Said{key, 0};
    });
    if (first) {
        return false;
    }
    if (said.second > limit) {
        return true;
    }
    ++said.second;
    return false;
}

void BotCommunication::SendText(QuoteId quote) {
    IBotTauntService* service = IBotTauntService::Instance();
    const Player* self = Self();
    // Checked again because the bot may have died during the delay. A message dropped here still
    // counts towards the repeat limit.
    if (IsAlive() && service && self) {
        service->CallSendTextMessage(quote, self->AsNetId(), false);
    }
}

Engine::Task<> BotCommunication::HoldForTaunt(float seconds) {
    // The bot stands still while its quote's animation plays.
    BotContext* context = _botContext.Get();
    if (BotMovement* movement = context ? context->BotMovement.Get() : nullptr) {
        movement->LockMovementForSecond(seconds);
    }
    co_return;
}

Engine::Task<> BotCommunication::SendLater(QuoteId quote, float delay) {
    Engine::WaitForSeconds wait(delay);
    co_await wait;
    SendText(quote);
}

Engine::Task<> BotCommunication::TurnOffIsSpammingLater(float seconds) {
    Engine::WaitForSeconds wait(seconds);
    co_await wait;
    TurnOffIsSpamming();
}

} // namespace VT
