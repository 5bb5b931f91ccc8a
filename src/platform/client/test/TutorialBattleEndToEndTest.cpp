// A new player's first start plays the first tutorial battle on the device's own host: the client's start-up
// against the test backend hosts the tutorial scene, whose first runner brings the hero in, waits for a tap on
// its gate, teaches the stick, the cards on three training dummies whose last break explodes, the heal and the
// melee button, and brings the scripted bot in;
// the bot's death wins the battle, saves big state 1 to the backend and leaves for the main menu, stopping the
// host.
#include "testbackend/CollectorRoutes.h"
#include "testing/client/ClientStartupFixture.h"
#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/InitializationToReady.h"
#include "core/lifetime/SyncListExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/BotRecords.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkManager.h"
#include "engine/render/Screen.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/BaseLava.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Maneken.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/flow/InfoPanel.h"
#include "match/hud/bars/ModifierState.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/Announcer.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "platform/client/TutorialPlayer.h"
#include "sdk/signin/SignIn.h"
#include "tutorial/battle/ArenaInitializer.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/HelperBoxTimer.h"
#include "tutorial/battle/HeroChoice.h"
#include "tutorial/battle/HeroChoiceStage.h"
#include "tutorial/battle/Lava.h"
#include "tutorial/battle/LifeAttention.h"
#include "tutorial/battle/NextTutorial.h"
#include "tutorial/battle/SecondBigStep.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TouchHints.h"
#include "tutorial/battle/TutorialTapChecker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace VT::TutorialTest {
namespace {

using SceneMatchTest::ScenePeer;

constexpr const char* NewPlayer = "newcomer";
constexpr double TutorialFrame = 0.0625;

struct TutorialBattleEndToEndTest : Testing::ClientStartupFixture {
    TutorialBattleEndToEndTest() : ClientStartupFixture(NewPlayer, TutorialFrame) {}

    std::unique_ptr<SceneMatchTest::SceneMatch> match;
    ScenePeer* device = nullptr;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        match = std::make_unique<SceneMatchTest::SceneMatch>(TutorialFrame);
    }
    void TearDown() override {
        match.reset();
        ClientStartupFixture::TearDown();
    }
    template <class F> auto On(F&& call) { return device->World->Run(std::forward<F>(call)); }

    // The device as the client's executable starts it, its host's transport on the in-process loopback.
    void StartDevice() {
        device = &match->Make(NewPlayer);
        On([this] {
            InstallInCurrentWorld(
                std::string(VT_SOURCE_DIR) + "/resources",
                [this](Engine::GameObject& root) {
                    MatchScene::AddApplicationComponents(root);
                    root.GetComponent<Engine::NetworkManager>()->transportFactory = match->Loopback(*device);
                },
                MatchScene::BuildBattleScene);
            accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
            Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
            CreateClientFirstScene();
        });
    }
    bool UntilOnDevice(const std::function<bool()>& done, double seconds = 60) {
        const auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        while (!On(done)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            while (On([] { return IoPending(); })) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                device->World->RunFrames(1, 0.0);
                Testing::AwaitPosted(*device->World->MainThread());
            }
            match->Step(1);
        }
        return true;
    }
    static Player* Bot() { return Platform::TutorialPlayer::Bot(); }
    // Whether the bot moves by the tutorial's graph, whose scorers read the script's switches.
    static bool MovesTheTutorialsWay() {
        const auto* movement = Bot()->GetComponentInChildren<BotMovement>(true);
        const auto* ai = movement ? movement->GetComponent<Engine::UtilityAIComponent>() : nullptr;
        for (std::size_t i = 0; ai && i < ai->ClientCount(); ++i) {
            if (ai->GetClient(i).GraphId == AINameMap::NewMovementTutorial) {
                return true;
            }
        }
        return false;
    }
    static std::string Where() {
        const ApplicationStageController* stages = ApplicationStageController::Current();
        const GameSession* session = GameSession::Instance();
        return "stage " + std::to_string(stages ? static_cast<int>(stages->Stage()) : -1) + ", scene " +
               Engine::SceneManager::GetActiveScene().name() + ", session " +
               std::to_string(session ? static_cast<int>(session->State.Get()) : -1) +
               (Player::My() ? ", mine" : ", no avatar") + (Bot() ? ", bot" : ", no bot");
    }
};

