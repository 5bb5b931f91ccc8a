// The avatar's server reactions to death, spirit form and resurrection, and a late joiner's view of an
// avatar already out.
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Gameplay::Model::DeathData;

// Each test begins with two joined clients whose avatars are on the server: u1's is the one acted
// upon and u2's serves as its killer. Both pointers belong to the server's world; a client's copy
// has to be looked up by net id.
struct PlayerLifecycleTest : MatchFixture {
    Player* avatar = nullptr;
    Player* killer = nullptr;

    void SetUp() override {
        StartMatch({.RealAvatars = true});
        Join(*harness, "u1");
        Join(*harness, "u2");
        // The avatars appear some time after the clients join. The assertions below end the set-up
        // if either is still missing, and the test body is then not run.
        harness->Step(90);
        avatar = OnServer([&] { return dynamic_cast<Player*>(session->SessionPlayers().GetPlayer("u1")); });
        killer = OnServer([&] { return dynamic_cast<Player*>(session->SessionPlayers().GetPlayer("u2")); });
        ASSERT_NE(avatar, nullptr);
        ASSERT_NE(killer, nullptr);
    }
    TestDamageAgent* AgentOf(Player* player) { return static_cast<TestDamageAgent*>(player->DamageAgent.Get()); }
    DeathData Death() const {
        return {avatar->AsNetId(), killer->AsNetId(), DamageReason::Weapon, "Fireball", "100001"};
    }
    // Peers() has an entry ahead of the clients, hence the added one: Client(1) is Peers()[2], the
    // client that joined as u2.
    Engine::Testing::Peer& Client(int index) { return *harness->Peers()[static_cast<std::size_t>(index) + 1]; }
};

TEST_F(PlayerLifecycleTest, OnlyTheLastLifesDeathAlsoTellsClientsTheLivesAreWasted) {
    std::vector<std::string> onClient;
    Engine::Testing::Peer& watcher = Client(1);
    Player* copy = watcher.FindNetObject<Player>(avatar->AsNetId());
    watcher.Run([&] {
        // The listener notes the collider's state at the moment the event is raised, so the
        // recorded text also tells what the client's copy looked like by then.
        copy->OnLifesWasted.Subscribe([&](const DeathData& data) {
            onClient.push_back(std::string(copy->Collider->Enabled ? "collider on" : "collider off") + " wasted " +
                               data.AbilityName);
        });
    });
    std::vector<std::string> died;
    OnServer([&] {
        Player::OnPlayerDied().Subscribe([&](Player* victim, Player* by, DamageReason reason) {
            died.push_back(victim->UserId() + " by " + (by ? by->UserId() : "none") + " " +
                           std::to_string(static_cast<int>(reason)));
        });
        // The avatar decides by the lives its agent reports, and raising OnDied on the test agent
        // is the test's own doing, so the count is set by hand first: 1 means a life is left, 0
        // that this was the last.
        AgentOf(avatar)->Lifes = 1;
        AgentOf(avatar)->OnDied.Invoke(Death());
    });
    harness->Step(3);
    EXPECT_TRUE(onClient.empty()) << "a life was left";
    EXPECT_FALSE(watcher.Run([&] { return copy->Collider->Enabled; })) << "RpcDie arrived";
    OnServer([&] {
        AgentOf(avatar)->Lifes = 0;
        AgentOf(avatar)->OnDied.Invoke(Death());
    });
    harness->Step(3);
    EXPECT_EQ(onClient, std::vector<std::string>{"collider off wasted Fireball"}) << "RpcDie comes first";
    // The server reports both deaths, whether or not a life was left. The last figure is the
    // reason as a number, and Weapon is 1.
    EXPECT_EQ(died, (std::vector<std::string>{"u1 by u2 1", "u1 by u2 1"}));
    EXPECT_FALSE(OnServer([&] { return avatar->Collider->Enabled; }));
}

