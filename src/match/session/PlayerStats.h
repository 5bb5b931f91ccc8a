#pragma once

#include "core/util/WeightedCentile.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/GameplayFinishReport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Gameplay::Model {

// On every avatar; on the device whose avatar it is, measures the match once a second (frame rate, the
// connection's and the echo's round trips, packet loss) into the match's finish report and saves it every
// five seconds under "MatchData/", keyed by the match that matchmaking found. Idle on every other avatar.
class PlayerStats : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view MATCH_ID_KEY = "PLAYER_FOUND_MATCH_ID";
    static constexpr std::string_view NoMatchId = "error";
    static constexpr float SamplePeriod = 1.0F;
    static constexpr float SavePeriod = 5.0F;

    // Once the match reaches its pre-start or its fight.
    Engine::Event<void()> OnMatchStart;
    // The avatar's killer (net id) and the killing ability, recorded with its final death: a client that
    // comes back after it follows that killer.
    std::uint32_t KillerID = 0;
    std::string KillerAbilityName;
    // The rune ids this avatar captured in the match, in capture order; the game-over screens and the quests
    // read them.
    std::vector<std::string> CollectedRunes;
    // Room made at the start for the captures, more than a match usually sees (a capture past them grows), here
    // and in the copies that follow the list.
    static constexpr std::size_t KeptRunes = 16;

    void CollectRune(const std::string& runeId);

    // The saved report of the found match, else a new one.
    static GameplayFinishReport GetStats();
    // Saves the report under its match, unless the match is unknown; a failure is logged and the report kept.
    void SaveStats();
    bool IsInitialized() const { return _initialized; }
    const std::optional<GameplayFinishReport>& Report() const { return _report; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> Initialize();
    Engine::Task<> CountFPS();
    static bool GameIsDuring();
    void Sample();

    // Ids with their room made at the start, handed to the first captures so a capture in the fight copies none.
    std::vector<std::string> _spareRuneIds;
    std::optional<GameplayFinishReport> _report;
    WeightedCentileInt _fps;
    int _ping = 0;
    int _packetLoss = 0;
    float _timer = 0;
    float _saveTimer = 0;
    bool _initialized = false;
};

} // namespace VT::Gameplay::Model
