#pragma once

// A match of a dedicated server and two clients whose avatars carry the real damage agent, with a status
// component stand-in, and a recorder of the agents' events on a client.

#include "match/session/damage/DamageAgent.h"
#include "testing/match/MatchTestSupport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::MatchTest {

// The avatar's modifiers, with the buff values the pipeline reads set by the test.
class DamageStatusDouble : public AModifiersBehaviour,
                           public Gameplay::Model::IDamageStatus,
                           public Gameplay::Model::IHealthRegenerationEffects {
    VT_NETWORK_CLASS(DamageStatusDouble);

public:
    bool Astral = false;
    std::vector<float> DamageBuffs, Resists, HealIncrease;
    std::optional<float> HealMultiplier;
    std::vector<std::string> Active;
    // "add <id> <level> <owner> <source> at <own health>", "remove <id>".
    std::vector<std::string> Calls;
    // What the receiver lets through of each hit; all when unset.
    std::optional<std::int32_t> Absorbs;

    std::vector<std::string> ActiveModifierIds() const override { return Active; }
    void RemoveModifierOnServer(const std::string& modifierId) override;
    void AddModifierOnServer(const std::string& modifierId, std::int32_t level, std::uint32_t ownerId,
                             const std::string& sourceId) override;
    void CastControlLostOnce() override {}

    bool IsAstral() const override { return Astral; }
    const std::vector<float>& DamageBuffValues() const override { return DamageBuffs; }
    const std::vector<float>& DamageResistValues() const override { return Resists; }
    const std::vector<float>& HealIncreaseValues() const override { return HealIncrease; }
    std::optional<float> LastHealMultiplier() const override { return HealMultiplier; }
    bool IsModifierActive(std::string_view modifierId) const override;
    // The giver of the first absorbing buff, when one is on.
    std::optional<std::uint32_t> AbsorberSender;
    std::vector<Gameplay::Model::AbsorberState> AbsorberStates;
    std::optional<std::uint32_t> AbsorberSenderId() const override { return AbsorberSender; }
    const std::vector<Gameplay::Model::AbsorberState>& Absorbers() const override { return AbsorberStates; }
    bool VisibleFor(std::uint32_t) const override { return true; }
    std::unique_ptr<Gameplay::Model::IDamageReceiver> MakeReceiver() override;

    std::vector<Gameplay::Model::RegenerationEffect> Regenerations;
    const std::vector<Gameplay::Model::RegenerationEffect>& ActiveRegenerations() const override {
        return Regenerations;
    }
};

struct DamageMatch : MatchFixture {
    static constexpr double FrameTime = 0.1;
    Player* first = nullptr;
    Player* second = nullptr;
    // u1, u2, ... in order.
    std::vector<Player*> players;

    // A match of that mode type with u1, u2 (and more when told) in progress, all at 1000 health; the avatars
    // regenerate when told; the server is a host when told.
    void Begin(std::int32_t type, bool regeneration = false, int count = 2, bool host = false);
    // Runs on the match's setting before Begin starts it (more peer or server set-up, other mode settings).
    std::function<void(Setting&)> Customise;
    // Runs once the session is up, before the clients join (bots to add, say).
    std::function<void()> BeforeJoin;
    void TearDown() override;
    Engine::Testing::Peer& ClientOf(int index) { return *harness->Peers()[static_cast<std::size_t>(index) + 1]; }
    static std::uint32_t Id(Player* player) { return player->AsNetId(); }
    static Gameplay::Model::DamageAgent* AgentOf(Player* player);
    static DamageStatusDouble* StatusOf(Player* player);
    // Server: the attacker's agent hits with card "100001" ("Fireball", level 2, modifier on).
    std::int32_t Attack(Player* attacker, Player* target, std::int32_t damage);
    // Records the events of both avatars' agents on that client into `seen` until Unwatch.
    void Watch(Engine::Testing::Peer& client, std::vector<std::string>& seen);
    void Unwatch(Engine::Testing::Peer& client);

    static std::vector<std::string> Only(const std::vector<std::string>& seen, const std::string& prefix);
    static std::vector<std::string> Without(const std::vector<std::string>& seen, const std::string& prefix);

private:
    std::vector<std::pair<Engine::Testing::Peer*, std::vector<std::string>*>> _sinks;
    std::vector<std::string> _discarded;
};

} // namespace VT::MatchTest
