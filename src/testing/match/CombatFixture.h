#pragma once

// The combat fixture: a match (dedicated server or host) whose real avatars carry ModifiersBehaviour, the
// real damage agent and the modifier spells' hook, with clients arriving over loopback on the manual clock, and test
// modifier records whose probe buffs write what they receive into each peer's log.

#include "data/records/ModifierServerData.h"
#include "match/combat/BuffBase.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/MatchTestSupport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::CombatTest {

namespace DC = DataContainers;
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::ModifiersBehaviour;

// A probe buff: counted as itself only.
class ProbeBuffData final : public DC::BuffData {
public:
    std::string Name;
};
// A probe that also takes away casting and movement (a stun).
class ProbeStunData final : public DC::BuffData {
public:
    std::string Name;
};

// What this world's probes received, in order: "+name t<ticks>", "~name", "-name" (update only when asked).
std::vector<std::string>& BuffLog();
bool& LogUpdates();
// The message of each probe's last activation, by probe name.
std::map<std::string, Exp::ModifierMessage>& LastMessage();
// The spawn freeze of avatars built from now on, on every peer (0: none).
float& FreezeAtSpawn();

class ProbeBuff : public Exp::BuffBase {
public:
    explicit ProbeBuff(const Exp::ModifierArgs& args) : ProbeBuff(args, Exp::KindsOf<Exp::IBuffElement>()) {}
    void OnActivate(const Exp::ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;

protected:
    ProbeBuff(const Exp::ModifierArgs& args, std::vector<Exp::Kind> kinds);
    std::string _name;
};

class ProbeStunBuff final : public ProbeBuff, public Exp::ICastDisable, public Exp::IMoveDisable {
public:
    explicit ProbeStunBuff(const Exp::ModifierArgs& args)
        : ProbeBuff(args, Exp::KindsOf<Exp::ICastDisable, Exp::IMoveDisable, Exp::IBuffElement>()) {}
    void OnActivate(const Exp::ModifierMessage& message) override { ProbeBuff::OnActivate(message); }
    void OnUpdate(float deltaTime) override { ProbeBuff::OnUpdate(deltaTime); }
    void OnDeactivate() override { ProbeBuff::OnDeactivate(); }
};

// A probe that is also counted as the kind K (fear, lost control, astral form, ...).
template <class K> class ProbeKindData final : public DC::BuffData {
public:
    std::string Name;
};
template <class K> class ProbeKindBuff final : public ProbeBuff, public K {
public:
    explicit ProbeKindBuff(const Exp::ModifierArgs& args) : ProbeBuff(args, Exp::KindsOf<K, Exp::IBuffElement>()) {
        _name = static_cast<const ProbeKindData<K>&>(*args.Data).Name;
    }
    void OnActivate(const Exp::ModifierMessage& message) override { ProbeBuff::OnActivate(message); }
    void OnUpdate(float deltaTime) override { ProbeBuff::OnUpdate(deltaTime); }
    void OnDeactivate() override { ProbeBuff::OnDeactivate(); }
};

// The match spine's avatar, with the real damage agent, the real modifiers and the modifier spells' hook.
void BuildAvatar(Engine::GameObject& root);
// Run at the end of BuildAvatar on every peer, when set (components a test adds to every avatar).
std::function<void(Engine::GameObject& root, Player& player)>& AvatarExtras();

// The buff factory's rows of the probes (ProbeOf registers its own kind); idempotent.
void RegisterProbes();
std::shared_ptr<DC::BuffData> Probe(const std::string& name);
std::shared_ptr<DC::BuffData> Stun(const std::string& name);
template <class K> std::shared_ptr<DC::BuffData> ProbeOf(const std::string& name) {
    static const bool registered = [] {
        Exp::BuffFabric::Register<ProbeKindData<K>, ProbeKindBuff<K>>();
        return true;
    }();
    (void)registered;
    auto data = std::make_shared<ProbeKindData<K>>();
    data->Name = name;
    return data;
}
std::shared_ptr<DC::ModifierServerData> ModifierRecord(const std::string& id, DC::StackMode mode,
                                                       std::vector<float> durations,
                                                       std::vector<std::shared_ptr<DC::BuffData>> buffs);

struct CombatFixture : MatchTest::MatchFixture {
    // The modifier records of the match; set before StartCombat.
    std::vector<std::shared_ptr<DC::ModifierServerData>> records;
    // The match's modes; set before StartCombat (by default the match stays in its lobby).
    MatchTest::ModeSettings modes{.Created = 1000, .MaximumPlayers = 6};
    // Every world gets a physics world; set before StartCombat.
    bool physics = false;
    // The session's game mode type (0 free-for-all, 1 team); set before StartCombat.
    std::int32_t modeType = 0;
    // Other records of the match (cards, ...), registered with the modifier records.
    std::vector<std::shared_ptr<Identified>> otherRecords;
    // Runs in every peer's world after the match templates are registered (to add templates of its own).
    std::function<void(Engine::Testing::Peer&)> peerSetUp;

    ~CombatFixture() override;
    // A match with the records; frames of 0.1 s unless told.
    void StartCombat(bool host = false, double frameTime = 0.1);
    // A client for the user, with its avatar connected (frames stepped until it is).
    Engine::Testing::Peer& Client(const std::string& userId, const std::string& peerName = {});
    // The server's avatar of the user (its modifiers on that peer: ModifiersOn).
    Player* ServerPlayer(const std::string& userId);
    // The avatar's damage agent (on the peer the avatar belongs to).
    static Gameplay::Model::DamageAgent* AgentOf(Player* player);
    static ModifiersBehaviour* ModifiersOn(Engine::Testing::Peer& peer, std::uint32_t netId);
    static std::vector<std::string> LogOn(Engine::Testing::Peer& peer);
    // Server: moves the user's avatar to the team of the other user's avatar.
    void JoinTeamOf(const std::string& userId, const std::string& otherUserId);
};

} // namespace VT::CombatTest
