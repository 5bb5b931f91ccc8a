/*
 * Raises the super ability activator on the server's avatar of "u1" and checks what the event
 * listeners on the peers log. SetUp has to install the templates, cards and avatar parts before
 * the players join, because each avatar builds its pool from them on starting. The tests then step
 * the harness, at 60 steps to a second of match time, through shuffling, renewal, reconnection,
 * casting and expiry.
 */
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "match/arena/SuperabilityActivator.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/spells/AbilityModel.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Testing::Peer;

// Adds nothing of its own; it gives the test templates the AbilityModel component that BuildPool
// looks for.
class OfferSpell : public Gameplay::Abilities::AbilityModel {
    VT_NETWORK_CLASS(OfferSpell);
};
VT_NETWORK_DESCRIBE(OfferSpell, Gameplay::Abilities::AbilityModel) {}

// What one peer's HUD heard of the user's offer: "show <seconds>", "next <ids>", "hide", "got <card>".
struct OfferLog {
    // Lines pile up in the order heard, while offered is overwritten by each show and so holds the
    // latest ids.
    std::vector<std::string> lines;
    std::vector<std::uint32_t> offered;
};

std::shared_ptr<DataContainers::WeaponCardServerData> Card(const std::string& id, const std::string& path) {
    auto card = std::make_shared<DataContainers::WeaponCardServerData>();
    card->Id = id;
    DataContainers::Testing::SetMember(*card, "_abilityBehaviourPrefabPath", path);
    return card;
}

// A dedicated server with "u1" and "u2"; every avatar carries the relay and an offer whose pool lists the
// cards "c1", "c2" and "c3", of which "c3"'s template is missing.
struct ObjectiveCrystalsTest : ArenaMatch {
    Peer* client = nullptr;

    ~ObjectiveCrystalsTest() override {
        // The peers go first, so no avatar is still alive when the shared hand factory is cleared
        // for the next test.
        harness.reset();
        MatchTest::AvatarHand() = nullptr;
    }

    void SetUp() override {
        // Runs for each peer, so it is set before StartMatch. "Test/Crystals/Missing" is left out
        // on purpose, to drive the skip in BuildPool.
        peerSetUp = [](Peer& peer) {
            for (const char* path : {"Test/Crystals/One", "Test/Crystals/Two"}) {
                Engine::RegisterNetworkTemplate(path,
                                                [](Engine::GameObject& root) { root.AddComponent<OfferSpell>(); });
                // The dedicated server has no client and needs just the template itself.
                if (Engine::NetworkClient* net = peer.Client()) {
                    net->RegisterTemplate(path);
                }
            }
        };
        // Its own offer of the test's cards, in place of the scene's.
        for (const char* part : {"SuperabilityActivator", "ObjectiveCrystals"}) {
            MatchTest::AvatarWithout().insert(part);
        }
        StartMatch(false, 2);
        for (auto card :
             {Card("c1", "Test/Crystals/One"), Card("c2", "Test/Crystals/Two"), Card("c3", "Test/Crystals/Missing")}) {
            RegistryData::Holder().Objects->push_back(card);
        }
        // A real hand, so that the casting test can go through SuperAbilityAttack.
        MatchTest::AvatarHand() = [](Engine::GameObject& root) -> AAbilitiesBehaviour* {
            return root.AddComponent<Gameplay::Model::AbilitiesBehaviour>();
        };
        // The earlier factory is copied and called first, so the avatar keeps the parts it already
        // had.
        auto parts = MatchTest::ExtraAvatarParts();
        MatchTest::ExtraAvatarParts() = [parts](Engine::GameObject& root) {
            parts(root);
            root.AddComponent<SuperabilityActivator>();
            root.AddComponent<ObjectiveCrystals>()->_abilities = {"c1", "c2", "c3"};
        };
        client = &Join("u1");
        Join("u2");
        UntilInProgress();
        harness->Step(5);
    }
    // Listens to the offer of "u1" as the given peer sees it. The returned reference stays valid
    // because logs shares ownership of the object, even when the vector grows.
    OfferLog& Listen(Peer& peer) {
        auto log = std::make_shared<OfferLog>();
        logs.push_back(log);
        ObjectiveCrystals* offer = PartOn<ObjectiveCrystals>(peer, "u1");
        peer.Run([&] {
            // This subscription also releases the wait in CatchUp, as a HUD would. Adding 0.5
            // before the cut rounds to the nearest second: 29.9 is logged as "show 30".
            offer->OnExtraAbilityShow.Subscribe(
                [log](float left) { log->lines.push_back("show " + std::to_string(static_cast<int>(left + 0.5F))); });
            offer->OnExtraAbilityNext.Subscribe(
                [log](std::vector<std::uint32_t> ids, std::uint32_t) { log->offered = ids; });
            offer->OnExtraAbilityHide.Subscribe([log] { log->lines.push_back("hide"); });
            offer->OnGotExtraAbility.Subscribe(
                [log](std::uint32_t, std::string card) { log->lines.push_back("got " + card); });
        });
        return *log;
    }
    void Activate(const std::string& id) {
        auto* activator = PartOn<SuperabilityActivator>(*server, "u1");
        server->Run([&] { activator->Activate.Invoke(id); });
    }
    std::vector<std::uint32_t> Pool(Peer& peer) {
        ObjectiveCrystals* offer = PartOn<ObjectiveCrystals>(peer, "u1");
        return peer.Run([&] { return offer->Abilities.Items(); });
    }
    // Searches the peer's own objects, so it also proves that the spell reached that peer; the
    // result is empty when it did not.
    std::string CardOf(Peer& peer, std::uint32_t id) {
        return peer.Run([&] {
            for (auto* spell : Engine::Object::FindObjectsOfType<Gameplay::Abilities::AbilityModel>()) {
                if (spell->netId() == id) {
                    return spell->DataId.Get();
                }
            }
            return std::string{};
        });
    }
    std::vector<std::shared_ptr<OfferLog>> logs;
};

