/*
 * Directs the tutorial's duel against one bot, from spawning it to saving progress at the win.
 * Initialize and SpawnPlayers hook the match's events and start coroutines that wait for the
 * session, the arena and the bot; the public steps then bring the health pack, the rune and the
 * trap. Handlers and coroutines share a set of flags that decide which hint or analytics branch
 * still applies and which subscriptions are in place. FixedUpdate watches for the approaching
 * sudden death, and each death leads to CheckWin, which closes the fight once and stops the
 * running coroutines.
 */
#include "tutorial/battle/SecondBigStep.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/ArenaRecords.h"
#include "data/records/GameModeType.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/LavaBehaviourServer.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/arena/RuneSystem.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/bars/ModifierState.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/session/GameModeTutorial.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/AbilityModel.h"
#include "profile/operations/TutorialOperations.h"
#include "tutorial/battle/ArenaInitializer.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/TutorialAvatarsController.h"

#include <limits>
#include <memory>

namespace VT::Tutorial {

// Holds the current step of the world; Initialize fills it, and OnDestroy clears it only when it
// still points to the object being destroyed.
Engine::PerWorld<Engine::Ref<SecondBigStep>> SecondBigStep::_instance =
    ResetUtility::Register<SecondBigStep, Engine::Ref<SecondBigStep>>("Instance");

VT_DESCRIBE(SecondBigStep) {
    t.Field<&SecondBigStep::_instance>("Instance").Private();
}

namespace {

Gameplay::Model::DamageAgent* AgentOf(const Player& avatar) {
    return dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get());
}

} // namespace

// The two bot switches live in WorldReferences as numbers: on is exactly SwitchOn, off is 0, and
// another value reads as off. Being shared there, they outlast a single call and must be switched
// back explicitly.
bool SecondBigStep::BotToCenter() {
    return WorldReferences::SpecialBotToCenter() == SwitchOn;
}
void SecondBigStep::BotToCenter(bool value) {
    WorldReferences::SpecialBotToCenter() = value ? SwitchOn : 0;
}
bool SecondBigStep::BotLeavesRune() {
    return WorldReferences::BotsToRing() == SwitchOn;
}
void SecondBigStep::BotLeavesRune(bool value) {
    WorldReferences::BotsToRing() = value ? SwitchOn : 0;
}

// Any positive kill count gives "kill2": WinBranch(1, false) is "kill2_withoutshield", and
// WinBranch(0, true) is "kill0_withshield".
std::string SecondBigStep::WinBranch(std::int32_t kills, bool hadShield) {
    return std::string("kill") + (kills > 0 ? "2" : "0") + (hadShield ? "_withshield" : "_withoutshield");
}

// The box assigned to this step goes first, with the shared instance as fallback; the result can
// still be null, so callers check it.
HelperBox* SecondBigStep::Box() const {
    return _helperBox ? _helperBox.Get() : HelperBox::Instance();
}

// Looks the skin up by exact match. A skin outside the table gives nullopt, and ShowTrapDialog
// then shows nothing.
std::optional<std::string> SecondBigStep::TrapMessageKey(const std::string& skinId) {
    static const std::pair<const char*, const char*> keys[] = {
        {"skin_06_01_01", "TUTORIAL_DIALOG_TRAP_ARIZU"},  {"skin_02_01_01", "TUTORIAL_DIALOG_TRAP_DRAKRIM"},
        {"skin_01_01_01", "TUTORIAL_DIALOG_TRAP_FALCO"},  {"skin_03_01_01", "TUTORIAL_DIALOG_TRAP_GIRAD"},
        {"skin_04_01_01", "TUTORIAL_DIALOG_TRAP_MYRAEL"}, {"skin_05_01_01", "TUTORIAL_DIALOG_TRAP_LIANDRA"}};
    for (const auto& [skin, key] : keys) {
        if (skinId == skin) {
            return key;
        }
    }
    return std::nullopt;
}

void SecondBigStep::ShowTrapDialog() {
    const Player* my = Player::My();
    const auto key = TrapMessageKey(my ? my->SkinId.Get() : std::string());
    if (HelperBox* box = Box(); box && key) {
        box->ShowLocalized(*key);
    }
}

void SecondBigStep::Report(GameplayTutorialAnalytics* analytics, const std::string& branch) {
    if (analytics) {
        analytics->Send(branch);
    }
}

