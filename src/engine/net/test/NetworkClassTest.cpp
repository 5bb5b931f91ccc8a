/*
 * Checks the tables in which networked classes declare their synchronised variables and
 * operations, and the exact bytes their state takes on the wire. The table tests read the declared
 * classes and also build a crowded table whose bad declarations must be refused and logged. The
 * wire tests start a server, spawn a hero and compare its serialized state with literal bytes,
 * then read a full state into a second instance. The hero has two levels with variables, its own
 * and the one it inherits from TestUnit, and much of what is checked is that these stay separate.
 */
#include "NetObjectTestSupport.h"

#include "engine/log/Log.h"
#include "engine/net/OperationId.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine::NetTest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the written bytes into a vector, so that they can be compared with a literal list and
// printed on failure.
Bytes BytesOf(const NetworkWriter& writer) {
    return Bytes(writer.Data().begin(), writer.Data().end());
}

TEST(NetworkClassTest, TablesNumberBitsPerClassAndHashTheirOperations) {
    const NetworkClass& hero = TestHero::StaticNetworkClass();
    // The chain runs from the root class down. Depth counts from zero at NetworkBehaviour, so
    // three classes give depth 2.
    ASSERT_EQ(hero.Chain().size(), 3u);
    EXPECT_EQ(hero.Chain()[0], &NetworkBehaviour::StaticNetworkClass());
    EXPECT_EQ(hero.Chain()[1], &TestUnit::StaticNetworkClass());
    EXPECT_EQ(hero.Depth(), 2);

    const auto& unitVars = TestUnit::StaticNetworkClass().SyncVars();
    // Asserted rather than expected, because the lines below index up to 8. The three lists take
    // bits after the six plain values, which puts Tags at bit 8.
    ASSERT_EQ(unitVars.size(), 9u);
    EXPECT_EQ(unitVars[0].Name, "Health");
    EXPECT_EQ(unitVars[8].Name, "Tags");
    EXPECT_EQ(unitVars[8].Bit, 8);
    EXPECT_EQ(unitVars[8].Level, 1);
    ASSERT_EQ(hero.SyncVars().size(), 2u);
    EXPECT_EQ(hero.SyncVars()[0].Name, "Level");
    EXPECT_EQ(hero.SyncVars()[0].Bit, 0) << "each class numbers its own bits";
    EXPECT_EQ(hero.SyncVars()[1].Level, 2);

    // The lookups go through the hero although TestUnit declares the operations: a derived class
    // finds inherited ones, under ids made from the declaring class's name.
    EXPECT_EQ(hero.FindOperation(CommandId("TestUnit", "CmdSetSpeed"))->Name, "CmdSetSpeed");
    EXPECT_EQ(hero.FindOperation(RpcId("TestUnit", "TargetWhisper"))->Kind, NetworkOperationKind::TargetRpc);
    EXPECT_EQ(hero.FindOperation(OperationId("TestUnit:Event:EventOnChanged"))->Kind, NetworkOperationKind::SyncEvent);
    EXPECT_EQ(hero.FindList(OperationId("TestUnit:SyncList:Ids"))->Name, "Ids");
    EXPECT_EQ(hero.FindOperation(CommandId("TestUnit", "CmdSay"))->Channel, 2);
    EXPECT_EQ(hero.FindOperation(CommandId("TestUnit", "CmdSetSpeed"))->Channel, 0);
    // Literal ids pin the numbers themselves. A lookup by a computed id could still succeed if the
    // computation changed on both sides.
    EXPECT_EQ(Commander::StaticNetworkClass().Operations()[0].Id, 0xC1065B4Du);
    EXPECT_EQ(BaseLava::StaticNetworkClass().Operations()[0].Id, 0x382EAD41u);

    EXPECT_EQ(hero.Channel(), 0);
    EXPECT_FLOAT_EQ(hero.SendInterval(), 0.1f);
    EXPECT_EQ(TestSession::StaticNetworkClass().Channel(), 2);
    EXPECT_FLOAT_EQ(TestSession::StaticNetworkClass().SendInterval(), 0.3f);
}

TEST(NetworkClassTest, DeclarationsThatCannotWorkAreRefused) {
    // Set up before the table, since the messages checked at the end come from declarations made
    // while it is filled.
    LogCapture log;
    struct Dummy {
        void A() {}
        void B() {}
    };
    NetworkClass table("Crowded", &NetworkBehaviour::StaticNetworkClass(), [](NetworkClass& c) {
        // v0 to v31 fill the 32 places of the level, so v32 is the one refused.
        for (int i = 0; i < 33; ++i) {
            c.AddSyncVar("v" + std::to_string(i), false);
        }
        EXPECT_EQ(c.AddSyncVar("v1", false), -1);
        // A refused declaration returns -1, an accepted one its index. The first CmdA is accepted;
        // the second has another member but the same name and so the same id; RpcA has a new name
        // but a member already in use.
        EXPECT_GE(c.AddOperation(NetworkOperationKind::Command, "CmdA", MemberKey::Of(&Dummy::A)), 0);
        EXPECT_EQ(c.AddOperation(NetworkOperationKind::Command, "CmdA", MemberKey::Of(&Dummy::B)), -1);
        EXPECT_EQ(c.AddOperation(NetworkOperationKind::ClientRpc, "RpcA", MemberKey::Of(&Dummy::A)), -1);
        // A fixed id is checked like a derived one, against derived and fixed ids alike.
        const std::uint32_t derived = c.OperationAt(0).Id;
        int rpc = c.AddOperation(NetworkOperationKind::ClientRpc, "RpcB", MemberKey::Of(&Dummy::B));
        EXPECT_FALSE(c.SetOperationId(rpc, derived));
        // RpcB can be declared again with the same name and member because the failed
        // SetOperationId dropped the first entry. That is why two operations remain at the end,
        // CmdA and this one.
        rpc = c.AddOperation(NetworkOperationKind::ClientRpc, "RpcB", MemberKey::Of(&Dummy::B));
        EXPECT_TRUE(c.SetOperationId(rpc, 0x62B339B6u));
    });
    EXPECT_EQ(table.SyncVars().size(), NetworkClass::MaxSyncVarsPerLevel);
    ASSERT_EQ(table.Operations().size(), 2u);
    EXPECT_EQ(table.FindOperation(0x62B339B6u), &table.Operations()[1]);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'RpcB' has the id of Crowded.CmdA"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more than 32 synchronised variables; 'v32' is left out"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'CmdA' has the id of Crowded.CmdA"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already declared as 'CmdA'"));
}

