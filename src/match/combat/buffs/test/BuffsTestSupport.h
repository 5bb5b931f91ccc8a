#pragma once

// A running match of u1 and u2 whose avatars carry the catalogue's buffs, and builders of buff records.

#include "data/records/ModifierServerData.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/session/GameSession.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::CombatTest {

template <class Data, class F> std::shared_ptr<DC::BuffData> Buff(F&& fill) {
    auto data = std::make_shared<Data>();
    fill(*data);
    return data;
}
template <class Data> std::shared_ptr<DC::BuffData> Buff() {
    return std::make_shared<Data>();
}

inline std::shared_ptr<DC::BuffData> Ticking(float tick, std::shared_ptr<DC::BuffData> inner) {
    auto data = std::make_shared<DC::TickableBuffData>();
    data->Tick = tick;
    data->TickDuration = tick / 2;
    data->BuffData = std::move(inner);
    return data;
}

struct BuffMatch : CombatFixture {
    Player* attacker = nullptr;
    Player* target = nullptr;
    Engine::Testing::Peer* attackerClient = nullptr;
    Engine::Testing::Peer* targetClient = nullptr;

    void Begin() {
        Exp::RegisterCatalogueBuffs();
        modes = {.Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = 2};
        StartCombat();
        attackerClient = &Client("u1");
        targetClient = &Client("u2");
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        attacker = ServerPlayer("u1");
        target = ServerPlayer("u2");
        OnServer([&] {
            for (Player* player : {attacker, target}) {
                AgentOf(player)->FullHealth = 1000;
                AgentOf(player)->RemainHealth = 1000;
            }
        });
    }
    ModifiersBehaviour* Mods(Player* player) { return ModifiersOn(*server, player->AsNetId()); }
    // The modifier on the unit, from the other avatar (or from no one), as a hit's modifier module would add it.
    void Apply(Player* on, const std::string& modifier, Player* from = nullptr, std::int32_t level = 0) {
        OnServer([&] { Mods(on)->AddModifierOnServer(modifier, level, from ? from->AsNetId() : 0, "card"); });
        harness->Step(2);
    }
    void Remove(Player* on, const std::string& modifier) {
        OnServer([&] { Mods(on)->RemoveModifierOnServer(modifier); });
        harness->Step(2);
    }
    bool Active(Player* on, const std::string& modifier) {
        return OnServer([&] { return Mods(on)->IsModifierActive(modifier); });
    }
    // The attacker's weapon hit on the target: what got through.
    std::int32_t Hit(std::int32_t damage, DamageReason reason = DamageReason::Weapon, Player* from = nullptr,
                     Player* to = nullptr) {
        from = from ? from : attacker;
        to = to ? to : target;
        return OnServer([&] {
            return AgentOf(from)->AttackOther(to->AsNetId(), damage, "100001", reason, "Card", {}, 0, {}, false, false);
        });
    }
    std::int32_t Health(Player* player) {
        return OnServer([&] { return AgentOf(player)->RemainHealth.Get(); });
    }
    void SetHealth(Player* player, std::int32_t health) {
        OnServer([&] { AgentOf(player)->RemainHealth = health; });
    }
    // The special events the buffs raised on the unit's modifiers (not the engine's own activation events), as
    // the attacker's client receives them.
    std::vector<std::string> events;
    void RecordEvents(Player* on) {
        attackerClient->Run([&] {
            ModifiersOn(*attackerClient, on->AsNetId())
                ->OnModifierSpecialEvent.Subscribe(
                    [this](std::uint32_t, std::uint32_t, std::string modifier, std::string event) {
                        if (event != "OnActivate" && event != "OnDeactivate") {
                            events.push_back(modifier + ":" + event);
                        }
                    });
        });
    }
};

} // namespace VT::CombatTest