TEST_F(TutorialBattleEndToEndTest, ANewPlayersFirstStartWinsTheFirstBattleSavesItsStageAndReturnsToTheMenu) {
    const CollectorRoutes collector(backend);
    // A new profile wears its default hero already.
    profiles->SetDocument(R"({"UserId": "newcomer", "Nickname": "Newcomer", "Tutorial_Big_State": 0, "Level": 1,
                              "Customization": {"SkinId": "skin_02_01_01"}})",
                          1);
    StartDevice();
    ASSERT_TRUE(UntilOnDevice([] {
        const Application* application = Application::Instance();
        return application && application->InTutorial() && Player::My() && Tutorial::EventManager::Instance();
    })) << On(Where);
    On([] {
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Hex_Castle_Tutor_ready");
        EXPECT_NE(Engine::GameObject::Find("Runner0"), nullptr) << "the first battle's runner";
        const auto* selector = Engine::Object::FindObjectOfType<Tutorial::TutorialUICharacterSelector>();
        ASSERT_NE(selector, nullptr);
        EXPECT_TRUE(selector->Title->alpha() == 0 || Platform::TutorialPlayer::HeroChoiceOpened())
            << "no title before the choice opens";
    });

    // The hero choice opens over the battle: the player taps a hero, steps to its neighbour and confirms; the
    // choice becomes the profile's body skin and lets the battle go on.
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::HeroChoiceOpened))
        << "the hero choice opens; " << On(Where) << "; " << On(Platform::TutorialPlayer::DescribeHeroChoice);
    On([] {
        EXPECT_FALSE(Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>()) << "the battle's script sleeps";
        // The idle tap gate takes no touch, wherever it is.
        Engine::PointerEventData probe;
        probe.position = Engine::PointerDriver::ScreenPointOf(Tutorial::TutorialTapChecker::Instance()->gameObject());
        std::vector<Engine::RaycastResult> hits;
        Engine::EventSystem::current()->RaycastAll(probe, hits);
        const Engine::Transform& gate = Tutorial::TutorialTapChecker::Instance()->transform();
        for (const Engine::RaycastResult& hit : hits) {
            for (const Engine::Transform* at = &hit.gameObject->transform(); at; at = at->parent()) {
                EXPECT_NE(at, &gate) << hit.gameObject->name();
            }
        }
    });
    // The player's fingers reach the choice over the match's HUD. A tap off the buttons focuses nothing; a hero's
    // button focuses that hero; a tap while the camera is locked is ignored; a swipe steps once, to the right
    // neighbour; the arrow steps on; the confirmation closes.
    using Platform::TutorialPlayer::HeroChoiceTakesTaps;
    const auto tap = [this](const char* name) {
        return On([name] {
            const Engine::GameObject* control = Platform::TutorialPlayer::HeroChoiceControl(name);
            if (control) {
                Engine::PointerDriver(*Engine::World::Current()).TapOn(*control);
            }
            return control != nullptr;
        });
    };
    const auto focused = [this] {
        return On([] { return Engine::Object::FindObjectOfType<Tutorial::TutorialUICharacterSelector>()->Index; });
    };
    const auto& moves = Platform::TutorialPlayer::HeroChoiceMoves;
    ASSERT_TRUE(UntilOnDevice(HeroChoiceTakesTaps)) << On(Platform::TutorialPlayer::DescribeHeroChoice);
    On([] {
        const auto top = Engine::Vector2(static_cast<float>(Engine::Screen::width()) * 0.5F,
                                         static_cast<float>(Engine::Screen::height()) * 0.9F);
        Engine::PointerDriver(*Engine::World::Current()).Tap(top);
    });
    EXPECT_EQ(focused(), Tutorial::TutorialUICharacterSelector::Overview) << "a tap off the buttons";
    ASSERT_TRUE(tap(moves[0])) << moves[0];
    EXPECT_EQ(focused(), 2) << "the tapped hero";
    const auto lock = [this](bool held) {
        On([held] {
            Engine::Object::FindObjectOfType<Tutorial::TutorialUICharacterSelector>()->SelectorCamera->Lock = held;
        });
    };
    ASSERT_TRUE(UntilOnDevice(HeroChoiceTakesTaps)) << On(Platform::TutorialPlayer::DescribeHeroChoice);
    lock(true);
    EXPECT_TRUE(tap(moves[2])) << "the close-up's arrow shows";
    EXPECT_EQ(focused(), 2) << "a tap while the camera is locked";
    lock(false);
    ASSERT_TRUE(UntilOnDevice(HeroChoiceTakesTaps)) << On(Platform::TutorialPlayer::DescribeHeroChoice);
    ASSERT_STREQ(moves[1], Platform::TutorialPlayer::HeroChoiceSwipe);
    On([] {
        const auto [from, to] = Platform::TutorialPlayer::HeroChoiceSwipePoints();
        Engine::PointerDriver(*Engine::World::Current()).Drag(from, to, 3);
    });
    EXPECT_EQ(focused(), 3) << "one step for one swipe";
    for (const char* button : {moves[2], moves[3]}) {
        ASSERT_TRUE(UntilOnDevice(HeroChoiceTakesTaps)) << button;
        EXPECT_TRUE(tap(button)) << button;
    }
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::HeroChoiceClosed)) << "the choice closes; " << On(Where);
    EXPECT_TRUE(UntilOnDevice([this] { return Stored("Customization").value("SkinId", "") == "skin_01_01_01"; }, 30))
        << "two steps right of the third hero: " << Stored("Customization").dump();
    On([] { EXPECT_EQ(Player::My()->SkinId.Get(), "skin_01_01_01") << "the avatar wears the chosen hero"; });

    // The hero comes in with the chosen skin and the session counts down; the player taps the gate once its
    // countdown is over, and the scripted bot enters. A tap on the screen while the gate counts is swallowed.
    ASSERT_TRUE(UntilOnDevice([] {
        const Tutorial::TutorialTapChecker* gate = Tutorial::TutorialTapChecker::Instance();
        return gate && gate->Delay() > 1;
    })) << On(Where);
    On([] {
        Engine::PointerDriver(*Engine::World::Current()).TapOn(Tutorial::TutorialTapChecker::Instance()->gameObject());
        const Tutorial::TutorialTapChecker* gate = Tutorial::TutorialTapChecker::Instance();
        EXPECT_TRUE(gate->gameObject().activeSelf() && gate->Delay() > 0) << "still counting";
        EXPECT_EQ(Engine::GameObject::Find("TappedDONE"), nullptr) << "a tap before the countdown ends fires nothing";
    });
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::GateWaiting)) << On(Where);
    On([] {
        const auto* helper = Tutorial::GameplayTutorialHelperNew::Instance();
        ASSERT_EQ(helper->AbilityButtons.size(), 3U);
        EXPECT_FALSE(helper->AbilityButtons[0]->gameObject().activeSelf()) << "the cards wait for the fight";
        EXPECT_TRUE(helper->MeleeButton->Unavailable);
        // The first battle's arena variant: its outer ring down at the start and the rings held still.
        const auto* arena = Engine::Object::FindObjectOfType<Tutorial::ArenaInitializer>();
        ASSERT_EQ(arena->Layouts.size(), 2U);
        EXPECT_TRUE(arena->Layouts[0]->activeSelf());
        EXPECT_TRUE(arena->Colliders[0]->activeSelf());
        EXPECT_FALSE(arena->Layouts[1]->activeSelf());
        const RingHexSystemModel* rings = RingHexSystemModel::Instance();
        EXPECT_FALSE(rings->enabled());
        EXPECT_EQ(rings->GetCurrentGround(), arena->Grounds[0] + 1);
    });
    // The message box counts the gate's seconds on its ring and then prompts the tap; the tap hides the ring.
    ASSERT_TRUE(UntilOnDevice([] {
        const auto* ring = Engine::Object::FindObjectOfType<Tutorial::HelperBoxTimer>(true);
        return ring && ring->GetComponent<Engine::CanvasGroup>()->alpha() == 1 && ring->_tapText->enabled();
    })) << On(Where);
    // The move lesson's path sounds its hint as it comes: the HUD's lock leaves the match sounds on.
    constexpr std::string_view PathHint = "event:/PLAYER/gameplay/OnTutorialPathHint";
    const int pathHints = On([PathHint] { return Engine::AudioSystem::Recorder().Played(PathHint); });
    // The player's tap on the screen reaches the gate over the match's HUD and frees the step waiting for it.
    On([] {
        Engine::PointerDriver(*Engine::World::Current()).TapOn(Tutorial::TutorialTapChecker::Instance()->gameObject());
    });
    ASSERT_TRUE(UntilOnDevice([] { return Engine::GameObject::Find("TappedDONE") != nullptr; })) << On(Where);
    On([] { EXPECT_FALSE(Tutorial::TutorialTapChecker::Instance()->gameObject().activeSelf()) << "the gate closes"; });
    ASSERT_TRUE(UntilOnDevice([] {
        return Engine::Object::FindObjectOfType<Tutorial::HelperBoxTimer>(true)
                   ->GetComponent<Engine::CanvasGroup>()
                   ->alpha() == 0;
    })) << On(Where);
    // The move lesson: the stick comes alone with the path to the fight's place; the bot waits for the first drag.
    ASSERT_TRUE(UntilOnDevice([] { return Engine::GameObject::Find("MoveLessonDONE") != nullptr; })) << On(Where);
    On([PathHint, pathHints] {
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(PathHint), pathHints + 1);
        EXPECT_TRUE(GameplaySounds::Instance()->isActiveAndEnabled());
        const auto* helper = Tutorial::GameplayTutorialHelperNew::Instance();
        const auto* stick = helper->JoystickModel->GetComponent<Engine::CanvasGroup>();
        ASSERT_NE(stick, nullptr);
        EXPECT_TRUE(stick->blocksRaycasts()) << "the stick takes touches";
        EXPECT_FALSE(helper->AbilityButtons[0]->gameObject().activeSelf()) << "the cards still wait";
        const Engine::GameObject* path = Engine::GameObject::Find("GroundPath");
        EXPECT_TRUE(path && path->activeSelf()) << "the path to the fight's place";
    });
    // The lesson's line is in the message box, which a tap closes.
    ASSERT_TRUE(UntilOnDevice([] {
        const Tutorial::HelperBox* box = Tutorial::HelperBox::Instance();
        return box && box->CurrentMessage() && box->GetComponent<Engine::CanvasGroup>()->blocksRaycasts();
    })) << On(Where);
    On([] {
        Engine::PointerDriver(*Engine::World::Current()).TapOn(Tutorial::HelperBox::Instance()->gameObject());
        EXPECT_FALSE(Tutorial::HelperBox::Instance()->CurrentMessage()) << "the tap closed the box";
    });
    // A finger drags over the stick until the player's own first drag.
    const auto stickFinger = [] {
        return Tutorial::GameplayTutorialHelperNew::Instance()
            ->JoystickModel->GetComponent<Tutorial::HintFingerStarter>();
    };
    ASSERT_TRUE(UntilOnDevice([&stickFinger] {
        const Engine::Animator& animator = *stickFinger()->_animator;
        return animator.isActiveAndEnabled() &&
               animator.GetCurrentAnimatorStateInfo(0).IsName(Tutorial::HintFingerStarter::DragState);
    })) << On(Where);
    match->Step(8);
    On([] { EXPECT_EQ(Bot(), nullptr) << "no bot before the first drag"; });
    // The player's own finger drags it: the stick, on the controls' canvas, is what the finger meets first.
    On([] {
        std::string top;
        EXPECT_TRUE(Platform::TutorialPlayer::FirstUnderFinger(
            Tutorial::GameplayTutorialHelperNew::Instance()->JoystickModel->gameObject(), top))
            << top;
    });
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::MoveMade)) << On(Where);
    ASSERT_TRUE(UntilOnDevice([&stickFinger] { return !stickFinger()->_animator->gameObject().activeSelf(); }))
        << "the finger leaves the stick once it is dragged; " << On(Where);

    // The dummy lesson: three of the arena's training dummies come up and the cards come to break them; the bot
    // waits for the lessons.
    ASSERT_TRUE(UntilOnDevice([] { return Engine::GameObject::Find("DummyLessonDONE") != nullptr; })) << On(Where);
    On([] {
        const auto& standing = Maneken::manekenTransforms();
        ASSERT_EQ(standing.size(), 3U) << "three dummies shown";
        for (std::size_t i = 0; i < standing.size(); ++i) {
            const Engine::GameObject& dummy = standing[i]->gameObject();
            EXPECT_EQ(dummy.name(), "TrainingDummy" + std::to_string(i + 2)) << "the lesson's three";
            EXPECT_GT(standing[i]->position().x, -Maneken::ParkingOffset / 2) << "back in the arena";
            EXPECT_TRUE(dummy.GetComponent<Gameplay::Model::DamageAgent>()->IsAlive());
        }
        EXPECT_EQ(Bot(), nullptr) << "the bot comes after the lessons";
        auto* first = Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Player::My()->SkinId.Get(), first->_skinId);
        EXPECT_EQ(first->_skinId, "skin_01_01_01") << "the battle's hero is the chosen one";
        const auto* helper = Tutorial::GameplayTutorialHelperNew::Instance();
        EXPECT_TRUE(helper->AbilityButtons[2]->gameObject().activeSelf()) << "the cards come with the dummies";
        for (const auto& button : helper->AbilityButtons) {
            const auto* label = button->GetComponentInChildren<Tutorial::TutorialAbilityTypeShower>();
            ASSERT_NE(label, nullptr);
            ASSERT_NE(button->Ability.Get(), nullptr) << "a card on each button";
            EXPECT_EQ(label->text->text(), Tutorial::TutorialAbilityTypeShower::LabelOf(button->Ability->DataId.Get()))
                << "each card's label names the card its button holds after the reorder";
        }
        EXPECT_TRUE(helper->MeleeButton->Unavailable) << "the melee button waits for its lesson";
        EXPECT_EQ(CameraOperator::Instance()->StartOffset, Tutorial::FirstBigStep::TutorialCameraOffset);
        // Cast cards stay in their slots for the card lesson: the next card is covered and comes slower.
        ASSERT_TRUE(first->_nextHideImage && first->_nextIcon && first->_joystickGroup && first->_arrowHint &&
                    first->_manaBarPosition && first->_meleeButtonTransform)
            << "the lessons' HUD pieces";
        auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(Player::My()->AbilitiesBehaviour.Get());
        EXPECT_TRUE(hand->DontSwapAbilities.Get());
        EXPECT_FLOAT_EQ(first->_nextHideImage->color().a, Tutorial::FirstBigStep::NextCoverAlpha);
        EXPECT_FLOAT_EQ(first->_joystickGroup->CooldownTime, Tutorial::FirstBigStep::NextCardCooldown);
        EXPECT_FALSE(first->_nextIcon->gameObject().activeSelf()) << "the next card shows after the first use";
        const Engine::Transform* arrow = first->_arrowHint.Get();
        EXPECT_TRUE(arrow->gameObject().activeSelf());
        EXPECT_EQ(arrow->position(), first->_manaBarPosition->position() +
                                         first->_manaBarPosition->up() * Tutorial::FirstBigStep::ManaBarHintHeight);
    });
    ASSERT_TRUE(UntilOnDevice([] { return GameSession::Instance()->State.Get() == GameSessionState::InProgress; }))
        << On(Where);
    // The script's mana control on the host's own avatar: a reduction only ever lowers the mana.
    On([] {
        auto* first = Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>();
        auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
        ASSERT_NE(mana, nullptr);
        first->SetMana(5);
        EXPECT_EQ(mana->CurrentMana(), 5);
        // A reduction that does not lower the mana leaves its starting value too.
        mana->InitialMana = 3;
        for (const auto& [to, left, initial] : {std::tuple{6, 5, 3}, std::tuple{5, 5, 3}, std::tuple{4, 4, 4}}) {
            first->ManaReduceTo(to);
            EXPECT_EQ(mana->CurrentMana(), left) << "reduced to " << to;
            EXPECT_EQ(mana->InitialMana, initial) << "reduced to " << to;
        }
    });
    const nlohmann::json customization = Stored("Customization");
    EXPECT_NE(customization.dump().find("weapon_000"), std::string::npos) << customization.dump();
    // The hand is the tutorial's fixed deck, in the order the script's reorder expects.
    On([] {
        auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(Player::My()->AbilitiesBehaviour.Get());
        ASSERT_NE(hand, nullptr);
        std::vector<std::string> order;
        for (const std::uint32_t netId : hand->Abilities.Items()) {
            const auto* ability = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(netId);
            order.push_back(ability ? ability->DataId.Get() : std::string());
        }
        EXPECT_EQ(order, Tutorial::FirstBigStep::HandOrder()) << "the lesson's reorder of the tutorial's deck";
        EXPECT_NE(Engine::GameObject::Find("CardUsed"), nullptr) << "the step waits for the card's use";
    });

    // The player casts the hand's card at the dummies as its ability button casts. The first two breaks only
    // count; the third explodes at that dummy, hurting the player by 120 and pushing it away.
    const auto castUntil = [](const char* step) {
        return [step] { return Engine::GameObject::Find(step) || (Platform::TutorialPlayer::FirstCastMade(), false); };
    };
    ASSERT_TRUE(UntilOnDevice(castUntil("SecondDummyDONE"))) << On(Where);
    const auto [unhurt, away] = On([] {
        const Engine::GameObject* last = Engine::GameObject::Find("TrainingDummy2");
        EXPECT_TRUE(last && last->activeSelf()) << "the farthest dummy, broken last, still stands";
        const auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        return std::pair{mine->RemainHealth.Get(),
                         Engine::Vector3::Distance(Player::My()->transform().position(), last->transform().position())};
    });
    EXPECT_EQ(On([] { return Maneken::manekenTransforms().size(); }), 1U) << "two dummies broken";
    ASSERT_TRUE(UntilOnDevice(castUntil("DummiesExplodedDONE"))) << On(Where);
    // The damage lands through the match's damage path, which regeneration follows: at least most of it shows.
    ASSERT_TRUE(UntilOnDevice([unhurt = unhurt] {
        const auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        return mine->RemainHealth.Get() <= unhurt - Tutorial::FirstBigStep::ExplosionDamage + 10;
    })) << "hurt by the explosion; "
        << On(Where);
    ASSERT_TRUE(UntilOnDevice([away = away] {
        const Engine::GameObject* last = Engine::GameObject::Find("TrainingDummy2");
        return Engine::Vector3::Distance(Player::My()->transform().position(), last->transform().position()) >
               away + 0.5F;
    })) << "pushed away from the last dummy; "
        << On(Where);
    On([] {
        EXPECT_TRUE(Maneken::manekenTransforms().empty()) << "all three broken";
        const auto* first = Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>();
        EXPECT_TRUE(first->_explosion && first->_explosion->activeSelf()) << "the explosion shows";
        EXPECT_GT(first->_boomVignette->alpha(), 0) << "the flash";
    });

    // After the explosion the cards heal until the next cast; the heal returns them, brings the melee button and
    // lets cast cards be replaced again.
    const auto modes = [] {
        const auto* helper = Tutorial::GameplayTutorialHelperNew::Instance();
        std::vector<Hud::AbilityJoystick::Mode> all;
        for (const auto& button : helper->AbilityButtons) {
            all.push_back(button->CurrentMode);
        }
        all.push_back(helper->MeleeButton->CurrentMode);
        return all;
    };
    using Mode = Hud::AbilityJoystick::Mode;
    On([&modes] {
        EXPECT_EQ(modes(), std::vector<Mode>(4, Mode::Heal));
        EXPECT_TRUE(Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>()->_nextIcon->gameObject().activeSelf());
    });
    ASSERT_TRUE(UntilOnDevice(castUntil("HealedDONE"))) << On(Where);
    On([&modes] {
        EXPECT_EQ(modes(), std::vector<Mode>(4, Mode::Both));
        auto* first = Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>();
        auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(Player::My()->AbilitiesBehaviour.Get());
        EXPECT_FALSE(hand->DontSwapAbilities.Get());
        EXPECT_FLOAT_EQ(first->_nextHideImage->color().a, 0);
        EXPECT_FALSE(Tutorial::GameplayTutorialHelperNew::Instance()->MeleeButton->Unavailable);
    });

    // The bot enters after the lessons.
    ASSERT_TRUE(UntilOnDevice([] {
        const Player* bot = Bot();
        return bot && bot->AiController && !bot->AiController->IsIdle.Get();
    })) << On(Where);
    On([] {
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(Bot()->DamageAgent.Get());
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->FullHealth.Get(), 300);
        // The bot entered: seen again, by the tutorial's moves, keen to fight and off the navigation mesh's
        // sampling.
        EXPECT_TRUE(MovesTheTutorialsWay());
        EXPECT_TRUE(Bot()->RendererManager->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(Bot()->GetComponentInChildren<BotAggression>(true)->_initialAgression,
                        Tutorial::FirstBigStep::EntranceAggression);
        EXPECT_TRUE(Bot()->GetComponentInChildren<BotMovement>(true)->BlockNavMeshSamplePosition);
        const Engine::GameObject* ownMind = Player::My()->AiController->DecisionMaker.Get();
        EXPECT_TRUE(ownMind && !ownMind->activeInHierarchy()) << "the host's own avatar never thinks as a bot";
        // The bot outlives the melee lesson's casts: the fight after them is what this test plays.
        agent->IsGodlike = true;
    });
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::FirstCastMade)) << On(Where);
    On([] {
        auto* first = Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>();
        EXPECT_EQ(first->_arrowHint->position(),
                  first->_meleeButtonTransform->position() +
                      first->_meleeButtonTransform->up() * Tutorial::FirstBigStep::MeleeHintHeight);
    });
    // Five seconds into the fight the player is kept alive: immune below a fifth of its health, not above.
    ASSERT_TRUE(UntilOnDevice([] {
        const auto* protection = Engine::Object::FindObjectOfType<Tutorial::LifeAttention>();
        return protection && protection->_active;
    })) << On(Where);
    // The bot holds still and the player's health holds where it is set. The shield comes on each time the health
    // falls below a fifth and goes off above it; its line is said the first time only.
    int shieldsOn = 0;
    On([&shieldsOn] {
        Bot()->AiController->DecisionMaker->SetActive(false);
        SceneMatchTest::StopRegeneration(*Player::My());
        Engine::Object::FindObjectOfType<Tutorial::LifeAttention>()->OnShieldActivated.AddListener(
            [&shieldsOn] { ++shieldsOn; });
    });
    const auto shieldLineShown = [] {
        const Tutorial::HelperBox* box = Tutorial::HelperBox::Instance();
        return box->IsShowing() && box->_text->text() == Localization::GetText("TUTORIAL_DIALOG_SHIELD_FALCO");
    };
    const struct {
        float fraction;
        bool immune;
        int shieldsOn;
        bool lineShown;
    } health[] = {{0.25F, false, 0, false},
                  {0.19F, true, 1, true},
                  {0.21F, false, 1, false},
                  {0.19F, true, 2, false},
                  {1.0F, false, 2, false}};
    for (const auto& step : health) {
        ASSERT_TRUE(UntilOnDevice([&shieldLineShown] { return !shieldLineShown(); })) << On(Where);
        On([fraction = step.fraction] {
            auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
            mine->RemainHealth = static_cast<std::int32_t>(static_cast<float>(mine->FullHealth.Get()) * fraction);
        });
        ASSERT_TRUE(UntilOnDevice([immune = step.immune] {
            auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
            return mine->IsGodlike.Get() == immune;
        })) << "at "
            << step.fraction << " of the health; " << On(Where);
        match->Step(4);
        EXPECT_EQ(shieldsOn, step.shieldsOn) << "at " << step.fraction << " of the health";
        EXPECT_EQ(On([] { return Engine::Object::FindObjectOfType<Tutorial::LifeAttention>()->_barrierIsActive; }),
                  step.immune)
            << "at " << step.fraction << " of the health";
        EXPECT_EQ(On(shieldLineShown), step.lineShown) << "at " << step.fraction << " of the health";
    }

    // The tutorial scene's end screens leave the tutorial's way, which stops the tutorial host: never the
    // ordinary leave, which would keep the application in the tutorial.
    auto ordinaryLeaves = std::make_shared<int>(0);
    On([ordinaryLeaves] {
        const auto* window = Engine::Object::FindObjectOfType<GameOverWindow>(true);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->_isTutorial);
        Application::Instance()->OnLeaveGame.Subscribe([ordinaryLeaves] { ++*ordinaryLeaves; });
    });
    // The player's kill wins: the session holds at PreFinished or later without ending, big state 1 is saved.
    On([] {
        dynamic_cast<Gameplay::Model::DamageAgent*>(Bot()->DamageAgent.Get())->IsGodlike = false;
        auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        mine->AttackOther(Bot()->AsNetId(), 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
    });
    ASSERT_TRUE(UntilOnDevice([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() >= GameSessionState::PreFinished;
    })) << On(Where);
    On([] {
        EXPECT_TRUE(Player::My()->WasDeclaredWinner());
        EXPECT_TRUE(Player::My()->HasWon()) << "the results read the player's win";
        const Player* bot = Bot();
        EXPECT_FALSE(bot && bot->WasDeclaredWinner()) << "one winner";
    });
    // The message box takes no more lines and brings the win text in before the battle leaves.
    ASSERT_TRUE(UntilOnDevice([] {
        const Tutorial::HelperBox* box = Tutorial::HelperBox::Instance();
        return box && box->Block && box->CurrentMessage() &&
               box->CurrentMessage()->Text == Localization::GetText(Tutorial::HelperBox::WinKey);
    })) << On(Where);
    On([] { EXPECT_TRUE(Application::Instance()->InTutorial()) << "still in the battle"; });
    // The win, once it reaches the player, stops the info panel's announcer: later refusals no longer queue on it.
    ASSERT_TRUE(UntilOnDevice([] {
        const InfoPanel* panel = InfoPanel::Instance();
        return panel && panel->ShowErrorMessage.Empty();
    })) << On(Where);
    On([] {
        InfoPanel::ShowError("after");
        EXPECT_TRUE(InfoPanel::Instance()->_errorAnnouncer->Queue().empty());
    });
    ASSERT_TRUE(UntilOnDevice([this] { return Stored("Tutorial_Big_State") == 1; }, 30))
        << profiles->Member("Tutorial_Big_State");

    ASSERT_TRUE(UntilOnDevice([] { return InTheMainMenu(); })) << On(Where);
    On([] {
        EXPECT_FALSE(Application::Instance()->InTutorial());
        auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
        EXPECT_FALSE(manager && manager->IsClientConnected()) << "no host left running";
    });
    EXPECT_EQ(*ordinaryLeaves, 0);
    EXPECT_EQ(Stored("Tutorial_Big_State"), 1) << "saved once, not raised again";
    EXPECT_EQ(Stored("Customization").value("SkinId", ""), "skin_01_01_01") << "the profile keeps the chosen hero";

    // The player's choice reached the collector in its order: the opening, the tap on the third hero, the arrow's
    // step while the camera was locked (reported though ignored), the swipe to the same neighbour, the arrow's step
    // and the confirmation after three heroes seen, each with its given tries.
    const auto choiceReports = [&collector] {
        std::vector<std::string> reports;
        for (const CollectorRoutes::Event& event : collector.EventsOfType("tutorial")) {
            if (event.Value("tutorial_type") != "character_selection") {
                continue;
            }
            const std::string key = event.Value("step_key").value_or("?");
            reports.push_back(key == "0" ? key
                                         : key + " " + event.Value("branch").value_or("") + " " +
                                               event.Value("num_try").value_or("?"));
        }
        return reports;
    };
    EXPECT_TRUE(UntilOnDevice([&choiceReports] { return choiceReports().size() >= 6; }, 60));
    EXPECT_EQ(choiceReports(), (std::vector<std::string>{"0", "1 skin_02 0", "1 skin_05 1", "1 skin_05 1",
                                                         "1 skin_01 1", "2 skin_01 3"}));
}

