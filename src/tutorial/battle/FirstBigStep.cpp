/*
 * Carries out the actions of the tutorial battle: it dresses the player, arranges hand, mana and
 * buttons, brings in the enemy bot, sets off an explosion and ends the match as a win. Awake picks
 * the skin that Appear puts on the avatar and that decides the bot's name. SpawnBot leads through
 * OnBotCreated to BotEntrance, which shows the bot and starts its AI after a delay. Cast listeners
 * are armed by one call, drop themselves on the first event, and are guarded by flags against a
 * double subscription. Kills and casts reach the waiting steps as triggers through EventManager.
 */
#include "tutorial/battle/FirstBigStep.h"

#include "core/lifetime/SyncListExtensions.h"
#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/SkinServerData.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Maneken.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/audio/PlayerAudio.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/GameModeTutorial.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/AbilityModel.h"
#include "profile/operations/CustomizationOperations.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialAvatarsController.h"

#include <limits>
#include <memory>

namespace VT::Tutorial {

VT_DESCRIBE(FirstBigStep) {}

namespace {

using Customization = DataContainers::Customization::SlotType;

// Null when the avatar has no such component or it is of another class, so callers check the
// result before use. ManaOf works the same way, and HandOf also accepts a null avatar.
Gameplay::Model::DamageAgent* AgentOf(Player& avatar) {
    return dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get());
}

ManaBehaviour* ManaOf(Player& avatar) {
    return dynamic_cast<ManaBehaviour*>(avatar.ManaBehaviour.Get());
}

Gameplay::Model::AbilitiesBehaviour* HandOf(Player* avatar) {
    return avatar ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(avatar->AbilitiesBehaviour.Get()) : nullptr;
}

} // namespace

namespace {

// One row per hero skin: the localization key of the enemy's name, and the ending that picks the
// hero's own variant of a dialog line.
struct HeroTexts {
    const char* Skin;
    const char* EnemyNameKey;
    const char* MessageSuffix;
};

// Compares the whole skin id, so another skin of the same hero is not matched. Null for an
// unlisted skin, and the two callers then use their own fallback.
const HeroTexts* TextsOf(const std::string& skinId) {
    static const HeroTexts heroes[] = {
        {"skin_06_01_01", "TUTORIAL_BOT_NAME_4", "_ARIZU"},  {"skin_02_01_01", "TUTORIAL_BOT_NAME_3", "_DERRIAR"},
        {"skin_01_01_01", "TUTORIAL_BOT_NAME_5", "_FALCO"},  {"skin_03_01_01", "TUTORIAL_BOT_NAME_1", "_GIRAD"},
        {"skin_04_01_01", "TUTORIAL_BOT_NAME_2", "_MYRAEL"}, {"skin_05_01_01", "TUTORIAL_BOT_NAME_0", "_LIANDRA"}};
    for (const HeroTexts& hero : heroes) {
        if (skinId == hero.Skin) {
            return &hero;
        }
    }
    return nullptr;
}

} // namespace

// The fallback "Enemy" is plain text and does not go through localization.
std::string FirstBigStep::EnemyName(const std::string& skinId) {
    const HeroTexts* hero = TextsOf(skinId);
    return hero ? Localization::GetText(hero->EnemyNameKey) : "Enemy";
}

// For the text "HELLO", skin_06_01_01 gives "TUTORIAL_DIALOG_HELLO_ARIZU", while a skin not in the
// table gives "TUTORIAL_DIALOG_HELLO_1".
std::string FirstBigStep::IndividualKey(const std::string& text, const std::string& skinId) {
    const HeroTexts* hero = TextsOf(skinId);
    return "TUTORIAL_DIALOG_" + text + (hero ? hero->MessageSuffix : "_1");
}

// The skin the avatar really wears goes first. Until there is an avatar with a skin set, the one
// picked in Awake stands in, so dialog lines can be chosen before the avatar appears.
std::string FirstBigStep::PlayerSkin() const {
    const Player* my = Player::My();
    return my && !my->SkinId.Get().empty() ? my->SkinId.Get() : _skinId;
}

void FirstBigStep::HelperBoxSayIndividual(std::string text) {
    if (HelperBox* box = HelperBox::Instance()) {
        box->ShowLocalized(IndividualKey(text, PlayerSkin()));
    }
}

