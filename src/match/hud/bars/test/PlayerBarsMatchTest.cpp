// The overhead bars and the mana bar end to end: a dedicated server with a client and bots, each in its own
// world on the manual clock, over the loopback; the client's bars are read by what they show.
#include "match/hud/bars/PlayerBars.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/localization/Localization.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/hud/bars/DamageView.h"
#include "match/hud/bars/DeveloperInfo.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/bars/ManaBar.h"
#include "match/hud/bars/ModifierState.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/session/AvatarsController.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

using Gameplay::Model::DamageAgent;

using Gameplay::Model::AgentOf;

Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

PlayerBarController* Controller() {
    return Engine::Object::FindObjectOfType<PlayerBarController>();
}

// The client's bar of the avatar with the net id.
HPBar* BarOf(std::uint32_t netId) {
    const PlayerBarController* controller = Controller();
    if (!controller) {
        return nullptr;
    }
    for (const Engine::Ref<HPBar>& bar : controller->HpBars()) {
        if (bar && bar->Player() && bar->Player()->netId() == netId) {
            return bar.Get();
        }
    }
    return nullptr;
}

Engine::Image& Fill(const HPBar& bar, const std::string& name) {
    return *bar.transform().Find("Body/" + name)->GetComponent<Engine::Image>();
}

struct PlayerBarsMatchTest : ::testing::Test, SceneMatchTest::SceneMatch {
    static constexpr int Bots = 2;
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;
    std::uint32_t myId = 0;

    PlayerBarsMatchTest() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9320"});
        client = &Client("u1", 9320);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, Bots));
        // Every avatar's bar is made and faded in.
        ASSERT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] {
                    const PlayerBarController* controller = Controller();
                    const AvatarsController* avatars = AvatarsController::Instance();
                    if (!controller || !avatars || controller->HpBars().size() != avatars->AvatarsIds.Count()) {
                        return false;
                    }
                    for (const Engine::Ref<HPBar>& bar : controller->HpBars()) {
                        if (!bar->IsShowed()) {
                            return false;
                        }
                    }
                    return true;
                });
            },
            600));
        myId = client->World->Run([] { return Player::My()->netId(); });
    }

    // Server: the zone hurts the client's avatar.
    int Hit(int damage) {
        return server->World->Run([damage] {
            DamageAgent* agent = AgentOf(AvatarOf("u1"));
            agent->IsGodlike = false;
            return agent->ReceiveDamage(0, damage, DamageReason::DamageZone, "Zone", "", {}, {}, {}, false);
        });
    }
};

TEST_F(PlayerBarsMatchTest, EveryAvatarHasABarAndTheOwnOneIsDrawnOnTop) {
    EXPECT_EQ(server->World->Run([] { return Engine::GameObject::Find(PlayerBarsCanvasName) != nullptr; }), false);
    client->World->Run([this] {
        const PlayerBarController* controller = Controller();
        ASSERT_EQ(controller->HpBars().size(), static_cast<std::size_t>(Bots + 1));
        HPBar* own = BarOf(myId);
        ASSERT_NE(own, nullptr);
        // Full health: -100, plus the local player's 1000.
        EXPECT_EQ(own->Score(), 900);
        for (const Engine::Ref<HPBar>& bar : controller->HpBars()) {
            if (bar.Get() != own) {
                EXPECT_EQ(bar->Score(), -100);
            }
            EXPECT_FLOAT_EQ(bar->BigGroup->alpha(), 1);
            EXPECT_EQ(bar->_nameText->text(), bar->Player()->Nickname());
            EXPECT_EQ(bar->_levelTexts[0]->text(), std::to_string(bar->Player()->Level() + 1));
        }
    });
    Step(static_cast<int>(PlayerBarController::ReorderInterval / 0.05) + 2);
    client->World->Run([this] {
        const Engine::Transform& parent = *BarOf(myId)->transform().parent();
        EXPECT_EQ(parent.GetChild(parent.childCount() - 1), &BarOf(myId)->transform());
    });
}

