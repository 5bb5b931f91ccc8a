/*
 * Turns combat, aim, modifier and joystick events into sound ids and plays the audio event the
 * scene's table holds for each id. Awake loads the damage tables used to tell critical hits; Start
 * runs a coroutine that waits in turn for the local player, its parts, the joysticks and the game
 * mode, subscribing as each appears. The handlers end in PlaySound, where Claim lets an id through
 * once per frame. OnDestroy reads flags set during that start-up, since the component can be
 * destroyed while it is still waiting.
 */
#include "match/presentation/audio/GameplaySounds.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/CollectionExtensions.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/duel/DuelTimer.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<Engine::Ref<GameplaySounds>> GameplaySounds::_instance =
    ResetUtility::Register<GameplaySounds, Engine::Ref<GameplaySounds>>("Instance");

VT_DESCRIBE(GameplaySounds) {
    t.Field<&GameplaySounds::_instance>("Instance").Private();
}

namespace {

constexpr std::string_view Meteor = "CAST_NAME_METEOR";
constexpr std::string_view Arcane = "CAST_NAME_ARCANEMISSILES";
constexpr std::string_view Melee = "200045";

// An unknown card or one without a damage module gives an empty list, which IsCrit treats as never
// critical.
std::vector<std::int32_t> CardDamage(std::string_view cardId) {
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardId);
    const auto* module = card ? card->GetDataModule<DataContainers::DamageDataModule>() : nullptr;
    return module ? module->DamageAmountList() : std::vector<std::int32_t>{};
}

std::int32_t Clamped(const std::vector<std::int32_t>& list, int index) {
    return list.empty() ? 0 : ListExtensions::TryGetElementById(list, std::max(0, index));
}

} // namespace

void GameplaySounds::Awake() {
    *_instance = this;
    _meteorDamage = CardDamage("200016");
    _arcaneDamage = CardDamage("200013");
    if (auto data = RecordsRegistryData::PlayerServerData(); data && data->MeleeDamageAmount) {
        _meleeDamage = *data->MeleeDamageAmount;
    }
}

void GameplaySounds::Start() {
    StartCoroutine(Initialize());
}

Engine::Task<> GameplaySounds::Initialize() {
    Engine::WaitUntil mine([] { return Player::My() != nullptr; });
    co_await mine;
    _player = Player::My();
    // The wait also ends when the player object goes away, so the coroutine cannot hang on a
    // destroyed avatar; the check after it then leaves before anything is subscribed.
    Engine::WaitUntil parts([this] {
        Player* player = _player.Get();
        return !player || (player->DamageAgent && player->GetComponent<Movement>());
    });
    co_await parts;
    Player* player = _player.Get();
    if (!player) {
        co_return;
    }
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get())) {
        agent->OnDamageDealt.Subscribe({this, &GameplaySounds::OnImpact});
        agent->OnDamageReceived.Subscribe({this, &GameplaySounds::OnTakeDamage});
        agent->OnKillEvent.Subscribe({this, &GameplaySounds::OnKill});
    }
    player->GetComponent<Movement>()->OnStartAim.Subscribe({this, &GameplaySounds::OnStartAim});
    if (auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get())) {
        modifiers->OnAddingModifier.Subscribe({this, &GameplaySounds::OnAddingModifier});
    }
    // Set only after the player's events are hooked up; OnDestroy skips the player part of its
    // clean-up while this is false.
    _subscribed = true;
    _onInitialized.Invoke();
    Engine::WaitUntil joysticks([] { return Hud::JoystickGroup::Instance() != nullptr; });
    co_await joysticks;
    Hud::JoystickGroup::Instance()->OnAttack.Subscribe({this, &GameplaySounds::PlayUiSpellClick});
    _subscribedJoysticks = true;
    // The mode is read once the server has told it: before that the local mode is only a default.
    Engine::WaitUntil mode([] { return GameSession::Instance() && GameSession::Instance()->IsGameModeTypeSend.Get(); });
    co_await mode;
    GameSession* session = GameSession::Instance();
    if (session && GameModeType::IsDuel(session->LocalGameModeType.Get())) {
        _duelJingles = std::make_shared<DuelGameEventsTriggerHandler>(*this);
        // The clean-up action holds its own shared pointer, so the handler stays alive until
        // Dispose has run, whatever happens to the member.
        _onDestroy.push_back([jingles = _duelJingles] { jingles->Dispose(); });
    }
}