void FirstBigStep::HelperBoxBigSayIndividual(std::string text) {
    if (HelperBox* box = HelperBox::Instance()) {
        box->ShowBigLocalized(IndividualKey(text, PlayerSkin()));
    }
}

void FirstBigStep::HelperBoxSayIndividualTemporarily(std::string text) {
    if (HelperBox* box = HelperBox::Instance()) {
        box->ShowTemporarilyLocalized(IndividualKey(text, PlayerSkin()));
    }
}

const std::vector<std::string>& FirstBigStep::HandOrder() {
    static const std::vector<std::string> order{"200002", "200017", "200003", "200013"};
    return order;
}

std::optional<std::vector<int>> FirstBigStep::OrderTable(const std::vector<std::string>& hand) {
    return OrderTable(hand, HandOrder());
}

// For each card of the wanted order, finds its position in the hand. With the default order, the
// hand 200017, 200002, 200013, 200003 gives {1, 0, 3, 2}: 200002 lies at position 1, 200017 at 0,
// and so on. Cards outside the order are ignored, and of two equal cards the later position
// counts. A card of the order that the hand lacks makes the whole result nullopt.
std::optional<std::vector<int>> FirstBigStep::OrderTable(const std::vector<std::string>& hand,
                                                         const std::vector<std::string>& order) {
    std::vector<int> table(order.size(), 0);
    std::vector<bool> found(order.size(), false);
    for (std::size_t position = 0; position < hand.size(); ++position) {
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (order[k] == hand[position]) {
                table[k] = static_cast<int>(position);
                found[k] = true;
            }
        }
    }
    // Position 0 is a valid entry as well as the initial value, so the table alone can't tell a
    // missing card from one lying first. That is why found is kept beside it.
    if (std::find(found.begin(), found.end(), false) != found.end()) {
        return std::nullopt;
    }
    return table;
}

// With no options to draw from, _skinId keeps the value it already had. The choice is made once
// here, so the requested body, the avatar's look in Appear and the bot's name all follow from the
// same skin.
void FirstBigStep::Awake() {
    if (!_skinOptions.empty()) {
        _skinId = ListExtensions::GetRandom(_skinOptions);
    }
    std::make_shared<Requests::PlayerSetCustomizationRequest>(_skinId, Customization::Body)->Execute();
    std::make_shared<Requests::PlayerSetCustomizationRequest>("weapon_000", Customization::Weapon)->Execute();
}

// Handlers are bound to this object, so those still armed are taken off before it goes, or the
// events would call into a destroyed component. The flags tell which of them are armed.
void FirstBigStep::OnDestroy() {
    if (_waitingForBot) {
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &FirstBigStep::OnBotCreated});
    }
    for (const Engine::Ref<Maneken>& maneken : _explosionActivatingManekens) {
        // The list may have been filled by the scene without ActivateExplosionActivatingManekens
        // ever having run, so the dummies are unsubscribed only once armed.
        if (_explosionArmed && maneken) {
            maneken->OnBreakAction.Unsubscribe({this, &FirstBigStep::OnManekenBroken});
        }
    }
    if (_listeningCast) {
        if (Player* my = Player::My(); my && my->AbilitiesBehaviour) {
            my->AbilitiesBehaviour->OnAbilityUse.Unsubscribe({this, &FirstBigStep::OnPlayerCasted});
        }
    }
    if (auto* hand = HandOf(Player::My())) {
        if (_listeningHealCast) {
            hand->OnAttack.Unsubscribe({this, &FirstBigStep::OnHealCast});
        }
        if (_listeningCastStart) {
            hand->OnAttack.Unsubscribe({this, &FirstBigStep::OnCast});
        }
    }
}

// The session goes to PreStart even when there is no avatar yet. The skin is set on the avatar and
// its renderer before my->Appear(), so that it shows up already dressed.
void FirstBigStep::Appear() {
    if (GameSession* session = GameSession::Instance()) {
        session->State = GameSessionState::PreStart;
    }
    Player* my = Player::My();
    if (!my) {
        return;
    }
    my->SkinId = _skinId;
    if (my->RendererManager) {
        my->RendererManager->SetSlot("Body", _skinId);
    }
    my->Appear();
}