TEST_F(PlayerLifecycleTest, ASpiritKeepsOnlyTheEternalRunesAndResurrectionLeavesTheAstralToRunOut) {
    auto* modifiers = static_cast<TestModifiers*>(avatar->ModifiersBehaviour.Get());
    auto* hand = static_cast<TestHand*>(avatar->AbilitiesBehaviour.Get());
    auto* mana = static_cast<TestMana*>(avatar->ManaBehaviour.Get());
    const std::string own = std::to_string(avatar->AsNetId());
    OnServer([&] {
        // Of these five, 300050, 300051 and 300052 stay, while 300014 and 500123 are removed. The
        // spirit's own two are then added with the avatar as their source, and the running cast is
        // broken last; the comparison fixes that order.
        modifiers->Active = {"300050", "300014", "300051", "500123", "300052"};
        AgentOf(avatar)->OnBecameSpirit.Invoke({avatar->AsNetId(), killer->AsNetId(), DamageReason::Weapon, "x"});
    });
    const std::vector<std::string> spirit = {"remove 300014", "remove 500123", "add 300043 0 " + own + " LastChance",
                                             "add 300049 0 " + own + " LastChance", "break cast"};
    EXPECT_EQ(modifiers->Calls, spirit);
    EXPECT_FALSE(hand->CanAttack);

    OnServer([&] {
        // Clearing the record leaves only what the resurrection does. It removes 300043 but not
        // 300049, which ends by its own duration, and it sets the mana to 3, so the 9 held before
        // goes down.
        modifiers->Calls.clear();
        mana->Mana = 9;
        AgentOf(avatar)->OnResurrect.Invoke({killer->AsNetId()});
    });
    EXPECT_EQ(modifiers->Calls, std::vector<std::string>{"remove 300043"});
    EXPECT_EQ(mana->Mana, 3) << "the resurrect mana, even below what the spirit had";
    EXPECT_TRUE(hand->CanAttack);
}

TEST_F(PlayerLifecycleTest, AClientJoiningAfterADeathShowsThatAvatarDeadAndHidden) {
    // Only the state is changed and OnDied is not raised, so the client that joins later has no
    // death event to go by and must tell from the state it receives.
    OnServer([&] { AgentOf(avatar)->Alive = false; });
    harness->Step(5);
    Engine::Testing::Peer& late = Join(*harness, "u3");
    harness->Step(90);
    Player* copy = late.FindNetObject<Player>(avatar->AsNetId());
    ASSERT_NE(copy, nullptr);
    const std::vector<std::string> seen = late.Run([] { return Seen(); });
    EXPECT_NE(std::find(seen.begin(), seen.end(), "death shown " + std::to_string(avatar->AsNetId())), seen.end());
    EXPECT_FALSE(late.Run([&] { return copy->PlayerModelMover->gameObject().activeSelf(); }));
    // The living avatar is the counter-check: its model stays shown and no death is reported for
    // it, so the hiding depends on the avatar's state and not on joining late.
    Player* alive = late.FindNetObject<Player>(killer->AsNetId());
    EXPECT_TRUE(late.Run([&] { return alive->PlayerModelMover->gameObject().activeSelf(); }));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "death shown " + std::to_string(killer->AsNetId())), 0);
    EXPECT_EQ(late.Run([&] { return static_cast<TestDamageAgent*>(copy->DamageAgent.Get())->Initialized; }), 1);

    // Turned off again, the copy hides its model but raises no second death.
    late.Run([&] { copy->TurnOffOnReconnect(); });
    const std::vector<std::string> again = late.Run([] { return Seen(); });
    EXPECT_EQ(std::count(again.begin(), again.end(), "death shown " + std::to_string(avatar->AsNetId())), 1);
}

TEST_F(PlayerLifecycleTest, TheModePlacesEachAvatarOnceItsTeamListsItAndHasWonNeedsALivingTeam) {
    auto* mode = OnServer([&] { return dynamic_cast<TestGameMode*>(session->GetGameMode()); });
    EXPECT_EQ(mode->Placed, (std::vector<std::string>{"u1", "u2"}));
    // Built by hand without a client, this avatar is initialised but listed by no team. That
    // separates the two conditions for being placed: after 60 steps the mode still has only u1 and
    // u2.
    Player* unlisted = OnServer([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(PlayerTemplate);
        auto* made = object->GetComponent<Player>();
        made->UserId("loner");
        made->IsInitialized(true);
        server->Server()->Spawn(*object);
        return made;
    });
    harness->Step(60);
    EXPECT_EQ(mode->Placed.size(), 2U) << "no team lists it: it waits";
    EXPECT_FALSE(OnServer([&] { return unlisted->IsAppearanceKnown(); })) << "set up, not yet placed";
    // Being listed was all that was missing, so two steps are enough for the mode to place it and
    // for its appearance to become known.
    OnServer([&] { Team::Teams().front()->AddPlayer(unlisted->AsNetId()); });
    harness->Step(2);
    EXPECT_EQ(mode->Placed.back(), "loner");
    EXPECT_TRUE(OnServer([&] { return unlisted->IsAppearanceKnown(); }));

    EXPECT_FALSE(OnServer([&] { return killer->HasWon(); })) << "two alive";
    // The added avatar now counts as a living team member too, so both are put out. The killer is
    // then the one left alive and has won, while the first avatar's team has nobody living.
    OnServer([&] {
        AgentOf(avatar)->Alive = false;
        AgentOf(unlisted)->Alive = false;
    });
    EXPECT_TRUE(OnServer([&] { return killer->HasWon(); }));
    EXPECT_FALSE(OnServer([&] { return avatar->HasWon(); })) << "its team is out";
}

} // namespace
} // namespace VT::MatchTest
