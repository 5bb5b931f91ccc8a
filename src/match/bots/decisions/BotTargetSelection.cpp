/*
 * Picks whom a bot attacks by keeping one score per net id for enemy players and airdrops. Each
 * timed UpdateTarget has FindTarget rescore the candidates, drop entries whose object is gone, and
 * turn the best remaining id back into a game object; the attack position is then derived from
 * that object. The order matters, because the id lookup reads a table that the dropping step has
 * just filled. The tuning record chosen in Start weighs health, distance, rating and invisibility.
 * The threat calculation stands apart: it neither reads nor changes the kept scores.
 */
#include "match/bots/decisions/BotTargetSelection.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/Airdrop.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT {

// One counter for all the bots of a world, not one per bot; registering it with the reset utility
// is what lets a reset start the staggering over.
Engine::PerWorld<std::int32_t> BotTargetSelection::_repeatOffsetIndex =
    ResetUtility::Register<BotTargetSelection, std::int32_t>("RepeatOffsetIndex");

VT_DESCRIBE(BotTargetSelection) {
    t.Field<&BotTargetSelection::_repeatOffsetIndex>("RepeatOffsetIndex").Private();
    // The repeating call in Start finds this method by its name, so the two must be renamed
    // together.
    VT_METHOD(UpdateTarget);
}

namespace AI = DataContainers::AI;
using Gameplay::Model::DamageAgent;

namespace {

// Built on first use and shared read-only by all the bots that have no tuning record of their own.
const AI::BotTargetSelectionData& Defaults() {
    static const AI::BotTargetSelectionData defaults;
    return defaults;
}

DamageAgent* AgentOf(Player& player) {
    return Engine::ExactCast<DamageAgent>(player.DamageAgent.Get());
}

// Gives 0 for a full health of zero instead of dividing by it. An agent with 50 of 200 health left
// gives 0.25.
float HealthFraction(const DamageAgent& agent) {
    const auto full = static_cast<float>(agent.FullHealth.Get());
    return full > 0 ? static_cast<float>(agent.RemainHealth.Get()) / full : 0.0F;
}

// Skips empty references in the list and returns null for an id that belongs to no listed airdrop,
// which DropGoneEntries takes to mean the airdrop is gone.
Airdrop* FindAirdrop(std::uint32_t netId) {
    for (const Engine::Ref<Airdrop>& airdrop : Airdrop::Airdrops()) {
        if (airdrop && airdrop->netId() == netId) {
            return airdrop.Get();
        }
    }
    return nullptr;
}

} // namespace

BotTargetSelection::BotTargetSelection() = default;
BotTargetSelection::~BotTargetSelection() = default;

// Prefers the record Start chose for the mode, then the _ffaData record, then the defaults. A team
// match without a _3v3Data record therefore still uses _ffaData.
const AI::BotTargetSelectionData& BotTargetSelection::Data() const {
    return _data ? *_data : (_ffaData ? *_ffaData : Defaults());
}

// Call this before Start, which copies the pointer into _data; afterwards Data() goes on returning
// the record chosen there.
void BotTargetSelection::SetData(std::shared_ptr<AI::BotTargetSelectionData> data) {
    _ffaData = std::move(data);
}

void BotTargetSelection::Start() {
    // The mode is read once, so the chosen record does not follow a later change of mode.
    const bool team = BotSession::LocalGameModeType() == GameModeType::Team;
    _data = team ? _3v3Data : _ffaData;
    if (Engine::GameObject* gizmo = TargetGizmo.Get()) {
        gizmo->SetActive(false);
    }
    _botContext = GetComponent<BotContext>();
    _collider = GetComponentInParent<Engine::Collider>(true);
    // With the default offset of 0.1 s, bots with index 0, 1 and 2 first update after 0, 0.1 and
    // 0.2 s, so their scoring falls on different ticks. The counter rises after the call, leaving
    // the first bot without delay.
    InvokeRepeating("UpdateTarget", _repeatOffsetTime * static_cast<float>(*_repeatOffsetIndex), UpdatePeriod);
    *_repeatOffsetIndex += 1;
}

// Uses the parent lookup only while there is no context; a context whose player is null gives
// null, and callers then measure from this object's own transform.
Player* BotTargetSelection::SelfPlayer() const {
    BotContext* context = _botContext.Get();
    return context ? context->Player.Get() : GetComponentInParent<Player>(true);
}

void BotTargetSelection::UpdateTarget() {
    // Target has to be set first, because GetPositionToAttack reads it.
    Target = FindTarget();
    AttackPosition = GetPositionToAttack();
}

// Overwrites a known id in place, so a candidate keeps its position in the list, and with it its
// precedence in ties, however often it is rescored.
void BotTargetSelection::SetScoreForId(std::uint32_t netId, float score) {
    for (auto& [id, points] : _points) {
        if (id == netId) {
            points = score;
            return;
        }
    }
    _points.emplace_back(netId, score);
}