void FirstBigStep::ChangeCameraOffset() {
    StartCoroutine(SetCameraOffsetOnceItExists());
}

// The camera may not exist yet when the script asks for the offset, hence the wait in a coroutine.
// The instance is fetched again afterwards, since the wait only tells that there was one.
Engine::Task<> FirstBigStep::SetCameraOffsetOnceItExists() {
    Engine::WaitUntil cameraExists([] { return CameraOperator::Instance() != nullptr; });
    co_await cameraExists;
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StartOffset = TutorialCameraOffset;
    }
}

// Sets up the next bot, places it at the level offset plus _botSpawner, and turns it towards the
// player. Without a player the bot is still requested, with the identity rotation, but no kill is
// listened for.
void FirstBigStep::SpawnBot() {
    // Subscribed before the session is asked for the bot, so that OnBotCreated is in place even if
    // the avatar is created within that call. The flag keeps a repeated SpawnBot from subscribing
    // again while one is awaited.
    if (!_waitingForBot) {
        SessionAvatar::OnPlayerCreated().Subscribe({this, &FirstBigStep::OnBotCreated});
        _waitingForBot = true;
    }
    TutorialAvatarsController::SetupBot(300, "Bot 1", true, false, false, 2, 1.0F);
    Player* my = Player::My();
    const Engine::Vector3 position = Gameplay::Model::DamageServices::Current().LevelOffset + _botSpawner;
    Engine::Quaternion rotation = Engine::Quaternion::identity;
    if (my) {
        const Engine::Vector3 toAvatar = my->transform().position() - position;
        // A zero vector has no direction to look in, so a player standing exactly on the spawn
        // point leaves the rotation at identity.
        if (toAvatar.sqrMagnitude() > 0) {
            rotation = Engine::Quaternion::LookRotation(toAvatar.normalized());
        }
    }
    if (GameSession* session = GameSession::Instance()) {
        if (!session->SpawnBot(true, position, rotation, false)) {
            KLogger::LogError("[Tutorial] SpawnBot: the match is full");
        }
    }
    if (!my) {
        KLogger::LogError("SpawnBot");
        return;
    }
    // The listener sits on the player's agent, not the bot's, and stays subscribed after a kill.
    // The flag lets later SpawnBot calls reuse it instead of reporting each kill twice.
    if (auto* agent = AgentOf(*my); agent && !_listeningKills) {
        agent->OnKillEvent.Subscribe({this, &FirstBigStep::OnKillBot});
        _listeningKills = true;
    }
}

// Prolonged, because the bot may die before the script has reached the step that waits for it. The
// hub compares names exactly, so the spelling "OnKilBot" has to match the step's trigger letter
// for letter.
void FirstBigStep::OnKillBot() {
    if (EventManager* hub = EventManager::Instance()) {
        hub->ProlongedFire("OnKilBot");
    }
}

// The event reports other avatars too: those that are not bots are passed over and the
// subscription stays. The first bot ends it, is made vulnerable, held still and hidden, and is
// then handed to BotEntrance.
void FirstBigStep::OnBotCreated(SessionAvatar* avatar) {
    Player* bot = avatar ? avatar->AsPlayer() : nullptr;
    if (!bot || !bot->IsBot()) {
        return;
    }
    SessionAvatar::OnPlayerCreated().Unsubscribe({this, &FirstBigStep::OnBotCreated});
    _waitingForBot = false;
    _bot = bot;
    if (auto* agent = AgentOf(*bot)) {
        agent->IsGodlike = false;
    }
    // The bot stands still, unseen and thinking nothing, until its entrance.
    if (auto* movement = bot->GetComponent<Movement>()) {
        movement->Move(Engine::Vector3::zero, bot->transform().rotation(), true);
        movement->IsRunAnimation = false;
    }
    // Paired with BotEntrance, which turns the decision maker on again at the end. A change that
    // skips the entrance would leave the bot idle and its renderer hidden.
    if (bot->AiController && bot->AiController->DecisionMaker) {
        bot->AiController->DecisionMaker->SetActive(false);
    }
    if (auto* mana = ManaOf(*bot)) {
        mana->CurrentMana(2);
    }
    if (auto* aggression = bot->GetComponentInChildren<BotAggression>(true)) {
        aggression->SetAgressionIndex(EntranceAggression);
    }
    if (bot->RendererManager) {
        bot->RendererManager->gameObject().SetActive(false);
    }
    // Its presentation only: the avatar's own appear would hold its animation still while it already fights, turn
    // it to the arena's centre and sound its spawn before the entrance does.
    if (auto* links = bot->GetComponentInChildren<PlayerModelLinks>(true)) {
        links->Appear();
    }
    if (auto* mana = ManaOf(*bot)) {
        mana->ManaRegenRate = 1.0F;
    }
    if (auto* movement = bot->GetComponentInChildren<BotMovement>(true)) {
        movement->BlockNavMeshSamplePosition = true;
        movement->SetMovementGraph(AINameMap::NewMovementTutorial);
    }
    StartCoroutine(BotEntrance(bot));
}

