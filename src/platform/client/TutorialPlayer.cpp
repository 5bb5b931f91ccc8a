/*
 * Reads the tutorial's progress out of the live scene and plays the battle parts that need more
 * than a tap. Some functions only look, answering whether a stage has been reached or describing
 * where it stands; MoveMade, FirstCastMade and BotDefeated also act, doing one small piece of work
 * a call and returning true once the goal shows in the scene. They are therefore to be called
 * again and again until they do. Nothing is remembered here between calls: progress lives in the
 * scene's objects, the session and the input's touches.
 */
#include "platform/client/TutorialPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/Maneken.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "menu/chests/ChestSlots.h"
#include "tutorial/battle/HeroChoice.h"
#include "tutorial/battle/HeroChoiceStage.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialTapChecker.h"

#include <vector>

namespace VT::Platform::TutorialPlayer {

namespace {

// Apart from the fingers a run taps and swipes with.
constexpr int StickFinger = 7;
// In screen units. Half of it is also the threshold by which MoveMade tells a finger still on the
// stick from one already dragged.
constexpr float StickDrag = 60;

// Searched afresh on each call, so no pointer outlives the hero choice; null when the scene has
// none.
Tutorial::TutorialUICharacterSelector* Selector() {
    return Engine::Object::FindObjectOfType<Tutorial::TutorialUICharacterSelector>();
}

} // namespace

// The first bot found, or null when no player is one.
Player* Bot() {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->IsBot()) {
            return player;
        }
    }
    return nullptr;
}

bool HeroChoiceOpened() {
    // Opened, not merely built: the title shows and the countdown has started counting.
    const Tutorial::TutorialUICharacterSelector* selector = Selector();
    const auto* countdown = Engine::Object::FindObjectOfType<Tutorial::TutorialSelectTimer>();
    // The alpha has to be exactly 1, so a title still fading in at 0.9 counts as not opened.
    return selector && selector->Title && selector->Title->alpha() == 1 && countdown && countdown->_countdownTM &&
           !countdown->_countdownTM->text().empty();
}

// A separate question from HeroChoiceOpened: the selector's camera may be locked whatever the
// title shows. Without a selector or a camera the answer is no.
bool HeroChoiceTakesTaps() {
    const Tutorial::TutorialUICharacterSelector* selector = Selector();
    return selector && selector->SelectorCamera && !selector->SelectorCamera->Locked();
}

// Gives the object only while it is active in the hierarchy and carries a Button; a caller gets
// null otherwise and can try again later.
Engine::GameObject* HeroChoiceControl(const std::string& name) {
    Engine::GameObject* object = Engine::GameObject::Find(name);
    return object && object->activeInHierarchy() && object->GetComponent<Engine::Button>() ? object : nullptr;
}

std::pair<Engine::Vector2, Engine::Vector2> HeroChoiceSwipePoints() {
    // Fractions of the screen keep the swipe in proportion at any resolution: on 1000 by 500 it
    // runs from (300, 150) to (700, 150).
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    return {{width * 0.3F, height * 0.3F}, {width * 0.7F, height * 0.3F}};
}

bool HeroChoiceClosed() {
    return !Engine::GameObject::Find("HeroChoice");
}

std::string DescribeHeroChoice() {
    const Tutorial::TutorialUICharacterSelector* selector = Selector();
    if (!selector) {
        return "no hero choice in the scene";
    }
    const Player* mine = Player::My();
    // The camera reads "at rest" also when the selector has none, while HeroChoiceTakesTaps
    // answers false in that case.
    return std::string("title ") + (selector->Title ? std::to_string(selector->Title->alpha()) : "missing") +
           ", camera " + (selector->SelectorCamera && selector->SelectorCamera->Locked() ? "moving" : "at rest") +
           ", avatar's skin \"" + (mine ? mine->SkinId.Get() : std::string("no avatar")) + "\"" +
           (HeroChoiceClosed() ? ", closed" : "") + (selector->gameObject().activeInHierarchy() ? "" : ", inactive") +
           (selector->isActiveAndEnabled() ? "" : ", disabled") + (selector->IsConfirmed() ? ", confirmed" : "") +
           (selector->IsComplete() ? ", opened after the transition" : "");
}

std::string DescribeBattleScript() {
    std::string waiting;
    for (const Tutorial::StepsRunner* runner : Engine::Object::FindObjectsOfType<Tutorial::StepsRunner>()) {
        if (!runner->isActiveAndEnabled() || runner->Finished()) {
            continue;
        }
        // Steps are taken in the runner's order and only the first untriggered one is named, so
        // each active, unfinished runner adds at most one entry. Steps without a trigger are
        // passed over.
        for (const Engine::Ref<Tutorial::Step>& step : runner->Steps) {
            if (step && step->HasTrigger && !step->Triggered) {
                waiting += (waiting.empty() ? "" : ", ") + step->gameObject().name() + " on " + step->Trigger;
                break;
            }
        }
    }
    const GameSession* session = GameSession::Instance();
    return "session " + (session ? std::to_string(static_cast<int>(session->State.Get())) : std::string("none")) +
           ", waiting: " + (waiting.empty() ? "no step" : waiting);
}

bool GateWaiting() {
    const Tutorial::TutorialTapChecker* gate = Tutorial::TutorialTapChecker::Instance();
    return gate && gate->IsWaitingTap();
}

