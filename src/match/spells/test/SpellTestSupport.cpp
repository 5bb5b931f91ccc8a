/*
 * Provides the spell doubles and the fixture that the spell tests share. The recording spells
 * write down their events and hits, while animation, voice and sound doubles report to a list of
 * their own per world. The fixture changes settings that are global to the process, such as the
 * resource root and the parts of an avatar, and gives every peer the same spell templates. It must
 * therefore be built before a match starts, and its destructor puts the settings back for the next
 * test.
 */
#include "SpellTestSupport.h"

#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/AbilityView.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/ModifierAbilityView.h"

#include <sstream>

namespace VT::SpellTest {

namespace {
// One list per world, so the server and each client in the same process keep their entries apart.
// The current world decides which list is meant, which is why callers go through the peer's Run.
Engine::PerWorld<std::vector<std::string>> s_shown;
} // namespace

std::vector<std::string>& Shown() {
    return *s_shown;
}

VT_NETWORK_DESCRIBE(RecordingSpell, Ab::AbilityModel) {}

VT_NETWORK_DESCRIBE(RecordingUnitSpell, Ab::Model::UnitAbilityModel) {}

// The base class is set up first, then the status changes are recorded in the same list as the
// hits, so a test can check their order relative to each other.
void RecordingUnitSpell::Awake() {
    UnitAbilityModel::Awake();
    OnActiveStatusChange.Subscribe([this](bool active) { Seen.push_back(active ? "active" : "inactive"); });
}

void RecordingUnitSpell::OnTargetHit(Gameplay::Model::DamageAgent& agent) {
    Seen.push_back("hit " + std::to_string(agent.AsNetId()));
}

// All events go into one list, so it shows the order of the phases as well as their occurrence.
// Positions are written as plain numbers: a cast from (0, 1, 0) at (0, 0, 5) reads "before 0,1,0
// to 0,0,5".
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

// Counts how often initialization runs and finishes without waiting for anything.
Engine::Task<> RecordingSpell::Initialize() {
    ++Initialized;
    co_return;
}

// The two lists grow together, so equal indexes belong to the same hit as long as a test clears
// both or neither.
void RecordingSpell::OnAgentHit(Gameplay::Model::DamageAgent& agent, Engine::Vector3 impactPoint) {
    Hits.push_back(agent.AsNetId());
    Impacts.push_back(impactPoint);
}

// The flag is written after the awaited cast has returned, so it stays false while a channel runs.
// What it points to must live as long as the coroutine, and the caller sets it to false
// beforehand.
Engine::Task<> CastToEnd(Ab::AbilityModel* spell, Engine::Vector3 direction, Engine::Vector3 target, bool* ended) {
    co_await spell->Cast(direction, target, false);
    *ended = true;
}

// Takes the file name without a folder: "200011_Haste" is loaded from
// DataContainers/Server/Cards/200011_Haste under the resource root. The root has to be set by
// then, which the fixture's base constructor does before a derived one loads its cards.
std::shared_ptr<DataContainers::WeaponCardServerData> BuiltInCard(const std::string& file) {
    return Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file);
}

SpellFixture::SpellFixture() {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    // The doubles below stand for the avatar's own animator and networked animator.
    MatchTest::AvatarWithout().insert("PlayerAnimator");
    MatchTest::AvatarWithout().insert("VTNetworkAnimator");
    MatchTest::AvatarWithout().insert("PlayerAudio");
    // Runs for each avatar that is built and adds the doubles in place of the parts left out
    // above, together with a selector for the auto-aim target.
    MatchTest::ExtraAvatarParts() = [](Engine::GameObject& root) {
        root.AddComponent<TestSource>();
        root.AddComponent<Gameplay::Model::AbilitySelector>();
        root.AddComponent<TestAnimator>();
        root.AddComponent<TestAudio>();
        root.AddComponent<TestNetworkAnimator>();
    };
    // Templates are registered per peer, as server and clients each build their own copy of a
    // spell. A template known on one side alone could not be spawned on the other.
    peerSetUp = [](Peer& peer) {
        Engine::RegisterNetworkTemplate(SpellTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<RecordingSpell>(); });
        Engine::RegisterNetworkTemplate(
            ModifierSpellTemplate, [](Engine::GameObject& root) { root.AddComponent<Ab::ModifierAbilityModel>(); });
        Engine::RegisterNetworkTemplate(ViewedSpellTemplate, [](Engine::GameObject& root) {
            root.AddComponent<RecordingSpell>();
            auto* view = root.AddComponent<Ab::AbilityView>();
            view->_castSoundEvent = "cast sound";
            view->_impactSound = "impact sound";
            Engine::GameObject& effect = Engine::GameObject::Create("CastEffect");
            // Passing false keeps the effect's local values instead of its world position, so it
            // sits at the root of the spell wherever that is placed.
            effect.transform().SetParent(&root.transform(), false);
            view->CastParticle = effect.AddComponent<Engine::ParticleSystem>();
        });
        Engine::RegisterNetworkTemplate(ViewedModifierSpellTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Ab::ModifierAbilityModel>();
            root.AddComponent<Ab::ModifierAbilityView>();
        });
        Engine::RegisterNetworkTemplate(UnitSpellTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<RecordingUnitSpell>(); });
        // A peer without a client, such as a dedicated server, skips this part. A new spell
        // template has to be added here as well as above for clients to accept its spawn.
        if (Engine::NetworkClient* client = peer.Client()) {
            client->RegisterTemplate(UnitSpellTemplate);
            client->RegisterTemplate(ViewedSpellTemplate);
            client->RegisterTemplate(ViewedModifierSpellTemplate);
            client->RegisterTemplate(SpellTemplate);
            client->RegisterTemplate(ModifierSpellTemplate);
        }
    };
}

SpellFixture::~SpellFixture() {
    // The match goes first, while the avatar hooks, templates and loaded cards it uses are still
    // there. As a member of the base class it would otherwise be destroyed after this body, when
    // those settings are already undone.
    harness.reset();
    MatchTest::ExtraAvatarParts() = nullptr;
    MatchTest::AvatarWithout().erase("PlayerAnimator");
    MatchTest::AvatarWithout().erase("VTNetworkAnimator");
    MatchTest::AvatarWithout().erase("PlayerAudio");
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
}

Ab::AbilityModel* SpellFixture::SpawnSpell(const std::string& userId, const std::string& cardId,
                                           const char* templatePath, bool withCard) {
    // Owner, source and card are set before Spawn, so the spell is complete when it goes onto the
    // network. Without a card the id is left untouched, for tests that assign it later. The
    // returned pointer is the server's copy, and clients get theirs in later steps.
    const std::uint32_t owner = IdOf(userId);
    return OnServer([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(templatePath);
        // Parks the spell far from the players, so it touches nobody by accident. Tests that
        // depend on where it starts move it themselves.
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