TEST_F(PlayerBarsMatchTest, TheBarsFollowTheAvatarListsRemovalsAndAdditions) {
    const std::uint32_t removed = server->World->Run([] {
        Engine::SyncListUInt& ids = AvatarsController::Instance()->AvatarsIds;
        const std::uint32_t last = ids[ids.Count() - 1];
        ids.RemoveAt(static_cast<int>(ids.Count() - 1));
        return last;
    });
    ASSERT_TRUE(
        StepUntil([&] { return client->World->Run([] { return Controller()->HpBars().size() == Bots; }); }, 40));
    client->World->Run([&] {
        EXPECT_EQ(BarOf(removed), nullptr);
        EXPECT_EQ(Controller()->AvatarLookup(), AvatarsController::Instance()->AvatarsIds.Items());
    });
    // Listed again, the avatar gets a new bar once its colour is known and the bar's delay has passed.
    server->World->Run([&] { AvatarsController::Instance()->AvatarsIds.Add(removed); });
    ASSERT_TRUE(StepUntil([&] { return client->World->Run([&] { return BarOf(removed) != nullptr; }); },
                          static_cast<int>(PlayerBarController::BarDelay / 0.05) + 20));
    client->World->Run([] { EXPECT_EQ(Controller()->HpBars().size(), static_cast<std::size_t>(Bots + 1)); });
}

TEST_F(PlayerBarsMatchTest, NoBarIsMadeBeforeTwoSecondsAfterItsAvatarIsReady) {
    // Every avatar is ready (coloured, with a local avatar): a refill waits only the bar's delay.
    client->World->Run([] {
        Controller()->Refill();
        EXPECT_TRUE(Controller()->HpBars().empty());
    });
    constexpr int delayFrames = 40; // 2 s of 0.05 s frames
    int stepped = 0;
    for (const auto& [frames, made] :
         {std::pair{delayFrames - 1, false}, {delayFrames, true}, {delayFrames + 1, true}}) {
        Step(frames - stepped);
        stepped = frames;
        EXPECT_EQ(client->World->Run([] { return Controller()->HpBars().size(); }),
                  made ? static_cast<std::size_t>(Bots + 1) : 0U)
            << frames * 0.05 << " s";
    }
}

// The outer group shows the bar while it is inside the viewport with a margin of a tenth on every side; a
// bar still fading in is not shown early by being on screen.
TEST_F(PlayerBarsMatchTest, ABarHidesOutsideTheViewportMarginOnceItHasFadedIn) {
    // Where the own bar is drawn next frame: the model's place minus the offset, put at a viewport point.
    const auto placeAt = [this](float x, float y) {
        client->World->Run([&] {
            HPBar& bar = *BarOf(myId);
            const Engine::Camera& camera = *Engine::Camera::main();
            const Engine::Vector3 model = Player::My()->PlayerModelMover->transform().position();
            const float depth = camera.WorldToViewportPoint(model).z;
            bar.Offset = model - camera.ViewportToWorldPoint({x, y, depth});
        });
    };
    const auto shown = [this] { return client->World->Run([this] { return BarOf(myId)->BigGroup->alpha(); }); };
    struct Case {
        float x;
        float y;
        bool visible;
    };
    const Case cases[] = {
        {0.5F, 0.5F, true},  {-0.11F, 0.5F, false}, {-0.09F, 0.5F, true}, {1.11F, 0.5F, false},
        {1.09F, 0.5F, true}, {0.5F, -0.11F, false}, {0.5F, -0.09F, true}, {0.5F, 1.11F, false},
        {0.5F, 1.09F, true}, {1.11F, 1.11F, false}, {0.5F, 0.5F, true},
    };
    for (const Case& c : cases) {
        placeAt(c.x, c.y);
        Step(1);
        EXPECT_FLOAT_EQ(shown(), c.visible ? 1.0F : 0.0F) << c.x << ", " << c.y;
    }
    // A bar made again waits hidden for its fade-in even on screen.
    client->World->Run([] { Controller()->Refill(); });
    ASSERT_TRUE(StepUntil([&] { return client->World->Run([this] { return BarOf(myId) != nullptr; }); }, 60));
    for (int frame = 0; frame < 10; ++frame) {
        Step(1);
        EXPECT_FLOAT_EQ(shown(), 0) << "frame " << frame;
    }
}

