// The card joysticks as the battle scene wires them on a client: a dedicated server and a client, each in its
// own world on the manual clock, over the loopback.
#include "engine/ui/Text.h"
#include "match/hud/controls/ControlsHud.h"

#include "testing/match/scene/DeckBackend.h"
#include "testing/match/scene/SceneMatch.h"

#include "app/settings/GlobalSettings.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "data/localization/Localization.h"
#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerDriver.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/flow/InfoPanel.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityImage.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/TauntEvents.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Named apart: the test sources build as one unit beside the controls' other match tests.
namespace VT::Hud::JoystickScene {
namespace {

using Hand = Gameplay::Model::AbilitiesBehaviour;
using Engine::Vector2;
using Engine::Vector3;

constexpr const char* ZeroNextCard = "[JoystickGroupView] - Next Ability Id is zero! Skip";

Hand* HandOf(const Player* player) {
    return player ? dynamic_cast<Hand*>(player->AbilitiesBehaviour.Get()) : nullptr;
}

Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

ManaBehaviour& ManaOf(Player* player) {
    return *dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get());
}

// A deck of cards that raise the camera (200007, 200016, 200032) and cards that do not.
const std::vector<std::string> CameraDeck{"200007", "200016", "200032", "200002", "200003", "200005"};

struct JoystickSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;
    std::shared_ptr<SceneMatchTest::DeckBackend> backend = std::make_shared<SceneMatchTest::DeckBackend>(CameraDeck);
    std::optional<Engine::PointerDriver> finger;
    Engine::LogCapture log;

    JoystickSceneTest() : SceneMatch(0.05) {}

    // On the client's world before its battle scene is built.
    virtual void BeforeScene() {}
    // While the backend holds the decks back and the client's panel listens to its empty hand.
    virtual void WhileDecksHeld() {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9311"});
        client = &Client("u1", 9311);
        ASSERT_TRUE(server->Started && client->Started);
        server->World->Run([this] { MatchServices::Current().Backend = backend; });
        client->World->Run([this] { BeforeScene(); });
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        if (backend->HoldBack) {
            // The client's panel is listening to its avatar's hand before the deck comes.
            Step(20);
            ASSERT_TRUE(backend->Holding());
            WhileDecksHeld();
            server->World->Run([this] { backend->Release(); });
        }
        ASSERT_TRUE(StartWithBots(*server, 1));
        finger.emplace(*client->World, Frame(), [this](int frames) { Step(frames); });
        ASSERT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] {
                    const JoystickGroup* group = JoystickGroup::Instance();
                    const auto* view = group ? group->GetComponent<JoystickGroupView>() : nullptr;
                    return group && group->Player() && view && view->Touchable() && !Button(0).IsMoving;
                });
            },
            400));
        FillMana();
    }

    void FillMana() {
        server->World->Run([] { ManaOf(AvatarOf("u1")).CurrentMana(ManaOf(AvatarOf("u1")).MaxMana); });
        client->World->Run([] { ManaOf(Player::My()).CurrentMana(ManaOf(Player::My()).MaxMana); });
        Step(10);
    }
    static AbilityJoystick& Joystick(int slot) { return *JoystickGroup::Instance()->AbilityJoysticks[slot]; }
    static AbilityButton& Button(int slot) { return *Joystick(slot).Button(); }
    Vector2 CardPoint(int slot) {
        return client->World->Run([&] {
            Engine::GameObject* object = Engine::GameObject::Find(AbilityJoystickName + std::to_string(slot));
            return object ? Engine::PointerDriver::ScreenPointOf(*object) : Vector2{};
        });
    }
    std::vector<bool> Blocks() {
        return client->World->Run([] {
            std::vector<bool> blocks;
            for (int i = 0; i < HandJoysticks; ++i) {
                blocks.push_back(Joystick(i).Block());
            }
            return blocks;
        });
    }
    std::vector<std::uint32_t> ServerHand() {
        return server->World->Run([] { return HandOf(AvatarOf("u1"))->Abilities.Items(); });
    }
};

const std::vector<bool> AllBlocked(HandJoysticks, true);
const std::vector<bool> NoneBlocked(HandJoysticks, false);