TEST_F(ObjectiveCrystalsTest, TheOfferShowsTheShuffledPoolOrTheNamedSpellAndARenewalEndsThirtySecondsAfterIt) {
    const std::vector<std::uint32_t> pool = Pool(*server);
    ASSERT_EQ(pool.size(), 2U) << "the card without a template is skipped, the rest still pooled";
    EXPECT_EQ(Pool(*client), pool);
    // BuildPool follows the order of _abilities, so pool[0] is "c1" and pool[1] is "c2".
    EXPECT_EQ(CardOf(*client, pool[0]), "c1");
    OfferLog& atServer = Listen(*server);
    OfferLog& atClient = Listen(*client);
    // Lets the owner's CatchUp pass while no offer is open; otherwise it could ask for the new one
    // and log a second show.
    harness->Step(2);

    Activate("");
    harness->Step(5);
    // The shuffled order is random, so both sides are sorted and compared as sets.
    auto sorted = atClient.offered;
    std::sort(sorted.begin(), sorted.end());
    auto expected = pool;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "the whole pool, shuffled";
    ObjectiveCrystals* offer = PartOn<ObjectiveCrystals>(*server, "u1");
    EXPECT_TRUE(server->Run([&] { return offer->Active(); }));
    EXPECT_EQ(server->Run([&] { return offer->CurrentAbility()->netId(); }), atClient.offered.front())
        << "the first of the shuffled ids is the one offered";
    const std::string chosen = CardOf(*client, atClient.offered.front());
    EXPECT_EQ(atClient.lines, (std::vector<std::string>{"show 30", "got " + chosen}))
        << "a dedicated server tells the clients who got what";

    harness->Step(600);
    Activate("c2");
    harness->Step(5);
    EXPECT_EQ(atClient.offered, std::vector<std::uint32_t>{pool[1]}) << "the named spell only";
    // The server's line comes from the direct call in OnActivateAbility, not from the RPC.
    EXPECT_EQ(atServer.lines.back(), "got c2");
    // This stops about 35 s after the first activation and 25 s after the renewal, so a surviving
    // first timer would already have sent its hide. The 6 s that follow bring the renewal to about
    // 31 s, past its end.
    harness->Step(60 * 25);
    EXPECT_EQ(std::count(atClient.lines.begin(), atClient.lines.end(), "hide"), 0)
        << "the first offer's wait was stopped by the renewal";
    harness->Step(60 * 6);
    EXPECT_EQ(std::count(atClient.lines.begin(), atClient.lines.end(), "hide"), 1);
    EXPECT_FALSE(server->Run([&] { return offer->Active(); }));
}

TEST_F(ObjectiveCrystalsTest, AReconnectingOwnerSeesTheOpenOfferWithTheSecondsLeft) {
    Activate("c1");
    harness->Step(60 * 12);
    Peer& again = MatchTest::Join(*harness, "u1", "u1 again");
    ASSERT_TRUE(harness->StepUntil([&] { return PartOn<ObjectiveCrystals>(again, "u1") != nullptr; }, 300));
    // Listening is what triggers the request, so the seconds logged are those left at this moment.
    OfferLog& atAgain = Listen(again);
    ASSERT_TRUE(harness->StepUntil([&] { return !atAgain.lines.empty(); }, 120));
    // A single line: the catch-up repeats the show but not the "got".
    ASSERT_EQ(atAgain.lines.size(), 1U);
    // Skips the five characters of "show ". After 12 s at most 18 are left, and the lower bound of
    // 16 grants two more seconds for joining.
    const int left = std::stoi(atAgain.lines[0].substr(5));
    EXPECT_GE(left, 16);
    EXPECT_LE(left, 18) << "30 less the time since it opened";
    // CmdShowAbilities sends the current spell alone, whatever the first show listed.
    EXPECT_EQ(atAgain.offered.size(), 1U);
}

TEST_F(ObjectiveCrystalsTest, CastingTheOfferedSpellFromTheOwnersClientEndsTheOfferAtOnce) {
    auto* hand = PartOn<Gameplay::Model::AbilitiesBehaviour>(*client, "u1");
    OfferLog& atClient = Listen(*client);
    harness->Step(2);
    EXPECT_FALSE(client->Run([&] { return hand->SuperAbilityAttack({0, 0, 5}, false); })) << "no offer open";

    Activate("c2");
    harness->Step(5);
    EXPECT_TRUE(client->Run([&] { return hand->SuperAbilityAttack({0, 0, 5}, false); }));
    // The limit is 2 s, far short of the 30 s expiry, so this hide can only come from the cast.
    ASSERT_TRUE(
        harness->StepUntil([&] { return std::count(atClient.lines.begin(), atClient.lines.end(), "hide") == 1; }, 120));
    ObjectiveCrystals* offer = PartOn<ObjectiveCrystals>(*server, "u1");
    EXPECT_FALSE(server->Run([&] { return offer->Active(); }));
    // The cast leaves the timer running; once it elapses, AbilityEnd runs again and the count
    // reaches two.
    harness->Step(60 * 31);
    EXPECT_EQ(std::count(atClient.lines.begin(), atClient.lines.end(), "hide"), 2) << "the expiry ends it once more";
}

} // namespace
} // namespace VT::ArenaTest
