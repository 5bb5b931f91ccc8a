/*
 * Keeps a map of how far fixed points lie from the living players and picks the best point for a
 * player or a creature. Each probe rescores itself on its own timer and stores a score per player;
 * Influence reads those on a separate timer and caches the winning probe for each living player.
 * The timers are not synchronised, so a cached pick can rest on scores from an earlier round.
 * Creatures skip that cache and have the probes ranked or drawn when they ask. TurnOffOnGroundFall
 * stands apart and passes on the fall of one ring hexagon.
 */
#include "match/bots/creatures/Influence.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/creatures/WanderNPCContext.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/spells/LinkContainer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace VT {
namespace {

using Engine::Vector3;

// Players without a damage agent get 0 and so share one entry in a probe's stored scores.
std::uint32_t AgentId(const Player& player) {
    return player.DamageAgent ? player.DamageAgent->netId() : 0;
}

// Height is ignored: from (0, 0, 0) to (3, 10, 4) the distance is 5.
float FlatDistance(const Vector3& from, const Vector3& to) {
    return Vector3::Distance({from.x, 0.0F, from.z}, {to.x, 0.0F, to.z});
}

} // namespace

Engine::PerWorld<int> InfluenceProbe::UpdateOffsetIndex =
    ResetUtility::Register<InfluenceProbe, int>("UpdateOffsetIndex");
Engine::PerWorld<Engine::Ref<Influence>> Influence::_instance =
    ResetUtility::Register<Influence, Engine::Ref<Influence>>("Instance");

VT_DESCRIBE(InfluenceProbe) {
    t.Field<&InfluenceProbe::UpdateOffsetIndex>("UpdateOffsetIndex").Private();
    t.Field<&InfluenceProbe::_updateTime>("_updateTime");
    t.Field<&InfluenceProbe::_updateOffsetTime>("_updateOffsetTime");
}

VT_DESCRIBE(Influence) {
    t.Field<&Influence::_instance>("Instance").Private();
    t.Field<&Influence::UpdatePeriod>("UpdatePeriod");
}

void InfluenceProbe::Start() {
    // Room for a full match's players, taken before the probe's first score (late in the fight for the probes
    // made last) rather than at it.
    constexpr std::size_t KeptPlayers = 32;
    _alive.reserve(KeptPlayers);
    StartCoroutine(ScoreOnTimer());
}

Engine::Task<> InfluenceProbe::ScoreOnTimer() {
    // Spread the probes' work: the n-th probe made first scores itself 0.1 n s late.
    Engine::WaitForSeconds offset(_updateOffsetTime * static_cast<float>((*UpdateOffsetIndex)++));
    co_await offset;
    while (true) {
        UpdateScore();
        // Built anew each round, so a changed _updateTime counts from the next wait.
        Engine::WaitForSeconds period(_updateTime);
        co_await period;
    }
}

float InfluenceProbe::Distance(const Vector3& point) const {
    return FlatDistance(transform().position(), point);
}

bool InfluenceProbe::InSafe() const {
    // The arena always has its zone checker; until it exists nothing counts as the zone.
    const LavaChecker* checker = LavaChecker::Instance();
    // Strictly inside: a probe exactly on the radius already counts as out. Height is part of this
    // distance, unlike in Distance above.
    return !checker || Vector3::Distance(LevelConfigurator::Centre(), transform().position()) < checker->Radius();
}

// Players at 30 and 70 give a _score of 30 + 50 = 80, the second being capped. The lava flag and
// _score must be final before the last loop, because GetScoreForPlayer reads both. Without a
// session the previous values stay in place.
void InfluenceProbe::UpdateScore() {
    if (!BotSession::Exists()) {
        return;
    }
    _isInLava = !InSafe();
    _score = 0.0F;
    _scoreForWander = 0.0F;
    const Vector3 position = transform().position(); // the probe holds still while it scores
    std::vector<Player*>& alive = _alive;
    BotSession::AlivePlayers(alive);
    for (const Player* player : alive) {
        const float capped = std::min(FlatDistance(position, player->transform().position()), MaxDistance);
        _score += capped;
        _scoreForWander += capped;
    }
    // These distances are neither capped nor flattened, and the creature that later asks is
    // normally among them; GetScoreForWander takes its share out again.
    for (const WanderNPCContext* wanderer : *WanderNPCContext::Wanderers) {
        _scoreForWander += Vector3::Distance(position, wanderer->transform().position());
    }
    // Without teams nobody has allies: every player's score is the probe's own.
    const bool allied = !_isInLava && BotSession::HasTeams();
    // Overwrites the entry of each living player, so a value stored by Set or on a first ask lasts
    // only until the next scoring. Entries of players no longer alive are left as they are.
    for (const Player* player : alive) {
        _scores[AgentId(*player)] = allied ? GetScoreForPlayer(*player) : (_isInLava ? LavaScore : _score);
    }
}