// The player falling in the first battle with the bot still up: the bot, alone alive, is made immune, stops
// thinking and wins; the steps waiting for the player's death go on.
TEST_F(TutorialBattleEndToEndTest, ThePlayersDeathInTheFirstBattleHandsTheBotTheWinAndTellsTheSteps) {
    profiles->SetDocument(R"({"UserId": "newcomer", "Nickname": "Newcomer", "Tutorial_Big_State": 0, "Level": 1,
                              "Customization": {"SkinId": "skin_02_01_01"}})",
                          1);
    StartDevice();
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::HeroChoiceOpened)) << On(Where);
    for (const char* button : {"HeroButton2", "ArrowRight", "ConfirmHero"}) {
        ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::HeroChoiceTakesTaps)) << button;
        On([button] {
            const Engine::GameObject* control = Platform::TutorialPlayer::HeroChoiceControl(button);
            ASSERT_NE(control, nullptr) << button;
            Engine::PointerDriver(*Engine::World::Current()).TapOn(*control);
        });
    }
    ASSERT_TRUE(UntilOnDevice(Platform::TutorialPlayer::HeroChoiceClosed)) << On(Where);
    ASSERT_TRUE(UntilOnDevice([] {
        const GameSession* session = GameSession::Instance();
        return Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>() && session &&
               session->State.Get() == GameSessionState::InProgress;
    })) << On(Where);
    // The script's own bot, brought in early. It enters by its presentation alone: the avatar's own appear, which
    // holds its animation still for its spawn, would leave it frozen while it fights.
    On([] { Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>()->SpawnBot(); });
    ASSERT_TRUE(UntilOnDevice([] {
        const Player* bot = Bot();
        return bot && bot->AiController && !bot->AiController->IsIdle.Get() &&
               Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>()->_bot.Get() == bot;
    })) << On(Where);
    match->Step(8);
    On([] {
        const Engine::Animator* animator = Bot()->RendererManager ? Bot()->RendererManager->Animator() : nullptr;
        ASSERT_NE(animator, nullptr);
        EXPECT_FLOAT_EQ(animator->speed(), 1.0F) << "the fighting bot's animation runs";
    });

    struct DeathWitness : Tutorial::IStep {
        std::string trigger = "PlayerDeath";
        bool triggered = false;
        const std::string& ITrigger() const override { return trigger; }
        bool hasTrigger() const override { return true; }
        void TriggerStep() override { triggered = true; }
    } witness;
    On([&witness] {
        Tutorial::EventManager::Instance()->SubscribedSteps.push_back(&witness);
        auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        mine->IsGodlike = false;
        auto* bots = dynamic_cast<Gameplay::Model::DamageAgent*>(Bot()->DamageAgent.Get());
        bots->AttackOther(Player::My()->AsNetId(), 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
    });
    ASSERT_TRUE(UntilOnDevice([] { return !Player::My()->IsAlive(); })) << On(Where);
    On([&witness] {
        auto& waiting = Tutorial::EventManager::Instance()->SubscribedSteps;
        std::erase(waiting, &witness);
        EXPECT_TRUE(witness.triggered) << "a step waiting for the player's death goes on";
        const Player* bot = Bot();
        EXPECT_TRUE(dynamic_cast<Gameplay::Model::DamageAgent*>(bot->DamageAgent.Get())->IsGodlike.Get());
        EXPECT_FALSE(bot->AiController->enabled()) << "the bot stops";
        EXPECT_FALSE(bot->AiController->DecisionMaker->activeSelf());
        EXPECT_TRUE(bot->WasDeclaredWinner());
        EXPECT_FALSE(Player::My()->WasDeclaredWinner());
    });
}

