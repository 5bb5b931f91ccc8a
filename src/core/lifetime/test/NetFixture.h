/*
 * Runs a server and any number of clients in one process over a loopback network, with time that
 * moves when a test runs frames. The constructor hooks a single system into the player loop that
 * updates the server first and then the clients in the order they were added. Tests fill templates
 * and call StartServer before AddClient, because a client takes its templates before it connects
 * and needs a listening server to connect to. Spawn works on the server side, and CopyOf finds the
 * matching object on a client once enough frames have carried it there.
 */
#pragma once

#include "core/net/NetworkPeers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/time/PlayerLoop.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Testing {

// A runtime on a manual clock with a server and clients on the loopback, updated every frame. The trace and
// the runtime outlive the peers.
struct NetFixture : ::testing::Test {
    static constexpr double FrameTime = 1.0 / 60.0;

    std::vector<std::string> trace;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LoopbackNetwork network;
    Engine::NetworkServer server;
    std::vector<std::unique_ptr<Engine::NetworkClient>> clients;
    std::vector<std::string> templates;

    NetFixture() {
        // The system reads clients anew on each run, so a client added later is updated without
        // being hooked in itself. It captures this, so the fixture has to stay where it was built.
        runtime.Loop().AddSystem(
            Engine::PlayerLoopPhase::Input,
            [this] {
                server.Update();
                for (auto& client : clients) {
                    client->Update();
                }
            },
            -100);
    }
    // Runs before the members are destroyed, while peers that a test named through
    // NetworkPeers::Use still exist.
    ~NetFixture() override { NetworkPeers::UseConnectionManager(); }

    void StartServer() { ASSERT_EQ(server.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok); }

    Engine::NetworkClient& AddClient() {
        // The vector holds pointers, so the returned reference stays valid when a later AddClient
        // makes the vector grow.
        auto& client = *clients.emplace_back(std::make_unique<Engine::NetworkClient>());
        for (const std::string& path : templates) {
            client.RegisterTemplate(path);
        }
        EXPECT_EQ(client.Connect(network.CreateTransport(), "localhost", 7777), Engine::NetworkError::Ok);
        // Connecting takes frames, since server and client advance in the loop's system and
        // nowhere else here.
        EXPECT_TRUE(runtime.Loop().RunUntil([&] { return client.IsConnected(); }, FrameTime, 60));
        EXPECT_TRUE(client.Ready());
        Frames(2);
        return client;
    }

    Engine::GameObject& Spawn(const std::string& path) {
        Engine::GameObject* object = Engine::Object::Instantiate(path);
        EXPECT_NE(object, nullptr);
        EXPECT_TRUE(server.Spawn(*object));
        return *object;
    }

    template <class T> T* CopyOf(Engine::NetworkClient& client, const Engine::GameObject& original) {
        // Server object and client copy share a netId, which is the key here. The original must
        // therefore be spawned already and carry a NetworkIdentity. Null means that the client has
        // no such object yet or that its copy has no T.
        Engine::GameObject* copy = client.FindLocalObject(original.GetComponent<Engine::NetworkIdentity>()->netId());
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    void Frames(int count) { runtime.RunFrames(count, FrameTime); }
};

} // namespace VT::Testing