float InfluenceProbe::GetScoreForPlayer(const Player& player) const {
    // UpdateScore does not come here for a probe in lava, but operator[] can.
    if (_isInLava) {
        return LavaScore;
    }
    // Starts from the sum over all living players and takes the allies back out: an ally 30 away
    // added 30 and now removes 30, leaving the other players to decide.
    float score = _score;
    static thread_local std::vector<Player*> allies; // its room serves the next ask
    BotSession::AliveAllies(player, allies);
    for (const Player* ally : allies) {
        score -= Distance(ally->transform().position());
    }
    return score;
}

// With players adding 30, another creature 12 and the asker 8, the sum is 50 and the asker's score
// 42. The sum dates from the last scoring while the position is current, so the asker's share
// cancels only roughly if it has moved since.
float InfluenceProbe::GetScoreForWander(const Vector3& position) const {
    return _isInLava ? LavaScore : _scoreForWander - Vector3::Distance(transform().position(), position);
}

float InfluenceProbe::operator[](std::uint32_t netId) {
    if (auto found = _scores.find(netId); found != _scores.end()) {
        return found->second;
    }
    const Player* player = SyncListExtensions::FromNetId<Player>(netId);
    // An id that resolves to no player gets the probe's general score, which is stored like any
    // other.
    const float score = player ? GetScoreForPlayer(*player) : (_isInLava ? LavaScore : _score);
    _scores[netId] = score;
    return score;
}

void Influence::Awake() {
    *_instance = this;
}

void Influence::OnDestroy() {
    // If another Influence has registered itself since, it must stay registered when this one
    // goes.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void Influence::Start() {
    // The probes are gathered only here, so ones added later are not seen. Destroyed ones leave
    // empty references, which the lookups have to skip.
    for (InfluenceProbe* probe : GetComponentsInChildren<InfluenceProbe>(true)) {
        _probes.emplace_back(probe);
    }
    // A separate copy, because the ranking for creatures reorders it while _probes must keep the
    // hierarchy order that decides ties.
    _probesBySafety = _probes;
    StartCoroutine(RefreshOnTimer());
}

Engine::Task<> Influence::RefreshOnTimer() {
    while (true) {
        UpdateScores();
        Engine::WaitForSeconds period(UpdatePeriod);
        co_await period;
    }
}

void Influence::UpdateScores() {
    if (!BotSession::IsReady()) {
        return;
    }
    static thread_local std::vector<Player*> alive; // its room serves the next refresh
    BotSession::AlivePlayers(alive);
    for (const Player* player : alive) {
        _scores[player] = GetSafestFor(*player);
    }
}

InfluenceProbe* Influence::operator[](const Player& player) {
    // A stored but empty reference counts as a miss and leads to a new search. A live cached probe
    // is returned without checking whether it has fallen into the zone since the last refresh.
    if (auto found = _scores.find(&player); found != _scores.end() && found->second) {
        return found->second.Get();
    }
    InfluenceProbe* safest = GetSafestFor(player);
    _scores[&player] = safest;
    return safest;
}

void Influence::Set(const Player& player, InfluenceProbe* probe) {
    _scores[&player] = probe;
}

InfluenceProbe* Influence::GetSafestFor(const Player& player) {
    const std::uint32_t id = AgentId(player);
    InfluenceProbe* best = nullptr;
    // Not compared until a first probe is taken. That one is accepted whatever its score, so a map
    // where every probe scores -5000 still yields a probe.
    float bestScore = 0.0F;
    for (const auto& ref : _probes) {
        InfluenceProbe* probe = ref.Get();
        if (!probe) {
            continue;
        }
        const float score = (*probe)[id];
        // Ties keep the earlier probe in hierarchy order.
        if (!best || score > bestScore) {
            best = probe;
            bestScore = score;
        }
    }
    return best;
}

InfluenceProbe* Influence::GetRandomSafeProbe() {
    const bool anySafe = std::any_of(_probes.begin(), _probes.end(), [](const Engine::Ref<InfluenceProbe>& probe) {
        return probe && !probe->IsProbeInLava();
    });
    // With every probe in the zone (or none at all) there is nothing to draw: drawing on would never end.
    if (!anySafe) {
        return nullptr;
    }
    // Redraws until a probe passes, which gives each probe out of the zone the same chance. It
    // ends because the check above used the same test and nothing in the loop changes the flags.
    // With 2 of 10 probes out of the zone it takes 5 draws on average.
    while (true) {
        InfluenceProbe* probe =
            _probes[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_probes.size())))].Get();
        if (probe && !probe->IsProbeInLava()) {
            return probe;
        }
    }
}

