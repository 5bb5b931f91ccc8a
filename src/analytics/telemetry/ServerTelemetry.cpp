/*
 * Sets up a dedicated server's analytics along with its battle scene. BuildBattleScene builds the
 * scene first and, where a server is active, makes sure of the hub and then puts the telemetry
 * components on a fresh object. The hub's object is registered to outlive the scene, so a later
 * match finds it through Analytics::Instance and goes on with its sink, while the telemetry object
 * is created anew by each call.
 */
#include "analytics/telemetry/ServerTelemetry.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "analytics/hub/KStatsClient.h"
#include "analytics/telemetry/AnalyticsPlayerReportSender.h"
#include "analytics/telemetry/GameplayActionLogger.h"
#include "analytics/telemetry/GameplayStats.h"
#include "analytics/telemetry/MatchInfoLogger.h"
#include "analytics/telemetry/PlayersInfoLogger.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "match/scene/MatchScene.h"

#include <memory>
#include <string>

namespace VT::MatchTelemetry {

namespace {

// The collector's chunk size and its upload interval (s) until the report sender shortens it.
constexpr std::int32_t EventsPerChunk = 20;
constexpr float SendInterval = 30.0F;

} // namespace

void EnsureServerHub() {
    using AnalyticsClasses::Analytics;
    Analytics* hub = Analytics::Instance();
    if (!hub) {
        Engine::GameObject& object = Engine::GameObject::Create("Analytics");
        // The object is inactive while the fields are set, so the hub wakes at SetActive(true)
        // below with its role and session flags in place.
        object.SetActive(false);
        hub = object.AddComponent<Analytics>();
        hub->ServerRole = true;
        // The server keeps no player's counters between its runs.
        hub->RestoreLastSession = false;
        hub->SaveImmediately = false;
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
        object.SetActive(true);
    }
    // Tested apart from the hub's existence: a hub that came without a collector sink still gets
    // one, and a repeated call adds no second.
    if (!hub->CollectorSink()) {
        auto sink = std::make_shared<AnalyticsClasses::KStats>("prod", std::string(ServerStore), EventsPerChunk,
                                                               SendInterval);
        sink->Logging(true);
        // The server uploads from its frames, which must not allocate.
        sink->Client().PrepareUploads();
        hub->AddService(Analytics::Service::KSTATS, sink);
    }
}

void AddTelemetry(Engine::GameObject& root) {
    using namespace Gameplay::Model;
    auto* chat = root.AddComponent<ChatInfoLogger>();
    auto* connections = root.AddComponent<ConnectionInfoLogger>();
    auto* modifiers = root.AddComponent<ModifierInfoLogger>();
    auto* objectives = root.AddComponent<ObjectivesInfoLogger>();
    auto* players = root.AddComponent<PlayersInfoLogger>();
    auto* logger = root.AddComponent<MatchInfoLogger>();
    // Other code reaches the companions through these fields, for example the players' rows from
    // MatchInfoLogger's instance.
    logger->_chatInfoLogger = chat;
    logger->_connectionInfoLogger = connections;
    logger->_modifierInfoLogger = modifiers;
    logger->_objectivesInfoLogger = objectives;
    logger->_playersInfoLogger = players;
    root.AddComponent<GameplayActionLogger>();
    root.AddComponent<GameplayStats>();
    root.AddComponent<GameplayStatsObserver>();
    root.AddComponent<AnalyticsPlayerReportSender>();
    root.AddComponent<Collector>();
}

void BuildBattleScene(std::string_view scenePath) {
    MatchScene::BuildBattleScene(scenePath);
    // A peer that is no active server stops here, with the scene but without hub or loggers.
    if (!NetworkPeers::IsServerActive()) {
        return;
    }
    EnsureServerHub();
    AddTelemetry(Engine::GameObject::Create("Telemetry"));
}

} // namespace VT::MatchTelemetry
