/*
 * Plays a bots-only match on the dedicated server and tallies what each bot did. Begin starts the
 * server, fills the places and steps until the fight runs, and then ObserveBots hooks the counters
 * to the players' events. Run and RunToEnd step the match and sample movement, and Result copies
 * the tallies out. The event handlers and the sampler share one map of records keyed by net id, so
 * Begin has to succeed before the match is run or read.
 */
#include "testing/match/bots/BotMatch.h"

#include "app/DedicatedServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/bots/BotMatchTuning.h"

#include <algorithm>
#include <sstream>

namespace VT::BotMatchTest {

// Damage sources print in alphabetical order, since they come from a sorted map, so equal results
// give equal text.
std::string BotMatchResult::Describe() const {
    std::ostringstream text;
    text << (Ended ? "ended" : "not ended") << " after " << Frames << " frames; deaths by weapon " << WeaponDeaths
         << ", by the zone " << ZoneDeaths << "; safe radius " << SafeRadius << " m\n";
    for (const BotRecord& bot : Bots) {
        text << bot.UserId << ": place " << bot.Place << ", kills " << bot.Kills << ", deaths " << bot.Deaths
             << ", dealt " << bot.DamageDealt << ", casts " << bot.Casts << ", melee hits " << bot.MeleeHits
             << ", moved " << bot.Moved << " m, taken";
        for (const auto& [source, amount] : bot.DamageTaken) {
            text << " " << source << "=" << amount;
        }
        text << "\n";
    }
    return text.str();
}

bool BotMatch::Begin(const Settings& settings) {
    // Frame length and seed have to be set before Server(), because the new world takes its seed
    // when it is made.
    SetFrame(1.0 / DedicatedServer::FrameRate);
    SetSeed(settings.Seed);
    _records = std::make_shared<std::map<std::uint32_t, BotRecord>>();
    _server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9300"});
    if (!_server->Started ||
        !StepUntil([&] { return _server->World->Run([] { return GameSession::Instance() != nullptr; }); }, 100)) {
        return false;
    }
    const bool filled = _server->World->Run([&] {
        GameSession* session = GameSession::Instance();
        _places = settings.Places;
        // With places asked for, each mode gets that maximum. With 0, the deathmatch mode's own
        // maximum is read instead; if there is no such mode, _places stays 0 and the bots > 0 test
        // below makes Begin fail.
        for (auto& mode : session->_gameModeList) {
            if (settings.Places > 0) {
                mode->_maximumPlayerCount = settings.Places;
            } else if (mode->Type() == GameModeType::Deathmatch) {
                _places = mode->MaximumPlayerCount();
            }
        }
        LevelConfigurator* level = Engine::Object::FindObjectOfType<LevelConfigurator>();
        // The quick ring stages go in before the forced start, so the fight begins with them.
        if (level && settings.RingStageSeconds > 0) {
            level->SetSceneRingData(RingData(settings.RingStageSeconds));
        }
        int bots = 0;
        for (int i = 0; i < _places; ++i) {
            bots += session->SpawnBot(false, Engine::Vector3::zero, Engine::Quaternion::identity, false) ? 1 : 0;
        }
        session->IsForceStartGame = true;
        // One failed spawn fails the whole start: with 6 places and 5 bots spawned, Begin returns
        // false.
        return bots == _places && bots > 0;
    });
    // The test is >= so that a session already past InProgress also counts as begun.
    if (!filled || !StepUntil([&] { return StateOn(*_server) >= GameSessionState::InProgress; }, 900)) {
        return false;
    }
    ObserveBots();
    return true;
}

// Runs once the fight is in progress, so earlier casts and damage are not counted. The handlers
// hold the records by shared pointer and a net id by value, not the Player.
void BotMatch::ObserveBots() {
    _server->World->Run([&] {
        auto records = _records;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            const std::uint32_t id = player->AsNetId();
            (*records)[id].UserId = player->UserId();
            // The first position is the start of the walk; SampleMovement skips a player without
            // one.
            _lastPositions[id] = player->transform().position();
            if (auto* hand = player->GetComponent<Gameplay::Model::AbilitiesBehaviour>()) {
                hand->OnAbilityCast.Subscribe(
                    [records, id](Engine::Vector3, Engine::Vector3, bool, std::uint32_t) { ++(*records)[id].Casts; });
            }
            if (auto* melee = player->GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
                melee->OnSuccessAttack.Subscribe([records, id] { ++(*records)[id].MeleeHits; });
            }
            if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get())) {
                // The zone's damage names the last attacker (for the kill's credit): tell it by its flag.
                agent->DamageStatistic.Subscribe([records, id](std::uint32_t, std::uint32_t attacker, std::int32_t,
                                                               std::int32_t dealt, bool fromZone, std::string) {
                    const auto dealer = records->find(attacker);
                    // Damage is credited to a bot when the zone flag is off, the attacker has a
                    // record and is not the victim; the rest goes under "zone". For example, 5
                    // points of zone damage naming bot 7 add 5 to the victim's "zone" entry and
                    // nothing to bot 7's DamageDealt.
                    const bool byBot = !fromZone && dealer != records->end() && attacker != id;
                    (*records)[id].DamageTaken[byBot ? dealer->second.UserId : std::string("zone")] += dealt;
                    if (byBot) {
                        dealer->second.DamageDealt += dealt;
                    }
                });
            }
        }
        // This handler also captures the match object for its death counters, so that object must
        // outlive the match's events.
        Player::OnPlayerDied().Subscribe([this, records](Player* target, Player* attacker, DamageReason reason) {
            if (target) {
                BotRecord& fallen = (*records)[target->AsNetId()];
                ++fallen.Deaths;
                // The first to fall takes the last place.
                if (fallen.Place == 0) {
                    // With 6 records the first to fall gets 6 - 0 = 6, the next 6 - 1 = 5. The
                    // check for 0 keeps a second death of the same bot from changing its place or
                    // moving the count on.
                    fallen.Place = static_cast<std::int32_t>(records->size()) - _fallen++;
                }
            }
            if (reason == DamageReason::DamageZone) {
                ++_zoneDeaths;
            } else {
                ++_weaponDeaths;
                // A death with no attacker or by the bot's own hand counts as a weapon death but
                // gives nobody a kill.
                if (attacker && attacker != target) {
                    ++(*records)[attacker->AsNetId()].Kills;
                }
            }
        });
    });
}

