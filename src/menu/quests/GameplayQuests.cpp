/*
 * Watches one match and turns what the local player does in it into named quest triggers. Once the
 * match runs in a tracked mode and the avatar exists, Subscribe hooks the session, the avatar, the
 * other avatars, and the sphere and rune events. Handlers compare ids with _playerMyUid where an
 * event can concern others, and report through SendTrigger, whose listener passes the trigger on.
 * Per-match totals travel as the measured value beside an amount of 1. QuestSpellLocker holds back
 * repeated hits of a card on one target, and OnGameFinished reports what is still open at the end.
 */
#include "menu/quests/GameplayQuests.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/RuneSystem.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/Player.h"
#include "match/session/PlayerStats.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/spells/AbilityModel.h"
#include "menu/quests/DailyQuestTriggerSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace VT::MainMenu {

namespace {

using DataContainers::WeaponCardServerData;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
using Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs;

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The pattern must contain {0}, since replace throws std::out_of_range when find fails.
// HIT_ENEMY_WITH_{0}_CARD with the name Abc becomes HIT_ENEMY_WITH_ABC_CARD; an empty name leaves
// two underscores in a row.
std::string WithName(std::string_view pattern, std::string_view value) {
    std::string text(pattern);
    const std::size_t at = text.find("{0}");
    return text.replace(at, 3, Upper(value));
}

bool SameIdIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// These names become part of trigger keys, so renaming an enumerator changes the key that the
// quest data must carry. Empty when the type has no enum description.
template <class E> std::string_view EnumName(E value) {
    const Engine::EnumInfo* info = Engine::TypeOf<E>().Enum();
    return info ? info->NameOf(static_cast<std::int64_t>(value)) : std::string_view{};
}

// Remote matches of these modes count; the tutorial and training do not.
bool TrackedMode(std::int32_t mode) {
    return mode == GameModeType::Deathmatch || mode == GameModeType::Team || GameModeType::IsDuel(mode);
}

bool MatchRunning() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

// dynamic_cast turns a null avatar into null, so the result of a Ref that no longer resolves can
// be passed straight in, as Unsubscribe does.
DamageAgent* AgentOf(const SessionAvatar* avatar) {
    const auto* player = dynamic_cast<const Player*>(avatar);
    return player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

ModifiersBehaviour* ModifiersOf(const SessionAvatar* avatar) {
    const auto* player = dynamic_cast<const Player*>(avatar);
    return player ? dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
}

std::shared_ptr<DataContainers::DailyQuestGameplayServerData> SpellClasses() {
    return MetaRegistryData::DailyQuestGameplayServerData();
}

// The cards whose damage still counts when it comes with reason 9; OnDamageDealt drops that reason
// for the rest.
constexpr const char* CardsCountingWithModifier[] = {"200011", "200021", "200038", "200051"};

} // namespace

// ---- tracker ----

void GameplayQuests::SendTrigger(const std::string& key, std::int32_t count, bool overwrite, std::int32_t progressValue,
                                 const std::function<void()>& onRegistered) {
    // Without a listener nothing is looked up or sent, and nothing is kept for one that subscribes
    // later.
    if (SendGameplayTrigger.Empty()) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == GameModeType::Team;
    SendGameplayTrigger.Invoke(key, count, overwrite, team, progressValue, onRegistered);
}

void GameplayQuests::Start() {
    StartCoroutine(StartUp());
}

// Loads the records first, then waits for the match and for the avatar. In an untracked mode it
// ends without subscribing, which leaves _subscribed false and makes Unsubscribe do nothing.
// _playerMyUid is set before Subscribe because the handlers compare ids with it.
Engine::Task<> GameplayQuests::StartUp() {
    _allCards = RegistryData::GetDataList<WeaponCardServerData>();
    _allModifiers = RegistryData::GetDataList<DataContainers::ModifierServerData>();
    Engine::WaitUntil running(&MatchRunning);
    co_await running;
    if (!TrackedMode(GameSession::Instance()->LocalGameModeType.Get())) {
        co_return;
    }
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    _my = Player::My();
    _playerMyUid = _my->AsNetId();
    Subscribe();
}

double GameplayQuests::Now() const {
    return Engine::Time::timeAsDouble();
}

// CountPush and CardHit use just the difference between two calls, so the differing zero points of
// the server and device clocks do not matter as long as the same one answers both.
double GameplayQuests::ServerNow() const {
    // The client's server clock, which steps about once a second; a client without one counts on the device.
    if (const ServerTimeInformer* clock = ServerTimeInformer::Instance()) {
        return static_cast<double>(clock->Now().Ticks()) / TimeSpan::TicksPerSecond;
    }
    return Now();
}

// A missing component costs only its own triggers. Each hook added here has its counterpart in
// Unsubscribe, so a new one needs a line in both.
void GameplayQuests::Subscribe() {
    Player* my = _my.Get();
    GameSession* session = GameSession::Instance();
    if (!my || !session) {
        return;
    }
    _subscribed = true;
    session->OnGameFinishedOnClient.Subscribe({this, &GameplayQuests::OnGameFinished});
    ManasphereModel::OnPickup().Subscribe({this, &GameplayQuests::OnManaspherePickup});
    if (AAbilitiesBehaviour* hand = my->AbilitiesBehaviour.Get()) {
        hand->OnAbilityUse.Subscribe({this, &GameplayQuests::OnAbilityUse});
    }
    if (DamageAgent* agent = AgentOf(my)) {
        agent->DamageStatistic.Subscribe({this, &GameplayQuests::OnDamageStatistic});
        agent->OnDamageDealt.Subscribe({this, &GameplayQuests::OnDamageDealt});
        agent->OnFullHPTimeChanged.Subscribe({this, &GameplayQuests::OnFullHPTimeChanged});
        agent->OnHealReceived.Subscribe({this, &GameplayQuests::OnHealReceived});
        agent->OnDied.Subscribe({this, &GameplayQuests::OnMyDeath});
    }
    if (auto* melee = my->GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
        melee->OnSuccessAttackFromInvisibility.Subscribe({this, &GameplayQuests::OnSuccessAttackFromInvisibility});
    }
    if (ModifiersBehaviour* modifiers = ModifiersOf(my)) {
        modifiers->OnModifierActivate.Subscribe({this, &GameplayQuests::OnMyModifierActivate});
        modifiers->OnModifierDeactivate.Subscribe({this, &GameplayQuests::OnMyModifierDeactivate});
    }
    if (auto* animator = my->GetComponent<PlayerAnimator>()) {
        animator->OnTauntPlayed.Subscribe({this, &GameplayQuests::OnTauntPlayed});
    }
    RuneSystem::OnRuneCaptured().Subscribe({this, &GameplayQuests::OnRuneCaptured});
    RuneSystem::OnRuneCapturing().Subscribe({this, &GameplayQuests::OnRuneCapturing});
    // Players who join later are not watched.
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        if (!avatar || avatar == my) {
            continue;
        }
        // Teammates land here as well as opponents, since all avatars but mine are taken; the
        // handlers sort events out by the ids they carry.
        _others.emplace_back(avatar);
        if (DamageAgent* agent = AgentOf(avatar)) {
            agent->OnDied.Subscribe({this, &GameplayQuests::OnEnemyDied});
            agent->OnKnockDown.Subscribe({this, &GameplayQuests::OnEnemyKnockedDown});
            agent->OnBecameSpirit.Subscribe({this, &GameplayQuests::OnEnemySpirit});
            agent->OnResurrectReport.Subscribe({this, &GameplayQuests::OnEnemyResurrect});
        }
        if (ModifiersBehaviour* modifiers = ModifiersOf(avatar)) {
            modifiers->OnModifierActivate.Subscribe({this, &GameplayQuests::OnEnemyModifierActivate});
        }
    }
}

