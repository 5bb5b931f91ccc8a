#pragma once

// A server bot's mind under its avatar, as every match builds it: the decision graphs, the context and
// perception, movement and rotation, target selection, attacking, spell choice, aggression, rating, mana,
// melee and chat, with the build's tuning records.

#include <memory>

namespace Engine {
class AIGraphLibrary;
class GameObject;
} // namespace Engine

namespace VT::BotMind {

// The parts of every avatar that bots read or use: the server's target selector, melee and the aim
// prediction's target.
void AddAvatarParts(Engine::GameObject& avatar);
// The mind as a child "AI" of the avatar, made its controller's decision maker; null graphs leave the mind
// without decisions (logged by the AI component).
Engine::GameObject& Assemble(Engine::GameObject& avatar, const std::shared_ptr<const Engine::AIGraphLibrary>& graphs);
// The build's decision graphs, loaded once per world from the resources root.
const std::shared_ptr<const Engine::AIGraphLibrary>& BuiltInGraphs();
// The attacking, aggression, movement, target-selection and chat tuning of the build, on the mind's behaviours.
void ApplyTuning(Engine::GameObject& mind);

} // namespace VT::BotMind
