/*
 * Runs a match whose avatars carry the real damage agent beside a scripted status component, and
 * records what the agents report on a client. Begin swaps the player template, starts the session,
 * joins the players and levels their health; the other helpers rely on the pointers it fills.
 * Attack then acts on the server, while Watch turns events raised on a client's copies of the
 * agents into text lines that tests can compare. The status double logs modifier calls in the same
 * textual way.
 */
#include "match/session/damage/test/DamageTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/net/NetworkIdentity.h"

#include <algorithm>

namespace VT::MatchTest {

using Gameplay::Model::DamageAgent;

namespace {
// Keeps a reference to the status component, so it must not outlive it. Absorbs is read at each
// hit, which lets a test change it after the receiver was made.
class PassThroughReceiver final : public Gameplay::Model::IDamageReceiver {
public:
    explicit PassThroughReceiver(DamageStatusDouble& status) : _status(status) {}
    std::int32_t RecieveDamage(std::uint32_t, std::int32_t damage, DamageReason, const std::string&,
                               Engine::Vector3) override {
        // Returns what is left after absorption: with Absorbs at 30, a hit of 100 gives 70 and a
        // hit of 20 gives 0, as the min keeps the result from dropping below zero.
        return _status.Absorbs ? damage - std::min(damage, *_status.Absorbs) : damage;
    }

private:
    DamageStatusDouble& _status;
};

void BuildAvatar(Engine::GameObject& root, bool regeneration) {
    // The callback puts the double on the avatar as its modifiers component, which the unchecked
    // cast in StatusOf depends on.
    MatchScene::AvatarVariant variant =
        RealAvatarVariant({}, [](Engine::GameObject& object) { return object.AddComponent<DamageStatusDouble>(); });
    if (!regeneration) {
        variant.Without.insert("RegenerationBehaviour");
    }
    MatchScene::BuildAvatar(root, variant);
}

// Dealt comes before attempted: agent 1 dealing 70 of 100 to agent 2 reads "2 by 1 70/100".
std::string Hit(const Gameplay::Model::AttackData& data) {
    return std::to_string(data.TargetId) + " by " + std::to_string(data.AttackerId) + " " +
           std::to_string(data.DamageDealt) + "/" + std::to_string(data.DamageAttempted);
}
} // namespace

VT_NETWORK_DESCRIBE(DamageStatusDouble, AModifiersBehaviour) {}

void DamageStatusDouble::RemoveModifierOnServer(const std::string& modifierId) {
    // Erases all equal entries, so one removal undoes repeated adds of the same modifier. The call
    // is logged even when nothing was active.
    std::erase(Active, modifierId);
    Calls.push_back("remove " + modifierId);
}

void DamageStatusDouble::AddModifierOnServer(const std::string& modifierId, std::int32_t level, std::uint32_t ownerId,
                                             const std::string& sourceId) {
    Active.push_back(modifierId);
    // Logging the health at the moment of the call lets a test tell whether a modifier was added
    // before or after the health changed. It reads 0 without an agent.
    auto* agent = GetComponent<DamageAgent>();
    Calls.push_back("add " + modifierId + " " + std::to_string(level) + " " + std::to_string(ownerId) + " " + sourceId +
                    " at " + std::to_string(agent ? agent->RemainHealth.Get() : 0));
}

bool DamageStatusDouble::IsModifierActive(std::string_view modifierId) const {
    return std::find(Active.begin(), Active.end(), modifierId) != Active.end();
}

std::unique_ptr<Gameplay::Model::IDamageReceiver> DamageStatusDouble::MakeReceiver() {
    return std::make_unique<PassThroughReceiver>(*this);
}

// The cast is unchecked, so the player must come from a match whose avatars carry this agent type.
DamageAgent* DamageMatch::AgentOf(Player* player) {
    return static_cast<DamageAgent*>(player->DamageAgent.Get());
}

DamageStatusDouble* DamageMatch::StatusOf(Player* player) {
    return static_cast<DamageStatusDouble*>(player->ModifiersBehaviour.Get());
}

// Needs a count of at least 2, since first and second are taken from the list. A failed assertion
// returns from Begin only, leaving later steps undone.
void DamageMatch::Begin(std::int32_t type, bool regeneration, int count, bool host) {
    Setting setting;
    setting.Host = host;
    setting.Modes = {.Type = type, .Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = count};
    setting.Type = type;
    setting.RealAvatars = true;
    setting.FrameTime = FrameTime;
    // The old template is unregistered before its replacement takes the same key. The flag is
    // captured by value, so the callbacks don't depend on this call's locals.
    setting.PeerSetUp = [regeneration](Engine::Testing::Peer&) {
        Engine::ObjectTemplates::Unregister(PlayerTemplate);
        Engine::RegisterNetworkTemplate(PlayerTemplate,
                                        [regeneration](Engine::GameObject& root) { BuildAvatar(root, regeneration); });
    };
    // Runs after the defaults are filled in, so a test can override any of them, and before the
    // match reads them.
    if (Customise) {
        Customise(setting);
    }
    StartMatch(setting);
    if (BeforeJoin) {
        BeforeJoin();
    }
    for (int i = 1; i <= count; ++i) {
        Join(*harness, "u" + std::to_string(i));
    }
    ASSERT_TRUE(harness->StepUntil(
        [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
    for (int i = 1; i <= count; ++i) {
        // The cast yields null for a missing player or one of another type, and the assertion
        // stops there before the health set-up below uses the pointer.
        players.push_back(OnServer(
            [&] { return dynamic_cast<Player*>(session->SessionPlayers().GetPlayer("u" + std::to_string(i))); }));
        ASSERT_NE(players.back(), nullptr);
    }
    first = players[0];
    second = players[1];
    OnServer([&] {
        for (Player* player : players) {
            AgentOf(player)->FullHealth = 1000;
            AgentOf(player)->RemainHealth = 1000;
        }
    });
    // These steps run before Begin returns, so a recorder attached afterwards does not see events
    // raised during them.
    harness->Step(3);
}

void DamageMatch::TearDown() {
    // Without a server there is nothing to run the reset on, as when set-up stopped early.
    if (server) {
        OnServer([] { Gameplay::Model::DamageServices::Current() = {}; });
    }
}

std::int32_t DamageMatch::Attack(Player* attacker, Player* target, std::int32_t damage) {
    return OnServer([&] {
        return AgentOf(attacker)->AttackOther(Id(target), damage, "100001", DamageReason::Weapon, "Fireball", {}, 2, {},
                                              true, false);
    });
}

// Subscribes once per client. Watching the same client again only points its existing entry at the
// new vector, so events are not recorded twice. The vector must live until Unwatch or another
// Watch replaces it.
void DamageMatch::Watch(Engine::Testing::Peer& client, std::vector<std::string>& seen) {
    for (auto& [peer, sink] : _sinks) {
        if (peer == &client) {
            sink = &seen;
            return;
        }
    }
    _sinks.emplace_back(&client, &seen);
    const std::size_t index = _sinks.size() - 1;
    // Looks the sink up by index at each event: a later Watch may redirect it, and growth of the
    // list would invalidate a reference. Entries are never erased, so the index stays valid.
    auto push = [this, index](std::string line) { _sinks[index].second->push_back(std::move(line)); };
    for (Player* player : {first, second}) {
        DamageAgent* copy = client.FindNetObject<DamageAgent>(Id(player));
        ASSERT_NE(copy, nullptr);
        client.Run([&] {
            using namespace Gameplay::Model;
            copy->OnDamageReceived.Subscribe([push](const AttackData& data) { push("received " + Hit(data)); });
            copy->OnDamageDealt.Subscribe([push](const AttackData& data) { push("dealt " + Hit(data)); });
            copy->HealthChangedOnClient.Subscribe(
                [push](DamageAgent*, std::int32_t value) { push("health " + std::to_string(value)); });
            copy->DamageStatistic.Subscribe(
                [push](std::uint32_t, std::uint32_t, std::int32_t full, std::int32_t dealt, bool, std::string id) {
                    push("statistic " + std::to_string(full) + " " + std::to_string(dealt) + " " + id);
                });
            copy->OnHealReceived.Subscribe([push](HealData data) {
                push("healed " + std::to_string(data.TargetId) + " by " + std::to_string(data.HealerId) + " " +
                     std::to_string(data.HealAmountReceived) + "/" + std::to_string(data.HealAmountAttempted));
            });
            copy->OnDied.Subscribe([push](const DeathData& data) {
                push("died " + std::to_string(data.TargetId) + " by " + std::to_string(data.AttackerId) + " kills " +
                     std::to_string(data.AttackerKillCount));
            });
            copy->OnKillEvent.Subscribe([push] { push("kill"); });
            // Only the id is recorded; the time value is left out of the line.
            copy->OnFullHPTimeChanged.Subscribe(
                [push](std::uint32_t id, std::int32_t) { push("full hp " + std::to_string(id)); });
            copy->OnBecameSpirit.Subscribe(
                [push](SpiritData data) { push("spirit " + std::to_string(data.TargetId)); });
            copy->OnKnockDown.Subscribe([push](const DeathData& data) {
                push("knocked " + std::to_string(data.TargetId) + " " + std::to_string(data.AttackerKillCount));
            });
            copy->OnDuelResurrect.Subscribe([push](std::uint32_t id) { push("duel resurrect " + std::to_string(id)); });
        });
    }
}

// The subscriptions stay in place and their lines go to a discard vector, so the caller's vector
// may be destroyed afterwards.
void DamageMatch::Unwatch(Engine::Testing::Peer& client) {
    for (auto& [peer, sink] : _sinks) {
        if (peer == &client) {
            sink = &_discarded;
        }
    }
}

// Keeps the recorded order. The prefix is plain text, not a whole word: "heal" keeps both "health
// 900" and "healed" lines, while "health " keeps just the first kind.
std::vector<std::string> DamageMatch::Only(const std::vector<std::string>& seen, const std::string& prefix) {
    std::vector<std::string> kept;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return line.starts_with(prefix); });
    return kept;
}

// The complement of Only for the same prefix; an empty prefix matches each line, so nothing is
// kept.
std::vector<std::string> DamageMatch::Without(const std::vector<std::string>& seen, const std::string& prefix) {
    std::vector<std::string> kept;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return !line.starts_with(prefix); });
    return kept;
}

} // namespace VT::MatchTest