// Mirrors Subscribe, and _subscribed makes it work once. The sphere and rune events belong to
// neither the session object nor the avatar, so they are released even when both are gone;
// otherwise they would go on calling a destroyed tracker.
void GameplayQuests::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    if (GameSession* session = GameSession::Instance()) {
        session->OnGameFinishedOnClient.Unsubscribe({this, &GameplayQuests::OnGameFinished});
    }
    ManasphereModel::OnPickup().Unsubscribe({this, &GameplayQuests::OnManaspherePickup});
    RuneSystem::OnRuneCaptured().Unsubscribe({this, &GameplayQuests::OnRuneCaptured});
    RuneSystem::OnRuneCapturing().Unsubscribe({this, &GameplayQuests::OnRuneCapturing});
    if (Player* my = _my.Get()) {
        if (AAbilitiesBehaviour* hand = my->AbilitiesBehaviour.Get()) {
            hand->OnAbilityUse.Unsubscribe({this, &GameplayQuests::OnAbilityUse});
        }
        if (DamageAgent* agent = AgentOf(my)) {
            agent->DamageStatistic.Unsubscribe({this, &GameplayQuests::OnDamageStatistic});
            agent->OnDamageDealt.Unsubscribe({this, &GameplayQuests::OnDamageDealt});
            agent->OnFullHPTimeChanged.Unsubscribe({this, &GameplayQuests::OnFullHPTimeChanged});
            agent->OnHealReceived.Unsubscribe({this, &GameplayQuests::OnHealReceived});
            agent->OnDied.Unsubscribe({this, &GameplayQuests::OnMyDeath});
        }
        if (auto* melee = my->GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
            melee->OnSuccessAttackFromInvisibility.Unsubscribe(
                {this, &GameplayQuests::OnSuccessAttackFromInvisibility});
        }
        if (ModifiersBehaviour* modifiers = ModifiersOf(my)) {
            modifiers->OnModifierActivate.Unsubscribe({this, &GameplayQuests::OnMyModifierActivate});
            modifiers->OnModifierDeactivate.Unsubscribe({this, &GameplayQuests::OnMyModifierDeactivate});
        }
        if (auto* animator = my->GetComponent<PlayerAnimator>()) {
            animator->OnTauntPlayed.Unsubscribe({this, &GameplayQuests::OnTauntPlayed});
        }
    }
    for (const Engine::Ref<SessionAvatar>& other : _others) {
        SessionAvatar* avatar = other.Get();
        if (DamageAgent* agent = AgentOf(avatar)) {
            agent->OnDied.Unsubscribe({this, &GameplayQuests::OnEnemyDied});
            agent->OnKnockDown.Unsubscribe({this, &GameplayQuests::OnEnemyKnockedDown});
            agent->OnBecameSpirit.Unsubscribe({this, &GameplayQuests::OnEnemySpirit});
            agent->OnResurrectReport.Unsubscribe({this, &GameplayQuests::OnEnemyResurrect});
        }
        if (ModifiersBehaviour* modifiers = ModifiersOf(avatar)) {
            modifiers->OnModifierActivate.Unsubscribe({this, &GameplayQuests::OnEnemyModifierActivate});
        }
    }
    _others.clear();
}