TEST_F(JoystickSceneTest, ATauntOfTheLocalAvatarBlocksTheCardsUntilItsOpeningHasPlayed) {
    ASSERT_EQ(Blocks(), NoneBlocked);
    // Another avatar's taunt leaves the cards alone.
    client->World->Run([] {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player != Player::My()) {
                TauntEvents::OnTauntBegin().Invoke(player);
            }
        }
    });
    EXPECT_EQ(Blocks(), NoneBlocked);
    const auto tauntLock = [](bool on) {
        Player::My()->GetComponent<Gameplay::Model::AttackStateModel>()->IsBlockedByTaunt(on);
    };
    client->World->Run([&] {
        tauntLock(true);
        TauntEvents::OnTauntBegin().Invoke(Player::My());
    });
    EXPECT_EQ(Blocks(), AllBlocked);
    // While the taunt still locks the attacks its end frees nothing; once the lock is off it frees every card.
    client->World->Run([] { TauntEvents::OnTauntBeginEnded().Invoke(Player::My()); });
    EXPECT_EQ(Blocks(), AllBlocked);
    client->World->Run([&] {
        tauntLock(false);
        TauntEvents::OnTauntBeginEnded().Invoke(Player::My());
    });
    EXPECT_EQ(Blocks(), NoneBlocked);
    // A tap casts again.
    const std::vector<std::uint32_t> before = ServerHand();
    finger->Tap(CardPoint(0));
    EXPECT_TRUE(StepUntil([&] { return ServerHand()[0] != before[0]; }, 200));
}

TEST_F(JoystickSceneTest, ACardThatRaisesTheCameraLiftsItWhileHeldAndAnotherCardDoesNot) {
    const auto rises = [this](int slot) {
        return client->World->Run([slot] { return Joystick(slot).Ability->Data()->RiseCameraOnCast(); });
    };
    std::optional<int> lifting;
    std::optional<int> level;
    for (int slot = 0; slot < HandJoysticks; ++slot) {
        std::optional<int>& kind = rises(slot) ? lifting : level;
        if (!kind) {
            kind = slot;
        }
    }
    ASSERT_TRUE(lifting && level) << "the deal changed: the hand should hold both kinds of card";
    const Vector3 normal = client->World->Run([] { return CameraOperator::Instance()->Offset; });
    const Vector3 lift = client->World->Run([] { return CameraOperator::Instance()->_riseCameraOffset; });
    const auto offsetIs = [this](Vector3 expected) {
        return client->World->Run(
            [&] { return Vector3::Distance(CameraOperator::Instance()->Offset, expected) < 1e-4F; });
    };
    finger->Press(CardPoint(*lifting));
    EXPECT_TRUE(offsetIs(normal + lift));
    finger->Release();
    EXPECT_TRUE(offsetIs(normal));
    finger->Press(CardPoint(*level));
    EXPECT_TRUE(offsetIs(normal));
    finger->Release();
    EXPECT_TRUE(offsetIs(normal));
    // A press on the lifting card while it is still arriving never makes it the active card; its release
    // brings the camera down all the same, each time.
    client->World->Run([&] { Joystick(*lifting).Button()->IsMoving = true; });
    for (int press = 0; press < 2; ++press) {
        finger->Press(CardPoint(*lifting));
        EXPECT_TRUE(offsetIs(normal + lift)) << "press " << press;
        finger->Release();
        EXPECT_TRUE(offsetIs(normal)) << "press " << press;
    }
}

TEST_F(JoystickSceneTest, TheWinDisablesTheCardsAndTheAvatarsNextSpawnUnblocksThem) {
    std::vector<std::string> aimCancels;
    server->World->Run([&] {
        HandOf(AvatarOf("u1"))->OnAbilityAimCancelEvent.Subscribe([&](const std::string& id) {
            aimCancels.push_back(id);
        });
    });
    // A card held when the match is won: its aim is dropped on the server.
    finger->Press(CardPoint(1));
    ASSERT_TRUE(client->World->Run([] { return Joystick(1).Pressed(); }));
    server->World->Run([] { AvatarOf("u1")->Win(); });
    Step(10);
    EXPECT_EQ(Blocks(), AllBlocked);
    client->World->Run([] {
        EXPECT_FALSE(Joystick(1).Pressed());
        EXPECT_FALSE(Joystick(1).IsAbilityAimed());
    });
    EXPECT_FALSE(aimCancels.empty());
    finger->Release();
    // The damage agent initialises again when the avatar comes back: the cards take touches again.
    client->World->Run(
        [] { dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get())->Initialize(); });
    EXPECT_EQ(Blocks(), NoneBlocked);
}

