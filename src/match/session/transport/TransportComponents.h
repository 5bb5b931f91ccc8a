#pragma once

namespace Engine {
class GameObject;
}

namespace VT::Transport {

// Adds the match transport to the application object's root: the connection manager, the discovery and
// the round-trip probe. The application's template takes it (Application::RegisterObjectTemplate).
void AddTransportComponents(Engine::GameObject& root);

} // namespace VT::Transport
