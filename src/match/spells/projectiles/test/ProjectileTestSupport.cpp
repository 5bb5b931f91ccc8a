/*
 * Builds the match the projectile tests run in and records what its projectiles do. The
 * constructor only loads records and hooks into avatar building and peer set-up; the match itself
 * starts in StartWith, so the helpers that touch players, units or projectiles need that call
 * first. Each peer's set-up adds an EventRecorder that turns projectile events into strings, which
 * tests read through EventsOn, while impulses on the avatars are collected on the server in
 * _pushes by net id. Server objects are read and changed inside OnServer, because the peers'
 * worlds are separate.
 */
#include "ProjectileTestSupport.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/scene/MatchScene.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/ProjectileSpellTemplates.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace VT::ProjectileTest {

namespace {
// One list per world: which one ProjectileEvents returns depends on the world that is current, so
// reads and clears go through a peer's Run.
Engine::PerWorld<std::vector<std::string>> s_events;
Engine::PerWorld<std::vector<Engine::Ref<Ab::PooledProjectileModel>>> s_recorded;

// The handlers append one string per event to the list of the world that raises it. The destroy
// text is put together from two flags, so it is one of "destroy", "destroy explode", "destroy hit"
// and "destroy explode hit".
void Record(Ab::PooledProjectileModel& projectile) {
    projectile.OnProjectileShoot.Subscribe([](Ab::CastData) { ProjectileEvents().push_back("shoot"); });
    projectile.OnProjectileImpact.Subscribe(
        [](Ab::HitData data) { ProjectileEvents().push_back(data.IsHealImpact ? "heal impact" : "impact"); });
    projectile.OnReflect.Subscribe([] { ProjectileEvents().push_back("reflect"); });
    projectile.OnMaxDistanceReached.Subscribe([] { ProjectileEvents().push_back("max distance"); });
    projectile.OnProjectileDestroy.Subscribe([](Ab::DestroyData data) {
        ProjectileEvents().push_back(std::string("destroy") + (data.Explode ? " explode" : "") +
                                     (data.Hit ? " hit" : ""));
    });
}

// Every projectile of the world, recorded once (the pools may grow).
class EventRecorder : public Engine::MonoBehaviour {
protected:
    void Update() override {
        // Searched again in every Update because projectiles can be added at any time; s_recorded
        // keeps a second subscription from doubling the strings. Whatever a projectile raises
        // before the first Update that finds it is not recorded.
        for (Ab::PooledProjectileModel* projectile : Engine::Object::FindObjectsOfType<Ab::PooledProjectileModel>()) {
            auto& recorded = *s_recorded;
            if (std::find(recorded.begin(), recorded.end(), Engine::Ref<Ab::PooledProjectileModel>(projectile)) ==
                recorded.end()) {
                recorded.emplace_back(projectile);
                Record(*projectile);
            }
        }
    }
};
} // namespace

std::vector<std::string>& ProjectileEvents() {
    return *s_events;
}

std::string ReflectModifier(std::int32_t pool) {
    return "reflect" + std::to_string(pool);
}

std::string Text(Vector3 value) {
    // Adding 0.0F turns a negative zero into a plain one: -0.0004 becomes -0.4, rounds to -0 and
    // would print as "-0". The stream keeps six significant digits, so 1234.567 prints as 1234.57.
    auto round = [](float v) { return std::round(v * 1000.0F) / 1000.0F + 0.0F; };
    std::ostringstream text;
    text << round(value.x) << ',' << round(value.y) << ',' << round(value.z);
    return text.str();
}

