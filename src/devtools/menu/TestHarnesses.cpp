#include "devtools/menu/TestHarnesses.h"

#include "backend/client/ServiceManager.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/services/InboxService.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <memory>

namespace VT::DevTools {

namespace {

Transport::InboxService* LiveInbox() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
}

} // namespace

void RescaleMessageSimulator::Push() {
    StartCoroutine(Run());
}

Engine::Task<> RescaleMessageSimulator::Run() {
    const std::int64_t current = PlayerClientDataAdapter::Instance().RealRating().Value();
    auto request = std::make_shared<Requests::PlayerChangeRatingRequest>();
    request->Delta = static_cast<std::int32_t>(RescaledRating - current);
    request->ForceChangeTrophyRoadRating = true;
    auto done = request->Execute();
    Engine::WaitUntil finished([done] { return done->IsComplete(); });
    co_await finished;
    if (Transport::InboxService* inbox = Inbox ? Inbox : LiveInbox()) {
        inbox->SimulateRescaleMessage(Models::RescaleMessageModel(OldRating, RescaledRating, EventId, Rank));
    }
}

} // namespace VT::DevTools
