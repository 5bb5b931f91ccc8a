#pragma once

#include "app/Application.h"

namespace VT {

// What the client build sets up before its first scene, in one place the client's executable and the
// end-to-end tests share: the registry factories of every library, the profile layer's hooks and the
// templates of the objects the start-up instantiates. `addTransport` gives the application object its match
// transport (the match layer supplies it). Call once per process, before the first scene.
void InstallClientStartup(Application::TransportComponents addTransport);

// The first scene: the stage machine (from its template), the consent gate's invoker, the storage check and
// the bootloader, which asks for Ready.
void CreateClientFirstScene();

} // namespace VT
