/*
 * Moves an object on the server and checks how its copy on a client follows: gliding by a share of
 * the way each frame, or jumping when too much distance would remain. Start must come first, since
 * it builds both peers, spawns the object and waits for its copy. Tests that need exact numbers
 * hold the copy still while a new target travels, then release it and step a single frame, so
 * network delay does not enter the result.
 */
#include "match/session/LerpSyncTransform.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

constexpr const char* LerpTemplate = "Test/Match/Lerp";

// The harness owns both peers and their worlds; the raw pointers here are valid as long as it
// lives. The object is the server's, and netId is what finds its copy on the client.
struct LerpSyncTransformTest : ::testing::Test {
    std::unique_ptr<WorldHarness> harness;
    Peer* server = nullptr;
    Peer* client = nullptr;
    Engine::GameObject* object = nullptr;
    std::uint32_t netId = 0;

    void Start(WorldHarness::Network network = WorldHarness::Network::Loopback) {
        WorldHarness::Options options;
        options.Physics = false;
        options.Transport = network;
        // Runs for the peers as they are set up, so the template is known in both worlds. A peer
        // with a network client also registers it there, which lets the client build the copy when
        // the spawn arrives.
        options.SetUp = [](Peer& peer) {
            Engine::RegisterNetworkTemplate(LerpTemplate,
                                            [](Engine::GameObject& root) { root.AddComponent<LerpSyncTransform>(); });
            if (Engine::NetworkClient* networkClient = peer.Client()) {
                networkClient->RegisterTemplate(LerpTemplate);
            }
        };
        harness = std::make_unique<WorldHarness>(options);
        server = &harness->StartServer();
        client = &harness->AddClient("c");
        server->Run([&] {
            object = Engine::Object::Instantiate(LerpTemplate);
            server->Server()->Spawn(*object);
            // Read after Spawn, which is what gives the object its network id.
            netId = object->GetComponent<LerpSyncTransform>()->netId();
        });
        harness->Step(30);
    }
    // Needs the copy to exist already, as the lookup is dereferenced unchecked; the 30 frames at
    // the end of Start give it time to arrive.
    Engine::Vector3 OnClient() {
        return client->Run([&] { return client->FindNetObject<LerpSyncTransform>(netId)->transform().position(); });
    }
    float Left(const Engine::Vector3& target) { return Engine::Vector3::Distance(OnClient(), target); }
    // Keeps the client's copy where it is while a new target arrives (then back to the defaults).
    void Hold(bool hold) {
        client->Run([&] {
            auto* copy = client->FindNetObject<LerpSyncTransform>(netId);
            // A rate of 0 glides nowhere, and a snap distance of 100 is beyond the targets used
            // here, so neither way of moving can act while held.
            copy->_lerpRate = hold ? 0.0F : 0.1F;
            copy->_snapDistance = hold ? 100.0F : 1.0F;
        });
    }
    // Moves the server's object and steps until its client copy's target is there.
    void MoveTo(const Engine::Vector3& target) {
        server->Run([&] { object->transform().setPosition(target); });
        // Compares the synchronised target, not the copy's position, which is still held back. A
        // failed wait returns from MoveTo alone and the calling test goes on.
        ASSERT_TRUE(harness->StepUntil([&] {
            return client->Run([&] { return client->FindNetObject<LerpSyncTransform>(netId)->_position.Get(); }) ==
                   target;
        }));
    }
};

TEST_F(LerpSyncTransformTest, ANearTargetIsGlidedToAndAFarOneJumpedTo) {
    Start();
    Hold(true);
    MoveTo({1.1F, 0, 0});
    Hold(false);
    // A tenth of 1.1 is 0.11, which leaves 0.99. That is within the snap distance of 1, so the
    // copy glides, although the full distance before the step was over 1.
    harness->Step(1);
    EXPECT_NEAR(Left({1.1F, 0, 0}), 0.99F, 1e-4F) << "one tenth of the way per frame";
    // Each frame keeps nine tenths of the rest, so 60 more leave about 0.002 of the 0.99.
    harness->Step(60);
    EXPECT_LT(Left({1.1F, 0, 0}), 0.01F);
    Hold(true);
    MoveTo({3.1F, 0, 0});
    Hold(false);
    harness->Step(1);
    EXPECT_EQ(OnClient(), Engine::Vector3(3.1F, 0, 0)) << "1.8 would remain: beyond the snap distance";
}

// The snap distance bounds what is glided: a remaining distance of exactly that much is still glided.
TEST_F(LerpSyncTransformTest, ARemainingDistanceUpToTheSnapDistanceIsGlidedAndBeyondItJumped) {
    Start();
    Hold(true);
    MoveTo({2, 0, 0});
    // Half the way from the origin leaves exactly 1.
    for (const auto& [snap, jumps] :
         std::vector<std::pair<float, bool>>{{0.99F, true}, {1.0F, false}, {1.01F, false}}) {
        SCOPED_TRACE(snap);
        // The copy is put back to the origin for each case while the server's object stays at 2,
        // so the same half step is repeated. It leaves exactly 1: more than 0.99, so the copy
        // jumps to 2, but not more than 1.0 or 1.01, so it stops at 1.
        client->Run([&] {
            auto* copy = client->FindNetObject<LerpSyncTransform>(netId);
            copy->transform().setPosition(Engine::Vector3::zero);
            copy->_lerpRate = 0.5F;
            copy->_snapDistance = snap;
        });
        harness->Step(1);
        EXPECT_EQ(OnClient(), jumps ? Engine::Vector3(2, 0, 0) : Engine::Vector3(1, 0, 0));
    }
}

// An object the server spawns while a client is there: its copy appears where the server has it and stays,
// every frame, until the server moves it.
TEST_F(LerpSyncTransformTest, AnObjectSpawnedBesideAClientAppearsWhereTheServerHasItNotAtTheOrigin) {
    Start();
    const Engine::Vector3 at{5, 0, 2};
    std::uint32_t spawned = 0;
    server->Run([&] {
        Engine::GameObject* made = Engine::Object::Instantiate(LerpTemplate, at, Engine::Quaternion::identity);
        server->Server()->Spawn(*made);
        spawned = made->GetComponent<LerpSyncTransform>()->netId();
    });
    const auto copy = [&] { return client->FindNetObject<LerpSyncTransform>(spawned); };
    ASSERT_TRUE(harness->StepUntil([&] { return client->Run([&] { return copy() != nullptr; }); }));
    // Checked from the first frame the copy is found and for 20 in all, since a copy that began at
    // the origin and glided or jumped would show a wrong place just briefly.
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(client->Run([&] { return copy()->transform().position(); }), at);
        harness->Step(1);
    }
}

TEST_F(LerpSyncTransformTest, AClientConvergesAfterLosingAnUpdate) {
    Start(WorldHarness::Network::Simulated);
    harness->Simulated()->SetSettings({.Loss = 1});
    server->Run([&] { object->transform().setPosition({0.5F, 0, 0}); });
    harness->Step(30);
    EXPECT_EQ(OnClient(), Engine::Vector3::zero) << "every datagram lost";
    // The server does not move the object again, so the lost position has to reach the client
    // without a new change. The glide from 0.5 to under 0.01 takes 38 frames at a tenth a frame,
    // which leaves the rest of the 120 for the update to arrive.
    harness->Simulated()->SetSettings({});
    harness->Step(120);
    EXPECT_LT(Left({0.5F, 0, 0}), 0.01F);
}

} // namespace
} // namespace VT