InfluenceProbe* Influence::GetSafestProbeForWander(const Vector3& position) {
    // Must come first: the loop below dereferences each reference, and _wanderScores has to match
    // this list index by index.
    std::erase_if(_probesBySafety, [](const Engine::Ref<InfluenceProbe>& probe) { return !probe; });
    const std::size_t n = _probesBySafety.size();
    // A probe's score does not change during the ordering: read each once and let it travel with its probe.
    _wanderScores.clear();
    for (const Engine::Ref<InfluenceProbe>& probe : _probesBySafety) {
        _wanderScores.push_back(probe->GetScoreForWander(position));
    }
    // The exchange order below leaves the probes by falling score. With every score distinct (and none NaN) that
    // order is the only one, which a sort finds for far less; ties keep the exchanges, whose placing of equal
    // scores the next call starts from.
    _wanderOrder.resize(n);
    std::iota(_wanderOrder.begin(), _wanderOrder.end(), std::size_t{0});
    const bool comparable =
        std::none_of(_wanderScores.begin(), _wanderScores.end(), [](float s) { return std::isnan(s); });
    // NaN breaks the strict ordering std::sort requires, so such scores go to the exchange loops
    // instead.
    if (comparable) {
        std::sort(_wanderOrder.begin(), _wanderOrder.end(),
                  [&](std::size_t a, std::size_t b) { return _wanderScores[a] > _wanderScores[b]; });
    }
    // After the sort, equal scores sit side by side, so checking neighbours is enough. Scores 5,
    // 9, 7 pass as 9, 7, 5; scores 5, 9, 9 do not.
    const bool distinct =
        comparable && std::adjacent_find(_wanderOrder.begin(), _wanderOrder.end(), [&](std::size_t a, std::size_t b) {
                          return !(_wanderScores[a] > _wanderScores[b]);
                      }) == _wanderOrder.end();
    if (distinct) {
        _wanderSorted.clear();
        for (const std::size_t i : _wanderOrder) {
            _wanderSorted.push_back(std::move(_probesBySafety[i]));
        }
        _probesBySafety.swap(_wanderSorted);
    } else {
        // Here j starts at 0, not i + 1; with this comparison the shorter loop would give a rising
        // order. Scores 5, 9, 7 become 9, 5, 7 at i = 1 and 9, 7, 5 at i = 2. Each score is
        // swapped with its probe so that later comparisons still match.
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (_wanderScores[i] > _wanderScores[j]) {
                    std::swap(_probesBySafety[i], _probesBySafety[j]);
                    std::swap(_wanderScores[i], _wanderScores[j]);
                }
            }
        }
    }
    // The front probe may itself be in the zone: if all are, they tie at -5000 and the order of
    // the last call stands.
    return n == 0 ? nullptr : _probesBySafety.front().Get();
}

void TurnOffOnGroundFall::Start() {
    StartCoroutine(Subscribe());
}

Engine::Task<> TurnOffOnGroundFall::Subscribe() {
    Engine::WaitUntil ringExists([] {
        const Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance();
        return links && dynamic_cast<RingHexSystemModel*>(links->RingHexSystemModel.Get()) != nullptr;
    });
    co_await ringExists;
    auto* ring = dynamic_cast<RingHexSystemModel*>(Gameplay::LinkContainer::Instance()->RingHexSystemModel.Get());
    ring->OnGroundFall.Subscribe({this, &TurnOffOnGroundFall::OnGroundFall});
    // Set only after subscribing, so OnDestroy has nothing to undo if the object goes while still
    // waiting for the ring.
    _ring = ring;
}

void TurnOffOnGroundFall::OnDestroy() {
    if (auto* ring = dynamic_cast<RingHexSystemModel*>(_ring.Get())) {
        ring->OnGroundFall.Unsubscribe({this, &TurnOffOnGroundFall::OnGroundFall});
    }
}

void TurnOffOnGroundFall::OnGroundFall(std::int32_t index, std::int32_t /*count*/) {
    // The sibling index is read at the moment of the fall, so reordering the children changes
    // which hexagon each one answers to.
    if (index == transform().GetSiblingIndex()) {
        OnFallEvent.Invoke();
    }
}

} // namespace VT