// From the optional menu part, the battle stage starts the second battle on a plain local host: a duel against
// one 700-point bot in a match 20 s shorter; the last one standing wins, which saves big state 3 and leaves for
// the menu.
TEST_F(TutorialBattleEndToEndTest, TheSecondBattleIsADuelWhoseWinEndsTheTutorial) {
    profiles->SetDocument(
        R"({"UserId": "newcomer", "Nickname": "Newcomer", "Tutorial_Big_State": 2, "Level": 2,
            "Customization": {"SkinId": "skin_02_01_01", "WeaponId": "weapon_000"}})",
        1);
    StartDevice();
    ASSERT_TRUE(UntilOnDevice([] { return InTheMainMenu(); })) << On(Where);
    // The hub's play press after the hard part is the menu tutorial's battle stage; pressed twice, the stage
    // still switches once.
    for (int press = 0; press < 2; ++press) {
        On([] {
            Engine::GameObject* play = Engine::GameObject::Find("PlayButton");
            ASSERT_NE(play, nullptr);
            Engine::PointerDriver(*Engine::World::Current()).TapOn(*play);
        });
    }
    // The scene's target selection values for the duel's bots, as an object of their own: the bot's own minds
    // load the shared ones.
    ASSERT_TRUE(UntilOnDevice([] { return Engine::Object::FindObjectOfType<Tutorial::SecondBigStep>() != nullptr; }))
        << On(Where);
    const auto selection = On([] {
        auto* script = Engine::Object::FindObjectOfType<Tutorial::SecondBigStep>();
        EXPECT_NE(script->_selectionData, nullptr) << "the script's target selection";
        auto own = std::make_shared<DataContainers::AI::BotTargetSelectionData>(
            script->_selectionData ? *script->_selectionData : DataContainers::AI::BotTargetSelectionData());
        script->_selectionData = own;
        return own;
    });
    ASSERT_TRUE(UntilOnDevice([] {
        return Tutorial::SecondBigStep::Instance() && Bot() && Player::My() && Engine::GameObject::Find("DuelDONE");
    })) << On(Where);
    On([] { EXPECT_EQ(Tutorial::NextTutorial::index(), 0) << "the battle stage ran once"; });
    ASSERT_TRUE(UntilOnDevice([] {
        return Tutorial::SecondBigStep::Instance() && Bot() && Player::My() && Engine::GameObject::Find("DuelDONE");
    })) << On(Where);
    const float shortenedBy = On([] {
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Hex_Castle_Tutor_ready");
        EXPECT_EQ(Engine::Object::FindObjectOfType<Tutorial::FirstBigStep>(), nullptr) << "the first battle's script";
        EXPECT_EQ(GameSession::Instance()->LocalGameModeType.Get(), 7) << "a duel";
        EXPECT_EQ(Tutorial::ArenaInitializer::Index(), 1);
        return GameSession::Instance()->FullGameDuration.Get() - GameSession::Instance()->RemainGameDuration.Get();
    });
    // Shortened before the fight, which has not run for long yet.
    EXPECT_GE(shortenedBy, Tutorial::SecondBigStep::MatchShortening);
    EXPECT_LT(shortenedBy, Tutorial::SecondBigStep::MatchShortening + 10);
    // The duel's arena comes with its session: the second variant, whose rings the script then sets running.
    ASSERT_TRUE(UntilOnDevice([] { return Engine::GameObject::Find("HealthPackDONE") != nullptr; })) << On(Where);
    On([] {
        const auto* arena = Engine::Object::FindObjectOfType<Tutorial::ArenaInitializer>();
        EXPECT_TRUE(arena->Layouts[1]->activeSelf() && !arena->Layouts[0]->activeSelf()) << "the second variant";
        const RingHexSystemModel* rings = RingHexSystemModel::Instance();
        ASSERT_NE(rings, nullptr);
        EXPECT_TRUE(rings->enabled()) << "the duel's rings run";
    });
    ASSERT_TRUE(UntilOnDevice([] { return Tutorial::SecondBigStep::Instance()->_bot.Get() == Bot(); }))
        << "the bot finished its start-up; " << On(Where);
    // Once the avatars appear the bot thinks with the scene's values.
    ASSERT_TRUE(UntilOnDevice([&selection] {
        const Player* bot = Bot();
        const auto* targets = bot ? bot->GetComponentInChildren<BotTargetSelection>(true) : nullptr;
        return targets && targets->_ffaData == selection;
    })) << On(Where);
    On([] { EXPECT_TRUE(Bot()->AiController->DecisionMaker->activeSelf()) << "the bot's mind is on"; });
    On([] {
        const auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(Bot()->DamageAgent.Get());
        EXPECT_EQ(agent->FullHealth.Get(), Tutorial::SecondBigStep::BotHealth);
        EXPECT_EQ(Bot()->Nickname(),
                  Localization::GetText("TUTORIAL_BOT_BOT") + " " + Localization::GetText("TUTORIAL_BOT_NAME_3"));
        EXPECT_TRUE(Tutorial::SecondBigStep::BotToCenter()) << "the bot heads for the centre";
        EXPECT_TRUE(MovesTheTutorialsWay());
        EXPECT_TRUE(Tutorial::SecondBigStep::Instance()->_playerBarController) << "the bars the rune's banner is on";
        EXPECT_TRUE(Tutorial::SecondBigStep::Instance()->SuddenDeathWaiting());
        // The duel keeps its lava in sight: the arena's zone, switched off, is on again by the frame's end.
        auto* zone = Engine::Object::FindObjectOfType<BaseLava>(true);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(Tutorial::Lava::Instance(), &zone->gameObject());
        zone->gameObject().SetActive(false);
    });
    match->Step(1);
    On([] { EXPECT_TRUE(Tutorial::Lava::Instance()->activeSelf()); });
    // The entrance's skin is gone: the duel shows the hero the player has.
    On([] {
        const Player* mine = Player::My();
        ASSERT_TRUE(mine->RendererManager);
        EXPECT_EQ(mine->RendererManager->CurrentBody(), "skin_02_01_01");
    });

    // The lava trap: 3 m from where the player stood the trap springs under it with the hero's line, and half a
    // second later the bot's root holds it.
    const Engine::Vector3 start = On([] { return Player::My()->transform().position(); });
    // The player steps 4 m aside on the host, where its avatar is.
    On([&start] { Player::My()->transform().setPosition(start + Engine::Vector3(4, 0, 0)); });
    std::set<std::string> shown;
    const auto rooted = [] {
        const Player* mine = Player::My();
        auto* modifiers =
            mine ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(mine->ModifiersBehaviour.Get()) : nullptr;
        const auto* root = modifiers ? modifiers->GetById(Tutorial::SecondBigStep::TrapModifier) : nullptr;
        return root && root->IsActive;
    };
    ASSERT_TRUE(UntilOnDevice([&shown, &rooted] {
        if (const auto* box = Tutorial::HelperBox::Instance(); box && box->CurrentMessage()) {
            shown.insert(box->CurrentMessage()->Text);
        }
        return rooted();
    })) << On(Where);
    On([&start] {
        const auto* trap = Engine::GameObject::Find("TrapVisual");
        ASSERT_NE(trap, nullptr);
        EXPECT_TRUE(trap->activeSelf());
        EXPECT_GE(Engine::Vector3::Distance(trap->transform().position(), start),
                  Tutorial::SecondBigStep::TrapDistance);
        EXPECT_LT(Engine::Vector3::Distance(trap->transform().position(), Player::My()->transform().position()), 1.0F)
            << "sprung under the player, who stood still since";
    });
    EXPECT_TRUE(shown.count(Localization::GetText("TUTORIAL_DIALOG_TRAP_DRAKRIM"))) << "the hero's trap line";

    // The duel keeps the player alive too, and its shield coming up is what the win's report names.
    ASSERT_TRUE(UntilOnDevice([] {
        const auto* protection = Engine::Object::FindObjectOfType<Tutorial::LifeAttention>();
        return protection && protection->_active;
    })) << On(Where);
    On([] {
        EXPECT_FALSE(Tutorial::SecondBigStep::Instance()->_hadShield);
        auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        mine->RemainHealth = mine->FullHealth.Get() / 10;
    });
    ASSERT_TRUE(UntilOnDevice([] { return Tutorial::SecondBigStep::Instance()->_hadShield; })) << On(Where);
    On([] {
        auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        mine->RemainHealth = mine->FullHealth.Get();
    });
    // The rune lesson in the match's own time: the bot leaves the centre, then the health pack lesson ends as the
    // rune comes up.
    ASSERT_TRUE(UntilOnDevice([] { return Engine::GameObject::Find("BotOffCentreDONE") != nullptr; })) << On(Where);
    On([] {
        EXPECT_FALSE(Tutorial::SecondBigStep::BotToCenter());
        EXPECT_TRUE(Tutorial::SecondBigStep::BotLeavesRune());
    });
    ASSERT_TRUE(UntilOnDevice([] { return Engine::GameObject::Find("RuneDONE") != nullptr; })) << On(Where);
    On([] {
        EXPECT_FALSE(Tutorial::SecondBigStep::Instance()->_isHealthPackInfoShowed);
        EXPECT_TRUE(Tutorial::SecondBigStep::Instance()->_isruneCreated);
        // The tutorial rune carries the script's values, not the level's.
        ASSERT_FALSE(Rune::Runes().empty());
        EXPECT_EQ(Rune::Runes().front()->RuneSystemData, Tutorial::SecondBigStep::Instance()->_runeSystemData);
        EXPECT_NE(Tutorial::SecondBigStep::Instance()->_runeSystemData, nullptr);
    });
    // The player taps the rune's line away once the box has come in and takes taps (while it fades in, a tap
    // goes through it); the later lines still come.
    ASSERT_TRUE(UntilOnDevice([] {
        const Tutorial::HelperBox* box = Tutorial::HelperBox::Instance();
        return box && box->CurrentMessage() &&
               box->CurrentMessage()->Text == Localization::GetText("TUTORIAL_DIALOG_RUNE_MOVING") &&
               box->GetComponent<Engine::CanvasGroup>()->blocksRaycasts();
    })) << On(Where);
    On([] {
        Engine::PointerDriver(*Engine::World::Current()).TapOn(Tutorial::HelperBox::Instance()->gameObject());
        EXPECT_FALSE(Tutorial::HelperBox::Instance()->CurrentMessage()) << "the tap closed the box";
    });

    // The script's own reports from here on, as "key:branch", and the texts its box shows.
    std::vector<std::string> reports;
    int warnings = 0;
    On([&reports, &warnings] {
        for (auto* analytics : Engine::Object::FindObjectsOfType<Tutorial::GameplayTutorialAnalytics>(true)) {
            if (analytics->gameObject().name().rfind("Report_", 0) == 0) {
                analytics->OnAnalyticsSended.Subscribe([&reports](const std::string&, const std::string& key,
                                                                  const std::string& branch,
                                                                  int) { reports.push_back(key + ":" + branch); });
            }
        }
        Tutorial::SecondBigStep::Instance()->OnShowSuddenDeathTimer.AddListener([&warnings] { ++warnings; });
    });
    const auto watching = [&shown](std::function<bool()> done) {
        return [&shown, done = std::move(done)] {
            if (const auto* box = Tutorial::HelperBox::Instance(); box && box->CurrentMessage()) {
                shown.insert(box->CurrentMessage()->Text);
            }
            return done();
        };
    };
    // The ring falls from here on, as the bot's aggression and its rune switch each leaves behind; each fall
    // finds the bot calm and told to keep off the rune, so that only the fall itself can change that.
    constexpr float Calm = 0.5F;
    const auto aggression = [] { return Bot()->GetComponentInChildren<BotAggression>(true)->_initialAgression; };
    const auto calmDown = [aggression] {
        Bot()->GetComponentInChildren<BotAggression>(true)->_initialAgression = Calm;
        Tutorial::SecondBigStep::BotLeavesRune(true);
        return aggression();
    };
    std::vector<std::pair<float, bool>> falls;
    // The player takes the rune at the arena's centre while the warning is still ahead: "player" is reported,
    // the stage's sound and line come, the rage lasts 31 s on the avatar and on its banner, and the bot stops
    // keeping off and turns on the player.
    constexpr std::string_view StagePassed = "event:/PLAYER/gameplay/tutorial_stage_passed";
    const int passedBefore = On([StagePassed] { return Engine::AudioSystem::Recorder().Played(StagePassed); });
    ASSERT_TRUE(On([] { return Tutorial::SecondBigStep::Instance()->SuddenDeathWaiting(); }));
    ASSERT_TRUE(UntilOnDevice(watching([] {
        if (Tutorial::SecondBigStep::Instance()->_isRuneCaptured) {
            return true;
        }
        if (!Rune::Runes().empty()) {
            const Engine::Vector3 rune = Rune::Runes().front()->transform().position();
            const Engine::Vector3 at = Player::My()->transform().position();
            Player::My()->transform().setPosition({rune.x, at.y, rune.z});
        }
        return false;
    }))) << On(Where);
    On([&reports, &falls, &calmDown, aggression, StagePassed, passedBefore] {
        ASSERT_TRUE(Player::My() && Player::My()->IsAlive()) << "the capture ends nothing";
        EXPECT_EQ(GameSession::Instance()->State.Get(), GameSessionState::InProgress);
        EXPECT_EQ(reports, std::vector<std::string>{"rune:player"});
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(StagePassed), passedBefore + 1);
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
        const auto* rage = modifiers->GetById(Tutorial::SecondBigStep::RuneModifier);
        ASSERT_NE(rage, nullptr) << "the rune's rage";
        EXPECT_FLOAT_EQ(rage->Duration(), Tutorial::SecondBigStep::RuneTime);
        EXPECT_GT(rage->DurationTimer(), Tutorial::SecondBigStep::RuneTime - 1) << "31 s, not the rune's 30";
        const auto* bars = Tutorial::SecondBigStep::Instance()->_playerBarController.Get();
        const Hud::ModifierState* banner = bars->GetModifierState(Player::My());
        ASSERT_NE(banner, nullptr);
        EXPECT_FLOAT_EQ(banner->FullDurationShown(), Tutorial::SecondBigStep::RuneTime);
        EXPECT_FLOAT_EQ(aggression(), Tutorial::SecondBigStep::RushAggression);
        EXPECT_FALSE(Tutorial::SecondBigStep::BotLeavesRune());
        EXPECT_TRUE(Tutorial::SecondBigStep::Instance()->_isRuneCaptured);
        calmDown();
        // After the script's own listener, which the duel's arming put on the rings.
        RingHexSystemModel::Instance()->OnPlayZoneFall.Subscribe([&falls, &calmDown, aggression] {
            falls.emplace_back(aggression(), Tutorial::SecondBigStep::BotLeavesRune());
            calmDown();
        });
    });
    // The bot's first knock-down, before the warning: the win's condition is told.
    ASSERT_TRUE(UntilOnDevice(watching([] {
        const auto* agent = Bot() ? dynamic_cast<Gameplay::Model::DamageAgent*>(Bot()->DamageAgent.Get()) : nullptr;
        if (!agent || !Player::My() || agent->HasUsedLastChance()) {
            return true;
        }
        auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
        if (GameSession::Instance()->State.Get() == GameSessionState::InProgress && Bot()->IsAlive()) {
            mine->AttackOther(Bot()->AsNetId(), 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
        }
        return false;
    }))) << On(Where);
    On([] {
        ASSERT_TRUE(Bot() && Player::My()) << Where();
        EXPECT_TRUE(Bot()->IsAlive()) << "knocked down, not killed";
        EXPECT_TRUE(Tutorial::SecondBigStep::Instance()->_isBotWasDefeated);
    });
    // The warning 60 s before the duel's sudden death, once: with its limit of 150 s, after 90 s of the duel.
    ASSERT_TRUE(UntilOnDevice(watching([] { return !Tutorial::SecondBigStep::Instance()->SuddenDeathWaiting(); }), 120))
        << On(Where);
    On([&warnings] {
        const float elapsed = GameSession::Instance()->DuelResurrectSuddenDeathTime();
        EXPECT_EQ(Tutorial::SecondBigStep::Instance()->_duelResurrectSuddenDeathTime, 150);
        EXPECT_GE(elapsed, 90);
        EXPECT_LT(elapsed, 90.5F);
        EXPECT_EQ(warnings, 1);
    });
    // Two ring falls before the warning: the first leaves the bot as it was, the second sends it at the player.
    EXPECT_EQ(falls,
              (std::vector<std::pair<float, bool>>{{Calm, true}, {Tutorial::SecondBigStep::RushAggression, false}}));

    // Sudden death with the bot knocked down once: the duel's rule ends it, and the win closes the box over the
    // overtime's lines. Both duellists follow the rule, the player's avatar too, though it started before the duel.
    Engine::LogCapture suddenDeath;
    const Engine::LogLevel verbosity = Engine::Log::MinimumLevel();
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
    const auto [myName, botName] = On([] { return std::pair(Player::My()->Nickname(), Bot()->Nickname()); });
    ASSERT_TRUE(UntilOnDevice(watching([&reports] {
                                  return std::find(reports.begin(), reports.end(), "sudden_death:kill1") !=
                                         reports.end();
                              }),
                              120))
        << On(Where) << " " << testing::PrintToString(reports);
    Engine::Log::SetMinimumLevel(verbosity);
    EXPECT_EQ(warnings, 1) << "the warning shows once";
    EXPECT_TRUE(suddenDeath.Contains("Sudden death happened for " + myName));
    EXPECT_TRUE(suddenDeath.Contains("Sudden death happened for " + botName));

    // The way out is the end screens': on the plain host the script's own leave only holds the stage, and the
    // tutorial scene's screens leave the ordinary way, once, while they run.
    auto leftFromEndScreens = std::make_shared<std::vector<bool>>();
    On([leftFromEndScreens] {
        const auto* window = Engine::Object::FindObjectOfType<GameOverWindow>(true);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->_isTutorial);
        EXPECT_FALSE(Application::Instance()->InTutorial()) << "a plain local host";
        Application::Instance()->OnLeaveGame.Subscribe([leftFromEndScreens] {
            const GameOverWindow* screens = GameOverWindow::Instance();
            leftFromEndScreens->push_back(screens && !screens->Closed && screens->RewardsWindow());
        });
    });
    // The duel knocks down before it kills: the player strikes until the bot is down for good.
    ASSERT_TRUE(UntilOnDevice(watching(Platform::TutorialPlayer::BotDefeated))) << On(Where);
    ASSERT_TRUE(UntilOnDevice([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() >= GameSessionState::PreFinished;
    })) << On(Where);
    On([] { EXPECT_TRUE(Player::My()->WasDeclaredWinner()); });
    // The rune's report once, at its capture; the knock-down's report at the warning; the kill and the shield at
    // the win.
    EXPECT_EQ(reports, (std::vector<std::string>{"rune:player", "sudden_death_info:script1", "sudden_death:kill1",
                                                 "win:kill2_withshield"}));
    EXPECT_TRUE(shown.count(Localization::GetText("TUTORIAL_NOTIFY_TXT_RUNE_APPEAR"))) << "the capture's line";
    EXPECT_TRUE(shown.count(Localization::GetText("TUTORIAL_NOTIFY_TXT_WINCONDITION")));
    EXPECT_FALSE(shown.count(Localization::GetText("TUTORIAL_NOTIFY_TXT_BEFORESD"))) << "the bot was knocked down";
    ASSERT_TRUE(UntilOnDevice([this] { return Stored("Tutorial_Big_State") == 3; }, 30))
        << profiles->Member("Tutorial_Big_State");
    ASSERT_TRUE(UntilOnDevice([] { return InTheMainMenu(); })) << On(Where);
    On([] {
        auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
        EXPECT_FALSE(manager && manager->IsClientConnected()) << "no host left running";
    });
    EXPECT_EQ(*leftFromEndScreens, std::vector<bool>{true}) << "left once, from the rewards screen";
}

} // namespace
} // namespace VT::TutorialTest