void SecondBigStep::Initialize() {
    *_instance = this;
    // Without balance data the member keeps the value it had, and CheckSuddenDeathWarning measures
    // against that.
    if (auto balance = RecordsRegistryData::PlayerServerData()) {
        _duelResurrectSuddenDeathTime = balance->DuelResurrectSuddenDeathTime;
    }
    if (!_listening) {
        for (HealthPack* pack : Engine::Object::FindObjectsOfType<HealthPack>(true)) {
            pack->OnPickUp.Subscribe({this, &SecondBigStep::OnPickHealthPack});
        }
    }
    StartCoroutine(WaitForSession());
}

Engine::Task<> SecondBigStep::WaitForSession() {
    // The session may not exist yet when Initialize runs, so this polls once per frame. The flag
    // prevents a second subscription if Initialize is called again, and tells OnDestroy whether
    // there is one to remove.
    while (!GameSession::Instance()) {
        co_await Engine::WaitForEndOfFrame();
    }
    if (!_suddenDeathHooked) {
        GameSession::Instance()->OnDuelResurrectSuddenDeath.Subscribe({this, &SecondBigStep::OnSuddenDeath});
        _suddenDeathHooked = true;
    }
}

void SecondBigStep::SetDuelGameMode() {
    if (GameSession* session = GameSession::Instance()) {
        session->LocalGameModeType = static_cast<std::int32_t>(GameModeType::Duel);
        // The player's avatar started before the switch: the duel's sudden death is its rule too.
        for (const Engine::Ref<Gameplay::Model::DamageAgent>& agent : Gameplay::Model::DamageAgent::DamageAgents()) {
            if (agent && agent->isServer()) {
                agent->FollowDuelSuddenDeath();
            }
        }
    }
}

// Order matters here: the handlers for deaths and created avatars are in place before SpawnBot,
// because OnPlayerCreated is what finds the bot and sets _bot, on which BotWait depends.
void SecondBigStep::SpawnPlayers() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        KLogger::LogError("SpawnPlayers");
        return;
    }
    if (!_lavaHooked) {
        LavaBehaviourServer::OnLavaStateChange().Subscribe({this, &SecondBigStep::OnLavaStateChange});
        _lavaHooked = true;
    }
    if (!_listening) {
        Player::OnPlayerDied().Subscribe({this, &SecondBigStep::OnPlayerDied});
        SessionAvatar::OnPlayerCreated().Subscribe({this, &SecondBigStep::OnPlayerCreated});
        _listening = true;
    }
    // PlayerAppear::Entrance reads this flag after its own wait. While it is set, the entrance
    // leaves rings and runes alone and does not forward the player's deaths as "PlayerDeath".
    GameModeTutorial::SpawnInSpawns() = true;
    StartCoroutine(ArmArena());
    session->State = GameSessionState::PreStart;
    TutorialAvatarsController::SetupBot(BotHealth, "Bot", true, false, false, 0, 2.0F);
    // BotPosition is relative to the level, so the level's offset is added to get a world
    // position.
    const Engine::Vector3 at = Gameplay::Model::DamageServices::Current().LevelOffset + BotPosition;
    if (!session->SpawnBot(false, at, Engine::Quaternion::identity, false)) {
        KLogger::LogError("[Tutorial] SpawnPlayers: the match is full");
    }
    // Covers a player who already exists at this point; one created later is dressed by
    // OnPlayerCreated.
    DressInOwnSkin(Player::My());
    StartCoroutine(BotWait());
    session->RemainGameDuration = session->RemainGameDuration.Get() - MatchShortening;
}

// The match brings its rings and runes after the scene is built, and the arena's set-up first puts the
// variant's rings in place, itself a ring fall: the duel arms them after both, and counts the fight's falls.
Engine::Task<> SecondBigStep::ArmArena() {
    // A scene without an ArenaInitializer counts as ready as soon as the ring system exists;
    // otherwise its set-up must have finished as well.
    const auto ready = [] {
        const auto* arena = Engine::Object::FindObjectOfType<ArenaInitializer>();
        return RingHexSystemModel::Instance() && (!arena || arena->Initialized());
    };
    while (!ready()) {
        co_await Engine::WaitForEndOfFrame();
    }
    if (RuneSystem* runes = RuneSystem::Instance()) {
        runes->gameObject().SetActive(true);
    }
    RingHexSystemModel* rings = RingHexSystemModel::Instance();
    rings->setEnabled(true);
    // The set-up's fall reaches the rings' listeners a little later; the fight's falls come only once it runs.
    while (!GameSession::Instance() || GameSession::Instance()->State.Get() != GameSessionState::InProgress) {
        co_await Engine::WaitForEndOfFrame();
    }
    // The ring system is fetched again because frames have passed since the pointer above was
    // taken.
    if (RingHexSystemModel* running = RingHexSystemModel::Instance()) {
        running->OnPlayZoneFall.Subscribe({this, &SecondBigStep::OnPlayZoneFall});
    }
}

