/*
 * Checks how buff data is turned into buffs, first by calling the factory directly and then
 * through a running match. The factory picks a row by the data's type and, when it cannot build,
 * returns a null buff with an error text instead of throwing. The match test shows what follows
 * from that: the error is logged and the modifier goes on with its remaining buffs.
 */
#include "testing/match/CombatFixture.h"

#include "engine/log/Log.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/Modifier.h"
#include "match/combat/TickableBuff.h"
#include "match/combat/VisibilityBuffs.h"

#include <gtest/gtest.h>

namespace VT::CombatTest {
namespace {

using Engine::Testing::Peer;

// Puts the data inside a tickable buff with a tick of 1. Calling it twice nests one tickable in
// another.
std::shared_ptr<DC::BuffData> Wrapped(std::shared_ptr<DC::BuffData> inner) {
    auto data = std::make_shared<DC::TickableBuffData>();
    data->Tick = 1;
    data->BuffData = std::move(inner);
    return data;
}

TEST(BuffFabricTest, EveryRowOfThisLibraryBuildsItsBuffAndAnythingElseFailsWithTheMessage) {
    // Fills the factory's rows, so it has to come before the lookups below.
    Exp::RegisterCoreBuffs();
    const auto build = [](std::shared_ptr<DC::BuffData> data) {
        return Exp::BuffFabric::CreateNewObject({nullptr, data, nullptr});
    };
    for (const std::type_index row :
         {std::type_index(typeid(DC::InvisibleBuffData)), std::type_index(typeid(DC::BushesBuffData)),
          std::type_index(typeid(DC::LayerChangerBuffData))}) {
        EXPECT_TRUE(Exp::BuffFabric::HasRow(row)) << row.name();
    }
    const std::string missing = "Did you implement a new buff and forgot to add code to instantiate it? Buff is ";
    struct Case {
        std::shared_ptr<DC::BuffData> Data;
        std::string Error;
    };
    // Three ways to fail. Barrier data has no row; null data leaves the type name empty, so the
    // text ends in "Buff is ."; and a tickable inside a tickable fails under the tickable's name,
    // although the innermost invisible data has a row of its own.
    for (const Case& c : {Case{std::make_shared<DC::BarrierBuffData>(), missing + "VT.DataContainers.BarrierBuffData."},
                          Case{nullptr, missing + "."},
                          Case{Wrapped(Wrapped(std::make_shared<DC::InvisibleBuffData>())),
                               missing + "VT.DataContainers.TickableBuffData."}}) {
        const Exp::BuffBuildResult result = build(c.Data);
        EXPECT_EQ(result.Buff, nullptr);
        EXPECT_EQ(result.Error, c.Error);
    }
}

struct BuffFabricFixture : CombatFixture {};

TEST_F(BuffFabricFixture, ABuffWithoutARowIsLoggedAndSkippedWhileTheRestOfTheAvatarWorks) {
    // The barrier stands before the stun on purpose of order: the stun is reached only if the
    // failed entry is skipped and the list is carried on.
    records = {ModifierRecord("broken", DC::StackMode::RESTART, {5},
                              {std::make_shared<DC::BarrierBuffData>(), Stun("after barrier")}),
               ModifierRecord("later", DC::StackMode::RESTART, {5}, {Probe("later")})};
    // Opened before the match starts, because the error is expected before any modifier is
    // applied.
    Engine::LogCapture capture;
    StartCombat();
    Peer& a = Client("u1");
    EXPECT_TRUE(capture.Contains("Modifier broken: Did you implement a new buff and forgot to add code to "
                                 "instantiate it? Buff is VT.DataContainers.BarrierBuffData."));
    const std::uint32_t id = ServerPlayer("u1")->AsNetId();
    OnServer([&] {
        ModifiersOn(*server, id)->AddModifierOnServer("broken", 0, 0, "card");
        ModifiersOn(*server, id)->AddModifierOnServer("later", 0, 0, "card");
    });
    harness->Step(2);
    // The exact list shows both that the barrier left no entry and that the stun after it and the
    // second modifier ran.
    EXPECT_EQ(LogOn(a), (std::vector<std::string>{"+after barrier t0", "+later t0"}));
    EXPECT_TRUE(OnServer([&] { return ModifiersOn(*server, id)->IsCastControlLost(); }))
        << "the cast-control listeners were still added";
}

} // namespace
} // namespace VT::CombatTest