void GameplayQuests::OnDestroy() {
    Unsubscribe();
    Singleton::OnDestroy();
}

// An exact, case-sensitive match, unlike the lookup in OnDamageDealt. The pointer belongs to
// _allCards and is null for an unknown id.
const WeaponCardServerData* GameplayQuests::Card(const std::string& id) const {
    for (const auto& card : _allCards) {
        if (card && card->Id == id) {
            return card.get();
        }
    }
    return nullptr;
}

const DataContainers::ModifierServerData* GameplayQuests::ModifierRecord(const std::string& id) const {
    for (const auto& modifier : _allModifiers) {
        if (modifier && modifier->Id == id) {
            return modifier.get();
        }
    }
    return nullptr;
}

// Elapsed whole seconds: a duration of 180 with 62.5 remaining gives floor(117.5) = 117. Without a
// session or mode it is 0, and SURVIVE goes out with that 0.
std::int32_t GameplayQuests::SecondsOfPlay() const {
    const GameSession* session = GameSession::Instance();
    const GameMode* mode = session ? session->GetGameMode() : nullptr;
    if (!mode) {
        return 0;
    }
    return static_cast<std::int32_t>(std::floor(mode->FullGameDuration() - session->RemainGameDuration.Get()));
}

void GameplayQuests::OnManaspherePickup(std::uint32_t pickerId, ManasphereModel*) {
    if (pickerId != _playerMyUid) {
        return;
    }
    SendTrigger("MANASPHERE_PICKUP", 1);
    // Counted before sending, so the third sphere sends 3: a quest with a minimal requirement of 3
    // ignores the first two and can advance by 1 from the third on.
    ++_manaSphereCounter;
    SendTrigger("PICKUP_MANASPHERE_N_TIMES", 1, false, _manaSphereCounter);
}

