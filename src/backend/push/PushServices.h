#pragma once

namespace VT {

class WebSocketHandler;

// Makes service registries woken from now on create this library's Push::PingService (listening on
// `handler`) and Push::TimeService (sending through the registry's request
// manager) in their slots. Call once at start-up, before the registry wakes; the factories stay installed
// across soft resets.
void InstallPushServiceFactories(WebSocketHandler& handler);

} // namespace VT
