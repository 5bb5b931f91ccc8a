#include "tutorial/battle/Lava.h"
#include "tutorial/battle/BattleOperations.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "match/arena/ArenaZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Tutorial {
namespace {

// The tutorial battle marks the zone its arena template builds; the lava stays as it is until a step pins it,
// and from then on it is switched back on by the end of every frame in which it was found off.
TEST(LavaTest, TheMarkedZoneIsSwitchedBackOnOnlyOnceAStepKeepsItInSight) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject* zone = runtime.Run([] {
        ResetUtility::Reset();
        Engine::ObjectTemplates::Register(ArenaZone::Template, [](Engine::GameObject&) {});
        BuildTutorialBattle("{}");
        return Engine::Object::Instantiate(ArenaZone::Template);
    });
    ASSERT_NE(zone, nullptr);
    runtime.Run([zone] {
        EXPECT_NE(zone->GetComponent<Lava>(), nullptr);
        EXPECT_EQ(Lava::Instance(), zone);
        zone->SetActive(false);
    });
    runtime.RunFrames(2, 0.1);
    EXPECT_FALSE(runtime.Run([zone] { return zone->activeSelf(); })) << "not pinned yet";

    runtime.Run([] { FindBattleOperation("HelperHelper.KeepLavaActive", ArgumentType::None)->Call({}, {}); });
    runtime.RunFrames(1, 0.1);
    EXPECT_TRUE(runtime.Run([zone] { return zone->activeSelf(); }));
    for (int frame = 0; frame < 3; ++frame) {
        runtime.Run([zone] { zone->SetActive(false); });
        runtime.RunFrames(1, 0.1);
        EXPECT_TRUE(runtime.Run([zone] { return zone->activeSelf(); })) << "frame " << frame;
    }

    // Gone with its object, and with a soft reset.
    runtime.Run([zone] {
        Engine::Object::DestroyImmediate(zone);
        EXPECT_EQ(Lava::Instance(), nullptr);
        Engine::GameObject* again = Engine::Object::Instantiate(ArenaZone::Template);
        EXPECT_EQ(Lava::Instance(), again);
        ResetUtility::Reset();
        EXPECT_EQ(Lava::Instance(), nullptr);
    });
    runtime.RunFrames(1, 0.1);
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::Tutorial