ProjectileFixture::ProjectileFixture(const std::vector<std::string>& cardFiles,
                                     const std::vector<std::string>& modifierFiles) {
    for (const std::string& file : modifierFiles) {
        records.push_back(
            Engine::Resources::Load<DataContainers::ModifierServerData>("DataContainers/Server/Modifiers/" + file));
    }
    Gameplay::Model::Modifiers::Experimental::RegisterCatalogueBuffs();
    auto absorber = [](std::int32_t pool) {
        auto data = std::make_shared<DataContainers::DamageAbsorberBuffData>();
        data->AbsorbDamageList = std::vector<std::int32_t>{pool};
        return data;
    };
    for (std::int32_t pool : {ReflectPool, ReflectPool + 1}) {
        records.push_back(
            CombatTest::ModifierRecord(ReflectModifier(pool), DataContainers::StackMode::RESTART, {100},
                                       {std::make_shared<DataContainers::ReflectiveBuffData>(), absorber(pool)}));
    }
    records.push_back(CombatTest::ModifierRecord(
        AstralModifier, DataContainers::StackMode::RESTART, {100},
        {CombatTest::ProbeOf<Gameplay::Model::Modifiers::Experimental::IAstral>(AstralModifier)}));
    for (const std::string& file : cardFiles) {
        otherRecords.push_back(
            Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file));
    }
    // Copied before the hook is replaced, so the new one can call the old without calling itself.
    // The hook reads movingAvatars when an avatar is built, which lets a derived fixture set the
    // flag in its own constructor. It also holds this, so the fixture has to be alive whenever an
    // avatar is built.
    auto baseParts = MatchTest::ExtraAvatarParts();
    MatchTest::ExtraAvatarParts() = [baseParts, this](Engine::GameObject& root) {
        if (baseParts) {
            baseParts(root);
        }
        // What projectiles strike: a standing body's height (the scene's moving avatar has its own ground
        // sphere besides).
        auto* body = root.AddComponent<Engine::CapsuleCollider>();
        body->setCenter({0, 1, 0});
        body->setRadius(0.5F);
        body->setHeight(2.0F);
        // The scene's movement parts bring their own forces.
        if (!movingAvatars) {
            root.AddComponent<PlayerForceController>();
        }
    };
    auto baseSetUp = peerSetUp;
    peerSetUp = [baseSetUp](Peer& peer) {
        baseSetUp(peer);
        Ab::RegisterProjectileSpellTemplates();
        Engine::RegisterNetworkTemplate(UnitTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Engine::BoxCollider>();
            root.AddComponent<DamageAgent>();
        });
        if (Engine::NetworkClient* client = peer.Client()) {
            for (const std::string& path : Ab::ProjectileSpellTemplatePaths()) {
                client->RegisterTemplate(path);
            }
            client->RegisterTemplate(UnitTemplate);
        }
        Engine::GameObject::Create("ProjectileEvents").AddComponent<EventRecorder>();
    };
}

void ProjectileFixture::StartWith(const std::string& cardId, bool host) {
    // Has to happen before StartHand, after which the avatars already exist.
    if (movingAvatars) {
        // The scene's own movement parts: the body, teleports and synchronised positions.
        MatchTest::AvatarWithout().erase(std::string(MatchScene::AvatarPart::Movement));
    }
    StartHand({cardId}, true, host);
    for (Player* player : {u1, u2}) {
        auto* forces = OnServer([&] { return player->GetComponent<PlayerForceController>(); });
        OnServer([&] {
            forces->OnImpulse.Subscribe([this, id = player->AsNetId()](Vector3 force, std::string reason) {
                _pushes[id].push_back(Text(force) + " " + reason);
            });
        });
    }
    SetMana(u1, 10);
    // Drops what was raised while the match started; recorded pushes are kept.
    ClearEvents();
}

void ProjectileFixture::CastAt(Vector3 target, int frames) {
    HandTest::ScriptedHand* mine = HandIn(*c1, "u1");
    // Attack is called in the world of the caster's client, so the cast has to reach the server
    // over the network. With the default of 0 frames nothing has advanced when this returns.
    EXPECT_TRUE(c1->Run([&] { return mine->Attack(target, 0, false); }));
    harness->Step(frames);
}