// The entrance dresses the player in the entrance skin; the duel shows the hero the player has.
void SecondBigStep::DressInOwnSkin(Player* avatar) {
    if (avatar && avatar->RendererManager) {
        avatar->RendererManager->SetSlot("Body", avatar->SkinId.Get());
    }
}

// Handles two cases: a human avatar only gets its own skin back, while the first bot becomes _bot
// and receives its name, deck, movement graph and the pull to the centre. Further bots are
// ignored, so the fields and hooks stay tied to one opponent.
void SecondBigStep::OnPlayerCreated(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    if (!player) {
        return;
    }
    if (!player->IsBot()) {
        DressInOwnSkin(player);
        return;
    }
    if (_bot) {
        return;
    }
    _bot = player;
    // _botHooked records that OnFirstKill is subscribed; OnFirstKill and CheckSuddenDeathWarning
    // clear it when they unsubscribe, so neither does it twice.
    if (auto* agent = AgentOf(*player); agent && !_botHooked) {
        agent->OnKnockDown.Subscribe({this, &SecondBigStep::OnFirstKill});
        _botHooked = true;
    }
    const Player* my = Player::My();
    player->Nickname(Localization::GetText("TUTORIAL_BOT_BOT") + " " +
                     FirstBigStep::EnemyName(my ? my->SkinId.Get() : std::string()));
    if (auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(player->AbilitiesBehaviour.Get())) {
        hand->SetDeck(_botDeck);
    }
    if (auto* movement = player->GetComponentInChildren<BotMovement>(true)) {
        movement->SetMovementGraph(AINameMap::NewMovementTutorial);
    }
    BotToCenter(true);
}

// Waits for the session, its players and _bot, gives the bots their targeting data, and makes
// everyone appear. Only later does it sort the bot's hand into the order of _botDeck.
Engine::Task<> SecondBigStep::BotWait() {
    while (!GameSession::Instance() || !GameSession::Instance()->SessionPlayers().IsReady() || !_bot) {
        co_await Engine::WaitForEndOfFrame();
    }
    if (_selectionData) {
        for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().Bots()) {
            auto* bot = dynamic_cast<Player*>(avatar);
            if (!bot) {
                continue;
            }
            if (bot->AiController && bot->AiController->DecisionMaker) {
                bot->AiController->DecisionMaker->SetActive(true);
            }
            if (auto* targets = bot->GetComponentInChildren<BotTargetSelection>(true)) {
                targets->SetData(_selectionData);
            }
        }
    }
    GameSession::Instance()->ForceAppear();
    co_await Engine::WaitForSeconds(8);
    // From here on, newly created avatars are neither dressed nor taken as the bot.
    SessionAvatar::OnPlayerCreated().Unsubscribe({this, &SecondBigStep::OnPlayerCreated});
    auto* hand = _bot ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_bot->AbilitiesBehaviour.Get()) : nullptr;
    if (!hand) {
        co_return;
    }
    std::vector<std::string> cards;
    for (const auto id : hand->Abilities.Items()) {
        const auto* ability = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(id);
        // An id that resolves to no ability still adds an entry. Skipping it would shift the later
        // cards, and their index would no longer match their place in the hand.
        cards.push_back(ability ? ability->DataId.Get() : std::string());
    }
    hand->ReorderAbilities(HandOrder(_botDeck, cards));
}

// Builds, for each deck slot, the position of that card in the hand. With deck {a, b, c} and cards
// {c, a, b} the result is {1, 2, 0, 0, 0, 0}. The list has six entries whatever the input; a slot
// whose card is not found stays 0, deck entries beyond the sixth are ignored, and a card held
// twice gives its later position.
std::vector<int> SecondBigStep::HandOrder(const std::vector<std::string>& deck, const std::vector<std::string>& cards) {
    std::vector<int> order(6, 0);
    for (std::size_t p = 0; p < cards.size(); ++p) {
        for (std::size_t k = 0; k < deck.size() && k < order.size(); ++k) {
            if (deck[k] == cards[p]) {
                order[k] = static_cast<int>(p);
            }
        }
    }
    return order;
}

