#pragma once

// The match server's telemetry in its battle scene: the info loggers with their companions, the gameplay action
// logger, the per-match statistics with their observer and the report sender, on one object of the scene, and
// the server's analytics hub (kept across matches) whose only sink is the collector.

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT::MatchTelemetry {

// The store the server's collector sink names in its endpoint.
inline constexpr std::string_view ServerStore = "server";

// The battle content of the dedicated server: the battle scene, and on the server role its telemetry.
void BuildBattleScene(std::string_view scenePath);
// The telemetry components on the object, the companions set.
void AddTelemetry(Engine::GameObject& root);
// This world's hub on the server role, once: ready without a profile as soon as its collector sink logs.
void EnsureServerHub();

} // namespace VT::MatchTelemetry