// A hit that dealt at least 1 shows its number and flashes the bar; less shows nothing.
TEST_F(PlayerBarsMatchTest, OnlyAHitOfAtLeastOneShowsANumberAndFlashesTheBar) {
    client->World->Run([this] {
        HPBar& bar = *BarOf(myId);
        const auto plays = [&bar] {
            int count = 0;
            for (const Engine::Ref<DamageInfo>& number : bar._damageView->Pool()) {
                count += number->Plays();
            }
            return count;
        };
        for (const auto& [dealt, shown] : {std::pair{0, false}, {1, true}, {2, true}}) {
            bar.Bars()->SetImmunityMaskAlpha(0);
            const int before = plays();
            Gameplay::Model::AttackData data;
            data.TargetId = myId;
            data.DamageDealt = dealt;
            data.Reason = DamageReason::Weapon;
            bar.PlayerAttackedHandler(data);
            EXPECT_EQ(plays() - before, shown ? 1 : 0) << dealt;
            EXPECT_FLOAT_EQ(bar.Bars()->_immunityMaskOverlay->alpha(), shown ? 1.0F : 0.0F) << dealt;
        }
    });
}

// From the match's PreFinished state on, every bar fades out for the game's end.
TEST_F(PlayerBarsMatchTest, TheBarsFadeOutFromPreFinishedOn) {
    for (const auto& [state, over] : {std::pair{GameSessionState::InProgress, false},
                                      {GameSessionState::PreFinished, true},
                                      {GameSessionState::Finished, true}}) {
        // The client's copy of the state, as the server would send it.
        client->World->Run([state] { GameSession::Instance()->State = state; });
        Step(1);
        client->World->Run([over] {
            for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
                EXPECT_EQ(bar->IsGameOver(), over) << static_cast<int>(GameSession::Instance()->State.Get());
            }
        });
    }
}

// A bar follows its model only while the avatar is alive with health above 0.
TEST_F(PlayerBarsMatchTest, ABarFollowsItsModelOnlyWhileAliveWithHealthAboveZero) {
    struct Case {
        bool alive;
        int health;
        bool follows;
    };
    for (const Case& c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}, Case{true, 2, true}}) {
        // The client's copy of the avatar's life, as the server would send it; the bar's offset moves where
        // a following bar is drawn.
        const Engine::Vector3 before = client->World->Run([&] {
            HPBar& bar = *BarOf(myId);
            DamageAgent& agent = *AgentOf(Player::My());
            agent.Alive = c.alive;
            agent.RemainHealth = c.health;
            bar.Offset = bar.Offset + Engine::Vector3{1, 0, 0};
            return bar.transform().position();
        });
        Step(1);
        const Engine::Vector3 after =
            client->World->Run([] { return BarOf(Player::My()->netId())->transform().position(); });
        EXPECT_EQ(!after.Equals(before), c.follows) << "alive " << c.alive << ", health " << c.health;
    }
}

// With a shield capacity of at least 1 the shield fill shows health and absorb over the larger total; a shield
// that starts makes the trail jump to it, and a hit that only takes shield moves the trail to the health fill.
TEST_F(PlayerBarsMatchTest, TheShieldFillNeedsACapacityOfOneAndTheTrailFollowsTheShield) {
    const int full = server->World->Run([] { return AgentOf(AvatarOf("u1"))->FullHealth.Get(); });
    // The client's copy of the absorb state, as the server's absorbers would send it (the server's own loop
    // works it out from its absorbers every 0.3 s); the fill eases by a tenth a frame.
    const auto shield = [this](int capacity, int absorb) {
        client->World->Run([&] {
            auto* absorption = Player::My()->GetComponent<Gameplay::Model::DamageAbsorptionBehaviour>();
            absorption->MaxDamageAbsorbAmount = capacity;
            absorption->DamageAbsorbAmount = absorb;
        });
        Step(12);
    };
    const auto fill = [this](const char* name) {
        return client->World->Run([&] { return Fill(*BarOf(myId), name).fillAmount(); });
    };
    for (const int capacity : {0, 1, 2}) {
        SCOPED_TRACE(capacity);
        shield(capacity, 0);
        const float total = static_cast<float>(full + capacity);
        EXPECT_NEAR(fill("ShieldFill"), capacity >= 1 ? static_cast<float>(full) / total : 0.0F, 1e-6);
        EXPECT_NEAR(fill("HealthFill"), static_cast<float>(full) / total, 1e-6);
    }
    shield(0, 0);
    // Health 1 of 2 parts, shield the other: the trail stands at the whole shield while it is untouched.
    shield(full, full);
    EXPECT_NEAR(fill("ShieldFill"), 1, 1e-6);
    EXPECT_NEAR(fill("DamageFill"), 1, 1e-6);
    shield(full, full / 2);
    EXPECT_NEAR(fill("ShieldFill"), 0.75F, 1e-3);
    EXPECT_NEAR(fill("DamageFill"), fill("HealthFill"), 1e-6) << "no delay when health did not drop";
}

