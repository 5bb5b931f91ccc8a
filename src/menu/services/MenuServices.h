#pragma once

namespace Engine {
class GameObject;
}

namespace VT {

// Makes service registries woken from now on create the menu's services in their slots (matchmaking, squads,
// friends and the activity feed, with their pushes; the receipt service; the inbox, chat, clans, global gifts,
// news and the leaderboards), and hands the reward services and the profile upgrade the gift operations, and
// the trophy road the inbox. The client calls it once, before its first scene.
void InstallMenuServices();

// The client's controllers on the application object: the search state machine, the squad controller, the
// friends controller and the clan.
void AddApplicationControllers(Engine::GameObject& root);

} // namespace VT