// Setting _isHealthPackInfoShowed arms HideHealthPackInfo, which does nothing until this has run.
void SecondBigStep::SpawnHealPack() {
    if (HealthPackManager* manager = Engine::Object::FindObjectOfType<HealthPackManager>(true)) {
        manager->setEnabled(true);
    }
    if (_healthPackIndicator) {
        _healthPackIndicator->SetActive(true);
    }
    _isHealthPackInfoShowed = true;
}

void SecondBigStep::SetArrows(bool active) {
    for (const auto& arrow : _healPacksArrows) {
        if (arrow) {
            arrow->SetActive(active);
        }
    }
}

void SecondBigStep::ShowHealthPackInfo() {
    if (HelperBox* box = HelperBox::Instance()) {
        box->Hide(true);
    }
    SetArrows(true);
    // If the pack was picked up before this step, the arrows still come on but the text is left
    // out.
    if (HelperBox* box = Box(); box && !_isHealthPackPicked) {
        box->ShowWithoutFading(Localization::GetText("TUTORIAL_NOTIFY_TXT_HEALTHPACK"));
    }
}

// Works once per SpawnHealPack: the flag is cleared at the first call, so a pick-up and a later
// scripted call do not both run it. It also ends the pick-up subscriptions, after which
// OnPickHealthPack is no longer called for these packs.
void SecondBigStep::HideHealthPackInfo() {
    if (!_isHealthPackInfoShowed) {
        return;
    }
    SetArrows(false);
    _isHealthPackInfoShowed = false;
    // Once the rune exists the box carries the rune's text, and hiding it here would take that
    // hint away.
    if (HelperBox* box = Box(); box && !_isruneCreated) {
        box->Hide(false);
    }
    for (HealthPack* pack : Engine::Object::FindObjectsOfType<HealthPack>(true)) {
        pack->OnPickUp.Unsubscribe({this, &SecondBigStep::OnPickHealthPack});
    }
    if (_healthPackIndicator) {
        _healthPackIndicator->SetActive(false);
    }
}

void SecondBigStep::OnPickHealthPack(HealthPack*, std::uint32_t) {
    // Set before the hints are hidden, and outside that method's early return, so a pick-up counts
    // even when no hint was showing; CreateRune later reports "medecine" or "none" from it.
    _isHealthPackPicked = true;
    HideHealthPackInfo();
}

void SecondBigStep::CreateRune() {
    SetArrows(false);
    // Stored, not only sent: the step's own report at its end names what happened too.
    if (GameplayTutorialAnalytics* analytics = _healPackAnalytic.Get()) {
        analytics->SetBrunch(_isHealthPackPicked ? "medecine" : "none");
        analytics->Send();
    }
    // The bot is released from the centre and the ring switch is turned on; OnRuneCaptureByPlayer,
    // the sudden death warning or a zone fall turns the latter off again.
    BotToCenter(false);
    BotLeavesRune(true);
    RuneSystem* runes = RuneSystem::Instance();
    if (!runes) {
        KLogger::LogError("CreateRune");
        return;
    }
    runes->SpawnRandomRuneTutorial();
    // The rune is taken from the front of the shared list, so an empty list or a dead first entry
    // ends the step before _isruneCreated is set.
    if (Rune::Runes().empty() || !Rune::Runes().front()) {
        KLogger::LogError("[Tutorial] CreateRune: no tutorial rune came up");
        return;
    }
    if (HelperBox* box = Box()) {
        box->ShowWithoutFading(Localization::GetText("TUTORIAL_DIALOG_RUNE_MOVING"));
    }
    Rune& rune = *Rune::Runes().front();
    rune.OnCaptureByPlayer.Subscribe({this, &SecondBigStep::OnRuneCaptureByPlayer});
    // Unset, the rune keeps the level's values rather than none at all.
    if (_runeSystemData) {
        rune.RuneSystemData = _runeSystemData;
    }
    _isruneCreated = true;
}

void SecondBigStep::StopBotSampling() {
    if (_bot) {
        if (auto* movement = _bot->GetComponentInChildren<BotMovement>(true)) {
            movement->BlockNavMeshSamplePosition = true;
        }
    }
}