void ProjectileFixture::ClearEvents() {
    for (const auto& peer : harness->Peers()) {
        peer->Run([] { ProjectileEvents().clear(); });
    }
}

std::int32_t ProjectileFixture::HealthOf(Player* player) {
    return OnServer([&] { return AgentOf(player)->RemainHealth.Get(); });
}

Vector3 ProjectileFixture::PositionOn(Peer& peer, const std::string& userId) {
    Player* player = AvatarIn(peer, userId);
    return peer.Run([&] { return player->transform().position(); });
}

DamageAgent* ProjectileFixture::SpawnUnit(Vector3 at, Vector3 size) {
    DamageAgent* unit = OnServer([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(UnitTemplate);
        // Lifted by 1 so that the default box, 2 high, stands on the ground from y 0 to 2. Health
        // is set before Spawn, so the unit enters the network with its 1000.
        object->transform().setPosition(at + Vector3{0, 1, 0});
        object->GetComponent<Engine::BoxCollider>()->setSize(size);
        auto* agent = object->GetComponent<DamageAgent>();
        agent->FullHealth = 1000;
        agent->RemainHealth = 1000;
        server->Server()->Spawn(*object);
        return agent;
    });
    harness->Step(2);
    return unit;
}

Engine::GameObject* ProjectileFixture::Wall(Vector3 centre, const char* tag) {
    return OnServer([&] {
        // Created in the server's world and not spawned, so clients get no such object. The box is
        // 3 wide along x and 0.2 thick along z, a barrier across a flight along z until a caller
        // turns it.
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setLayer(LevelConfigurator::WALL_LAYER);
        wall.setTag(tag);
        wall.transform().setPosition(centre + Vector3{0, 1, 0});
        wall.AddComponent<Engine::BoxCollider>()->setSize({3, 3, 0.2F});
        return &wall;
    });
}

std::vector<Ab::ProjectileModel*> ProjectileFixture::ProjectilesOf(Player* caster) {
    const std::uint32_t spell = HandOn(*server, caster->UserId())[0];
    return OnServer([&] {
        std::vector<Ab::ProjectileModel*> found;
        auto* object = server->Server()->FindLocalObject(spell);
        // The result is empty when the spell, its pooled ability or its pool is absent. The cast
        // below gives null for a pooled projectile of another class, which keeps the entries in
        // pool order.
        auto* ability = object ? object->GetComponent<Ab::PooledProjectileAbility>() : nullptr;
        if (ability && ability->Pool()) {
            for (const auto& projectile : ability->Pool()->Projectiles()) {
                found.push_back(dynamic_cast<Ab::ProjectileModel*>(projectile.Get()));
            }
        }
        return found;
    });
}

// Subscribes to the projectiles in the pool at this moment, so it must follow StartWith, and
// projectiles added later are not counted. The number passed to the action is shared by the
// caster's whole pool: a shot by one projectile and then one by another get consecutive numbers.
void ProjectileFixture::OnEachShot(Player* caster, std::function<void(int shots)> action) {
    const std::uint32_t id = OnServer([&] { return caster->AsNetId(); });
    for (Ab::ProjectileModel* projectile : ProjectilesOf(caster)) {
        OnServer([&] {
            projectile->OnProjectileShoot.Subscribe([this, id, action](Ab::CastData) {
                if (action) {
                    action(++_shots[id]);
                }
            });
        });
    }
}

int ProjectileFixture::Shots() {
    const std::vector<std::string> events = EventsOn(*server);
    return static_cast<int>(std::count(events.begin(), events.end(), "shoot"));
}

std::vector<std::string>& ProjectileFixture::PushesOn(Player* player) {
    // operator[] makes an empty list for an avatar that was never pushed, which is what a test for
    // no pushes reads.
    return _pushes[OnServer([&] { return player->AsNetId(); })];
}

} // namespace VT::ProjectileTest
