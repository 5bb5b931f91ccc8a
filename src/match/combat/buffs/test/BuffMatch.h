#pragma once

// The buff tests' matches, with the buff catalogue in the factory and modifier records made of real buff data:
// the hand's match of u1 and u2 (u1 at the origin, u2 five units north), and the arena match whose avatars
// have bodies and move.

#include "data/records/ModifierServerData.h"
#include "engine/core/Transform.h"
#include "match/arena/Movement.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "testing/match/ArenaMatch.h"
#include "testing/match/HandFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::BuffTest {

namespace DC = DataContainers;
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::ModifiersBehaviour;

template <class T> std::shared_ptr<T> Buff() {
    return std::make_shared<T>();
}
inline std::shared_ptr<DC::ModifierServerData> Record(const std::string& id,
                                                      std::vector<std::shared_ptr<DC::BuffData>> buffs,
                                                      float duration = 100,
                                                      DC::StackMode mode = DC::StackMode::RESTART) {
    return CombatTest::ModifierRecord(id, mode, {duration}, std::move(buffs));
}

struct BuffMatch : HandTest::HandFixture {
    BuffMatch() { Exp::RegisterCatalogueBuffs(); }
    std::uint32_t NetId(Player* player) {
        return OnServer([&] { return player->AsNetId(); });
    }
    ModifiersBehaviour* Modifiers(Peer& peer, Player* player) { return ModifiersOn(peer, NetId(player)); }
    // On the server, as the sender's spell would: then two frames for the calls to arrive.
    void ApplyFrom(Player* target, const std::string& modifier, Player* sender, std::int32_t level = 0) {
        const std::uint32_t from = sender ? NetId(sender) : 0;
        OnServer([&] { Modifiers(*server, target)->AddModifierOnServer(modifier, level, from, modifier); });
        harness->Step(2);
    }
    bool Active(Peer& peer, Player* player, const std::string& modifier) {
        ModifiersBehaviour* modifiers = Modifiers(peer, player);
        return peer.Run([&] { return modifiers->IsModifierActive(modifier); });
    }
    // Whether the modifier is active on the server and on each client, in that order.
    std::vector<bool> ActiveEverywhere(Player* player, const std::string& modifier) {
        return {Active(*server, player, modifier), Active(*c1, player, modifier), Active(*c2, player, modifier)};
    }
    Vector3 PositionOn(Peer& peer, const std::string& userId) {
        Player* player = AvatarIn(peer, userId);
        return peer.Run([&] { return player->transform().position(); });
    }
    std::vector<Peer*> Everyone() { return {server, c1, c2}; }
};

// u1 at (-5, 0, 0) and u2 at (5, 0, 0), each moving its own avatar, with the real damage agent.
struct ArenaBuffMatch : ArenaTest::ArenaMatch {
    Peer* c1 = nullptr;
    Peer* c2 = nullptr;

    ArenaBuffMatch() {
        Exp::RegisterCatalogueBuffs();
        realDamage = true;
    }
    void StartArena() {
        StartMatch();
        c1 = &Join("u1");
        c2 = &Join("u2");
        UntilInProgress();
        ASSERT_TRUE(harness->StepUntil([&] {
            return c1->Run([&] { return OwnsObject(*PartOn<Movement>(*c1, "u1")); }) &&
                   c2->Run([&] { return OwnsObject(*PartOn<Movement>(*c2, "u2")); });
        }));
        Teleport("u1", {-5, 0, 0});
        Teleport("u2", {5, 0, 0});
    }
    void Teleport(const std::string& userId, Vector3 at) {
        server->Run([&] { PartOn<Movement>(*server, userId)->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
        harness->Step(50);
    }
    std::uint32_t NetId(const std::string& userId) {
        Player* player = AvatarOn(*server, userId);
        return server->Run([&] { return player->AsNetId(); });
    }
    void ApplyFrom(const std::string& target, const std::string& modifier, const std::string& sender,
                   std::int32_t level = 0) {
        auto* modifiers = PartOn<ModifiersBehaviour>(*server, target);
        const std::uint32_t from = NetId(sender);
        server->Run([&] { modifiers->AddModifierOnServer(modifier, level, from, modifier); });
        harness->Step(2);
    }
    void Remove(const std::string& target, const std::string& modifier) {
        auto* modifiers = PartOn<ModifiersBehaviour>(*server, target);
        server->Run([&] { modifiers->RemoveModifierOnServer(modifier); });
        harness->Step(2);
    }
    std::vector<Peer*> Everyone() { return {server, c1, c2}; }
};

} // namespace VT::BuffTest