void GameplayQuests::OnAbilityUse(std::uint32_t casterId, std::string cardId, bool) {
    const WeaponCardServerData* card = casterId == _playerMyUid ? Card(cardId) : nullptr;
    if (!card) {
        return;
    }
    SendTrigger(WithName("USE_CARD_WITH_{0}_AIMINGTYPE", EnumName(card->AimingType())), 1);
    SendTrigger(WithName("USE_CARD_WITH_{0}_CATEGORY", EnumName(card->Category())), 1);
    // Every cost goes to one of the two keys: 4 still counts under the first, 5 already under the
    // second.
    SendTrigger(card->ManaCost() <= 4 ? "USE_CARD_WITH_MANA_LESS_THAN_4" : "USE_CARD_WITH_MANA_MORE_THAN_5", 1);
    const auto classes = SpellClasses();
    if (classes && classes->IsSuperSpell(card->Id)) {
        SendTrigger("TEAMBATTLE_USE_SUPER_SPELL", 1);
    }
}

void GameplayQuests::OnDamageStatistic(std::uint32_t target, std::uint32_t, std::int32_t fullDamage, std::int32_t dealt,
                                       bool, std::string) {
    // The blocked part is what the full damage loses on the way: 50 full and 35 dealt send 15,
    // equal values send nothing.
    if (target == _playerMyUid && fullDamage - dealt > 0) {
        SendTrigger("BLOCK_DAMAGE", fullDamage - dealt);
    }
}

void GameplayQuests::OnFullHPTimeChanged(std::uint32_t target, std::int32_t seconds) {
    if (target == _playerMyUid) {
        SendTrigger("FULL_HP", seconds);
    }
}

void GameplayQuests::OnHealReceived(Gameplay::Model::HealData data) {
    if (data.TargetId == _playerMyUid && data.HealAmountReceived != 0) {
        SendTrigger("HEAL_HP", data.HealAmountReceived);
    }
}

void GameplayQuests::OnSuccessAttackFromInvisibility() {
    // The event names no card, so the hit is booked on the InvisibleMeleeCard record, whose rarity
    // picks the second key; without that record neither trigger goes out.
    if (const WeaponCardServerData* card = Card(InvisibleMeleeCard)) {
        SendTrigger("HIT_ENEMY_WITH_ANY_CARD", 1);
        SendTrigger(WithName("HIT_ENEMY_WITH_{0}_CARD", EnumName(card->Rarity())), 1);
    }
}

void GameplayQuests::OnTauntPlayed() {
    SendTrigger("USE_TAUNT", 1);
}

