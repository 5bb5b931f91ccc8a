// The bushes' reactions on a client of a dedicated server: an attacker's entry fires the count events of its
// entry number and then the reaction, an area trigger's call fires the reaction alone, and colliders that are
// no attackers change nothing; the server's bushes have no reactions and the spells' seekers ride the
// client's templates only.
#include "match/presentation/spell-views/InteractiveProps.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::Gameplay::View {
namespace {

using SceneMatchTest::ScenePeer;

// Starts a server and one client and keeps a pointer to each, because the tests compare what the
// two worlds contain. World code has to go through the Run of the peer it concerns.
struct PropsMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    PropsMatch() : SceneMatch(0.05) {}

    void SetUp() override {
        // The port must match the one given to the client below.
        server = &Server({"local", "-g", "FFA", "-m", "mystic_forrest_ready", "-p", "9497"});
        client = &Client("u1", 9497);
        ASSERT_TRUE(server->Started && client->Started);
        // Having started is not enough: the tests need the client's own player to exist. The wait
        // is limited to 1200 steps, a minute at 0.05 s each.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
    }
};

// Calls the trigger handlers directly instead of moving bodies through physics, so the order and
// number of events depend on the bush alone.
TEST_F(PropsMatch, AnAttackersEntryFiresItsCountEventsThenTheReactionAndAnAreaCallOnlyTheReaction) {
    server->World->Run([] { EXPECT_TRUE(Engine::Object::FindObjectsOfType<PropsAttacked>(true).empty()); });
    client->World->Run([] {
        const std::vector<PropsAttacked*> bushes = Engine::Object::FindObjectsOfType<PropsAttacked>(true);
        // An assertion that stops here, since front() on an empty vector is undefined.
        ASSERT_FALSE(bushes.empty()) << "the arena's bushes react on a client";
        PropsAttacked& bush = *bushes.front();
        auto* leaves = bush.GetComponentInChildren<Engine::ParticleSystem>(true);
        ASSERT_NE(leaves, nullptr);
        std::vector<std::string> fired;
        // Replaces the scene's setup with a known one. Two entries share ID 0, with ID 1 between
        // them, to show that every match fires, in list order, and not just the first.
        bush._countEvents.resize(3);
        bush._countEvents[0].ID = 0;
        bush._countEvents[0].Event.Subscribe([&fired] { fired.push_back("first"); });
        bush._countEvents[1].ID = 1;
        bush._countEvents[1].Event.Subscribe([&fired] { fired.push_back("second"); });
        bush._countEvents[2].ID = 0;
        bush._countEvents[2].Event.Subscribe([&fired] { fired.push_back("first again"); });
        bush.OnAttacked.Subscribe([&fired] { fired.push_back("attacked"); });

        Engine::GameObject& stranger = Engine::GameObject::Create("Stranger");
        auto* strangerCollider = stranger.AddComponent<Engine::SphereCollider>();
        bush.OnTriggerEnter(*strangerCollider);
        EXPECT_TRUE(fired.empty()) << "not an attacker";
        EXPECT_EQ(bush.AttackedCounter(), 0);

        Engine::GameObject& bolt = Engine::GameObject::Create("Bolt");
        auto* boltCollider = bolt.AddComponent<Engine::SphereCollider>();
        // This component is what makes the collider an attacker; the stranger above differs only
        // in lacking it.
        bolt.AddComponent<InteractProps>();
        bush.OnTriggerEnter(*boltCollider);
        // Entry numbers start at 0, so the first attacker sets off both entries with ID 0, and the
        // general reaction comes last.
        EXPECT_EQ(fired, (std::vector<std::string>{"first", "first again", "attacked"}));
        EXPECT_TRUE(leaves->isPlaying());
        fired.clear();
        bush.TriggerAttack();
        EXPECT_EQ(fired, (std::vector<std::string>{"attacked"}));
        // The counter still stands at 1 from the bolt, which is why the bolt's next entry fires
        // "second". Had the area call counted, no entry would match and only "attacked" would be
        // recorded.
        EXPECT_EQ(bush.AttackedCounter(), 1) << "an area call does not count";
        fired.clear();
        bush.OnTriggerEnter(*boltCollider);
        EXPECT_EQ(fired, (std::vector<std::string>{"second", "attacked"}));
    });
}

// Instantiates the same templates in both worlds and checks them within the same Run, so the
// component must be there as soon as the object is created, without a step in between.
TEST_F(PropsMatch, TheLingeringSpellsSeekersAndTheProjectilesMarkRideOnlyTheClientsTemplates) {
    for (const char* path :
         {"Spells/Gravity/GravityWell", "Spells/Projectiles/SunRay", "Spells/Projectiles/Fireball"}) {
        // Names the template in a failure message, since all three share the same checks.
        SCOPED_TRACE(path);
        client->World->Run([path] {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            EXPECT_NE(object->GetComponent<InteractProps>(), nullptr);
        });
        server->World->Run([path] {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            EXPECT_EQ(object->GetComponent<InteractProps>(), nullptr);
        });
    }
}

} // namespace
} // namespace VT::Gameplay::View
