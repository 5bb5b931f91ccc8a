/*
 * Breaks a training dummy with melee and spell hits and checks which events it raises, and in what
 * order. The fixture spawns the dummy on a local host and has its events write labels into one
 * shared log. A test calls Show, sends damage through Hit and compares the whole log, so an extra,
 * missing or misplaced event fails it. Visibility, parking place and the static list of dummies
 * are checked around the break.
 */
#include "match/arena/Maneken.h"
#include "testing/match/ArenaMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Gameplay::Model::DamageAgent;

constexpr const char* DummyTemplate = "Test/Arena/Maneken";

TEST(ManekenCode, TheSpellCodeIsTheNamesLastTwoCharactersWithLLReadAs02) {
    // "Card_LL" ends in LL and gives 02, "Card_07" gives its own 07, and the one-character name is
    // too short to cut and comes back whole.
    for (auto [name, code] :
         std::vector<std::pair<std::string, std::string>>{{"Card_LL", "02"}, {"Card_07", "07"}, {"7", "7"}}) {
        EXPECT_EQ(Maneken::SpellCode(name), code) << name;
    }
}

// A local host and a client with a dummy of 80 hit points placed at (5, 0, 0).
struct ManekenTest : ArenaMatch {
    // Shared with the event handlers, whose copies of the pointer keep the log alive as long as
    // they are subscribed.
    std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
    Maneken* dummy = nullptr;
    DamageAgent* agent = nullptr;

    void SetUp() override {
        peerSetUp = [](Engine::Testing::Peer& peer) {
            Engine::RegisterNetworkTemplate(DummyTemplate, [](Engine::GameObject& root) {
                auto* agent = root.AddComponent<DamageAgent>();
                // The hit sizes below rely on this value: two hits of 30 leave 20 and a third
                // breaks the dummy, while a single hit of 90 breaks it at once.
                agent->FullHealth = 80;
                auto* dummy = root.AddComponent<Maneken>();
                Engine::GameObject& model = Engine::GameObject::Create("Model");
                model.transform().SetParent(&root.transform());
                dummy->_model = &model;
            });
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(DummyTemplate);
            }
        };
        StartMatch(true, 2);
        Join("u1");
        UntilInProgress();
        dummy = server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(DummyTemplate, {5, 0, 0}, Quaternion::identity);
            server->Server()->Spawn(*object);
            auto* made = object->GetComponent<Maneken>();
            // These five events share one type, so pointers to them fit in one list. The two
            // events with an argument are subscribed separately below.
            for (auto [event, name] :
                 {std::pair{&made->OnBreak, "break"}, std::pair{&made->OnBreakBySpell, "spell"},
                  std::pair{&made->OnBreakByMelee, "melee"}, std::pair{&made->OnFirstMeleeHit, "first melee"},
                  std::pair{&made->OnBreakOnlyMelee, "only melee"}}) {
                // The label is copied into the handler, which runs long after this loop has ended.
                event->Subscribe([log = heard, label = std::string(name)] { log->push_back(label); });
            }
            made->BreakSpellCode.Subscribe([log = heard](std::string code) { log->push_back("code " + code); });
            made->OnBreakAction.Subscribe([log = heard](Vector3) { log->push_back("action"); });
            return made;
        });
        agent = server->Run([&] { return dummy->GetComponent<DamageAgent>(); });
        harness->Step(2);
    }
    // The reason is Weapon for melee and spells alike; the ability name is what tells the dummy
    // which kind of hit it took. The step afterwards lets the hit take effect before the log is
    // read.
    void Hit(const std::string& ability, std::int32_t damage) {
        server->Run([&] {
            agent->ReceiveDamage(0, damage, DamageReason::Weapon, ability, "card", {5, 0, -3}, {}, {}, false);
        });
        harness->Step(1);
    }
};

// Parked, the dummy stands at 5 - 100 = -95 on x, and Show brings it back to 5. The second hit
// adds nothing to the log, since the first melee hit is reported once.
TEST_F(ManekenTest, ItWaitsParkedAndReportsHowItWasBrokenInOrder) {
    EXPECT_FLOAT_EQ(server->Run([&] { return dummy->transform().position().x; }), -95.0F) << "parked 100 m off";
    server->Run([&] { dummy->Show(); });
    EXPECT_FLOAT_EQ(server->Run([&] { return dummy->transform().position().x; }), 5.0F);
    EXPECT_EQ(server->Run([] { return Maneken::manekenTransforms().size(); }), 1U);
    Hit("Melee", 30);
    Hit("Melee", 30);
    EXPECT_EQ(*heard, std::vector<std::string>{"first melee"});
    Hit("Melee", 30);
    EXPECT_EQ(*heard, (std::vector<std::string>{"first melee", "melee", "only melee", "break", "action"}));
    EXPECT_TRUE(server->Run([&] { return dummy->IsBroken() && !agent->IsAlive(); }));
    EXPECT_TRUE(server->Run([] { return Maneken::manekenTransforms().empty(); }));
    EXPECT_FALSE(server->Run([&] { return dummy->_model->activeSelf(); })) << "broken within its first second";
    // About 2.2 s, long enough for the fade to finish.
    harness->Step(130);
    EXPECT_FALSE(server->Run([&] { return dummy->gameObject().activeSelf(); })) << "switched off after its fade";
}

TEST_F(ManekenTest, OneSpellHitTakesAwayTheOnlyMeleeBreak) {
    server->Run([&] { dummy->Show(); });
    // 70 frames are about 1.17 s, just past the second after which the model appears.
    harness->Step(70);
    EXPECT_TRUE(server->Run([&] { return dummy->_model->activeSelf(); })) << "shown a second after Show";
    Hit("Card_LL", 30);
    // The spell left 80 - 30 = 50, so 60 breaks the dummy. This is its first melee hit, yet a hit
    // that breaks it is logged as "melee" and not as "first melee".
    Hit("Melee", 60);
    EXPECT_EQ(*heard, (std::vector<std::string>{"melee", "break", "action"})) << "no only-melee break after a spell";
}

// The single hit of 90 breaks the dummy at once. The code follows the spell event and comes before
// the general break, so a listener to OnBreak can already know it.
TEST_F(ManekenTest, ASpellBreakReportsItsCode) {
    server->Run([&] { dummy->Show(); });
    Hit("Card_07", 90);
    EXPECT_EQ(*heard, (std::vector<std::string>{"spell", "code 07", "only melee", "break", "action"}));
}

} // namespace
} // namespace VT::ArenaTest