void GameplayQuests::OnRuneCaptured(std::uint32_t player) {
    if (player != _playerMyUid) {
        return;
    }
    SendTrigger("RUNE_CAPTURED", 1);
    if (const auto* stats = _my.Get() ? _my->GetComponent<Gameplay::Model::PlayerStats>() : nullptr) {
        SendTrigger("CAPTURE_N_RUNES", 1, false, static_cast<std::int32_t>(stats->CollectedRunes.size()));
    }
}

void GameplayQuests::OnRuneCapturing(std::uint32_t player, float seconds) {
    // Under one second the cast would give 0, so nothing is sent; 2.7 seconds send 2.
    if (player == _playerMyUid && seconds >= 1) {
        SendTrigger("RUNE_CAPTURED_TIME", static_cast<std::int32_t>(seconds));
    }
}

// Hooked to my own agent only, so no id check is needed. A player who is dead at the end is not
// reported again, because OnGameFinished asks for a living agent.
void GameplayQuests::OnMyDeath(const Gameplay::Model::DeathData&) {
    SendTrigger("SURVIVE", SecondsOfPlay());
}

void GameplayQuests::OnEnemyDied(const Gameplay::Model::DeathData& data) {
    // The death's call carries my new kill count before the frame's synchronised one arrives.
    CountKill(data, data.AttackerKillCount);
}

void GameplayQuests::OnEnemyKnockedDown(const Gameplay::Model::DeathData& data) {
    // A knock-down's call carries my knock-downs; it leaves my kill count as it was.
    const DamageAgent* agent = AgentOf(_my.Get());
    CountKill(data, agent ? agent->KillCount.Get() : 0);
}

void GameplayQuests::CountKill(const Gameplay::Model::DeathData& data, std::int32_t kills) {
    if (data.AttackerId != _playerMyUid || data.TargetId == _playerMyUid) {
        return;
    }
    SendTrigger("KILL_ENEMY", 1);
    if (_my.Get()) {
        SendTrigger("KILL_N_ENEMIES_PER_MATCH", 1, false, kills);
    }
}

void GameplayQuests::OnEnemySpirit(Gameplay::Model::SpiritData data) {
    if (data.AttackerId == _playerMyUid) {
        SendTrigger("TEAMBATTLE_ENEMY_TO_SPIRIT", 1);
    }
}

void GameplayQuests::OnEnemyResurrect(std::vector<std::uint32_t> allies) {
    if (std::ranges::find(allies, _playerMyUid) != allies.end()) {
        SendTrigger("TEAMBATTLE_HELP_RESURRECT", 1);
    }
}

void GameplayQuests::OnMyModifierActivate(ModifierActivateArgs args) {
    if (args.SenderId != _playerMyUid) {
        return;
    }
    // Activating BushesModifier again restarts its time, whereas a positive buff keeps its first
    // start until it ends: activated at 10 and again at 13, ended at 18, it counts 8 seconds.
    if (args.Id == BushesModifier) {
        _bushesModifierActivate = true;
        _bushesModifierActivateTime = Now();
    }
    const DataContainers::ModifierServerData* record = ModifierRecord(args.Id);
    if (record && record->IsPositive && args.Id != BushesModifier && args.Id != UncountedPositiveModifier &&
        !_positiveBuffs.contains(args.Id)) {
        _positiveBuffs[args.Id] = Now();
    }
}

void GameplayQuests::OnMyModifierDeactivate(std::uint32_t sender, std::uint32_t, std::string id, std::string, bool,
                                            const std::map<std::string, float>&) {
    if (sender != _playerMyUid) {
        return;
    }
    // Clearing the flag also tells OnGameFinished that this stay is already reported. The cast
    // drops the fraction: 4.9 seconds send 4.
    if (id == BushesModifier && _bushesModifierActivate) {
        _bushesModifierActivate = false;
        SendTrigger("HIDE_IN_BUSHES", static_cast<std::int32_t>(Now() - _bushesModifierActivateTime));
    }
    const DataContainers::ModifierServerData* record = ModifierRecord(id);
    const auto running = _positiveBuffs.find(id);
    if (record && record->IsPositive && running != _positiveBuffs.end()) {
        // To the nearest whole second, an exact half to the even one.
        SendTrigger("POSITIVE_MODIFIERS", static_cast<std::int32_t>(std::nearbyint(Now() - running->second)));
        // Without the erase the next activation of this buff would keep the old start time.
        _positiveBuffs.erase(running);
    }
}