void GameplaySounds::OnDestroy() {
    if (Player* player = _player.Get(); player && _subscribed) {
        if (auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get())) {
            modifiers->OnAddingModifier.Unsubscribe({this, &GameplaySounds::OnAddingModifier});
        }
        if (auto* movement = player->GetComponent<Movement>()) {
            movement->OnStartAim.Unsubscribe({this, &GameplaySounds::OnStartAim});
        }
    }
    if (Hud::JoystickGroup* group = Hud::JoystickGroup::Instance(); group && _subscribedJoysticks) {
        group->OnAttack.Unsubscribe({this, &GameplaySounds::PlayUiSpellClick});
    }
    // Stops a start-up that is still waiting, so it cannot resume and subscribe a component that
    // is being torn down.
    StopAllCoroutines();
    // The set of ids can be left over from an earlier frame, so it is used only when its frame
    // number is the current one.
    if (_frame == Engine::Time::frameCount()) {
        for (const std::string& id : _alreadyUsedIds) {
            if (AudioEvent* event = GetSoundEventById(id)) {
                event->TriggerCue();
            }
        }
    }
    for (AudioSetting& setting : _audioEventsList) {
        setting.Event.Release();
    }
    for (const std::function<void()>& action : _onDestroy) {
        action();
    }
    // The slot is cleared only if it still points here; a newer instance that has already
    // registered itself stays in place.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    _onDestroy.clear();
    _duelJingles.reset();
}

void GameplaySounds::Update() {
    // Claim clears the set too when the frame changes; this drops the old ids even in frames where
    // nothing asks to play.
    if (_frame != Engine::Time::frameCount() && !_alreadyUsedIds.empty()) {
        _alreadyUsedIds.clear();
    }
}

void GameplaySounds::FixedUpdate() {
    // The last step can take the timer slightly below zero, which is why OnImpact tests for zero
    // or less.
    if (_impactSoundTimer > 0.0F) {
        _impactSoundTimer -= Engine::Time::fixedDeltaTime();
    }
}

// The set belongs to the frame in _frame and is emptied on the first claim of a new one. The
// result is whether the id was newly inserted: two "OnImpact" claims in frame 50 give true, then
// false, and a claim in frame 51 gives true again.
bool GameplaySounds::Claim(std::string_view id) {
    const std::int64_t frame = Engine::Time::frameCount();
    if (frame != _frame) {
        _frame = frame;
        _alreadyUsedIds.clear();
    }
    return _alreadyUsedIds.emplace(id).second;
}

AudioEvent* GameplaySounds::GetSoundEventById(std::string_view id) {
    for (AudioSetting& setting : _audioEventsList) {
        // An entry without a path is passed over, so a later entry with the same id can still
        // supply the sound.
        if (setting.Id == id && !setting.Event.EventPath.empty()) {
            return &setting.Event;
        }
    }
    return nullptr;
}

void GameplaySounds::PlaySound(std::string_view id) {
    // The enabled test comes first, so a disabled component does not use up the id. An id is
    // claimed even when the table has no event for it.
    if (!isActiveAndEnabled() || !Claim(id)) {
        return;
    }
    if (AudioEvent* event = GetSoundEventById(id)) {
        event->PlayOneShot();
    }
}

