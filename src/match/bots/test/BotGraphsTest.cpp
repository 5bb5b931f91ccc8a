// Every decision graph of the build loads against the node types the bots register, and the graphs the
// bots and creatures name are among them.
#include "match/bots/decisions/BotGraphs.h"
#include "engine/ai/AIGraph.h"
#include "engine/resources/Resources.h"
#include "match/bots/behaviours/AINameMap.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

TEST(BotGraphsTest, EveryGraphOfTheBuildLoadsAgainstTheRegisteredTypes) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    const BotGraphs::Loaded loaded = BotGraphs::Load();
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
    EXPECT_FALSE(loaded.Files.empty());
    for (const std::string& failed : loaded.Failed) {
        ADD_FAILURE() << failed << " does not load (see the log)";
    }
    for (const auto& [name, id] :
         {std::pair{"NewBotMovement", AINameMap::NewBotMovement},
          std::pair{"NewMovementTutorial", AINameMap::NewMovementTutorial}, std::pair{"Hedgehog", AINameMap::Hedgehog},
          std::pair{"Indrick", AINameMap::Indrick}, std::pair{"Empty", AINameMap::Empty}}) {
        const auto graph = loaded.Graphs->Find(id);
        ASSERT_TRUE(graph) << name;
        EXPECT_EQ(graph->Name(), name);
    }
}

} // namespace
} // namespace VT
