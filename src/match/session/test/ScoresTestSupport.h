#pragma once

// A match whose avatars carry the real damage agent, with the scores manager on every peer, and on each
// client a reward system, a current profile and the events of the game-over sequence recorded.

#include "backend/push/ServerTimeInformer.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/test/DamageTestSupport.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {

inline constexpr const char* ScoresTemplate = "Test/Match/Scores";

// The server clock of the reward system, initialised at noon on 1 June 2024.
class FixedServerClock : public IServerTimeInformer {
public:
    DateTime Now() const override { return DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc); }
    DateTime Tomorrow() const override { return Now().Date().Add(TimeSpan::FromDays(1)); }
    DateTime UtcNow() const override { return Now(); }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return _updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }

private:
    Engine::Event<void()> _updated;
};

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
    FixedServerClock clock;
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
