/*
 * Publishes one scene object as the bots' access point to the match and, on the server, connects
 * bot data to avatar creation and scoring. Awake claims the per-world instance and OnDestroy gives
 * it up. Start launches a coroutine that takes over the ring and rune links, ends there when no
 * server is active, and otherwise waits for the AvatarsController before handing one BotUtility to
 * it and to the rating callback.
 */
#include "match/bots/behaviours/WorldReferences.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/bots/behaviours/BotUtility.h"
#include "match/session/AvatarsController.h"
#include "match/session/ScoresManager.h"
#include "match/spells/LinkContainer.h"

#include <memory>

namespace VT {

Engine::PerWorld<Engine::Ref<WorldReferences>> WorldReferences::_instance{
    Engine::Ref<WorldReferences>(ResetUtility::Register<WorldReferences, WorldReferences*>(
        "Instance", [] { return static_cast<WorldReferences*>(nullptr); }))};
Engine::PerWorld<std::int32_t> WorldReferences::_botsToRing;
Engine::PerWorld<std::int32_t> WorldReferences::_specialBotToPosition;
Engine::PerWorld<std::int32_t> WorldReferences::_specialBotToCenter;

VT_DESCRIBE(WorldReferences) {
    t.Property<&WorldReferences::GetForReset, &WorldReferences::SetForReset>("Instance").Private();
}

void WorldReferences::Awake() {
    *_instance = this;
}

void WorldReferences::OnDestroy() {
    // Another object may have claimed the slot in its own Awake by now; clearing it without this
    // test would drop that newer instance.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void WorldReferences::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> WorldReferences::StartUp() {
    if (Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance()) {
        RingHexSystemModel = dynamic_cast<VT::RingHexSystemModel*>(links->RingHexSystemModel.Get());
        _runeSystem = links->RuneSystem;
    }
    if (!NetworkPeers::IsServerActive()) {
        co_return;
    }
    // The controller may appear later than this object, and it is dereferenced right after the
    // wait.
    Engine::WaitUntil controllerExists([] { return AvatarsController::Instance() != nullptr; });
    co_await controllerExists;
    auto utility = std::make_shared<BotUtility>();
    AvatarsController::Instance()->BotDataHandler = utility;
    // The scores ask the same handler for a human's bot-rating change.
    ScoresServices::Current().GetRatingScoreDelta =
        [weak = std::weak_ptr<BotUtility>(utility)](Player& avatar, std::int32_t botsCount) -> std::int32_t {
        // The callback holds a weak pointer, so it does not keep the utility alive. Once the
        // utility is gone, the rating change is 0.
        auto live = weak.lock();
        return live ? live->GetRatingScoreDelta(avatar, botsCount) : 0;
    };
}

const Gameplay::Model::DamageAgent::AgentList& WorldReferences::DamageAgents() const {
    return Gameplay::Model::DamageAgent::DamageAgents();
}

bool WorldReferences::IsOnLava(const Engine::Vector3& position) {
    // The checker is mandatory in an arena; the missing-checker answer of LavaChecker itself (in the zone)
    // keeps bots off a scene that has none.
    return LavaChecker::InLava(position);
}

} // namespace VT