TEST_F(PlayerBarsMatchTest, AHitEasesTheFillThenTheTrailFollowsAfterItsDelayAndANumberShows) {
    const int full = server->World->Run([] { return AgentOf(AvatarOf("u1"))->FullHealth.Get(); });
    // The health the hit leaves must hold while the bar eases: regeneration would raise it within the frames read.
    server->World->Run([] { SceneMatchTest::StopRegeneration(*AvatarOf("u1")); });
    const int dealt = Hit(full / 2);
    ASSERT_GT(dealt, 0);
    const int remain = full - dealt;
    const float target = static_cast<float>(remain) / static_cast<float>(full);
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([&] { return AgentOf(Player::My())->RemainHealth.Get() == remain; }); }, 40));
    // The fill moves by at most a tenth of the bar per update.
    std::vector<float> fills;
    for (int i = 0; i < 12; ++i) {
        fills.push_back(client->World->Run([this] { return Fill(*BarOf(myId), "HealthFill").fillAmount(); }));
        Step(1);
    }
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_LE(fills[i - 1] - fills[i], 0.1F + 1e-4F);
    }
    client->World->Run([&] {
        HPBar& bar = *BarOf(myId);
        EXPECT_NEAR(Fill(bar, "HealthFill").fillAmount(), target, 1e-4);
        EXPECT_EQ(bar._healthText->text(), std::to_string(remain));
        EXPECT_EQ(bar.Score(), 1000 + (-100 * remain) / full);
        // The zone's hit shows on the own bar only, on the first number of the ring.
        const DamageInfo& number = *bar._damageView->Pool()[0];
        EXPECT_EQ(number.CurrentType(), DamageInfo::Type::EnvironmentDamage);
        EXPECT_EQ(number.Amount(), dealt);
        EXPECT_EQ(number.Reason(), "Zone");
        EXPECT_EQ(number.Plays(), 1);
    });
    // The trail waits 0.2 s, then takes 0.8 s (a frame's slack either way).
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([&] { return Fill(*BarOf(myId), "DamageFill").fillAmount() < 0.999F; }); },
        20));
    Step(static_cast<int>(std::lround(HUDBars::DAMAGE_ANIMATION_DURATION / 0.05)) + 2);
    EXPECT_NEAR(client->World->Run([this] { return Fill(*BarOf(myId), "DamageFill").fillAmount(); }), target, 1e-3);
}

TEST_F(PlayerBarsMatchTest, TheNumbersTypeFollowsWhoHitWhom) {
    client->World->Run([this] {
        std::vector<std::uint32_t> bots;
        for (const std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
            if (id != myId) {
                bots.push_back(id);
            }
        }
        ASSERT_EQ(bots.size(), static_cast<std::size_t>(Bots));
        constexpr int None = -1;
        struct Case {
            std::uint32_t target;
            std::uint32_t attacker;
            DamageReason reason;
            bool critical;
            int type;
        };
        const std::vector<Case> cases{
            {myId, bots[0], DamageReason::Weapon, false, static_cast<int>(DamageInfo::Type::PlayerDamage)},
            {myId, bots[0], DamageReason::Weapon, true, static_cast<int>(DamageInfo::Type::PlayerDamageCrit)},
            {bots[0], myId, DamageReason::Weapon, false, static_cast<int>(DamageInfo::Type::EnemyDamage)},
            {bots[0], myId, DamageReason::Modifier, true, static_cast<int>(DamageInfo::Type::EnemyDamageCrit)},
            // One enemy's hit on another is not the player's business.
            {bots[0], bots[1], DamageReason::Weapon, false, None},
            // The zone's numbers show on the own bar only; its hits carry no rage.
            {myId, 0, DamageReason::DamageZone, false, static_cast<int>(DamageInfo::Type::EnvironmentDamage)},
            {bots[0], 0, DamageReason::DamageZone, false, None},
        };
        for (const Case& c : cases) {
            DamageView& view = *BarOf(c.target)->_damageView;
            int plays = 0;
            for (const Engine::Ref<DamageInfo>& number : view.Pool()) {
                plays += number->Plays();
            }
            Gameplay::Model::AttackData data;
            data.TargetId = c.target;
            data.AttackerId = c.attacker;
            data.DamageDealt = 42;
            data.Reason = c.reason;
            data.IsCritical = c.critical;
            view.ShowDamage(data);
            const DamageInfo* shown = nullptr;
            int after = 0;
            for (const Engine::Ref<DamageInfo>& number : view.Pool()) {
                after += number->Plays();
            }
            if (after > plays) {
                // The ring's newest number: the one before the next.
                shown = &view.GetDamageInfo();
                for (int i = 0; i < view._poolSize - 1; ++i) {
                    shown = &view.GetDamageInfo();
                }
            }
            ASSERT_EQ(shown ? static_cast<int>(shown->CurrentType()) : None, c.type)
                << "target " << c.target << " attacker " << c.attacker;
            if (shown && shown->IsCriticalDamage()) {
                EXPECT_EQ(shown->text->text(), "<sprite=0>42<sprite=1>");
            }
        }
    });
}

