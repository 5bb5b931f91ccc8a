#include "SpellTestSupport.h"

#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/resources/Resources.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

#include <sstream>

namespace VT::SpellTest {

VT_NETWORK_DESCRIBE(RecordingSpell, Ab::AbilityModel) {}

void RecordingSpell::Awake() {
    AbilityModel::Awake();
    BeforeCast.Subscribe([this](Ab::CastData data) {
        std::ostringstream text;
        text << "before " << data.Position.x << ',' << data.Position.y << ',' << data.Position.z << " to "
             << data.TargetPosition.x << ',' << data.TargetPosition.y << ',' << data.TargetPosition.z;
        Seen.push_back(text.str());
    });
    OnCast.Subscribe([this](Ab::CastData) { Seen.push_back("cast"); });
    AfterCast.Subscribe([this] { Seen.push_back("after"); });
    OnImpact.Subscribe([this](Ab::HitData data) { Seen.push_back(data.IsHealImpact ? "heal impact" : "impact"); });
    Recolor.Subscribe([this](std::uint32_t id) { Seen.push_back("recolor " + std::to_string(id)); });
}

Engine::Task<> RecordingSpell::Initialize() {
    ++Initialized;
    co_return;
}

void RecordingSpell::OnAgentHit(Gameplay::Model::DamageAgent& agent, Engine::Vector3) {
    Hits.push_back(agent.AsNetId());
}

std::shared_ptr<DataContainers::WeaponCardServerData> BuiltInCard(const std::string& file) {
    return Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file);
}

SpellFixture::SpellFixture() {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    MatchTest::ExtraAvatarParts() = [](Engine::GameObject& root) {
        root.AddComponent<TestSource>();
        root.AddComponent<Gameplay::Model::AbilitySelector>();
    };
    peerSetUp = [](Peer& peer) {
        Engine::RegisterNetworkTemplate(SpellTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<RecordingSpell>(); });
        if (Engine::NetworkClient* client = peer.Client()) {
            client->RegisterTemplate(SpellTemplate);
        }
    };
}

SpellFixture::~SpellFixture() {
    harness.reset();
    MatchTest::ExtraAvatarParts() = nullptr;
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
}

Ab::AbilityModel* SpellFixture::SpawnSpell(const std::string& userId, const std::string& cardId,
                                           const char* templatePath, bool withCard) {
    const std::uint32_t owner = IdOf(userId);
    return OnServer([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(templatePath);
        object->transform().setPosition({300, 0, 0});
        auto* spell = object->GetComponent<Ab::AbilityModel>();
        spell->OwnerId = owner;
        spell->SourceId = owner;
        if (withCard) {
            spell->DataId = cardId;
        }
        server->Server()->Spawn(*object);
        return spell;
    });
}

} // namespace VT::SpellTest
