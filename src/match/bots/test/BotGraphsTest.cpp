// Every decision graph of the build loads against the node types the bots register, and the graphs the
// bots and creatures name are among them.
#include "match/bots/decisions/BotGraphs.h"
#include "engine/ai/AIGraph.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/WorldReferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
namespace {

TEST(BotGraphsTest, EveryGraphOfTheBuildLoadsAgainstTheRegisteredTypes) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    const BotGraphs::Loaded loaded = BotGraphs::Load();
    // Resources and root are released before any check, so a failed ASSERT cannot leave them
    // behind for the next test. It also means the loaded graphs must work without the resources
    // they came from.
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
    EXPECT_FALSE(loaded.Files.empty());
    // Reports each failed file on its own and carries on, so one run names all of them.
    for (const std::string& failed : loaded.Failed) {
        ADD_FAILURE() << failed << " does not load (see the log)";
    }
    // Looks each graph up by its id and compares its name, so an id that leads to a different
    // graph is caught as well as a missing one.
    for (const auto& [name, id] :
         {std::pair{"NewBotMovement", AINameMap::NewBotMovement},
          std::pair{"NewMovementTutorial", AINameMap::NewMovementTutorial}, std::pair{"Hedgehog", AINameMap::Hedgehog},
          std::pair{"Indrick", AINameMap::Indrick}, std::pair{"Empty", AINameMap::Empty}}) {
        const auto graph = loaded.Graphs->Find(id);
        ASSERT_TRUE(graph) << name;
        EXPECT_EQ(graph->Name(), name);
    }
}

// The tutorial bot's graph follows the script's switches: the centre or off the rune while one is on (20000),
// neither while both are off.
TEST(BotGraphsTest, TheTutorialMovementFollowsTheScriptsSwitches) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    const BotGraphs::Loaded loaded = BotGraphs::Load();
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
    const auto graph = loaded.Graphs->Find(AINameMap::NewMovementTutorial);
    ASSERT_TRUE(graph);
    // Creating the bot's context object needs a running engine, which this small runtime supplies
    // without a match.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([&graph] {
        auto* context = Engine::GameObject::Create("Bot").AddComponent<BotContext>();
        // Each case sets both switches: 20000 for the centre must choose ToTheCenter, 20000 for
        // the ring OffTheRune, and with both at 0 any other option will do, since the null name
        // leaves it open.
        const struct {
            std::int32_t center;
            std::int32_t ring;
            const char* option;
        } cases[] = {{20000, 0, "ToTheCenter"}, {0, 20000, "OffTheRune"}, {0, 0, nullptr}};
        for (const auto& c : cases) {
            // These references lead to static switches shared by the whole process. Setting both
            // in every round keeps one case out of the next, and the last case leaves them at 0.
            WorldReferences::SpecialBotToCenter() = c.center;
            WorldReferences::BotsToRing() = c.ring;
            // A new instance for each case, so no state from the previous evaluation can affect
            // the choice.
            const int chosen = graph->Instantiate()->Evaluate(*context);
            // Must hold before the cast below, which would turn a negative result into a huge
            // index.
            ASSERT_GE(chosen, 0);
            const std::string& name = graph->OptionName(static_cast<std::size_t>(chosen));
            if (c.option) {
                EXPECT_EQ(name, c.option) << c.center << ", " << c.ring;
            } else {
                EXPECT_TRUE(name != "ToTheCenter" && name != "OffTheRune") << name;
            }
        }
    });
}

} // namespace
} // namespace VT