TEST_F(JoystickSceneTest, ACardCastsWhenTheManaReachesItsCostAndNotOneBelow) {
    struct Case {
        int FromCost;
        bool Casts;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1, true}}) {
        const bool casts = client->World->Run([&] {
            ManaOf(Player::My()).CurrentMana(Joystick(0).Ability->Data()->ManaCost() + c.FromCost);
            return JoystickGroup::Instance()->CheckCanCast(Joystick(0));
        });
        EXPECT_EQ(casts, c.Casts) << c.FromCost;
    }
    // A tap with the mana at the cost, here and on the server, casts the card.
    const std::vector<std::uint32_t> before = ServerHand();
    const int cost = client->World->Run([] { return Joystick(0).Ability->Data()->ManaCost(); });
    server->World->Run([&] { ManaOf(AvatarOf("u1")).CurrentMana(cost); });
    Step(2);
    client->World->Run([&] { ManaOf(Player::My()).CurrentMana(cost); });
    finger->Tap(CardPoint(0));
    EXPECT_TRUE(StepUntil([&] { return ServerHand()[0] != before[0]; }, 200));
}

TEST_F(JoystickSceneTest, ThePressTellsWhyTheCardCannotBeCastWhenTheManaIsBelowItsCostOrTheCardIsBlocked) {
    std::vector<std::string> notices;
    client->World->Run(
        [&] { ControlsNotices::SetErrorHandler([&](const std::string& text) { notices.push_back(text); }); });
    const auto silence = [this](bool on) {
        server->World->Run([on] {
            auto* modifiers =
                dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u1")->ModifiersBehaviour.Get());
            if (on) {
                modifiers->AddModifierOnServer("300033", 1, 0, "300033");
            } else {
                modifiers->RemoveModifierOnServer("300033");
            }
        });
        Step(4);
    };
    struct Case {
        const char* Name;
        int ManaFromCost;
        std::function<void()> Arrange;
        std::vector<std::string> Notices;
    };
    const std::vector<Case> cases = {
        {"one below the cost", -1, [] {}, {"HUD_NOTIFY_TXT_NOMANA"}},
        {"at the cost", 0, [] {}, {}},
        {"one above the cost", 1, [] {}, {}},
        {"silenced", 0, [&] { silence(true); }, {"HUD_NOTIFY_TXT_CANTCAST"}},
        {"blocked and short of mana",
         -1,
         [this] { client->World->Run([] { Joystick(0).Block(true); }); },
         {"HUD_NOTIFY_TXT_CANTCAST"}},
        {"blocked while another card channels",
         0,
         [this] {
             client->World->Run([] {
                 Joystick(0).Block(true);
                 Joystick(1).Channeling(true);
             });
         },
         {"HUD_NOTIFY_TXT_NOTREADY"}},
    };
    for (const Case& c : cases) {
        // Past the no-mana notice's quiet time.
        Step(6);
        c.Arrange();
        notices.clear();
        client->World->Run([&] {
            ManaOf(Player::My()).CurrentMana(Joystick(0).Ability->Data()->ManaCost() + c.ManaFromCost);
            JoystickGroup::Instance()->GetComponent<JoystickErrors>()->ShowErrorsIfExists(Joystick(0),
                                                                                          Joystick(0).Ability.Get());
        });
        std::vector<std::string> expected;
        for (const std::string& key : c.Notices) {
            expected.push_back(client->World->Run([&] { return Localization::GetText(key); }));
        }
        EXPECT_EQ(notices, expected) << c.Name;
        client->World->Run([] {
            Joystick(0).Block(false);
            Joystick(1).Channeling(false);
        });
        silence(false);
    }
}

