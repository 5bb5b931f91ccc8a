/*
 * Builds a match whose players hold the real hand, with cards whose spells write to a log that
 * tests read back. The constructor loads the card records, stores factories in the process-wide
 * avatar hooks and prepares a set-up that registers TestSpell under each card's prefab path.
 * StartHand starts the combat match, deals the deck just before an avatar is spawned, and brings
 * the users in. The helpers after it find objects inside one peer's world or change state on the
 * server, some stepping the harness so that the change can spread. The destructor puts the
 * process-wide state back.
 */
#include "testing/match/HandFixture.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/SessionServices.h"

#include <cmath>
#include <sstream>

namespace VT::HandTest {

namespace {
Engine::PerWorld<std::vector<std::string>> s_log;

// Every built-in card whose spell template the fixture stands in for.
const std::vector<std::string>& CardFiles() {
    static const std::vector<std::string> files = {"200002_Fireball", "200003_Net",       "200004_Whirlwind",
                                                   "200005_Icebolt",  "200006_Lifedrain", "200007_Pyroblaze",
                                                   "200008_Silence",  "200009_Forcewave", "200011_Haste",
                                                   "200017_Heal",     "200016_Meteor"};
    return files;
}
} // namespace

VT_NETWORK_DESCRIBE(TestSpell, Ab::AbilityModel) {}
VT_NETWORK_DESCRIBE(ScriptedHand, AbilitiesBehaviour) {}

std::vector<std::string>& TestSpell::Log() {
    // Resolves to the log of the world that is current, so a call from a test body has to go
    // through Peer::Run, as SpellLog does.
    return *s_log;
}

Engine::Task<> TestSpell::Cast(Vector3 direction, Vector3 targetPosition, bool isAutoAimed) {
    // Three decimals, and never a negative zero.
    auto round = [](float value) { return std::round(value * 1000.0F) / 1000.0F + 0.0F; };
    std::ostringstream text;
    // Height is left out. With DataId 200002, a plain cast at (0, 0, 5) along (0, 0, 1) is logged
    // as "cast 200002 at 0,5 along 0,1".
    text << "cast " << DataId.Get() << (isAutoAimed ? " auto" : "") << " at " << round(targetPosition.x) << ','
         << round(targetPosition.z) << " along " << round(direction.x) << ',' << round(direction.z);
    // Logged before the first await, so the entry exists even while Hold keeps the cast from
    // ending.
    Log().push_back(text.str());
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    Engine::WaitWhile held([this] { return Hold; });
    co_await held;
}

// Only logs: it neither clears Hold nor calls the base class, so a held cast still waits on Hold
// after this.
void TestSpell::Interrupt() {
    Log().push_back("interrupt " + DataId.Get());
}

std::vector<std::string> EightCards() {
    return {"200002", "200003", "200004", "200005", "200006", "200007", "200008", "200009"};
}

HandFixture::HandFixture() {
    // The root must be set before the loads below, which use paths relative to it.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    std::vector<std::string> paths;
    for (const std::string& file : CardFiles()) {
        auto card =
            Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file);
        paths.push_back(card->AbilityBehaviourPrefabPath());
        otherRecords.push_back(card);
    }
    records = {
        CombatTest::ModifierRecord("stun", DataContainers::StackMode::RESTART, {100}, {CombatTest::Stun("stun")}),
        CombatTest::ModifierRecord("invis", DataContainers::StackMode::RESTART, {100},
                                   {std::make_shared<DataContainers::InvisibleBuffData>()}),
        CombatTest::ModifierRecord("astral", DataContainers::StackMode::RESTART, {100},
                                   {CombatTest::ProbeOf<CombatTest::Exp::IAstral>("astral")})};
    // Room for u1, u2 and one extra user; short early stages and a long game stage, so the match
    // starts soon and does not run out during a test.
    modes = {.Created = 3, .PreStart = 1, .Game = 1000, .MaximumPlayers = 3};
    physics = true;
    // These hooks are process-wide and are read when an avatar is built, so they have to be in
    // place before StartHand. The casts to ManaBehaviour and the lookups of ScriptedHand below
    // depend on them.
    MatchTest::AvatarHand() = [](Engine::GameObject& root) -> AAbilitiesBehaviour* {
        return root.AddComponent<ScriptedHand>();
    };
    MatchTest::AvatarMana() = [](Engine::GameObject& root) -> AManaBehaviour* {
        return root.AddComponent<ManaBehaviour>();
    };
    // The scene's auto-aim selector and melee; the hand's tests count health exactly, so no passive
    // regeneration adds to it.
    MatchTest::AvatarWithout().erase(std::string(MatchScene::AvatarPart::Aiming));
    MatchTest::AvatarWithout().insert("RegenerationBehaviour");
    // Captures the paths by value because the set-up runs after this constructor has returned. The
    // template is registered in each world it runs in, and once more with the network client where
    // the peer has one.
    peerSetUp = [paths](Peer& peer) {
        for (const std::string& path : paths) {
            Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) { root.AddComponent<TestSpell>(); });
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(path);
            }
        }
    };
}