// Runs on a fixed timeline: the name at once, the spawn sound and model mover after 0.4 s, the
// visible model and the AI after a further 0.6 s, so 1.0 s in all. The bot may be gone after
// either wait, so the reference is tested again each time.
Engine::Task<> FirstBigStep::BotEntrance(Engine::Ref<Player> bot) {
    if (bot) {
        bot->Nickname(EnemyName(_skinId));
    }
    co_await Engine::WaitForSeconds(0.4);
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound("Spawn");
    }
    if (bot && bot->PlayerModelMover) {
        bot->PlayerModelMover->setEnabled(true);
    }
    co_await Engine::WaitForSeconds(0.6);
    if (bot && bot->RendererManager) {
        bot->RendererManager->gameObject().SetActive(true);
    }
    TutorialAvatarsController* avatars = TutorialAvatarsController::Instance();
    // The avatars controller's last bot is preferred, and the bot given to this coroutine is used
    // only when there is none.
    Player* fighter = avatars && avatars->LastBot ? avatars->LastBot.Get() : bot.Get();
    if (fighter && fighter->AiController) {
        fighter->AiController->IsIdle = false;
        if (fighter->AiController->DecisionMaker) {
            fighter->AiController->DecisionMaker->SetActive(true);
        }
    }
}

// False only when there is no avatar or no hand of the expected class. A hand lacking a card
// returns true, because that case has logged its own error and ChangeOrder should not add a second
// one.
bool FirstBigStep::ReorderHand(Player* avatar, const std::vector<std::string>& order) {
    auto* hand =
        avatar ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(avatar->AbilitiesBehaviour.Get()) : nullptr;
    if (!hand) {
        return false;
    }
    std::vector<std::string> cards;
    for (const std::uint32_t netId : hand->Abilities.Items()) {
        const auto* ability = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(netId);
        // An id that resolves to no ability still takes a place in the list. Skipping it would
        // shift the cards after it, and the table's positions would no longer match the slots of
        // the hand.
        cards.push_back(ability ? ability->DataId.Get() : std::string());
    }
    const std::optional<std::vector<int>> table = OrderTable(cards, order);
    if (!table) {
        // Copying slot 0 into the missing card's place would lose a card from the hand.
        KLogger::LogError("[Tutorial] ChangeOrder: the hand lacks a card of the tutorial's order; left as it was");
        return true;
    }
    hand->ReorderAbilities(*table);
    if (GameplayTutorialHelperNew* helper = GameplayTutorialHelperNew::Instance()) {
        // Comes after the reorder, so buttons 0 to 2 are refreshed from the new order and not the
        // old one.
        for (std::int32_t button = 0; button < 3; ++button) {
            helper->ForceAbilityChange(button);
        }
    }
    return true;
}

void FirstBigStep::ChangeOrder() {
    if (!ReorderHand(Player::My(), HandOrder())) {
        KLogger::LogError("ChangeOrder");
    }
}