void SecondBigStep::RaiseBotAggression() {
    if (_bot) {
        if (auto* aggression = _bot->GetComponentInChildren<BotAggression>(true)) {
            aggression->SetAgressionIndex(RushAggression);
        }
    }
}

// Runs for whoever takes the rune. Only the player's own capture brings the sound, the hint and
// the longer modifier; the bot changes and the restart of the rune spawning follow in both cases.
void SecondBigStep::OnRuneCaptureByPlayer(std::uint32_t capturer) {
    StopBotSampling();
    Player* my = Player::My();
    const bool mine = my && my->AsNetId() == capturer;
    // When the warning has already gone out without a capture, "none" was reported for the rune,
    // so a late capture sends no second branch.
    if (_suddenDeathWaiting) {
        Report(_runeAnalytic.Get(), mine ? "player" : "bot");
    }
    if (mine) {
        if (_suddenDeathWaiting) {
            if (GameplaySounds* sounds = GameplaySounds::Instance()) {
                sounds->PlaySound("tutorial_stage_passed");
            }
            if (HelperBox* box = Box()) {
                box->ShowTemporarily(Localization::GetText("TUTORIAL_NOTIFY_TXT_RUNE_APPEAR"));
            }
        }
        // The modifier is looked up by id on the player, so it must already have been added when
        // this event arrives; otherwise the error is logged and the HUD duration below is still
        // set.
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(my->ModifiersBehaviour.Get());
        auto* modifier = modifiers ? modifiers->GetById(RuneModifier) : nullptr;
        if (!modifier) {
            KLogger::LogError("[Tutorial] The rune's capture left no modifier " + RuneModifier);
        } else if (auto* forwarding = dynamic_cast<Gameplay::Model::Modifiers::Experimental::ForwardingBehaviour<
                       Gameplay::Model::Modifiers::Experimental::TickableBehaviour>*>(&modifier->TickableBehaviour())) {
            // The rune's rage keeps the strongest level: the stretch is its stack mode's as much as a restart's.
            forwarding->SetTimer(RuneTime);
        } else if (auto* plain = dynamic_cast<Gameplay::Model::Modifiers::Experimental::TickableBehaviour*>(
                       &modifier->TickableBehaviour())) {
            plain->SetTimer(RuneTime);
        }
        // The banner gets the same RuneTime as the modifier, so the two work from one length.
        if (Hud::PlayerBarController* bars = _playerBarController.Get()) {
            if (Hud::ModifierState* banner = bars->GetModifierState(my)) {
                banner->SetFullDuration(RuneTime);
            }
        }
    }
    BotLeavesRune(false);
    RaiseBotAggression();
    if (RuneSystem* runes = RuneSystem::Instance()) {
        runes->setEnabled(true);
        StartCoroutine(StartRuneSpawn());
    }
    _isRuneCaptured = true;
}

Engine::Task<> SecondBigStep::StartRuneSpawn() {
    co_await Engine::WaitForSeconds(1);
    if (RuneSystem* runes = RuneSystem::Instance()) {
        runes->StartSpawn();
    }
}

void SecondBigStep::RemoveBotFromRune() {
    BotToCenter(false);
    BotLeavesRune(true);
}

void SecondBigStep::ActivateEvents() {
    StartCoroutine(Trap());
}

// Springs the trap in two stages: first the visual and OnTrapActivate, then, after RootDelay, the
// modifier and the "TrapActivated" trigger. Both stages are dropped if the game has ended or the
// player is gone, and so the avatar is fetched again after each wait.
Engine::Task<> SecondBigStep::Trap() {
    const Player* my = Player::My();
    if (!my) {
        KLogger::LogError("ActivateEvents");
        co_return;
    }
    // Without a stored spawn point, the distance counts from where the player stands when the
    // events are activated.
    const Engine::Vector3 spawn = _playerSpawn.value_or(my->transform().position());
    float timer = TrapDelay;
    do {
        co_await Engine::WaitForSeconds(TrapCheckPeriod);
        my = Player::My();
        if (!my) {
            co_return;
        }
    } while (!TrapTick(timer, (my->transform().position() - spawn).magnitude()));
    if (_isGameOver) {
        co_return;
    }
    if (_trapVisual) {
        _trapVisual->transform().setPosition(my->transform().position());
        _trapVisual->SetActive(true);
    }
    OnTrapActivate.Invoke();
    co_await Engine::WaitForSeconds(RootDelay);
    Player* rooted = Player::My();
    if (_isGameOver || !rooted) {
        co_return;
    }
    if (rooted->ModifiersBehaviour) {
        rooted->ModifiersBehaviour->AddModifierOnServer(TrapModifier, 0, _bot ? _bot->AsNetId() : 0, TrapModifier);
    }
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire("TrapActivated");
    }
}