HandFixture::~HandFixture() {
    // The worlds go first, while the hooks and loaded records they were built from still exist.
    // The hooks would otherwise carry over into the next test.
    harness.reset();
    MatchTest::ResetAvatarParts();
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
}

void HandFixture::StartHand(const std::vector<std::string>& deck, bool untilInProgress, bool host, double frameTime) {
    StartCombat(host, frameTime);
    OnServer([&] {
        auto* maker = Engine::Object::FindObjectOfType<MatchTest::AvatarMaker>();
        // Installed before any user joins, because AvatarMaker calls it once per avatar, just
        // before the spawn. Deck and levels are copied here, so later changes to cardLevels have
        // no effect.
        maker->BeforeSpawn = [deck, levels = cardLevels](Player& player) {
            auto* cards = player.GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
            for (std::size_t i = 0; i < deck.size(); ++i) {
                cards->CardsIds.Add(deck[i]);
                // Keeps both lists the same length: cardLevels {3} with a deck of three cards
                // gives levels 3, 0, 0.
                cards->CardsLevels.Add(i < levels.size() ? levels[i] : 0);
            }
        };
    });
    if (host) {
        OnServer([&] {
            // The user id must be set before AddPlayer. A failed ASSERT below returns from
            // StartHand only, leaving u1 and u2 unset while the calling test goes on.
            MatchServices::Current().LocalUserId = [] { return std::string("u1"); };
            server->Client()->AddPlayer();
        });
        ASSERT_TRUE(harness->StepUntil([&] { return ServerPlayer("u1") != nullptr; }, 100));
        c1 = server;
    } else {
        c1 = &Client("u1");
    }
    c2 = &Client("u2");
    for (const std::string& userId : extraUsers) {
        Client(userId);
    }
    u1 = ServerPlayer("u1");
    u2 = ServerPlayer("u2");
    std::vector<Player*> players = {u1, u2};
    for (const std::string& userId : extraUsers) {
        players.push_back(ServerPlayer(userId));
    }
    OnServer([&] {
        for (Player* player : players) {
            static_cast<ManaBehaviour*>(player->ManaBehaviour.Get())->ManaRegenRate = 1000.0F;
            AgentOf(player)->FullHealth = 1000;
            AgentOf(player)->RemainHealth = 1000;
        }
    });
    Place("u1", {0, 0, 0});
    Place("u2", {0, 0, 5});
    if (untilInProgress) {
        // The state is read inside the server's world. Created 3 and PreStart 1 add up to 40
        // frames of 0.1, well within 200; a shorter frameTime needs more frames for the same
        // stages.
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
    }
    harness->Step(3);
}

Player* HandFixture::AvatarIn(Peer& peer, const std::string& userId) {
    // Gives null when the user's avatar has not appeared in that world.
    return peer.Run([&]() -> Player* {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->UserId() == userId) {
                return player;
            }
        }
        return nullptr;
    });
}

void HandFixture::Place(const std::string& userId, Vector3 position) {
    // Moves the avatar in every world directly, so a test need not wait for the position to be
    // synchronised. Worlds without the avatar are skipped.
    for (const auto& peer : harness->Peers()) {
        if (Player* player = AvatarIn(*peer, userId)) {
            peer->Run([&] {
                player->transform().setPosition(position);
                player->transform().setRotation(Engine::Quaternion::identity);
            });
        }
    }
}

ScriptedHand* HandFixture::HandIn(Peer& peer, const std::string& userId) {
    Player* player = AvatarIn(peer, userId);
    return player ? peer.Run([&] { return player->GetComponent<ScriptedHand>(); }) : nullptr;
}

std::vector<std::uint32_t> HandFixture::HandOn(Peer& peer, const std::string& userId) {
    ScriptedHand* hand = HandIn(peer, userId);
    // The avatar must already exist in this peer's world, since the hand is used without a null
    // check.
    return peer.Run([&] { return hand->Abilities.Items(); });
}

std::int32_t HandFixture::ManaOf(Player* player) {
    return OnServer([&] { return static_cast<ManaBehaviour*>(player->ManaBehaviour.Get())->CurrentMana(); });
}

void HandFixture::SetMana(Player* player, std::int32_t mana) {
    OnServer([&] { static_cast<ManaBehaviour*>(player->ManaBehaviour.Get())->CurrentMana(mana); });
    // Two frames let the new value reach the clients before the test looks.
    harness->Step(2);
}

void HandFixture::Apply(Player* player, const std::string& modifier) {
    // The modifier's id doubles as its source id; level and owner are 0.
    OnServer([&] { ModifiersOn(*server, player->AsNetId())->AddModifierOnServer(modifier, 0, 0, modifier); });
    harness->Step(2);
}

void HandFixture::Remove(Player* player, const std::string& modifier) {
    OnServer([&] { ModifiersOn(*server, player->AsNetId())->RemoveModifierOnServer(modifier); });
    harness->Step(2);
}

} // namespace VT::HandTest