// A toggle, not a setter: each call flips the state, so the script has to call it in pairs to get
// back to where it was. The card cooldown is set on every call, in either direction and even
// without a hand.
void FirstBigStep::DontSwapAbilities() {
    if (auto* hand = HandOf(Player::My())) {
        // The host is this match's server: the command runs here as the server would run it.
        hand->CmdToggleSwapAbilities();
        // Read after the command has run, so the cover shows the new state: NextCoverAlpha while
        // swapping is off, fully transparent once it is on again.
        const Engine::Color cover(1, 1, 1, hand->DontSwapAbilities.Get() ? NextCoverAlpha : 0);
        if (_nextHideImage) {
            _nextHideImage->setColor(cover);
        }
        if (_nextHideText) {
            _nextHideText->setColor(cover);
        }
    }
    if (_joystickGroup) {
        _joystickGroup->CooldownTime = NextCardCooldown;
    }
}

// Stops at the shorter of the button list and HandJoysticks, so extra entries are left alone and a
// short list is not overrun. Empty references are skipped.
void FirstBigStep::SetButtonsHealMode(bool heal) {
    for (std::size_t i = 0; i < _abilityButtons.size() && i < static_cast<std::size_t>(Hud::HandJoysticks); ++i) {
        if (Hud::AbilityJoystick* button = _abilityButtons[i].Get()) {
            button->SetHealMode(heal);
        }
    }
    if (_meleeButton) {
        _meleeButton->SetHealMode(heal);
    }
}

// Lasts for one attack: OnHealCast turns the buttons back. Without a hand the buttons still
// change, but nothing is subscribed that would restore them. Calling it again before the attack
// adds no second listener.
void FirstBigStep::SetHealMode() {
    SetButtonsHealMode(true);
    auto* hand = HandOf(Player::My());
    if (hand && !_listeningHealCast) {
        hand->OnAttack.Subscribe({this, &FirstBigStep::OnHealCast});
        _listeningHealCast = true;
    }
}

// Unsubscribes first, so one attack gives one trigger, and clears the flag so that SetHealMode can
// arm it again. The trigger is prolonged: if no step waits for "OnPlayerCast" yet, the hub keeps
// it for the next one that does.
void FirstBigStep::OnHealCast(float) {
    if (auto* hand = HandOf(Player::My())) {
        hand->OnAttack.Unsubscribe({this, &FirstBigStep::OnHealCast});
    }
    _listeningHealCast = false;
    SetButtonsHealMode(false);
    if (EventManager* hub = EventManager::Instance()) {
        hub->ProlongedFire("OnPlayerCast");
    }
}

// Arms a single reaction to the player's next attack: OnCast hides the helper, then the listener
// is gone until WaitCast is called again. It is independent of the heal listener on the same
// event, each having its own flag.
void FirstBigStep::WaitCast() {
    auto* hand = HandOf(Player::My());
    if (hand && !_listeningCastStart) {
        hand->OnAttack.Subscribe({this, &FirstBigStep::OnCast});
        _listeningCastStart = true;
    }
}

void FirstBigStep::OnCast(float) {
    if (auto* hand = HandOf(Player::My())) {
        hand->OnAttack.Unsubscribe({this, &FirstBigStep::OnCast});
    }
    _listeningCastStart = false;
    if (_helper) {
        _helper->Hide();
    }
}

// Bit 1 allows tapping and bit 2 allows dragging: 1 leaves taps only, 2 drags only, 3 both and 0
// neither.
void FirstBigStep::SetActiveAbilityButtonMode(std::int32_t activeMask) {
    for (std::size_t i = 0; i < _abilityButtons.size() && i < Hud::HandJoysticks; ++i) {
        if (Hud::AbilityJoystick* button = _abilityButtons[i].Get()) {
            button->DragEnabled((activeMask & 2) != 0);
            button->TapEnabled((activeMask & 1) != 0);
        }
    }
    // The melee button has no mask of its own here and copies the first ability button's mode.
    // This must follow the loop, or it would take the mode from before the change.
    Hud::AbilityJoystick* first = _abilityButtons.empty() ? nullptr : _abilityButtons.front().Get();
    if (Hud::MeleeButton* melee = _meleeButton.Get(); melee && first) {
        melee->CurrentMode = first->CurrentMode;
    }
}