// Needs both the elapsed delay and the distance. With a delay of 3 and a period of 0.5, the sixth
// check brings the timer to 0; a player still too near gets false, the timer runs on below zero,
// and the first later check at TrapDistance or beyond returns true.
bool SecondBigStep::TrapTick(float& timer, float distanceFromSpawn) {
    timer -= TrapCheckPeriod;
    return timer <= 0 && distanceFromSpawn >= TrapDistance;
}

void SecondBigStep::StartTriggerTimer(float delay) {
    StartCoroutine(TriggerTimer(delay));
}

// _trigger is read after the delay, so a change made during the wait decides which event fires. A
// win stops the coroutine, and the event is then not fired.
Engine::Task<> SecondBigStep::TriggerTimer(float delay) {
    co_await Engine::WaitForSeconds(delay);
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire(_trigger);
    }
}

void SecondBigStep::FixedUpdate() {
    if (const GameSession* session = GameSession::Instance()) {
        CheckSuddenDeathWarning(session->DuelResurrectSuddenDeathTime());
    }
}

// Acts once, when the remaining time has shrunk to WarningAhead. With a limit of 60 and a lead of
// 10, an elapsed 49 leaves 11 and returns, while 50 leaves 10 and goes on. Clearing
// _suddenDeathWaiting shuts out later calls from FixedUpdate.
void SecondBigStep::CheckSuddenDeathWarning(float elapsedDuel) {
    if (!_suddenDeathWaiting || _duelResurrectSuddenDeathTime - elapsedDuel > WarningAhead) {
        return;
    }
    BotLeavesRune(false);
    _suddenDeathWaiting = false;
    if (!_isRuneCaptured) {
        Report(_runeAnalytic.Get(), "none");
    }
    OnShowSuddenDeathTimer.Invoke();
    // After the warning, a knock-down no longer counts as the first kill, so its win-condition
    // hint cannot appear during the last stretch.
    if (_bot && _botHooked) {
        if (auto* agent = AgentOf(*_bot)) {
            agent->OnKnockDown.Unsubscribe({this, &SecondBigStep::OnFirstKill});
        }
        _botHooked = false;
    }
    Report(_suddenDeathInfoAnalytic.Get(), SuddenDeathInfoBranch(_isBotWasDefeated));
    if (HelperBox* box = Box(); box && !_isBotWasDefeated) {
        box->ShowTemporarily(Localization::GetText("TUTORIAL_NOTIFY_TXT_BEFORESD"));
    }
}

// Unsubscribes itself first, so the hint shows for the first knock-down only; _isBotWasDefeated
// then suppresses the hint before sudden death and selects its analytics branch.
void SecondBigStep::OnFirstKill(const Gameplay::Model::DeathData&) {
    if (_bot && _botHooked) {
        if (auto* agent = AgentOf(*_bot)) {
            agent->OnKnockDown.Unsubscribe({this, &SecondBigStep::OnFirstKill});
        }
        _botHooked = false;
    }
    if (HelperBox* box = Box()) {
        box->ShowTemporarily(Localization::GetText("TUTORIAL_NOTIFY_TXT_WINCONDITION"));
    }
    _isBotWasDefeated = true;
}

void SecondBigStep::OnSuddenDeath() {
    GameSession* session = GameSession::Instance();
    // With one or no player alive the fight is already decided, and the overtime hints would be
    // pointless.
    if (_isGameOver || !session || session->SessionPlayers().AlivePlayers().size() <= 1) {
        return;
    }
    StopBotSampling();
    const auto* agent = _bot ? AgentOf(*_bot) : nullptr;
    Report(_suddenDeathAnalytic.Get(), SuddenDeathBranch(agent && agent->HasUsedLastChance()));
    session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &SecondBigStep::OnSuddenDeath});
    // Kept in step with the removal above, so OnDestroy does not unsubscribe again.
    _suddenDeathHooked = false;
    if (HelperBox* box = Box()) {
        box->ShowTemporarily(Localization::GetText("TUTORIAL_NOTIFY_TXT_OVERTIME"));
        box->ShowTemporarily(Localization::GetText("TUTORIAL_NOTIFY_TXT_REMAINING"));
    }
}

