// The game modes on the match server: the cost of a whole server tick of a running six-avatar match per mode
// (free-for-all, team battle), of each mode's win check, and of the team assignment of six known players.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/testing/WorldHarness.h"
#include "match/session/AttackStateModel.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/AvatarsController.h"
#include "match/session/GameModeFFA.h"
#include "match/session/GameModeTeam.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

// Builds a match server in process, drives it until a match of bots is running, and then times one
// operation on it. RunningMatch does the untimed preparation in its constructor: it registers the
// templates, spawns the session, fills it with bots and steps the harness until play has begun.
// The benchmarks differ in what they repeat: BM_ServerTick steps the whole harness, while the
// other two call the current game mode directly, inside the server's Run, with no step between
// iterations.
constexpr const char* SessionPath = "Bench/Modes/Session";
constexpr const char* AvatarPath = "Bench/Modes/Avatar";
constexpr const char* TeamPath = "Bench/Modes/Team";

class BenchHand final : public VT::AAbilitiesBehaviour {
    VT_NETWORK_CLASS(BenchHand);

public:
    void SetCanAttack(bool) override {}
};
VT_NETWORK_DESCRIBE(BenchHand, VT::AAbilitiesBehaviour) {}

class BenchMana final : public VT::AManaBehaviour {
    VT_NETWORK_CLASS(BenchMana);

public:
    void SetCurrentMana(std::int32_t) override {}
};
VT_NETWORK_DESCRIBE(BenchMana, VT::AManaBehaviour) {}

// Player and DamageAgent point at each other, so both must exist before either is wired. The other
// pointers are filled from components of the same root.
void BuildAvatar(Engine::GameObject& root) {
    auto* player = root.AddComponent<VT::Player>();
    auto* agent = root.AddComponent<VT::Gameplay::Model::DamageAgent>();
    agent->OwnPlayer = player;
    player->DamageAgent = agent;
    player->AiController = root.AddComponent<VT::PlayerAIController>();
    player->AbilitiesBehaviour = root.AddComponent<BenchHand>();
    player->ManaBehaviour = root.AddComponent<BenchMana>();
    player->Collider = root.AddComponent<VT::AvatarCollider>();
    root.AddComponent<VT::AuthorityOverUserId>();
    root.AddComponent<VT::Gameplay::Model::AttackStateModel>();
    root.AddComponent<VT::Gameplay::Model::PlayerAttackBehaviour>();
    player->PlayerPhysicsBehaviour = root.AddComponent<VT::PlayerPhysicsBehaviour>();
}

// A dedicated server running a match of six bots in the mode, in progress.
struct RunningMatch {
    // Owns the simulated world. The two raw pointers below lead into it and must not be used after
    // it is gone.
    std::unique_ptr<WorldHarness> harness;
    Peer* server = nullptr;
    VT::GameSession* session = nullptr;

    explicit RunningMatch(std::int32_t type) {
        WorldHarness::Options options;
        options.Physics = false;
        // Matches the 30 ticks a second that matches_per_core divides by; change both together.
        options.FrameTime = 1.0 / 30.0;
        options.SetUp = [](Peer&) {
            Engine::RegisterNetworkTemplate(SessionPath, [](Engine::GameObject& root) {
                auto* session = root.AddComponent<VT::GameSession>();
                VT::GameMode* ffa = root.AddComponent<VT::GameModeFFA>();
                VT::GameMode* team = root.AddComponent<VT::GameModeTeam>();
                // These numbers are what the benchmarks pass as their mode argument: 0 selects
                // free-for-all and 1 the team battle.
                ffa->_type = 0;
                team->_type = 1;
                for (VT::GameMode* mode : {ffa, team}) {
                    mode->_fullCreatedDuration = 30;
                    mode->_fullPreStartDuration = 1;
                    // So long that the match does not run out of time while the benchmark
                    // iterates.
                    mode->_fullGameDuration = 1.0e9F;
                    session->_gameModeList.push_back(mode);
                }
                auto* avatars = root.AddComponent<VT::AvatarsController>();
                // Both names must equal the ones registered below, since the controller is given
                // templates by path only.
                avatars->AvatarTemplate = AvatarPath;
                avatars->TeamTemplate = TeamPath;
            });
            Engine::RegisterNetworkTemplate(AvatarPath, BuildAvatar);
            Engine::RegisterNetworkTemplate(TeamPath, [](Engine::GameObject& root) { root.AddComponent<VT::Team>(); });
            Engine::GameObject::Create("HUD").AddComponent<VT::GameSessionUI>();
        };
        harness = std::make_unique<WorldHarness>(options);
        server = &harness->StartServer();
        session = server->Run([&] {
            // Set before the session is instantiated, so that the chosen type is already in place
            // when the session's own code first runs.
            VT::GameSession::GameModeTypeStatic(type);
            Engine::GameObject* object = Engine::Object::Instantiate(SessionPath);
            server->Server()->Spawn(*object);
            return object->GetComponent<VT::GameSession>();
        });
        harness->Step(2);
        server->Run([&] { session->FillBots(); });
        // Gives up after 2000 steps, about 67 simulated seconds at 1/30 s each. BM_ServerTick
        // reads the state again and reports it as in_progress.
        harness->StepUntil(
            [&] { return server->Run([&] { return session->State.Get(); }) == VT::GameSessionState::InProgress; },
            2000);
        harness->Step(120); // past the spawn freeze
    }
};

void BM_ServerTick(benchmark::State& state) {
    RunningMatch match(static_cast<std::int32_t>(state.range(0)));
    // Sampled once before the timed loop, so the counter describes the match at the start of the
    // measurement.
    const bool running =
        match.server->Run([&] { return match.session->State.Get(); }) == VT::GameSessionState::InProgress;
    for (auto _ : state) {
        match.harness->Step(1);
    }
    state.counters["avatars"] =
        static_cast<double>(match.server->Run([&] { return match.session->SessionPlayers().AllPlayers().size(); }));
    state.counters["in_progress"] = running ? 1 : 0;
    // At 30 ticks a second, how many such matches one core could run.
    state.counters["matches_per_core"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerTick)->Arg(0)->Arg(1)->ArgName("mode")->Unit(benchmark::kMicrosecond);

void BM_CheckWin(benchmark::State& state) {
    RunningMatch match(static_cast<std::int32_t>(state.range(0)));
    // The loop sits inside Run so that entering the server's context is paid once, outside the
    // timing.
    match.server->Run([&] {
        VT::GameMode* mode = match.session->GetGameMode();
        for (auto _ : state) {
            benchmark::DoNotOptimize(mode->CheckWin());
        }
    });
}
BENCHMARK(BM_CheckWin)->Arg(0)->Arg(1)->ArgName("mode");

void BM_AssignTeams(benchmark::State& state) {
    RunningMatch match(1);
    match.server->Run([&] {
        VT::GameMode* mode = match.session->GetGameMode();
        VT::KnownPlayers players;
        // Players u0 to u2 share one squad id, so the assignment has a group of three to deal
        // with.
        for (int i = 0; i < 6; ++i) {
            auto player = std::make_shared<VT::KnownPlayer>();
            player->UserId = "u" + std::to_string(i);
            player->SquadId = i < 3 ? "squad" : "";
            players.push_back(player);
        }
        for (auto _ : state) {
            // The same player objects go in every time, so anything a call writes to them is still
            // there for the next iteration.
            mode->AssignTeams(players);
            benchmark::DoNotOptimize(players.data());
        }
    });
}
BENCHMARK(BM_AssignTeams);

} // namespace
