#pragma once

// The bots' and creatures' decision graphs of the build's resources, read against the node types the bots
// register.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AIGraphLibrary;
}

namespace VT::BotGraphs {

inline constexpr std::string_view Folder = "AI/Graphs";

struct Loaded {
    std::shared_ptr<Engine::AIGraphLibrary> Graphs;
    // Every graph file of the folder, and those that did not load (each logged with its reason).
    std::vector<std::string> Files;
    std::vector<std::string> Failed;
};

// Every graph file under the folder of the current resources root.
Loaded Load(std::string_view folder = Folder);

} // namespace VT::BotGraphs