void GameplaySounds::PlaySoundWithTriggerCue(std::string_view id) {
    // Shares the claimed ids with PlaySound: whichever of the two plays an id first blocks the
    // other for that frame. Here the table's own event is started instead of a one-shot.
    if (!isActiveAndEnabled() || !Claim(id)) {
        return;
    }
    if (AudioEvent* event = GetSoundEventById(id)) {
        event->Play();
    }
}

void GameplaySounds::AddEvents(const std::vector<AudioSetting>& settings) {
    // New entries go to the end, so an existing usable entry with the same id keeps priority.
    // Growing the list can move its entries, so a pointer from GetSoundEventById must not be kept
    // across this call.
    _audioEventsList.insert(_audioEventsList.end(), settings.begin(), settings.end());
}

bool GameplaySounds::IsCrit(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                            const std::string& abilityName) const {
    if (reason != DamageReason::Weapon || std::find(_possibleCritReasons.begin(), _possibleCritReasons.end(),
                                                    abilityName) == _possibleCritReasons.end()) {
        return false;
    }
    Player* attacker = Player::GetPlayerByNetID(attackerId);
    if (!attacker) {
        return false;
    }
    const auto* attack = attacker->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
    const std::vector<std::int32_t>* table = nullptr;
    int level = 0;
    if (abilityName == Meteor) {
        table = &_meteorDamage;
        // Card abilities use the level of the attacker's card, or 0 without an attack component;
        // melee uses the attacker's own level instead.
        level = attack ? attack->CardLevelById("200016") : 0;
    } else if (abilityName == Melee) {
        table = &_meleeDamage;
        level = attacker->Level();
    } else if (abilityName == Arcane) {
        table = &_arcaneDamage;
        level = attack ? attack->CardLevelById("200013") : 0;
    }
    // Without a damage table there is nothing a hit could exceed.
    if (!table || table->empty()) {
        return false;
    }
    // The comparison is strict: with a table value of 120, a hit of 120 is normal and one of 121
    // is critical.
    return Clamped(*table, level) < damage;
}

void GameplaySounds::OnImpact(const Gameplay::Model::AttackData& data) {
    // Hits on oneself, on targets that are no known player and from the damage zone make no impact
    // sound.
    if (!Player::IsPlayerMyOk() || data.TargetId == data.AttackerId || !Player::GetPlayerByNetID(data.TargetId) ||
        data.Reason == DamageReason::DamageZone) {
        return;
    }
    // A critical hit plays regardless of the interval and does not restart it. Normal hits are
    // spaced by it: at 0.2 seconds, a hit 0.1 seconds after a sounded one is silent.
    if (IsCrit(data.AttackerId, data.DamageAttempted, data.Reason, data.AbilityName)) {
        PlaySound("OnCriticalImpact");
    } else if (_impactSoundTimer <= 0.0F) {
        PlaySound("OnImpact");
        _impactSoundTimer = _impactSoundInterval;
    }
}

void GameplaySounds::OnTakeDamage(const Gameplay::Model::AttackData& data) {
    Player* mine = Player::My();
    if (data.Reason == DamageReason::DamageZone || !mine || mine->netId() != data.TargetId) {
        return;
    }
    // Judged by the damage actually dealt, while OnImpact judges by the damage attempted, so the
    // same hit can count as critical in one and not in the other.
    PlaySound(IsCrit(data.AttackerId, data.DamageDealt, data.Reason, data.AbilityName) ? "OnTakeCriticalDamage"
                                                                                       : "OnTakeDamage");
}

void GameplaySounds::OnKill() {
    // The subscription was made on the player found at start-up; nothing plays if the local player
    // is a different one by now.
    if (Player::My() && Player::My() == _player.Get()) {
        PlaySound("Kill");
    }
}

void GameplaySounds::OnStartAim() {
    if (Player::My() && Player::My() == _player.Get()) {
        PlaySound("StartAim");
    }
}

void GameplaySounds::OnAddingModifier(std::string modifierId) {
    if (modifierId == "Curse") {
        PlaySound("ability_curse_effect");
    }
}

} // namespace VT
