#pragma once

// A match of bots only on the battle scene of the running program: the dedicated server ("voidtide local",
// free-for-all on the built-in arena) with no clients, whose session takes a bot for every place and starts
// the fight, on the manual clock at the server's frame rate from Created to Ended. Everything is the scene's:
// the avatars, their decks, the bot mind, the spawn points and the closing zone; on top, the fight has the
// data's room or the places asked for (the data's free-for-all room is smaller than the arena's ten spawn
// points) and, when asked, a zone whose stages fall quickly. The result sums up what the bots did.

#include "engine/math/Vector3.h"
#include "testing/match/scene/SceneMatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

class BotMatch : public SceneMatchTest::SceneMatch {
public:
    static constexpr int MovementSamplePeriod = 30;

    struct Settings {
        // 0: the room of the scene data's free-for-all, as the running program has it. More opens that many places
        // in every mode (the built-in arena has ten spawn points; more bots than that start at the spawner), past
        // what the game data's tables cover.
        int Places = 0;
        int Seed = 1;
        // Seconds before each ring stage falls; 0 keeps the build's free-for-all stages.
        float RingStageSeconds = 0;
    };

    // The dedicated server with its bots, up to the fight in progress; false when the fight did not begin.
    bool Begin(const Settings& settings);
    // The places of the match begun.
    int Places() const { return _places; }
    // Steps until the session has ended or `maxFrames` frames have passed; true when it ended.
    bool RunToEnd(int maxFrames);
    // Steps at most `frames` frames (stops at the end).
    void Run(int frames);
    bool HasEnded();
    BotMatchResult Result();
    // The server's world and its thread CPU time in frames (SceneMatch's), null before Begin.
    SceneMatchTest::ScenePeer* ServerPeer() { return _server; }

private:
    void ObserveBots();
    void SampleMovement();

    SceneMatchTest::ScenePeer* _server = nullptr;
    std::shared_ptr<std::map<std::uint32_t, BotRecord>> _records;
    int _places = 0;
    std::map<std::uint32_t, Engine::Vector3> _lastPositions;
    int _frames = 0;
    int _weaponDeaths = 0;
    int _zoneDeaths = 0;
    int _fallen = 0;
};

} // namespace VT::BotMatchTest
