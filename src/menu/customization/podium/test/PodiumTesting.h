#pragma once

// One world at 60 frames a second on the game's own resources, with the skins' metas and model templates.

#include "data/balance/ComponentMetaHolder.h"
#include "data/meta/CustomizationServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/testing/WorldHarness.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace VT::MainMenu::Podium::Testing {

struct SkinWorldTest : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;
    DataContainers::ComponentMetaHolder* metas = nullptr;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        harness = std::make_unique<Engine::Testing::WorldHarness>();
        world = &harness->StartServer();
        world->Run([this] {
            metas = Engine::GameObject::Create("Metas").AddComponent<DataContainers::ComponentMetaHolder>();
            metas->SetMetas(RegistryData::GetOrLoadArray<DataContainers::Customization::ComponentMeta>(
                "DataContainers/Server/Customization/Skins/Components"));
            metas->Initialize();
            Customization::AvatarModelTemplates::Register(*metas);
        });
    }
    void TearDown() override {
        harness.reset();
        // Cases change the shared skin records and customization data: the next reader loads them afresh.
        RegistryData::Holder().Slots.clear();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
    template <class F> decltype(auto) Run(F&& call) { return world->Run(std::forward<F>(call)); }
};

} // namespace VT::MainMenu::Podium::Testing