TEST_F(PlayerBarsMatchTest, MarksSitEvery500HealthUpTo95Percent) {
    struct Case {
        int full;
        std::vector<float> marks;
    };
    const std::vector<Case> cases{
        {1800, {0.2778F, 0.5556F, 0.8333F}},
        {1500, {0.3333F, 0.6667F}},
        {500, {}},
        {1000, {0.5F}},
        {10000,
         {0.05F, 0.1F, 0.15F, 0.2F, 0.25F, 0.3F, 0.35F, 0.4F, 0.45F, 0.5F, 0.55F, 0.6F, 0.65F, 0.7F, 0.75F, 0.8F, 0.85F,
          0.9F, 0.95F}},
    };
    for (const Case& c : cases) {
        server->World->Run([&] { AgentOf(AvatarOf("u1"))->FullHealth = c.full; });
        ASSERT_TRUE(StepUntil(
            [&] { return client->World->Run([&] { return AgentOf(Player::My())->FullHealth.Get() == c.full; }); }, 40));
        Step(1);
        const std::vector<float> marks = client->World->Run([this] { return BarOf(myId)->Bars()->MarkPositions(); });
        ASSERT_EQ(marks.size(), c.marks.size()) << c.full;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_NEAR(marks[i], c.marks[i], 1e-3) << c.full;
        }
    }
}

TEST_F(PlayerBarsMatchTest, TheManaBarShowsTheLocalAvatarsMana) {
    server->World->Run([] {
        auto* mana = dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get());
        mana->CurrentMana(5);
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            return client->World->Run(
                [] { return dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get())->CurrentMana() == 5; });
        },
        40));
    Step(1);
    client->World->Run([] {
        const ManaBar& bar = *Engine::Object::FindObjectOfType<ManaBar>();
        const auto& mana = *dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
        EXPECT_EQ(bar._manaText->text(), std::to_string(mana.CurrentMana()));
        EXPECT_NEAR(bar._fill->value(),
                    (static_cast<float>(mana.CurrentMana()) + mana.CurrentPartialMana()) /
                        static_cast<float>(mana.MaxMana),
                    1e-4);
    });
}

TEST_F(PlayerBarsMatchTest, ImmunityFadesTheOverlayInAndOutAndShowsItsWord) {
    namespace Buffs = Gameplay::Model::Modifiers::Experimental;
    const auto status = [] {
        return &dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get())->Status;
    };
    const auto overlay = [this] {
        return BarOf(myId)->transform().Find("Body/ImmunityOverlay")->GetComponent<Engine::CanvasGroup>()->alpha();
    };
    client->World->Run([&] { status()->Add<Buffs::IDamageBlocker>(); });
    Step(static_cast<int>(HUDBars::ImmunityFade / 0.05) + 2);
    client->World->Run([&] {
        EXPECT_FLOAT_EQ(overlay(), 1);
        const DamageInfo& word = *BarOf(myId)->_damageView->Pool()[0];
        EXPECT_EQ(word.CurrentType(), DamageInfo::Type::Status);
        EXPECT_EQ(word.text->text(), Localization::GetText("HUD_HPBAR_TXT_IMMUNITY"));
        status()->Remove<Buffs::IDamageBlocker>();
    });
    Step(static_cast<int>(HUDBars::ImmunityFade / 0.05) + 2);
    EXPECT_FLOAT_EQ(client->World->Run(overlay), 0);
}

