/*
 * Carries out the tester panel's meter, match, avatar and bot buttons. Most operations look up the
 * local avatar or the session at the moment of the press and do nothing when it is absent, so a
 * button may be pressed at any stage of a match. Changes to the match go out through the avatar's
 * Commander, PlayerCheats or other components, or straight to the session, while meters, labels
 * and markers change locally. Start and OnDestroy keep one live panel per world, and the toggles
 * remember their state in the panel's own fields.
 */
#include "devtools/match/Cheats.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "core/scene/FPSMeter.h"
#include "devtools/match/PlayerCheats.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "match/arena/Commander.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/bars/DeveloperInfo.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT {

Engine::PerWorld<Engine::Ref<Cheats>> Cheats::_instance =
    ResetUtility::Register<Cheats, Engine::Ref<Cheats>>("Instance");
Engine::PerWorld<bool> Cheats::_test3v3Battles;
Engine::PerWorld<Engine::Event<void()>> Cheats::_displayBotsTargetsChanged;

VT_DESCRIBE(Cheats) {
    t.Field<&Cheats::_instance>("Instance").Private();
}

namespace {

// Null both without a local avatar and without the component, so callers need a single check.
template <class T> T* OnMyAvatar() {
    Player* my = Player::My();
    return my ? my->GetComponent<T>() : nullptr;
}

// One of the local avatar's cheat commands, when there is an avatar.
void SendFromMyAvatar(void (PlayerCheats::*send)()) {
    if (auto* cheats = OnMyAvatar<PlayerCheats>()) {
        (cheats->*send)();
    }
}

void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* shown = label.Get()) {
        shown->setText(text);
    }
}

void Colour(const Engine::Ref<Engine::Text>& label, const Engine::Color& colour) {
    if (Engine::Text* shown = label.Get()) {
        shown->setColor(colour);
    }
}

// Reads the object's own switch, not whether it is visible: under a hidden parent the flip still
// counts and shows once the parent is on.
void Flip(const Engine::Ref<Engine::GameObject>& object) {
    if (Engine::GameObject* shown = object.Get()) {
        shown->SetActive(!shown->activeSelf());
    }
}

} // namespace

GameSession* Cheats::Session() {
    // The search is repeated whenever the reference is empty, so a press made before the session
    // exists does not spoil later ones.
    if (!MatchSession.Get()) {
        MatchSession = GameSession::Instance();
    }
    return MatchSession.Get();
}

// Without a session the list is empty and the callers' loops simply do not run.
std::vector<SessionAvatar*> Cheats::SessionBots() {
    GameSession* session = Session();
    return session ? session->SessionPlayers().Bots() : std::vector<SessionAvatar*>{};
}

