#pragma once

namespace VT {

// Makes service registries woken from now on create this library's Push::PingService (listening on the push
// handler of that moment, WebSocketHandler::Instance) and Push::TimeService (sending through the registry's
// request manager) in their slots. Call once at start-up, before the registry wakes; the factories stay
// installed across soft resets, which destroy the handler and the registry and make both anew.
void InstallPushServiceFactories();

} // namespace VT