void GameplayQuests::OnEnemyModifierActivate(ModifierActivateArgs args) {
    if (args.SenderId != _playerMyUid || args.RecieverId == _playerMyUid) {
        return;
    }
    if (args.Id == CurseModifier) {
        if (const WeaponCardServerData* card = Card(CurseCard)) {
            SendTrigger("HIT_ENEMY_WITH_ANY_CARD", 1);
            SendTrigger(WithName("HIT_ENEMY_WITH_{0}_CARD", EnumName(card->Rarity())), 1);
        }
    }
    const auto classes = SpellClasses();
    if (ModifierRecord(args.Id) && classes && classes->IsDisablingModifier(args.Id)) {
        SendTrigger("DISABLE_ENEMY", 1);
    }
}

// A refused hit leaves the stored time alone, so the span runs from the last counted push of that
// victim. With a span of 5, zone damage at 0, 3 and 6 seconds counts at 0 and 6. Victims are timed
// separately.
void GameplayQuests::CountPush(std::uint32_t victim) {
    const double now = ServerNow();
    const auto last = _voidtideDamageTime.find(victim);
    if (last != _voidtideDamageTime.end() && now - last->second <= _voidtidePushTimeSpan) {
        return;
    }
    _voidtideDamageTime[victim] = now;
    ++_pushedToVoidtideCounter;
    SendTrigger("PUSH_ENEMY_TO_DAMAGE_ZONE_N_TIMES", 1, false, _pushedToVoidtideCounter);
}

void GameplayQuests::CardHit(const WeaponCardServerData&) {
    const double now = ServerNow();
    // A hit counts only if it follows the previous one closely; the first after a pause merely
    // sets the reference. With a window of 10 and a count of 0, hits at 100, 104 and 108 send
    // nothing, then 1, then 2.
    if (now - _lastSpellHitTime < _hitEnemyWithCardNTimesTimeSpan) {
        ++_hitEnemyWithCardNTimes;
        Engine::Ref<GameplayQuests> self = this;
        // Runs when a quest has taken the trigger, so the next step has to be earned with new
        // hits. The Ref covers a listener that would call it after the tracker is gone.
        SendTrigger("HIT_ENEMY_WITH_CARD_N_TIMES_10_SECONDS", 1, false, _hitEnemyWithCardNTimes, [self] {
            if (GameplayQuests* tracker = self.Get()) {
                tracker->_hitEnemyWithCardNTimes = 0;
            }
        });
        // The counted hit is the next one's reference: a run of hits keeps counting.
        _lastSpellHitTime = now;
    } else {
        _lastSpellHitTime = now;
    }
}