void Cheats::Start() {
    if (FPSMeter* meter = FpsMeter.Get()) {
        meter->SetActive(false);
    }
    for (const auto& object : {PingDisplay, DistanceDisplay}) {
        if (Engine::GameObject* shown = object.Get()) {
            shown->SetActive(false);
        }
    }
    // A second panel destroys its own object and must return here, or it would replace the live
    // one in _instance.
    if (Instance() && Instance() != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

void Cheats::OnDestroy() {
    // A duplicate destroyed by Start also comes through here; the test keeps it from clearing the
    // live panel's entry.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void Cheats::ShowFPS() {
    if (FPSMeter* meter = FpsMeter.Get()) {
        meter->SetActive(!meter->gameObject().activeSelf());
    }
}

void Cheats::ResetFPS() {
    if (FPSMeter* meter = FpsMeter.Get()) {
        meter->Reset();
    }
}

void Cheats::ShowPing() {
    Flip(PingDisplay);
}
void Cheats::ShowDistance() {
    Flip(DistanceDisplay);
}

// Swaps the joystick group's cooldown for NoCooldownTime and back: a CooldownTime of 1.5 is saved
// and becomes 0.1, and the next press restores 1.5.
void Cheats::NextNoCD() {
    Hud::JoystickGroupView* group = JoystickGroup.Get();
    if (!group) {
        return;
    }
    _nextNoCDEnabled = !_nextNoCDEnabled;
    if (_nextNoCDEnabled) {
        // Saved only when switching on; at switching off the field already holds the shortened
        // time.
        _nextAbilityDefaultTime = group->CooldownTime;
        group->CooldownTime = NoCooldownTime;
        Colour(NextNoCDLabel, Engine::Color::yellow);
    } else {
        group->CooldownTime = _nextAbilityDefaultTime.value_or(group->CooldownTime);
        Colour(NextNoCDLabel, Engine::Color::white);
    }
}

void Cheats::TestForAbilityButtons() {
    Hud::JoystickGroupView* view = JoystickGroup.Get();
    Hud::JoystickGroup* group = view ? view->Group() : nullptr;
    if (!group) {
        return;
    }
    // Each marker flips from its own state, so markers that differ before the press still differ
    // after it.
    for (const auto& joystick : group->AbilityJoysticks) {
        Engine::Transform* check = joystick.Get() ? joystick->transform().Find(AbilityCheckName) : nullptr;
        if (check) {
            check->gameObject().SetActive(!check->gameObject().activeSelf());
        }
    }
}

void Cheats::ToggleBotTargets() {
    // The switch flips before the event is raised, so listeners that read it see the new state.
    Hud::DeveloperInfo::DisplayBotsTargets() = !Hud::DeveloperInfo::DisplayBotsTargets();
    DisplayBotsTargetsChanged().Invoke();
}

void Cheats::ToggleDebugSyncTransform() {
    DebugSyncTransform = !DebugSyncTransform;
}

// Changes only the panel and the label's colour; the walk itself is started by
// AutoPilot::OnClickStart.
void Cheats::AutoPilotEnableDisable() {
    if (!Player::My()) {
        return;
    }
    _autoPilotEnabled = !_autoPilotEnabled;
    Colour(AutoPilotLabel, _autoPilotEnabled ? Engine::Color::yellow : Engine::Color::white);
    if (Engine::GameObject* panel = AutoPilotPanel.Get()) {
        panel->SetActive(_autoPilotEnabled);
    }
}

void Cheats::StartGame() {
    SendFromMyAvatar(&PlayerCheats::ForceStartGame);
}

// The two steps are independent: the controller is asked to end the match, and the session's
// remaining time is set to zero even when there is no controller.
void Cheats::EndGame() {
    if (PlayerController* controller = PlayerController::My()) {
        controller->ForceEndGame();
    }
    if (GameSession* session = Session()) {
        session->RemainGameDuration = 0.0F;
    }
}

void Cheats::TakeDamage(int damage) {
    Player* my = Player::My();
    if (auto* relay = my ? my->GetComponent<Commander>() : nullptr) {
        // The avatar is named as the target of its own attack, so the damage falls on itself.
        relay->CallCmdAttackOther(my->AsNetId(), damage);
    }
}

void Cheats::CommitSuicide() {
    if (auto* relay = OnMyAvatar<Commander>()) {
        relay->SuicideOnClient();
    }
}

void Cheats::BotKill() {
    auto* relay = OnMyAvatar<Commander>();
    if (!relay) {
        return;
    }
    for (SessionAvatar* bot : SessionBots()) {
        relay->CallCmdAttackOther(bot->AsNetId(), BotKillDamage);
    }
}

// Hits the first living bot in the session's order and stops; dead ones are passed over so that
// the press is not spent on them.
void Cheats::Kill1Bot() {
    auto* relay = OnMyAvatar<Commander>();
    if (!relay) {
        return;
    }
    for (SessionAvatar* bot : SessionBots()) {
        if (bot->IsAlive()) {
            relay->CallCmdAttackOther(bot->AsNetId(), BotKillDamage);
            return;
        }
    }
}

void Cheats::EnableDisableGodlike() {
    Player* my = Player::My();
    auto* relay = my ? my->GetComponent<Commander>() : nullptr;
    // The cast gives null for any other kind of agent, and then neither the request nor the label
    // changes.
    auto* agent = my ? dynamic_cast<Gameplay::Model::DamageAgent*>(my->DamageAgent.Get()) : nullptr;
    if (!relay || !agent) {
        return;
    }
    relay->CallCmdSetIsGodlike(!agent->IsGodlike.Get());
    // The label is taken from the value as it reads right after the request: true gives "Off",
    // false "On". If the flag was false and has not changed yet, godlike has just been requested
    // and the label says "On".
    SetLabel(GodlikeLabel, std::string("Godlike\n") + (agent->IsGodlike.Get() ? "Off" : "On"));
}

void Cheats::DisableMovementWhilePushed() {
    if (auto* movement = OnMyAvatar<Movement>()) {
        movement->DisabledWhenPushed = !movement->DisabledWhenPushed;
    }
}

void Cheats::DontSwapAbilities() {
    if (auto* hand = OnMyAvatar<Gameplay::Model::AbilitiesBehaviour>()) {
        hand->ToggleSwapAbilities();
    }
}

void Cheats::AccelerateManaRegeneration(float factor) {
    if (auto* mana = OnMyAvatar<ManaBehaviour>()) {
        mana->CallCmdSetManaRegenRate(factor);
    }
}

// Shared by the rune and curse buttons; another modifier needs only its id and a one-line method.
void Cheats::AddModifierToSelf(const char* modifierId) {
    Player* my = Player::My();
    if (auto* modifiers = my ? my->GetComponent<Gameplay::Model::ModifiersBehaviour>() : nullptr) {
        modifiers->AskAddModifier(modifierId, my->AsNetId());
    }
}

void Cheats::GetModifierRageRune() {
    AddModifierToSelf(RageRune);
}
void Cheats::GetModifierVitalityRune() {
    AddModifierToSelf(VitalityRune);
}
void Cheats::GetModifierHasteRune() {
    AddModifierToSelf(HasteRune);
}
void Cheats::GetModifierMysteryRune() {
    AddModifierToSelf(MysteryRune);
}
void Cheats::GetModifierCurse() {
    AddModifierToSelf(Curse);
}

void Cheats::AddBot(bool isIdle) {
    auto* cheats = OnMyAvatar<PlayerCheats>();
    // With an active client and an avatar that has PlayerCheats, the bot is requested through that
    // component; in every other case the session spawns it directly, at the origin and unrotated.
    if (NetworkPeers::IsClientActive() && cheats) {
        cheats->SpawnBot(isIdle);
    } else if (GameSession* session = Session()) {
        session->SpawnBot(isIdle, Engine::Vector3::zero, Engine::Quaternion::identity, false);
    }
}

void Cheats::SpawnRune() {
    SendFromMyAvatar(&PlayerCheats::SpawnRune);
}

void Cheats::ResetLastChance() {
    SendFromMyAvatar(&PlayerCheats::ResetLastChance);
}

void Cheats::FullHPForAll() {
    SendFromMyAvatar(&PlayerCheats::FullHPForAll);
}

void Cheats::ToggleAI() {
    SendFromMyAvatar(&PlayerCheats::ToggleAI);
}

void Cheats::MaxRatingForBots() {
    SendFromMyAvatar(&PlayerCheats::MaxRatingForBots);
}

void Cheats::DisableHexSystem() {
    RingHexSystemModel* rings = RingHexSystemModel::Instance();
    if (!rings) {
        return;
    }
    // Subscribes once, however often the button is pressed, and before the toggle below, so that
    // the first toggle already reaches the label.
    if (!_hexSubscribed) {
        _hexSubscribed = true;
        rings->OnToggle.Subscribe([self = Engine::Ref<Cheats>(this)](bool on) {
            if (Cheats* panel = self.Get()) {
                panel->OnHexSystemToggled(on);
            }
        });
    }
    rings->ToggleHexSystem();
}

void Cheats::OnHexSystemToggled(bool on) {
    // The label names what the next press will do, not the current state: with the system on it
    // reads "Hex system off".
    SetLabel(HexSystemLabel, on ? "Hex system off" : "Hex system on");
}

void Cheats::ToggleAICheat() {
    for (SessionAvatar* bot : SessionBots()) {
        auto* ai = bot->GetComponent<PlayerAIController>();
        if (Engine::GameObject* mind = ai ? ai->DecisionMaker.Get() : nullptr) {
            // Every bot gets the same value, since the flip waits until after the loop.
            // _enableBots starts false, so the first call switches the AI objects off and the
            // second switches them on; it flips even when there are no bots.
            mind->SetActive(_enableBots);
        }
    }
    _enableBots = !_enableBots;
}

} // namespace VT