struct WireTest : ObjectsFixture {
    void SetUp() override { StartServer(); }
};

// Full state: every value of every level in declaration order. Update: per level the packed mask, then the
// values whose bits are set; a level with nothing changed is its mask alone.
TEST_F(WireTest, StateLevelsWriteTheirOwnMasks) {
    GameObject& object = Spawn(HeroTemplate);
    auto* hero = object.GetComponent<TestHero>();

    NetworkWriter full;
    // A full state carries no masks, as the reader expects every value: 1 + 2 + 4 + 1 + 12 + 4 + 6
    // + 2 = 32 bytes.
    hero->OnSerialize(full, true);
    const Bytes expectedFull{
        100,                                  // Health
        0,   0,                               // Nickname ""
        0,   0, 0, 0,                         // Speed
        1,                                    // Alive
        0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // Target
        0,   0, 0, 0,                         // State (enumeration: 32-bit)
        0,   0, 0, 0, 0, 0,                   // Ids, Scores, Tags: counts
        0,   0,                               // Level, Rating
    };
    EXPECT_EQ(BytesOf(full), expectedFull);

    NetworkWriter quiet;
    // False means that nothing changed, yet two bytes are written: an empty mask for TestUnit and
    // one for TestHero.
    EXPECT_FALSE(hero->OnSerialize(quiet, false));
    EXPECT_EQ(BytesOf(quiet), (Bytes{0, 0}));

    hero->Health = 300;
    hero->State = Mood::Angry;
    hero->Rating = -1;
    // Health is bit 0 and State bit 5 of level 1, so 0x01 | 0x20 = 0x21. Rating is bit 1 of level
    // 2, hence 0x2.
    EXPECT_EQ(hero->DirtyMask(1), 0x21u);
    EXPECT_EQ(hero->DirtyMask(2), 0x2u);
    NetworkWriter update;
    EXPECT_TRUE(hero->OnSerialize(update, false));
    // A packed 300 is 241, 60, since 240 + 256 * (241 - 241) + 60 = 300. State follows as four
    // bytes, low byte first. Rating -1 packs as 0xFFFFFFFF: the prefix 251 and four full bytes.
    EXPECT_EQ(BytesOf(update), (Bytes{0x21, 241, 60, 1, 0, 0, 0, 0x02, 251, 255, 255, 255, 255}));

    // A write of the value already held marks nothing.
    hero->ClearAllDirtyBits();
    hero->Health = 300;
    hero->Target = Vector3(0, 0, 0);
    EXPECT_FALSE(hero->IsDirty());
    // A comparison with a tolerance would take 1e-7 for zero, so this holds the check to exact
    // equality.
    hero->Target = Vector3(0, 0, 1e-7f);
    EXPECT_TRUE(hero->IsDirty()) << "a tiny change still travels";
}

TEST_F(WireTest, StateReadBackEqualsStateWritten) {
    GameObject& object = Spawn(HeroTemplate);
    auto* hero = object.GetComponent<TestHero>();
    hero->Nickname = "Ann";
    hero->Speed = 2.5f;
    hero->Target = Vector3(1, 2, 3);
    hero->Ids.Add(7);
    hero->Tags.Add("x");
    // Too large for 16 bits, so a longer packed form is read back as well.
    hero->Level = 70000;
    NetworkWriter full;
    hero->OnSerialize(full, true);

    // A fresh instance starts from the template's values, so the changed values found in it below
    // must have come from the reader.
    GameObject* other = Object::Instantiate(HeroTemplate);
    auto* copy = other->GetComponent<TestHero>();
    NetworkReader reader(full.Data());
    copy->OnDeserialize(reader, true);
    EXPECT_TRUE(reader.Ok());
    // Reading must consume exactly what was written; a value skipped at either level would leave
    // bytes over.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(copy->Nickname.Get(), "Ann");
    EXPECT_EQ(copy->Speed.Get(), 2.5f);
    EXPECT_EQ(copy->Target->z, 3.0f);
    EXPECT_EQ(copy->Ids.Items(), std::vector<std::uint32_t>{7});
    EXPECT_EQ(copy->Tags.Items(), std::vector<std::string>{"x"});
    EXPECT_EQ(copy->Level.Get(), 70000u);
    EXPECT_TRUE(copy->log.empty()) << "no hook for the initial state";
}

} // namespace
} // namespace Engine::NetTest
