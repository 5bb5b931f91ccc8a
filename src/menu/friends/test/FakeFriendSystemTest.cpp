/*
 * Checks how the fake friend system remembers requests sent to bots and how its one instance comes
 * and goes. A single scene is carried through three stages: the instance made with the friend unit
 * takes a request, a second component fails to displace it, and once it is destroyed a new
 * component takes its place with an empty memory. The stages depend on their order, since the
 * later ones need the instance the earlier ones left.
 */
#include "menu/friends/FakeFriendSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "menu/friends/FriendsUnit.h"
#include "menu/friends/test/FriendsTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::MainMenu::Friend::Testing {
namespace {

struct FakeFriendSystemTest : FriendsFixture {};

// A request to a bot is remembered by nickname and match, compared exactly, for as long as the menu's one
// instance lives.
TEST_F(FakeFriendSystemTest, ABotIsAskedOncePerNicknameAndMatchUntilItsSystemGoes) {
    Load();
    FakeFriendSystem* bots = FakeFriendSystem::Instance();
    ASSERT_NE(bots, nullptr) << "the friend unit makes it";
    // The container must hand out the very object behind Instance(), otherwise callers using one
    // way would not see requests made through the other.
    EXPECT_EQ(unit->GetComponent<Engine::UnitContext>()->Container()->Resolve<IFakeFriendSystem>(),
              static_cast<IFakeFriendSystem*>(bots));
    EXPECT_FALSE(bots->IsInvited("Bot", "m1"));
    EXPECT_TRUE(bots->SendInvite("Bot", "m1"));
    EXPECT_FALSE(bots->SendInvite("Bot", "m1")) << "a second request to the same bot of the same match";
    const struct {
        const char* Nickname;
        const char* MatchId;
        bool Invited;
    } cases[] = {{"Bot", "m1", true}, {"Bot", "m2", false}, {"bot", "m1", false}, {"Other", "m1", false}};
    // Only the exact pair counts: "bot" differs by case alone and "m2" by match alone, and both
    // must come back as not invited.
    for (const auto& one : cases) {
        EXPECT_EQ(bots->IsInvited(one.Nickname, one.MatchId), one.Invited) << one.Nickname << " " << one.MatchId;
    }

    Engine::GameObject::Create("Second").AddComponent<FakeFriendSystem>();
    Frames(1);
    EXPECT_EQ(FakeFriendSystem::Instance(), bots) << "a second one does not replace the first";

    Engine::Object::Destroy(bots);
    Frames(1);
    EXPECT_EQ(FakeFriendSystem::Instance(), nullptr);
    auto* fresh = Engine::GameObject::Create("Fresh").AddComponent<FakeFriendSystem>();
    Frames(1);
    ASSERT_EQ(FakeFriendSystem::Instance(), fresh);
    EXPECT_FALSE(fresh->IsInvited("Bot", "m1")) << "nothing is kept beyond its life";
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