// Zero stands for no entry. The strict comparison keeps the earliest entry among equals: 70, 85,
// 85 returns the id of the second.
std::uint32_t BotTargetSelection::GetIdentityWithHighestScore() const {
    if (_points.empty()) {
        return 0;
    }
    auto best = _points.begin();
    for (auto it = std::next(best); it != _points.end(); ++it) {
        if (it->second > best->second) {
            best = it;
        }
    }
    return best->first;
}

void BotTargetSelection::DropGoneEntries() {
    // Each avatar's id is read once, not once for every entry: an entry is a player's while the first avatar of
    // its id is one.
    _avatarIds.clear();
    // Without session players the table stays empty, so every player entry is dropped below and
    // only airdrops can remain.
    if (ISessionPlayers* players = BotSession::Players()) {
        for (SessionAvatar* avatar : players->AllPlayers()) {
            if (avatar) {
                // An avatar that is not a player is stored with null, so its id is found but still
                // counts as no player.
                _avatarIds.emplace_back(avatar->AsNetId(), Engine::ExactCast<Player>(avatar));
            }
        }
    }
    // An entry survives if its id still belongs to either a player or an airdrop; it is removed
    // only when both lookups fail.
    std::erase_if(_points, [this](const auto& entry) {
        return KnownPlayer(entry.first) == nullptr && FindAirdrop(entry.first) == nullptr;
    });
}

// The raw pointers in the table are only as fresh as the last DropGoneEntries, so use this right
// after that call, as FindTarget does.
Player* BotTargetSelection::KnownPlayer(std::uint32_t id) const {
    const auto avatar =
        std::find_if(_avatarIds.begin(), _avatarIds.end(), [id](const auto& known) { return known.first == id; });
    return avatar != _avatarIds.end() ? avatar->second : nullptr;
}

// Scores are written for all candidates before any is compared, so the choice never mixes this
// round's value for one listed candidate with an old one for another.
Engine::GameObject* BotTargetSelection::FindTarget() {
    Player* self = SelfPlayer();
    ISessionPlayers* players = BotSession::Players();
    if (self && players) {
        for (SessionAvatar* avatar : players->EnemiesOf(self)) {
            if (auto* enemy = Engine::ExactCast<Player>(avatar)) {
                SetScoreForId(enemy->AsNetId(), GetScoreForPlayer(*enemy));
            }
        }
    }
    for (const Engine::Ref<Airdrop>& airdrop : Airdrop::Airdrops()) {
        if (airdrop) {
            SetScoreForId(airdrop->netId(), GetScoreForAirdrop(*airdrop));
        }
    }
    // A vanished enemy or airdrop must not keep its last score as the best.
    DropGoneEntries();
    const std::uint32_t id = GetIdentityWithHighestScore();
    if (id == 0) {
        return nullptr;
    }
    // Players are looked up before airdrops, so a player wins should an id ever match both.
    if (Player* player = KnownPlayer(id)) {
        return &player->gameObject();
    }
    Airdrop* airdrop = FindAirdrop(id);
    return airdrop ? &airdrop->gameObject() : nullptr;
}

float BotTargetSelection::GetScoreForPlayer(Player& target) const {
    DamageAgent* agent = AgentOf(target);
    // An unavailable enemy gets a very low score rather than being skipped: FindTarget stores it
    // over the score the enemy had earlier, which would otherwise stay and could keep winning.
    if (!agent || !agent->IsAlive() || agent->IsDuelResurrecting()) {
        return UnavailableScore;
    }
    const AI::BotTargetSelectionData& data = Data();
    const float hp = HealthFraction(*agent);
    Player* self = SelfPlayer();
    const Engine::Vector3 selfPosition = self ? self->transform().position() : transform().position();
    const float d = Engine::Vector3::Distance(target.transform().position(), selfPosition);
    const std::int32_t r = self && self->AiController ? self->AiController->Rating.Get() : 0;
    const float coeff = r > data.HighRating ? data.PlayerCoeffMin : data.PlayerCoeffMax;
    const bool targetIsBot = target.AiController && target.AiController->IsBot.Get();
    // Applies to human targets only. With HighRating 1000, a bot rated 400 and a coefficient of
    // 0.05, a human scores 0.05 * 600 = 30 lower than a bot in the same state. Above HighRating
    // the difference turns negative and raises the human's score instead, scaled by
    // PlayerCoeffMin.
    const float human = targetIsBot ? 0.0F : coeff * static_cast<float>(data.HighRating - r);
    // Weak and near targets score higher. With MaxPoints 100, a health multiplier of 20 and a
    // distance multiplier of 2, a bot at half health 10 units away gets 100 - 10 - 20 = 70.
    float score = data.MaxPoints - hp * data.HealthPercentMultiplier - d * data.DistanceMultiplier - human;
    auto* modifiers = Engine::ExactCast<Gameplay::Model::ModifiersBehaviour>(target.ModifiersBehaviour.Get());
    // The bonus needs both conditions: the target carries an invisibility status and this bot may
    // still see it.
    if (modifiers && modifiers->Status.Check<Gameplay::Model::Modifiers::Experimental::IInvisibility>() &&
        IsVisible(target)) {
        score += data.InvisibilitySelectionScore;
    }
    if (agent->HasUsedLastChance()) {
        score += 1;
    }
    return score;
}