bool MoveMade() {
    const Engine::Touch* finger = nullptr;
    for (const Engine::Touch& touch : Engine::Input::touches()) {
        // A touch that has ended or been cancelled counts as no finger, so the next call can press
        // anew.
        if (touch.fingerId == StickFinger && touch.phase != Engine::TouchPhase::Ended &&
            touch.phase != Engine::TouchPhase::Canceled) {
            finger = &touch;
        }
    }
    // Either marker object completes the stage. A finger still down is lifted first, or it would
    // go on holding the stick in the stages after.
    if (Engine::GameObject::Find("MovedDONE") || Engine::GameObject::Find("DummyLessonDONE")) {
        if (finger) {
            Engine::Input::EndTouch(StickFinger);
        }
        return true;
    }
    Engine::GameObject* stick = Engine::GameObject::Find(Hud::MovementStickName);
    const auto* group = stick ? stick->GetComponent<Engine::CanvasGroup>() : nullptr;
    // A locked stick fades out and takes no touches.
    if (!stick || !stick->activeInHierarchy() || (group && !group->blocksRaycasts())) {
        if (finger) {
            Engine::Input::EndTouch(StickFinger);
        }
        return false;
    }
    // A finger of its own on the screen, one move a call: down on the stick, a little way up, off.
    const Engine::Vector2 at = Engine::PointerDriver::ScreenPointOf(*stick);
    // The touch's own position tells which move is next. With the stick at (100, 100), the first
    // call presses there; the second finds a distance of 0, under 30, and drags to (100, 160); the
    // third finds 60 and lifts. The cycle repeats until a marker appears.
    if (!finger) {
        Engine::Input::BeginTouch(StickFinger, at);
    } else if (Engine::Vector2::Distance(finger->position, at) < StickDrag / 2) {
        Engine::Input::MoveTouch(StickFinger, at + Engine::Vector2(0, StickDrag));
    } else {
        Engine::Input::EndTouch(StickFinger);
    }
    return false;
}

// Success is read only from the marker object, never from a cast having been started, so casts are
// repeated until the lesson accepts one.
bool FirstCastMade() {
    if (Engine::GameObject::Find("MeleeUsedDONE")) {
        return true;
    }
    Player* mine = Player::My();
    const Player* bot = Bot();
    auto* hand = mine ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(mine->AbilitiesBehaviour.Get()) : nullptr;
    // A new attack waits for the running cast to end, since this is called over and over.
    if (hand && !hand->IsCasting.Get()) {
        // The nearest dummy standing comes first, aimed at as a drag aims; then the bot; once both are gone the
        // lessons still want their casts: the next one goes ahead of the avatar.
        const Engine::Transform* dummy = nullptr;
        const Engine::Vector3 at = mine->transform().position();
        for (const Engine::Ref<Engine::Transform>& standing : Maneken::manekenTransforms()) {
            if (standing && standing->gameObject().activeInHierarchy() &&
                (!dummy || Engine::Vector3::Distance(standing->position(), at) <
                               Engine::Vector3::Distance(dummy->position(), at))) {
                dummy = standing.Get();
            }
        }
        const bool botUp = bot && bot->IsAlive();
        if (dummy) {
            hand->Attack(dummy->position(), 0, false);
        } else {
            hand->Attack(botUp ? bot->transform().position() : at + mine->transform().forward(), 0, true);
        }
    }
    return false;
}

// A missing bot counts as defeated, so the question only means something once the bot has been in
// the battle.
bool BotDefeated() {
    Player* bot = Bot();
    if (!bot || !bot->IsAlive()) {
        return true;
    }
    const GameSession* session = GameSession::Instance();
    Player* mine = Player::My();
    auto* agent = mine ? dynamic_cast<Gameplay::Model::DamageAgent*>(mine->DamageAgent.Get()) : nullptr;
    // The hit is dealt only while the session is in progress, and the call still returns false;
    // the defeat is seen by a later call, once the bot is gone or no longer alive.
    if (agent && session && session->State.Get() == GameSessionState::InProgress) {
        agent->AttackOther(bot->AsNetId(), 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
    }
    return false;
}

MainMenu::Lootbox::LootboxView* ChestSlot() {
    for (auto* slot : Engine::Object::FindObjectsOfType<MainMenu::Lootbox::LootboxPresenter>(true)) {
        // A slot with an empty GUID is skipped; the first one with a GUID is taken.
        if (!slot->GUID().empty()) {
            return slot->gameObject().GetComponent<MainMenu::Lootbox::LootboxView>();
        }
    }
    return nullptr;
}

// Fills top on every path, also on success, so the caller can report what was hit.
bool FirstUnderFinger(const Engine::GameObject& object, std::string& top) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) {
        top = "no event system";
        return false;
    }
    std::vector<Engine::RaycastResult> hits;
    Engine::PointerEventData at;
    at.position = Engine::RectTransformUtility::WorldToScreenPoint(nullptr, object.transform().position());
    events->RaycastAll(at, hits);
    const Engine::GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    top = "nothing";
    if (hit) {
        // The hit with its parents, enough to tell which window covers the object.
        top = hit->name();
        int depth = 0;
        // At most four parents are put in front, giving up to five names, outermost first, such as
        // "Window/Panel/Button".
        for (const Engine::Transform* node = hit->transform().parent(); node && depth < 4; node = node->parent()) {
            top = node->gameObject().name() + "/" + top;
            ++depth;
        }
    }
    // A hit on a descendant counts as the object itself: when a button's label is hit, the walk
    // goes from the label up to the button and returns true. With no hit the loop doesn't run.
    for (const Engine::Transform* node = hit ? &hit->transform() : nullptr; node; node = node->parent()) {
        if (node == &object.transform()) {
            return true;
        }
    }
    return false;
}

} // namespace VT::Platform::TutorialPlayer
