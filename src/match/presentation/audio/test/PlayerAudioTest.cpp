// The avatar's audio on a dedicated server with two clients: the one-second say block and the server's refusals.
#include "match/presentation/audio/PlayerAudio.h"
#include "match/presentation/audio/OneShotPlayer.h"
#include "testing/match/ArenaMatch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkWriter.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;

// SetUp registers this event with a one-second length, Heard counts its plays, and the refusal
// test also sends it as a path.
constexpr const char* Cast = "event:/PLAYER/ability/fireball/cast";

struct PlayerAudioTest : ArenaTest::ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;

    void SetUp() override {
        peerSetUp = [](Peer& peer) {
            peer.Run([] {
                Engine::AudioSystem::RegisterEvent({.path = Cast, .length = 1.0F});
                OneShotPlayer::Ensure();
            });
        };
        const std::vector<Peer*> clients = StartWithMovingUsers({"u1", "u2"});
        first = clients[0];
        second = clients[1];
        harness->Step(5);
    }
    // Finds u1's avatar as the given peer holds it, so one call serves the owner, the other client
    // and the server.
    PlayerAudio* Audio(Peer& peer) { return PartOn<PlayerAudio>(peer, "u1"); }
    int Heard(Peer& peer) {
        return peer.Run([] { return Engine::AudioSystem::Recorder().Played(Cast); });
    }
};

TEST_F(PlayerAudioTest, OneSayPhrasePerSecondIsLetThroughAndTheRestIsDropped) {
    // Evaluated inside the first client's Run at each call, so every check reads the block's
    // current state.
    const auto blocked = [&] { return first->Run([&] { return Audio(*first)->SayBlocked(); }); };
    first->Run([&] { Audio(*first)->PlaySaySound("OnCast", true); });
    EXPECT_TRUE(blocked());
    harness->Step(30);
    EXPECT_TRUE(blocked());
    // The checks bracket the end of the block: still on 30 steps after the phrase, over after 62
    // in all.
    harness->Step(32);
    EXPECT_FALSE(blocked());
}

TEST_F(PlayerAudioTest, TheServerRefusesSoundsOutsideTheAvatarsListAndAbilitySoundsOfNoSpellOfItsOwn) {
    const std::uint32_t netId = first->Run([&] { return Audio(*first)->netId(); });
    // Builds the command message by hand, so the text reaches the server without the client's own
    // method running. A failed ASSERT_NE leaves just this lambda, and the final count then falls
    // short.
    const auto send = [&](auto method, const std::string& text) {
        const Engine::NetworkOperation* operation =
            PlayerAudio::StaticNetworkClass().FindOperation(Engine::MemberKey::Of(method));
        ASSERT_NE(operation, nullptr);
        Engine::NetworkWriter writer;
        writer.StartMessage(Engine::MessageTypes::Command);
        // The fields go in a fixed order: operation id, target net id, then the string argument.
        writer.WriteOperationId(operation->Id);
        writer.WritePackedUInt32(netId);
        writer.WriteString(text);
        writer.FinishMessage();
        first->Run([&] { first->Client()->SendWriter(writer, 0); });
    };
    const auto refused = [&] {
        return server->Run([&] {
            return Audio(*server)->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused);
        });
    };
    // Taken before the sends, because the test checks the growth of the counter: four commands,
    // four refusals.
    const std::uint32_t before = refused();
    send(&PlayerAudio::CmdPlaySound, "NoSuchSound");
    send(&PlayerAudio::CmdInvokeAbilitySoundEvent, "../../etc/passwd");
    send(&PlayerAudio::CmdInvokeAbilitySoundEvent, "");
    // A well-formed path, but this avatar holds no spell that sounds it.
    send(&PlayerAudio::CmdInvokeAbilitySoundEvent, Cast);
    harness->Step(10);
    EXPECT_EQ(refused(), before + 4);
    // A refused sound must not be passed on, so the other client has heard none.
    EXPECT_EQ(Heard(*second), 0);
}

} // namespace
} // namespace VT