TEST_F(JoystickSceneTest, ADragAimsTheCardWhileTheAvatarHasAtLeastOneHealth) {
    // The health written on the server holds through the drag: regeneration would raise it within a few frames,
    // and when its next value reaches the client is the transport's business, not this case's.
    server->World->Run([] { SceneMatchTest::StopRegeneration(*AvatarOf("u1")); });
    const auto setHealth = [this](int health) {
        server->World->Run([health] {
            dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get())->RemainHealth = health;
        });
        return StepUntil(
            [&] {
                return client->World->Run([health] {
                    return dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get())
                               ->RemainHealth.Get() == health;
                });
            },
            100);
    };
    for (const auto& [health, aims] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}}) {
        ASSERT_TRUE(setHealth(health)) << health;
        const Vector2 card = CardPoint(2);
        finger->Press(card);
        for (int i = 1; i <= 4; ++i) {
            finger->MoveTo(card + Vector2{0, 30.0F * static_cast<float>(i)});
        }
        EXPECT_EQ(client->World->Run([] { return Joystick(2).IsAbilityAimed(); }), aims) << health;
        // The aim given up before the release: nothing is cast and the card stays.
        client->World->Run([] { Joystick(2).SkipCast(true); });
        finger->Release();
        Step(4);
    }
}

TEST_F(JoystickSceneTest, AnAimedCardShowsTheCancelLookWhileItsCostIsAboveTheMana) {
    std::vector<bool> looks;
    client->World->Run([&] { Joystick(0).OnCancel.Subscribe([&](bool cancel) { looks.push_back(cancel); }); });
    const Vector2 card = CardPoint(0);
    finger->Press(card);
    for (int i = 1; i <= 4; ++i) {
        finger->MoveTo(card + Vector2{0, 30.0F * static_cast<float>(i)});
    }
    ASSERT_TRUE(client->World->Run([] { return Joystick(0).IsAbilityAimed(); }));
    for (const auto& [fromCost, cancel] : std::vector<std::pair<int, bool>>{{-1, true}, {1, false}}) {
        client->World->Run(
            [&] { ManaOf(Player::My()).CurrentMana(Joystick(0).Ability->Data()->ManaCost() + fromCost); });
        Step(2);
        ASSERT_FALSE(looks.empty()) << fromCost;
        EXPECT_EQ(looks.back(), cancel) << fromCost;
    }
    client->World->Run([] { Joystick(0).SkipCast(true); });
    finger->Release();
}