TEST_F(PlayerBarsMatchTest, TheBannerShowsARuneOverOrdinaryEffectsAndTheLatestAmongEquals) {
    const auto onServer = [this](auto&& call) {
        server->World->Run([&] {
            call(*dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u1")->ModifiersBehaviour.Get()));
        });
        Step(3);
    };
    const auto banner = [] {
        return Engine::Object::FindObjectOfType<PlayerBarController>()->GetModifierState(Player::My());
    };
    ASSERT_TRUE(client->World->Run([&] { return banner() && banner()->Attached(); }));
    const auto shown = [&] { return client->World->Run([&] { return banner()->ShownModifierId(); }); };
    // Slowed, then the rage rune over it, then stunned, which stays under the rune.
    onServer([](auto& modifiers) { modifiers.AddModifierOnServer("300018", 0, 0, "card"); });
    EXPECT_EQ(shown(), "300018");
    client->World->Run([&] {
        EXPECT_EQ(banner()->_effectText->text(), Localization::GetText("HUD_STATUS_SLOWED"));
        EXPECT_TRUE(banner()->_effectImage->enabled());
        EXPECT_TRUE(banner()->_animator->GetBool("Status"));
        EXPECT_LT(banner()->_effectImage->fillAmount(), 1.0F) << "the icon drains with the time left";
        EXPECT_GT(banner()->_effectImage->fillAmount(), 0.0F);
    });
    onServer([](auto& modifiers) { modifiers.AddModifierOnServer("300028", 0, 0, "card"); });
    EXPECT_EQ(shown(), "300028");
    onServer([](auto& modifiers) { modifiers.AddModifierOnServer("300005", 0, 0, "card"); });
    EXPECT_EQ(shown(), "300028") << "an ordinary effect never covers a rune";
    EXPECT_EQ(client->World->Run([&] { return banner()->StackSize(); }), 3U);
    // Without the rune the ordinary effect that was on top before it shows again.
    onServer([](auto& modifiers) { modifiers.RemoveModifierOnServer("300028"); });
    EXPECT_EQ(shown(), "300018");
    onServer([](auto& modifiers) {
        modifiers.RemoveModifierOnServer("300018");
        modifiers.RemoveModifierOnServer("300005");
    });
    client->World->Run([&] {
        EXPECT_EQ(banner()->StackSize(), 0U);
        EXPECT_FALSE(banner()->_animator->GetBool("Status"));
        EXPECT_FALSE(banner()->_effectImage->enabled());
        EXPECT_EQ(banner()->_durationText->text(), "");
    });
}

TEST_F(PlayerBarsMatchTest, TheDeveloperReadOutShowsABotsManaOnlyWhileThePanelAsksForIt) {
    const auto readOuts = [&] {
        return client->World->Run([] {
            std::vector<std::string> shown;
            for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
                const auto* info = bar->GetComponent<DeveloperInfo>();
                EXPECT_EQ(info->BoundPlayer(), bar->Player());
                if (info->_manaText->gameObject().activeSelf()) {
                    EXPECT_TRUE(info->_agressionText->gameObject().activeSelf());
                    shown.push_back(info->_manaText->text());
                }
            }
            return shown;
        });
    };
    client->World->Run([] { DeveloperInfo::DisplayBotsTargets() = true; });
    Step(2);
    EXPECT_TRUE(readOuts().empty()) << "the bots think on the server: their AI objects sleep here";
    // Where a bot's AI object is awake (a local host), its bar shows its mana.
    std::uint32_t botId = 0;
    client->World->Run([&] {
        for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
            Player* player = bar->Player();
            if (player != Player::My() && player->AiController) {
                Engine::GameObject& awake = Engine::GameObject::Create("AwakeAI");
                player->AiController->DecisionMaker = &awake;
                botId = player->netId();
                return;
            }
        }
    });
    ASSERT_NE(botId, 0U);
    Step(1);
    const int mana = client->World->Run(
        [&] { return dynamic_cast<ManaBehaviour*>(BarOf(botId)->Player()->ManaBehaviour.Get())->CurrentMana(); });
    EXPECT_EQ(readOuts(), std::vector<std::string>{std::to_string(mana)});
    client->World->Run([] { DeveloperInfo::DisplayBotsTargets() = false; });
    Step(1);
    EXPECT_TRUE(readOuts().empty());
}

} // namespace
} // namespace VT::Hud