bool BotMatch::HasEnded() {
    return _server && StateOn(*_server) == GameSessionState::Ended;
}

void BotMatch::SampleMovement() {
    _server->World->Run([&] {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            auto last = _lastPositions.find(player->AsNetId());
            if (last == _lastPositions.end()) {
                continue;
            }
            // Distance is the straight line between two samples, so a detour within one period is
            // not measured.
            const Engine::Vector3 now = player->transform().position();
            (*_records)[player->AsNetId()].Moved += Engine::Vector3::Distance(now, last->second);
            last->second = now;
        }
    });
}

void BotMatch::Run(int frames) {
    // The end is tested before each step, so calling this on an ended match steps nothing.
    for (int i = 0; i < frames && !HasEnded(); ++i) {
        Step(1);
        ++_frames;
        // _frames carries over between calls, so Run(20) followed by Run(10) samples once, at
        // frame 30. Frames spent in Begin are not counted.
        if (_frames % MovementSamplePeriod == 0) {
            SampleMovement();
        }
    }
}

bool BotMatch::RunToEnd(int maxFrames) {
    Run(maxFrames);
    return HasEnded();
}

BotMatchResult BotMatch::Result() {
    BotMatchResult result;
    result.Ended = HasEnded();
    result.Frames = _frames;
    result.WeaponDeaths = _weaponDeaths;
    result.ZoneDeaths = _zoneDeaths;
    result.SafeRadius = _server->World->Run([] {
        const LavaChecker* lava = LavaChecker::Instance();
        // A scene without a zone reports radius 0.
        return lava ? lava->Radius() : 0.0F;
    });
    for (const auto& [id, record] : *_records) {
        result.Bots.push_back(record);
        // Whoever never fell shares the first place.
        if (result.Bots.back().Place == 0) {
            result.Bots.back().Place = 1;
        }
    }
    // The map is ordered by net id; sorting by user id gives the list an order that does not hang
    // on ids handed out at spawn, which matters because results compare element by element.
    std::sort(result.Bots.begin(), result.Bots.end(),
              [](const BotRecord& a, const BotRecord& b) { return a.UserId < b.UserId; });
    return result;
}

} // namespace VT::BotMatchTest