// Showing fades the text and the icon in over NextIconFade. Hiding is immediate, since the objects
// are switched off and no tween is started.
void FirstBigStep::ShowNextIcon(bool value) {
    for (Engine::CanvasGroup* group : {_nextText.Get(), _nextIcon.Get()}) {
        if (!group) {
            continue;
        }
        group->gameObject().SetActive(value);
        // Resets the alpha before the fade, so that showing an icon already visible starts again
        // from transparent.
        group->setAlpha(0);
        if (value) {
            Engine::Tweens::FadeTo(*group, 1, NextIconFade);
        }
    }
}

// The height is measured along the target's own up direction, so on a rotated target the arrow
// shifts with it. When the arrow or the target is missing nothing changes, and an arrow already
// shown stays where it was.
void FirstBigStep::PointArrowAt(const Engine::Transform* target, float height) {
    if (!_arrowHint || !target) {
        return;
    }
    _arrowHint->setPosition(target->position() + target->up() * height);
    _arrowHint->gameObject().SetActive(true);
}

void FirstBigStep::ShowManabarHint() {
    PointArrowAt(_manaBarPosition.Get(), ManaBarHintHeight);
}

void FirstBigStep::ShowMeleeAttackButtonHint() {
    PointArrowAt(_meleeButtonTransform.Get(), MeleeHintHeight);
}

void FirstBigStep::BlockKillVoice(bool value) {
    Player* my = Player::My();
    if (auto* voice = my ? my->GetComponent<PlayerAudio>() : nullptr) {
        voice->BlockKillVoice = value;
    }
}

// Arms the dummies once, and only while the step "HealTutorial" is active. A call made too early
// returns without setting the flag, so a later one can still succeed.
void FirstBigStep::ActivateExplosionActivatingManekens() {
    if (_explosionArmed || !StepsRunner::StepIsActive("HealTutorial")) {
        return;
    }
    _explosionArmed = true;
    // The scene's dummies come after the script: unless the scene named some, all of them count.
    if (_explosionActivatingManekens.empty()) {
        for (Maneken* maneken : Engine::Object::FindObjectsOfType<Maneken>(true)) {
            _explosionActivatingManekens.emplace_back(maneken);
        }
    }
    for (const Engine::Ref<Maneken>& maneken : _explosionActivatingManekens) {
        if (maneken) {
            maneken->OnBreakAction.Subscribe({this, &FirstBigStep::OnManekenBroken});
        }
    }
}

// Counts broken dummies down to the explosion. With _explosionPoints at 3, the first two breaks
// leave 2 and 1, and the third reaches 0 and explodes at the position it reports. Later breaks
// stop at the check above the countdown, so there is no second explosion.
void FirstBigStep::OnManekenBroken(Engine::Vector3 position) {
    if (_explosionPoints <= 0) {
        return;
    }
    if (--_explosionPoints == 0) {
        Explode(position);
    }
}

// Plays the effect and the flash, then pushes and hurts the player. A missing effect or flash is
// skipped without stopping the rest, while a missing player ends the method before the push and
// the damage.
void FirstBigStep::Explode(Engine::Vector3 position) {
    if (Engine::GameObject* effect = _explosion.Get()) {
        effect->transform().setPosition(position);
        effect->SetActive(true);
        if (auto* sound = effect->GetComponent<Engine::AudioEmitter>()) {
            // The emitter's event starts with its object; the cue lets it go on past its sustain point.
            if (!sound->IsPlaying()) {
                sound->Play();
            }
            sound->SetParameter(ExplosionParameter, 0);
            sound->instance().TriggerCue();
        }
    }
    if (Engine::CanvasGroup* flash = _boomVignette.Get()) {
        // Played one after the other: fade in, hold, fade out. The whole flash lasts the sum of
        // the three times.
        auto sequence = Engine::Tweens::NewSequence();
        sequence->Append(Engine::Tweens::FadeTo(*flash, 1, _showBoomVignetteTime));
        sequence->AppendInterval(_durationBoomVignetteTime);
        sequence->Append(Engine::Tweens::FadeTo(*flash, 0, _fadeBoomVignetteTime));
    }
    Player* my = Player::My();
    if (!my) {
        return;
    }
    Engine::Vector3 away = my->transform().position() - position;
    // Drops the height so that the push runs along the ground. A player straight above or below
    // the blast is left with a zero vector, which has no direction, and gets no push but still
    // takes the damage.
    away.y = 0;
    if (auto* force = my->GetComponent<PlayerForceController>(); force && away.sqrMagnitude() > 0) {
        force->AddImpulseOnServer(away.normalized() * ExplosionImpulse, "");
    }
    if (auto* agent = AgentOf(*my)) {
        // The player's own agent attacks the player's own net id, so attacker and victim are the
        // same avatar.
        agent->AttackOther(my->AsNetId(), ExplosionDamage, "", DamageReason::RedZone, "Suicide", transform().position(),
                           0, {}, true, false);
    }
}