void GameplayQuests::OnDamageDealt(const Gameplay::Model::AttackData& data) {
    if (data.AttackerId != _playerMyUid) {
        return;
    }
    // The attack may name the ability by the card's NameId or by its Id, in upper or lower case. A
    // match turns it into the record's Id, which the exact comparisons below need; without one the
    // text stays as it came.
    std::string abilityId = data.AbilityId;
    const WeaponCardServerData* card = nullptr;
    for (const auto& candidate : _allCards) {
        if (candidate &&
            (SameIdIgnoringCase(candidate->NameId(), abilityId) || SameIdIgnoringCase(candidate->Id, abilityId))) {
            card = candidate.get();
            abilityId = candidate->Id;
            break;
        }
    }
    // Sent before the reason is examined, so damage of a kind that is ignored further down still
    // passes the totals on.
    if (Player* my = _my.Get()) {
        // The server's totals as synchronised to this client so far.
        if (const auto* counter = my->GetComponent<Gameplay::Model::DamageAgentHitCounter>()) {
            SendTrigger("PROVIDE_N_DAMAGE_UNDER_RUNE_PER_MATCH", 1, false, counter->DamageProvidedWithRune());
        }
        if (const auto* statistics =
                dynamic_cast<const Gameplay::Model::DamageAgentStatistics*>(my->DamageAgentStatistics.Get())) {
            SendTrigger("PROVIDE_N_DAMAGE_PER_MATCH", 1, false, statistics->DamageDealed());
        }
    }
    const auto reason = static_cast<std::int32_t>(data.Reason);
    // Reason 9 goes on only for the listed cards, reason 2 is handled in its own branch and ends
    // there, reason 1 goes on, and anything else stops.
    if (reason == 9) {
        if (std::ranges::find(CardsCountingWithModifier, abilityId) == std::end(CardsCountingWithModifier)) {
            return;
        }
    } else if (reason == 2) {
        if (data.TargetId != _playerMyUid) {
            // Counts each zone hit on others, while CountPush joins hits close in time into one
            // push. OnGameFinished turns this number into seconds.
            ++_voidtideAttackCount;
            SendTrigger("HIT_ENEMY_WITH_DAMAGE_ZONE", data.DamageAttempted);
            CountPush(data.TargetId);
        }
        return;
    } else if (reason != 1) {
        return;
    }
    // Checked before the card and the locker, so repeated melee hits on one target all count, with
    // the attempted damage as the amount instead of 1.
    if (abilityId == MeleeAbility) {
        SendTrigger("HIT_ENEMY_WITH_MELEE_ATTACK", data.DamageAttempted);
        return;
    }
    if (!card) {
        return;
    }
    // Asking also records the target, so this must stay a single call per hit. The first hit of a
    // lockable card on a target passes, further ones stop here until the card comes up as next
    // again; without a locker nothing is held back.
    if (QuestSpellLocker* locker = QuestSpellLocker::Current(); locker && locker->IsLocked(card->Id, data.TargetId)) {
        return;
    }
    CardHit(*card);
    SendTrigger("HIT_ENEMY_WITH_ANY_CARD", 1);
    // Once per cast: the spell framework clears the flag when a cast starts.
    if (auto* hand = Gameplay::Model::AbilitiesOf(_my.Get())) {
        for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
            Gameplay::Abilities::AbilityModel* ability = hand->AbilityAt(static_cast<int>(slot));
            // The slot's model carries the mark, so a card that hits three targets in one cast
            // sends the rarity key once, while HIT_ENEMY_WITH_ANY_CARD above goes out for each of
            // the three.
            if (ability && ability->DataId.Get() == card->Id && !ability->DamageCountedInQuest) {
                ability->DamageCountedInQuest = true;
                SendTrigger(WithName("HIT_ENEMY_WITH_{0}_CARD", EnumName(card->Rarity())), 1);
            }
        }
    }
    const auto classes = SpellClasses();
    if (classes && classes->IsRepulsiveSpell(card->Id)) {
        SendTrigger("HIT_ENEMY_WITH_REPULSIVE_SPELL", 1);
    }
    const auto* module = card->GetDataModule<DataContainers::ModifierDataModule>();
    // A card that brings its own modifier gets its disabling credit in OnEnemyModifierActivate
    // when the modifier starts; going on here could count DISABLE_ENEMY twice for one hit.
    if (module && module->Modifier()) {
        return;
    }
    if (classes && classes->IsDisablingSpell(card->Id)) {
        SendTrigger("DISABLE_ENEMY", 1);
    }
}