// The same health and distance terms as for players but no rating term. The extra point lets an
// airdrop beat a bot of equal health and distance, unless that bot has gained its own point for a
// used last chance.
float BotTargetSelection::GetScoreForAirdrop(const Airdrop& airdrop) const {
    const DamageAgent* agent = airdrop.DamageAgent();
    if (!airdrop.ReadyToCapture() || !agent) {
        return UnavailableScore;
    }
    const AI::BotTargetSelectionData& data = Data();
    const float hp = HealthFraction(*agent);
    Player* self = SelfPlayer();
    const Engine::Vector3 selfPosition = self ? self->transform().position() : transform().position();
    const float d = Engine::Vector3::Distance(airdrop.transform().position(), selfPosition);
    return data.MaxPoints - data.HealthPercentMultiplier * hp - d * data.DistanceMultiplier + 1;
}

// Any one of three grounds is enough: the modifiers already show the target to this bot, it has
// been invisible longer than the configured time, or the number of living avatars equals the
// configured count.
bool BotTargetSelection::IsVisible(Player& target) const {
    Player* self = SelfPlayer();
    auto* modifiers = Engine::ExactCast<Gameplay::Model::ModifiersBehaviour>(target.ModifiersBehaviour.Get());
    if (modifiers && self && modifiers->VisibleFor(self->AsNetId())) {
        return true;
    }
    const AI::BotTargetSelectionData& data = Data();
    if (modifiers && modifiers->VisibilityController &&
        modifiers->VisibilityController->InvisibleTime() > data.InvisibilityLoseSightTime) {
        return true;
    }
    ISessionPlayers* players = BotSession::Players();
    if (!players) {
        return false;
    }
    // Counted in place: asked for every target each frame.
    const auto& all = players->AllPlayers();
    const auto alive = std::count_if(all.begin(), all.end(), [](const SessionAvatar* a) { return a->IsAlive(); });
    return static_cast<std::int32_t>(alive) == data.AlivePlayerCountToIgnoreInvisibility;
}

// Aims one unit past the target on the line from the bot. From (0, 0, 0) to a target at (3, 0, 4)
// the direction is (0.6, 0, 0.8), giving x 3.6 and z 4.8.
Engine::Vector3 BotTargetSelection::GetPositionToAttack() const {
    Engine::GameObject* target = Target.Get();
    if (!target) {
        // The origin is also a possible position, so check Target to learn whether there is
        // anything to attack.
        return Engine::Vector3::zero;
    }
    Player* self = SelfPlayer();
    const Engine::Vector3 selfPosition = self ? self->transform().position() : transform().position();
    const Engine::Vector3 targetPosition = target->transform().position();
    const Engine::Vector3 p = targetPosition + (targetPosition - selfPosition).normalized();
    Engine::Collider* collider = _collider.Get();
    // The height comes from the bot's own collider, not from the target, so a height difference
    // between the two does not tilt the aim; 0.1 lifts the point just above the feet.
    const float feet = collider ? collider->bounds().min().y : selfPosition.y;
    return {p.x, feet + 0.1F, p.z};
}

float BotTargetSelection::CalculateThreatLevelForDamageAgent(DamageAgent& agent) const {
    const AI::BotTargetSelectionData& data = _ffaData ? *_ffaData : Defaults();
    BotContext* context = _botContext.Get();
    DamageAgent* selfAgent = context ? context->DamageAgent.Get() : GetComponentInParent<DamageAgent>(true);
    // A bot without a damage agent counts as having no health, which makes the other agent look
    // more threatening.
    const float mine = selfAgent ? 100.0F * HealthFraction(*selfAgent) : 0.0F;
    const float theirs = 100.0F * HealthFraction(agent);
    Player* self = SelfPlayer();
    const Engine::Vector3 selfPosition = self ? self->transform().position() : transform().position();
    const float d = Engine::Vector3::Distance(agent.transform().position(), selfPosition);
    // A logistic curve on the health lead in percent points: equal health gives 0.5, and a lead
    // equal to the divider gives 1 / 11, about 0.09.
    const float health = 1.0F / (std::pow(10.0F, (mine - theirs) / data.HealthPercentDivider) + 1.0F);
    // The same curve over distance, at 0.5 exactly on ThreatChangeRadius and falling beyond it.
    // Equal health at that radius thus gives a threat of 0.5 * 0.5 = 0.25.
    const float distance = 1.0F / (std::pow(10.0F, (d - data.ThreatChangeRadius) / data.DistanceDivider) + 1.0F);
    return health * distance;
}

} // namespace VT
