/*
 * Drives two flows without a person at the menu. The rescale simulation is a coroutine that sends
 * a rating change request, waits for its completion and only then raises the message. The team
 * battle test is polled from LateUpdate, which starts one endless loop the first time it sees the
 * switch on; the loop alternates readiness calls and timed waits.
 */
#include "devtools/menu/TestHarnesses.h"

#include "app/Matchmaking.h"
#include "backend/client/ServiceManager.h"
#include "devtools/match/Cheats.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/results/views/GameOverResultWindow.h"
#include "menu/league/play/StartMatchModel.h"
#include "menu/services/InboxService.h"
#include "menu/services/SquadService.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <memory>

namespace VT::DevTools {

namespace {

// Null until the service manager is ready, and also when the registered service is not a
// Transport::InboxService, since the cast is dynamic.
Transport::InboxService* LiveInbox() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
}

} // namespace

Engine::Task<> SimulateRescale(std::int32_t oldRating, std::int32_t rescaledRating, std::int32_t eventId,
                               std::int32_t rank, Transport::InboxService* inbox,
                               IPlayerClientDataAdapter* adapter) {
    const std::int64_t current = (adapter ? *adapter : PlayerClientDataAdapter::Instance()).RealRating().Value();
    auto request = std::make_shared<Requests::PlayerChangeRatingRequest>();
    // The request carries a difference, not a target: from a current rating of 1200 to a rescaled
    // 1000 the delta is -200. The subtraction is done in 64 bits and narrowed afterwards.
    request->Delta = static_cast<std::int32_t>(rescaledRating - current);
    request->ForceChangeTrophyRoadRating = true;
    auto done = request->Execute();
    // The lambda holds its own copy of the handle, so the result outlives this statement for as
    // long as the wait polls it.
    Engine::WaitUntil finished([done] { return done->IsComplete(); });
    co_await finished;
    // The live inbox is looked up after the wait, so the one in place at that time is used; with
    // none, the rating has still changed but no message appears.
    if (Transport::InboxService* shown = inbox ? inbox : LiveInbox()) {
        shown->SimulateRescaleMessage(Models::RescaleMessageModel(oldRating, rescaledRating, eventId, rank));
    }
}

void RescaleMessageSimulator::Push() {
    StartCoroutine(SimulateRescale(OldRating, RescaledRating, EventId, Rank, Inbox));
}

void TeamBattlesTest::LateUpdate() {
    if (!Cheats::Test3v3Battles()) {
        return;
    }
    if (!_matchmaking.Get()) {
        _matchmaking = Engine::Object::FindObjectOfType<Matchmaking>();
    }
    // Runs each frame while the switch is on, so an opened result window does not stay in the way
    // of the next round.
    if (auto* results = Engine::Object::FindObjectOfType<GameOverResultWindow>(); results && results->IsOpened()) {
        results->Close();
    }
    // Set before the loop starts and not reset here, so later frames do not start a second loop
    // beside the first.
    if (!_test3v3BattlesSceneSwitched) {
        _test3v3BattlesSceneSwitched = true;
        StartCoroutine(Loop());
    }
}

void TeamBattlesTest::Readiness(bool ready, std::int32_t balanceVersion) {
    // A set callback replaces the service call entirely, which lets the loop run without a ready
    // service manager.
    if (SendReadiness) {
        SendReadiness(ready, balanceVersion);
        return;
    }
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return;
    }
    if (auto* squads = dynamic_cast<Transport::ISquadService*>(ServiceManager::GetService<VT::SquadService>().Get())) {
        squads->ChangeReadiness(ready, balanceVersion, nullptr);
    }
}

Engine::Task<> TeamBattlesTest::Loop() {
    while (true) {
        // Read anew each round; both readiness calls of a round use the same version, 0 if no
        // matchmaking was found.
        const Matchmaking* matchmaking = _matchmaking.Get();
        const std::int32_t version = matchmaking ? matchmaking->BalanceVersion : 0;
        Readiness(false, version);
        co_await Engine::WaitForSeconds(UnreadySeconds);
        if (MainMenu::StartMatchModel* start = MainMenu::StartMatchModel::Instance()) {
            start->TryOpenLobby();
        }
        co_await Engine::WaitForSeconds(LobbySeconds);
        Readiness(true, version);
        // The waits of one round add up to 4 + 2 + 32 = 38 seconds.
        co_await Engine::WaitForSeconds(BattleSeconds);
    }
}

} // namespace VT::DevTools