void GameplayQuests::OnGameFinished() {
    if (GameSession* session = GameSession::Instance()) {
        // Letting go of the event first makes this a one-time report, even if the finish is raised
        // again.
        session->OnGameFinishedOnClient.Unsubscribe({this, &GameplayQuests::OnGameFinished});
    }
    // A stay in the bushes that the match's end cuts short has had no deactivation yet, so it is
    // closed here.
    if (_bushesModifierActivate) {
        _bushesModifierActivate = false;
        SendTrigger("HIDE_IN_BUSHES", static_cast<std::int32_t>(Now() - _bushesModifierActivateTime));
    }
    if (Player* my = _my.Get()) {
        DamageAgent* agent = AgentOf(my);
        if (agent && agent->IsAlive()) {
            SendTrigger("SURVIVE", SecondsOfPlay());
        }
        if (agent && agent->RemainHealth.Get() == agent->FullHealth.Get()) {
            SendTrigger("FULL_HP", agent->FullHPDuration());
        }
    }
    if (_voidtideAttackCount > 0) {
        // Each zone hit weighs 0.2 seconds: 12 hits give 2.4 and send 2, while 4 hits give 0.8 and
        // send 0.
        SendTrigger("PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS", static_cast<std::int32_t>(_voidtideAttackCount * 0.2));
    }
}

// ---- spell locker ----

void QuestSpellLocker::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> QuestSpellLocker::StartUp() {
    Engine::WaitUntil running(&MatchRunning);
    co_await running;
    if (!TrackedMode(GameSession::Instance()->LocalGameModeType.Get())) {
        co_return;
    }
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    _my = Player::My();
    if (auto* hand = Gameplay::Model::AbilitiesOf(_my.Get())) {
        hand->EventOnNextAbilityChanged.Subscribe({this, &QuestSpellLocker::OnNextAbilityChanged});
    }
}

void QuestSpellLocker::OnDestroy() {
    if (auto* hand = Gameplay::Model::AbilitiesOf(_my.Get())) {
        hand->EventOnNextAbilityChanged.Unsubscribe({this, &QuestSpellLocker::OnNextAbilityChanged});
    }
    Singleton::OnDestroy();
}

// A query with a side effect: the first call for a card and target answers false and records the
// pair, the next answers true. Cards outside _lockables answer false each time and leave no
// record. OnDamageDealt passes the card's Id as cardName, and OnNextAbilityChanged erases by the
// ability's DataId, so the two must stay the same kind of value.
bool QuestSpellLocker::IsLocked(const std::string& cardName, std::uint32_t targetId) {
    if (std::ranges::find(_lockables, cardName) == _lockables.end()) {
        return false;
    }
    std::vector<std::uint32_t>& targets = _locked[cardName];
    if (std::ranges::find(targets, targetId) != targets.end()) {
        return true;
    }
    targets.push_back(targetId);
    return false;
}

// When a card comes up as the next ability, all its recorded targets are freed, so its next cast
// can count on them again. Id 0, or an id that no found ability carries, frees nothing.
void QuestSpellLocker::OnNextAbilityChanged(std::uint32_t netId) {
    if (netId == 0) {
        KLogger::LogError("[QuestSpellLocker] - There no next ability - did you use cheat?");
        return;
    }
    for (auto* ability : Engine::Object::FindObjectsOfType<Gameplay::Abilities::AbilityModel>()) {
        if (ability->netId() == netId) {
            _locked.erase(ability->DataId.Get());
            return;
        }
    }
}

// The three share one object and so one lifetime. GameplayQuestListener looks for the trigger
// system once in its Start, so that system has to exist by then for completion messages to show.
void AddGameplayQuestParts() {
    Engine::GameObject& root = Engine::GameObject::Create("GameplayQuests");
    root.AddComponent<GameplayQuests>();
    root.AddComponent<QuestSpellLocker>();
    root.AddComponent<GameplayQuestListener>();
}

} // namespace VT::MainMenu
