#pragma once

namespace Engine {
class GameObject;
}

namespace VT::Transport {

// Adds the match transport to the application object's root: the connection manager, the discovery and
// the round-trip probe; the region latency probe gets its echo clients from the transport. The application's
// template takes it (Application::RegisterObjectTemplate).
void AddTransportComponents(Engine::GameObject& root);

} // namespace VT::Transport