void SecondBigStep::OnLavaStateChange(std::uint32_t playerId, bool inLava) {
    const Player* my = Player::My();
    HelperBox* box = Box();
    // The event comes for every avatar; only the local player's own lava contact may change the
    // danger display, and not after the end, when the win message is up.
    if (_isGameOver || !my || my->AsNetId() != playerId || !box) {
        return;
    }
    if (inLava) {
        box->ShowDangerInfo();
    } else {
        box->HideDangerInfo();
    }
}

void SecondBigStep::OnPlayZoneFall() {
    // The first fall after the flag is set only clears it. From the next one on, each fall
    // switches the ring pull off and raises the bot's aggression.
    if (_isFirstZoneFall) {
        _isFirstZoneFall = false;
        return;
    }
    BotLeavesRune(false);
    RaiseBotAggression();
}

void SecondBigStep::OnPlayerDied(Player*, Player*, DamageReason) {
    CheckWin();
}

// Closes the fight when exactly one avatar is left; zero alive is not a win. _isGameOver lets the
// rest run only once, although each death calls this method.
void SecondBigStep::CheckWin() {
    GameSession* session = GameSession::Instance();
    if (_isGameOver || !session || session->SessionPlayers().AlivePlayers().size() != 1) {
        return;
    }
    HelperBox* box = Box();
    if (box) {
        // The old hint goes before OnWin and the win message comes after it, so listeners run with
        // the box cleared.
        box->Hide(true);
        box->SetAlternativeVisual(false);
    }
    OnWin.Invoke();
    if (box) {
        box->ShowWinMessage();
    }
    // Ends what is still pending, such as the trap, trigger timers and the delayed rune spawn, so
    // none of it reaches into the finished match.
    StopAllCoroutines();
    if (!_isRuneCaptured) {
        Report(_runeAnalytic.Get(), "none");
    }
    if (_suddenDeathWaiting) {
        Report(_suddenDeathAnalytic.Get(), "kill2");
    }
    const Player* my = Player::My();
    const auto* mine = my ? AgentOf(*my) : nullptr;
    Report(_winAnalytic.Get(), WinBranch(mine ? mine->KillCount.Get() : 0, _hadShield));
    auto save = std::make_shared<Requests::TutorialSaveBigStepRequest>();
    save->StepId = 3;
    save->Execute();
    // The largest float keeps the finishing phase from running out by its own countdown in
    // practice.
    session->RemainFinishingDuration = std::numeric_limits<float>::max();
    session->State = GameSessionState::PreFinished;
    // Set before DeclareWinner, so a death or lava event raised from there finds the game over and
    // returns.
    _isGameOver = true;
    if (!my) {
        KLogger::LogError("OnWin");
        return;
    }
    // The mode names the one left alive: the player, or the bot that outlived it.
    if (auto* mode = dynamic_cast<GameModeTutorial*>(session->GetGameMode())) {
        // Immunity goes to the winner only when it is the local player; a winning bot is left as
        // it is.
        if (Player* winner = mode->DeclareWinner(); winner == my) {
            if (auto* agent = AgentOf(*winner)) {
                agent->IsGodlike = true;
            }
        }
    }
}

// The flags tell which static and session events were subscribed, so the handlers are removed
// there and cannot be called on a destroyed object.
void SecondBigStep::OnDestroy() {
    if (Instance() == this) {
        *_instance = nullptr;
    }
    if (_listening) {
        Player::OnPlayerDied().Unsubscribe({this, &SecondBigStep::OnPlayerDied});
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &SecondBigStep::OnPlayerCreated});
    }
    if (GameSession* session = GameSession::Instance(); session && _suddenDeathHooked) {
        session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &SecondBigStep::OnSuddenDeath});
    }
    if (RingHexSystemModel* rings = RingHexSystemModel::Instance()) {
        rings->OnPlayZoneFall.Unsubscribe({this, &SecondBigStep::OnPlayZoneFall});
    }
    if (_lavaHooked) {
        LavaBehaviourServer::OnLavaStateChange().Unsubscribe({this, &SecondBigStep::OnLavaStateChange});
    }
}

} // namespace VT::Tutorial
