#pragma once

// A match of bots only: a dedicated server with no clients fills every place with bots (the session's
// FillBots), on the built-in arena with its closing zone and its spawn points, and runs on the manual clock
// from Created to Ended. Each bot avatar carries the real hand, mana, melee and the whole bot mind on its
// decision graphs; the built-in spells are those RegisterBuiltInSpellTemplates knows (a card without a
// template is logged and skipped by the hand). The result sums up what the bots did.

#include "testing/match/ArenaMatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AIGraphLibrary;
}

namespace VT::BotMatchTest {

struct BotRecord {
    std::string UserId;
    // 1 for the last standing; the first to fall takes the last place.
    std::int32_t Place = 0;
    int Kills = 0;
    int Deaths = 0;
    // Damage taken, by source: the dealer's user id, or "zone" for the closing zone.
    std::map<std::string, int> DamageTaken;
    int DamageDealt = 0;
    int Casts = 0;
    int MeleeHits = 0;
    // Metres walked, sampled every MovementSamplePeriod frames.
    float Moved = 0;

    friend bool operator==(const BotRecord&, const BotRecord&) = default;
};

struct BotMatchResult {
    bool Ended = false;
    int Frames = 0;
    int WeaponDeaths = 0;
    int ZoneDeaths = 0;
    // The zone's safe radius at the end.
    float SafeRadius = 0;
    std::vector<BotRecord> Bots;

    friend bool operator==(const BotMatchResult&, const BotMatchResult&) = default;
    // One line per bot, for failure messages.
    std::string Describe() const;
};

class BotMatch : public ArenaTest::ArenaMatch {
public:
    static constexpr int MovementSamplePeriod = 30;

    struct Settings {
        // The built-in arena has ten spawn points; more bots than that start at the spawner.
        int Places = 10;
        int Seed = 1;
        // Seconds before each ring stage falls; 0 keeps the build's free-for-all stages.
        float RingStageSeconds = 0;
    };

    ~BotMatch() override;
    // Not a test of its own: a fixture for tests and benchmarks.
    void TestBody() override {}

    // The dedicated server with its bots, up to the fight in progress with the zone spawned; false when the
    // fight did not begin.
    bool Begin(const Settings& settings);
    // Steps until the session has ended or `maxFrames` frames have passed; true when it ended.
    bool RunToEnd(int maxFrames);
    // Steps at most `frames` frames (stops at the end).
    void Run(int frames);
    bool HasEnded();
    BotMatchResult Result();

private:
    // The spawner and the arena's spawn points.
    void AddSpawns();
    void Observe();
    void SampleMovement();

    struct Tracked;
    std::shared_ptr<std::map<std::uint32_t, BotRecord>> _records;
    std::map<std::uint32_t, Engine::Vector3> _lastPositions;
    std::shared_ptr<const Engine::AIGraphLibrary> _graphs;
    int _frames = 0;
    int _decks = 0;
    int _weaponDeaths = 0;
    int _zoneDeaths = 0;
    int _fallen = 0;
};

} // namespace VT::BotMatchTest
