#pragma once

// A match whose avatars carry the real damage agent, with the scores manager on every peer, and on each
// client a reward system, a current profile and the events of the game-over sequence recorded.

#include "backend/push/ServerTimeInformer.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/test/DamageTestSupport.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/test/FakeServerClock.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {

inline constexpr const char* ScoresTemplate = "Test/Match/Scores";

// Keeps the class names of the profile operations executed.
class RecordingQueue : public Requests::IProfileOperationQueue {
public:
    std::vector<std::string> Executed;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        Executed.push_back(operation->ClassName());
    }
};

struct ScoresMatch : DamageMatch {
    // The reward system's server clock, at noon on 1 June 2024.
    Requests::Testing::FakeServerClock clock;
    RecordingQueue queue;
    // Per client (u1, u2, ... in order): "window <killer user>", "team window <killer user>", "spectator
    // <killer user>", "champion <user>", "observer champion <user>", "menu".
    std::vector<std::vector<std::string>> shown;
    // Per client: the last ranking list, as user ids (empty slots "-").
    std::vector<std::vector<std::string>> rankings;
    // Per client: how many ranking lists arrived.
    std::vector<int> rankingCount;

    ScoresMatch();
    ~ScoresMatch() override;
    // Begin, with the scores manager on every peer, two teams in the team mode, and ratings of 1000.
    // Begin, with that many bots too; on a host, whose own profile is given the tutorial stage when told.
    void Start(std::int32_t type, int count, int botCount = 0, bool host = false, std::int32_t hostTutorialStage = 5);
    // The bots' avatars on the server, in the order they were made.
    std::vector<Player*> Bots();
    ScoresManager* ServerScores();
    ScoresManager* ClientScores(int index);
    std::string UserOf(Engine::Testing::Peer& peer, std::uint32_t netId);
};

} // namespace VT::MatchTest
