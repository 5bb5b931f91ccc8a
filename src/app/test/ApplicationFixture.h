#pragma once

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "app/test/StageFixture.h"
#include "app/test/TransportDoubles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

namespace VT::Testing {

// The application object made from its template, with its connection manager on the loopback, beside a
// scripted stage machine, and a match server of its own on the same loopback for the client role. All peers
// share the process's one world; the match server is the part that goes to a server world of its own.
struct ApplicationFixture : StageFixture {
    static constexpr std::uint16_t MatchPort = 7777;

    Engine::LoopbackNetwork network;
    Engine::NetworkServer matchServer;
    Application* application = nullptr;
    VT::NetworkManager* manager = nullptr;
    Matchmaking* matchmaking = nullptr;
    FakeDiscovery* discovery = nullptr;

    ApplicationFixture() : ApplicationFixture(nullptr) {}
    explicit ApplicationFixture(const TransitionsMaker& makeTransitions) : StageFixture(makeTransitions) {
        Engine::SceneManager::RegisterScene("Boot", 0, [](const Engine::Scene&) {});
        Engine::SceneManager::RegisterScene("Empty", -1, [](const Engine::Scene&) {});
        runtime.Loop().AddSystem(
            Engine::PlayerLoopPhase::Input, [this] { matchServer.Update(); }, -200);
        Application::RegisterObjectTemplate(AddTestTransport);
        Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
        application = object->GetComponent<Application>();
        manager = object->GetComponent<VT::NetworkManager>();
        matchmaking = object->GetComponent<Matchmaking>();
        discovery = object->GetComponent<FakeDiscovery>();
        manager->transportFactory = [this](const Engine::ConnectionConfig& config) {
            return network.CreateTransport(config);
        };
        manager->networkPort = MatchPort;
        manager->autoCreatePlayer = false; // no player objects without the match
        Frames(1);                         // the application starts
    }
    ~ApplicationFixture() override {
        if (VT::NetworkManager* live = VT::NetworkManager::singleton()) {
            live->Shutdown();
        }
        matchServer.Shutdown();
    }

    void StartMatchServer() {
        ASSERT_EQ(matchServer.Listen(network.CreateTransport(), MatchPort), Engine::NetworkError::Ok);
    }
};

} // namespace VT::Testing
