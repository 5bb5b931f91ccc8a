/*
 * Steps a network server and its clients through a frame loop whose time moves only as the tests
 * advance it. Each frame updates the server first and then the clients in the order they were
 * added, skipping frozen ones. Tests add clients, then advance by a number of frames or until a
 * condition holds. The two message types read their fields back in the order they were written, as
 * the bytes carry no field names.
 */
#pragma once

#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/PlayerLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Engine::NetTest {

inline constexpr std::uint16_t PositionMsg = 1002;
inline constexpr std::uint16_t SequenceMsg = 1100;

// Shaped like the match's position message: packed id, vector, two floats.
struct PositionMessage {
    std::uint32_t NetId = 0;
    Vector3 Position;
    float YRotation = 0;
    float Time = 0;

    void Serialize(NetworkWriter& w) const {
        w.WritePackedUInt32(NetId);
        w.WriteVector3(Position);
        w.WriteFloat(YRotation);
        w.WriteFloat(Time);
    }
    void Deserialize(NetworkReader& r) {
        NetId = r.ReadPackedUInt32();
        Position = r.ReadVector3();
        YRotation = r.ReadFloat();
        Time = r.ReadFloat();
    }
};

struct SequenceMessage {
    std::uint32_t Sender = 0;
    std::uint32_t Sequence = 0;

    void Serialize(NetworkWriter& w) const {
        w.WritePackedUInt32(Sender);
        w.WritePackedUInt32(Sequence);
    }
    void Deserialize(NetworkReader& r) {
        Sender = r.ReadPackedUInt32();
        Sequence = r.ReadPackedUInt32();
    }
};

// A server and clients updated by the frame loop on a manual clock.
struct NetFixture : ::testing::Test {
    static constexpr double FrameTime = 1.0 / 60.0;

    // Declared before loop, which is constructed from it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    PlayerLoop loop{clock};
    NetworkServer server;
    // Needs one entry in frozen for each client, as the update loop indexes both. Held by pointer
    // so that references from AddClient survive growth of the vector.
    std::vector<std::unique_ptr<NetworkClient>> clients;
    // Clients whose index is set here are not updated (a peer that fell silent).
    std::vector<bool> frozen;

    NetFixture() {
        loop.AddSystem(PlayerLoopPhase::Input, [this] {
            server.Update();
            for (std::size_t i = 0; i < clients.size(); ++i) {
                if (!frozen[i]) {
                    clients[i]->Update();
                }
            }
        });
    }

    NetworkClient& AddClient() {
        clients.push_back(std::make_unique<NetworkClient>());
        frozen.push_back(false);
        return *clients.back();
    }

    // The default of 600 frames is ten seconds of the manual clock.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        return loop.RunUntil(predicate, FrameTime, maxFrames);
    }
    void RunFrames(int count) { loop.RunFrames(count, FrameTime); }

    // Both sides must agree: a client may count itself connected while the server's list still
    // differs. With no clients and no connections this is true.
    bool AllConnected() const {
        for (const auto& client : clients) {
            if (!client->IsConnected()) {
                return false;
            }
        }
        return server.Connections().size() == clients.size();
    }
};

} // namespace Engine::NetTest
