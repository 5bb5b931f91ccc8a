#pragma once

namespace VT {

// Makes service registries woken from now on create the menu's services in their slots (the matchmaking
// service with its search pushes). The client calls it once, before its first scene.
void InstallMenuServices();

} // namespace VT