TEST_F(JoystickSceneTest, TheReloadCountdownShowsOnlyWhileCardsAreQueued) {
    const auto shown = [this] {
        return client->World->Run(
            [] { return JoystickGroup::Instance()->GetComponent<JoystickGroupView>()->_cooldownTimeText->enabled(); });
    };
    EXPECT_FALSE(shown());
    // Two cards queued behind each other at the built-in 2 s: 3.95 s to wait one frame later, shown as 2.
    const std::string text = client->World->Run([] {
        auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        view->GetWaitTime();
        view->GetWaitTime();
        return "2" + Localization::GetText("TIME_SECOND");
    });
    Step(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(client->World->Run([] {
        return JoystickGroup::Instance()->GetComponent<JoystickGroupView>()->_cooldownTimeText->text();
    }),
              text);
    // No reload time while cards still wait (the tutorial's forced change): the count reads no seconds.
    client->World->Run([] {
        auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        const float reload = view->CooldownTime;
        view->CooldownTime = 0;
        EXPECT_EQ(view->CountdownSeconds(), 0);
        view->CooldownTime = reload;
    });
    EXPECT_TRUE(StepUntil([&] { return !shown(); }, 200));
}

// A card that has to wait longer than half a second for its slot first lets the old card grow and fade out over
// half a second; a shorter wait shows it at once.
TEST_F(JoystickSceneTest, OnlyACardWaitingOverHalfASecondFadesTheOldCardOutFirst) {
    const auto settled = [&] {
        return client->World->Run([] {
            return !Button(0).IsMoving &&
                   JoystickGroup::Instance()->GetComponent<JoystickGroupView>()->CooldownTimer() == 0;
        });
    };
    const auto shown = [&] { return client->World->Run([] { return Button(0).ShownCardId(); }); };
    for (const auto& [wait, fades] : {std::pair{0.4F, false}, {0.5F, false}, {0.6F, true}}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(StepUntil(settled, 200));
        FillMana();
        const std::string old = shown();
        const std::uint32_t cast = ServerHand().front();
        ASSERT_TRUE(client->World->Run([] {
            return HandOf(Player::My())->Attack(Player::My()->transform().position() + Vector3{0, 0, 3}, 0, false);
        }));
        // The client stands still once the server has taken the cast and while it deals the next card, so that
        // the card arrives to exactly the wait of the queue: one card queued at that reload time, and frames that
        // take no time until it is there.
        const auto spent = [&] {
            return server->World->Run(
                [] { return ManaOf(AvatarOf("u1")).CurrentMana() < ManaOf(AvatarOf("u1")).MaxMana; });
        };
        ASSERT_TRUE(StepUntil(spent, 40));
        client->Frozen = true;
        ASSERT_TRUE(StepUntil([&] { return ServerHand().front() != cast; }, 40));
        Step(1);
        const float reload = client->World->Run([wait] {
            auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
            const float built = view->CooldownTime;
            view->CooldownTime = wait;
            view->GetWaitTime();
            return built;
        });
        client->Frozen = false;
        SetFrame(0);
        const bool arrived = StepUntil([&] { return client->World->Run([] { return Button(0).IsMoving; }); }, 10);
        SetFrame(0.05);
        ASSERT_TRUE(arrived);
        client->World->Run([&] {
            EXPECT_FLOAT_EQ(Button(0).CooldownTimer(), wait);
            EXPECT_EQ(Button(0).Fading(), fades);
            JoystickGroup::Instance()->GetComponent<JoystickGroupView>()->CooldownTime = reload;
        });
        EXPECT_EQ(shown() == old, fades) << "the old card stays while it fades";
        if (fades) {
            // Half a second of fade, in frames the clock takes whole.
            for (const float frame : {0.2F, 0.2F, 0.05F}) {
                SetFrame(frame);
                Step(1);
            }
            SetFrame(0.05);
            EXPECT_EQ(shown(), old) << "0.45 s into the fade";
            Step(2);
            EXPECT_NE(shown(), old) << "0.55 s: the new card";
        }
    }
}

struct LateDeckTest : JoystickSceneTest {
    LateDeckTest() { backend->HoldBack = true; }
};

TEST_F(LateDeckTest, ADeckThatComesAfterTheAvatarShowsItsNextCardWithoutAZeroId) {
    const auto nextShown = [&] {
        return client->World->Run([] {
            const auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
            const Hand* hand = HandOf(Player::My());
            return hand->ClientNextAbilityId.Get() != 0 && view->NextAbility() &&
                   view->NextAbility()->netId() == hand->ClientNextAbilityId.Get();
        });
    };
    EXPECT_TRUE(StepUntil(nextShown, 200));
    EXPECT_EQ(ServerHand().size(), 6U);
    EXPECT_FALSE(log.Contains(ZeroNextCard));
}

// A second player joins while the first one's deck is still on its way: the server announces the hands to the
// newcomer when its controller is ready, and the first player's empty hand must not reach its panel as a next
// card of 0.
struct LateDecksOfTwoPlayersTest : LateDeckTest {
    SceneMatchTest::ScenePeer* second = nullptr;

    void WhileDecksHeld() override {
        second = &Client("u2", 9311);
        ASSERT_TRUE(second->Started);
        ASSERT_TRUE(StepUntil([&] { return second->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        Step(20);
        ASSERT_TRUE(server->World->Run([] { return HandOf(AvatarOf("u1"))->Abilities.Empty(); }));
    }
};

TEST_F(LateDecksOfTwoPlayersTest, AnotherPlayerJoiningBeforeTheDeckComesAnnouncesNoEmptyHand) {
    EXPECT_FALSE(log.Contains(ZeroNextCard));
    for (SceneMatchTest::ScenePeer* peer : {client, second}) {
        SCOPED_TRACE(peer->Name);
        EXPECT_TRUE(StepUntil(
            [&] {
                return peer->World->Run([] {
                    const auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
                    const Hand* hand = HandOf(Player::My());
                    return hand->ClientNextAbilityId.Get() != 0 && view->NextAbility() &&
                           view->NextAbility()->netId() == hand->ClientNextAbilityId.Get();
                });
            },
            200));
    }
}

// The local settings of the client, with the see-through sticks setting on or off, and a reload time of the
// balance other than the built-in one.
template <bool StickAlpha> struct StickSettingsTest : JoystickSceneTest {
    static constexpr float ReloadTime = 3.5F;
    float builtInReload = 0;

    void BeforeScene() override {
        Engine::GameObject& holder = Engine::GameObject::Create("Settings");
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
        holder.AddComponent<GlobalSettings>()->ControlSettings().StickAlpha(StickAlpha);
        builtInReload = RecordsRegistryData::PlayerServerData()->TimeToReload;
        RecordsRegistryData::PlayerServerData()->TimeToReload = ReloadTime;
    }
    void TearDown() override {
        client->World->Run([this] { RecordsRegistryData::PlayerServerData()->TimeToReload = builtInReload; });
    }
    void ExpectLooks(float panelAlpha, bool seeThrough) {
        client->World->Run([&] {
            const auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
            EXPECT_FLOAT_EQ(view->_panel->alpha(), panelAlpha);
            EXPECT_FLOAT_EQ(view->CooldownTime, ReloadTime);
            for (int i = 0; i < HandJoysticks; ++i) {
                EXPECT_EQ(Button(i)._abilityImage->Transparent(), seeThrough) << i;
            }
        });
    }
};
using StickAlphaOnTest = StickSettingsTest<true>;
using StickAlphaOffTest = StickSettingsTest<false>;

TEST_F(StickAlphaOnTest, TheCardPanelIsHalfSeenTheCardsSeeThroughAndTheReloadIsTheBalances) {
    ExpectLooks(0.5F, true);
}

TEST_F(StickAlphaOffTest, TheCardPanelAndTheCardsAreSolidAndTheReloadIsTheBalances) {
    ExpectLooks(1.0F, false);
}

TEST_F(JoystickSceneTest, AJoystickDisabledWhileIdleStillCancelsItsCardsAimOnTheServer) {
    std::vector<std::string> cancels;
    server->World->Run([&] {
        HandOf(AvatarOf("u1"))->OnAbilityAimCancelEvent.Subscribe([&](std::string id) { cancels.push_back(id); });
    });
    const std::string card = client->World->Run([] {
        Joystick(1).setEnabled(false);
        return Joystick(1).Ability->DataId.Get();
    });
    EXPECT_TRUE(StepUntil([&] { return !cancels.empty(); }, 40));
    EXPECT_EQ(cancels, std::vector<std::string>{card});
    client->World->Run([] { Joystick(1).setEnabled(true); });
}

// A hand reordered while a card's joystick is hidden: the joystick starts nothing then and shows its slot's new
// card once it is back.
TEST_F(JoystickSceneTest, AHiddenJoystickShowsItsSlotsNewCardWhenItComesBack) {
    const std::vector<std::uint32_t> before = ServerHand();
    client->World->Run([] { Joystick(0).gameObject().SetActive(false); });
    server->World->Run([] { HandOf(AvatarOf("u1"))->ReorderAbilities({1, 0, 2, 3}); });
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([&] { return HandOf(Player::My())->Abilities.Items() != before; }); }, 40));
    client->World->Run([] { Joystick(0).gameObject().SetActive(true); });
    Step(10);
    client->World->Run([&] {
        ASSERT_NE(Joystick(0).Ability.Get(), nullptr);
        EXPECT_EQ(Joystick(0).Ability->netId(), before[1]);
    });
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Coroutine couldn't be started"));
}

TEST_F(JoystickSceneTest, ANoManaRefusalWithNoInfoPanelOrMatchSoundsIsLoggedAsAnError) {
    client->World->Run([] {
        Engine::Object::DestroyImmediate(&Engine::Object::FindObjectOfType<InfoPanel>()->gameObject());
        Engine::Object::DestroyImmediate(Engine::GameObject::Find("GameplaySounds"));
        ManaOf(Player::My()).CurrentMana(Joystick(0).Ability->Data()->ManaCost() - 1);
        EXPECT_FALSE(JoystickGroup::Instance()->CheckCanCast(Joystick(0)));
    });
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[TUTORIAL] InfoPanel.Instance IS NULL"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[TUTORIAL] GameplaySounds.Instance IS NULL"));
}

} // namespace
} // namespace VT::Hud::JoystickScene