// Writes InitialMana along with the current mana, so both hold the same count afterwards.
void FirstBigStep::SetMana(std::int32_t count) {
    Player* my = Player::My();
    ManaBehaviour* mana = my ? ManaOf(*my) : nullptr;
    if (!mana) {
        KLogger::LogError("SetMana");
        return;
    }
    mana->CurrentMana(count);
    mana->InitialMana = count;
    mana->Freeze();
    mana->Unfreeze();
}

// Only ever lowers: a count of 3 turns 5 mana into 3 but leaves 2 as it is. Without a mana
// component it does nothing and, unlike SetMana, logs nothing.
void FirstBigStep::ManaReduceTo(std::int32_t count) {
    Player* my = Player::My();
    ManaBehaviour* mana = my ? ManaOf(*my) : nullptr;
    if (mana && count < mana->CurrentMana()) {
        SetMana(count);
    }
}

void FirstBigStep::SetManaRegeneration(float value) {
    Player* my = Player::My();
    ManaBehaviour* mana = my ? ManaOf(*my) : nullptr;
    if (!mana) {
        KLogger::LogError("SetManaRegeneration");
        return;
    }
    mana->ManaRegenRate = value;
}

void FirstBigStep::FreezeManaRegeneration(bool value) {
    Player* my = Player::My();
    ManaBehaviour* mana = my ? ManaOf(*my) : nullptr;
    if (!mana) {
        KLogger::LogError("FreezeManaRegeneration");
        return;
    }
    value ? mana->Freeze() : mana->Unfreeze();
}

// Listens for one use of an ability, through OnAbilityUse and not the OnAttack event that the heal
// and helper listeners use. Does nothing when already armed or when the player has no abilities
// yet, so it has to be called once the avatar is complete.
void FirstBigStep::ActivateCastListener() {
    Player* my = Player::My();
    if (!my || !my->AbilitiesBehaviour || _listeningCast) {
        return;
    }
    my->AbilitiesBehaviour->OnAbilityUse.Subscribe({this, &FirstBigStep::OnPlayerCasted});
    _listeningCast = true;
}

// Sends the same name as OnHealCast but with Fire, so it is not held: a step must already be
// waiting for "OnPlayerCast" when the ability is used, or the trigger is lost. The flag is cleared
// even if the player is gone, which allows arming again.
void FirstBigStep::OnPlayerCasted(std::uint32_t, std::string, bool) {
    if (Player* my = Player::My(); my && my->AbilitiesBehaviour) {
        my->AbilitiesBehaviour->OnAbilityUse.Unsubscribe({this, &FirstBigStep::OnPlayerCasted});
    }
    _listeningCast = false;
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire("OnPlayerCast");
    }
}

// Moves the session to its finish and then settles who won. Without a player it logs and returns
// after the state has changed, so no winner is declared in that case.
void FirstBigStep::OnWin() {
    GameModeTutorial* mode = nullptr;
    if (GameSession* session = GameSession::Instance()) {
        // Set before the state changes, so the finishing phase starts with the largest possible
        // time left and not with a short countdown.
        session->RemainFinishingDuration = std::numeric_limits<float>::max();
        session->State = GameSessionState::PreFinished;
        // Null when the session runs another mode, just as when there is no session. Both cases
        // lead to the direct my->Win() below.
        mode = dynamic_cast<GameModeTutorial*>(session->GetGameMode());
    }
    Player* my = Player::My();
    if (!my) {
        KLogger::LogError("OnWin");
        return;
    }
    // The mode names the one left alive, so the results read the win; a script that ends with the bot still up
    // has no survivor to name, and the player it meant wins.
    if (!mode || !mode->DeclareWinner()) {
        my->Win();
    }
}

} // namespace VT::Tutorial
