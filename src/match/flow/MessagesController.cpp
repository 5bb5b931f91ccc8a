/*
 * Connects the match's events to the two message containers. StartUp subscribes in stages, waiting
 * for each source to exist, and OnDestroy undoes subscriptions according to how far that got.
 * Handlers resolve net ids to players, pick a container with OnMySide or SideOf, and forward the
 * values. Deaths and knock-downs go through Slain, which picks the opposite side from pickups, and
 * are then raised again as OnKillStreak.
 */
#include "match/flow/MessagesController.h"

#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/WaitUntil.h"
#include "match/arena/Airdrop.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/MessagesContainer.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/spells/LinkContainer.h"

namespace VT {

namespace {

// Null passes straight through, since dynamic_cast of a null pointer gives null. The result is
// also null for an avatar that is not a Player or whose damage agent is of another type, so
// callers test only the result.
Gameplay::Model::DamageAgent* AgentOf(const SessionAvatar* avatar) {
    const auto* player = dynamic_cast<const Player*>(avatar);
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

} // namespace

bool MessagesController::OnMySide(const SessionAvatar* avatar) {
    // Before the local player exists nobody is on its side, so every avatar counts as the other
    // side until then.
    const SessionAvatar* my = Player::My();
    if (!my || !avatar) {
        return false;
    }
    if (avatar == my) {
        return true;
    }
    // Outside the team modes nobody shares a team with the local player.
    const std::uint32_t team = Team::ByPlayer(my->AsNetId());
    // Team 0 means no team. Without the first test, two players who both have 0 could pass as
    // team-mates; with it, a local player on team 0 has only itself on its side, while one on team
    // 2 also has the others of team 2.
    return team != 0 && Team::Same(my, avatar);
}

void MessagesController::Awake() {
    // The newest controller wins: it removes the earlier one and takes its place as the instance.
    if (MessagesController* existing = Instance(); existing && existing != this) {
        Engine::Object::Destroy(&existing->gameObject());
    }
    *_instance = this;
}

void MessagesController::Start() {
    // Run as a coroutine because the subscriptions have to wait for objects that appear later in
    // the match.
    StartCoroutine(StartUp());
}

void MessagesController::OnDestroy() {
    // Cleared only if it still points here. A controller replaced in Awake is destroyed after the
    // new one has registered, and must not wipe that entry.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    SessionAvatar::OnPlayerCreated().Unsubscribe({this, &MessagesController::OnPlayerCreated});
    // These events are static and outlive this object, so handlers left on them would point at a
    // destroyed controller. The flag is false if StartUp had not yet reached them.
    if (_staticsAttached) {
        Rune::OnRuneAppear().Unsubscribe({this, &MessagesController::OnRuneAppear});
        Rune::OnRuneTaken().Unsubscribe({this, &MessagesController::OnRuneTaken});
        Airdrop::OnStartSpawn().Unsubscribe({this, &MessagesController::OnStartSpawnAirdrop});
        Airdrop::OnEndSpawn().Unsubscribe({this, &MessagesController::OnEndSpawnAirdrop});
        ManasphereModel::OnPickup().Unsubscribe({this, &MessagesController::OnPickupManasphere});
    }
    // Empty when StartUp never got past its last wait, or when the manager has gone.
    if (_healthPacks) {
        _healthPacks->OnPickHealthPack.Unsubscribe({this, &MessagesController::OnPickHealthPack});
        _healthPacks->OnAppearIn.Unsubscribe({this, &MessagesController::OnAppearinHealthPack});
        _healthPacks->OnAppeared.Unsubscribe({this, &MessagesController::OnAppearedHealthPack});
    }
    if (_myModifiers) {
        _myModifiers->OnAddingModifier.Unsubscribe({this, &MessagesController::OnAddingModifier});
    }
    if (_myHitCounter) {
        _myHitCounter->OnUpdateHitCounter.Unsubscribe({this, &MessagesController::OnUpdateHitCounter});
    }
}

Engine::Task<> MessagesController::StartUp() {
    // Subscribed before the first wait, so that avatars created while the task is waiting still
    // get their death handlers.
    SessionAvatar::OnPlayerCreated().Subscribe({this, &MessagesController::OnPlayerCreated});
    // The instance is tested first because the condition is polled from the start, when there may
    // be no session yet.
    Engine::WaitUntil started(
        [] { return GameSession::Instance() && GameSession::Instance()->State.Get() > GameSessionState::PreStart; });
    co_await started;
    Engine::WaitUntil known([] { return Player::My() != nullptr; });
    co_await known;
    Player* my = Player::My();
    // The cast gives null when the player's modifiers are of another type; the feed then just
    // shows no curse hint.
    _myModifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(my->ModifiersBehaviour.Get());
    if (_myModifiers) {
        _myModifiers->OnAddingModifier.Subscribe({this, &MessagesController::OnAddingModifier});
    }
    // Kept in a member so that OnDestroy can unsubscribe from the same object, if it still exists.
    _myHitCounter = my->GetComponent<Gameplay::Model::DamageAgentHitCounter>();
    if (_myHitCounter) {
        _myHitCounter->OnUpdateHitCounter.Subscribe({this, &MessagesController::OnUpdateHitCounter});
    }
    Engine::WaitUntil rings(
        [] { return Gameplay::LinkContainer::Instance() && Gameplay::LinkContainer::Instance()->RingHexSystemModel; });
    // The static events below are attached only after this wait, so runes, airdrops and
    // manaspheres are not reported before the ring system exists.
    co_await rings;
    if (auto* ring = dynamic_cast<RingHexSystemModel*>(Gameplay::LinkContainer::Instance()->RingHexSystemModel.Get())) {
        ring->EventOnGroundFallOnClient.Subscribe({this, &MessagesController::OnGroundFall});
    }
    Rune::OnRuneAppear().Subscribe({this, &MessagesController::OnRuneAppear});
    Rune::OnRuneTaken().Subscribe({this, &MessagesController::OnRuneTaken});
    Airdrop::OnStartSpawn().Subscribe({this, &MessagesController::OnStartSpawnAirdrop});
    Airdrop::OnEndSpawn().Subscribe({this, &MessagesController::OnEndSpawnAirdrop});
    ManasphereModel::OnPickup().Subscribe({this, &MessagesController::OnPickupManasphere});
    // Set after the last of the five subscriptions, with no wait in between, so OnDestroy sees
    // either all of them or none.
    _staticsAttached = true;
    // A map without health packs keeps the task here for the rest of the match.
    Engine::WaitUntil packs([] { return HealthPackManager::Instance() != nullptr; });
    co_await packs;
    _healthPacks = HealthPackManager::Instance();
    _healthPacks->OnPickHealthPack.Subscribe({this, &MessagesController::OnPickHealthPack});
    _healthPacks->OnAppearIn.Subscribe({this, &MessagesController::OnAppearinHealthPack});
    _healthPacks->OnAppeared.Subscribe({this, &MessagesController::OnAppearedHealthPack});
}

// For pickups: a gain by the local side goes left, one by anybody else goes right. The result is
// null if that container is not assigned, so callers check it.
MessagesContainer* MessagesController::SideOf(const SessionAvatar* taker) const {
    return OnMySide(taker) ? _leftMessagesContainer.Get() : _rightMessagesContainer.Get();
}

void MessagesController::OnPlayerCreated(SessionAvatar* avatar) {
    // Subscribes to both events for each avatar, whichever side it is on; the side is decided when
    // the event arrives.
    if (auto* agent = AgentOf(avatar)) {
        agent->OnDied.Subscribe({this, &MessagesController::OnGotKill});
        agent->OnKnockDown.Subscribe({this, &MessagesController::OnGotKnockdown});
    }
    auto* crystals = avatar ? avatar->GetComponent<ObjectiveCrystals>() : nullptr;
    if (!crystals) {
        return;
    }
    // The lambda keeps the net id and looks the player up when the event fires, so it holds no
    // pointer to an avatar that may be gone by then.
    const std::uint32_t owner = avatar->AsNetId();
    // A Ref rather than a raw this, so the lambda can tell that the controller no longer exists.
    Engine::Ref<MessagesController> self(this);
    crystals->OnExtraAbilityNext.Subscribe([self, owner](std::vector<std::uint32_t> offered, std::uint32_t /*next*/) {
        Player* player = Player::GetPlayerByNetID(owner);
        // Also guards the call to front() below, which is undefined on an empty vector.
        if (!self || !player || offered.empty()) {
            return;
        }
        if (MessagesContainer* side =
                OnMySide(player) ? self->_leftMessagesContainer.Get() : self->_rightMessagesContainer.Get()) {
            // Only the first offered ability is announced: an offer of 7 and 9 gives one message
            // for 7.
            side->OnGotSuperSpell(player, offered.front());
        }
    });
}

void MessagesController::Slain(Player* player) {
    // A death on the local player's side is news against it.
    MessagesContainer* side = OnMySide(player) ? _rightMessagesContainer.Get() : _leftMessagesContainer.Get();
    // A null player reaches this point too, because OnMySide returns false for it and the left
    // side is chosen; the test here stops it.
    if (side && player) {
        side->OnPlayerSlain(player);
    }
}

void MessagesController::OnGotKill(const Gameplay::Model::DeathData& data) {
    Player* target = Player::GetPlayerByNetID(data.TargetId);
    if (auto* agent = AgentOf(target)) {
        // Unsubscribes after the first death, so this handler reports one death per avatar at
        // most.
        agent->OnDied.Unsubscribe({this, &MessagesController::OnGotKill});
    }
    Slain(target);
    // Raised even when the target cannot be found, so the announcer does not depend on whether the
    // feed shows the death.
    OnKillStreak.Invoke(data.AttackerId, data.AttackerKillCount, data.Reason);
    const Player* attacker = Player::GetPlayerByNetID(data.AttackerId);
    // Shown for the local player's own streaks alone: a count of 1 gives nothing, a count of 3
    // gives a message with 3. The attacker is tested for null first, since otherwise an unknown
    // attacker would equal a missing local player.
    if (data.AttackerKillCount >= 2 && attacker && attacker == Player::My() && _leftMessagesContainer) {
        _leftMessagesContainer->ShowMultiKillMessage(data.AttackerKillCount);
    }
}

void MessagesController::OnGotKnockdown(const Gameplay::Model::DeathData& data) {
    Player* target = Player::GetPlayerByNetID(data.TargetId);
    // Uses the same message as a death, so the feed does not tell the two apart.
    Slain(target);
    if (auto* agent = AgentOf(target)) {
        // As with deaths, only the first knock-down of an avatar is handled here.
        agent->OnKnockDown.Unsubscribe({this, &MessagesController::OnGotKnockdown});
    }
    // Passes 1 whatever the data's own kill count says, so a knock-down is never raised as a
    // longer streak.
    OnKillStreak.Invoke(data.AttackerId, 1, data.Reason);
}

void MessagesController::OnAddingModifier(std::string modifierId) {
    // Other modifiers pass without a message. Comparing a std::string with the constant compares
    // the text, not the pointers.
    if (modifierId == CurseModifier && _leftMessagesContainer) {
        _leftMessagesContainer->OnGotCurseModifier();
    }
}

void MessagesController::OnUpdateHitCounter(std::int32_t hits, std::int32_t damage) {
    if (_leftMessagesContainer) {
        // Always left, since the counter belongs to the local player.
        _leftMessagesContainer->OnUpdateHitCounter(hits, damage);
    }
}

void MessagesController::OnQuestCompleted(const std::string& questName, std::shared_ptr<Engine::Sprite> icon) {
    if (_leftMessagesContainer) {
        // The sprite is moved on, so it must not be used after this call.
        _leftMessagesContainer->OnQuestComplete(questName, std::move(icon));
    }
}

void MessagesController::OnGroundFall(std::int32_t index, std::int32_t /*count*/) {
    if (_leftMessagesContainer) {
        // Forwards the index alone; the count is not needed by the container.
        _leftMessagesContainer->OnGroundFall(index);
    }
}

void MessagesController::OnRuneAppear(std::string /*guid*/, Engine::Vector3 /*position*/) {
    if (_leftMessagesContainer) {
        _leftMessagesContainer->OnRuneAppear();
    }
}

void MessagesController::OnRuneTaken(std::uint32_t capturer, std::string modifierId, std::string /*guid*/,
                                     Engine::Vector3 /*position*/) {
    const Player* taker = Player::GetPlayerByNetID(capturer);
    // A taker that cannot be found gives no message at all, because both the side and the nickname
    // come from it. The taker may therefore be used freely inside the branch.
    if (MessagesContainer* side = taker ? SideOf(taker) : nullptr) {
        side->OnRuneTaken(modifierId, taker->Nickname());
    }
}

void MessagesController::OnStartSpawnAirdrop(Airdrop* /*box*/) {
    if (_leftMessagesContainer) {
        _leftMessagesContainer->OnStartSpawnAirdrop();
    }
}

void MessagesController::OnEndSpawnAirdrop(Airdrop* /*box*/) {
    if (_leftMessagesContainer) {
        _leftMessagesContainer->OnEndSpawnAirdrop();
    }
}

void MessagesController::OnPickupManasphere(std::uint32_t pickerId, ManasphereModel* /*sphere*/) {
    const Player* taker = Player::GetPlayerByNetID(pickerId);
    // Same pattern as for runes: no known taker, no message.
    if (MessagesContainer* side = taker ? SideOf(taker) : nullptr) {
        side->OnPickupManasphere(taker->Nickname());
    }
}

void MessagesController::OnPickHealthPack(std::uint32_t playerNetId) {
    const Player* taker = Player::GetPlayerByNetID(playerNetId);
    // The pack's claim goes to the taker's side, while its two earlier stages are neutral news and
    // go left.
    if (MessagesContainer* side = taker ? SideOf(taker) : nullptr) {
        side->OnPickHealthPack(taker->Nickname());
    }
}

void MessagesController::OnAppearinHealthPack() {
    if (_leftMessagesContainer) {
        _leftMessagesContainer->OnAppearinHealthPack();
    }
}

void MessagesController::OnAppearedHealthPack() {
    if (_leftMessagesContainer) {
        _leftMessagesContainer->OnAppearedHealthPack();
    }
}

} // namespace VT
